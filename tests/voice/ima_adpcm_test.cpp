/*
 * Checks ImaAdpcm in two ways. The sweep tests build signals with MakeSignals, encode them with
 * both ImaAdpcm and the reference codec, and require equal bytes before comparing what the two
 * decoders make of them. The remaining tests pin single rules by hand: the tables, the block
 * layout, the handling of short data and small block sizes, and the arithmetic of one nibble. A
 * block is a 4-byte header (first sample, step index, a zero byte) followed by two codes per byte,
 * and the sample counts used here follow from that.
 */
#include "animals/ima_adpcm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "tests/voice/ima_adpcm_reference.h"

namespace farm {
namespace {

using testing::ReferenceDecode;
using testing::ReferenceEncode;

// The name only labels a failing assertion; the tests pick signals by their position in the list.
struct Signal {
    std::string name;
    std::vector<int16_t> samples;
};

// Signals that drive the codec into its corners: steps that must grow to the top of the table,
// clamping at both rails, long stretches where the index sinks to 0.
std::vector<Signal> MakeSignals(int n, uint32_t seed) {
    // Noise and hiss draw from this one generator in turn for each sample, so with the same seed a
    // shorter request gives the opening samples of a longer one. Reordering the draws changes both
    // signals.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> full(-32768, 32767);
    std::uniform_int_distribution<int> small(-40, 40);
    // The order is relied on: [0] is the full-scale noise and [4] the sine that later tests take
    // by number. The pushes below use the same positions.
    std::vector<Signal> s = {{"noise", {}}, {"square", {}},   {"silence", {}},
                             {"rails", {}}, {"sine", {}},     {"hiss", {}},
                             {"ramp", {}},  {"impulses", {}}, {"chirp", {}}};
    for (int i = 0; i < n; ++i) {
        s[0].samples.push_back(static_cast<int16_t>(full(rng)));
        s[1].samples.push_back((i / 7) % 2 ? int16_t{32767} : int16_t{-32768});
        s[2].samples.push_back(0);
        s[3].samples.push_back(i % 2 ? int16_t{-32768} : int16_t{32767});
        s[4].samples.push_back(static_cast<int16_t>(std::lround(30000 * std::sin(i * 0.07))));
        s[5].samples.push_back(static_cast<int16_t>(small(rng)));
        // Climbs 97 per sample and wraps from the top rail to the bottom: i = 675 gives 32707, i =
        // 676 gives -32732, a jump of nearly the whole range.
        s[6].samples.push_back(static_cast<int16_t>(-32768 + (i * 97) % 65536));
        s[7].samples.push_back(i % 113 == 0 ? int16_t{-32768} : int16_t{0});
        // The constant is a double and comes first, so i * i is never formed as an int. The phase
        // grows with the square of i, which makes the pitch rise steadily.
        s[8].samples.push_back(
            static_cast<int16_t>(std::lround(32767 * std::sin(0.00002 * i * i))));
    }
    return s;
}

// A length beyond the end gives the whole vector, so the iterator can't run past it. The tests
// here ask for less than they generated, which keeps their n equal to the length really coded.
std::vector<int16_t> Prefix(const std::vector<int16_t>& v, size_t n) {
    return {v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(n, v.size()))};
}

TEST(ImaAdpcmTables, AreTheStandardOnes) {
    EXPECT_EQ(ImaAdpcm::StepTable.front(), 7);
    EXPECT_EQ(ImaAdpcm::StepTable[1], 8);
    EXPECT_EQ(ImaAdpcm::StepTable[44], 494);
    EXPECT_EQ(ImaAdpcm::StepTable[87], 29794);
    EXPECT_EQ(ImaAdpcm::StepTable.back(), 32767);
    // Strictly rising, so a higher index means a coarser step; the index adjustments rest on that.
    for (size_t i = 1; i < ImaAdpcm::StepTable.size(); ++i) {
        EXPECT_LT(ImaAdpcm::StepTable[i - 1], ImaAdpcm::StepTable[i]) << i;
    }
    // Bit 3 of a code is its sign and doesn't affect the step, hence two equal halves. Magnitudes
    // 0 to 3 lower the index by one, and 4 to 7 raise it by 2, 4, 6 and 8.
    const std::array<int, 16> adjust = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
    EXPECT_EQ(ImaAdpcm::IndexTable, adjust);
}

// Every block size from 8 to 300 (odd ones too) and lengths around block boundaries.
TEST(ImaAdpcmCodec, MatchesPlainCodecForEveryBlockSizeAndBoundaryLength) {
    const std::vector<Signal> signals = MakeSignals(1400, 1);
    for (int b = 8; b <= 300; ++b) {
        // Samples in a full block: one in the 4-byte header plus two in each of the other b - 4
        // bytes, 1 + 2 * (b - 4). That is 9 for b = 8 and 505 for b = 256.
        const size_t per = static_cast<size_t>(2 * b - 7);
        // per - 1 leaves an odd number of codes, so the last byte is half used; per + 1 opens a
        // second block with only a header, and per + 2 adds one code to it. The fixed lengths 505
        // to 1011 are the same edges for 256-byte blocks and plain lengths for other sizes.
        for (size_t n :
             {size_t{0}, size_t{1}, size_t{2}, size_t{3}, per - 1, per, per + 1, per + 2, 2 * per,
              2 * per + 1, size_t{505}, size_t{506}, size_t{1010}, size_t{1011}}) {
            for (const Signal& sig : signals) {
                const std::vector<int16_t> in = Prefix(sig.samples, n);
                const std::vector<uint8_t> expected = ReferenceEncode(in, b);
                const std::vector<uint8_t> actual = ImaAdpcm::EncodeMono(in, b);
                // Stops at the first difference in the bytes, so the decoders below work on
                // identical input and a mismatch there can't come from the encoder.
                ASSERT_EQ(actual, expected) << sig.name << " B=" << b << " n=" << in.size();
                const int total = static_cast<int>(in.size());
                ASSERT_EQ(ImaAdpcm::DecodeMono(actual, total, b),
                          ReferenceDecode(expected, total, b))
                    << sig.name << " B=" << b << " n=" << in.size();
            }
        }
    }
}

TEST(ImaAdpcmCodec, MatchesPlainCodecOnLongRandomSignals) {
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        // The generator has a fixed seed, so block sizes and lengths repeat from run to run and a
        // failure can be reproduced from the printed B and n.
        const int b = std::uniform_int_distribution<int>(8, 2048)(rng);
        const int n = std::uniform_int_distribution<int>(0, 60000)(rng);
        for (const Signal& sig : MakeSignals(n, static_cast<uint32_t>(round))) {
            const std::vector<uint8_t> expected = ReferenceEncode(sig.samples, b);
            const std::vector<uint8_t> actual = ImaAdpcm::EncodeMono(sig.samples, b);
            ASSERT_EQ(actual, expected) << sig.name << " B=" << b << " n=" << n;
            ASSERT_EQ(ImaAdpcm::DecodeMono(actual, n, b), ReferenceDecode(expected, n, b))
                << sig.name << " B=" << b << " n=" << n;
        }
    }
}

