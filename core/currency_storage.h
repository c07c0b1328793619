#pragma once
// The player's wallet: money (float) and wheat (int). The only place the two currencies change;
// every change is saved and flushed at once, shown in two labels and animated on them.
#include <functional>
#include <optional>

#include "platform/engine.h"
#include "platform/ui.h"

namespace farm {

class CurrencyStorage : public Component {
  public:
    static constexpr const char* kTypeName = "CurrencyStorage";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<CurrencyStorage>& d);

    static constexpr const char* MoneyKey = "Money";
    static constexpr const char* WheatKey = "Wheat";

    /// Animates one label: the not-enough colour flash and the scale beats of a change.
    class AnimatedText {
      public:
        AnimatedText(Ref<Text> label, Color flashColor, float flashDuration, float colorReturnSpeed,
                     float pulseScale, float scaleReturnSpeed, int maxQueuedPulses);

        /// Restarts the flash (needs the label).
        void TriggerFlash();
        /// Queues `pulses` beats (at least one, capped); a running sequence never slows down.
        void TriggerPulse(int pulses, float speed);
        /// Advances both animations by `dt` unscaled seconds (needs the label and its rectangle).
        void Tick(float dt);
        /// Base colour and scale back, every animation dropped.
        void ResetVisuals();

        // Fixed at construction.
        Ref<Text> text;
        Ref<RectTransform> rect;
        Color baseColor;
        Vec3 baseScale{1, 1, 1};
        Color flashColor;
        float flashDuration;
        float colorReturnSpeed;
        float pulseScale;
        float scaleReturnSpeed;
        int maxQueuedPulses;

        // Running state.
        float flashTimer = 0;
        int queuedPulses = 0;
        float pulsePhase = 0;
        float pulseSpeed = 0;
        bool isPulsing = false;

      private:
        void UpdateFlash(float dt);
        void UpdatePulse(float dt);
    };

    // --- settings ---
    float startMoney = 0;
    int startWheat = 0;
    Ref<Text> moneyText;
    Ref<Text> wheatText;
    float rewardedMoneyAmount = 50;
    int rewardedWheatAmount = 5;
    Color notEnoughColor{1, 0.3f, 0.3f, 1};
    float notEnoughDuration = 0.35f;
    float colorReturnSpeed = 14;
    float pulseScale = 0.12f;
    int minPulseCount = 1;
    int maxPulseCount = 6;
    float minPulseSpeed = 5;   ///< radians per second
    float maxPulseSpeed = 12;  ///< radians per second
    float scaleReturnSpeed = 14;
    int maxQueuedPulses = 12;
    float moneyAmountForMaxPulse = 250;
    int wheatAmountForMaxPulse = 25;

    // --- runtime ---
    std::optional<AnimatedText> moneyAnim;
    std::optional<AnimatedText> wheatAnim;

    float Money() const { return _money; }
    int Wheat() const { return _wheat; }

    // --- hooks ---
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // --- operations ---
    void AddMoney(float amount);
    /// The affordability test: false (and a flash when short) without taking anything.
    bool SpendMoney(float amount);
    void SetMoney(float value);
    void AddWheat(int amount);
    bool SpendWheat(int amount);
    void SetWheat(int value);
    void FlashMoney();
    void FlashWheat();
    /// Rewarded video for `rewardedMoneyAmount`.
    void TryAddMoneyByReward();
    void TryAddMoneyByReward(float amount);
    /// Rewarded video for `rewardedWheatAmount`.
    void TryAddWheatByReward();
    void TryAddWheatByReward(int amount);
    void RefreshUI();
    void Save();
    void Load();

  private:
    /// Shows a rewarded video; `grant` runs on this wallet only if the reward is earned.
    void RequestReward(std::function<void(CurrencyStorage&)> grant);
    void PulseMoney(float amount);
    void PulseWheat(float amount);
    void Pulse(std::optional<AnimatedText>& anim, float amount, float amountForMaxPulse);

    float _money = 0;
    int _wheat = 0;
};

}  // namespace farm
