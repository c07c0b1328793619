#pragma once
// Stepping through UTF-8 by code point. A byte that does not start a well-formed sequence counts
// as one code point of its own, so broken text never stalls or overruns a loop.
#include <cstddef>
#include <string_view>

namespace farm::utf8 {

/// Length in bytes of the code point starting at `i` (1 for a malformed byte).
inline size_t SequenceLength(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 1;
    return n;
}

inline size_t CodePointCount(std::string_view s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); i += SequenceLength(s, i)) ++count;
    return count;
}

/// Byte length of the first `n` code points (the whole string when it has fewer).
inline size_t PrefixBytes(std::string_view s, size_t n) {
    size_t i = 0;
    for (; i < s.size() && n > 0; --n) i += SequenceLength(s, i);
    return i;
}

/// Byte offset where the last code point starts (0 for an empty string).
inline size_t LastCodePointStart(std::string_view s) {
    size_t i = 0, last = 0;
    for (; i < s.size(); i += SequenceLength(s, i)) last = i;
    return last;
}

}  // namespace farm::utf8
