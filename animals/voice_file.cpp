/*
 * Packs voice samples into a 16-byte header plus ADPCM blocks, and reads them back. Building
 * encodes first, because the file buffer is sized from the encoded length. Decoding goes through
 * the parser, so the header's rate and count are range-checked before the codec is asked for
 * samples. The parsed info views the caller's bytes, which must outlive it.
 */
#include "animals/voice_file.h"

#include <algorithm>
#include <cstring>

#include "animals/ima_adpcm.h"

namespace farm {
namespace {

constexpr uint8_t Magic[4] = {0x56, 0x41, 0x44, 0x50};  // "VADP"

// Shifts put the low byte first whatever the machine's byte order: 48000 (0xBB80) is stored as 80
// BB 00 00.
void PutInt32(uint8_t* p, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Bytes are widened to unsigned before shifting, since a high top byte shifted by 24 would not fit
// a signed int. FF FF FF FF reads as -1, which the parser refuses as a rate or a count.
int32_t GetInt32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

}  // namespace

std::vector<uint8_t> BuildVoiceFile(int sampleRate, std::span<const int16_t> samples,
                                    int blockSize) {
    const std::vector<uint8_t> blocks = ImaAdpcm::EncodeMono(samples, blockSize);
    std::vector<uint8_t> file(VoiceFileHeaderSize + blocks.size());
    std::memcpy(file.data(), Magic, sizeof Magic);
    PutInt32(file.data() + 4, sampleRate);
    PutInt32(file.data() + 8, static_cast<int32_t>(samples.size()));
    PutInt32(file.data() + 12, blockSize);
    std::copy(blocks.begin(), blocks.end(), file.begin() + VoiceFileHeaderSize);
    return file;
}

bool ParseVoiceFile(std::span<const uint8_t> bytes, VoiceFileInfo& out, std::string& error) {
    // Cleared before any check, so a refused file leaves defaults and not the values of an earlier
    // parse.
    out = VoiceFileInfo{};
    if (bytes.size() < VoiceFileHeaderSize) {
        error =
            "voice file too short: " + std::to_string(bytes.size()) + " bytes, the header needs 16";
        return false;
    }
    if (std::memcmp(bytes.data(), Magic, sizeof Magic) != 0) {
        error = "not a voice file: the first 4 bytes are not \"VADP\"";
        return false;
    }
    const int32_t rate = GetInt32(bytes.data() + 4);
    const int32_t total = GetInt32(bytes.data() + 8);
    const int32_t block = GetInt32(bytes.data() + 12);
    if (rate <= 0 || rate > MaxVoiceSampleRate) {
        error = "voice file sample rate " + std::to_string(rate) + " Hz is outside 1.." +
                std::to_string(MaxVoiceSampleRate);
        return false;
    }
    if (total <= 0) {
        error = "voice file sample count " + std::to_string(total) + " is not positive";
        return false;
    }
    if (total > MaxVoiceSamples) {
        error = "voice file sample count " + std::to_string(total) + " is more than " +
                std::to_string(MaxVoiceSamples);
        return false;
    }
    // At 8000 Hz this allows 4,800,000 samples; above 48000 Hz the fixed cap of 28,800,000 is the
    // tighter limit.
    if (static_cast<int64_t>(total) > static_cast<int64_t>(MaxVoiceDurationSeconds) * rate) {
        error = "voice file sample count " + std::to_string(total) + " is more than " +
                std::to_string(MaxVoiceDurationSeconds) + " s at " + std::to_string(rate) + " Hz";
        return false;
    }
    out.sampleRate = rate;
    out.totalSamples = total;
    out.storedBlockSize = block;
    out.blockSize = ImaAdpcm::EffectiveBlockSize(block);
    out.data = bytes.subspan(VoiceFileHeaderSize);
    out.dataOffset = VoiceFileHeaderSize;
    // With 256-byte blocks, 260 data bytes count as two blocks, (260 - 4) / 256 + 1, while 259
    // count as one.
    const auto dataBytes = static_cast<int64_t>(out.data.size());
    // A block needs its 4-byte header to yield anything; a shorter tail is ignored.
    out.blockCount = dataBytes >= 4 ? (dataBytes - 4) / out.blockSize + 1 : 0;
    out.blocksNeeded = ImaAdpcm::BlockCountFor(total, block);
    return true;
}

bool DecodeVoiceFile(std::span<const uint8_t> bytes, int& sampleRate, std::vector<int16_t>& samples,
                     std::string& error) {
    VoiceFileInfo info;
    // On failure the caller's rate and samples keep their old values; only the error is set.
    if (!ParseVoiceFile(bytes, info, error)) return false;
    sampleRate = info.sampleRate;
    samples = ImaAdpcm::DecodeMono(info.data, info.totalSamples, info.blockSize);
    return true;
}

}  // namespace farm
