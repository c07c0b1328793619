/*
 * Turns one timed microphone take into a price discount. Record starts the meter and the cooldown,
 * Update feeds each frame to UpdateRecording, and FinishRecording averages the loudness and hands
 * it to ApplyDiscount, which picks a tier, stores its percent, redraws and raises
 * OnDiscountChanged. The price queries only read that stored percent. OnDisable abandons a running
 * take without a result, and the drawing helpers skip widgets that are not assigned.
 */
#include "farm/negotiation_discount_system.h"
#include "platform/engine.h"
#include "platform/operations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace farm {

namespace {
using GameLanguage = GameSettingsUI::GameLanguage;
}  // namespace

void NegotiationDiscountSystem::Declare(Declaration<NegotiationDiscountSystem>& d) {
    using N = NegotiationDiscountSystem;
    d.Operation("Record", &N::Record);
    d.Operation("ClearDiscount", &N::ClearDiscount);
    d.Operation("CurrentDiscountPercent", &N::CurrentDiscountPercent);
    d.Operation("LastAverageLoudness", &N::LastAverageLoudness);
    d.Operation("GetDiscountedPrice", &N::GetDiscountedPrice);
    d.Operation("GetPriceWithBonusPercent", &N::GetPriceWithBonusPercent);
    d.Operation("GetNoneTierMaxLoudness", &N::GetNoneTierMaxLoudness);
    d.Operation("GetLowTierMaxLoudness", &N::GetLowTierMaxLoudness);
    d.Operation("GetMediumTierMaxLoudness", &N::GetMediumTierMaxLoudness);
}

// --- hooks ---

void NegotiationDiscountSystem::Awake() {
    // The owner settings go in before PrepareBuffer and CacheColors. One take fits into a single
    // clip, so it is not looped.
    meter.ownerName = kTypeName;
    meter.loopRecording = false;
    meter.PrepareBuffer();
    // Each percent is raised to at least the one below it, so a louder tier never pays less: with
    // low 20 and medium 10, medium becomes 20. The order matters, since high is compared with the
    // already corrected medium.
    lowDiscountPercent = std::max(0, lowDiscountPercent);
    mediumDiscountPercent = std::max(mediumDiscountPercent, lowDiscountPercent);
    highDiscountPercent = std::max(highDiscountPercent, mediumDiscountPercent);
    minLoudness = std::max(0.0f, minLoudness);
    // May leave both bounds equal, a case GetDiscountTierByLoudness handles before it divides.
    maxLoudness = std::max(maxLoudness, minLoudness);
    meter.CacheColors();
    _currentDiscountPercent = 0;
    _lastAverageLoudness = 0;
    SetSaleMarks();
    ResetVisuals();
    _currentRozuReply = RozuReplyType::Default;
    ShowReply();
    DrawDiscountTexts();
    RefreshButtonState(true);
}

void NegotiationDiscountSystem::OnEnable() {
    // The handler captures this, so the subscription is held only while the component is enabled
    // and OnDisable replaces it with an empty one. The reply is redrawn right after, since the
    // language may have changed while nobody listened.
    _languageChanged =
        GameSettingsUI::LanguageChanged(engine()).Subscribe([this](GameLanguage) { ShowReply(); });
    ShowReply();
    SetSaleMarks();
}

void NegotiationDiscountSystem::OnDisable() {
    _languageChanged = Subscription();
    StopMic();
    if (_isRecording) {
        // Abandoned: no result, but the cooldown that began with the recording stays.
        _isRecording = false;
        onRecordStop.Raise();
    }
    SetButtonsInteractable(true);
    ResetVisuals();
    RefreshButtonState(true);
}

void NegotiationDiscountSystem::Update() {
    const float dt = engine().time().unscaledDeltaTime;
    // The cooldown also runs during a recording, because Record sets both together: with the
    // defaults about 296 of the 300 seconds are left when a 4 second take ends.
    if (_cooldownRemaining > 0) {
        _cooldownRemaining = std::max(0.0f, _cooldownRemaining - dt);
        RefreshButtonState(false);
    }
    if (_isRecording) UpdateRecording(dt);
}

// --- negotiation ---

void NegotiationDiscountSystem::Record() {
    if (_isRecording || _cooldownRemaining > 0) return;
    meter.loopRecording = false;
    // The clip does not loop, so it must outlast the take: 2.5 seconds gives ceil 3 plus 1, a 4
    // second clip. The outer max covers zero and negative durations.
    meter.recordLengthSeconds = std::max(1, static_cast<int>(std::ceil(recordDuration)) + 1);
    if (!meter.Start(engine())) return;  // no device or no clip: warned, no cooldown

    // State changes only after the meter has started, so a failed start leaves the reply, the
    // discount and the cooldown as they were. The flag and the cooldown must be set before
    // RefreshButtonState, which derives the button from them.
    _isRecording = true;
    _loudnessSum = 0;
    _loudnessSamples = 0;
    ShowReply(RozuReplyType::Default);
    _recordTimeLeft = std::max(0.01f, recordDuration);
    _cooldownRemaining = std::max(0.0f, cooldownSeconds);

    SetButtonsInteractable(false);
    SetFace(normalSprite);
    meter.ApplyMeter(0, true);
    RefreshButtonState(true);
    onRecordStart.Raise();
}

