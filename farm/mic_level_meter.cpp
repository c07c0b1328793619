/*
 * Turns the newest microphone samples into a 0..1 level and shows it on a row of segment images.
 * Start opens the first device; each Step then takes a target level, moves the displayed level
 * toward it and recolours the segments. Reads are rate limited, so the raw level is held between
 * them. PrepareBuffer and CacheColors belong before the first Step and again after their settings
 * or the segments change.
 */
#include "farm/mic_level_meter.h"
#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

namespace farm {

void MicLevelMeter::PrepareBuffer() {
    meterWindowSamples = std::max(256, meterWindowSamples);
    // Room for two channels, so mono and stereo clips need no allocation while metering; Measure
    // grows the buffer for more.
    _meterBuffer.assign(static_cast<size_t>(meterWindowSamples) * 2, 0.0f);
}

void MicLevelMeter::CacheColors() {
    _idleColor = {idleTint.r, idleTint.g, idleTint.b, idleAlpha};
    _emptyColor = {idleTint.r, idleTint.g, idleTint.b, emptyAlpha};
    const size_t n = segments.size();
    _segmentFillColors.assign(n, Color{});
    for (size_t i = 0; i < n; ++i) {
        // Five segments get 0, 0.25, 0.5, 0.75 and 1. A single one takes the high colour, which
        // also avoids 0 / 0.
        const float t = n == 1 ? 1.0f : static_cast<float>(i) / static_cast<float>(n - 1);
        const Color c = lowLevelColor + (highLevelColor - lowLevelColor) * t;
        _segmentFillColors[i] = {c.r, c.g, c.b, 1};
        // ApplyMeter only changes colours, so a disabled image would stay invisible.
        if (Image* image = segments[i].get()) image->SetEnabled(true);
    }
}

bool MicLevelMeter::Start(Engine& engine) {
    Stop(engine);
    ResetLevels();
    // Must follow ResetLevels, which zeroes the delay.
    _readDelayLeft = std::max(0.0f, startReadDelay);
    Microphone* mic = engine.registry().Find<Microphone>();
    const std::vector<std::string> devices = mic ? mic->devices() : std::vector<std::string>{};
    if (devices.empty()) {
        engine.log().Warning("[" + ownerName + "] No microphone devices found.");
        return false;
    }
    _device = devices.front();
    _micClip = mic->Start(*_device, loopRecording, recordLengthSeconds, sampleRate);
    if (!_micClip) {
        engine.log().Warning("[" + ownerName + "] Failed to start microphone.");
        // Forgotten again, so that a later Stop does not try to end a recording that never began.
        _device.reset();
        return false;
    }
    return true;
}

void MicLevelMeter::Stop(Engine& engine) {
    // Ending a recording cannot fail here: the microphone service reports, it does not throw.
    if (_device && !_device->empty())
        if (Microphone* mic = engine.registry().Find<Microphone>();
            mic && mic->IsRecording(*_device))
            mic->End(*_device);
    _micClip.reset();
    _device.reset();
}

void MicLevelMeter::ResetLevels() {
    _lastWritePos = 0;
    _wrapped = false;
    _nextMeterReadTime = 0;
    _readDelayLeft = 0;
    _rawLevel01 = 0;
    _displayedLevel01 = 0;
}

void MicLevelMeter::UpdateMicSignal(Engine& engine) {
    if (!_micClip) {
        _rawLevel01 = 0;
        return;
    }
    const double now = engine.time().unscaledTime;
    if (now < _nextMeterReadTime) return;
    // At least 10 ms apart, even when the interval is zero or negative.
    _nextMeterReadTime = now + std::max(0.01f, meterUpdateInterval);

    Microphone* mic = engine.registry().Find<Microphone>();
    if (!mic || !_device || !mic->IsRecording(*_device)) {
        _rawLevel01 = 0;
        return;
    }
    const int pos = mic->GetPosition(*_device);
    // A looping clip's write position falls back at its seam (to 0 once a second with the
    // defaults); the newest samples then lie just before the seam, not nowhere.
    if (loopRecording && pos < _lastWritePos) _wrapped = true;
    // `_wrapped` stays set until ResetLevels: after one pass the whole clip holds recorded sound,
    // so a full window is available at any position.
    _lastWritePos = pos;
    _rawLevel01 = Measure(*_micClip, pos, _wrapped, _meterBuffer);
}

// Measures the RMS of the window that ends at the write position. Before the first wrap only
// `writePos` samples exist, so the window shrinks to them.
float MicLevelMeter::Measure(const AudioClip& clip, int writePos, bool wrapped,
                             std::vector<float>& scratch) const {
    const int length = clip.samples();
    if (writePos < 0 || writePos > length || (!wrapped && writePos == 0)) return 0;
    const int channels = std::max(1, clip.channels());
    const int count = std::min({meterWindowSamples, wrapped ? length : writePos, length});
    if (count <= 0) return 0;
    const size_t values = static_cast<size_t>(channels) * static_cast<size_t>(count);
    if (scratch.size() < values) scratch.assign(values, 0.0f);
    const std::span<float> window(scratch.data(), values);
    // With position 100, a window of 1024 and a length of 16000, reading starts at 15076 and runs
    // across the seam, which GetData has to follow.
    const int start = writePos - count < 0 ? writePos - count + length : writePos - count;
    if (!clip.GetData(window, start)) return 0;

    float sum = 0;
    if (channels == 1) {
        for (float v : window) sum += v * v;
    } else {
        for (int f = 0; f < count; ++f) {
            const float* frame = window.data() + static_cast<size_t>(f) * channels;
            // The loudest channel stands for the frame, so a silent second channel does not lower
            // the level.
            float loudest = frame[0];
            for (int c = 1; c < channels; ++c)
                if (std::fabs(frame[c]) > std::fabs(loudest)) loudest = frame[c];
            sum += loudest * loudest;
        }
    }
    const float rms = std::sqrt(sum / static_cast<float>(std::max(1, count)));

    const float rmsMeasure = std::clamp(rms * rmsBoost, 0.0f, 1.0f);
    float dbMeasure = 0;
    // Keeps log10 away from zero and the division below away from an empty range. With minDb -60
    // and maxDb 0, an RMS of 0.1 is -20 dB and gives about 0.67.
    if (rms > 1e-7f && minDb != maxDb) {
        const float db = std::clamp(20.0f * std::log10(rms), -80.0f, 0.0f);
        dbMeasure = std::clamp((db - minDb) / (maxDb - minDb), 0.0f, 1.0f);
    }
    float level = useDb ? dbMeasure : rmsMeasure;
    // When the chosen measure reads zero, the other may still show a faint signal; signalFloor
    // then has the last word.
    if (level <= 0) level = std::max(dbMeasure, rmsMeasure);
    return level < signalFloor ? 0.0f : level;
}

float MicLevelMeter::UpdateTarget(Engine& engine, float dt) {
    // The microphone is left unread during the delay, including the frame in which it runs out.
    if (_readDelayLeft > 0) {
        _rawLevel01 = 0;
        _readDelayLeft -= dt;
        return 0;
    }
    UpdateMicSignal(engine);
    return _rawLevel01;
}

void MicLevelMeter::SmoothToward(float target, float dt) {
    const float speed = target > _displayedLevel01 ? riseSpeed : fallSpeed;
    const float step = speed * dt;
    const float distance = target - _displayedLevel01;
    if (std::fabs(distance) <= step)
        _displayedLevel01 = target;
    else
        _displayedLevel01 += distance > 0 ? step : -step;
}

void MicLevelMeter::Step(Engine& engine, float dt) {
    SmoothToward(UpdateTarget(engine, dt), dt);
    ApplyMeter(_displayedLevel01, true);
}

void MicLevelMeter::ApplyMeter(float level01, bool active) {
    const int n = static_cast<int>(segments.size());
    if (n == 0) return;
    int lit = 0;
    // Rounds up, so any positive level lights at least one segment; 0.5 of five lights three.
    if (active && level01 > 0)
        lit = std::clamp(static_cast<int>(std::ceil(level01 * static_cast<float>(n))), 0, n);
    for (int i = 0; i < n; ++i) {
        Image* image = segments[static_cast<size_t>(i)].get();
        if (!image) continue;
        // Segments added since CacheColors have no cached colour and are drawn as unlit.
        if (i < lit && static_cast<size_t>(i) < _segmentFillColors.size())
            image->color = _segmentFillColors[static_cast<size_t>(i)];
        else
            image->color = active ? _emptyColor : _idleColor;
    }
}

}  // namespace farm
