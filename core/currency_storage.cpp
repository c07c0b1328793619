/*
 * Keeps the two balances, stores them and animates their labels. Adds and spends become one signed
 * change for Transact, which checks both currencies before it writes either, then saves, refreshes
 * the labels and starts the beats; the setters write directly but finish in the same order.
 * Flashes and pulses only arm an animator, and Update advances it frame by frame. Awake loads
 * before it shows anything and builds the animators last, so a change made earlier is stored but
 * not animated. Rewards arrive later through callbacks and join the ordinary add path.
 */
#include "core/currency_storage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/engine.h"
#include "platform/numbers.h"
#include "platform/operations.h"
#include "platform/storage.h"
#include "services/ad_mediator.h"

namespace farm {

namespace {

constexpr float kTwoPi = 2 * kPi;
constexpr float kMaxMoney = std::numeric_limits<float>::max();
constexpr int kMaxWheat = std::numeric_limits<int>::max();

/// A money amount for the log: whole amounts in full, others to 9 significant digits.
std::string MoneyLogText(double value) {
    char buffer[48];
    // Below 1e15 a whole amount prints as plain digits: 250 gives "250", while 0.125 gives "0.125"
    // and 2e15 gives "2e+15". NaN fails the comparison and takes the second format.
    if (std::abs(value) < 1e15 && value == std::trunc(value))
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    else
        std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return buffer;
}

}  // namespace

void CurrencyStorage::Declare(Declaration<CurrencyStorage>& d) {
    using W = CurrencyStorage;
    d.Operation("Transact", &W::Transact);
    d.Operation("AddMoney", &W::AddMoney);
    d.Operation("SpendMoney", &W::SpendMoney);
    d.Operation("SetMoney", &W::SetMoney);
    d.Operation("AddWheat", &W::AddWheat);
    d.Operation("SpendWheat", &W::SpendWheat);
    d.Operation("SetWheat", &W::SetWheat);
    d.Operation("FlashMoney", &W::FlashMoney);
    d.Operation("FlashWheat", &W::FlashWheat);
    d.Operation("TryAddMoneyByReward", &W::TryAddMoneyByReward, &W::TryAddMoneyByReward);
    d.Operation("TryAddWheatByReward", &W::TryAddWheatByReward, &W::TryAddWheatByReward);
    d.Operation("RefreshUI", &W::RefreshUI);
    d.Operation("Save", &W::Save);
    d.Operation("Load", &W::Load);
}

// --- AnimatedText ---

CurrencyStorage::AnimatedText::AnimatedText(Ref<Text> label, Color flashColor_,
                                            float flashDuration_, float colorReturnSpeed_,
                                            float pulseScale_, float scaleReturnSpeed_,
                                            int maxQueuedPulses_)
    : text(label),
      flashColor(flashColor_),
      flashDuration(flashDuration_),
      colorReturnSpeed(colorReturnSpeed_),
      pulseScale(pulseScale_),
      scaleReturnSpeed(scaleReturnSpeed_),
      maxQueuedPulses(maxQueuedPulses_) {
    // The label's present colour and scale become the rest state that the animations return to, so
    // construct this while the label is at rest. Without a label, rect stays empty and both
    // animations do nothing.
    if (Text* t = text.get()) {
        rect = t->GetComponent<RectTransform>();
        baseColor = t->color;
    }
    if (RectTransform* r = rect.get()) baseScale = r->gameObject().localScale();
}

void CurrencyStorage::AnimatedText::TriggerFlash() {
    if (text) flashTimer = flashDuration;
}

void CurrencyStorage::AnimatedText::TriggerPulse(int pulses, float speed) {
    if (!rect) return;
    // A request for zero or fewer beats still queues one. With 10 queued and a cap of 12, asking
    // for 6 gives 12, not 16.
    queuedPulses = std::clamp(std::max(1, pulses) + queuedPulses, 0, maxQueuedPulses);
    // The phase restarts only for a new sequence; resetting it during a beat would make the scale
    // jump.
    if (!isPulsing) {
        pulsePhase = 0;
        isPulsing = true;
    }
    pulseSpeed = std::max(pulseSpeed, speed);
}

void CurrencyStorage::AnimatedText::Tick(float dt) {
    // Both handles are checked here because UpdateFlash and UpdatePulse dereference them
    // unchecked.
    if (!text || !rect) return;
    UpdateFlash(dt);
    UpdatePulse(dt);
}

void CurrencyStorage::AnimatedText::ResetVisuals() {
    if (Text* t = text.get()) t->color = baseColor;
    if (RectTransform* r = rect.get()) r->gameObject().SetLocalScale(baseScale);
    flashTimer = 0;
    queuedPulses = 0;
    pulsePhase = 0;
    pulseSpeed = 0;
    isPulsing = false;
}

void CurrencyStorage::AnimatedText::UpdateFlash(float dt) {
    Text& label = *text.get();
    if (flashTimer > 0) {
        flashTimer -= dt;
        // t is the share of the flash still left and falls from 1 to 0. With 0.175 s left of 0.35
        // s, t is 0.5 and the sine is 1, the full flash colour. The clamp makes a timer that has
        // run below zero end at the base colour.
        float t = Clamp01(flashTimer / flashDuration);
        float k = Clamp01(std::sin((1 - t) * kPi));  // up to the warning colour and back
        label.color = baseColor + (flashColor - baseColor) * k;
        return;
    }
    Color c = label.color;
    // Closes a share of the gap per tick: speed 14 and dt 0.02 close 28 percent. The clamp stops a
    // long frame from overshooting. A colour set on the label from elsewhere is drawn back to the
    // base in the same way.
    c = c + (baseColor - c) * Clamp01(colorReturnSpeed * dt);
    Color d = c - baseColor;
    // The shrinking steps would only creep towards the base colour, so a small enough remainder is
    // snapped to it.
    if (std::abs(d.r) + std::abs(d.g) + std::abs(d.b) + std::abs(d.a) < 0.01f) c = baseColor;
    label.color = c;
}

void CurrencyStorage::AnimatedText::UpdatePulse(float dt) {
    GameObject& object = rect.get()->gameObject();
    Vec3 scale = object.localScale();
    if (isPulsing && queuedPulses > 0) {
        pulsePhase += pulseSpeed * dt;
        // Computed from baseScale, not from the current scale, so beats cannot build up. With
        // pulseScale 0.12 one beat swells to 1.12, passes through 1, shrinks to 0.88 and returns.
        scale = baseScale * (1 + pulseScale * std::sin(pulsePhase));
        if (pulsePhase >= kTwoPi) {
            --queuedPulses;
            // The overshoot carries into the next beat to keep the rhythm even. At most one beat
            // is counted off per tick, however long the frame was.
            pulsePhase -= kTwoPi;
            if (queuedPulses <= 0) {
                // TriggerPulse only ever raises the speed, so it must drop to zero here or a later
                // small change would beat at the old fast rate.
                pulseSpeed = 0;
                isPulsing = false;
            }
        }
        object.SetLocalScale(scale);
        return;
    }
    scale = scale + (baseScale - scale) * Clamp01(scaleReturnSpeed * dt);
    // The length is squared, so 0.0001 means a distance of 0.01 from the base scale.
    if ((scale - baseScale).SqrLength() < 0.0001f) scale = baseScale;
    object.SetLocalScale(scale);
}

// --- hooks ---

void CurrencyStorage::Awake() {
    Load();
    RefreshUI();
    moneyAnim.emplace(moneyText, notEnoughColor, notEnoughDuration, colorReturnSpeed, pulseScale,
                      scaleReturnSpeed, maxQueuedPulses);
    wheatAnim.emplace(wheatText, notEnoughColor, notEnoughDuration, colorReturnSpeed, pulseScale,
                      scaleReturnSpeed, maxQueuedPulses);
}

void CurrencyStorage::Update() {
    // Unscaled: the labels keep animating while the game is paused or slowed.
    float dt = engine().time().unscaledDeltaTime;
    if (moneyAnim) moneyAnim->Tick(dt);
    if (wheatAnim) wheatAnim->Tick(dt);
}

void CurrencyStorage::OnDisable() {
    // Updates stop while the component is disabled, so a label caught in the middle of a flash or
    // beat would otherwise stay tinted or scaled.
    if (moneyAnim) moneyAnim->ResetVisuals();
    if (wheatAnim) wheatAnim->ResetVisuals();
}

// --- operations ---

CurrencyStorage::ChangeResult CurrencyStorage::Transact(double money, int64_t wheat) {
    // Must come first: comparisons with NaN are false, so it would pass the shortfall tests below
    // as if it were affordable.
    if (std::isnan(money)) {
        WarnRefused(money, wheat, "the money change is not a number");
        return ChangeResult::Refused;
    }
    if (money == 0 && wheat == 0) return ChangeResult::Nothing;
    // Both shortfalls show before anything is decided, as a shop with neither would want.
    const bool moneyShort = money < 0 && -money > _money;
    // Negates the balance rather than the change, because the smallest 64-bit value has no
    // positive counterpart. With 5 held, -5 is affordable and -6 is short.
    const bool wheatShort = wheat < -static_cast<int64_t>(_wheat);
    if (moneyShort) FlashMoney();
    if (wheatShort) FlashWheat();
    // When both are short, both labels have flashed but only the money shortfall is returned.
    if (moneyShort) return ChangeResult::NotEnoughMoney;
    if (wheatShort) return ChangeResult::NotEnoughWheat;

    const std::optional<float> newMoney = money == 0 ? _money : MoneyAfter(_money, money);
    if (!newMoney) {
        WarnRefused(money, wheat, "the stored money cannot take it to within a hundredth");
        return ChangeResult::Refused;
    }
    // Never below 0 (checked above); only the top can be passed.
    if (wheat > 0 && wheat > static_cast<int64_t>(kMaxWheat) - _wheat) {
        WarnRefused(money, wheat, "the wheat would pass " + std::to_string(kMaxWheat));
        return ChangeResult::Refused;
    }
    // Every way to fail has returned by now, so the two balances change together or not at all.
    _money = *newMoney;
    // The narrowing loses nothing, since the checks above keep the sum between 0 and kMaxWheat.
    // The upper check subtracts the balance from the limit instead of adding to the change, which
    // could overflow.
    _wheat = static_cast<int>(_wheat + wheat);
    // Once a change succeeds, the next refusal is logged even if it repeats the last one.
    _lastRefusal.reset();
    Save();
    RefreshUI();
    if (money != 0) PulseMoney(static_cast<float>(std::abs(money)));
    if (wheat != 0) PulseWheat(static_cast<float>(std::llabs(wheat)));
    return ChangeResult::Done;
}

// Works in double and then measures what storing a float would lose. At a balance of 16777216
// neighbouring floats are 2 apart: adding 1 would store 16777216 again, a miss of 1, and is
// refused, while adding 2 fits exactly.
std::optional<float> CurrencyStorage::MoneyAfter(float balance, double change) {
    const double b = balance;
    const double sum = b + change;
    // Two-sum: `sum + err` is exactly b + change, however far apart their magnitudes are.
    const double back = sum - b;
    // With b = 2^60 and change = 1, sum stays 2^60, back is 0 and err is 1, so the lost coin is
    // noticed. This depends on the written order of operations; compiler modes that reassociate
    // floating-point maths would turn err into 0.
    const double err = (b - (sum - back)) + (change - back);
    if (!(std::abs(sum) <= kMaxMoney)) return std::nullopt;  // past the largest float, or NaN
    // The range check has to come before this cast, because converting a double beyond the float
    // range is undefined.
    const float stored = static_cast<float>(sum);
    // (stored - b) is what really moves; its distance from `change` is (stored - sum) - err.
    const double miss = (static_cast<double>(stored) - sum) - err;
    if (!(std::abs(miss) < MoneyTolerance)) return std::nullopt;
    return stored;
}

void CurrencyStorage::WarnRefused(double money, int64_t wheat, const std::string& why) {
    // The balances are part of the key, so the same change refused at a different balance is
    // logged again.
    const Refusal refusal{money, wheat, _money, _wheat};
    if (_lastRefusal && *_lastRefusal == refusal) return;
    _lastRefusal = refusal;
    std::string change;
    if (money != 0 || std::isnan(money)) change = MoneyLogText(money) + " money";
    if (wheat != 0) change += (change.empty() ? "" : " and ") + std::to_string(wheat) + " wheat";
    engine().log().Warning("CurrencyStorage: refused a change of " + change + " at " +
                           MoneyLogText(_money) + " money and " + std::to_string(_wheat) +
                           " wheat: " + why + "; nothing changed.");
}

void CurrencyStorage::AddMoney(float amount) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // amounts.
    if (!(amount > 0)) return;
    if (!std::isfinite(amount)) {
        engine().log().Warning("CurrencyStorage: AddMoney ignored a non-finite amount.");
        return;
    }
    Transact(amount, 0);
}

