/*
 * Encodes and decodes mono 16-bit samples as IMA ADPCM in blocks of equal size: a 4-byte header,
 * then two 4-bit codes to a byte. Both directions share the tables and the same update of
 * predictor and step index, so the encoder follows exactly what the decoder will rebuild. The
 * header stores the first sample and the index, so decoding starts afresh at each block, while the
 * encoder carries its index from block to block.
 */
#include "tests/voice/ima_adpcm_reference.h"

#include <algorithm>

namespace farm::testing {
namespace {

const int kSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Looked up by the whole code, sign bit included, so both halves match. Magnitudes 0 to 3 shrink
// the step; 4 to 7 enlarge it.
const int kIndexAdjust[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

}  // namespace

std::vector<uint8_t> ReferenceEncode(const std::vector<int16_t>& samples, int blockSize) {
    if (blockSize < 8) blockSize = 256;
    // One sample in the header and two in each of the other blockSize - 4 bytes: 256 bytes hold
    // 505.
    const int perBlock = 2 * blockSize - 7;
    const int n = static_cast<int>(samples.size());
    // Rounds up, so 506 samples at 505 per block take 2 blocks, and each block has at least the
    // one sample its header needs.
    const int blocks = n == 0 ? 0 : (n + perBlock - 1) / perBlock;
    std::vector<uint8_t> out(static_cast<size_t>(blocks) * blockSize, 0);
    int index = 0;
    int next = 0;
    for (int b = 0; b < blocks; ++b) {
        const int k = std::min(perBlock, n - next);
        const size_t o = static_cast<size_t>(b) * blockSize;
        const int first = samples[next++];
        out[o] = static_cast<uint8_t>(first & 0xFF);
        out[o + 1] = static_cast<uint8_t>((first >> 8) & 0xFF);
        out[o + 2] = static_cast<uint8_t>(index);
        out[o + 3] = 0;
        int predictor = first;
        int step = kSteps[index];
        size_t w = o + 4;
        bool low = true;
        for (int i = 0; i < k - 1; ++i) {
            // Measured from the rebuilt value, not the previous input sample, so rounding errors
            // do not pile up.
            const int diff = samples[next++] - predictor;
            int code = 0;
            if (diff < 0) code |= 8;
            int m = diff < 0 ? -diff : diff;
            // Sums the parts the decoder will add. With step 7 and a difference of 10: 0, then 7
            // for bit 4, then 3 for bit 2, giving code 6 and a change of 10.
            int vpdiff = step >> 3;
            if (m >= step) {
                code |= 4;
                m -= step;
                vpdiff += step;
            }
            if (m >= (step >> 1)) {
                code |= 2;
                m -= step >> 1;
                vpdiff += step >> 1;
            }
            if (m >= (step >> 2)) {
                code |= 1;
                vpdiff += step >> 2;
            }
            predictor += (code & 8) ? -vpdiff : vpdiff;
            predictor = std::clamp(predictor, -32768, 32767);
            index = std::clamp(index + kIndexAdjust[code], 0, 88);
            step = kSteps[index];
            // The earlier sample goes in the low nibble. An odd last code leaves the high one
            // zero.
            if (low) {
                out[w] = static_cast<uint8_t>(code);
            } else {
                out[w] |= static_cast<uint8_t>(code << 4);
                ++w;
            }
            low = !low;
        }
    }
    return out;
}

std::vector<int16_t> ReferenceDecode(const std::vector<uint8_t>& data, int total, int blockSize) {
    if (blockSize < 8) blockSize = 256;
    // Samples the data does not reach stay 0.
    std::vector<int16_t> out(static_cast<size_t>(std::max(0, total)), 0);
    int produced = 0;
    const size_t len = data.size();
    for (size_t o = 0; o + 4 <= len && produced < total; o += blockSize) {
        // The cast restores the sign: bytes FF FF make 65535, which becomes -1.
        int predictor = static_cast<int16_t>(data[o] | (data[o + 1] << 8));
        // The byte can hold up to 255, but the step table ends at 88.
        int index = std::min<int>(data[o + 2], 88);
        int step = kSteps[index];
        out[produced++] = static_cast<int16_t>(predictor);
        // A last block cut short is decoded as far as its bytes go.
        const size_t end = std::min(o + blockSize, len);
        for (size_t i = o + 4; i < end && produced < total; ++i) {
            for (int nibble = 0; nibble < 2 && produced < total; ++nibble) {
                const int code = nibble == 0 ? (data[i] & 15) : (data[i] >> 4);
                int diff = step >> 3;
                if (code & 4) diff += step;
                if (code & 2) diff += step >> 1;
                if (code & 1) diff += step >> 2;
                predictor += (code & 8) ? -diff : diff;
                predictor = std::clamp(predictor, -32768, 32767);
                index = std::clamp(index + kIndexAdjust[code], 0, 88);
                step = kSteps[index];
                out[produced++] = static_cast<int16_t>(predictor);
            }
        }
    }
    return out;
}

}  // namespace farm::testing
