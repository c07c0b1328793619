#pragma once
// Every wheat plot of the farm: planted for money, growing in real UTC time (also while the app is
// closed), harvested for wheat. Keeps one state machine per plot, saves all plots as one JSON
// record, drives each plot's ground sprite, labels, depth sorting and interaction stage, and the
// shared timer panel, where shouting into the microphone makes the selected plot grow faster.
#include <cstdint>
#include <string>
#include <vector>

#include "core/currency_storage.h"
#include "core/game_settings_ui.h"
#include "farm/mic_level_meter.h"
#include "farm/tractor_upgrade_system.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "world/interactable_2d.h"

namespace farm {

class WheatPlotsSystem : public Component {
  public:
    static constexpr const char* kTypeName = "WheatPlotsSystem";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<WheatPlotsSystem>& d);

    enum class PlotState { Idle = 0, Growing = 1, Ready = 2 };

    /// One plot's pieces in the world and its own tuning; its index in `plots` is its identity.
    struct PlotView {
        Ref<SpriteRenderer> wheatEarth;
        Ref<Text> plantText;               ///< shown while Idle
        Ref<Text> timerText;               ///< shown while Growing
        Ref<Text> collectText;             ///< shown while Ready
        Ref<Component> ySort;              ///< depth sorting, on only for tall wheat
        Ref<Interactable2D> interactable;  ///< its stage follows the state (0, 1, 2)
        float plantPrice = 50;
        int growSeconds = 30;
    };

    struct LocalizedText {
        std::string en, ru, es, pt;
        /// The language's string, else `en`, else `fallback`.
        std::string Get(GameSettingsUI::GameLanguage lang, const std::string& fallback) const;
    };

    /// The stored record: one entry per plot in each array.
    struct SaveData {
        std::vector<int> states;
        std::vector<int64_t> finishUtcTicks;
        std::vector<int> growDurationSeconds;
    };

    // --- settings ---
    std::string saveKey = "WheatPlots_Save";
    Ref<CurrencyStorage> currencyStorage;
    Ref<TractorUpgradeSystem> tractorUpgradeSystem;
    std::vector<PlotView> plots;
    Ref<Image> wheatEarthImage;
    Ref<Text> timerTextDuplicate;
    SpriteRef dirtSprite, sproutSprite, greenWheatSprite, ripeWheatSprite;
    float timerRefreshInterval = 0.2f;
    int baseWheatReward = 1;
    int flatBonusWheat = 0;
    float rewardMultiplier = 1;
    bool showRewardAmountOnCollect = false;
    bool useTractorHarvestAmount = true;
    bool useTractorGrowTime = true;
    int disabledYSortOrderInLayer = 1;
    LocalizedText plantLabel;
    LocalizedText collectLabel;
    Ref<GameObject> wheatTimer;

    // --- meter and growth boost ---
    MicLevelMeter meter;  ///< its settings carry the meter's names and defaults
    Ref<RectTransform> boost;
    float boostMoveDistance = 20;
    float boostMinMoveSpeed = 3;
    float boostMaxMoveSpeed = 11;
    float boostReturnSpeed = 10;
    float maxGrowSpeedMultiplier = 4;

    // --- events: the player planted or harvested the plot with this index ---
    Event<int> Planted;
    Event<int> Harvested;

    // --- hooks ---
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    // --- operations ---
    int SelectedPlotIndex() const { return _selectedPlotIndex; }
    void Interact(int plotIndex);
    void SelectPlot(int plotIndex);
    void OpenSelectedWheatTimer();
    void OpenWheatTimerForPlot(int plotIndex);
    void CloseWheatTimer();
    void TrySkipSelectedWheatTimerByReward();
    void SkipSelectedWheatTimer();
    int GetRewardAmount() const;
    bool IsReady(int plotIndex);
    float GetRemainingSeconds(int plotIndex) const;
    float GetPlantPrice(int plotIndex) const;
    int GetGrowSeconds(int plotIndex) const;

    /// "m:ss", or "h:mm:ss" from an hour on; seconds are rounded up.
    static std::string FormatTime(float seconds);
    /// The same into a fixed buffer (no allocation); returns the length written.
    static int FormatTime(float seconds, char (&out)[24]);

    // --- state, for the scene and tests ---
    PlotState GetState(int plotIndex) const;
    int64_t GetFinishUtcTicks(int plotIndex) const;
    int GetGrowDurationSeconds(int plotIndex) const;
    bool wheatTimerOpened() const { return _wheatTimerOpened; }
    bool hasUnsavedTimeChanges() const { return _hasUnsavedTimeChanges; }
    float GetGrowthProgress01(int plotIndex) const;
    int GetCalculatedGrowSecondsForPlot(int plotIndex) const;
    const SpriteRef& GetSpriteForPlot(int plotIndex) const;

    void Save();
    void Load();
    /// True when any plot changed state.
    bool SyncAllWithRealTime();
    void RefreshAll(bool resetTimer);

  private:
    bool IsValid(int plotIndex) const {
        return plotIndex >= 0 && plotIndex < static_cast<int>(plots.size());
    }
    size_t At(int plotIndex) const { return static_cast<size_t>(plotIndex); }
    GameSettingsUI::GameLanguage Language() const;

    void SizeRuntimeArrays();
    void TryPlant(int plotIndex);
    void Collect(int plotIndex);
    /// True when the plot changed state.
    bool SyncPlotWithRealTime(int plotIndex);
    void RefreshPlot(int plotIndex, bool resetTimer);
    void RefreshDynamicPlot(int plotIndex);
    void UpdateInteractableStage(int plotIndex);
    void UpdateStateObjects(int plotIndex);
    void UpdateStaticTexts(int plotIndex);
    void UpdateTimerText(int plotIndex);
    void UpdateSprite(int plotIndex);
    bool ShouldEnableYSort(int plotIndex) const;
    void UpdateYSort(int plotIndex);
    void UpdateSelectedSharedSprite();
    void UpdateSelectedSharedTimerText();
    void RefreshSelectedShared();
    void SelectAndSync(int plotIndex);
    void FlushPendingSave();
    void UpdateSelectedWheatTimer();

    // Meter and boost.
    void StartMicMonitoring();
    void StopMicMonitoring();
    void UpdateMicMonitoring();
    void ResetWheatTimerVisuals();
    void CacheBoostBasePosition();
    void UpdateBoostMovement();
    void ApplySelectedVoiceBoost();

    std::vector<PlotState> _states;
    std::vector<int64_t> _finishUtcTicks;
    std::vector<int> _growDurationSeconds;
    float _timerRefreshTimer = 0;
    int _selectedPlotIndex = -1;
    bool _wheatTimerOpened = false;
    bool _hasUnsavedTimeChanges = false;
    bool _boostBaseCached = false;
    Vec2 _boostBaseAnchoredPosition;
    float _boostPhase = 0;
    Subscription _languageChanged;
};

Json ToJson(const WheatPlotsSystem::SaveData& data);
void FromJson(const Json& json, WheatPlotsSystem::SaveData& data);

}  // namespace farm
