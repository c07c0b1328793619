/*
 * Feeds hand-built WAV byte images to ParseWav and checks the 16-bit mono samples, the rate and
 * the channel count that come out, or the error text when the input is broken. Fmt, Extensible,
 * Pcm16 and Floats make chunk bodies; RiffBuilder wraps them in ids and sizes and puts the
 * twelve-byte header in front, and MustParse decodes images that are expected to be good. Since
 * the bytes are written by hand, a mistake shared by the reader and the writer would still show
 * here. The disk tests go through WriteWav16MonoFile and ReadWavFile instead.
 */
#include "engine/wav_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace farm {
namespace {

// Builds RIFF files chunk by chunk, including broken ones.
class RiffBuilder {
  public:
    // The size field holds the body length without the pad byte, as RIFF requires. A 3-byte body
    // is written as size 3, three bytes, then one zero; with `pad` false that zero is left out,
    // which matters only for odd bodies.
    RiffBuilder& Chunk(const char* id, const std::vector<uint8_t>& body, bool pad = true) {
        Tag(id);
        U32(static_cast<uint32_t>(body.size()));
        bytes_.insert(bytes_.end(), body.begin(), body.end());
        if (pad && body.size() % 2) bytes_.push_back(0);
        return *this;
    }
    // Adds bytes with neither id nor size. After Tag and U32 it gives a chunk whose declared size
    // disagrees with what follows, which Chunk cannot produce.
    RiffBuilder& Raw(const std::vector<uint8_t>& raw) {
        bytes_.insert(bytes_.end(), raw.begin(), raw.end());
        return *this;
    }
    // The header is made here rather than kept in the builder, so the chunk list stays as it was.
    // The size counts the four-byte form tag plus the chunks, not the first eight bytes. Both
    // arguments must point to at least four characters.
    std::vector<uint8_t> Bytes(const char* riff = "RIFF", const char* wave = "WAVE") const {
        std::vector<uint8_t> out(riff, riff + 4);
        const auto size = static_cast<uint32_t>(bytes_.size() + 4);
        for (int s = 0; s < 32; s += 8) out.push_back(static_cast<uint8_t>(size >> s));
        out.insert(out.end(), wave, wave + 4);
        out.insert(out.end(), bytes_.begin(), bytes_.end());
        return out;
    }
    // Copies exactly four characters, so short ids need their trailing space, as in "fmt ". It
    // returns nothing and therefore ends a chain of calls.
    void Tag(const char* id) { bytes_.insert(bytes_.end(), id, id + 4); }
    void U32(uint32_t v) {
        for (int s = 0; s < 32; s += 8) bytes_.push_back(static_cast<uint8_t>(v >> s));
    }

  private:
    std::vector<uint8_t> bytes_;
};

// Low byte first, as WAV stores its numbers: 0x1234 becomes 0x34, 0x12. Put32 relies on this order
// and writes its low half first.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, static_cast<uint16_t>(v));
    Put16(b, static_cast<uint16_t>(v >> 16));
}

// Makes the basic 16-byte body. A negative `align` means that the block size is derived: 2
// channels of 16 bits give 4. Cases where the division gives a useless value pass their own, since
// 4-bit mono would come to 0 and 12-bit mono to 1.
std::vector<uint8_t> Fmt(int code, int channels, uint32_t rate, int bits, int align = -1) {
    std::vector<uint8_t> b;
    Put16(b, static_cast<uint16_t>(code));
    Put16(b, static_cast<uint16_t>(channels));
    Put32(b, rate);
    // The product is unsigned, so the rate of 4000000000 used below wraps round instead of being
    // undefined behaviour.
    Put32(b, rate * static_cast<uint32_t>(channels * bits / 8));
    Put16(b, static_cast<uint16_t>(align >= 0 ? align : channels * bits / 8));
    Put16(b, static_cast<uint16_t>(bits));
    return b;
}

