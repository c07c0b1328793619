#pragma once
// The player's wallet: money (float) and wheat (int). The only place the two currencies change;
// every change is saved and flushed at once, shown in two labels and animated on them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class CurrencyStorage : public Component {
  public:
    static constexpr const char* kTypeName = "CurrencyStorage";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<CurrencyStorage>& d);

    static constexpr const char* MoneyKey = "Money";
    static constexpr const char* WheatKey = "Wheat";

    /// How far the amount that really reaches the stored float may be from the asked change.
    static constexpr double MoneyTolerance = 0.01;

    /// How a change of the wallet ended.
    enum class ChangeResult {
        Done,            ///< both amounts moved
        Nothing,         ///< no change was asked
        NotEnoughMoney,  ///< a spend above the money held; its label flashed
        NotEnoughWheat,  ///< a spend above the wheat held; its label flashed
        Refused,         ///< the balance could not take the change whole; one warning logged
    };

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
    /// Changes money by `money` and wheat by `wheat` (negative: spent) in one step, both or
    /// neither. A spend above what is held flashes that label; a change whose stored result
    /// would be off by a hundredth of a coin or more (float rounding at large balances, a total
    /// past the largest float or int) is refused with a warning. Every change of the two
    /// currencies goes through here.
    ChangeResult Transact(double money, int64_t wheat);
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

    /// The float stored after adding `change` to `balance`, or nothing when what would really
    /// move differs from `change` by a hundredth of a coin or more.
    static std::optional<float> MoneyAfter(float balance, double change);
    /// The money label's text: the nearest integer (halves to even) while an int holds it, a
    /// compact "3.4e38" beyond.
    static std::string FormatMoney(float money);

  private:
    /// Shows a rewarded video; `grant` runs on this wallet only if the reward is earned.
    void RequestReward(std::function<void(CurrencyStorage&)> grant);
    void PulseMoney(float amount);
    void PulseWheat(float amount);
    void Pulse(std::optional<AnimatedText>& anim, float amount, float amountForMaxPulse);

    /// Logs why a change was refused, once for a repeat of the same change at the same balances.
    void WarnRefused(double money, int64_t wheat, const std::string& why);

    float _money = 0;
    int _wheat = 0;

    /// The last refused change and the balances it met (a paying animal repeats it each tick).
    struct Refusal {
        double money;
        int64_t wheat;
        float balance;
        int wheatBalance;
        bool operator==(const Refusal&) const = default;
    };
    std::optional<Refusal> _lastRefusal;
};

template <>
struct EnumNames<CurrencyStorage::ChangeResult> {
    static std::vector<std::string_view> names() {
        return {"Done", "Nothing", "NotEnoughMoney", "NotEnoughWheat", "Refused"};
    }
};

}  // namespace farm
