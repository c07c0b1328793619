/*
 * Converts between RIFF/WAVE bytes and mono 16-bit samples. Reading walks the chunk list until one
 * fmt and one data chunk are found, validates the format, then averages each frame's channels into
 * one sample. Writing goes the other way with a fixed 44-byte header followed by the samples. The
 * two file functions wrap the in-memory ones, and failures reach the caller as false plus a
 * message.
 */
#include "engine/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/whole_file.h"

namespace farm {
namespace {

constexpr int FormatPcm = 1;
constexpr int FormatFloat = 3;
constexpr int FormatExtensible = 0xFFFE;

// Builds the value byte by byte, so it is little-endian on any host and `p` needs no alignment.
// The caller must have checked that the bytes exist.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void PutU16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void PutU32(std::vector<uint8_t>& v, uint32_t x) {
    PutU16(v, static_cast<uint16_t>(x));
    PutU16(v, static_cast<uint16_t>(x >> 16));
}
void PutTag(std::vector<uint8_t>& v, const char* tag) {
    v.insert(v.end(), tag, tag + 4);
}

bool IsTag(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// Bytes outside printable ASCII become '?', so a garbage tag cannot break up the one-line error
// message.
std::string TagText(const uint8_t* p) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += (p[i] >= 0x20 && p[i] < 0x7F) ? static_cast<char>(p[i]) : '?';
    return s;
}

// Once ParseFormat has succeeded, blockAlign equals channels * bits / 8 and is at least 1.
// ParseWav and MixToMono divide by it on that strength.
struct Format {
    int code = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

bool ParseFormat(std::span<const uint8_t> body, Format& f, std::string& error) {
    if (body.size() < 16) {
        error = "WAV fmt chunk is " + std::to_string(body.size()) + " bytes, needs at least 16";
        return false;
    }
    const uint8_t* p = body.data();
    f.code = U16(p);
    f.channels = U16(p + 2);
    const uint32_t rate = U32(p + 4);
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.code == FormatExtensible) {
        // The real format code opens the sub-format GUID after cbSize and two more fields.
        if (body.size() < 40 || U16(p + 16) < 22) {
            error = "WAV extensible fmt chunk is too short";
            return false;
        }
        // The fixed 16 bytes, cbSize (2) and the two fields (2 + 4) put the GUID at offset 24; its
        // 16 bytes end at 40, hence the size check above.
        f.code = U16(p + 24);
    }
    const bool supported =
        (f.code == FormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)) ||
        (f.code == FormatFloat && f.bits == 32);
    if (!supported) {
        error = "unsupported WAV sample format (code " + std::to_string(f.code) + ", " +
                std::to_string(f.bits) + " bits); PCM 8/16/24/32-bit and 32-bit float are read";
        return false;
    }
    if (f.channels < 1 || f.channels > MaxWavChannels) {
        error = "WAV channel count " + std::to_string(f.channels) + " is outside 1.." +
                std::to_string(MaxWavChannels);
        return false;
    }
    // Compared while still unsigned: a rate of 2^31 or more would turn negative as an int.
    if (rate < 1 || rate > static_cast<uint32_t>(MaxWavSampleRate)) {
        error = "WAV sample rate " + std::to_string(rate) + " Hz is outside 1.." +
                std::to_string(MaxWavSampleRate);
        return false;
    }
    f.sampleRate = static_cast<int>(rate);
    // Stereo 24-bit must declare 2 * 3 = 6. MixToMono steps sample by sample, so padding inside a
    // frame would put it out of step.
    if (f.blockAlign != f.channels * (f.bits / 8)) {
        error = "WAV block align " + std::to_string(f.blockAlign) + " does not match " +
                std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits";
        return false;
    }
    return true;
}