void NegotiationDiscountSystem::UpdateRecording(float dt) {
    _recordTimeLeft -= dt;
    // During the read delay the target is 0 and the raw level is 0, so nothing is counted.
    const float raw = meter.UpdateTarget(engine(), dt);
    // Counted per frame, not per measurement, so a raw level held between two measurements counts
    // again. Silent frames are left out and do not pull the average down: frames of 0.4, 0 and 0.6
    // give 100 over 2 samples, an average of 50.
    if (raw > 0) {
        ++_loudnessSamples;
        _loudnessSum += raw * 100.0f;
    }
    meter.SmoothToward(raw, dt);
    meter.ApplyMeter(meter.displayedLevel01(), true);

    // The face follows the smoothed level the bar shows, while the discount uses the raw one. The
    // higher threshold is tested first, because a level of 60 passes both.
    const float shown = meter.displayedLevel01() * 100.0f;
    if (shown >= scaredThreshold)
        SetFace(scaredSprite);
    else if (shown >= worriedThreshold)
        SetFace(worriedSprite);
    else
        SetFace(normalSprite);

    // Tested last, so the frame that uses up the time still counts toward the average.
    if (_recordTimeLeft <= 0) FinishRecording();
}

void NegotiationDiscountSystem::FinishRecording() {
    // The player refused the microphone while the recording waited for his answer: as without
    // a microphone, no result and no cooldown (he may allow it and haggle at once).
    const Microphone* mic = engine().registry().Find<Microphone>();
    const bool refused = mic && mic->endedByRefusal();
    StopMic();
    // Listeners run while _isRecording is still true, so a Record call from one of them returns at
    // once.
    onRecordStop.Raise();
    _isRecording = false;
    if (refused) {
        engine().log().Warning(
            "[NegotiationDiscountSystem] The microphone was refused; no discount, no cooldown.");
        // Only the cooldown is undone: the discount and average of the previous negotiation stay
        // in force.
        _cooldownRemaining = 0;
    } else {
        // A take without a single counted frame yields 0 instead of dividing by zero.
        const float average =
            _loudnessSamples > 0 ? _loudnessSum / static_cast<float>(_loudnessSamples) : 0.0f;
        _lastAverageLoudness = average;
        ApplyDiscount(average);
    }
    SetButtonsInteractable(true);
    ResetVisuals();
    RefreshButtonState(true);
}

NegotiationDiscountSystem::DiscountTier NegotiationDiscountSystem::GetDiscountTierByLoudness(
    float average, bool silentRecord) const {
    // Silence is ruled out first, otherwise equal bounds would reward it with the High tier on the
    // next line.
    if (silentRecord || average <= 0.001f) return DiscountTier::None;
    if (minLoudness >= maxLoudness) return DiscountTier::High;
    // The scale is cut into quarters, each border belonging to the upper tier. With bounds 0 and
    // 75, an average of 30 gives 0.4 and Low, while 37.5 gives exactly 0.5 and Medium.
    const float n = std::clamp((average - minLoudness) / (maxLoudness - minLoudness), 0.0f, 1.0f);
    if (n < 0.25f) return DiscountTier::None;
    if (n < 0.5f) return DiscountTier::Low;
    if (n < 0.75f) return DiscountTier::Medium;
    return DiscountTier::High;
}

int NegotiationDiscountSystem::GetDiscountPercentByTier(DiscountTier tier) const {
    switch (tier) {
        case DiscountTier::Low:
            return lowDiscountPercent;
        case DiscountTier::Medium:
            return mediumDiscountPercent;
        case DiscountTier::High:
            return highDiscountPercent;
        case DiscountTier::None:
            break;
    }
    return 0;
}

void NegotiationDiscountSystem::ApplyDiscount(float average) {
    // The sample count still belongs to the take just finished, since only Record resets it.
    const DiscountTier tier = GetDiscountTierByLoudness(average, _loudnessSamples <= 0);
    _currentDiscountPercent = GetDiscountPercentByTier(tier);
    DrawDiscountTexts();
    // Relies on both enums keeping the same order: Medium is 2 and becomes 3, MediumLoudness. A
    // None tier therefore gets its own answer, not the Default line.
    ShowReply(static_cast<RozuReplyType>(static_cast<int>(tier) + 1));
    SetSaleMarks();
    OnDiscountChanged.Raise(_currentDiscountPercent);
}

void NegotiationDiscountSystem::ClearDiscount() {
    // A quiet take can leave 0 percent but an average above 0; that result is still cleared and
    // announced.
    if (_currentDiscountPercent == 0 && _lastAverageLoudness <= 0) return;
    _currentDiscountPercent = 0;
    _lastAverageLoudness = 0;
    DrawDiscountTexts();
    ShowReply(RozuReplyType::Default);
    SetSaleMarks();
    OnDiscountChanged.Raise(0);
}

