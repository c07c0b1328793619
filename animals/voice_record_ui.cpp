/*
 * Reads the recorder on each update, locks the listed buttons while it records, then turns its
 * loudness into a 0..1 level and paints the segments. The smoothed level carries over between
 * updates and restarts from zero when recording starts or stops.
 */
#include "animals/voice_record_ui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/numbers.h"

namespace farm {

void VoiceRecordUI::Update() {
    const VoiceAnimalRecorder* rec = recorder.get();
    if (!rec) return;
    const bool recording = rec->IsRecording();

    for (const Ref<Button>& ref : disableWhileRecording)
        if (Button* button = ref.get()) button->interactable = !recording;

    if (recording != _prevRec) _smoothed01 = 0;
    _prevRec = recording;

    float level = 0;
    if (recording) {
        const float target = TargetLevel(*rec);
        level = target;
        if (smoothSpeed > 0) {
            const float dt = engine().time().unscaledDeltaTime;
            // Exponential easing follows elapsed time, not frame count: at speed 14 and 0.05 s, k
            // is 1 - e^-0.7, about 0.5, so half the gap closes.
            const float k = std::clamp(1.0f - std::exp(-smoothSpeed * dt), 0.0f, 1.0f);
            level = _smoothed01 + (target - _smoothed01) * k;
        }
    }
    _smoothed01 = level;
    ApplySegments(recording, level);
}

float VoiceRecordUI::TargetLevel(const VoiceAnimalRecorder& rec) const {
    if (useDb) {
        // Equal bounds would divide by zero below.
        if (maxDb == minDb) return 0;
        return std::clamp((rec.Db() - minDb) / (maxDb - minDb), 0.0f, 1.0f);
    }
    return std::clamp(rec.Rms01() * rmsBoost, 0.0f, 1.0f);
}

void VoiceRecordUI::ApplySegments(bool recording, float level) {
    const int n = static_cast<int>(segments.size());
    if (n == 0) return;
    const int lit = std::min(n, RoundToInt(static_cast<double>(n) * level));
    const Color unlit{idleTint.r, idleTint.g, idleTint.b, recording ? emptyAlpha : idleAlpha};
    for (int i = 0; i < n; ++i) {
        Image* image = segments[static_cast<size_t>(i)].get();
        if (!image) continue;
        image->SetEnabled(true);
        // Colour depends on position, not level; a lone segment takes 1 (green), avoiding a
        // division by zero.
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
        image->color = recording && i < lit ? Color{1 - t, t, 0, 1} : unlit;
    }
}

}  // namespace farm