// One sample of the frame scaled to 16 bits (floats keep their -1..1 scale).
double SampleAt(const uint8_t* p, const Format& f) {
    switch (f.bits) {
        case 8:
            // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            return (p[0] - 128) * 256.0;
        case 16:
            return static_cast<int16_t>(U16(p));
        case 24: {
            // The three bytes go into the top of the word so that the sample's sign bit lands on
            // bit 31.
            const auto v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 |
                                                static_cast<uint32_t>(p[1]) << 16 |
                                                static_cast<uint32_t>(p[2]) << 24);
            // Rounds down like an arithmetic shift, not toward zero: bytes FF FF FF give v = -256,
            // and -256 / 65536 floors to -1.
            return std::floor(v / 65536.0);
        }
        default:
            if (f.code == FormatFloat) {
                float x;
                // Copied rather than cast, because `p` may not be aligned for a float.
                std::memcpy(&x, p, 4);
                return x;
            }
            return std::floor(static_cast<int32_t>(U32(p)) / 65536.0);
    }
}

// Scales by 32767 on both sides, so 1.0 gives 32767 and -1.0 gives -32767. Infinities clamp to the
// ends, but NaN has to be caught first because clamp would let it through to the integer cast.
int16_t FloatToInt16(double x) {
    if (!(x == x)) return 0;  // NaN
    return static_cast<int16_t>(std::nearbyint(std::clamp(x, -1.0, 1.0) * 32767.0));
}

// `p` runs through the data without a reset per frame, which works because a frame is exactly
// channels * width bytes. The double sum is exact for PCM: at most 8 channels of 16-bit values.
// For PCM, a stereo frame of -3 and 0 averages to -1.
void MixToMono(std::span<const uint8_t> data, const Format& f, std::vector<int16_t>& mono) {
    const size_t width = static_cast<size_t>(f.bits / 8);
    const size_t frames = data.size() / static_cast<size_t>(f.blockAlign);
    mono.resize(frames);
    const uint8_t* p = data.data();
    for (size_t i = 0; i < frames; ++i) {
        double sum = 0;
        for (int c = 0; c < f.channels; ++c, p += width) sum += SampleAt(p, f);
        if (f.code == FormatFloat) {
            mono[i] = FloatToInt16(sum / f.channels);
        } else {
            // Integer average truncated toward zero; a mono file passes unchanged.
            mono[i] = static_cast<int16_t>(static_cast<int32_t>(sum) / f.channels);
        }
    }
}

}  // namespace