// --- prices ---

int NegotiationDiscountSystem::GetDiscountedPrice(int basePrice) const {
    if (basePrice <= 0) return 0;
    const float factor = 1.0f - static_cast<float>(_currentDiscountPercent) / 100.0f;
    // With 20 percent a base of 99 gives 79.2 and costs 80.
    return static_cast<int>(std::ceil(factor * static_cast<float>(basePrice)));
}

int NegotiationDiscountSystem::GetPriceWithBonusPercent(int basePrice) const {
    if (basePrice <= 0) return 0;
    const float factor = 1.0f + static_cast<float>(_currentDiscountPercent) / 100.0f;
    // Rounded up too: with 20 percent a base of 99 gives 118.8 and becomes 119.
    return static_cast<int>(std::ceil(factor * static_cast<float>(basePrice)));
}

float NegotiationDiscountSystem::GetNoneTierMaxLoudness() const {
    // The three borders repeat the quarters of GetDiscountTierByLoudness in loudness units and
    // must change with them: 18.75, 37.5 and 56.25 for bounds 0 and 75.
    return minLoudness + (maxLoudness - minLoudness) * 0.25f;
}

float NegotiationDiscountSystem::GetLowTierMaxLoudness() const {
    return minLoudness + (maxLoudness - minLoudness) * 0.5f;
}

float NegotiationDiscountSystem::GetMediumTierMaxLoudness() const {
    return minLoudness + (maxLoudness - minLoudness) * 0.75f;
}

// --- drawing ---

const std::string& NegotiationDiscountSystem::GetReplyText(RozuReplyType type) const {
    const Translations* record = &defaultRozuReply;
    switch (type) {
        case RozuReplyType::NothingLoudness:
            record = &replyNothingLoudness;
            break;
        case RozuReplyType::LowLoudness:
            record = &replyLowLoudness;
            break;
        case RozuReplyType::MediumLoudness:
            record = &replyMediumLoudness;
            break;
        case RozuReplyType::HighLoudness:
            record = &replyHighLoudness;
            break;
        case RozuReplyType::Default:
            break;
    }
    return record->Get(GameSettingsUI::CurrentLanguage(engine()));
}

void NegotiationDiscountSystem::ShowReply(RozuReplyType type) {
    // Remembered even without a label, so the overload without arguments can redraw the same
    // answer in a new language.
    _currentRozuReply = type;
    if (Text* label = rozuReplyText.get()) label->text = GetReplyText(type);
}

void NegotiationDiscountSystem::DrawDiscountTexts() {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d%%", _currentDiscountPercent);
    for (const Ref<Text>& label : discountTexts)
        if (Text* t = label.get()) t->text = buffer;
}

void NegotiationDiscountSystem::SetSaleMarks() {
    const bool on = _currentDiscountPercent > 0;
    if (GameObject* mark = saleForSold.get()) mark->SetActive(on);
    if (GameObject* mark = saleForBuy.get()) mark->SetActive(on);
}

void NegotiationDiscountSystem::SetFace(const SpriteRef& sprite) {
    Image* image = characterImage.get();
    // An unassigned sprite keeps the current face instead of blanking it.
    if (!image || !sprite || image->sprite == sprite) return;
    image->sprite = sprite;
}

void NegotiationDiscountSystem::SetButtonsInteractable(bool interactable) {
    for (const Ref<Button>& button : disableWhileRecording)
        if (Button* b = button.get()) b->interactable = interactable;
}

std::string NegotiationDiscountSystem::FormatTime(int totalSeconds) {
    totalSeconds = std::max(0, totalSeconds);
    char buffer[24];
    // 125 seconds become "2:05".
    std::snprintf(buffer, sizeof buffer, "%d:%02d", totalSeconds / 60, totalSeconds % 60);
    return buffer;
}

void NegotiationDiscountSystem::RefreshButtonState(bool force) {
    const bool available = !_isRecording && _cooldownRemaining <= 0;
    // Rounded up, so 0.3 seconds left still shows "0:01".
    const int seconds = available ? 0 : static_cast<int>(std::ceil(_cooldownRemaining));
    // Update calls this each frame of the cooldown, but the widgets are touched only when the
    // whole second or the availability changes. Callers that have just changed the state pass
    // force.
    if (!force && available == _cachedButtonAvailable && seconds == _cachedButtonSeconds) return;
    _cachedButtonAvailable = available;
    _cachedButtonSeconds = seconds;
    if (Button* button = negotiationButton.get()) button->interactable = available;
    if (Image* image = negotiationButtonImage.get())
        image->color = available ? availableColor : cooldownColor;
    if (Text* label = negotiationStateText.get())
        label->text = available ? availableText : FormatTime(seconds);
}

void NegotiationDiscountSystem::StopMic() {
    meter.Stop(engine());
}

void NegotiationDiscountSystem::ResetVisuals() {
    // Clears the smoothed level too, so the next take does not start from the old one.
    meter.SetDisplayedLevel01(0);
    meter.ApplyMeter(0, false);
    SetFace(normalSprite);
}

}  // namespace farm
