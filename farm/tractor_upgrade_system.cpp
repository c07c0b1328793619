/*
 * Runs the tractor's upgrades in phases: in phase L each of four branches takes L purchases, then
 * the level rises and the branches restart at 0. BuyUpgrade carries a purchase through payment,
 * progress, phase change, redraw, save and analytics, in that order. Only the tractor level and
 * the four branch levels are stored; progress, prices and totals are derived from them. A level
 * one past the last phase is the final state, in which nothing more can be bought. A branch is
 * known by its index 0 to 3, and that order is shared by the keys, the price row and the
 * analytics.
 */
#include "farm/tractor_upgrade_system.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/engine.h"
#include "platform/numbers.h"
#include "platform/operations.h"
#include "platform/storage.h"
#include "platform/text.h"

namespace farm {

namespace {

using GameLanguage = GameSettingsUI::GameLanguage;

// In the order of UpgradeOfType; swapping entries would load one branch's stored level into
// another.
constexpr std::array<const char*, 4> kBranchKeys = {
    TractorUpgradeSystem::MotorLevelKey, TractorUpgradeSystem::TiresLevelKey,
    TractorUpgradeSystem::GasolineLevelKey, TractorUpgradeSystem::RadiatorLevelKey};

const char* LevelWord(GameLanguage lang) {
    switch (lang) {
        case GameLanguage::Spanish:
            return "NIV.";
        case GameLanguage::Portuguese:
            return "NÍV.";
        default:
            return "LVL";
    }
}

const char* MaxText(GameLanguage lang) {
    return lang == GameLanguage::Spanish || lang == GameLanguage::Portuguese ? "MÁX." : "MAX";
}

}  // namespace

void TractorUpgradeSystem::Declare(Declaration<TractorUpgradeSystem>& d) {
    using T = TractorUpgradeSystem;
    d.Operation("UpgradeMotor", &T::UpgradeMotor);
    d.Operation("UpgradeTires", &T::UpgradeTires);
    d.Operation("UpgradeGasoline", &T::UpgradeGasoline);
    d.Operation("UpgradeRadiator", &T::UpgradeRadiator);
    // Read-only queries, for scenarios to keep with "result".
    d.Operation("GetWheatPerHarvest", &T::GetWheatPerHarvest);
    d.Operation("GetGrowTimeSeconds", &T::GetGrowTimeSeconds);
    d.Operation("GetWheatBonus", &T::GetWheatBonus);
    d.Operation("GetUpgradePrice", &T::GetUpgradePrice);
    d.Operation("GetNeedProgressForTractorLevel", &T::GetNeedProgressForTractorLevel);
    d.Operation("Refresh", &T::Refresh);
    d.Operation("Save", &T::Save);
    d.Operation("Load", &T::Load);
}

const std::string& TractorUpgradeSystem::TractorData::GetLocalizedName(GameLanguage lang) const {
    // A blank translation falls back to the English name, as does any other language.
    if (lang == GameLanguage::Portuguese && !IsBlank(namePt)) return namePt;
    if (lang == GameLanguage::Spanish && !IsBlank(nameEs)) return nameEs;
    return nameEn;
}

// --- hooks ---

void TractorUpgradeSystem::Awake() {
    // A wallet assigned beforehand wins over the search. Load comes before Refresh, which draws
    // what was loaded.
    if (!currencyStorage) currencyStorage = engine().FindFirst<CurrencyStorage>(true);
    Load();
    Refresh(true);
    // The tractor wakes with the scene, before the analytics are ready: the stored progress is
    // reported as soon as they are.
    if (syncAnalyticsFromSaveOnAwake) _analyticsSync.Request();
    _analyticsSync.Poll(engine(), [this] { SyncAnalyticsFromCurrentState(); });
}

void TractorUpgradeSystem::Update() {
    _analyticsSync.Poll(engine(), [this] { SyncAnalyticsFromCurrentState(); });
}

void TractorUpgradeSystem::OnApplicationPause(bool paused) {
    // Saves on going to the background only, not on return.
    if (paused) Save();
}

void TractorUpgradeSystem::OnApplicationQuit() {
    Save();
}

// --- derived numbers ---

int TractorUpgradeSystem::GetMaxTractorLevel() const {
    // The longer list sets the number of phases; lookups in the shorter one stay on its last row.
    // With 3 tractors and 5 price rows there are 5 phases, and phases 4 and 5 use the third
    // tractor. Empty lists still give one phase, and the cap keeps the level arithmetic, such as 4
    // times the level, within int.
    const size_t n = std::max(tractorLevels.size(), phasePrices.size());
    return std::max(1, static_cast<int>(std::min<size_t>(n, 1'000'000)));
}

int TractorUpgradeSystem::GetNeedPurchasesForTractorPhase(int level) const {
    // Purchases asked of each branch, not of all four together: phase 3 wants 3 from each. The
    // final level lies outside the range and gives 0.
    return level >= 1 && level <= GetMaxTractorLevel() ? level : 0;
}

int TractorUpgradeSystem::GetNeedPurchasesForCurrentPhase() const {
    return GetNeedPurchasesForTractorPhase(tractorLevel);
}

int TractorUpgradeSystem::GetNeedProgressForTractorLevel(int level) const {
    if (level <= 0 || level > GetMaxTractorLevel()) return 0;
    // Four branches times the purchases each needs, so phase 3 needs 12. It must match the sum in
    // RecalculateTractorProgress, or the bar would not fill exactly when the phase ends.
    return std::max(1, 4 * level);
}

const TractorUpgradeSystem::TractorData* TractorUpgradeSystem::GetCurrentTractorData() const {
    if (tractorLevels.empty()) return nullptr;
    const int last = static_cast<int>(tractorLevels.size()) - 1;
    // The final level keeps the last tractor: with 4 phases, level 5 becomes 4 and then index 3.
    // The clamp below covers a tractor list shorter than the price list.
    const int index = tractorLevel < 1 ? 0 : std::min(tractorLevel, GetMaxTractorLevel()) - 1;
    return &tractorLevels[static_cast<size_t>(std::clamp(index, 0, last))];
}

int TractorUpgradeSystem::GetCurrentVisualTractorLevel() const {
    return std::clamp(tractorLevel, 1, GetMaxTractorLevel());
}

TractorUpgradeSystem::Upgrade* TractorUpgradeSystem::UpgradeOfType(int typeIndex) {
    switch (typeIndex) {
        case 0:
            return &motor;
        case 1:
            return &tires;
        case 2:
            return &gasoline;
        case 3:
            return &radiator;
        default:
            return nullptr;
    }
}

const TractorUpgradeSystem::Upgrade* TractorUpgradeSystem::UpgradeOfType(int typeIndex) const {
    // Shares the switch with the other overload; the branch is handed out as const again, so
    // nothing is modified through it.
    return const_cast<TractorUpgradeSystem*>(this)->UpgradeOfType(typeIndex);
}

int TractorUpgradeSystem::GetTotalPurchasesForUpgrade(const Upgrade* upgrade) const {
    if (!upgrade) return 0;
    const int m = GetMaxTractorLevel();
    // Branch levels are 0 in the final state, so the total comes from the finished phases alone.
    if (IsFinalTractorLevel()) return GetSumFromOneTo(m);
    // Finished phases plus the current one: at level 3 with branch level 2 that is 1 + 2 + 2 = 5.
    return GetSumFromOneTo(std::min(tractorLevel - 1, m)) + std::max(0, upgrade->level);
}

int TractorUpgradeSystem::GetTotalPurchasesAcrossAllBranches() const {
    int total = 0;
    for (int t = 0; t < GetUpgradeCount(); ++t)
        total += GetTotalPurchasesForUpgrade(UpgradeOfType(t));
    return total;
}

bool TractorUpgradeSystem::AreAllUpgradesMaxedForCurrentPhase() const {
    // True in the final state as well, so callers must rule that out before they advance on this
    // answer.
    if (IsFinalTractorLevel()) return true;
    for (int t = 0; t < GetUpgradeCount(); ++t)
        if (UpgradeOfType(t)->level < tractorLevel) return false;
    return true;
}

// --- operations ---

void TractorUpgradeSystem::UpgradeMotor() {
    BuyUpgrade(motor, 0);
}
void TractorUpgradeSystem::UpgradeTires() {
    BuyUpgrade(tires, 1);
}
void TractorUpgradeSystem::UpgradeGasoline() {
    BuyUpgrade(gasoline, 2);
}
void TractorUpgradeSystem::UpgradeRadiator() {
    BuyUpgrade(radiator, 3);
}

int TractorUpgradeSystem::GetWheatPerHarvest() const {
    const TractorData* data = GetCurrentTractorData();
    // Falls back to 1 without tractor data, and lifts configured values below 1 to 1.
    return data ? std::max(1, data->wheatPerHarvest) : 1;
}

int TractorUpgradeSystem::GetGrowTimeSeconds() const {
    const TractorData* data = GetCurrentTractorData();
    return data ? std::max(1, data->growTimeSeconds) : 60;
}

float TractorUpgradeSystem::GetUpgradePrice(int typeIndex) const {
    // A price of 0 means not for sale: BuyUpgrade refuses it. The index test also guards the
    // four-entry array below.
    if (phasePrices.empty() || IsFinalTractorLevel() || typeIndex < 0 || typeIndex > 3) return 0;
    const int last = static_cast<int>(phasePrices.size()) - 1;
    const TractorPhasePrice& row =
        phasePrices[static_cast<size_t>(std::clamp(tractorLevel - 1, 0, last))];
    const int prices[] = {row.motor, row.tires, row.gasoline, row.radiator};
    return static_cast<float>(std::max(0, prices[typeIndex]));
}

int TractorUpgradeSystem::GetUpgradeBonus(const Upgrade* upgrade) const {
    // A negative bonus counts as none. A bonus of 2 with 5 purchases over all phases gives 10.
    if (!upgrade || upgrade->bonusPerLevel < 0) return 0;
    return upgrade->bonusPerLevel * GetTotalPurchasesForUpgrade(upgrade);
}

void TractorUpgradeSystem::Save() {
    PreferenceStore& prefs = engine().prefs();
    prefs.SetInt(TractorLevelKey, tractorLevel);
    // Branch levels are written within the limits Load accepts, which are 0 to 0 in the final
    // state. The flush follows once, after all five values.
    const int need = IsFinalTractorLevel() ? 0 : GetNeedPurchasesForCurrentPhase();
    for (int t = 0; t < GetUpgradeCount(); ++t)
        prefs.SetInt(kBranchKeys[static_cast<size_t>(t)],
                     std::clamp(UpgradeOfType(t)->level, 0, need));
    prefs.Flush();
}

void TractorUpgradeSystem::Load() {
    const PreferenceStore& prefs = engine().prefs();
    const int m = GetMaxTractorLevel();
    const int stored = prefs.GetInt(TractorLevelKey, 1);
    // The extra step above m is the final state. With 4 phases a stored 9 becomes 5, with a
    // warning.
    tractorLevel = std::clamp(stored, 1, m + 1);
    if (tractorLevel != stored)
        engine().log().Warning("TractorUpgradeSystem: stored " + std::string(TractorLevelKey) +
                               " " + std::to_string(stored) + " is outside 1.." +
                               std::to_string(m + 1) + "; using " + std::to_string(tractorLevel) +
                               ".");
    // Computed after the level is corrected, because the limit for the branches depends on it: at
    // level 2 a stored branch of 7 becomes 2.
    const int need = IsFinalTractorLevel() ? 0 : GetNeedPurchasesForCurrentPhase();
    for (int t = 0; t < GetUpgradeCount(); ++t) {
        const char* key = kBranchKeys[static_cast<size_t>(t)];
        const int branch = prefs.GetInt(key, 0);
        UpgradeOfType(t)->level = std::clamp(branch, 0, need);
        if (UpgradeOfType(t)->level != branch)
            engine().log().Warning("TractorUpgradeSystem: stored " + std::string(key) + " " +
                                   std::to_string(branch) + " is outside 0.." +
                                   std::to_string(need) + "; using " +
                                   std::to_string(UpgradeOfType(t)->level) + ".");
    }
    if (IsFinalTractorLevel()) {
        for (int t = 0; t < GetUpgradeCount(); ++t) UpgradeOfType(t)->level = 0;
        tractorProgress = 0;
    } else {
        RecalculateTractorProgress();
        // A save whose branches are all complete would have nothing left to buy, so it is moved
        // on: level 2 with four branches at 2 becomes level 3 with all at 0. This stays in memory
        // until the next Save.
        if (AreAllUpgradesMaxedForCurrentPhase()) {
            AdvanceTractorPhase();
            RecalculateTractorProgress();
        }
    }
    // Visual levels start at 1, so this value matches none and the next Refresh sets the sprites
    // even when not forced.
    _lastAppliedTractorVisualLevel = -1;
}

void TractorUpgradeSystem::Refresh(bool forceTractorVisual) {
    // Progress is summed first, since the bar drawn at the end reads it.
    RecalculateTractorProgress();
    for (int t = 0; t < GetUpgradeCount(); ++t) UpdateUpgrade(*UpgradeOfType(t), t);
    UpdateTractor(forceTractorVisual);
    UpdateTractorProgress();
}

// --- private steps ---

void TractorUpgradeSystem::BuyUpgrade(Upgrade& upgrade, int typeIndex) {
    CurrencyStorage* wallet = currencyStorage.get();
    // A branch that has reached the phase's count waits until the other three catch up.
    if (!wallet || tractorLevel <= 0 || IsFinalTractorLevel() || upgrade.level >= tractorLevel)
        return;
    const float price = GetUpgradePrice(typeIndex);
    // Paying is the last condition, so no money is taken for a purchase that is then refused, and
    // a failed payment changes nothing.
    if (price <= 0 || !wallet->SpendMoney(price)) return;

    // Kept for the analytics, as AdvanceTractorPhase may change the level below.
    const int previousTractorLevel = tractorLevel;
    upgrade.level = std::clamp(upgrade.level + 1, 0, tractorLevel);
    RecalculateTractorProgress();
    // Asked before advancing, which resets the levels it looks at. At level 2 with branches 2, 2,
    // 2 and 1, buying the last one completes the phase: level 3, all branches 0.
    const bool advanced = AreAllUpgradesMaxedForCurrentPhase();
    if (advanced) AdvanceTractorPhase();
    Refresh(false);
    // Saved after the phase change, so the store never holds the completed but not yet advanced
    // state.
    Save();
    TrackAnalyticsAfterUpgrade(typeIndex, previousTractorLevel, advanced);
}

void TractorUpgradeSystem::AdvanceTractorPhase() {
    // Stops one above the last phase, the same upper limit Load applies.
    tractorLevel = std::min(tractorLevel + 1, GetMaxTractorLevel() + 1);
    for (int t = 0; t < GetUpgradeCount(); ++t) UpgradeOfType(t)->level = 0;
    tractorProgress = 0;
}

void TractorUpgradeSystem::RecalculateTractorProgress() {
    if (IsFinalTractorLevel()) {
        tractorProgress = 0;
        return;
    }
    tractorProgress = motor.level + tires.level + gasoline.level + radiator.level;
}

GameLanguage TractorUpgradeSystem::Language() const {
    return GameSettingsUI::CurrentLanguage(engine());
}

void TractorUpgradeSystem::UpdateUpgrade(Upgrade& upgrade, int typeIndex) {
    const GameLanguage lang = Language();
    const bool final = IsFinalTractorLevel();
    // The need is 0 in the final state; raising it to 1 keeps the divisor valid.
    const int need = std::max(1, GetNeedPurchasesForCurrentPhase());
    const bool complete = final || upgrade.level >= need;
    // At level 1 of 3 the English text is "LVL 1/3" and the bar is a third full.
    if (Text* t = upgrade.levelText.get())
        t->text = complete ? MaxText(lang)
                           : std::string(LevelWord(lang)) + " " + std::to_string(upgrade.level) +
                                 "/" + std::to_string(need);
    if (Text* t = upgrade.priceText.get())
        t->text = complete ? MaxText(lang) : std::to_string(RoundToInt(GetUpgradePrice(typeIndex)));
    if (Image* fill = upgrade.fillImage.get())
        fill->fillAmount =
            final ? 1.0f
                  : std::clamp(static_cast<float>(upgrade.level) / static_cast<float>(need), 0.0f,
                               1.0f);
    // Depends on completion alone, not on the wallet; BuyUpgrade checks the money when pressed.
    if (Button* button = upgrade.button.get()) button->interactable = !complete;
}

void TractorUpgradeSystem::UpdateTractor(bool force) {
    const TractorData* data = GetCurrentTractorData();
    // Without tractor data the name, the bonus text and the picture keep what they show.
    if (!data) return;
    if (Text* t = tractorNameText.get()) t->text = data->GetLocalizedName(Language());
    if (Text* t = wheatBonusText.get()) t->text = std::to_string(data->wheatPerHarvest);
    ApplyTractorVisual(data->sprite, force);
}

void TractorUpgradeSystem::ApplyTractorVisual(const SpriteRef& sprite, bool force) {
    const int visual = GetCurrentVisualTractorLevel();
    // Purchases within a phase leave the sprites alone. Reaching the final state does too, as it
    // shares its visual level with the last phase.
    if (!force && visual == _lastAppliedTractorVisualLevel) return;
    _lastAppliedTractorVisualLevel = visual;
    if (Image* image = tractorImage.get()) image->sprite = sprite;
    if (SpriteRenderer* renderer = tractorSpriteRenderer.get()) renderer->sprite = sprite;
}

void TractorUpgradeSystem::UpdateTractorProgress() {
    Image* fill = tractorFillImage.get();
    if (!fill) return;
    // Progress is 0 in the final state, so the full bar has to be set explicitly.
    if (IsFinalTractorLevel()) {
        fill->fillAmount = 1;
        return;
    }
    const int need = GetNeedProgressForTractorLevel(tractorLevel);
    fill->fillAmount =
        need <= 0 ? 0.0f
                  : std::clamp(static_cast<float>(tractorProgress) / static_cast<float>(need), 0.0f,
                               1.0f);
}

}  // namespace farm
