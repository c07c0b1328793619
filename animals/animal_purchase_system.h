#pragma once
// The animal shop: browse the catalogue, buy an animal with money and wheat as a pending purchase
// (final once its voice is confirmed), unlock one by a rewarded video, name it and send it to the
// voice recorder. Keeps every animal's unlocked flag, the unlocked count, the custom names, the
// portraits elsewhere in the UI and the total-income label.
#include <optional>
#include <string>
#include <vector>

#include "animals/voice_animal_type.h"
#include "core/game_settings_ui.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "services/analytics_catch_up.h"

namespace farm {

class CurrencyStorage;
class PanelSwitcher;
class VoiceAnimalRecorder;

class AnimalPurchaseSystem : public Component {
  public:
    static constexpr const char* kTypeName = "AnimalPurchaseSystem";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<AnimalPurchaseSystem>& d);
    using GameLanguage = GameSettingsUI::GameLanguage;

    static constexpr const char* UnlockKeyPrefix = "AnimalPurchaseSystem.Unlocked.";
    static constexpr const char* CustomNameKeyPrefix = "AnimalPurchaseSystem.CustomName.";
    static constexpr const char* UnlockedCountKey = "AnimalPurchaseSystem.UnlockedCount";
    static constexpr const char* PendingExistsKey = "AnimalPurchaseSystem.Pending.Exists";
    static constexpr const char* PendingIndexKey = "AnimalPurchaseSystem.Pending.Index";
    static constexpr const char* PendingMoneyKey = "AnimalPurchaseSystem.Pending.Money";
    static constexpr const char* PendingWheatKey = "AnimalPurchaseSystem.Pending.Wheat";
    /// The recording panel's group in the panel switcher.
    static constexpr int RecordPanelGroup = 3;

    /// One text in four languages; `en` when the language's text is empty.
    struct LocalizedText {
        std::string en;
        std::string ru;
        std::string es;
        std::string pt;
        const std::string& Get(GameLanguage lang) const;
    };

    struct AnimalData {
        SpriteRef avatar;
        Ref<Image> imagePersonalAnimal;
        std::string animalName;
        LocalizedText animalDescription;
        VoiceAnimalType voiceAnimalType = VoiceAnimalType::Dog;
        int moneyPrice = 0;
        int wheatPrice = 0;
        bool purhare = false;
        bool unlockForRewardAd = false;
        bool rerecordForRewardAd = false;
        int moneyPerTick = 0;
        float incomeIntervalSeconds = 1;
        bool unlockedByDefault = false;
    };

    enum class AnimalUnlockSource { Paid = 0, Reward = 1 };

    // --- settings ---
    /// The catalogue; an empty slot (nullopt) is an entry the scene left unset.
    std::vector<std::optional<AnimalData>> animals =
        std::vector<std::optional<AnimalData>>(kVoiceAnimalTypeCount);
    Ref<CurrencyStorage> currencyStorage;
    Ref<PanelSwitcher> panelSwitcher;
    Ref<VoiceAnimalRecorder> voiceRecorder;
    Ref<Text> textAnimalName;
    Ref<Text> textAnimalDescription;
    Ref<Text> textAnimalMoneyPrice;
    Ref<Text> textAnimalWheatPrice;
    Ref<Text> textMoneyInSecond;
    Ref<Text> textBuy;
    Ref<Text> textTotalIncome;
    Ref<Image> iconAnimal;
    SpriteRef defaultAvatar;
    Ref<InputField> inputAnimalName;
    std::vector<Ref<GameObject>> rerecordObjects;
    Ref<GameObject> objectPriceMoney;
    Ref<GameObject> objectPriceWheat;
    Ref<GameObject> objectReward;
    bool trackAnalytics = true;
    bool syncAnalyticsFromSaveOnStart = true;

    // --- hooks ---
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    /// The recorder was opened for the animal with this index: bought, unlocked by a video, or
    /// already the player's.
    Event<int> RecorderOpened;

    // --- operations ---
    void ShowAnimal(int index);
    void BuySelectedAnimal();
    void OpenRecordForSelectedUnlockedAnimal();
    void RefreshSelectedUI();
    bool IsUnlocked(int index) const;
    int GetUnlockedAnimalsCount() const { return _unlockedCount; }
    int UnlockedCount() const { return _unlockedCount; }
    int SelectedIndex() const { return _selectedIndex; }
    bool HasSelected() const { return IsValidIndex(_selectedIndex); }
    /// The selected animal's kind, speak interval (at least 0.1 s), name and money per payout.
    bool TryGetSelectedVoiceData(VoiceAnimalType& type, float& speakInterval,
                                 std::string& displayName, int& moneyPerTick) const;
    /// Makes the pending purchase final; nothing without one.
    void AcceptAnimal();

    // --- read-only state ---
    bool HasPendingPurchase() const { return _hasPendingPurchase; }
    int PendingIndex() const { return _pendingIndex; }
    int PendingMoney() const { return _pendingMoney; }
    int PendingWheat() const { return _pendingWheat; }
    /// The stored custom name, else the catalogue name, else "".
    std::string GetDisplayName(int index) const;

    static std::string GetBuyText(GameLanguage lang);
    static std::string GetRerecordText(GameLanguage lang);
    static std::string GetWatchAdText(GameLanguage lang);
    /// "+5/3s", "+5/2.5s": money per tick (at least 0) per interval (at least 0.01 s).
    static std::string FormatIncome(int moneyPerTick, float intervalSeconds);
    /// "+12/s", "+0.33/s".
    static std::string FormatTotalIncome(double perSecond);

  private:
    bool IsValidIndex(int index) const;
    const AnimalData* Entry(int index) const;
    void Load();
    void RecomputeCount();
    void ClearPendingState();
    void SavePendingState();
    void RollbackPending();
    void ClearPanel();
    void RefreshTotalIncomeUI();
    void RefreshPortrait(int index);
    void ShowRerecordOnly(int index);
    void PutIntoRecorder(int index);
    void OpenRecorderFor(int index);
    void RequestRewardUnlock(int index);
    void UnlockFromReward(int index);
    void OnNameChanged(const std::string& value);
    std::string UnlockKey(int index) const;
    std::string CustomNameKey(int index) const;

    // Analytics checkpoints.
    void ReportOccasion(const char* generalId, int generalOrder, const char* suffix, int base,
                        int index);
    void ReportFinalUnlock(int index, AnimalUnlockSource source);
    void ReportOwnedMilestones(int count);
    /// The unlock of every owned animal and the owned-count milestones.
    void SyncAnalyticsFromSave();
    void ReportRecordOpen(int index);

    std::vector<bool> _unlocked;
    int _unlockedCount = 0;
    int _selectedIndex = -1;
    bool _hasPendingPurchase = false;
    int _pendingIndex = -1;
    int _pendingMoney = 0;
    int _pendingWheat = 0;
    Subscription _languageChanged;
    Subscription _nameChanged;
    AnalyticsCatchUp _analyticsSync;
};

}  // namespace farm
