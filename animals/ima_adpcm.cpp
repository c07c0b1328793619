#include "animals/ima_adpcm.h"

#include <algorithm>
#include <cstdlib>

namespace farm {
namespace {

constexpr int MaxIndex = 88;
constexpr int IndexCount = MaxIndex + 1;

// Everything the encoder needs for one step index. With m = |diff|, the sequential "m >= step,
// m >= step/2, m >= step/4" tests of IMA ADPCM give the largest magnitude code q whose threshold is
// <= m, the thresholds being the sums of step, step/2 and step/4 picked by the bits of q (they grow
// strictly with q): seven independent compares instead of a chain of three compare-and-subtract
// steps. The reconstructed difference is then step/8 + threshold[q], signed by the code's sign bit.
struct alignas(128) StepRow {
    int32_t threshold[8];
    int32_t delta[16];      // by 4-bit code
    int32_t nextOffset[8];  // byte offset of the next index's row in the table, by magnitude code
};

// One decoding entry per (index, 4-bit code): the signed difference and the next row's offset.
struct DecodeEntry {
    int32_t delta;
    int32_t nextBase;  // next index * 16
};

constexpr int ThresholdOf(int step, int q) {
    return ((q & 4) ? step : 0) + ((q & 2) ? step >> 1 : 0) + ((q & 1) ? step >> 2 : 0);
}

constexpr int NextIndex(int index, int code) {
    return std::clamp(index + ImaAdpcm::IndexTable[code], 0, MaxIndex);
}

struct Tables {
    StepRow rows[IndexCount];
    DecodeEntry decode[IndexCount * 16];
    // 256 x the index after a whole code byte, by index * 256 + byte: the decoder's index chain
    // is then one load per two samples with nothing to compute between loads.
    uint16_t byteNextRow[IndexCount * 256];
};

constexpr Tables MakeTables() {
    Tables t{};
    for (int i = 0; i < IndexCount; ++i) {
        const int step = ImaAdpcm::StepTable[i];
        for (int q = 0; q < 8; ++q) {
            const int delta = (step >> 3) + ThresholdOf(step, q);
            t.rows[i].threshold[q] = ThresholdOf(step, q);
            t.rows[i].delta[q] = delta;
            t.rows[i].delta[q + 8] = -delta;
            t.rows[i].nextOffset[q] = NextIndex(i, q) * static_cast<int>(sizeof(StepRow));
            t.decode[i * 16 + q] = {delta, NextIndex(i, q) * 16};
            t.decode[i * 16 + q + 8] = {-delta, NextIndex(i, q + 8) * 16};
        }
    }
    for (int i = 0; i < IndexCount; ++i) {
        for (int byte = 0; byte < 256; ++byte) {
            t.byteNextRow[i * 256 + byte] =
                static_cast<uint16_t>(NextIndex(NextIndex(i, byte & 15), byte >> 4) * 256);
        }
    }
    return t;
}

constexpr Tables kTables = MakeTables();

inline int ClampSample(int v) {
    return std::clamp(v, -32768, 32767);
}

// Clamping is rare in real audio, so it is taken out of the predictor's dependency chain: the
// common case costs one add and a well-predicted branch instead of two dependent selects.
inline int AddClamped(int predictor, int delta) {
    const int v = predictor + delta;
    if (static_cast<unsigned>(v + 32768) > 65535u) [[unlikely]]
        return v < 0 ? -32768 : 32767;
    return v;
}

// Encodes one sample against the predictor and moves `row` to the next index; returns the code.
inline int EncodeSample(int sample, int& predictor, const StepRow*& row) {
    const int diff = sample - predictor;
    const int sign = diff >> 31;  // 0 or -1
    const int m = (diff ^ sign) - sign;
    const int32_t* t = row->threshold;
    // The thresholds m falls short of, each as the sign of m - t (a subtract and a shift, where a
    // compare would also need a flag turned into a number), summed as a tree: only the adds form
    // the dependency chain.
    const auto below = [m](int32_t threshold) {
        return static_cast<int>(static_cast<uint32_t>(m - threshold) >> 31);
    };
    const int q = 7 - ((((below(t[1]) + below(t[2])) + (below(t[3]) + below(t[4]))) +
                        ((below(t[5]) + below(t[6])) + below(t[7]))));
    const int code = q | (sign & 8);
    predictor = AddClamped(predictor, row->delta[code]);
    // A byte offset, not an index: no multiply on the chain that leads to the next thresholds.
    row = reinterpret_cast<const StepRow*>(reinterpret_cast<const char*>(kTables.rows) +
                                           row->nextOffset[q]);
    return code;
}

inline int16_t ReadInt16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

// A whole block that fits both the data and the output: no bounds to check per sample.
inline void DecodeFullBlock(const uint8_t* codes, int codeBytes, int predictor, int index,
                            int16_t* out) {
    size_t row = static_cast<size_t>(index) * 256;
    for (int i = 0; i < codeBytes; ++i) {
        const size_t byte = codes[i];
        const DecodeEntry lo = kTables.decode[(row >> 4) + (byte & 15)];
        const DecodeEntry hi = kTables.decode[lo.nextBase + (byte >> 4)];
        row = kTables.byteNextRow[row + byte];
        predictor = AddClamped(predictor, lo.delta);
        out[0] = static_cast<int16_t>(predictor);
        predictor = AddClamped(predictor, hi.delta);
        out[1] = static_cast<int16_t>(predictor);
        out += 2;
    }
}

// Several whole blocks at once, byte by byte in step: each block's chain of index and predictor is
// a few dependent loads and adds per sample, and the blocks' chains overlap in the pipeline, so the
// index needs no table of its own per byte. Block l's codes start at codes + l * codeStride, its
// samples (after the header's) at out + l * outStride. With the strides fixed at compile time
// (Block > 0) every lane is addressed off the same two pointers, which leaves the registers to the
// lanes' own chains.
template <int Lanes, int Block>
void DecodeFullBlocks(const uint8_t* codes, int64_t codeStride, int codeBytes,
                      const int* predictors, const int* indexes, int16_t* out, int64_t outStride) {
    if constexpr (Block > 0) {
        codeStride = Block;
        outStride = 2 * Block - 7;
        codeBytes = Block - 4;
    }
    unsigned row[Lanes];
    int predictor[Lanes];
    for (int l = 0; l < Lanes; ++l) {
        row[l] = static_cast<unsigned>(indexes[l]) * 16;
        predictor[l] = predictors[l];
    }
    for (int i = 0; i < codeBytes; ++i, ++codes, out += 2) {
#pragma GCC unroll 8
        for (int l = 0; l < Lanes; ++l) {
            const unsigned byte = codes[l * codeStride];
            const DecodeEntry lo = kTables.decode[row[l] + (byte & 15)];
            const DecodeEntry hi = kTables.decode[static_cast<unsigned>(lo.nextBase) + (byte >> 4)];
            row[l] = static_cast<unsigned>(hi.nextBase);
            const int a = predictor[l] + lo.delta;
            const int b = a + hi.delta;
            int16_t* o = out + l * outStride;
            // One test for both samples: clamping is rare, and then done step by step.
            if ((static_cast<unsigned>(a + 32768) | static_cast<unsigned>(b + 32768)) > 65535u)
                [[unlikely]] {
                const int first = AddClamped(predictor[l], lo.delta);
                o[0] = static_cast<int16_t>(first);
                predictor[l] = AddClamped(first, hi.delta);
            } else {
                o[0] = static_cast<int16_t>(a);
                predictor[l] = b;
            }
            o[1] = static_cast<int16_t>(predictor[l]);
        }
    }
}

// Encodes `Lanes` whole blocks' codes in step, each from its own first sample and starting row;
// `rows` ends at each block's final row.
template <int Lanes>
void EncodeFullBlocks(const int16_t* const* firsts, uint8_t* const* codes, int codeBytes,
                      const StepRow** rows) {
    int predictor[Lanes];
    const StepRow* row[Lanes];
    for (int l = 0; l < Lanes; ++l) {
        predictor[l] = firsts[l][0];
        row[l] = rows[l];
    }
    for (int i = 0; i < codeBytes; ++i) {
        int lo[Lanes];
#pragma GCC unroll 8
        for (int l = 0; l < Lanes; ++l)
            lo[l] = EncodeSample(firsts[l][1 + 2 * i], predictor[l], row[l]);
#pragma GCC unroll 8
        for (int l = 0; l < Lanes; ++l) {
            const int hi = EncodeSample(firsts[l][2 + 2 * i], predictor[l], row[l]);
            codes[l][i] = static_cast<uint8_t>(lo[l] | (hi << 4));
        }
    }
    for (int l = 0; l < Lanes; ++l) rows[l] = row[l];
}

inline void WriteHeader(uint8_t* dst, int first, const StepRow* row) {
    dst[0] = static_cast<uint8_t>(first & 0xFF);
    dst[1] = static_cast<uint8_t>((first >> 8) & 0xFF);
    dst[2] = static_cast<uint8_t>(row - kTables.rows);
    dst[3] = 0;
}

// The step index carried from block to block is the one thing a block needs from the one before.
// It is guessed by encoding only the tail of the block before, from a state read off the samples
// (the predictor at the sample, the step near the last difference): encoders started from nearby
// states often meet within a few dozen samples. A guess is only ever used when proved right.
constexpr int kGuessTail = 64;
// Two blocks in step: more lanes would mostly run past a wrong guess.
constexpr int kEncodeLanes = 2;

template <int Lanes>
void GuessEndRows(const int16_t* const* blockEnds, const StepRow** rows) {
    int predictor[Lanes];
    const StepRow* row[Lanes];
    for (int l = 0; l < Lanes; ++l) {
        const int16_t* s = blockEnds[l] - kGuessTail;
        predictor[l] = s[-1];
        const int diff = std::abs(s[-1] - s[-2]);
        const auto* step =
            std::lower_bound(ImaAdpcm::StepTable.begin(), ImaAdpcm::StepTable.end() - 1, diff);
        row[l] = &kTables.rows[step - ImaAdpcm::StepTable.begin()];
    }
    for (int i = -kGuessTail; i < 0; ++i) {
#pragma GCC unroll 8
        for (int l = 0; l < Lanes; ++l) EncodeSample(blockEnds[l][i], predictor[l], row[l]);
    }
    for (int l = 0; l < Lanes; ++l) rows[l] = row[l];
}

// Whole blocks from `blk` on, `Lanes` at a time: the first from the known row, the others from
// guessed ones. Every block up to the first wrong guess is final; returns how many, and leaves
// `row` at the index the next block starts with.
template <int Lanes>
int64_t EncodeAhead(const int16_t* src, uint8_t* out, int64_t blk, int64_t perBlock, int64_t b,
                    const StepRow*& row) {
    const int16_t* firsts[Lanes];
    const int16_t* ends[Lanes];
    uint8_t* codes[Lanes];
    const StepRow* starts[Lanes];
    const StepRow* finals[Lanes];
    for (int l = 0; l < Lanes; ++l) {
        firsts[l] = src + (blk + l) * perBlock;
        ends[l] = firsts[l] + perBlock;
        codes[l] = out + (blk + l) * b + 4;
    }
    starts[0] = row;
    GuessEndRows<Lanes - 1>(ends, starts + 1);
    for (int l = 0; l < Lanes; ++l) {
        WriteHeader(codes[l] - 4, firsts[l][0], starts[l]);
        finals[l] = starts[l];
    }
    EncodeFullBlocks<Lanes>(firsts, codes, static_cast<int>(b - 4), finals);
    int done = 1;
    while (done < Lanes && finals[done - 1] == starts[done]) ++done;
    row = finals[done - 1];
    return done;
}

}  // namespace

int64_t ImaAdpcm::BlockCountFor(int64_t sampleCount, int blockSize) {
    if (sampleCount <= 0) return 0;
    const int64_t perBlock = SamplesPerBlock(blockSize);
    return (sampleCount + perBlock - 1) / perBlock;
}

std::vector<uint8_t> ImaAdpcm::EncodeMono(std::span<const int16_t> samples, int blockSize) {
    const int64_t b = EffectiveBlockSize(blockSize);
    const int64_t perBlock = SamplesPerBlock(blockSize);
    const int64_t n = static_cast<int64_t>(samples.size());
    const int64_t blocks = BlockCountFor(n, blockSize);
    std::vector<uint8_t> out(static_cast<size_t>(blocks * b));

    const StepRow* row = &kTables.rows[0];  // the index starts at 0 and carries over blocks
    int64_t blk = 0;
    if (perBlock > 2 * kGuessTail) {
        const int64_t full = n / perBlock;
        while (blk + kEncodeLanes <= full)
            blk += EncodeAhead<kEncodeLanes>(samples.data(), out.data(), blk, perBlock, b, row);
    }
    const int16_t* src = samples.data() + blk * perBlock;
    for (; blk < blocks; ++blk) {
        uint8_t* dst = out.data() + blk * b;
        const int64_t k = std::min(perBlock, n - blk * perBlock);
        int predictor = src[0];
        dst[0] = static_cast<uint8_t>(predictor & 0xFF);
        dst[1] = static_cast<uint8_t>((predictor >> 8) & 0xFF);
        dst[2] = static_cast<uint8_t>(row - kTables.rows);
        dst[3] = 0;
        uint8_t* codes = dst + 4;
        const int64_t codeCount = k - 1;
        const int16_t* s = src + 1;
        for (int64_t i = 0; i + 1 < codeCount; i += 2) {
            const int lo = EncodeSample(s[i], predictor, row);
            const int hi = EncodeSample(s[i + 1], predictor, row);
            *codes++ = static_cast<uint8_t>(lo | (hi << 4));
        }
        if (codeCount & 1)
            *codes = static_cast<uint8_t>(EncodeSample(s[codeCount - 1], predictor, row));
        src += k;
    }
    return out;
}

void ImaAdpcm::DecodeNibble(int code, int& predictor, int& index, int& step, std::span<int16_t> out,
                            int& outPos, int totalSamples) {
    code &= 15;
    int diff = step >> 3;
    if (code & 4) diff += step;
    if (code & 2) diff += step >> 1;
    if (code & 1) diff += step >> 2;
    predictor = ClampSample((code & 8) ? predictor - diff : predictor + diff);
    index = std::clamp(index + IndexTable[code], 0, MaxIndex);
    step = StepTable[index];
    if (outPos >= 0 && outPos < totalSamples && static_cast<size_t>(outPos) < out.size()) {
        out[outPos++] = static_cast<int16_t>(predictor);
    }
}

std::vector<int16_t> ImaAdpcm::DecodeMono(std::span<const uint8_t> adpcm, int totalSamples,
                                          int blockSize) {
    const int total = std::max(0, totalSamples);
    std::vector<int16_t> out(static_cast<size_t>(total));
    const int64_t b = EffectiveBlockSize(blockSize);
    const int64_t perBlock = SamplesPerBlock(blockSize);
    const int64_t len = static_cast<int64_t>(adpcm.size());
    const uint8_t* data = adpcm.data();

    // Whole blocks that fit both the data and the output, several at once: each starts from its
    // own header, so they decode in step.
    constexpr int Lanes = 4;
    const int64_t fullInData = len / b;
    const int64_t fullInOut = total / perBlock;
    const int64_t full = std::min(fullInData, fullInOut) / Lanes * Lanes;
    for (int64_t blk = 0; blk < full; blk += Lanes) {
        int predictors[Lanes], indexes[Lanes];
        for (int l = 0; l < Lanes; ++l) {
            const uint8_t* block = data + (blk + l) * b;
            predictors[l] = ReadInt16(block);
            indexes[l] = std::min<int>(block[2], MaxIndex);
            out[static_cast<size_t>((blk + l) * perBlock)] = static_cast<int16_t>(predictors[l]);
        }
        const uint8_t* codes = data + blk * b + 4;
        int16_t* first = out.data() + blk * perBlock + 1;
        if (b == DefaultBlockSize)
            DecodeFullBlocks<Lanes, DefaultBlockSize>(codes, 0, 0, predictors, indexes, first, 0);
        else
            DecodeFullBlocks<Lanes, 0>(codes, b, static_cast<int>(b - 4), predictors, indexes,
                                       first, perBlock);
    }

    int pos = static_cast<int>(full * perBlock);
    for (int64_t o = full * b; o + 4 <= len && pos < total; o += b) {
        const uint8_t* block = data + o;
        int predictor = ReadInt16(block);
        int index = std::min<int>(block[2], MaxIndex);
        out[pos++] = static_cast<int16_t>(predictor);
        const int64_t end = std::min(o + b, len);
        if (end == o + b && total - (pos - 1) >= perBlock) {
            DecodeFullBlock(block + 4, static_cast<int>(b - 4), predictor, index, out.data() + pos);
            pos += static_cast<int>(perBlock - 1);
            continue;
        }
        int step = StepTable[index];
        for (int64_t i = o + 4; i < end && pos < total; ++i) {
            DecodeNibble(data[i] & 15, predictor, index, step, out, pos, total);
            if (pos < total) DecodeNibble(data[i] >> 4, predictor, index, step, out, pos, total);
        }
    }
    return out;
}

}  // namespace farm