bool CurrencyStorage::SpendMoney(float amount) {
    // A price of zero returns false too, as does a negative or NaN one; true means that money was
    // really taken.
    if (!(amount > 0)) return false;
    return Transact(-static_cast<double>(amount), 0) == ChangeResult::Done;
}

void CurrencyStorage::SetMoney(float value) {
    if (std::isnan(value)) {
        engine().log().Warning("CurrencyStorage: SetMoney ignored a value that is not a number.");
        return;
    }
    if (value == std::numeric_limits<float>::infinity()) {
        engine().log().Warning("CurrencyStorage: SetMoney ignored an infinite value.");
        return;
    }
    // Negative values, minus infinity included, become 0, which keeps the balance non-negative as
    // Transact expects.
    value = std::max(value, 0.0f);
    float old = _money;
    _money = value;
    Save();
    RefreshUI();
    // Measured from the stored values, so setting the present balance again saves but does not
    // pulse.
    float diff = std::abs(_money - old);
    if (diff != 0) PulseMoney(diff);
}

void CurrencyStorage::AddWheat(int amount) {
    if (amount <= 0) return;
    Transact(0, amount);
}

bool CurrencyStorage::SpendWheat(int amount) {
    if (amount <= 0) return false;
    return Transact(0, -static_cast<int64_t>(amount)) == ChangeResult::Done;
}

