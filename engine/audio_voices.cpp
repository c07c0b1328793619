/*
 * Mixes the playing voices into the output buffer and carries commands to them through a queue.
 * TrySend puts a command in; Render first drains the queue through Apply, then works out the
 * ducking fade and has Mix add each voice to the buffer. Positions and finished plays go back
 * through the atomics in feedback_. A generation number ties each command and each reported end to
 * one play of a voice, so a reused voice is not disturbed by what was meant for its previous play.
 */
#include "engine/audio_voices.h"

#include <algorithm>
#include <cmath>

namespace farm {

AudioVoices::AudioVoices(int rate, int channels)
    : rate_(rate), channels_(channels), commands_(kQueueCapacity) {}

bool AudioVoices::TrySend(const VoiceCommand& c) {
    // try_enqueue fails on a full queue instead of allocating. Only accepted commands are counted,
    // which keeps sent_ in step with taken_.
    if (!commands_.try_enqueue(c)) return false;
    ++sent_;
    return true;
}

void AudioVoices::ApplyPending() {
    VoiceCommand c;
    bool any = false;
    while (commands_.try_dequeue(c)) {
        Apply(c);
        ++taken_;
        any = true;
    }
    // Released only after the voices stopped reading what the commands let go of.
    if (any) applied_.store(taken_, std::memory_order_release);
}

void AudioVoices::Apply(const VoiceCommand& c) {
    // A command for a voice out of range does nothing but still counts as taken, so the numbering
    // holds.
    if (c.voice >= kVoices) return;
    Voice& v = voices_[c.voice];
    if (c.kind == VoiceCommand::Kind::Start) {
        // Replaces the whole voice, which also clears a pause left by the previous play.
        v = Voice{.clip = c.clip,
                  .position = c.position,
                  .generation = c.generation,
                  .volume = c.volume,
                  .mute = c.mute,
                  .loop = c.loop,
                  .ducksOthers = c.ducksOthers,
                  .duckedVolume = c.duckedVolume};
        feedback_[c.voice].position.store(c.position, std::memory_order_relaxed);
        return;
    }
    if (!v.clip || v.generation != c.generation) return;  // ended already, or an older play
    switch (c.kind) {
        case VoiceCommand::Kind::Stop:
            // Feedback's ended is left alone here: only a play that runs out reports its
            // generation, through End.
            v.clip = nullptr;
            break;
        case VoiceCommand::Kind::Settings:
            v.volume = c.volume;
            v.mute = c.mute;
            v.loop = c.loop;
            v.ducksOthers = c.ducksOthers;
            v.duckedVolume = c.duckedVolume;
            break;
        case VoiceCommand::Kind::Seek:
            v.position = c.position;
            feedback_[c.voice].position.store(c.position, std::memory_order_relaxed);
            break;
        case VoiceCommand::Kind::Pause:
            v.paused = true;
            break;
        case VoiceCommand::Kind::Resume:
            v.paused = false;
            break;
        case VoiceCommand::Kind::Start:
            break;
    }
}

void AudioVoices::Render(float* out, int frames) {
    ApplyPending();
    if (frames <= 0 || !out) return;
    const size_t values = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
    std::fill_n(out, values, 0.0f);
    // While a voice that ducks the others sounds, they fade down; the fade runs over the buffer,
    // so a change never clicks.
    bool speaking = false;
    for (const Voice& v : voices_)
        speaking = speaking || (v.ducksOthers && v.clip && !v.paused && !v.mute && v.volume > 0);
    // Each buffer's fade begins at the level where the last one finished.
    const float duckFrom = duck_;
    const double seconds = speaking ? kDuckAttackSeconds : kDuckReleaseSeconds;
    // For 480 frames at 48000 Hz the step is 0.01 / 0.08 = 0.125, so a full fade down takes eight
    // buffers; fading back up takes 45.
    const float step = static_cast<float>(frames / (seconds * rate_));
    duck_ = speaking ? std::min(1.0f, duck_ + step) : std::max(0.0f, duck_ - step);
    duckShown_.store(duck_, std::memory_order_relaxed);
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = voices_[i];
        if (!v.clip || v.paused) continue;
        // Each voice fades by its own duckedVolume, the ducking voice included; a value of 1
        // exempts it. With volume 0.8, duckedVolume 0.25 and duck_ at 0.5, the gain is 0.8 * (1 -
        // 0.5 * 0.75) = 0.5.
        const float down = 1 - Clamp01(v.duckedVolume);
        const float from = v.volume * (1 - duckFrom * down), to = v.volume * (1 - duck_ * down);
        if (Mix(v, out, frames, from, to))
            feedback_[i].position.store(v.position, std::memory_order_relaxed);
        else
            End(i);
    }
    // Clamped only after all voices are summed, so loud voices can still cancel each other out.
    for (size_t i = 0; i < values; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    rendered_.fetch_add(frames, std::memory_order_relaxed);
}

void AudioVoices::End(int index) {
    Voice& v = voices_[index];
    v.clip = nullptr;
    v.position = 0;
    feedback_[index].position.store(0, std::memory_order_relaxed);
    // Stored last, with release, so a reader that sees this generation as ended also sees the
    // position reset above.
    feedback_[index].ended.store(v.generation, std::memory_order_release);
}

bool AudioVoices::MoveBy(Voice& v, double clipFrames) {
    v.position += clipFrames;
    const double n = v.clip->samples();
    if (v.position < n) return true;
    if (!v.loop) return false;
    // A long move may pass the end several times: 90 + 250 in a clip of 100 frames gives 40.
    v.position = std::fmod(v.position, n);
    return true;
}

namespace {

// Frames from `from` on (at most `frames`) whose position stays before the clip's last frame:
// no wrap, no end, and the next clip frame exists, so they need no checks.
int RunBeforeLastFrame(double base, double step, int from, int frames, int n) {
    const double room = (n - 1) - base;
    if (room <= 0) return 0;
    // With n = 100, base = 96, step = 1.5 and from = 0, room is 3 and ahead is 2: positions 96 and
    // 97.5 qualify, 99 does not.
    const double ahead = std::ceil(room / step) - from;
    // Compared as doubles before the cast, since a tiny step can make ahead too large for an int.
    int run = ahead >= frames - from ? frames - from : std::max(0, static_cast<int>(ahead));
    // The division may be off by one either way; the per-frame test decides.
    while (run > 0 && base + (from + run - 1) * step >= n - 1) --run;
    return run;
}

// Adds frames [from, to) of the clip into `out`, each position computed as the checked path does.
template <int ClipChannels, int Channels>
void MixRun(const float* d, int cc, int channels, double base, double step, int from, int to,
            float vol0, float dvol, float* out) {
    // A template count of 0 means the count is known only at run time; otherwise it is a constant
    // the compiler can unroll.
    const int kc = ClipChannels > 0 ? ClipChannels : cc;
    const int ch = Channels > 0 ? Channels : channels;
    for (int i = from; i < to; ++i) {
        const double p = base + i * step;
        const int i0 = static_cast<int>(p);
        const float f = static_cast<float>(p - i0);
        const float* a = d + static_cast<ptrdiff_t>(i0) * kc;
        const float* b = a + kc;
        float* o = out + static_cast<ptrdiff_t>(i) * ch;
        const float vol = vol0 + dvol * static_cast<float>(i);
        // With one channel on either side, the clip's channels are averaged and sent to every
        // output: 0.6 and 0.2 become 0.4.
        if (kc == 1 || ch == 1) {
            float s = 0;
            for (int k = 0; k < kc; ++k) s += a[k] + (b[k] - a[k]) * f;
            s *= vol / static_cast<float>(kc);
            for (int c = 0; c < ch; ++c) o[c] += s;
        } else {
            for (int c = 0; c < ch; ++c) {
                // Outputs beyond the clip's channels repeat them in turn: a stereo clip on four
                // outputs plays 0, 1, 0, 1.
                const int k = c % kc;
                o[c] += (a[k] + (b[k] - a[k]) * f) * vol;
            }
        }
    }
}

void MixRunAny(const float* d, int cc, int channels, double base, double step, int from, int to,
               float vol0, float dvol, float* out) {
    if (cc == 1 && channels == 2)
        MixRun<1, 2>(d, cc, channels, base, step, from, to, vol0, dvol, out);
    else if (cc == 2 && channels == 2)
        MixRun<2, 2>(d, cc, channels, base, step, from, to, vol0, dvol, out);
    else
        MixRun<0, 0>(d, cc, channels, base, step, from, to, vol0, dvol, out);
}

}  // namespace

bool AudioVoices::Mix(Voice& v, float* out, int frames, float from, float to) {
    const AudioClip& c = *v.clip;
    const double step = double(c.frequency()) / rate_;
    // A silent voice still moves on, so it is in the right place when heard again. Both ends of
    // the fade must be silent, or part of it would be lost.
    if (v.mute || (from <= 0 && to <= 0)) return MoveBy(v, step * frames);
    const int n = c.samples();
    const int cc = c.channels();
    const int channels = channels_;
    const float* d = c.data().data();
    const float dvol = frames > 0 ? (to - from) / static_cast<float>(frames) : 0;
    // Positions are computed from the start of the block, not summed, so that a block of
    // frames moves exactly as far as a silent one would.
    double base = v.position;
    for (int i = 0; i < frames;) {
        if (const int run = RunBeforeLastFrame(base, step, i, frames, n); run > 0) {
            MixRunAny(d, cc, channels, base, step, i, i + run, from, dvol, out);
            i += run;
            continue;
        }
        // The clip's last frame, its end or its seam: one frame at a time.
        double p = base + i * step;
        if (p >= n) {
            // Frames already mixed stay in the buffer; Render then calls End, which resets the
            // position.
            if (!v.loop) return false;
            double wraps = std::floor(p / n) * n;
            // Shifting base keeps base + i * step valid for the rest of the block, even if base
            // turns negative. With 100 frames, base 98 and step 1, frame 2 reaches 100, so base
            // becomes -2 and frame 3 reads position 1.
            base -= wraps;
            p = std::max(0.0, p - wraps);
        }
        const int i0 = std::min(static_cast<int>(p), n - 1);
        // The last frame blends into frame 0 when looping; a one-shot blends it with itself, so
        // nothing past the clip is read.
        const int i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
        const float f = static_cast<float>(p - i0);
        const float* a = d + static_cast<ptrdiff_t>(i0) * cc;
        const float* b = d + static_cast<ptrdiff_t>(i1) * cc;
        float* o = out + static_cast<ptrdiff_t>(i) * channels;
        const float vol = from + dvol * static_cast<float>(i);
        if (cc == 1 || channels == 1) {
            float s = 0;
            for (int k = 0; k < cc; ++k) s += a[k] + (b[k] - a[k]) * f;
            s *= vol / static_cast<float>(cc);
            for (int ch = 0; ch < channels; ++ch) o[ch] += s;
        } else {
            for (int ch = 0; ch < channels; ++ch) {
                int k = ch % cc;
                o[ch] += (a[k] + (b[k] - a[k]) * f) * vol;
            }
        }
        ++i;
    }
    // base may be negative after a wrap, and adding the full block's move corrects it: -2 plus 10
    // frames of step 1 gives 8.
    v.position = base;
    return MoveBy(v, step * frames);
}

}  // namespace farm
