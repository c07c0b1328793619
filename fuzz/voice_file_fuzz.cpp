// Raw bytes as a voice file: parsing and decoding must refuse or succeed, never crash, and a
// decoded clip always has the header's sample count.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "animals/voice_file.h"

namespace {

// A valid header may ask for up to ten minutes at 384 kHz (460 MB of samples) with no data
// behind it; decoding that is correct but would slow the fuzzer to a crawl, so it is parsed only.
constexpr int MaxDecodedSamples = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    farm::VoiceFileInfo info;
    std::string error;
    if (!farm::ParseVoiceFile(bytes, info, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (info.totalSamples <= 0 || info.blockSize < 8 || info.data.size() != size - 16) std::abort();
    if (info.totalSamples > MaxDecodedSamples) return 0;
    int rate = 0;
    std::vector<int16_t> samples;
    if (!farm::DecodeVoiceFile(bytes, rate, samples, error)) std::abort();
    if (rate != info.sampleRate || samples.size() != static_cast<size_t>(info.totalSamples)) {
        std::abort();
    }
    return 0;
}