// Extends the 16-byte body to 40 bytes. The 22 written as cbSize counts what comes after it: 2 + 4
// + 2 + 14.
std::vector<uint8_t> Extensible(int subCode, int channels, uint32_t rate, int bits) {
    std::vector<uint8_t> b = Fmt(0xFFFE, channels, rate, bits);
    Put16(b, 22);                           // cbSize
    Put16(b, static_cast<uint16_t>(bits));  // valid bits
    Put32(b, 0);                            // channel mask
    // The first two bytes of the sub-format GUID carry the real sample format code; the fixed tail
    // completes the GUID.
    Put16(b, static_cast<uint16_t>(subCode));
    const uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), guidTail, guidTail + 14);
    return b;
}

// The cast keeps the two's complement bits, so -1 is stored as 0xFF, 0xFF.
std::vector<uint8_t> Pcm16(std::initializer_list<int16_t> samples) {
    std::vector<uint8_t> b;
    for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
    return b;
}

std::vector<uint8_t> Floats(std::initializer_list<float> samples) {
    std::vector<uint8_t> b;
    for (float f : samples) {
        uint32_t bits;
        // Copies the bit pattern rather than converting the value, so NaN and out-of-range floats
        // reach the parser unchanged.
        std::memcpy(&bits, &f, 4);
        Put32(b, bits);
    }
    return b;
}

// Uses EXPECT_TRUE because gtest's ASSERT macros need a function returning void. After a failure
// the test goes on with whatever `wav` holds.
WavData MustParse(const std::vector<uint8_t>& bytes) {
    WavData wav;
    std::string error;
    EXPECT_TRUE(ParseWav(bytes, wav, error)) << error;
    return wav;
}

TEST(WavFile, SixteenBitMonoRoundTrips) {
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321};
    const std::vector<uint8_t> bytes = BuildWav16Mono(44100, samples);
    // 44 is the 12-byte header, 24 for the fmt chunk with its id and size, and 8 for the data
    // chunk's id and size. Seven samples make 58 bytes.
    ASSERT_EQ(bytes.size(), 44u + 2 * samples.size());
    const WavData wav = MustParse(bytes);
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.mono, samples);
}

TEST(WavFile, FileRoundTripReplacesAtomically) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "farm_wav_file_test";
    // A folder left by an interrupted run would upset the file count at the end.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "clip.wav").string();
    std::string error;
    ASSERT_TRUE(WriteWav16MonoFile(path, 8000, std::vector<int16_t>{1, 2, 3}, error)) << error;
    // The second clip is shorter and has another rate, so anything left of the first would show up
    // in the samples or the rate.
    ASSERT_TRUE(WriteWav16MonoFile(path, 16000, std::vector<int16_t>{4, 5}, error)) << error;
    WavData wav;
    ASSERT_TRUE(ReadWavFile(path, wav, error)) << error;
    EXPECT_EQ(wav.sampleRate, 16000);
    EXPECT_EQ(wav.mono, (std::vector<int16_t>{4, 5}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temp left
    std::filesystem::remove_all(dir);
}

TEST(WavFile, MissingFileOrFolderIsAnError) {
    WavData wav;
    std::string error;
    EXPECT_FALSE(ReadWavFile("/nonexistent/clip.wav", wav, error));
    // A failed read must name the path in its message; for a failed write some text is enough.
    EXPECT_NE(error.find("/nonexistent/clip.wav"), std::string::npos) << error;
    EXPECT_FALSE(WriteWav16MonoFile("/nonexistent/clip.wav", 8000, std::vector<int16_t>{1}, error));
    EXPECT_FALSE(error.empty());
}

TEST(WavFile, StereoIsAveragedTowardZero) {
    // Frames average to (100 + 300) / 2 = 200 and -3 / 2 = -1, cut toward zero rather than down to
    // -2. The pairs at full scale add up to 65534 and -65536, so the sum needs more than 16 bits.
    const WavData wav =
        MustParse(RiffBuilder()
                      .Chunk("fmt ", Fmt(1, 2, 48000, 16))
                      .Chunk("data", Pcm16({100, 300, -1, -2, 32767, 32767, -32768, -32768, 5, -5}))
                      .Bytes());
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 48000);
    EXPECT_EQ(wav.mono, (std::vector<int16_t>{200, -1, 32767, -32768, 0}));
}

