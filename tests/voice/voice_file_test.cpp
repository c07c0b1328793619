/*
 * Checks the voice file container: a 16-byte header (magic, sample rate, sample count, block size)
 * in front of the ADPCM blocks. Files come from BuildVoiceFile, or from Header when a test needs
 * values that must be refused. They then go through ParseVoiceFile, which fills a VoiceFileInfo,
 * or through DecodeVoiceFile, which yields samples. The tests separate bad header fields, which
 * are refused with an error text, from short data, which is accepted and decoded as silence where
 * samples are missing.
 */
#include "animals/voice_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "animals/ima_adpcm.h"

namespace farm {
namespace {

// The two sines add up to at most 11000, well inside int16_t, so the cast loses nothing.
std::vector<int16_t> Voice(int n) {
    std::vector<int16_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        v[static_cast<size_t>(i)] = static_cast<int16_t>(
            std::lround(8000 * std::sin(i * 0.05) + 3000 * std::sin(i * 0.31)));
    }
    return v;
}

// Reads a little-endian value byte by byte, whatever the byte order of the machine. The top byte
// is widened to unsigned first, because shifting it by 24 as an int could overflow. The caller
// must make sure that o + 3 is inside the vector.
int32_t Int32At(const std::vector<uint8_t>& b, size_t o) {
    return static_cast<int32_t>(b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) |
                                (static_cast<uint32_t>(b[o + 3]) << 24));
}

std::vector<uint8_t> Header(const char* magic, int32_t rate, int32_t total, int32_t block) {
    // Takes exactly four characters and no terminator, so magic must have at least four. Three
    // 4-byte fields follow, 16 bytes in all.
    std::vector<uint8_t> b(magic, magic + 4);
    // The fields are written low byte first through an unsigned value, so negative numbers such as
    // INT_MIN go in as their two's complement bytes.
    for (int32_t v : {rate, total, block}) {
        for (int s = 0; s < 32; s += 8)
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> s));
    }
    return b;
}

TEST(VoiceFile, ThreeSecondsAt16kHzIsA24592ByteFile) {
    const std::vector<int16_t> samples = Voice(48000);
    const std::vector<uint8_t> file = BuildVoiceFile(16000, samples, 256);
    // 48000 samples at 505 per block need 96 blocks, the last one barely used: 96 * 256 + 16 =
    // 24592.
    ASSERT_EQ(file.size(), 24592u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "VADP");
    EXPECT_EQ(Int32At(file, 4), 16000);
    EXPECT_EQ(Int32At(file, 8), 48000);
    EXPECT_EQ(Int32At(file, 12), 256);

    VoiceFileInfo info;
    std::string error;
    ASSERT_TRUE(ParseVoiceFile(file, info, error)) << error;
    EXPECT_EQ(info.sampleRate, 16000);
    EXPECT_EQ(info.totalSamples, 48000);
    EXPECT_EQ(info.blockSize, 256);
    EXPECT_EQ(info.blockCount, 96);
    EXPECT_EQ(info.blocksNeeded, 96);
    EXPECT_EQ(info.dataOffset, 16u);
    // The data is a view into the file's own bytes and not a copy, so the file vector must outlive
    // info and must not be resized while info is in use.
    EXPECT_EQ(info.data.data(), file.data() + 16);
    EXPECT_EQ(info.data.size(), file.size() - 16);
}

TEST(VoiceFile, DecodesWhatWasEncoded) {
    const std::vector<int16_t> samples = Voice(3001);
    const std::vector<uint8_t> file = BuildVoiceFile(22050, samples, 100);
    int rate = 0;
    std::vector<int16_t> out;
    std::string error;
    ASSERT_TRUE(DecodeVoiceFile(file, rate, out, error)) << error;
    EXPECT_EQ(rate, 22050);
    // The coding loses detail, so the result is compared with a direct pass through the codec and
    // not with the input. 3001 samples also leave the last block partly filled.
    EXPECT_EQ(out, ImaAdpcm::DecodeMono(ImaAdpcm::EncodeMono(samples, 100), 3001, 100));
}

TEST(VoiceFile, HeaderKeepsTheGivenBlockSizeAndReadersApplyTheRule) {
    const std::vector<uint8_t> file = BuildVoiceFile(16000, Voice(600), 5);
    EXPECT_EQ(Int32At(file, 12), 5);
    // A stored size of 5 is below 8, so the data is coded in 256-byte blocks, and 600 samples take
    // two of them.
    EXPECT_EQ(file.size(), 16u + 2 * 256);
    VoiceFileInfo info;
    std::string error;
    ASSERT_TRUE(ParseVoiceFile(file, info, error)) << error;
    EXPECT_EQ(info.storedBlockSize, 5);
    EXPECT_EQ(info.blockSize, 256);
    EXPECT_EQ(info.blockCount, 2);
}

