/*
 * Decides whether the barn may go up a level, takes the payment and keeps the panel in step with
 * its inputs. Update reads money, wheat, animals and repair on each frame and redraws when one of
 * them differs from the values RefreshUI last drew. UpgradeBarn asks GetUpgradeBlockReason, pays,
 * stores the new level and then resets the repair, in that order, because the repair record is
 * stamped with the level current at that moment. The level lives in _currentBarnLevel and in the
 * preferences; the repair comes from the live saw if there is one, otherwise from its saved
 * record.
 */
#include "barn/barn_upgrade_system.h"

#include <cmath>

#include "barn/saw_mini_game.h"
#include "core/currency_storage.h"
#include "platform/engine.h"
#include "platform/numbers.h"
#include "platform/operations.h"
#include "platform/storage.h"
#include "services/lite_analytics.h"

namespace farm {

namespace {

// Absorbs rounding in the summed fill. The saw uses the same value, so both agree on when a repair
// is done.
constexpr float kCompletedTolerance = 0.0001f;
// Compared with the progress last drawn, not with the previous frame, so slow changes add up until
// they pass it and cause a redraw.
constexpr float kProgressTolerance = 0.0001f;
constexpr const char* kGroup = "progress";

const char* BlockReasonName(BarnUpgradeSystem::BarnUpgradeBlockReason reason) {
    using R = BarnUpgradeSystem::BarnUpgradeBlockReason;
    switch (reason) {
        case R::None:
            return "None";
        case R::NoNextLevel:
            return "NoNextLevel";
        case R::NoCurrencyStorage:
            return "NoCurrencyStorage";
        case R::Money:
            return "Money";
        case R::Wheat:
            return "Wheat";
        case R::Animals:
            return "Animals";
        case R::Repair:
            return "Repair";
    }
    // Reached only by a value outside the enum; a new reason needs its own case above.
    return "?";
}

}  // namespace

void BarnUpgradeSystem::Declare(Declaration<BarnUpgradeSystem>& d) {
    using B = BarnUpgradeSystem;
    // Scripts reach these methods through the strings, so changing one breaks the scripts that use
    // it.
    d.Operation("UpgradeBarn", &B::UpgradeBarn);
    d.Operation("RefreshNow", &B::RefreshNow);
    d.Operation("RefreshUI", &B::RefreshUI);
    d.Operation("GetUpgradeBlockReason", &B::GetUpgradeBlockReason);
    d.Operation("SetAnimals", &B::SetAnimals);
    d.Operation("AddAnimals", &B::AddAnimals);
    d.Operation("RemoveAnimals", &B::RemoveAnimals);
    // Read-only queries, for scenarios to keep with "result".
    d.Operation("CurrentBarnLevel", &B::CurrentBarnLevel);
    d.Operation("MaxBarnLevel", &B::MaxBarnLevel);
    d.Operation("CurrentAnimals", &B::CurrentAnimals);
}

// --- hooks ---

void BarnUpgradeSystem::Awake() {
    // A barn with nothing stored starts at level 1. The click handler below goes through a Ref and
    // tests it, so a click that finds no barn does nothing.
    _currentBarnLevel = StoredLevel(1);
    if (Button* button = upgradeButton.get()) {
        Ref<BarnUpgradeSystem> self(this);
        _upgradeClick = button->onClick.Subscribe([self] {
            if (BarnUpgradeSystem* barn = self.get()) barn->UpgradeBarn();
        });
    }
}

void BarnUpgradeSystem::OnEnable() {
    // Read again at each opening, with the level in memory as the fallback. Picture, saw and panel
    // follow from it, so it has to come first.
    _currentBarnLevel = StoredLevel(_currentBarnLevel);
    ShowBarnPicture(_currentBarnLevel);
    KeepSawOnLevel(false);
    ClearCache();
    RefreshUI();
    // Enabled with the scene, before the analytics are ready: the sync waits until they are.
    if (syncAnalyticsFromSaveOnEnable) _analyticsSync.Request();
    _analyticsSync.Poll(engine(), [this] { SyncAnalytics(); });
}

void BarnUpgradeSystem::Update() {
    // The request made in OnEnable may still be waiting for the analytics, so it is polled on each
    // frame.
    _analyticsSync.Poll(engine(), [this] { SyncAnalytics(); });
    KeepSawOnLevel(false);
    const int money = CurrentMoney();
    const int wheat = CurrentWheat();
    const int animals = CurrentAnimals();
    const RepairState repair = ReadRepair();
    // Exact comparison for the whole numbers, a tolerance for the progress. RefreshUI stores what
    // it drew, so an unchanged panel costs only the reads.
    if (money != _cachedMoney || wheat != _cachedWheat || animals != _cachedAnimals ||
        _currentBarnLevel != _cachedLevel ||
        std::fabs(repair.progress - _cachedRepairProgress) > kProgressTolerance ||
        repair.completed != _cachedRepairCompleted)
        RefreshUI();
}

void BarnUpgradeSystem::OnDestroy() {
    // Lets go of the click subscription taken in Awake.
    _upgradeClick = Subscription();
}

// --- inputs ---

bool BarnUpgradeSystem::HasNextLevel() const {
    // With three levels, 1 and 2 have a next level and 3 has none; an empty list has none either.
    // The lower bound also keeps the index in UpgradeData from going below zero.
    return !levels.empty() && _currentBarnLevel >= 1 &&
           _currentBarnLevel < static_cast<int>(levels.size());
}

const BarnUpgradeSystem::BarnLevelData* BarnUpgradeSystem::UpgradeData() const {
    // The price of a step is stored with the level it starts from: at level 2 this is levels[1],
    // the cost of reaching level 3. The pointer leads into the vector, so it must not be kept
    // across a change to levels.
    return HasNextLevel() ? &levels[static_cast<size_t>(_currentBarnLevel - 1)] : nullptr;
}

int BarnUpgradeSystem::CurrentMoney() const {
    const CurrencyStorage* wallet = currencyStorage.get();
    // No wallet reads as 0 here; GetUpgradeBlockReason tests for the missing wallet first, so that
    // case gets its own reason rather than Money.
    return wallet ? RoundToInt(wallet->Money()) : 0;
}

int BarnUpgradeSystem::CurrentWheat() const {
    const CurrencyStorage* wallet = currencyStorage.get();
    return wallet ? wallet->Wheat() : 0;
}

int BarnUpgradeSystem::CurrentAnimals() const {
    // Read from the preferences on each call, so a count written elsewhere shows up at the next
    // Update without any notice being sent.
    return std::max(0, engine().prefs().GetInt(UnlockedCountKey, 0));
}

int BarnUpgradeSystem::ClampLevel(int level) const {
    // MaxBarnLevel is at least 1 even with no levels set, which keeps the clamp's bounds in order.
    return std::clamp(level, 1, MaxBarnLevel());
}

int BarnUpgradeSystem::StoredLevel(int fallback) {
    const int stored = engine().prefs().GetInt(barnLevelSaveKey, fallback);
    // With three levels, a stored 7 gives 3 and a stored 0 gives 1. Only the level in memory is
    // corrected.
    const int level = ClampLevel(stored);
    // Said once per damaged value; the stored value stays as it is until the next upgrade.
    if (level != stored && stored != _warnedStoredLevel) {
        _warnedStoredLevel = stored;
        engine().log().Warning("BarnUpgradeSystem: the stored barn level " +
                               std::to_string(stored) + " is outside 1.." +
                               std::to_string(MaxBarnLevel()) + "; level " + std::to_string(level) +
                               " is used.");
    }
    return level;
}

// --- repair ---

void BarnUpgradeSystem::KeepSawOnLevel(bool reset) {
    // Called on each frame, yet it reloads only when the saw has no state or shows another level.
    // A reset goes through regardless and empties the progress.
    SawMiniGame* saw = repairMiniGame.get();
    // A saw on a panel not yet opened has read nothing: its level 1 is no answer.
    if (saw && (reset || !saw->StateLoaded() || saw->CurrentBarnLevel() != _currentBarnLevel))
        saw->SetBarnLevelAndReload(_currentBarnLevel, reset);
}

float BarnUpgradeSystem::RepairTarget(int level) const {
    // Follows the same rule as the saw's TargetFor, so progress read from the record matches what
    // the saw would show. The lower limit also bounds the divisor in ReadRepair.
    if (!repairConfig) return 1;
    return std::max(repairConfig->GetTargetFillForLevel(std::max(1, level)),
                    SawMiniGameConfig::kMinTargetFill);
}

BarnUpgradeSystem::RepairState BarnUpgradeSystem::ReadRepair() {
    // The live saw is the first choice, brought to the barn's level before it is asked. Without
    // one the saved record answers, and an empty key, no record or a record of another level all
    // read as no progress.
    if (SawMiniGame* saw = repairMiniGame.get()) {
        KeepSawOnLevel(false);
        return {saw->GetNormalizedProgress(), saw->IsFullyRepaired()};
    }
    if (repairSaveKey.empty()) return {};
    SawSaveState record;
    // A finished repair of level 1 must not open the step from level 2, so the record counts only
    // for the level it was made on.
    if (_record.Read(engine().prefs(), repairSaveKey, 1, engine().log(), kTypeName, record) ==
            SawRecordSource::None ||
        record.barnLevel != _currentBarnLevel)
        return {};
    const float target = RepairTarget(_currentBarnLevel);
    // A fill of 30 with a target of 40 gives 0.75 and not completed.
    return {Clamp01(record.currentFill / target),
            record.currentFill >= target - kCompletedTolerance};
}

void BarnUpgradeSystem::ResetRepairForCurrentLevel() {
    // The saw writes its own record when it resets. Writing one here as well would leave its
    // memory and the store apart.
    if (repairMiniGame) {
        KeepSawOnLevel(true);
        return;
    }
    if (repairSaveKey.empty()) return;
    SawSaveState record;
    // Read before writing so that the fields not set below keep their stored values.
    _record.Read(engine().prefs(), repairSaveKey, 1, engine().log(), kTypeName, record);
    record.version = 1;
    record.currentFill = 0;
    record.barnLevel = _currentBarnLevel;
    PreferenceStore& prefs = engine().prefs();
    // The suffix has to match the key the saw builds in SaveProgress, or the two would use
    // different records.
    prefs.SetString(repairSaveKey + "_State", SerializeSawState(record));
    prefs.Flush();
}

// --- upgrade ---

BarnUpgradeSystem::BarnUpgradeBlockReason BarnUpgradeSystem::GetUpgradeBlockReason() {
    // The first unmet requirement wins: a player short of both money and wheat is told Money. The
    // test for a next level comes first because the later lines read data.
    const BarnLevelData* data = UpgradeData();
    if (!data) return BarnUpgradeBlockReason::NoNextLevel;
    if (!currencyStorage) return BarnUpgradeBlockReason::NoCurrencyStorage;
    if (CurrentMoney() < data->moneyRequired) return BarnUpgradeBlockReason::Money;
    if (CurrentWheat() < data->wheatRequired) return BarnUpgradeBlockReason::Wheat;
    if (CurrentAnimals() < data->animalsRequired) return BarnUpgradeBlockReason::Animals;
    if (!ReadRepair().completed) return BarnUpgradeBlockReason::Repair;
    return BarnUpgradeBlockReason::None;
}

void BarnUpgradeSystem::UpgradeBarn() {
    // Counted before the checks, so a blocked try is an attempt too.
    Checkpoint("barn_upgrade_attempt_first", 800);
    const BarnUpgradeBlockReason reason = GetUpgradeBlockReason();
    if (reason != BarnUpgradeBlockReason::None) {
        ReportBlocked(reason);
        return;
    }
    // A copy, because UpgradeData depends on the current level and that changes below. The check
    // above returned None, so neither the data nor the wallet is null here.
    const BarnLevelData data = *UpgradeData();
    CurrencyStorage& wallet = *currencyStorage.get();
    // Money is compared rounded but spent exactly: 99.6 passes the test above and fails here.
    // Both prices go in one step, so a refusal needs no refund.
    const double money = std::max(0, data.moneyRequired);
    // A negative price counts as 0, since negating it below would otherwise add to the wallet.
    const int64_t wheat = std::max(0, data.wheatRequired);
    // Nothing has been changed up to here, so a refusal can simply return. Done and Nothing both
    // go on to the upgrade.
    switch (wallet.Transact(-money, -wheat)) {
        case CurrencyStorage::ChangeResult::Done:
        case CurrencyStorage::ChangeResult::Nothing:
            break;
        case CurrencyStorage::ChangeResult::NotEnoughWheat:
            ReportBlocked(BarnUpgradeBlockReason::Wheat);
            return;
        case CurrencyStorage::ChangeResult::NotEnoughMoney:
        case CurrencyStorage::ChangeResult::Refused:
            ReportBlocked(BarnUpgradeBlockReason::Money);
            return;
    }
    // From here on UpgradeData and the repair refer to the new level.
    _currentBarnLevel = ClampLevel(_currentBarnLevel + 1);
    PreferenceStore& prefs = engine().prefs();
    prefs.SetInt(barnLevelSaveKey, _currentBarnLevel);
    prefs.Flush();
    engine().log().Info("BarnUpgradeSystem: the barn is now level " +
                        std::to_string(_currentBarnLevel) + ".");

    ShowBarnPicture(_currentBarnLevel);
    // Has to follow the level change: the empty record is stamped with _currentBarnLevel. It also
    // comes before RefreshUI, which would otherwise draw the bar from the old repair.
    ResetRepairForCurrentLevel();
    ClearCache();
    RefreshUI();
    ReportSuccess(_currentBarnLevel);
}

// --- animals ---

void BarnUpgradeSystem::SetAnimals(int amount) {
    PreferenceStore& prefs = engine().prefs();
    // Uses the shop's own key, so this replaces the player's real count; a negative amount is
    // stored as 0.
    prefs.SetInt(UnlockedCountKey, std::max(0, amount));
    prefs.Flush();
    RefreshNow();
}

void BarnUpgradeSystem::AddAnimals(int amount) {
    // Zero or a negative amount changes nothing, but the panel is still redrawn.
    if (amount > 0) {
        PreferenceStore& prefs = engine().prefs();
        // Added in a wider type, then capped: INT_MAX animals plus 1 stays INT_MAX instead of
        // overflowing.
        const long long sum = static_cast<long long>(CurrentAnimals()) + amount;
        prefs.SetInt(UnlockedCountKey, static_cast<int>(std::min<long long>(sum, INT_MAX)));
        prefs.Flush();
    }
    RefreshNow();
}

void BarnUpgradeSystem::RemoveAnimals(int amount) {
    if (amount > 0) {
        PreferenceStore& prefs = engine().prefs();
        // Taking 5 from 3 leaves 0. CurrentAnimals is not negative and amount is positive, so the
        // subtraction cannot overflow.
        prefs.SetInt(UnlockedCountKey, std::max(0, CurrentAnimals() - amount));
        prefs.Flush();
    }
    RefreshNow();
}

// --- panel ---

void BarnUpgradeSystem::RefreshNow() {
    ClearCache();
    RefreshUI();
}

void BarnUpgradeSystem::ClearCache() {
    // The animal count and the level cannot be INT_MIN, so the next Update is bound to see a
    // difference unless RefreshUI runs first.
    _cachedMoney = _cachedWheat = _cachedAnimals = _cachedLevel = INT_MIN;
    _cachedRepairProgress = -1;
    _cachedRepairCompleted = false;
}

void BarnUpgradeSystem::ShowBarnPicture(int level) {
    // A level out of range or without a sprite keeps the picture already shown.
    if (level < 1 || level > static_cast<int>(levels.size())) return;
    const SpriteRef& sprite = levels[static_cast<size_t>(level - 1)].barnSprite;
    if (!sprite) return;
    if (Image* image = imgBarn.get()) image->sprite = sprite;
    if (SpriteRenderer* renderer = spriteBarn.get()) renderer->sprite = sprite;
}

void BarnUpgradeSystem::SetRow(Image* state, Text* label, bool met, int required) {
    if (state) state->color = met ? validColor : invalidColor;
    // Shows the amount required, not the amount owned; the colour tells whether it is met.
    if (label) label->text = std::to_string(required);
}

void BarnUpgradeSystem::RefreshUI() {
    // Each input is read once, then both drawn and cached, so the cache describes what is on the
    // panel.
    const BarnLevelData* data = UpgradeData();
    const int money = CurrentMoney();
    const int wheat = CurrentWheat();
    const int animals = CurrentAnimals();
    const RepairState repair = ReadRepair();

    // At the last level there is nothing left to repair for, so the bar is shown full.
    if (Image* bar = repairFillImage.get()) bar->fillAmount = HasNextLevel() ? repair.progress : 1;
    Button* button = upgradeButton.get();
    if (data) {
        const bool moneyMet = money >= data->moneyRequired;
        const bool wheatMet = wheat >= data->wheatRequired;
        const bool animalsMet = animals >= data->animalsRequired;
        SetRow(imgMoneyState.get(), moneyText.get(), moneyMet, data->moneyRequired);
        SetRow(imgWheatState.get(), wheatText.get(), wheatMet, data->wheatRequired);
        SetRow(imgAnimalsState.get(), animalsText.get(), animalsMet, data->animalsRequired);
        // Only a hint to the player: UpgradeBarn runs its own checks again on the click.
        if (button) button->interactable = repair.completed && moneyMet && wheatMet && animalsMet;
    } else {
        for (Image* state : {imgMoneyState.get(), imgWheatState.get(), imgAnimalsState.get()})
            if (state) state->color = validColor;
        for (Text* label : {moneyText.get(), wheatText.get(), animalsText.get()})
            if (label) label->text = "MAX";
        if (button) button->interactable = false;
    }

    _cachedMoney = money;
    _cachedWheat = wheat;
    _cachedAnimals = animals;
    _cachedLevel = _currentBarnLevel;
    _cachedRepairProgress = repair.progress;
    _cachedRepairCompleted = repair.completed;
    // Runs with each redraw, so the same checkpoint id can be sent again as the repair goes on.
    ReportRepair(repair);
}

// --- analytics ---

void BarnUpgradeSystem::Checkpoint(std::string_view id, int order) {
    if (!trackAnalytics) return;
    // Without an analytics service the checkpoint is dropped; it is not queued here.
    if (LiteAnalytics* analytics = LiteAnalytics::I(engine()))
        analytics->ReachCheckpoint(std::string(id), order, kGroup);
}

void BarnUpgradeSystem::TrackBarnLevel(int level) {
    if (!trackAnalytics) return;
    if (LiteAnalytics* analytics = LiteAnalytics::I(engine())) analytics->TrackBarnLevel(level);
}

void BarnUpgradeSystem::ReportBlocked(BarnUpgradeBlockReason reason) {
    engine().log().Info("BarnUpgradeSystem: the barn stays at level " +
                        std::to_string(_currentBarnLevel) + ": " + BlockReasonName(reason) + ".");
    switch (reason) {
        case BarnUpgradeBlockReason::NoNextLevel:
            Checkpoint("barn_no_next_level", 801);
            break;
        case BarnUpgradeBlockReason::Money:
            Checkpoint("barn_no_money", 802);
            break;
        case BarnUpgradeBlockReason::Wheat:
            Checkpoint("barn_no_wheat", 803);
            break;
        case BarnUpgradeBlockReason::Animals:
            Checkpoint("barn_no_animals", 804);
            break;
        case BarnUpgradeBlockReason::Repair:
            Checkpoint("barn_no_repair", 805);
            break;
        // These two leave only the log line above.
        case BarnUpgradeBlockReason::NoCurrencyStorage:
        case BarnUpgradeBlockReason::None:
            break;
    }
}

void BarnUpgradeSystem::ReportSuccess(int level) {
    Checkpoint("barn_upgrade_success_first", 806);
    TrackBarnLevel(level);
    // Reaching level 2 sends barn_level_2 with order 822. The final test below sees the raised
    // level, as this is called after the change.
    Checkpoint("barn_level_" + std::to_string(level), level + 820);
    if (!HasNextLevel()) Checkpoint("barn_final", 829);
}

void BarnUpgradeSystem::ReportRepair(const RepairState& repair) {
    if (!trackAnalytics) return;
    const int r = ClampLevel(_currentBarnLevel);
    // At level 2 a started repair sends order 842 and a finished one 862. Completed is tested
    // first, so a repair filled in one go sends no start from here.
    if (repair.completed)
        Checkpoint("barn_l" + std::to_string(r) + "_repair_done", r + 860);
    else if (repair.progress > 0)
        Checkpoint("barn_l" + std::to_string(r) + "_repair_start", r + 840);
}

void BarnUpgradeSystem::SyncAnalytics() {
    if (!trackAnalytics) return;
    // Replays the levels a save already holds: for level 3 it sends 2 and 3. Level 1 is left out
    // because no upgrade leads to it.
    const int top = std::min(_currentBarnLevel, MaxBarnLevel());
    for (int level = 2; level <= top; ++level) {
        TrackBarnLevel(level);
        Checkpoint("barn_level_" + std::to_string(level), level + 820);
    }
    if (!HasNextLevel()) Checkpoint("barn_final", 829);
    ReportRepair(ReadRepair());
}

}  // namespace farm