TEST(WavFile, OtherSampleFormatsScaleTo16Bits) {
    // 8-bit samples are unsigned with silence at 128: (0 - 128) × 256 = -32768 and (255 - 128) ×
    // 256 = 32512.
    EXPECT_EQ(MustParse(RiffBuilder()
                            .Chunk("fmt ", Fmt(1, 1, 8000, 8))
                            .Chunk("data", {0, 128, 255})  // odd size: padded
                            .Bytes())
                  .mono,
              (std::vector<int16_t>{-32768, 0, 32512}));
    // Only the top two of three bytes count: 0x1234FF gives 0x1234. The last sample, -1, must stay
    // -1, which an arithmetic shift gives and a division cut toward zero would not.
    EXPECT_EQ(MustParse(RiffBuilder()
                            .Chunk("fmt ", Fmt(1, 1, 8000, 24))
                            .Chunk("data", {0xFF, 0x34, 0x12, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF})
                            .Bytes())
                  .mono,
              (std::vector<int16_t>{0x1234, -32768, -1}));
    EXPECT_EQ(MustParse(RiffBuilder()
                            .Chunk("fmt ", Fmt(1, 1, 8000, 32))
                            .Chunk("data", {0xFF, 0xFF, 0x34, 0x12, 0x00, 0x00, 0x00, 0x80})
                            .Bytes())
                  .mono,
              (std::vector<int16_t>{0x1234, -32768}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Floats scale by 32767 and round: 0.5 gives 16383.5, hence 16384. Values beyond ±1 are
    // clamped first, so the lowest result is -32767, and NaN becomes silence.
    EXPECT_EQ(MustParse(RiffBuilder()
                            .Chunk("fmt ", Fmt(3, 1, 8000, 32))
                            .Chunk("data", Floats({0.5f, -1.0f, 1.5f, -7.0f, 0.0f, nan}))
                            .Bytes())
                  .mono,
              (std::vector<int16_t>{16384, -32767, 32767, -32767, 0, 0}));
    EXPECT_EQ(MustParse(RiffBuilder()
                            .Chunk("fmt ", Extensible(1, 2, 22050, 16))
                            .Chunk("data", Pcm16({10, 20}))
                            .Bytes())
                  .mono,
              (std::vector<int16_t>{15}));
}

TEST(WavFile, SkipsUnknownChunksWithPaddingInAnyOrder) {
    // With data ahead of fmt, samples can't be decoded until the format is known. If the pad after
    // the 3-byte LIST were not skipped, the next id would be read one byte too early.
    const WavData wav = MustParse(RiffBuilder()
                                      .Chunk("LIST", {1, 2, 3})  // odd: one pad byte follows
                                      .Chunk("data", Pcm16({7, 8, 9}))
                                      .Chunk("junk", {})
                                      .Chunk("fmt ", Fmt(1, 1, 11025, 16))
                                      .Bytes());
    EXPECT_EQ(wav.sampleRate, 11025);
    EXPECT_EQ(wav.mono, (std::vector<int16_t>{7, 8, 9}));
}

TEST(WavFile, MissingPadByteAtEndOfFileIsTolerated) {
    // Rounding the 3-byte chunk up to an even size puts its end one byte past the file, and that
    // must not count as truncation.
    const WavData wav = MustParse(RiffBuilder()
                                      .Chunk("fmt ", Fmt(1, 1, 8000, 8))
                                      .Chunk("data", {128, 128, 128}, /*pad=*/false)
                                      .Bytes());
    EXPECT_EQ(wav.mono.size(), 3u);
}

TEST(WavFile, MonoFloatsDivideBy32768) {
    WavData wav;
    // Dividing by 32768, a power of two, is exact for these values, so they can be compared with
    // EXPECT_EQ. The largest sample stays just below 1.
    wav.mono = {-32768, 16384, 0, 32767};
    const std::vector<float> f = MonoFloats(wav);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0], -1.0f);
    EXPECT_EQ(f[1], 0.5f);
    EXPECT_EQ(f[2], 0.0f);
    EXPECT_EQ(f[3], 32767.0f / 32768.0f);
}

struct Malformed {
    const char* name;
    std::vector<uint8_t> bytes;
    // Matched as a substring, so the rest of the message may change freely.
    const char* errorPart;
};

