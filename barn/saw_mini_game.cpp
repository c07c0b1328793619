/*
 * Turns dragging a saw into repair progress for one barn level and keeps that progress in the
 * preferences. Pointer events only set a target position; Update eases the saw towards it, and the
 * distance it really travels while held adds fill and throws sawdust. LoadProgress has to run
 * before SaveProgress writes anything, and it ties the fill to _loadedBarnLevel. Small gains are
 * written without a flush, while releasing the saw, closing the panel or leaving the application
 * flushes them.
 */
#include "barn/saw_mini_game.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "barn/barn_upgrade_system.h"
#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/storage.h"

namespace farm {

namespace {

// Keep equal to the barn's tolerance: without a live saw, the barn judges the saved fill by its
// own constant.
constexpr float kCompletedTolerance = 0.0001f;

/// Equal within a relative 1e-6 (and a few float steps near zero).
bool Approximately(float a, float b) {
    // For 40 the margin is about 0.00004. The second term matters when both are 0: the comparison
    // is strict, so a margin of 0 would call them different.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::denorm_min() * 8);
}

/// The point in `parent`'s own space (relative to its pivot) that anchors `rt`'s anchoredPosition.
Vec2 AnchorReference(const RectTransform& rt, const RectTransform& parent) {
    // With a parent 200 wide whose rect starts at -100, anchors at 0.5 give -100 + 0.5 * 200 = 0.
    // When the anchors are apart, the pivot picks the point between them.
    const Rect p = parent.rect();
    return {p.x + Lerp(rt.anchorMin.x, rt.anchorMax.x, rt.pivot.x) * p.width,
            p.y + Lerp(rt.anchorMin.y, rt.anchorMax.y, rt.pivot.y) * p.height};
}

RectTransform* ParentRect(const RectTransform& rt) {
    GameObject* parent = rt.gameObject().parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void SawMiniGame::Declare(Declaration<SawMiniGame>& d) {
    using S = SawMiniGame;
    d.Operation("SetBarnLevelAndReload", &S::SetBarnLevelAndReload);
    d.Operation("ResetProgressForCurrentLevel", &S::ResetProgressForCurrentLevel);
    d.Operation("FillByOneTap", &S::FillByOneTap);
    d.Operation("ClearSavedProgress", &S::ClearSavedProgress);
    d.Operation("SaveProgress", &S::SaveProgress);
    d.Operation("CurrentBarnLevel", &S::CurrentBarnLevel);
    d.Operation("IsFullyRepaired", &S::IsFullyRepaired);
    d.Operation("GetNormalizedProgress", &S::GetNormalizedProgress);
}

// --- hooks ---

void SawMiniGame::Awake() {
    // The object's own rect stands in when no saw is set. The parent is looked up once here, so
    // moving the saw under another parent later would leave SawPosition measuring from the old
    // one.
    if (!saw) saw = GetComponent<RectTransform>();
    if (RectTransform* s = saw.get()) _sawParent = ParentRect(*s);
    if (GameObject* h = hint.get()) _hintRect = h->GetComponent<RectTransform>();
    // A negative limit becomes 0 first; cast directly, it would turn into a huge size.
    const size_t cap = static_cast<size_t>(std::max(0, maxActiveSawdust));
    _activeSawdust.reserve(cap);
    _pooledSawdust.reserve(cap);
}

void SawMiniGame::OnEnable() {
    // The reach is measured from where the saw first rested: taken again at every opening, it
    // would walk the saw off the plank one release at a time.
    _targetPos = SawPosition();
    // Taken at the first opening only, while the target is renewed each time.
    if (!_startKnown) _startPos = _targetPos;
    _startKnown = true;
    // LoadProgress reads the record for BarnLevel, so the level is settled first and the display
    // refreshed last.
    BarnLevel = LevelToShow();
    LoadProgress();
    RefreshFill();
    RefreshCompleted(true);
    RefreshGoldSaw();
    if (!IsFullyRepaired()) StartHint();
}

void SawMiniGame::Update() {
    // Unscaled time keeps the saw, sawdust and hint moving when the game's time scale is changed
    // or zero.
    const float dt = engine().time().unscaledDeltaTime;
    // Follows a level change made elsewhere while the panel is open. AddFill has already put its
    // gains in the store, so reloading does not lose them.
    if (int show = LevelToShow(); show != _loadedBarnLevel) SetBarnLevelAndReload(show, false);
    BarnLevel = std::max(1, BarnLevel);
    if (BarnLevel != _loadedBarnLevel) SetBarnLevelAndReload(BarnLevel, false);
    if (Text* t = timerText.get()) t->text = permanentGoldTimerText;
    MoveSaw(dt);
    UpdateSawdust(dt);
    UpdateHint(dt);
}

void SawMiniGame::OnDisable() {
    // A drag cut short by closing the panel gets no pointer up: end it here.
    _dragging = false;
    // The target is brought to the saw, so no unfinished movement is left over.
    _targetPos = SawPosition();
    _movedAccumulator = 0;
    SaveProgress(true);
}

void SawMiniGame::OnDestroy() {
    SaveProgress(true);
}

// A mobile system may end a paused application without a further call, so the progress is flushed
// now.
void SawMiniGame::OnApplicationPause(bool paused) {
    if (paused) SaveProgress(true);
}

void SawMiniGame::OnApplicationFocus(bool focused) {
    if (!focused) SaveProgress(true);
}

void SawMiniGame::OnApplicationQuit() {
    SaveProgress(true);
}

// --- input ---

void SawMiniGame::OnPointerDown(const PointerEventData& e) {
    // A finished plank starts no drag, so the saw cannot be moved by hand any more.
    if (IsFullyRepaired()) return;
    _dragging = true;
    StopHint();
    UpdateDragTarget(e);
}

void SawMiniGame::OnDrag(const PointerEventData& e) {
    if (_dragging && !IsFullyRepaired()) UpdateDragTarget(e);
}

void SawMiniGame::OnPointerUp(const PointerEventData&) {
    _dragging = false;
    // Stops the saw where it is rather than letting it glide on to the last pointer position. A
    // remainder shorter than one sawdust step is dropped.
    _targetPos = SawPosition();
    _movedAccumulator = 0;
    // AddFill writes without flushing, so this is where a stroke reaches the disk.
    SaveProgress(true);
}

void SawMiniGame::UpdateDragTarget(const PointerEventData& e) {
    RectTransform* parent = _sawParent.get();
    if (!saw || !parent) return;
    Vec2 local;
    // If the screen point cannot be converted, the previous target stays.
    if (!parent->ScreenPointToLocalPoint(e.position, local)) return;
    const float reach = std::max(0.0f, maxMoveDistance);
    // Only the horizontal position follows the pointer. With a start at 10 and a reach of 50, the
    // target stays within -40..60; the reach is kept from going negative so that the clamp's
    // bounds stay in order.
    _targetPos = {std::clamp(local.x, _startPos.x - reach, _startPos.x + reach), _startPos.y};
}

// --- operations ---

bool SawMiniGame::IsFullyRepaired() const {
    // The fill is a sum of many small floats, so it may stop just short of the target.
    return _currentFill >= _targetFill - kCompletedTolerance;
}

float SawMiniGame::GetNormalizedProgress() const {
    // Written as a negation so that NaN gives 0 as well, not only a target of zero or less.
    if (!(_targetFill > 0)) return 0;
    return Clamp01(_currentFill / _targetFill);
}

void SawMiniGame::SetBarnLevelAndReload(int barnLevel, bool resetProgressForThisLevel) {
    // The record is loaded even for a reset, because the gold saw's end time comes from it and is
    // saved again with the emptied fill.
    BarnLevel = std::max(1, barnLevel);
    LoadProgress();
    if (resetProgressForThisLevel) {
        _loadedBarnLevel = BarnLevel;
        _targetFill = TargetFor(_loadedBarnLevel);
        _currentFill = 0;
        // Loading took the fresh level's empty state for the saved one, while the store may
        // still hold the previous level's record: a reset always writes.
        _lastSavedJson.clear();
        SaveProgress(true);
    }
    RefreshDisplay();
}

void SawMiniGame::ResetProgressForCurrentLevel() {
    // Unlike SetBarnLevelAndReload this does not read the store, so the gold saw's end time in
    // memory is kept.
    _loadedBarnLevel = std::max(1, BarnLevel);
    _targetFill = TargetFor(_loadedBarnLevel);
    _currentFill = 0;
    RefreshDisplay();
    _lastSavedJson.clear();  // written even when it looks unchanged (see SetBarnLevelAndReload)
    SaveProgress(true);
}

void SawMiniGame::FillByOneTap() {
    // An already full plank needs neither a redraw nor a write.
    if (Approximately(_currentFill, _targetFill)) return;
    _currentFill = _targetFill;
    RefreshFill();
    RefreshCompleted(false);
    StopHint();
    SaveProgress(true);
}

void SawMiniGame::ClearSavedProgress() {
    _goldSawEndUtcTicks = 0;
    _currentFill = 0;
    // The level is asked for again, so the emptied state belongs to the level the barn is on now.
    BarnLevel = LevelToShow();
    _loadedBarnLevel = std::max(1, BarnLevel);
    _targetFill = TargetFor(_loadedBarnLevel);
    PreferenceStore& prefs = engine().prefs();
    if (!saveKey.empty()) {
        const SawRecordKeys keys(saveKey);
        // The older keys go as well; if they stayed, the next LoadProgress could bring the old
        // progress back from them.
        prefs.DeleteKey(keys.state);
        prefs.DeleteKey(keys.barnLevel);
        prefs.DeleteKey(keys.currentFill);
        prefs.DeleteKey(keys.goldSawTicks);
        prefs.Flush();
    }
    // The store no longer holds the last text, so the comparison in SaveProgress must not match
    // it.
    _lastSavedJson.clear();
    RefreshDisplay();
}

SawMiniGame::SaveState SawMiniGame::CurrentState() const {
    SaveState s;
    s.version = 1;
    // The loaded level, not BarnLevel: the fill was earned on that one, and BarnLevel may already
    // have moved on.
    s.barnLevel = std::max(1, _loadedBarnLevel);
    s.currentFill = _currentFill;
    s.goldSawEndUtcTicks = _goldSawEndUtcTicks;
    return s;
}

void SawMiniGame::SaveProgress(bool flush) {
    // Disabling, pausing or quitting can come before the first load. Saving then would put an
    // empty state over the stored one.
    if (!_stateLoaded || saveKey.empty()) return;
    PreferenceStore& prefs = engine().prefs();
    SerializeSawState(CurrentState(), _saveBuffer);
    // Comparing texts avoids a write when nothing changed, and the buffer and key are kept between
    // calls because AddFill saves on frames where the saw moves.
    if (_saveBuffer != _lastSavedJson) {
        if (_stateKeyBase != saveKey) {
            _stateKeyBase = saveKey;
            _stateKey = saveKey + "_State";
        }
        prefs.SetString(_stateKey, _saveBuffer);
        _lastSavedJson = _saveBuffer;
    }
    // Flushed even when the text is unchanged, as earlier calls may have written without flushing.
    if (flush) prefs.Flush();
}

// --- loading ---

float SawMiniGame::TargetFor(int level) const {
    // Without a config the target is 1 for each level.
    if (!config) return 1;
    return std::max(config->GetTargetFillForLevel(level), SawMiniGameConfig::kMinTargetFill);
}

// The barn's level comes first, then the stored one, then the saw's own. The result is at least 1.
int SawMiniGame::LevelToShow() const {
    int level = BarnLevel;
    if (const BarnUpgradeSystem* barn = barnUpgradeSystem.get())
        level = barn->CurrentBarnLevel();
    else if (!barnLevelSaveKey.empty())
        level = engine().prefs().GetInt(barnLevelSaveKey, std::max(1, BarnLevel));
    return std::max(1, level);
}

void SawMiniGame::LoadProgress() {
    BarnLevel = std::max(1, BarnLevel);
    _loadedBarnLevel = BarnLevel;
    _targetFill = TargetFor(_loadedBarnLevel);
    // Emptied before reading, so a missing record or one of another level leaves nothing from the
    // level shown before.
    _currentFill = 0;
    _goldSawEndUtcTicks = 0;

    SawRecordSource source = SawRecordSource::None;
    std::optional<SawRecordKeys> keys;
    if (!saveKey.empty()) {
        keys.emplace(saveKey);
        SaveState record;
        source = ReadSawRecord(engine().prefs(), *keys, std::max(1, BarnLevel), engine().log(),
                               kTypeName, record);
        if (source != SawRecordSource::None) {
            // The fill counts only on the level it was earned on and is cut to the present target,
            // in case that is lower now. The gold saw's end time is taken whatever the level.
            if (record.barnLevel == _loadedBarnLevel)
                _currentFill = std::clamp(record.currentFill, 0.0f, _targetFill);
            _goldSawEndUtcTicks = record.goldSawEndUtcTicks;
        }
    }
    // An end time already past becomes 0, so it is not saved again.
    if (_goldSawEndUtcTicks <= engine().UtcNowTicks()) _goldSawEndUtcTicks = 0;

    _stateLoaded = true;
    _currentFill = std::clamp(_currentFill, 0.0f, _targetFill);
    // Taken as the saved text from now on: SaveProgress stays idle until the state changes or the
    // text is cleared.
    _lastSavedJson = SerializeSawState(CurrentState());

    // The new record is written and flushed before the older keys are deleted, so an interruption
    // in between leaves both rather than neither. keys is set here, since a source other than None
    // comes only from the branch that fills it.
    if (source == SawRecordSource::OlderKeys) {
        PreferenceStore& prefs = engine().prefs();
        prefs.SetString(keys->state, _lastSavedJson);
        prefs.Flush();
        prefs.DeleteKey(keys->barnLevel);
        prefs.DeleteKey(keys->currentFill);
        prefs.DeleteKey(keys->goldSawTicks);
        prefs.Flush();
        engine().log().Info("SawMiniGame: the repair progress under \"" + keys->base +
                            "\" moved from its older keys to \"" + keys->state + "\".");
    }
}

// --- display ---

void SawMiniGame::RefreshDisplay() {
    RefreshFill();
    RefreshCompleted(true);
    RefreshGoldSaw();
    // Asked after a load or reset, when the plank may have gone either way between finished and
    // unfinished.
    if (IsFullyRepaired())
        StopHint();
    else
        StartHint();
}

void SawMiniGame::RefreshFill() {
    if (Image* image = fillImage.get()) image->fillAmount = GetNormalizedProgress();
}

void SawMiniGame::RefreshCompleted(bool force) {
    const bool completed = IsFullyRepaired();
    // Called while sawing, so the objects are switched only when the answer changes. Loading
    // forces it, since the scene may show either state.
    if (!force && _lastCompletedKnown && completed == _lastCompleted) return;
    _lastCompleted = completed;
    _lastCompletedKnown = true;
    if (GameObject* o = notCompletedObject.get()) o->SetActive(!completed);
    if (GameObject* o = completedObject.get()) o->SetActive(completed);
}

void SawMiniGame::RefreshGoldSaw() {
    // The saw is drawn as permanently gold: reward and timer are hidden and the button is off,
    // whatever _goldSawEndUtcTicks holds.
    if (Image* image = imgSaw.get(); image && spriteGold) image->sprite = spriteGold;
    if (GameObject* o = objectReward.get()) o->SetActive(false);
    if (GameObject* o = objectTimer.get()) o->SetActive(false);
    if (Image* image = imageState.get()) image->color = colorActive;
    if (Text* t = timerText.get()) t->text = permanentGoldTimerText;
    if (Button* b = goldSawButton.get()) b->interactable = false;
}

// --- the saw ---

Vec2 SawMiniGame::SawPosition() const {
    const RectTransform* s = saw.get();
    const RectTransform* parent = _sawParent.get();
    if (!s) return {};
    if (!parent) return s->anchoredPosition;
    // Given in the parent's space, the same one ScreenPointToLocalPoint answers in, so saw and
    // pointer can be compared. SetSawPosition is the exact reverse; change them together.
    return s->anchoredPosition + AnchorReference(*s, *parent);
}

void SawMiniGame::SetSawPosition(Vec2 local) {
    RectTransform* s = saw.get();
    if (!s) return;
    const RectTransform* parent = _sawParent.get();
    s->anchoredPosition = parent ? local - AnchorReference(*s, *parent) : local;
}

void SawMiniGame::MoveSaw(float dt) {
    if (!saw) return;
    const Vec2 p = SawPosition();
    // The share of the remaining way covered in this frame: a moveSmooth of 10 and 0.1 s give 1 -
    // e^-1, about 0.63. Two half frames leave the same remainder as one whole frame, so the speed
    // does not depend on the frame rate.
    const float k = Clamp01(1 - std::exp(-moveSmooth * dt));
    const Vec2 next = p + (_targetPos - p) * k;
    SetSawPosition(next);
    // Measured on the saw, not the pointer, and without sign, so strokes in both directions count.
    // Movement without a drag, or of 0.001 or less, earns nothing.
    const float d = std::fabs(next.x - p.x);
    if (!(d > 0.001f) || !_dragging) return;
    AddFill(d);
    _movedAccumulator += d;
    if (!(spawnStepDistance > 0)) return;  // a zero step would spawn forever
    // With a step of 20, a sum of 45 throws two pieces and carries 5 over to the next frame.
    while (_movedAccumulator >= spawnStepDistance) {
        _movedAccumulator -= spawnStepDistance;
        SpawnSawdust();
    }
}

void SawMiniGame::AddFill(float pixels) {
    if (IsFullyRepaired()) return;
    // A multiplier of 2, 0.01 per pixel and 5 pixels add 0.1.
    const float amount = goldSawFillMultiplier * fillPerPixel * pixels;
    if (!(amount > 0)) return;
    const float fill = std::min(_currentFill + amount, _targetFill);
    // A gain too small to matter beside the fill is dropped, without a redraw or a write.
    if (Approximately(fill, _currentFill)) return;
    _currentFill = fill;
    RefreshFill();
    RefreshCompleted(false);
    // No flush, because this can run on each frame of a drag; OnPointerUp or OnDisable does it.
    SaveProgress(false);
}

// --- sawdust ---

float SawMiniGame::Range(Vec2 minMax) {
    // The limits may come in either order, and equal ones return that value without drawing a
    // random number.
    float lo = std::min(minMax.x, minMax.y), hi = std::max(minMax.x, minMax.y);
    if (!(hi > lo)) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(_random);
}

bool SawMiniGame::TakePiece(SawdustData& out) {
    if (!_pooledSawdust.empty()) {
        // Pieces are reused before new ones are made.
        out = std::move(_pooledSawdust.back());
        _pooledSawdust.pop_back();
        if (out.object) return true;
        // A pooled piece that was destroyed meanwhile leaves room for a new one.
        --_createdSawdust;
    }
    GameObject* prefab = sawdustPrefab.get();
    RectTransform* area = woodSpawn.get();
    // The count covers flying and pooled pieces together, so at the limit with an empty pool the
    // sawdust is simply skipped.
    if (!prefab || !area || _createdSawdust >= maxActiveSawdust) return false;
    GameObject& piece = engine().Instantiate(*prefab, &area->gameObject());
    ++_createdSawdust;
    RectTransform* rect = piece.GetComponent<RectTransform>();
    if (!rect) {
        engine().Destroy(&piece);
        return false;
    }
    CanvasGroup* group = piece.GetComponent<CanvasGroup>();
    // UpdateSawdust fades a piece through its CanvasGroup, so one is added where the prefab has
    // none.
    if (!group) group = &piece.AddComponent<CanvasGroup>();
    out = SawdustData{rect, group, &piece, {}, 0, 0};
    return true;
}

void SawMiniGame::SpawnSawdust() {
    RectTransform* area = woodSpawn.get();
    if (!area || !sawdustPrefab) return;
    SawdustData piece;
    if (!TakePiece(piece)) return;
    RectTransform* rect = piece.rect.get();
    GameObject* object = piece.object.get();
    if (!rect || !object) return;
    const Rect r = area->rect();
    // A random point in the area's own space; the next line turns it into an anchored position for
    // this piece's anchors.
    const Vec2 at{r.x + Range({0, 1}) * r.width, r.y + Range({0, 1}) * r.height};
    rect->anchoredPosition = at - AnchorReference(*rect, *area);
    object->SetLocalRotation(Quat::FromEulerZ(Range({0, 360})));
    const float scale = Range(sawdustScale);
    object->SetLocalScale({scale, scale, 1});
    const float vy = Range(sawdustVelocityY);
    // The vertical speed goes up or down with about equal chance, while the sideways speed keeps
    // the sign it was drawn with.
    piece.Velocity = {Range(sawdustVelocityX), Range({0, 1}) > 0.5f ? vy : -vy};
    // A reused piece still carries its last flight, so age, duration and alpha are set anew. It is
    // activated last, once it is in place.
    piece.Life = 0;
    piece.Duration = Range(sawdustLifetime);
    if (CanvasGroup* g = piece.group.get()) g->alpha = 1;
    object->SetActive(true);
    _activeSawdust.push_back(std::move(piece));
}

void SawMiniGame::UpdateSawdust(float dt) {
    // Runs from the back, so erasing an entry shifts only those already handled.
    for (size_t i = _activeSawdust.size(); i-- > 0;) {
        SawdustData& piece = _activeSawdust[i];
        RectTransform* rect = piece.rect.get();
        GameObject* object = piece.object.get();
        if (!rect || !object) {
            _activeSawdust.erase(_activeSawdust.begin() + static_cast<std::ptrdiff_t>(i));
            --_createdSawdust;  // gone for good: its slot may be made again
            continue;
        }
        piece.Life += dt;
        rect->anchoredPosition = rect->anchoredPosition + piece.Velocity * dt;
        // A piece 0.5 s into a 2 s life has an alpha of 0.75. A duration of 0 counts as fully aged
        // and the piece is retired below in the same pass.
        const float life = piece.Duration > 0 ? piece.Life / piece.Duration : 1;
        if (CanvasGroup* g = piece.group.get()) g->alpha = 1 - Clamp01(life);
        if (piece.Life >= piece.Duration) {
            object->SetActive(false);
            // Moved out before the erase, which ends the use of the piece reference.
            _pooledSawdust.push_back(std::move(piece));
            _activeSawdust.erase(_activeSawdust.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// --- hint ---

void SawMiniGame::StartHint() {
    GameObject* h = hint.get();
    RectTransform* rect = _hintRect.get();
    if (!h || !rect) return;
    if (_hintShown) rect->anchoredPosition = _hintRestPos;  // restarted mid-swing
    h->SetActive(true);
    _hintShown = true;
    _hintTimer = 0;
    // Recorded after any return to rest above; a position taken in mid-swing would shift the whole
    // hint.
    _hintRestPos = rect->anchoredPosition;
}

void SawMiniGame::StopHint() {
    GameObject* h = hint.get();
    if (!h) return;
    // Back to rest, so that the next start swings about the same place.
    if (RectTransform* rect = _hintRect.get(); rect && _hintShown)
        rect->anchoredPosition = _hintRestPos;
    _hintShown = false;
    h->SetActive(false);
}

void SawMiniGame::UpdateHint(float dt) {
    GameObject* h = hint.get();
    RectTransform* rect = _hintRect.get();
    if (!h || !rect || !h->activeSelf()) return;
    _hintTimer += dt;
    // A duration of zero or less ends the hint at its first update and keeps the division from
    // being reached.
    if (hintDuration <= 0 || _hintTimer / hintDuration >= 1) {
        rect->anchoredPosition = _hintRestPos;
        _hintShown = false;
        h->SetActive(false);
        return;
    }
    // With a duration of 2 s and 3 cycles, 1 s gives 3 pi, the middle of the second swing. A whole
    // number of cycles finishes at the rest position, so the hint ends without a jump.
    const float phase = _hintTimer / hintDuration * 2 * kPi * hintCycles;
    rect->anchoredPosition = {_hintRestPos.x + std::sin(phase) * hintMoveDistance, _hintRestPos.y};
}

}  // namespace farm
