// The analytics facade's name rules: tokens, event and property names, truncation.
#include <array>

#include "services/lite_analytics.h"

#include "platform/text.h"

namespace farm {

namespace {

/// Decodes one UTF-8 code point at `i` and moves past it; a malformed byte reads as itself.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    int extra = b < 0x80             ? 0
                : (b & 0xE0) == 0xC0 ? 1
                : (b & 0xF0) == 0xE0 ? 2
                : (b & 0xF8) == 0xF0 ? 3
                                     : -1;
    // Covers ASCII, stray continuation bytes and sequences cut off by the end of the text: one
    // byte is consumed, so the caller's loop always advances.
    if (extra <= 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return b;
    }
    // Keeps the lead byte's payload bits: the mask is 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    char32_t cp = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) {
            // Only the lead byte is skipped; the byte that broke the sequence is decoded afresh
            // next time.
            ++i;
            return b;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += extra + 1;
    return cp;
}

/// Culture-independent lower case, as far as it can land on a to z: ASCII, the dotted capital
/// I and the Kelvin sign. Everything else outside ASCII stays "another character".
char32_t LowerInvariant(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + (U'a' - U'A');
    if (c == 0x0130) return U'i';
    if (c == 0x212A) return U'k';
    return c;
}

constexpr std::array<std::string_view, 3> kFamilyReserved{"firebase_", "google_", "ga_"};

}  // namespace

std::span<const std::string_view> LiteAnalytics::FamilyReservedPrefixes() {
    return kFamilyReserved;
}

// Reduces text to a-z, 0-9 and single underscores: "Level 5!" becomes "level_5". The limit applies
// before the outer underscores are trimmed, so the result can be shorter than maxLen even for long
// input.
std::string LiteAnalytics::Token(std::string_view value, int maxLen) {
    std::string out;
    if (maxLen <= 0 || IsBlank(value)) return out;
    const size_t limit = static_cast<size_t>(maxLen);
    bool lastWasOther = false;
    for (size_t i = 0; i < value.size() && out.size() < limit;) {
        char32_t c = LowerInvariant(NextCodePoint(value, i));
        if ((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z')) {
            out.push_back(static_cast<char>(c));
            lastWasOther = false;
        } else {
            // A run of other characters gives one underscore, however long it is.
            if (!lastWasOther) out.push_back('_');
            lastWasOther = true;
        }
    }
    size_t begin = out.find_first_not_of('_');
    // Nothing but separators, as in "!!!", gives an empty token, which the name builders replace
    // with a fallback.
    if (begin == std::string::npos) return {};
    size_t end = out.find_last_not_of('_');
    return out.substr(begin, end - begin + 1);
}

std::string LiteAnalytics::BuildEventName(std::string_view raw,
                                          std::span<const std::string_view> reservedPrefixes) {
    std::string t = Token(raw, 40);
    if (t.empty()) return "event_unknown";
    // A name must start with a letter: "5 stars" becomes "e_5_stars".
    if (!(t[0] >= 'a' && t[0] <= 'z')) t = "e_" + t;
    for (std::string_view prefix : reservedPrefixes)
        if (!prefix.empty() && t.starts_with(prefix)) {
            // One prefix is enough, since the name then starts with "e_": "ga_open" becomes
            // "e_ga_open".
            t = "e_" + t;
            break;
        }
    // The added prefix can push a 40-character token to 42, so the limit is applied again.
    if (t.size() > 40) t.resize(40);
    return t;
}

std::string LiteAnalytics::BuildEventName(std::string_view raw) {
    return BuildEventName(raw, kFamilyReserved);
}

// Follows the event name rules with a limit of 24 and the prefix "p_", but without a reserved
// prefix check.
std::string LiteAnalytics::BuildPropertyName(std::string_view raw) {
    std::string t = Token(raw, 24);
    if (t.empty()) return "prop_unknown";
    if (!(t[0] >= 'a' && t[0] <= 'z')) t = "p_" + t;
    if (t.size() > 24) t.resize(24);
    return t;
}

std::string LiteAnalytics::Trunc(std::string_view s, int n) {
    if (s.empty() || n <= 0) return {};
    size_t i = 0;
    // Counts code points, not bytes, so a valid multi-byte character is never split: three
    // Cyrillic letters keep six bytes.
    for (int count = 0; i < s.size() && count < n; ++count) NextCodePoint(s, i);
    return std::string(s.substr(0, i));
}

}  // namespace farm