// Whole blocks go through the codec several at a time (the encoder guessing where the carried
// step index lands and keeping a block only when the guess holds), the rest one at a time: every
// count of whole blocks up to a few groups, with partial last blocks, odd code counts, and data or
// totals cut anywhere past the grouped blocks, must give the plain codec's bytes and samples.
TEST(ImaAdpcmCodec, GroupedBlocksMatchPlainCodecAtEveryGroupBoundary) {
    std::mt19937 rng(23);
    for (int b : {8, 40, 68, 69, 100, 256, 257, 511}) {
        const size_t per = static_cast<size_t>(2 * b - 7);
        // Eleven blocks of samples cover the longest case below: 10 * per + (per - 1) is one less
        // than 11 * per.
        const std::vector<Signal> signals = MakeSignals(static_cast<int>(per * 11), 5);
        for (size_t blocks = 0; blocks <= 10; ++blocks) {
            // Respectively: the data ends on a block edge, with a lone header, with a header and
            // one code, about halfway through a block, and one code short of a full block.
            for (size_t extra : {size_t{0}, size_t{1}, size_t{2}, per / 2, per - 1}) {
                const size_t n = blocks * per + extra;
                for (const Signal& sig : signals) {
                    const std::vector<int16_t> in = Prefix(sig.samples, n);
                    const std::vector<uint8_t> expected = ReferenceEncode(in, b);
                    const std::vector<uint8_t> actual = ImaAdpcm::EncodeMono(in, b);
                    ASSERT_EQ(actual, expected) << sig.name << " B=" << b << " n=" << n;
                    const int total = static_cast<int>(n);
                    ASSERT_EQ(ImaAdpcm::DecodeMono(actual, total, b),
                              ReferenceDecode(expected, total, b))
                        << sig.name << " B=" << b << " n=" << n;
                    // Fewer samples asked for than the data holds, or data cut short.
                    const int fewer = std::uniform_int_distribution<int>(0, total)(rng);
                    ASSERT_EQ(ImaAdpcm::DecodeMono(actual, fewer, b),
                              ReferenceDecode(expected, fewer, b))
                        << sig.name << " B=" << b << " n=" << n << " total=" << fewer;
                    // The cut may fall at any byte from 0 to the full size, so it can empty the
                    // data or split a header. The total stays as it was, and both decoders must
                    // fill the rest alike.
                    const std::vector<uint8_t> cut(
                        actual.begin(),
                        actual.begin() + std::uniform_int_distribution<std::ptrdiff_t>(
                                             0, static_cast<std::ptrdiff_t>(actual.size()))(rng));
                    ASSERT_EQ(ImaAdpcm::DecodeMono(cut, total, b), ReferenceDecode(cut, total, b))
                        << sig.name << " B=" << b << " n=" << n << " cut=" << cut.size();
                }
            }
        }
    }
}

