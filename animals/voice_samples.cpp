/*
 * Measures and converts recorded samples without keeping any state. The functions that take
 * interleaved audio cut the frame count to what the buffer really holds, so a caller may ask for
 * too many frames but never reads past the end.
 */
#include "animals/voice_samples.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"

namespace farm {

float PeakChannelRms(std::span<const float> interleaved, int channels, int frames) {
    if (channels <= 0 || frames <= 0) return 0;
    // Only whole frames count: 7 floats in stereo give 3.
    frames = std::min<int>(frames, static_cast<int>(interleaved.size() / channels));
    double sum = 0;
    const float* p = interleaved.data();
    if (channels == 1) {
        for (int i = 0; i < frames; ++i) sum += double(p[i]) * p[i];
    } else {
        for (int i = 0; i < frames; ++i, p += channels) {
            float v = p[0];
            for (int c = 1; c < channels; ++c)
                if (std::fabs(p[c]) > std::fabs(v)) v = p[c];
            sum += double(v) * v;
        }
    }
    // An empty buffer leaves frames at 0 here; dividing by at least 1 gives 0 and not NaN.
    return static_cast<float>(std::sqrt(sum / std::max(1, frames)));
}

float RmsToDb(float rms) {
    // The negated test also catches NaN, which fails every comparison. An RMS of 0.1 gives -20 dB.
    if (!(rms > 0.0000001f)) return kSilenceDb;
    return std::clamp(20.0f * std::log10(rms), kSilenceDb, 0.0f);
}

void MixToMono(std::span<const float> interleaved, int channels, int frames,
               std::vector<float>& out) {
    if (channels <= 0 || frames <= 0) {
        out.clear();
        return;
    }
    frames = std::min<int>(frames, static_cast<int>(interleaved.size() / channels));
    out.resize(static_cast<size_t>(frames));
    if (channels == 1) {
        std::copy_n(interleaved.begin(), frames, out.begin());
        return;
    }
    const float* p = interleaved.data();
    for (int i = 0; i < frames; ++i, p += channels) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += p[c];
        out[static_cast<size_t>(i)] = sum / static_cast<float>(channels);
    }
}

int16_t FloatToPcm16(float value) {
    // In double the product is exact (24 + 15 bits): a float product would round first and could
    // land on a tie that the true product is not, giving the wrong neighbour.
    const double scaled = static_cast<double>(std::clamp(value, -1.0f, 1.0f)) * 32767.0;
    // The clamp keeps the result within -32767..32767, so the cast cannot overflow and -32768 is
    // never produced.
    return static_cast<int16_t>(RoundToInt(scaled));
}

}  // namespace farm
