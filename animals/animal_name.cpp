/*
 * Rebuilds a name code point by code point in a second string and replaces the original only when
 * something had to be altered. The decoder reports the length of each sequence, and the cleaning
 * loop uses it to copy, replace or skip that sequence. A length of 0 moves the loop on by one
 * byte, so decoding can pick up again at the next.
 */
#include "animals/animal_name.h"

#include <cstdint>

#include "platform/text.h"

namespace farm {

namespace {

/// Length of the valid UTF-8 sequence at `i` and its code point; 0 for an invalid one.
size_t DecodeAt(const std::string& s, size_t i, uint32_t& cp) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    size_t n = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    // The lead byte's high bits give the length and the mask keeps its payload: 0xC3 0xA9 starts
    // with 3, then (3 << 6) | 0x29 gives 0xE9.
    if ((lead & 0xE0) == 0xC0) {
        n = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms and surrogates: 0xC0 0x80 decodes to 0, below the two-byte minimum of
    // 0x80.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool IsSpaceControl(uint32_t cp) {
    return cp == '\t' || cp == '\n' || cp == '\r' || cp == '\v' || cp == '\f';
}

bool IsControl(uint32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
}

}  // namespace

bool CleanAnimalName(std::string& name) {
    std::string out;
    out.reserve(name.size());
    int count = 0;
    bool changed = false;
    for (size_t i = 0; i < name.size();) {
        uint32_t cp = 0;
        const size_t n = DecodeAt(name, i, cp);
        if (n == 0) {
            changed = true;
            ++i;
            continue;
        }
        // Counted before trimming, so leading spaces use up part of the limit.
        if (count >= kMaxAnimalNameLength) {
            changed = true;
            break;
        }
        if (IsSpaceControl(cp)) {
            out.push_back(' ');
            changed = true;
        } else if (IsControl(cp)) {
            changed = true;
            i += n;
            continue;
        } else {
            out.append(name, i, n);
        }
        ++count;
        i += n;
    }
    // Only ends laid bare by the cleaning are trimmed; a clean name is left as it was given.
    if (changed) name = Trim(out);
    return changed;
}

}  // namespace farm