void CurrencyStorage::SetWheat(int value) {
    value = std::max(value, 0);
    int old = _wheat;
    _wheat = value;
    Save();
    RefreshUI();
    // In 64 bits: the difference of two ints may not fit in one.
    long long diff = std::llabs(static_cast<long long>(_wheat) - old);
    if (diff > 0) PulseWheat(static_cast<float>(diff));
}

void CurrencyStorage::FlashMoney() {
    if (moneyAnim) moneyAnim->TriggerFlash();
}

void CurrencyStorage::FlashWheat() {
    if (wheatAnim) wheatAnim->TriggerFlash();
}

void CurrencyStorage::TryAddMoneyByReward() {
    TryAddMoneyByReward(rewardedMoneyAmount);
}

void CurrencyStorage::TryAddMoneyByReward(float amount) {
    // Checked before the request, so no video is shown for an amount that could not be granted.
    if (!(amount > 0)) return;
    // The amount is copied into the callback, so later edits to the setting do not alter a reward
    // already requested. It lands in AddMoney and can still be refused there if the balance cannot
    // hold it.
    RequestReward([amount](CurrencyStorage& wallet) { wallet.AddMoney(amount); });
}

void CurrencyStorage::TryAddWheatByReward() {
    TryAddWheatByReward(rewardedWheatAmount);
}

