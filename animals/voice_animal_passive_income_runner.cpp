/*
 * Pays out money for each saved animal at its own interval, measured in unscaled frame time. One
 * runner holds the engine's slot: Bootstrap creates it if none exists, Awake claims the slot and
 * OnDestroy gives it back. Each frame Update hands the elapsed time to Tick, which reads the
 * animals' preferences, counts down their timers, credits the wallet and raises RewardGranted. The
 * static timer calls act on the slot's holder and do nothing while the slot is empty.
 */
#include "animals/voice_animal_passive_income_runner.h"

#include <algorithm>
#include <cmath>

#include "animals/voice_animal_keys.h"
#include "core/currency_storage.h"
#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/storage.h"

namespace farm {

void VoiceAnimalPassiveIncomeRunner::Declare(Declaration<VoiceAnimalPassiveIncomeRunner>& d) {
    using P = VoiceAnimalPassiveIncomeRunner;
    // The timer operations act on the one runner.
    d.Operation("ResetAnimalTimer", [](P& runner, const Json& args, std::string& error) {
        size_t given = 0;
        if (!Operations::CountArgs(args, 2, 2, given, error)) return false;
        VoiceAnimalType type{};
        float seconds = 0;
        if (!Operations::Convert(args[0], type) || !Operations::Convert(args[1], seconds)) {
            error = "expects (type, seconds)";
            return false;
        }
        // True means the arguments were accepted; with no runner in the slot, no timer changes.
        P::ResetAnimalTimer(runner.engine(), type, seconds);
        return true;
    });
    d.Operation("RemoveAnimalTimer", [](P& runner, const Json& args, std::string& error) {
        size_t given = 0;
        if (!Operations::CountArgs(args, 1, 1, given, error)) return false;
        VoiceAnimalType type{};
        if (!Operations::Convert(args[0], type)) {
            error = "argument 1 is not an animal type";
            return false;
        }
        P::RemoveAnimalTimer(runner.engine(), type);
        return true;
    });
}

Event<VoiceAnimalType, int>& VoiceAnimalPassiveIncomeRunner::RewardGranted(Engine& engine) {
    return engine.Get<Slot>().rewardGranted;
}

VoiceAnimalPassiveIncomeRunner* VoiceAnimalPassiveIncomeRunner::Instance(Engine& engine) {
    const Slot* slot = engine.registry().Find<Slot>();
    return slot ? slot->instance.get() : nullptr;
}

void VoiceAnimalPassiveIncomeRunner::Bootstrap(Engine& engine) {
    if (Instance(engine)) return;
    if (engine.FindFirst<VoiceAnimalPassiveIncomeRunner>(true))
        return;  // it takes the slot on waking
    GameObject& object = engine.CreateObject(kObjectName);
    object.AddComponent<VoiceAnimalPassiveIncomeRunner>();
}

// Sets only the current countdown; later intervals come from the preferences. Reset to 5 with 60
// stored, the animal pays after 5 seconds and then every 60. Zero, negative and NaN values become
// 0.1, since std::max keeps its first argument when the comparison fails.
void VoiceAnimalPassiveIncomeRunner::ResetAnimalTimer(Engine& engine, VoiceAnimalType type,
                                                      float intervalSeconds) {
    VoiceAnimalPassiveIncomeRunner* runner = Instance(engine);
    if (!runner || !IsDefined(type)) return;
    const auto i = static_cast<size_t>(type);
    runner->_timeLeftByType[i] = std::max(0.1f, intervalSeconds);
    runner->_hasTimer[i] = true;
}

void VoiceAnimalPassiveIncomeRunner::RemoveAnimalTimer(Engine& engine, VoiceAnimalType type) {
    VoiceAnimalPassiveIncomeRunner* runner = Instance(engine);
    if (!runner || !IsDefined(type)) return;
    // An animal still saved with money above zero gets a full interval again at the next Tick that
    // runs.
    runner->_hasTimer[static_cast<size_t>(type)] = false;
}

VoiceAnimalPassiveIncomeRunner::VoiceAnimalPassiveIncomeRunner() {
    // Formatted once: the frame reads 45 keys and must not allocate for them.
    for (int i = 0; i < kVoiceAnimalTypeCount; ++i) {
        const auto type = static_cast<VoiceAnimalType>(i);
        _savedKeys[i] = animal_keys::Key(animal_keys::kSaved, type);
        _moneyKeys[i] = animal_keys::Key(animal_keys::kMoney, type);
        _intervalKeys[i] = animal_keys::Key(animal_keys::kInterval, type);
    }
}

// Copies only the base and the key strings; timers, wallet reference and scene subscription are
// left out, as the subscription's callback is bound to the source object.
VoiceAnimalPassiveIncomeRunner::VoiceAnimalPassiveIncomeRunner(
    const VoiceAnimalPassiveIncomeRunner& o)
    : Component(o),
      _savedKeys(o._savedKeys),
      _moneyKeys(o._moneyKeys),
      _intervalKeys(o._intervalKeys) {}

void VoiceAnimalPassiveIncomeRunner::Awake() {
    Slot& slot = engine().Get<Slot>();
    if (slot.instance && slot.instance.get() != this) {
        // The flag keeps Update from paying a second time should a frame still reach this object.
        _duplicate = true;
        engine().Destroy(&gameObject());
        return;
    }
    slot.instance = Ref<VoiceAnimalPassiveIncomeRunner>(this);
    if (gameObject().parent()) gameObject().SetParent(nullptr);
    engine().DontDestroyOnLoad(gameObject());
    _sceneLoaded = engine().sceneLoaded.Subscribe([this](const std::string&) {
        // FindWallet searches only while the reference is empty, so without this reset a wallet
        // found earlier could be kept.
        _currencyStorage.reset();
        FindWallet();
    });
    FindWallet();
}

void VoiceAnimalPassiveIncomeRunner::OnDestroy() {
    _sceneLoaded.reset();
    Slot& slot = engine().Get<Slot>();
    // A duplicate is destroyed as well and must not empty the slot held by the first runner.
    if (slot.instance.get() == this) slot.instance.reset();
}

void VoiceAnimalPassiveIncomeRunner::FindWallet() {
    if (!_currencyStorage)
        _currencyStorage = Ref<CurrencyStorage>(engine().FindFirst<CurrencyStorage>());
}

void VoiceAnimalPassiveIncomeRunner::Update() {
    if (_duplicate) return;
    Tick(engine().time().unscaledDeltaTime);
}

// Gives -1 for an undefined type or when no timer is running.
float VoiceAnimalPassiveIncomeRunner::TimeLeft(VoiceAnimalType type) const {
    if (!IsDefined(type)) return -1;
    const auto i = static_cast<size_t>(type);
    return _hasTimer[i] ? _timeLeftByType[i] : -1;
}

void VoiceAnimalPassiveIncomeRunner::Tick(float unscaledDelta) {
    FindWallet();
    CurrencyStorage* wallet = _currencyStorage.get();
    // Without a wallet the timers stand still, so no payout falls due that could not be credited.
    if (!wallet) return;
    // A long stall counts as at most MaxDeltaTimePerFrame, which limits the payouts it can
    // trigger.
    const float dt = std::min(unscaledDelta, MaxDeltaTimePerFrame);
    if (dt <= 0) return;
    const PreferenceStore& prefs = engine().prefs();
    const Event<VoiceAnimalType, int>& granted = RewardGranted(engine());
    for (size_t i = 0; i < static_cast<size_t>(kVoiceAnimalTypeCount); ++i) {
        const int money = prefs.GetInt(_moneyKeys[i], 0);
        if (prefs.GetInt(_savedKeys[i], 0) != 1 || money <= 0) {
            // Dropping the timer makes an animal that qualifies again later start from a full
            // interval.
            _hasTimer[i] = false;
            continue;
        }
        float interval = prefs.GetFloat(_intervalKeys[i], DefaultIntervalSeconds);
        // NaN or a negative interval would pay ten times a second, an infinite one never; the
        // spawn manager reports such a value and stores the default over it at start.
        if (!std::isfinite(interval) || interval < 0) interval = DefaultIntervalSeconds;
        interval = std::max(0.1f, interval);
        float left = _hasTimer[i] ? _timeLeftByType[i] : interval;
        left -= dt;
        // With interval 0.1, left 0.05 and dt 0.3, left falls to -0.25 and three payouts bring it
        // to 0.05, if the frame limits allow that many. The interval is added before the wallet is
        // asked, so a refused payout is used up and not retried.
        for (int paid = 0; left <= 0 && paid < kMaxPayoutsPerFrame; ++paid) {
            left += interval;
            // A payout the wallet cannot hold whole is not announced as earned.
            if (wallet->Transact(money, 0) != CurrencyStorage::ChangeResult::Done) continue;
            granted.Raise(static_cast<VoiceAnimalType>(i), money);
            // A listener may have changed scenes or the wallet.
            if (!_currencyStorage) break;
        }
        // Still zero or below means the payout limit or the break ended the loop early; the
        // remaining debt is dropped and a full interval begins.
        if (left <= 0) left = interval;
        _timeLeftByType[i] = left;
        _hasTimer[i] = true;
    }
}

}  // namespace farm
