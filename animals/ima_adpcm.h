#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace farm {

/// Mono IMA ADPCM in blocks: a 4-byte header (first sample, step index, 0) then packed 4-bit codes,
/// the earlier sample in the low nibble.
class ImaAdpcm {
  public:
    static constexpr std::array<int, 89> StepTable = {
        7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
        25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
        88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
        307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
        1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
        3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
        12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static constexpr std::array<int, 16> IndexTable = {-1, -1, -1, -1, 2, 4, 6, 8,
                                                       -1, -1, -1, -1, 2, 4, 6, 8};

    /// Block sizes below this are replaced by DefaultBlockSize, in both directions.
    static constexpr int MinBlockSize = 8;
    static constexpr int DefaultBlockSize = 256;

    /// The block size actually used for `blockSize`.
    static int EffectiveBlockSize(int blockSize) {
        return blockSize < MinBlockSize ? DefaultBlockSize : blockSize;
    }
    /// Samples held by one full block of `blockSize` bytes (after the size rule): 2B - 7.
    static int64_t SamplesPerBlock(int blockSize) {
        return 2 * static_cast<int64_t>(EffectiveBlockSize(blockSize)) - 7;
    }
    /// Blocks needed for `sampleCount` samples (0 for none).
    static int64_t BlockCountFor(int64_t sampleCount, int blockSize);

    /// The block stream for `samples` (no file header); the step index carries over between
    /// blocks and the last block is padded with zero bytes.
    static std::vector<uint8_t> EncodeMono(std::span<const int16_t> samples, int blockSize);

    /// Exactly `totalSamples` samples (none when not positive); samples the data does not reach
    /// stay 0.
    static std::vector<int16_t> DecodeMono(std::span<const uint8_t> adpcm, int totalSamples,
                                           int blockSize);

    /// One decoding step: updates predictor, index and step, and writes the new predictor to
    /// out[outPos++] while outPos < totalSamples (and inside `out`).
    static void DecodeNibble(int code, int& predictor, int& index, int& step,
                             std::span<int16_t> out, int& outPos, int totalSamples);
};

}  // namespace farm