// Random samples of random lengths, each sample drawn afresh, at the file's own block size.
TEST(ImaAdpcmCodec, GroupedBlocksMatchPlainCodecOnRandomInput) {
    std::mt19937 rng(29);
    for (int round = 0; round < 200; ++round) {
        const int n = std::uniform_int_distribution<int>(0, 6000)(rng);
        const int amplitude = std::uniform_int_distribution<int>(1, 32767)(rng);
        // The range reaches one further down than up, as int16_t does: amplitude 32767 gives
        // -32768 to 32767, and amplitude 1 gives -2 to 1.
        std::uniform_int_distribution<int> sample(-amplitude - 1, amplitude);
        std::vector<int16_t> in(static_cast<size_t>(n));
        for (int16_t& x : in) x = static_cast<int16_t>(sample(rng));
        const std::vector<uint8_t> expected = ReferenceEncode(in, 256);
        const std::vector<uint8_t> actual = ImaAdpcm::EncodeMono(in, 256);
        ASSERT_EQ(actual, expected) << "round " << round << " n=" << n;
        ASSERT_EQ(ImaAdpcm::DecodeMono(actual, n, 256), ReferenceDecode(expected, n, 256))
            << "round " << round << " n=" << n;
    }
}

// Foreign or damaged data: any header byte, index bytes above 88, totals that do not match the
// data, data cut anywhere (inside a header too).
TEST(ImaAdpcmCodec, DecodesArbitraryBytesLikePlainCodec) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3000; ++round) {
        // Sizes from -3 to 7 are included on purpose: they take the path where the decoder falls
        // back to 256-byte blocks.
        const int b = std::uniform_int_distribution<int>(-3, 80)(rng);
        std::vector<uint8_t> data(std::uniform_int_distribution<size_t>(0, 700)(rng));
        for (uint8_t& x : data) x = static_cast<uint8_t>(byte(rng));
        // At most 700 bytes hold fewer than 1400 samples, since a block of b bytes carries 2 * b -
        // 7. Totals near 1600 therefore always outrun the data, while 0 and the negative ones ask
        // for nothing.
        const int total = std::uniform_int_distribution<int>(-2, 1600)(rng);
        ASSERT_EQ(ImaAdpcm::DecodeMono(data, total, b), ReferenceDecode(data, total, b))
            << "round " << round << " B=" << b << " total=" << total << " len=" << data.size();
    }
}

TEST(ImaAdpcmCodec, TracksASineClosely) {
    std::vector<int16_t> in(8000);
    for (size_t i = 0; i < in.size(); ++i) {
        in[i] = static_cast<int16_t>(
            std::lround(10000 * std::sin(2 * std::numbers::pi * 440 * i / 16000.0)));
    }
    const std::vector<int16_t> out =
        ImaAdpcm::DecodeMono(ImaAdpcm::EncodeMono(in, 256), static_cast<int>(in.size()), 256);
    // The mean is bounded, not the peak: coding starts at index 0 with a step of 7, so the output
    // may lag behind the sine until the step has grown.
    double error = 0;
    for (size_t i = 0; i < in.size(); ++i) error += std::abs(in[i] - out[i]);
    EXPECT_LT(error / in.size(), 200.0);  // 2 % of the amplitude
}

TEST(ImaAdpcmCodec, KeepsEveryBlocksFirstSampleExactly) {
    for (const int16_t value : {int16_t{0}, int16_t{1234}, int16_t{-32768}, int16_t{32767}}) {
        const std::vector<int16_t> in(3000, value);
        const std::vector<int16_t> out =
            ImaAdpcm::DecodeMono(ImaAdpcm::EncodeMono(in, 256), 3000, 256);
        // 505 samples per 256-byte block puts the headers at samples 0, 505, ... 2525. A header
        // stores its sample in full, so these come back exact, at both rails too, whatever the
        // codes before them lost.
        for (size_t start = 0; start < in.size(); start += 505) {
            EXPECT_EQ(out[start], value) << "block at " << start;
        }
    }
}