void CurrencyStorage::TryAddWheatByReward(int amount) {
    if (amount <= 0) return;
    RequestReward([amount](CurrencyStorage& wallet) { wallet.AddWheat(amount); });
}

void CurrencyStorage::RequestReward(std::function<void(CurrencyStorage&)> grant) {
    AdMediator* ads = AdMediator::Instance(engine());
    if (!ads) {
        engine().log().Warning("CurrencyStorage: AdMediator.Instance is null.");
        return;
    }
    // The video may end after this wallet is gone (scene change): the actions hold a weak handle.
    Ref<CurrencyStorage> self(this);
    // The first callback pays out and the second only redraws the labels. Either does nothing once
    // the wallet is gone.
    ads->ShowReward(
        [self, grant = std::move(grant)] {
            if (CurrencyStorage* wallet = self.get()) grant(*wallet);
        },
        [self] {
            if (CurrencyStorage* wallet = self.get()) wallet->RefreshUI();
        });
}

void CurrencyStorage::RefreshUI() {
    if (Text* label = moneyText.get()) label->text = FormatMoney(_money);
    if (Text* label = wheatText.get()) label->text = std::to_string(_wheat);
}

std::string CurrencyStorage::FormatMoney(float money) {
    // 2.5 shows "2" and 3.5 shows "4". The double holds each float exactly and can be compared
    // with the int limit without rounding that limit.
    const double rounded = std::nearbyint(static_cast<double>(money));  // halves to even
    if (std::abs(rounded) <= std::numeric_limits<int>::max())
        return std::to_string(static_cast<long long>(rounded));
    // Handled before formatting because these values print without an 'e', which the split below
    // relies on finding.
    if (!std::isfinite(rounded)) return rounded > 0 ? "inf" : (rounded < 0 ? "-inf" : "nan");
    // Three significant digits, trailing zeros dropped: 3.40282e38 shows "3.4e38".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2e", rounded);
    std::string text = buffer;
    const size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        // "3.40" becomes "3.4"; "3.00" first becomes "3." and then loses the point as well.
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    // atoi reads past the plus sign and leading zero: "2.15e+09" gives 9, so 2147483648 shows as
    // "2.15e9".
    const int exponent = std::atoi(text.c_str() + e + 1);
    return mantissa + "e" + std::to_string(exponent);
}

