/*
 * Runs the wheat plots: a plot goes from Idle to Growing to Ready and back, with planting paid
 * from the wallet and the harvest paid into it. Growth is kept as an absolute UTC finish tick, so
 * it continues while the game is closed; SyncPlotWithRealTime turns a passed finish into Ready,
 * and callers save when it returns true. State, finish and duration sit in parallel arrays indexed
 * by plot, which Load sizes and fills before they are synced or drawn. The selected plot feeds a
 * shared picture and timer panel, where the microphone level shortens its growth.
 */
#include "farm/wheat_plots_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/engine.h"
#include "platform/numbers.h"
#include "platform/operations.h"
#include "platform/storage.h"
#include "services/ad_mediator.h"

namespace farm {

namespace {

using GameLanguage = GameSettingsUI::GameLanguage;
using PlotState = WheatPlotsSystem::PlotState;

constexpr float kOneThird = 0.33333334f;
// Shared by GetSpriteForPlot and ShouldEnableYSort, so the green sprite and Y sorting start at the
// same moment.
constexpr float kTwoThirds = 0.6666667f;
constexpr const char* kMissingWallet = "WheatPlotsSystem: CurrencyStorage is missing.";

// A missing label is ignored, and SetActive is called only on a real change, because refreshes
// repeat this for every growing plot.
void SetActiveIfDiffers(const Ref<Text>& label, bool active) {
    if (Text* t = label.get())
        if (t->gameObject().activeSelf() != active) t->gameObject().SetActive(active);
}

/// Assigns `text` only when it differs: an equal label keeps its string untouched.
void SetTextIfDiffers(Text& label, std::string_view text) {
    if (label.text != text) label.text.assign(text.data(), text.size());
}

}  // namespace

// The strings are the names by which operations are looked up, so changing one breaks its callers
// even if the C++ method stays the same.
void WheatPlotsSystem::Declare(Declaration<WheatPlotsSystem>& d) {
    using W = WheatPlotsSystem;
    d.Operation("SelectedPlotIndex", &W::SelectedPlotIndex);
    d.Operation("Interact", &W::Interact);
    d.Operation("SelectPlot", &W::SelectPlot);
    d.Operation("OpenSelectedWheatTimer", &W::OpenSelectedWheatTimer);
    d.Operation("OpenWheatTimerForPlot", &W::OpenWheatTimerForPlot);
    d.Operation("CloseWheatTimer", &W::CloseWheatTimer);
    d.Operation("TrySkipSelectedWheatTimerByReward", &W::TrySkipSelectedWheatTimerByReward);
    d.Operation("SkipSelectedWheatTimer", &W::SkipSelectedWheatTimer);
    d.Operation("GetRewardAmount", &W::GetRewardAmount);
    d.Operation("IsReady", &W::IsReady);
    d.Operation("GetRemainingSeconds", &W::GetRemainingSeconds);
    d.Operation("GetPlantPrice", &W::GetPlantPrice);
    d.Operation("GetGrowSeconds", &W::GetGrowSeconds);
    d.Operation("Save", &W::Save);
    d.Operation("Load", &W::Load);
    d.Operation("RefreshAll", &W::RefreshAll);
}

// Falls back twice: a blank translation uses English, and blank English uses `fallback`. With `es`
// blank and `en` "Plant", Spanish gives "Plant".
std::string WheatPlotsSystem::LocalizedText::Get(GameLanguage lang,
                                                 const std::string& fallback) const {
    const std::string* s = &en;
    if (lang == GameLanguage::Portuguese)
        s = &pt;
    else if (lang == GameLanguage::Spanish)
        s = &es;
    else if (lang == GameLanguage::Russian)
        s = &ru;
    if (s->empty()) s = &en;
    return s->empty() ? fallback : *s;
}

// These keys are the save format. Load rejects a record without "states" or "finishUtcTicks", so
// renaming either would empty every plot of an existing save.
Json ToJson(const WheatPlotsSystem::SaveData& data) {
    Json j = Json::object();
    j["states"] = data.states;
    j["finishUtcTicks"] = data.finishUtcTicks;
    j["growDurationSeconds"] = data.growDurationSeconds;
    return j;
}

void FromJson(const Json& json, WheatPlotsSystem::SaveData& data) {
    ReadField(json, "states", data.states);
    ReadField(json, "finishUtcTicks", data.finishUtcTicks);
    ReadField(json, "growDurationSeconds", data.growDurationSeconds);
}

// --- hooks ---

void WheatPlotsSystem::Awake() {
    // References already set in the scene win; the search only fills empty ones.
    if (!currencyStorage) currencyStorage = engine().FindFirst<CurrencyStorage>(true);
    if (!tractorUpgradeSystem)
        tractorUpgradeSystem = engine().FindFirst<TractorUpgradeSystem>(true);
    meter.ownerName = kTypeName;
    meter.loopRecording = true;
    meter.recordLengthSeconds = 1;
    meter.PrepareBuffer();
    SizeRuntimeArrays();
    meter.CacheColors();
    // Must happen before the indicator first moves, since this position is the rest point it
    // returns to.
    CacheBoostBasePosition();
    Load();
    // The sync has to run first: it returns true for a changed state, but only raises the flag
    // when it pulls a finish time closer. Either one needs saving.
    if (SyncAllWithRealTime() || _hasUnsavedTimeChanges) Save();
    RefreshAll(true);
    if (GameObject* panel = wheatTimer.get()) panel->SetActive(false);
    ResetWheatTimerVisuals();
    RefreshSelectedShared();
}

void WheatPlotsSystem::OnEnable() {
    // The handler captures `this`, so the subscription lasts only while the component is enabled;
    // OnDisable replaces it with an empty one.
    _languageChanged = GameSettingsUI::LanguageChanged(engine()).Subscribe([this](GameLanguage) {
        RefreshAll(false);
        RefreshSelectedShared();
    });
    RefreshAll(true);
    RefreshSelectedShared();
}

void WheatPlotsSystem::OnDisable() {
    _languageChanged = Subscription();
    StopMicMonitoring();
    // Voice boosts change finish times without saving, so whatever is pending is written before
    // the component goes quiet.
    FlushPendingSave();
    _wheatTimerOpened = false;
    ResetWheatTimerVisuals();
}

void WheatPlotsSystem::OnApplicationPause(bool paused) {
    // Pause and focus loss share one path. If both arrive, the second flush finds the flag already
    // cleared and writes nothing.
    OnApplicationFocus(!paused);
}

void WheatPlotsSystem::OnApplicationFocus(bool focused) {
    if (!focused) {
        StopMicMonitoring();
        FlushPendingSave();
        return;
    }
    // Applies the time spent away to every plot before the panel check below reads the selected
    // plot's state.
    if (SyncAllWithRealTime() || _hasUnsavedTimeChanges) Save();
    RefreshAll(true);
    // Losing focus leaves _wheatTimerOpened set, so monitoring resumes here if the plot is still
    // growing; if it ripened meanwhile, the panel closes.
    if (_wheatTimerOpened) {
        if (IsValid(_selectedPlotIndex) && _states[At(_selectedPlotIndex)] == PlotState::Growing)
            StartMicMonitoring();
        else
            CloseWheatTimer();
    }
    RefreshSelectedShared();
}

void WheatPlotsSystem::Update() {
    if (plots.empty()) return;
    // Runs every frame, ahead of the interval check, because the meter and the boost add up
    // per-frame time.
    if (_wheatTimerOpened) UpdateSelectedWheatTimer();

    _timerRefreshTimer -= engine().time().unscaledDeltaTime;
    if (_timerRefreshTimer > 0) return;
    // The interval is assigned, not added, so a long frame causes one refresh and no burst: with
    // 0.5 s set and 0.1 s left, a 3 s frame reaches -2.9 and restarts at 0.5.
    _timerRefreshTimer = timerRefreshInterval;
    bool changed = false;
    for (int i = 0; i < static_cast<int>(plots.size()); ++i) {
        if (_states[At(i)] != PlotState::Growing) continue;
        changed |= SyncPlotWithRealTime(i);
        // Also runs for a plot that ripened on the line above, which swaps its timer for the
        // collect label in the same pass.
        RefreshDynamicPlot(i);
    }
    // One write covers all plots that ripened in this pass.
    if (changed) Save();
    RefreshSelectedShared();
}

// Drives the open panel for one frame and closes it once the plot stops growing or something else
// has hidden the panel. A missing panel object counts as visible, so the boost works without one.
void WheatPlotsSystem::UpdateSelectedWheatTimer() {
    const GameObject* panel = wheatTimer.get();
    const bool growing =
        IsValid(_selectedPlotIndex) && _states[At(_selectedPlotIndex)] == PlotState::Growing;
    if ((!panel || panel->activeSelf()) && growing) {
        // The meter steps first, so the indicator and the boost both use this frame's level.
        UpdateMicMonitoring();
        UpdateBoostMovement();
        ApplySelectedVoiceBoost();
        RefreshSelectedShared();
        // Checked again because ApplySelectedVoiceBoost may just have ripened the plot; in that
        // case it is redrawn and control falls through to the close.
        if (_states[At(_selectedPlotIndex)] == PlotState::Growing) return;
        RefreshPlot(_selectedPlotIndex, true);
        RefreshSelectedShared();
    }
    CloseWheatTimer();
}

// --- public operations ---

void WheatPlotsSystem::Interact(int plotIndex) {
    if (!IsValid(plotIndex)) return;
    // Syncing before the switch lets a tap on a plot whose time has just run out collect it at
    // once, instead of finding it still Growing.
    SelectAndSync(plotIndex);
    switch (_states[At(plotIndex)]) {
        case PlotState::Ready:
            Collect(plotIndex);
            break;
        case PlotState::Idle:
            TryPlant(plotIndex);
            break;
        // A tap on a growing plot only selects it; the timer panel is opened through
        // OpenWheatTimerForPlot.
        case PlotState::Growing:
            break;
    }
}

void WheatPlotsSystem::SelectPlot(int plotIndex) {
    if (!IsValid(plotIndex)) return;
    SelectAndSync(plotIndex);
    // With the panel open, selecting another growing plot moves the panel to it, starting from a
    // cleared meter; a plot that is not growing closes it.
    if (!_wheatTimerOpened) return;
    if (_states[At(plotIndex)] != PlotState::Growing) {
        CloseWheatTimer();
        return;
    }
    ResetWheatTimerVisuals();
    StartMicMonitoring();
}

void WheatPlotsSystem::OpenSelectedWheatTimer() {
    if (IsValid(_selectedPlotIndex)) OpenWheatTimerForPlot(_selectedPlotIndex);
}

void WheatPlotsSystem::OpenWheatTimerForPlot(int plotIndex) {
    if (!IsValid(plotIndex)) return;
    SelectAndSync(plotIndex);
    GameObject* panel = wheatTimer.get();
    if (_states[At(plotIndex)] != PlotState::Growing) {
        if (panel) panel->SetActive(false);
        return;
    }
    _wheatTimerOpened = true;
    if (panel) panel->SetActive(true);
    ResetWheatTimerVisuals();
    StartMicMonitoring();
    meter.ApplyMeter(0, true);
    RefreshSelectedShared();
}

void WheatPlotsSystem::CloseWheatTimer() {
    GameObject* panel = wheatTimer.get();
    // Either sign of being open is enough, so the microphone is still stopped when the panel
    // object was hidden from elsewhere. When both are off, the call does nothing.
    if (!_wheatTimerOpened && !(panel && panel->activeSelf())) return;
    StopMicMonitoring();
    FlushPendingSave();
    _wheatTimerOpened = false;
    if (panel) panel->SetActive(false);
    ResetWheatTimerVisuals();
    RefreshSelectedShared();
}

void WheatPlotsSystem::TrySkipSelectedWheatTimerByReward() {
    if (!IsValid(_selectedPlotIndex) || _states[At(_selectedPlotIndex)] != PlotState::Growing)
        return;
    AdMediator* ads = AdMediator::Instance(engine());
    if (!ads) {
        engine().log().Warning("WheatPlotsSystem: AdMediator.Instance is null.");
        return;
    }
    // The video may end after this component is gone: the callbacks hold it weakly.
    Ref<WheatPlotsSystem> self(this);
    // The plot index is not captured: SkipSelectedWheatTimer reads the selection when the callback
    // runs and does nothing if that plot is no longer Growing. The second callback only redraws.
    ads->ShowReward(
        [self] {
            if (WheatPlotsSystem* s = self.get()) s->SkipSelectedWheatTimer();
        },
        [self] {
            if (WheatPlotsSystem* s = self.get()) s->RefreshSelectedShared();
        });
}

// Makes the selected plot Ready without harvesting it; collecting still takes a separate Interact.
// Finish and duration are zeroed because they have meaning only while Growing.
void WheatPlotsSystem::SkipSelectedWheatTimer() {
    if (!IsValid(_selectedPlotIndex) || _states[At(_selectedPlotIndex)] != PlotState::Growing)
        return;
    const size_t i = At(_selectedPlotIndex);
    _states[i] = PlotState::Ready;
    _finishUtcTicks[i] = 0;
    _growDurationSeconds[i] = 0;
    UpdateInteractableStage(_selectedPlotIndex);
    Save();
    RefreshPlot(_selectedPlotIndex, true);
    RefreshSelectedShared();
    CloseWheatTimer();
}

// The flat bonus is added before multiplying: base 3, bonus 2 and multiplier 2 give 10. The base
// is at least 1, yet the result can be 0 with a zero multiplier, and negative results are raised
// to 0.
int WheatPlotsSystem::GetRewardAmount() const {
    const TractorUpgradeSystem* tractor = tractorUpgradeSystem.get();
    const int base = useTractorHarvestAmount && tractor ? std::max(1, tractor->GetWheatPerHarvest())
                                                        : std::max(1, baseWheatReward);
    const float amount = rewardMultiplier * static_cast<float>(base + flatBonusWheat);
    return std::max(0, RoundToInt(amount));
}

// Not a pure query: a plot whose time has passed is ripened, redrawn and saved here, so the answer
// does not wait for the next interval.
bool WheatPlotsSystem::IsReady(int plotIndex) {
    if (!IsValid(plotIndex)) return false;
    if (SyncPlotWithRealTime(plotIndex)) {
        RefreshPlot(plotIndex, false);
        Save();
    }
    return _states[At(plotIndex)] == PlotState::Ready;
}

float WheatPlotsSystem::GetRemainingSeconds(int plotIndex) const {
    if (!IsValid(plotIndex) || _states[At(plotIndex)] != PlotState::Growing) return 0;
    const int64_t finish = _finishUtcTicks[At(plotIndex)];
    if (finish <= 0) return 0;
    const int64_t left = finish - engine().UtcNowTicks();
    // The tick difference is divided as a double and narrowed only afterwards, since a float
    // cannot hold large tick counts exactly.
    return left > 0 ? static_cast<float>(static_cast<double>(left) / kTicksPerSecond) : 0.0f;
}

float WheatPlotsSystem::GetPlantPrice(int plotIndex) const {
    // A negative price counts as 0, so planting never asks the wallet to spend a negative sum.
    return IsValid(plotIndex) ? std::max(0.0f, plots[At(plotIndex)].plantPrice) : 0.0f;
}

int WheatPlotsSystem::GetGrowSeconds(int plotIndex) const {
    if (!IsValid(plotIndex)) return 0;
    const size_t i = At(plotIndex);
    // A growing plot reports the duration fixed when it was planted; otherwise this is what
    // planting now would take. A tractor upgrade therefore does not alter a crop already in the
    // ground.
    if (_states[i] == PlotState::Growing && _growDurationSeconds[i] > 0)
        return _growDurationSeconds[i];
    return GetCalculatedGrowSecondsForPlot(plotIndex);
}

int WheatPlotsSystem::FormatTime(float seconds, char (&out)[24]) {
    // Rounds up, so 0:00 appears only when no time is left: 59.2 s shows 1:00, and 3661 s shows
    // 1:01:01. Negative input shows 0:00.
    const int s = std::max(0, CeilToInt(seconds));
    const int n = s >= 3600 ? std::snprintf(out, sizeof out, "%d:%02d:%02d", s / 3600,
                                            (s % 3600) / 60, s % 60)
                            : std::snprintf(out, sizeof out, "%d:%02d", (s % 3600) / 60, s % 60);
    // snprintf returns a negative number on error and the untruncated length otherwise, so the
    // clamp keeps callers' string views inside the buffer. The largest int gives "596523:14:07",
    // 12 characters.
    return std::clamp(n, 0, static_cast<int>(sizeof out) - 1);
}

std::string WheatPlotsSystem::FormatTime(float seconds) {
    char buffer[24];
    const int n = FormatTime(seconds, buffer);
    return std::string(buffer, static_cast<size_t>(n));
}

// --- state ---

WheatPlotsSystem::PlotState WheatPlotsSystem::GetState(int plotIndex) const {
    // The array size is checked as well as the index, so a call made before the arrays are sized
    // gets Idle and reads nothing out of range.
    return IsValid(plotIndex) && At(plotIndex) < _states.size() ? _states[At(plotIndex)]
                                                                : PlotState::Idle;
}

int64_t WheatPlotsSystem::GetFinishUtcTicks(int plotIndex) const {
    return IsValid(plotIndex) && At(plotIndex) < _finishUtcTicks.size()
               ? _finishUtcTicks[At(plotIndex)]
               : 0;
}

int WheatPlotsSystem::GetGrowDurationSeconds(int plotIndex) const {
    return IsValid(plotIndex) && At(plotIndex) < _growDurationSeconds.size()
               ? _growDurationSeconds[At(plotIndex)]
               : 0;
}

// The tractor's time, when enabled and present, overrides the plot's own growSeconds. The result
// is at least 1, which keeps it usable as a divisor and as a growth limit.
int WheatPlotsSystem::GetCalculatedGrowSecondsForPlot(int plotIndex) const {
    if (const TractorUpgradeSystem* tractor = tractorUpgradeSystem.get();
        useTractorGrowTime && tractor)
        return std::max(1, tractor->GetGrowTimeSeconds());
    return IsValid(plotIndex) ? std::max(1, plots[At(plotIndex)].growSeconds) : 1;
}

// Measured from the time left, so pulling the finish closer by voice also advances the plant's
// look. With 60 s of growth and 45 s left it gives 0.25. A Ready plot gives 0 too, so callers
// check the state first.
float WheatPlotsSystem::GetGrowthProgress01(int plotIndex) const {
    if (!IsValid(plotIndex) || _states[At(plotIndex)] != PlotState::Growing) return 0;
    const size_t i = At(plotIndex);
    if (_finishUtcTicks[i] <= 0) return 0;
    const int duration = _growDurationSeconds[i] > 0 ? _growDurationSeconds[i]
                                                     : GetCalculatedGrowSecondsForPlot(plotIndex);
    const int64_t left = std::max<int64_t>(0, _finishUtcTicks[i] - engine().UtcNowTicks());
    const float remaining = static_cast<float>(static_cast<double>(left) / kTicksPerSecond);
    return std::clamp(1.0f - remaining / static_cast<float>(std::max(1, duration)), 0.0f, 1.0f);
}

const SpriteRef& WheatPlotsSystem::GetSpriteForPlot(int plotIndex) const {
    switch (GetState(plotIndex)) {
        case PlotState::Ready:
            return ripeWheatSprite;
        case PlotState::Growing: {
            const float p = GetGrowthProgress01(plotIndex);
            // For a 60 s crop, 45 s left is 0.25 and shows dirt, 30 s left is 0.5 and shows the
            // sprout, 15 s left is 0.75 and shows green wheat.
            if (p < kOneThird) return dirtSprite;
            return p < kTwoThirds ? sproutSprite : greenWheatSprite;
        }
        case PlotState::Idle:
            break;
    }
    return dirtSprite;
}

// --- persistence ---

void WheatPlotsSystem::SizeRuntimeArrays() {
    // Clears as well as resizes: calling this on live plots drops their progress from memory.
    const size_t n = plots.size();
    _states.assign(n, PlotState::Idle);
    _finishUtcTicks.assign(n, 0);
    _growDurationSeconds.assign(n, 0);
}

void WheatPlotsSystem::Save() {
    SaveData data;
    data.states.reserve(_states.size());
    // States are stored as the enum's numbers, and Load accepts 0 to 2, so reordering PlotState
    // would change the meaning of existing saves.
    for (PlotState s : _states) data.states.push_back(static_cast<int>(s));
    data.finishUtcTicks = _finishUtcTicks;
    data.growDurationSeconds = _growDurationSeconds;
    PreferenceStore& prefs = engine().prefs();
    prefs.SetString(saveKey, ToCompactJson(ToJson(data)));
    prefs.Flush();
    // The whole record has been written, including any boosted finish times, so FlushPendingSave
    // has nothing left to do.
    _hasUnsavedTimeChanges = false;
}

void WheatPlotsSystem::Load() {
    // Starting from empty arrays means each early return below leaves every plot Idle.
    SizeRuntimeArrays();
    const PreferenceStore& prefs = engine().prefs();
    if (!prefs.HasKey(saveKey)) return;
    const std::string text = prefs.GetString(saveKey);
    if (text.empty()) return;
    Json json;
    SaveData data;
    const bool parsed = TryParseJson(text, json) && json.is_object();
    if (!parsed || !ReadField(json, "states", data.states) ||
        !ReadField(json, "finishUtcTicks", data.finishUtcTicks)) {
        engine().log().Warning("WheatPlotsSystem: the record under \"" + saveKey +
                               "\" is not a plots record; every plot starts empty.");
        return;
    }
    // Durations are optional: a record without them still loads, and the loop fills them in.
    const bool hasDurations = ReadField(json, "growDurationSeconds", data.growDurationSeconds);
    // The shortest list decides. A record of 4 plots in a scene with 6 fills the first 4 and
    // leaves the others Idle; surplus saved entries are ignored.
    const size_t n = std::min({plots.size(), data.states.size(), data.finishUtcTicks.size()});
    int unknownStates = 0;
    for (size_t i = 0; i < n; ++i) {
        const int stored = data.states[i];
        if (stored < 0 || stored > 2) ++unknownStates;
        _states[i] = stored >= 0 && stored <= 2 ? static_cast<PlotState>(stored) : PlotState::Idle;
        _finishUtcTicks[i] = data.finishUtcTicks[i];
        if (hasDurations && i < data.growDurationSeconds.size())
            _growDurationSeconds[i] = std::max(0, data.growDurationSeconds[i]);
        else
            _growDurationSeconds[i] = _states[i] == PlotState::Growing
                                          ? GetCalculatedGrowSecondsForPlot(static_cast<int>(i))
                                          : 0;
    }
    if (unknownStates > 0)
        engine().log().Warning("WheatPlotsSystem: " + std::to_string(unknownStates) +
                               " plot(s) had an unknown state and start empty.");
}

// --- real time ---

bool WheatPlotsSystem::SyncAllWithRealTime() {
    bool changed = false;
    // `|=` calls the sync for every plot; a short-circuiting `||` would stop syncing after the
    // first change.
    for (int i = 0; i < static_cast<int>(plots.size()); ++i) changed |= SyncPlotWithRealTime(i);
    return changed;
}

// Returns true only when the state changed, and the caller must then save and redraw. A corrected
// finish time returns false and raises _hasUnsavedTimeChanges instead.
bool WheatPlotsSystem::SyncPlotWithRealTime(int plotIndex) {
    if (!IsValid(plotIndex)) return false;
    const size_t i = At(plotIndex);
    if (_states[i] != PlotState::Growing) return false;
    const int64_t finish = _finishUtcTicks[i];
    // Growing requires a positive finish. Without one the plot could never ripen, so it goes back
    // to Idle.
    if (finish <= 0) {
        engine().log().Warning("WheatPlotsSystem: plot " + std::to_string(plotIndex) +
                               " was growing without a finish time; it is empty again.");
        _states[i] = PlotState::Idle;
        _growDurationSeconds[i] = 0;
        UpdateInteractableStage(plotIndex);
        return true;
    }
    const int64_t now = engine().UtcNowTicks();
    if (now >= finish) {
        _states[i] = PlotState::Ready;
        _finishUtcTicks[i] = 0;
        _growDurationSeconds[i] = 0;
        UpdateInteractableStage(plotIndex);
        return true;
    }
    // A finish further away than the whole growth time means the clock went back (or the record
    // was edited): the plot would wait for nothing, so it finishes one growth time from now.
    const int duration = _growDurationSeconds[i] > 0 ? _growDurationSeconds[i]
                                                     : GetCalculatedGrowSecondsForPlot(plotIndex);
    // Widened before multiplying, because tick counts outgrow 32 bits within minutes.
    const int64_t limit = static_cast<int64_t>(std::max(1, duration)) * kTicksPerSecond;
    if (finish - now > limit) {
        engine().log().Warning("WheatPlotsSystem: plot " + std::to_string(plotIndex) +
                               " would finish later than its growth time of " +
                               std::to_string(duration) +
                               " s allows (clock moved back?); it now finishes in " +
                               std::to_string(duration) + " s.");
        _finishUtcTicks[i] = now + limit;
        _hasUnsavedTimeChanges = true;
    }
    return false;
}

// --- drawing ---

GameLanguage WheatPlotsSystem::Language() const {
    return GameSettingsUI::CurrentLanguage(engine());
}

void WheatPlotsSystem::RefreshAll(bool resetTimer) {
    // A zeroed countdown makes the next Update refresh the growing plots at once instead of
    // waiting out the interval.
    if (resetTimer) _timerRefreshTimer = 0;
    for (int i = 0; i < static_cast<int>(plots.size()); ++i) RefreshPlot(i, false);
    RefreshSelectedShared();
}

void WheatPlotsSystem::RefreshPlot(int plotIndex, bool resetTimer) {
    if (!IsValid(plotIndex)) return;
    if (resetTimer) _timerRefreshTimer = 0;
    UpdateInteractableStage(plotIndex);
    UpdateStateObjects(plotIndex);
    UpdateStaticTexts(plotIndex);
    UpdateTimerText(plotIndex);
    UpdateSprite(plotIndex);
    UpdateYSort(plotIndex);
    if (plotIndex == _selectedPlotIndex) RefreshSelectedShared();
}

// The interval version of RefreshPlot: it leaves out the plant and collect texts, so a changed
// language, price or reward shows only after a full refresh.
void WheatPlotsSystem::RefreshDynamicPlot(int plotIndex) {
    if (!IsValid(plotIndex)) return;
    UpdateInteractableStage(plotIndex);
    UpdateTimerText(plotIndex);
    UpdateSprite(plotIndex);
    UpdateYSort(plotIndex);
    UpdateStateObjects(plotIndex);
    if (plotIndex == _selectedPlotIndex) RefreshSelectedShared();
}

void WheatPlotsSystem::UpdateInteractableStage(int plotIndex) {
    // The stage is the state's enum number, so the interactable's stages must follow the order of
    // PlotState.
    if (Interactable2D* interactable = plots[At(plotIndex)].interactable.get())
        interactable->SetStage(static_cast<int>(_states[At(plotIndex)]));
}

// One label shows at a time, chosen by the state: plant, timer or collect.
void WheatPlotsSystem::UpdateStateObjects(int plotIndex) {
    const PlotView& view = plots[At(plotIndex)];
    const PlotState state = _states[At(plotIndex)];
    SetActiveIfDiffers(view.plantText, state == PlotState::Idle);
    SetActiveIfDiffers(view.timerText, state == PlotState::Growing);
    SetActiveIfDiffers(view.collectText, state == PlotState::Ready);
}

void WheatPlotsSystem::UpdateStaticTexts(int plotIndex) {
    const PlotView& view = plots[At(plotIndex)];
    const GameLanguage lang = Language();
    if (Text* t = view.plantText.get()) {
        const std::string text = plantLabel.Get(lang, "Plant Wheat") + " " +
                                 std::to_string(RoundToInt(std::max(0.0f, view.plantPrice)));
        SetTextIfDiffers(*t, text);
    }
    if (Text* t = view.collectText.get()) {
        std::string text = collectLabel.Get(lang, "Collect Wheat");
        if (showRewardAmountOnCollect) text += " " + std::to_string(GetRewardAmount());
        SetTextIfDiffers(*t, text);
    }
}

void WheatPlotsSystem::UpdateTimerText(int plotIndex) {
    Text* t = plots[At(plotIndex)].timerText.get();
    if (!t) return;
    if (_states[At(plotIndex)] != PlotState::Growing) {
        SetTextIfDiffers(*t, "");
        return;
    }
    char buffer[24];
    const int n = FormatTime(GetRemainingSeconds(plotIndex), buffer);
    SetTextIfDiffers(*t, std::string_view(buffer, static_cast<size_t>(n)));
}

void WheatPlotsSystem::UpdateSprite(int plotIndex) {
    SpriteRenderer* renderer = plots[At(plotIndex)].wheatEarth.get();
    if (!renderer) return;
    const SpriteRef& sprite = GetSpriteForPlot(plotIndex);
    if (renderer->sprite != sprite) renderer->sprite = sprite;
}

bool WheatPlotsSystem::ShouldEnableYSort(int plotIndex) const {
    switch (_states[At(plotIndex)]) {
        case PlotState::Ready:
            return true;
        case PlotState::Growing:
            // Dirt and sprout stay at a fixed drawing order; sorting by Y begins with the green
            // sprite.
            return GetGrowthProgress01(plotIndex) >= kTwoThirds;
        case PlotState::Idle:
            break;
    }
    return false;
}

void WheatPlotsSystem::UpdateYSort(int plotIndex) {
    const PlotView& view = plots[At(plotIndex)];
    const bool on = ShouldEnableYSort(plotIndex);
    if (Component* sorter = view.ySort.get(); sorter && sorter->enabled() != on)
        sorter->SetEnabled(on);
    // While the sorter is on, sortingOrder is left alone; once it is off, the fixed order is put
    // back below.
    if (on) return;
    if (SpriteRenderer* renderer = view.wheatEarth.get();
        renderer && renderer->sortingOrder != disabledYSortOrderInLayer)
        renderer->sortingOrder = disabledYSortOrderInLayer;
}

void WheatPlotsSystem::UpdateSelectedSharedSprite() {
    Image* image = wheatEarthImage.get();
    if (!image) return;
    const SpriteRef& sprite =
        IsValid(_selectedPlotIndex) ? GetSpriteForPlot(_selectedPlotIndex) : dirtSprite;
    if (image->sprite != sprite) image->sprite = sprite;
}

void WheatPlotsSystem::UpdateSelectedSharedTimerText() {
    Text* label = timerTextDuplicate.get();
    if (!label) return;
    const bool growing =
        IsValid(_selectedPlotIndex) && _states[At(_selectedPlotIndex)] == PlotState::Growing;
    if (growing) {
        char buffer[24];
        const int n = FormatTime(GetRemainingSeconds(_selectedPlotIndex), buffer);
        SetTextIfDiffers(*label, std::string_view(buffer, static_cast<size_t>(n)));
    } else {
        SetTextIfDiffers(*label, "");
    }
    if (label->gameObject().activeSelf() != growing) label->gameObject().SetActive(growing);
}

void WheatPlotsSystem::RefreshSelectedShared() {
    UpdateSelectedSharedSprite();
    UpdateSelectedSharedTimerText();
}

// Shared first step of Interact, SelectPlot and OpenWheatTimerForPlot, which validate the index
// beforehand and can read an up-to-date state right afterwards.
void WheatPlotsSystem::SelectAndSync(int plotIndex) {
    _selectedPlotIndex = plotIndex;
    // A plot that ripened since the last refresh is redrawn and saved now, not left showing 0:00.
    if (SyncPlotWithRealTime(plotIndex)) {
        RefreshPlot(plotIndex, false);
        Save();
    }
    RefreshSelectedShared();
}

void WheatPlotsSystem::FlushPendingSave() {
    if (_hasUnsavedTimeChanges) Save();
}

// --- planting and harvesting ---

void WheatPlotsSystem::TryPlant(int plotIndex) {
    CurrencyStorage* wallet = currencyStorage.get();
    if (!wallet) {
        engine().log().Warning(kMissingWallet);
        return;
    }
    const int duration = GetCalculatedGrowSecondsForPlot(plotIndex);
    // Nothing on the plot has changed before this point, so a refused payment leaves it Idle.
    if (!wallet->SpendMoney(GetPlantPrice(plotIndex))) return;
    const size_t i = At(plotIndex);
    _states[i] = PlotState::Growing;
    // Stored with the plot so that later tractor upgrades do not shift its progress or its clock
    // check.
    _growDurationSeconds[i] = duration;
    _finishUtcTicks[i] = engine().UtcNowTicks() + static_cast<int64_t>(duration) * kTicksPerSecond;
    UpdateInteractableStage(plotIndex);
    Save();
    RefreshPlot(plotIndex, true);
    RefreshSelectedShared();
    // Raised last, so handlers see the plot already saved and redrawn.
    Planted.Raise(plotIndex);
}

void WheatPlotsSystem::Collect(int plotIndex) {
    CurrencyStorage* wallet = currencyStorage.get();
    if (!wallet) {
        engine().log().Warning(kMissingWallet);
        return;
    }
    // A harvest the wallet cannot hold whole stays on the plot, ripe, rather than being lost.
    const int amount = GetRewardAmount();
    // The wallet is credited before the plot is cleared, so any result other than Done leaves the
    // harvest in place. A reward of 0 skips the wallet and still empties the plot.
    if (amount > 0 && wallet->Transact(0, amount) != CurrencyStorage::ChangeResult::Done) return;
    const size_t i = At(plotIndex);
    _states[i] = PlotState::Idle;
    _finishUtcTicks[i] = 0;
    _growDurationSeconds[i] = 0;
    UpdateInteractableStage(plotIndex);
    Save();
    RefreshPlot(plotIndex, true);
    RefreshSelectedShared();
    if (_wheatTimerOpened && _selectedPlotIndex == plotIndex) CloseWheatTimer();
    Harvested.Raise(plotIndex);
}

// --- meter and growth boost ---

void WheatPlotsSystem::StartMicMonitoring() {
    meter.Start(engine());
}

void WheatPlotsSystem::StopMicMonitoring() {
    meter.Stop(engine());
}

void WheatPlotsSystem::UpdateMicMonitoring() {
    meter.Step(engine(), engine().time().unscaledDeltaTime);
}

void WheatPlotsSystem::ResetWheatTimerVisuals() {
    meter.ResetLevels();
    _boostPhase = 0;
    meter.ApplyMeter(0, false);
    if (RectTransform* indicator = boost.get()) {
        // Makes sure a rest position exists before it is applied; otherwise the indicator could
        // jump to an unset one.
        CacheBoostBasePosition();
        indicator->anchoredPosition = _boostBaseAnchoredPosition;
    }
}

void WheatPlotsSystem::CacheBoostBasePosition() {
    RectTransform* indicator = boost.get();
    // Taken only once: a later reading could catch the indicator in mid-swing and make that its
    // new rest point.
    if (!indicator || _boostBaseCached) return;
    _boostBaseAnchoredPosition = indicator->anchoredPosition;
    _boostBaseCached = true;
}

void WheatPlotsSystem::UpdateBoostMovement() {
    RectTransform* indicator = boost.get();
    if (!indicator) return;
    CacheBoostBasePosition();
    const float dt = engine().time().unscaledDeltaTime;
    const float level = meter.displayedLevel01();
    Vec2 target = _boostBaseAnchoredPosition;
    if (level > 0.001f) {
        // Speed is in full swings per second: limits of 1 and 3 with level 0.5 give 2.
        const float speed =
            boostMinMoveSpeed + (boostMaxMoveSpeed - boostMinMoveSpeed) * Clamp01(level);
        // Kept within one turn: the sine is the same and the float keeps its precision.
        _boostPhase = std::fmod(_boostPhase + speed * dt * 2 * kPi, 2 * kPi);
        target = target + Vec2{0, boostMoveDistance * std::sin(_boostPhase)};
    } else {
        // Silence restarts the swing from the rest point, while the easing below carries the
        // indicator back smoothly.
        _boostPhase = 0;
    }
    const Vec2 current = indicator->anchoredPosition;
    // Covers a share of the remaining distance each frame: 0.02 s at return speed 5 moves it 10
    // percent. The clamp stops a long frame from overshooting the target.
    indicator->anchoredPosition = current + (target - current) * Clamp01(dt * boostReturnSpeed);
}

void WheatPlotsSystem::ApplySelectedVoiceBoost() {
    if (!IsValid(_selectedPlotIndex) || _states[At(_selectedPlotIndex)] != PlotState::Growing)
        return;
    const float level = meter.displayedLevel01();
    if (level <= 0.001f) return;
    // Level 0.5 with a maximum multiplier of 3 gives 2. Over a 0.02 s frame that removes another
    // 200,000 ticks, or 0.02 s, on top of the time that passes anyway, so growth runs at double
    // speed.
    const float m = 1 + Clamp01(level) * (maxGrowSpeedMultiplier - 1);
    if (m <= 1) return;
    const float extra = (m - 1) * engine().time().unscaledDeltaTime * 1e7f;
    // Less than one tick would truncate to nothing; written as a negation, the test also rejects
    // NaN.
    if (!(extra >= 1)) return;
    // The cap keeps the value within int64 range, where converting a larger float would be
    // undefined.
    const auto ticks = static_cast<int64_t>(std::min(extra, 1e18f));
    // Never at or below 0: that would read as a plot without a finish time, not a ripe one.
    int64_t& finish = _finishUtcTicks[At(_selectedPlotIndex)];
    finish = std::max<int64_t>(1, finish - ticks);
    _hasUnsavedTimeChanges = true;
    // Ripens the plot in this same frame if the boost used up its time. Only that is saved at
    // once; otherwise the flag defers the write, so speaking does not flush the store every frame.
    if (SyncPlotWithRealTime(_selectedPlotIndex)) Save();
}

}  // namespace farm
