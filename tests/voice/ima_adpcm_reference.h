#pragma once

#include <cstdint>
#include <vector>

namespace farm::testing {

// The codec written plainly, step by step, to check the fast one against.
std::vector<uint8_t> ReferenceEncode(const std::vector<int16_t>& samples, int blockSize);
std::vector<int16_t> ReferenceDecode(const std::vector<uint8_t>& data, int total, int blockSize);

}  // namespace farm::testing