void CurrencyStorage::Save() {
    PreferenceStore& prefs = engine().prefs();
    prefs.SetFloat(MoneyKey, _money);
    prefs.SetInt(WheatKey, _wheat);
    // One flush after both values are set covers a change that touches both currencies.
    prefs.Flush();
}

void CurrencyStorage::Load() {
    PreferenceStore& prefs = engine().prefs();
    // The start amount applies only when the key is absent, so a player who has spent down to 0 is
    // not given it again.
    _money = prefs.HasKey(MoneyKey) ? prefs.GetFloat(MoneyKey, startMoney) : startMoney;
    _wheat = prefs.HasKey(WheatKey) ? prefs.GetInt(WheatKey, startWheat) : startWheat;
    // The wallet never stores a negative amount; one read from a foreign file counts as none.
    if (!(_money >= 0) || !std::isfinite(_money)) {
        engine().log().Warning("CurrencyStorage: stored Money is invalid (" +
                               std::to_string(_money) + "); using 0.");
        // Only the value in memory is corrected here; the preferences keep the old one until the
        // next Save.
        _money = 0;
    }
    if (_wheat < 0) {
        engine().log().Warning("CurrencyStorage: stored Wheat is negative (" +
                               std::to_string(_wheat) + "); using 0.");
        _wheat = 0;
    }
}

// --- private steps ---

void CurrencyStorage::PulseMoney(float amount) {
    Pulse(moneyAnim, amount, moneyAmountForMaxPulse);
}

void CurrencyStorage::PulseWheat(float amount) {
    Pulse(wheatAnim, amount, static_cast<float>(wheatAmountForMaxPulse));
}

void CurrencyStorage::Pulse(std::optional<AnimatedText>& anim, float amount,
                            float amountForMaxPulse) {
    if (!anim) return;
    // A zero threshold makes every change a maximal one.
    float t = amountForMaxPulse > 0 ? Clamp01(amount / amountForMaxPulse) : 1.0f;
    // The share t scales both the number of beats and their speed. With the default settings a
    // money change of 100 out of 250 gives t = 0.4, so 1 + 0.4 * 5 = 3 beats at 5 + 0.4 * 7 = 7.8
    // radians per second. Changes of 250 or more all get the maximum.
    int beats = RoundToInt(minPulseCount + t * (maxPulseCount - minPulseCount));
    float speed = minPulseSpeed + t * (maxPulseSpeed - minPulseSpeed);
    anim->TriggerPulse(beats, speed);
}

}  // namespace farm
