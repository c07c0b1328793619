#pragma once
// The barn panel: barn levels from 1 up, each with its picture. Going to the next level costs
// money and wheat and needs a number of owned animals and the current level's repair, done in
// the saw mini-game. One row per requirement (met or not), the repair bar, the upgrade button.
#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "barn/saw_mini_game_config.h"
#include "barn/saw_record.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "services/analytics_catch_up.h"

namespace farm {

class CurrencyStorage;
class SawMiniGame;

class BarnUpgradeSystem : public Component {
  public:
    static constexpr const char* kTypeName = "BarnUpgradeSystem";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<BarnUpgradeSystem>& d);
    /// After the wallet has loaded, before the saw that follows this level.
    static constexpr int kExecutionOrder = 10;

    /// Entry k - 1 is barn level k: its picture, and what the step to level k + 1 needs.
    struct BarnLevelData {
        int moneyRequired = 0;
        int wheatRequired = 0;
        int animalsRequired = 0;
        SpriteRef barnSprite;
    };

    enum class BarnUpgradeBlockReason {
        None = 0,
        NoNextLevel = 1,
        NoCurrencyStorage = 2,
        Money = 3,
        Wheat = 4,
        Animals = 5,
        Repair = 6,
    };

    using SawMiniGameSaveState = SawSaveState;

    /// Written by the animal shop.
    static constexpr const char* UnlockedCountKey = "AnimalPurchaseSystem.UnlockedCount";

    // --- settings ---
    Ref<CurrencyStorage> currencyStorage;
    Ref<Button> upgradeButton;
    Ref<SawMiniGame> repairMiniGame;
    Ref<Image> imgBarn;
    Ref<SpriteRenderer> spriteBarn;
    Ref<Image> imgMoneyState;
    Ref<Image> imgWheatState;
    Ref<Image> imgAnimalsState;
    Ref<Text> moneyText;
    Ref<Text> wheatText;
    Ref<Text> animalsText;
    Ref<Image> repairFillImage;
    std::shared_ptr<const SawMiniGameConfig> repairConfig;  ///< only without a saw
    std::string repairSaveKey = "SawMiniGame_Save";         ///< the saw's saveKey
    std::vector<BarnLevelData> levels;
    Color validColor{0, 1, 0, 1};
    Color invalidColor{1, 0, 0, 1};
    std::string barnLevelSaveKey = "BarnUpgradeSystem_BarnLevel";
    bool trackAnalytics = true;
    bool syncAnalyticsFromSaveOnEnable = true;

    // --- hooks ---
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // --- operations ---
    int CurrentBarnLevel() const { return _currentBarnLevel; }
    int MaxBarnLevel() const { return std::max(1, static_cast<int>(levels.size())); }
    /// The owned animals as the shop last wrote them (never negative).
    int CurrentAnimals() const;
    void SetAnimals(int amount);
    void AddAnimals(int amount);
    void RemoveAnimals(int amount);
    void RefreshNow();
    BarnUpgradeBlockReason GetUpgradeBlockReason();
    /// The upgrade button's click.
    void UpgradeBarn();
    void RefreshUI();

  private:
    struct RepairState {
        float progress = 0;
        bool completed = false;
    };

    bool HasNextLevel() const;
    const BarnLevelData* UpgradeData() const;
    int CurrentMoney() const;
    int CurrentWheat() const;
    int ClampLevel(int level) const;
    int StoredLevel(int fallback);
    void KeepSawOnLevel(bool reset);
    RepairState ReadRepair();
    float RepairTarget(int level) const;
    void ResetRepairForCurrentLevel();
    void ShowBarnPicture(int level);
    void ClearCache();
    void SetRow(Image* state, Text* label, bool met, int required);

    void Checkpoint(std::string_view id, int order);
    void TrackBarnLevel(int level);
    void ReportBlocked(BarnUpgradeBlockReason reason);
    void ReportSuccess(int level);
    void ReportRepair(const RepairState& repair);
    void SyncAnalytics();

    int _currentBarnLevel = 1;
    int _cachedMoney = INT_MIN;
    int _cachedWheat = INT_MIN;
    int _cachedAnimals = INT_MIN;
    int _cachedLevel = INT_MIN;
    float _cachedRepairProgress = -1;
    bool _cachedRepairCompleted = false;
    int _warnedStoredLevel = INT_MIN;
    SawRecordCache _record;
    Subscription _upgradeClick;
    AnalyticsCatchUp _analyticsSync;
};

template <>
struct EnumNames<BarnUpgradeSystem::BarnUpgradeBlockReason> {
    static std::vector<std::string_view> names() {
        return {"None", "NoNextLevel", "NoCurrencyStorage", "Money", "Wheat", "Animals", "Repair"};
    }
};

}  // namespace farm
