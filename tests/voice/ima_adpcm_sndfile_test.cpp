// Our codec against libsndfile's IMA ADPCM WAV codec on the same samples: the same block bytes
// encoding, the same samples decoding libsndfile's file.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "animals/ima_adpcm.h"

namespace farm {
namespace {

// A file in memory behind libsndfile's virtual I/O.
struct MemoryFile {
    std::vector<unsigned char> bytes;
    // Shared by reading and writing, and may lie past the end after a seek.
    sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? f->pos
                                                 : static_cast<sf_count_t>(f->bytes.size());
    // A seek before the start stops at 0; one past the end is kept as it is.
    f->pos = std::max<sf_count_t>(0, base + offset);
    return f->pos;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(f->bytes.size());
    // Gives a short count near the end, and 0 when the position is at or past it.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - f->pos));
    std::memcpy(ptr, f->bytes.data() + f->pos, static_cast<size_t>(n));
    f->pos += n;
    return n;
}
sf_count_t MemWrite(const void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // Grows the file only when the write runs past its end. Writing inside it overwrites in place,
    // which libsndfile needs when it goes back to fill in the header.
    if (f->bytes.size() < static_cast<size_t>(f->pos + count))
        f->bytes.resize(static_cast<size_t>(f->pos + count));
    std::memcpy(f->bytes.data() + f->pos, ptr, static_cast<size_t>(count));
    f->pos += count;
    return count;
}
sf_count_t MemTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

SF_VIRTUAL_IO MemoryIo() {
    // The order is fixed by the library's struct: length, seek, read, write, tell.
    return {MemLength, MemSeek, MemRead, MemWrite, MemTell};
}

// The block bytes and block size of an IMA ADPCM WAV file.
struct WavBlocks {
    int blockAlign = 0;
    std::vector<uint8_t> data;
};

// Reads a little-endian number from its highest byte down: 00 02 gives 512. The range must lie
// inside b, and at most 4 bytes fit the result.
uint32_t Le(const std::vector<unsigned char>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
    return v;
}

std::optional<WavBlocks> ReadChunks(const std::vector<unsigned char>& b) {
    WavBlocks out;
    bool haveData = false;
    // Starts after the 12 bytes of RIFF header. Each chunk is a 4-byte id, a 4-byte size and its
    // body, and unknown ids are stepped over.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at),
                             b.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const size_t size = Le(b, at + 4, 4);
        // A chunk that claims more bytes than the file has makes the whole file unreadable.
        if (at + 8 + size > b.size()) return std::nullopt;
        if (id == "fmt ") {
            // Accepts only the IMA ADPCM format tag with one channel. The body starts at 8, so the
            // block size is at its offset 12.
            if (Le(b, at + 8, 2) != 0x11 || Le(b, at + 10, 2) != 1) return std::nullopt;
            out.blockAlign = static_cast<int>(Le(b, at + 20, 2));
        } else if (id == "data") {
            out.data.assign(b.begin() + static_cast<std::ptrdiff_t>(at + 8),
                            b.begin() + static_cast<std::ptrdiff_t>(at + 8 + size));
            haveData = true;
        }
        // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (!haveData || out.blockAlign == 0) return std::nullopt;
    return out;
}

MemoryFile SndfileEncode(const std::vector<int16_t>& samples, int rate) {
    MemoryFile file;
    SF_VIRTUAL_IO io = MemoryIo();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    EXPECT_NE(sf, nullptr) << sf_strerror(nullptr);
    // The expectation above records the failure but does not stop, so the null handle must not go
    // further.
    if (!sf) return file;
    EXPECT_EQ(sf_write_short(sf, samples.data(), static_cast<sf_count_t>(samples.size())),
              static_cast<sf_count_t>(samples.size()));
    // Closing writes out the last block and the final header, so it has to come before the bytes
    // are used.
    sf_close(sf);
    return file;
}

std::vector<int16_t> SndfileDecode(MemoryFile& file) {
    SF_VIRTUAL_IO io = MemoryIo();
    SF_INFO info{};
    // Encoding leaves the position wherever its last write ended, so reading starts again from the
    // front.
    file.pos = 0;
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    EXPECT_NE(sf, nullptr) << sf_strerror(nullptr);
    if (!sf) return {};
    // Opening the file filled in the frame count, which includes the last block's padding.
    std::vector<int16_t> out(static_cast<size_t>(info.frames));
    EXPECT_EQ(sf_read_short(sf, out.data(), info.frames), info.frames);
    sf_close(sf);
    return out;
}

struct Case {
    std::string name;
    std::vector<int16_t> samples;
};

// Speech-like and hostile signals: the index climbing to the top of the table and sinking to 0,
// both rails, silence after sound.
std::vector<Case> Cases(size_t n) {
    // A fixed seed, so a failing case can be run again with the same samples.
    std::mt19937 rng(97);
    std::uniform_int_distribution<int> full(-32768, 32767);
    std::normal_distribution<double> breath(0.0, 500.0);
    // The loop fills these by position, so the order of names must match the indices below.
    std::vector<Case> c = {{"voice", {}}, {"noise", {}},   {"rails", {}},
                           {"chirp", {}}, {"silence", {}}, {"burst_then_quiet", {}}};
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        // Time runs at 16 kHz whatever rate is tested; the rate serves only to make libsndfile
        // choose a block size.
        const double t = static_cast<double>(i) / 16000.0;
        // The pitch swings between 115 and 165 Hz five times a second. Adding up the phase keeps
        // the wave unbroken as the pitch moves.
        phase += 2 * 3.14159265358979 * (140 + 25 * std::sin(2 * 3.14159265358979 * 5 * t)) / 16000;
        double x = 0;
        for (int h = 1; h <= 6; ++h) x += std::sin(h * phase) / h;
        // Clamped before the cast, as harmonics and noise together could leave the 16-bit range.
        c[0].samples.push_back(
            static_cast<int16_t>(std::clamp(9000 * x + breath(rng), -32768.0, 32767.0)));
        c[1].samples.push_back(static_cast<int16_t>(full(rng)));
        // Three samples at one rail, then three at the other: the largest jumps there are, which
        // push the predictor into its limits.
        c[2].samples.push_back((i / 3) % 2 ? int16_t{32767} : int16_t{-32768});
        // The angle grows with the square of i, so the pitch rises steadily.
        c[3].samples.push_back(static_cast<int16_t>(
            std::lround(30000 * std::sin(0.00003 * static_cast<double>(i * i)))));
        c[4].samples.push_back(0);
        // A loud first third drives the step index up; the constant 3 after it lets the index
        // sink.
        c[5].samples.push_back(i < n / 3 ? static_cast<int16_t>(full(rng)) : int16_t{3});
    }
    return c;
}

// libsndfile picks the block size by the rate: 256 bytes at 8 kHz, 512 at 16 kHz, 1024 at
// 44.1 kHz. Lengths: whole blocks, one sample past a block, a block short by one.
TEST(ImaAdpcmSndfile, EncodesTheSameBlocksAndDecodesTheSameSamples) {
    for (const int rate : {8000, 16000, 44100}) {
        // The block sizes hold 505, 1017 and 2041 samples. So 505 fills one small block, 506
        // starts a second with only its header, and 1009 is one short of two.
        for (const size_t n : {size_t{1}, size_t{505}, size_t{506}, size_t{1009}, size_t{2041},
                               size_t{4 * 2041}, size_t{10000}}) {
            for (const Case& c : Cases(n)) {
                SCOPED_TRACE(c.name + " rate=" + std::to_string(rate) + " n=" + std::to_string(n));
                MemoryFile wav = SndfileEncode(c.samples, rate);
                const std::optional<WavBlocks> theirs = ReadChunks(wav.bytes);
                // Must stop here on failure, since the next line reads the optional.
                ASSERT_TRUE(theirs.has_value());
                // Taken from their file, so both codecs cut the samples into the same blocks.
                const int b = theirs->blockAlign;
                const std::vector<uint8_t> ours = ImaAdpcm::EncodeMono(c.samples, b);
                ASSERT_EQ(ours.size(), theirs->data.size()) << "B=" << b;

                // libsndfile encodes silence past the end of the last block where ours leaves zero
                // bytes: every byte carrying a real sample must agree, and every block header.
                const int64_t perBlock = ImaAdpcm::SamplesPerBlock(b);
                const auto samples = static_cast<int64_t>(n);
                for (size_t i = 0; i < ours.size(); ++i) {
                    const auto blk = static_cast<int64_t>(i) / b;
                    const auto at = static_cast<int64_t>(i) % b;
                    // The header bytes belong to the block's first sample, and byte 4 carries the
                    // next two. With 256-byte blocks, byte 261 is byte 5 of block 1: 505 + 1 + 2 =
                    // 508.
                    const int64_t firstSample = blk * perBlock + (at < 4 ? 0 : 1 + 2 * (at - 4));
                    // The sample number never falls as i grows, so everything after this byte is
                    // padding too.
                    if (firstSample >= samples) break;
                    uint8_t mine = ours[i], ref = theirs->data[i];
                    // For 1009 samples in 256-byte blocks, the last byte starts at sample 1008,
                    // and its high nibble is padding.
                    if (at >= 4 && firstSample + 1 >= samples) {  // only the low nibble is real
                        mine &= 15;
                        ref &= 15;
                    }
                    ASSERT_EQ(mine, ref) << "B=" << b << " byte " << i;
                }

                // libsndfile counts the last block's padding as samples: both decode all of it.
                const std::vector<int16_t> expected = SndfileDecode(wav);
                ASSERT_GE(expected.size(), n);
                // Both decode the same bytes, so a difference here comes from decoding and not
                // from the encoders.
                EXPECT_EQ(ImaAdpcm::DecodeMono(theirs->data, static_cast<int>(expected.size()), b),
                          expected);
            }
        }
    }
}

}  // namespace
}  // namespace farm
