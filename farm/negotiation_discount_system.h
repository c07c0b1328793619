#pragma once
// The trader's haggling: a press on the negotiation button records the microphone for a few
// seconds while the level meter shows the loudness and the trader's face reacts; the average
// loudness of the recording picks a discount tier, the trader answers, and the button cools down.
// The discount lasts until a trade uses it up or the next negotiation replaces it; nothing is
// stored.
#include <string>
#include <vector>

#include "core/game_settings_ui.h"
#include "core/localized_label.h"
#include "farm/mic_level_meter.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace farm {

class NegotiationDiscountSystem : public Component {
  public:
    static constexpr const char* kTypeName = "NegotiationDiscountSystem";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<NegotiationDiscountSystem>& d);

    enum class DiscountTier { None = 0, Low = 1, Medium = 2, High = 3 };
    /// The trader's line: a finished negotiation of tier t answers t + 1.
    enum class RozuReplyType {
        Default = 0,
        NothingLoudness = 1,
        LowLoudness = 2,
        MediumLoudness = 3,
        HighLoudness = 4
    };
    using Translations = LocalizedLabel::Translations;

    // --- settings ---
    Ref<Button> negotiationButton;
    Ref<Image> negotiationButtonImage;
    Ref<Text> negotiationStateText;
    std::string availableText = "Available";
    Color availableColor{76 / 255.0f, 175 / 255.0f, 80 / 255.0f, 1};
    Color cooldownColor{200 / 255.0f, 70 / 255.0f, 70 / 255.0f, 1};
    std::vector<Ref<Button>> disableWhileRecording;
    float recordDuration = 4;     ///< seconds; never below 0.01
    float cooldownSeconds = 300;  ///< from the start of a recording; never below 0
    Event<> onRecordStart;
    Event<> onRecordStop;
    Ref<Image> characterImage;
    SpriteRef normalSprite, worriedSprite, scaredSprite;
    float worriedThreshold = 20;  ///< shown loudness (0..100) from which the trader looks worried
    float scaredThreshold = 55;
    std::vector<Ref<Text>> discountTexts;
    int lowDiscountPercent = 20;
    int mediumDiscountPercent = 30;
    int highDiscountPercent = 45;
    float minLoudness = 0;  ///< average loudness at the bottom of the scale
    float maxLoudness = 75;
    Ref<Text> rozuReplyText;
    Translations defaultRozuReply, replyNothingLoudness, replyLowLoudness, replyMediumLoudness,
        replyHighLoudness;
    Ref<GameObject> saleForSold, saleForBuy;

    MicLevelMeter meter;  ///< its settings carry the meter's names and defaults

    /// Raised with the new percent after every result and every clearing.
    Event<int> OnDiscountChanged;

    // --- hooks ---
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // --- operations ---
    void Record();
    void ClearDiscount();
    int CurrentDiscountPercent() const { return _currentDiscountPercent; }
    float LastAverageLoudness() const { return _lastAverageLoudness; }
    /// (1 - percent / 100) × basePrice, rounded up; 0 for a base of 0 or below.
    int GetDiscountedPrice(int basePrice) const;
    /// (1 + percent / 100) × basePrice, rounded up; 0 for a base of 0 or below.
    int GetPriceWithBonusPercent(int basePrice) const;
    float GetNoneTierMaxLoudness() const;
    float GetLowTierMaxLoudness() const;
    float GetMediumTierMaxLoudness() const;

    // --- for the scene and tests ---
    DiscountTier GetDiscountTierByLoudness(float average, bool silentRecord) const;
    int GetDiscountPercentByTier(DiscountTier tier) const;
    const std::string& GetReplyText(RozuReplyType type) const;
    /// "m:ss" of whole seconds.
    static std::string FormatTime(int totalSeconds);
    bool isRecording() const { return _isRecording; }
    float cooldownRemaining() const { return _cooldownRemaining; }
    float recordTimeLeft() const { return _recordTimeLeft; }
    RozuReplyType currentRozuReply() const { return _currentRozuReply; }

  private:
    void UpdateRecording(float dt);
    void FinishRecording();
    void ApplyDiscount(float average);
    void DrawDiscountTexts();
    void SetSaleMarks();
    void ShowReply(RozuReplyType type);
    void ShowReply() { ShowReply(_currentRozuReply); }
    void SetFace(const SpriteRef& sprite);
    void SetButtonsInteractable(bool interactable);
    void RefreshButtonState(bool force);
    void StopMic();
    void ResetVisuals();

    int _currentDiscountPercent = 0;
    float _lastAverageLoudness = 0;
    bool _isRecording = false;
    float _recordTimeLeft = 0;
    float _cooldownRemaining = 0;
    float _loudnessSum = 0;
    int _loudnessSamples = 0;
    RozuReplyType _currentRozuReply = RozuReplyType::Default;
    bool _cachedButtonAvailable = false;
    int _cachedButtonSeconds = -1;
    Subscription _languageChanged;
};

}  // namespace farm