TEST(WavFile, RefusesMalformedFiles) {
    const auto good = Fmt(1, 1, 8000, 16);
    auto shortExtensible = Fmt(0xFFFE, 1, 8000, 16);
    // A cbSize of 0 and nothing after it: the body claims the extensible format but has no
    // sub-format to read.
    Put16(shortExtensible, 0);
    // Several cases have a bad fmt chunk and no data chunk, yet expect the fmt error, so a format
    // problem must be reported ahead of missing data. Eleven bytes is one short of the RIFF
    // header.
    const std::vector<Malformed> cases = {
        {"empty", {}, "too short"},
        {"eleven bytes", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}, "too short"},
        {"not RIFF", RiffBuilder().Chunk("fmt ", good).Bytes("RIFX"), "RIFF"},
        {"not WAVE", RiffBuilder().Chunk("fmt ", good).Bytes("RIFF", "AVI "), "RIFF"},
        {"no fmt", RiffBuilder().Chunk("data", Pcm16({1})).Bytes(), "no fmt"},
        {"no data", RiffBuilder().Chunk("fmt ", good).Bytes(), "no data"},
        {"fmt too short",
         RiffBuilder().Chunk("fmt ", {1, 0, 1, 0}).Chunk("data", Pcm16({1})).Bytes(), "fmt"},
        {"ADPCM WAV", RiffBuilder().Chunk("fmt ", Fmt(2, 1, 8000, 4, 256)).Bytes(), "unsupported"},
        {"12-bit PCM", RiffBuilder().Chunk("fmt ", Fmt(1, 1, 8000, 12, 2)).Bytes(), "unsupported"},
        {"64-bit float", RiffBuilder().Chunk("fmt ", Fmt(3, 1, 8000, 64)).Bytes(), "unsupported"},
        {"short extensible", RiffBuilder().Chunk("fmt ", shortExtensible).Bytes(), "extensible"},
        {"extensible ADPCM", RiffBuilder().Chunk("fmt ", Extensible(2, 1, 8000, 16)).Bytes(),
         "unsupported"},
        {"no channels", RiffBuilder().Chunk("fmt ", Fmt(1, 0, 8000, 16, 2)).Bytes(), "channel"},
        {"nine channels", RiffBuilder().Chunk("fmt ", Fmt(1, 9, 8000, 16)).Bytes(), "channel"},
        {"rate 0", RiffBuilder().Chunk("fmt ", Fmt(1, 1, 0, 16)).Bytes(), "sample rate"},
        {"rate too high", RiffBuilder().Chunk("fmt ", Fmt(1, 1, 4000000000u, 16)).Bytes(),
         "sample rate"},
        {"block align", RiffBuilder().Chunk("fmt ", Fmt(1, 2, 8000, 16, 2)).Bytes(), "align"},
        {"partial frame",
         RiffBuilder().Chunk("fmt ", Fmt(1, 2, 8000, 16)).Chunk("data", Pcm16({1, 2, 3})).Bytes(),
         "whole number"},
        {"data beyond file",
         [&] {
             // A named builder is needed because Tag and U32 return nothing to chain on. The chunk
             // claims 1000 bytes but only 4 follow.
             RiffBuilder b;
             b.Chunk("fmt ", good).Tag("data");
             b.U32(1000);
             return b.Raw(Pcm16({1, 2})).Bytes();
         }(),
         "declares 1000"},
        {"huge unknown chunk",
         [&] {
             RiffBuilder b;
             b.Chunk("fmt ", good).Tag("LIST");
             // The largest 32-bit size: rounding it up to even or adding it to an offset would
             // wrap in 32 bits and seem to fit. The message must name the chunk.
             b.U32(0xFFFFFFFFu);
             return b.Raw(Pcm16({1, 2})).Bytes();
         }(),
         "LIST"},
    };
    for (const Malformed& c : cases) {
        WavData wav;
        std::string error;
        EXPECT_FALSE(ParseWav(c.bytes, wav, error)) << c.name;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
        // The message has to fit on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
        EXPECT_TRUE(wav.mono.empty()) << c.name;
    }
}

}  // namespace
}  // namespace farm