bool ParseWav(std::span<const uint8_t> bytes, WavData& out, std::string& error) {
    // Cleared first, so that a failed parse leaves an empty result rather than the previous file's
    // samples.
    out = WavData{};
    if (bytes.size() < 12) {
        error = "WAV file too short: " + std::to_string(bytes.size()) + " bytes";
        return false;
    }
    if (!IsTag(bytes.data(), "RIFF") || !IsTag(bytes.data() + 8, "WAVE")) {
        error = "not a WAV file: no RIFF/WAVE header";
        return false;
    }
    // The RIFF size is not trusted (streaming writers leave it wrong); chunks are bounded by the
    // bytes actually present.
    Format format;
    bool haveFormat = false;
    std::span<const uint8_t> data;
    bool haveData = false;
    // 64 bits wide, so adding a chunk size near 4 GiB cannot wrap around.
    uint64_t off = 12;
    // Stops as soon as both chunks are found, so damage after them goes unnoticed. A tail shorter
    // than a chunk header is ignored.
    while (off + 8 <= bytes.size() && !(haveFormat && haveData)) {
        const uint8_t* head = bytes.data() + off;
        const uint64_t size = U32(head + 4);
        const uint64_t avail = bytes.size() - off - 8;
        // `avail` cannot underflow, since the loop condition guarantees the 8 header bytes. This
        // check must come before subspan, which requires the range to lie inside the file.
        if (size > avail) {
            error = "WAV chunk '" + TagText(head) + "' declares " + std::to_string(size) +
                    " bytes but only " + std::to_string(avail) + " remain";
            return false;
        }
        const auto body = bytes.subspan(static_cast<size_t>(off + 8), static_cast<size_t>(size));
        // The first fmt and the first data chunk win; later duplicates are skipped like unknown
        // chunks.
        if (IsTag(head, "fmt ") && !haveFormat) {
            if (!ParseFormat(body, format, error)) return false;
            haveFormat = true;
        } else if (IsTag(head, "data") && !haveData) {
            // Only a view into `bytes`. Mixing waits until after the loop because the fmt chunk
            // may come later.
            data = body;
            haveData = true;
        }
        // A 5-byte chunk advances 8 + 5 + 1 = 14. If the last chunk lacks its pad byte, `off`
        // lands past the end and the loop simply ends.
        off += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    if (!haveFormat) {
        error = "WAV file has no fmt chunk";
        return false;
    }
    if (!haveData) {
        error = "WAV file has no data chunk";
        return false;
    }
    // An empty data chunk passes and yields zero samples.
    if (data.size() % static_cast<size_t>(format.blockAlign) != 0) {
        error = "WAV data chunk of " + std::to_string(data.size()) +
                " bytes is not a whole number of " + std::to_string(format.blockAlign) +
                "-byte frames";
        return false;
    }
    out.sampleRate = format.sampleRate;
    out.channels = format.channels;
    MixToMono(data, format, out.mono);
    return true;
}

bool ReadWavFile(const std::string& path, WavData& out, std::string& error) {
    out = WavData{};
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, MaxWavFileBytes, bytes, error)) return false;
    // ParseWav knows no file name, so the path is put in front of its message here;
    // ReadWholeFile's message is passed on unchanged.
    if (!ParseWav(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::vector<float> MonoFloats(const WavData& wav) {
    std::vector<float> floats(wav.mono.size());
    // -32768 maps to exactly -1, while 32767 stays just below 1.
    std::transform(wav.mono.begin(), wav.mono.end(), floats.begin(),
                   [](int16_t s) { return static_cast<float>(s) * (1.0f / 32768.0f); });
    return floats;
}

std::vector<uint8_t> BuildWav16Mono(int sampleRate, std::span<const int16_t> samples) {
    const uint64_t dataBytes = uint64_t{2} * samples.size();
    // The RIFF size field leaves out its own tag and itself, 8 of the 44 header bytes, so 36 +
    // dataBytes is the largest number that must fit 32 bits.
    if (dataBytes + 36 > std::numeric_limits<uint32_t>::max()) return {};
    std::vector<uint8_t> v;
    v.reserve(static_cast<size_t>(44 + dataBytes));
    PutTag(v, "RIFF");
    PutU32(v, static_cast<uint32_t>(36 + dataBytes));
    PutTag(v, "WAVE");
    PutTag(v, "fmt ");
    PutU32(v, 16);
    PutU16(v, FormatPcm);
    PutU16(v, 1);
    PutU32(v, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame and bits per sample: one channel of 2 bytes. The data
    // size is therefore even and needs no pad byte.
    PutU32(v, static_cast<uint32_t>(sampleRate) * 2);
    PutU16(v, 2);
    PutU16(v, 16);
    PutTag(v, "data");
    PutU32(v, static_cast<uint32_t>(dataBytes));
    for (int16_t s : samples) PutU16(v, static_cast<uint16_t>(s));
    return v;
}

bool WriteWav16MonoFile(const std::string& path, int sampleRate, std::span<const int16_t> samples,
                        std::string& error) {
    const std::vector<uint8_t> bytes = BuildWav16Mono(sampleRate, samples);
    // Empty can only mean too large: even with no samples a successful build has its 44 header
    // bytes.
    if (bytes.empty()) {
        error = "too many samples for a WAV file: " + std::to_string(samples.size());
        return false;
    }
    return WriteWholeFileAtomic(path, bytes, error);
}

}  // namespace farm