TEST(ImaAdpcmCodec, StepIndexCarriesIntoTheNextBlockHeader) {
    // 505 samples fill the first block and the 506th becomes the header of the second, so exactly
    // two index bytes can be looked at.
    const std::vector<int16_t> loud = MakeSignals(506, 3)[0].samples;
    const std::vector<uint8_t> data = ImaAdpcm::EncodeMono(loud, 256);
    ASSERT_EQ(data.size(), 512u);
    // Byte 2 of a header is the step index. Encoding starts at 0, and the second block must take
    // over the index the first one ended with instead of starting at 0 again.
    EXPECT_EQ(data[2], 0);
    EXPECT_GT(data[256 + 2], 40);  // noise at full scale drives the index up
}

TEST(ImaAdpcmCodec, OneSampleIsOneBlockOfHeaderOnly) {
    const std::vector<int16_t> in = {-12345};
    const std::vector<uint8_t> data = ImaAdpcm::EncodeMono(in, 256);
    ASSERT_EQ(data.size(), 256u);
    // The sample is stored low byte first: -12345 is 0xCFC7 as 16 bits, giving 0xC7 and then 0xCF.
    EXPECT_EQ(data[0], static_cast<uint8_t>(-12345 & 0xFF));
    EXPECT_EQ(data[1], static_cast<uint8_t>((-12345 >> 8) & 0xFF));
    // A partial block is still written at full size, with zeros in place of the missing codes.
    for (size_t i = 2; i < data.size(); ++i) ASSERT_EQ(data[i], 0) << i;
    EXPECT_EQ(ImaAdpcm::DecodeMono(data, 1, 256), in);
}

TEST(ImaAdpcmCodec, SampleAfterAFullBlockStartsASecondBlockOfHeaderOnly) {
    std::vector<int16_t> in = MakeSignals(506, 5)[4].samples;
    const std::vector<uint8_t> data = ImaAdpcm::EncodeMono(in, 256);
    ASSERT_EQ(data.size(), 512u);
    // Byte 258 is left out of these checks because it holds the index carried over from the first
    // block, which needn't be 0.
    EXPECT_EQ(static_cast<int16_t>(data[256] | (data[257] << 8)), in[505]);
    EXPECT_EQ(data[259], 0);
    for (size_t i = 260; i < data.size(); ++i) ASSERT_EQ(data[i], 0) << i;
    EXPECT_EQ(ImaAdpcm::DecodeMono(data, 506, 256)[505], in[505]);
}

TEST(ImaAdpcmCodec, OddCodeCountLeavesLastHighNibbleZeroAndUnread) {
    // 504 samples: a header sample and 503 codes, the last one alone in byte 255.
    std::vector<int16_t> in = MakeSignals(504, 9)[0].samples;
    const std::vector<uint8_t> data = ImaAdpcm::EncodeMono(in, 256);
    ASSERT_EQ(data.size(), 256u);
    // Codes fill the low nibble first. 502 codes take bytes 4 to 254, and the 503rd sits in the
    // low half of byte 255, so the high half has no code to hold.
    EXPECT_EQ(data[255] & 0xF0, 0);
    const std::vector<int16_t> out = ImaAdpcm::DecodeMono(data, 504, 256);
    EXPECT_EQ(out.size(), 504u);
    EXPECT_EQ(out, ReferenceDecode(data, 504, 256));
}

TEST(ImaAdpcmCodec, IndexByteAbove88IsReadAs88) {
    std::vector<uint8_t> data(64);
    for (size_t i = 4; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37);
    data[2] = 88;
    // 100 samples stay inside one 64-byte block, which holds 121, so the index byte changed below
    // is the only one read and the outputs may be compared whole.
    const std::vector<int16_t> capped = ImaAdpcm::DecodeMono(data, 100, 64);
    for (const int raw : {89, 120, 255}) {
        data[2] = static_cast<uint8_t>(raw);
        EXPECT_EQ(ImaAdpcm::DecodeMono(data, 100, 64), capped) << raw;
    }
}