TEST(VoiceFile, TruncatedDataDecodesWithTrailingZeros) {
    std::vector<uint8_t> file = BuildVoiceFile(16000, Voice(48000), 256);
    std::vector<int16_t> whole;
    int rate = 0;
    std::string error;
    ASSERT_TRUE(DecodeVoiceFile(file, rate, whole, error));
    file.resize(16 + 10 * 256 + 2);  // ten blocks and part of a header
    VoiceFileInfo info;
    ASSERT_TRUE(ParseVoiceFile(file, info, error)) << error;
    // The two bytes left over don't make up a 4-byte block header, so that block isn't counted.
    // blocksNeeded comes from the sample count in the header and stays at 96.
    EXPECT_EQ(info.blockCount, 10);
    EXPECT_EQ(info.blocksNeeded, 96);
    std::vector<int16_t> cut;
    ASSERT_TRUE(DecodeVoiceFile(file, rate, cut, error)) << error;
    ASSERT_EQ(cut.size(), 48000u);
    // Ten blocks of 505 samples are intact; the output keeps the promised length and is zero from
    // sample 5050 on.
    EXPECT_TRUE(std::equal(cut.begin(), cut.begin() + 5050, whole.begin()));
    EXPECT_TRUE(std::all_of(cut.begin() + 5050, cut.end(), [](int16_t s) { return s == 0; }));
}

TEST(VoiceFile, HeaderWithoutDataDecodesToSilence) {
    int rate = 0;
    std::vector<int16_t> out;
    std::string error;
    // The total in the header sets the length of the output even when no block follows it, so this
    // is a success and not an error.
    ASSERT_TRUE(DecodeVoiceFile(Header("VADP", 8000, 1000, 256), rate, out, error)) << error;
    EXPECT_EQ(rate, 8000);
    EXPECT_EQ(out, std::vector<int16_t>(1000, 0));
}

// Works on its own copy, so the caller's bytes stay whole.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// errorPart is a fragment the message must contain. It shows that the header was refused for the
// intended reason and not for some other one.
struct Refusal {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* errorPart;
};

TEST(VoiceFile, RefusesShortForeignAndAbsurdHeaders) {
    // Each header breaks a limit, often by the smallest step: 15 bytes instead of 16, or 601
    // samples at 1 Hz where 600 s are allowed. Length is limited twice, by duration and by
    // MaxVoiceSamples; the last row goes one past the second limit and expects the message to give
    // that count.
    const std::vector<Refusal> cases = {
        {"empty", {}, "too short"},
        {"15 bytes", Cut(Header("VADP", 16000, 10, 256), 15), "too short"},
        {"other magic", Header("RIFF", 16000, 10, 256), "VADP"},
        {"lower-case magic", Header("vadp", 16000, 10, 256), "VADP"},
        {"rate 0", Header("VADP", 0, 10, 256), "sample rate"},
        {"negative rate", Header("VADP", -16000, 10, 256), "sample rate"},
        {"lowest int rate", Header("VADP", INT_MIN, 10, 256), "sample rate"},
        {"rate above limit", Header("VADP", MaxVoiceSampleRate + 1, 10, 256), "sample rate"},
        {"no samples", Header("VADP", 16000, 0, 256), "sample count"},
        {"negative samples", Header("VADP", 16000, -1, 256), "sample count"},
        {"over ten minutes", Header("VADP", 16000, 600 * 16000 + 1, 256), "600 s"},
        {"over ten minutes at 1 Hz", Header("VADP", 1, 601, 256), "600 s"},
        {"over ten minutes at top rate", Header("VADP", MaxVoiceSampleRate, INT_MAX, 256),
         "more than"},
        {"a minute at top rate: more than a clip holds",
         Header("VADP", MaxVoiceSampleRate, MaxVoiceSamples + 1, 256), "more than 28800000"},
    };
    for (const Refusal& c : cases) {
        VoiceFileInfo info;
        std::string error;
        EXPECT_FALSE(ParseVoiceFile(c.bytes, info, error)) << c.name;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
        // Callers get a single line of text, without a newline of its own.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
        int rate = 0;
        std::vector<int16_t> samples;
        std::string decodeError;
        EXPECT_FALSE(DecodeVoiceFile(c.bytes, rate, samples, decodeError)) << c.name;
        // A refused file must leave the caller's vector empty, with no samples from a partial
        // decode.
        EXPECT_TRUE(samples.empty()) << c.name;
    }
}

TEST(VoiceFile, AcceptsTheLimitsThemselves) {
    // The braced list needs one common element type, so the pairs must all deduce to the same
    // type. Each sits exactly on a limit: 600 s at 1 Hz, the top rate, and 600 s at 16000 Hz,
    // which is 9600000 samples.
    for (const auto& [rate, total] :
         {std::pair{1, 600}, std::pair{MaxVoiceSampleRate, 1}, std::pair{16000, 600 * 16000}}) {
        VoiceFileInfo info;
        std::string error;
        EXPECT_TRUE(ParseVoiceFile(Header("VADP", rate, total, 256), info, error))
            << rate << " " << total << ": " << error;
        EXPECT_EQ(info.totalSamples, total);
    }
}

}  // namespace
}  // namespace farm
