#pragma once
// The tractor panel: four upgrade branches bought with money advance the tractor through its
// phases; each phase brings a new tractor whose harvest and growth time the wheat plots read.
// The phase and the four branch levels are stored in the preference store.
#include <string>
#include <vector>

#include "core/currency_storage.h"
#include "core/game_settings_ui.h"
#include "platform/handle.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "services/analytics_catch_up.h"

namespace farm {

class TractorUpgradeSystem : public Component {
  public:
    static constexpr const char* kTypeName = "TractorUpgradeSystem";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<TractorUpgradeSystem>& d);

    static constexpr const char* TractorLevelKey = "Tractor_Level";
    static constexpr const char* MotorLevelKey = "Upgrade_Motor_Level";
    static constexpr const char* TiresLevelKey = "Upgrade_Tires_Level";
    static constexpr const char* GasolineLevelKey = "Upgrade_Gasoline_Level";
    static constexpr const char* RadiatorLevelKey = "Upgrade_Radiator_Level";

    /// One branch: its purchases in the current phase and the panel pieces that show it.
    struct Upgrade {
        int level = 0;
        int bonusPerLevel = 1;
        Ref<Text> levelText;
        Ref<Text> priceText;
        Ref<Image> fillImage;
        Ref<Button> button;
    };

    /// One phase's tractor.
    struct TractorData {
        std::string nameEn, nameEs, namePt;
        int wheatPerHarvest = 1;
        int growTimeSeconds = 60;
        SpriteRef sprite;
        /// Portuguese and Spanish fall back to English when blank; there is no Russian name.
        const std::string& GetLocalizedName(GameSettingsUI::GameLanguage lang) const;
    };

    /// The money price of one purchase of each branch during one phase.
    struct TractorPhasePrice {
        int motor = 0, tires = 0, gasoline = 0, radiator = 0;
    };

    // --- settings and state ---
    Ref<CurrencyStorage> currencyStorage;
    Upgrade motor, tires, gasoline, radiator;
    int tractorLevel = 1;     ///< 1-based phase; one above the last phase is the final state
    int tractorProgress = 0;  ///< purchases in the current phase
    Ref<Text> tractorNameText;
    Ref<Text> wheatBonusText;
    Ref<Image> tractorImage;
    Ref<SpriteRenderer> tractorSpriteRenderer;
    Ref<Image> tractorFillImage;
    std::vector<TractorData> tractorLevels;
    std::vector<TractorPhasePrice> phasePrices;
    bool trackAnalytics = true;
    bool trackBranchFirstPurchaseAnalytics = true;
    bool trackPhaseProgressAnalytics = true;
    bool syncAnalyticsFromSaveOnAwake = true;

    // --- hooks ---
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // --- operations ---
    void UpgradeMotor();
    void UpgradeTires();
    void UpgradeGasoline();
    void UpgradeRadiator();
    /// Harvest base of the wheat plots: 1 without tractor data, else at least 1.
    int GetWheatPerHarvest() const;
    /// Growth time of the wheat plots in seconds: 60 without tractor data, else at least 1.
    int GetGrowTimeSeconds() const;
    int GetWheatBonus() const { return GetWheatPerHarvest(); }
    /// The price of one purchase of branch `typeIndex` (0..3) in the current phase; 0 when final.
    float GetUpgradePrice(int typeIndex) const;
    /// `bonusPerLevel` times the branch's purchases over all phases; 0 for none.
    int GetUpgradeBonus(const Upgrade* upgrade) const;
    int GetNeedProgressForTractorLevel(int level) const;
    void Save();
    void Load();
    /// Redraws the branches, the tractor and the phase bar; `forceTractorVisual` reapplies the
    /// picture even when the phase has not changed.
    void Refresh(bool forceTractorVisual);

    // --- derived numbers ---
    int GetMaxTractorLevel() const;
    bool IsFinalTractorLevel() const { return tractorLevel > GetMaxTractorLevel(); }
    int GetNeedPurchasesForCurrentPhase() const;
    int GetNeedPurchasesForTractorPhase(int level) const;
    /// Nullptr without tractor data; the final state and phases past the list reuse its last.
    const TractorData* GetCurrentTractorData() const;
    int GetCurrentVisualTractorLevel() const;
    static constexpr int GetUpgradeCount() { return 4; }
    static int GetSumFromOneTo(int n) { return n > 0 ? n * (n + 1) / 2 : 0; }
    int GetTotalPurchasesForUpgrade(const Upgrade* upgrade) const;
    int GetTotalPurchasesAcrossAllBranches() const;
    bool AreAllUpgradesMaxedForCurrentPhase() const;
    /// The branch of a type index, nullptr outside 0..3.
    Upgrade* UpgradeOfType(int typeIndex);
    const Upgrade* UpgradeOfType(int typeIndex) const;

  private:
    void BuyUpgrade(Upgrade& upgrade, int typeIndex);
    void AdvanceTractorPhase();
    void RecalculateTractorProgress();
    void UpdateUpgrade(Upgrade& upgrade, int typeIndex);
    void UpdateTractor(bool force);
    void ApplyTractorVisual(const SpriteRef& sprite, bool force);
    void UpdateTractorProgress();
    GameSettingsUI::GameLanguage Language() const;

    // Analytics, each doing nothing without the facade or with trackAnalytics off.
    void TrackAnalyticsAfterUpgrade(int typeIndex, int previousTractorLevel, bool phaseAdvanced);
    void TrackCommonTractorAnalytics();
    void TrackBranchAnalytics(int typeIndex);
    /// Brings the reported checkpoints up to the stored progress.
    void SyncAnalyticsFromCurrentState();

    int _lastAppliedTractorVisualLevel = -1;
    AnalyticsCatchUp _analyticsSync;
};

}  // namespace farm