TEST(ImaAdpcmCodec, TruncatedDataLeavesTrailingZeros) {
    const std::vector<int16_t> in = MakeSignals(2000, 13)[4].samples;
    std::vector<uint8_t> data = ImaAdpcm::EncodeMono(in, 256);
    const std::vector<int16_t> whole = ImaAdpcm::DecodeMono(data, 2000, 256);
    data.resize(256 + 100);  // one block and 96 code bytes of the second
    const std::vector<int16_t> cut = ImaAdpcm::DecodeMono(data, 2000, 256);
    ASSERT_EQ(cut.size(), 2000u);
    // The first block gives 505 samples, the second its header sample and two for each of its 96
    // code bytes: 698 in all. Samples from 698 on have no data.
    const size_t decoded = 505 + 1 + 2 * 96;
    for (size_t i = 0; i < decoded; ++i) ASSERT_EQ(cut[i], whole[i]) << i;
    for (size_t i = decoded; i < cut.size(); ++i) ASSERT_EQ(cut[i], 0) << i;
}

TEST(ImaAdpcmCodec, BlockSizeBelow8Means256) {
    const std::vector<int16_t> in = MakeSignals(1200, 17)[4].samples;
    const std::vector<uint8_t> standard = ImaAdpcm::EncodeMono(in, 256);
    for (const int b : {7, 4, 1, 0, -1, -1000}) {
        const std::vector<uint8_t> data = ImaAdpcm::EncodeMono(in, b);
        EXPECT_EQ(data, standard) << b;
        EXPECT_EQ(ImaAdpcm::DecodeMono(data, 1200, b), ImaAdpcm::DecodeMono(standard, 1200, 256))
            << b;
    }
    // 8 is the smallest size taken as given. It holds 9 samples per block, so 1200 samples need
    // 134 blocks, rounded up, or 1072 bytes.
    EXPECT_EQ(ImaAdpcm::EncodeMono(in, 8).size(), 8u * ((1200 + 8) / 9));
}

TEST(ImaAdpcmCodec, NonPositiveTotalDecodesToNothing) {
    const std::vector<uint8_t> data = ImaAdpcm::EncodeMono(std::vector<int16_t>(600, 5), 256);
    EXPECT_TRUE(ImaAdpcm::DecodeMono(data, 0, 256).empty());
    EXPECT_TRUE(ImaAdpcm::DecodeMono(data, -5, 256).empty());
}

TEST(ImaAdpcmDecodeNibble, UpdatesStateAndStopsWritingAtTotal) {
    // One entry more than the total of 2 passed below, so a write past the total would replace the
    // last 99 without leaving the vector.
    std::vector<int16_t> out(3, 99);
    int predictor = 100, index = 10, step = ImaAdpcm::StepTable[10], pos = 1;
    // code 0x5 with step 19: 19/8 + 19 + 19/4 = 2 + 19 + 4 = 25 up; index + 4.
    ImaAdpcm::DecodeNibble(0x5, predictor, index, step, out, pos, 2);
    EXPECT_EQ(predictor, 125);
    EXPECT_EQ(index, 14);
    EXPECT_EQ(step, ImaAdpcm::StepTable[14]);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(out[1], 125);
    // At total: state still advances, nothing is written.
    ImaAdpcm::DecodeNibble(0x8, predictor, index, step, out, pos, 2);
    // 0x8 is the sign bit with magnitude 0, so only step / 8 is subtracted: 28 / 8 = 3 takes the
    // predictor from 125 to 122, and the index drops by one.
    EXPECT_EQ(predictor, 125 - (ImaAdpcm::StepTable[14] >> 3));
    EXPECT_EQ(index, 13);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(out[2], 99);
}

TEST(ImaAdpcmDecodeNibble, ClampsPredictorAndIndex) {
    std::vector<int16_t> out(2);
    // Code 0x7 at step 32767 adds 4095 + 32767 + 16383 + 8191 = 61436, far above the int16_t
    // range, so the predictor stops at 32767. The index would become 96 and stays at 88, the last
    // entry of the step table.
    int predictor = 32000, index = 88, step = 32767, pos = 0;
    ImaAdpcm::DecodeNibble(0x7, predictor, index, step, out, pos, 2);
    EXPECT_EQ(predictor, 32767);
    EXPECT_EQ(index, 88);
    // The state is set anew for the downward code 0xF, but pos runs on, so this sample lands in
    // out[1]. Each part of the step is cut to an integer by itself: 7 / 8 = 0, 7, 7 / 2 = 3 and 7
    // / 4 = 1.
    predictor = -32000;
    index = 0;
    step = 7;
    ImaAdpcm::DecodeNibble(0xF, predictor, index, step, out, pos, 2);
    EXPECT_EQ(predictor, -32000 - (0 + 7 + 3 + 1));
    EXPECT_EQ(index, 8);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32011);
}

}  // namespace
}  // namespace farm
