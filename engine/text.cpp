#include "platform/text.h"

namespace farm {

namespace {

unsigned Byte(std::string_view s, size_t i) {
    return static_cast<unsigned char>(s[i]);
}

/// Bytes of the white space code point that starts at `i`, or 0. Every white space code point
/// lies below U+10000, so only one- to three-byte forms can match; a malformed or overlong
/// sequence never does.
size_t WhiteSpaceAt(std::string_view s, size_t i) {
    const unsigned lead = Byte(s, i);
    if (lead < 0x80) return IsWhiteSpace(lead) ? 1 : 0;
    if (lead == 0xC2 && i + 1 < s.size()) {
        const unsigned b1 = Byte(s, i + 1);
        return (b1 == 0x85 || b1 == 0xA0) ? 2 : 0;
    }
    if (lead >= 0xE1 && lead <= 0xE3 && i + 2 < s.size()) {
        const unsigned b1 = Byte(s, i + 1), b2 = Byte(s, i + 2);
        if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
        const char32_t cp = ((lead & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
        return IsWhiteSpace(cp) ? 3 : 0;
    }
    return 0;
}

/// Bytes of the white space code point that ends at `end`, or 0. A lead byte is never a
/// continuation byte, so a form found by its lead here is the code point that ends the text.
size_t WhiteSpaceBefore(std::string_view s, size_t end) {
    for (size_t n = 1; n <= 3 && n <= end; ++n)
        if (WhiteSpaceAt(s.substr(0, end), end - n) == n) return n;
    return 0;
}

}  // namespace

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view TrimView(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size())
        if (const size_t n = WhiteSpaceAt(text, begin))
            begin += n;
        else
            break;
    size_t end = text.size();
    while (end > begin)
        if (const size_t n = WhiteSpaceBefore(text.substr(begin), end - begin))
            end -= n;
        else
            break;
    return text.substr(begin, end - begin);
}

std::string Trim(std::string_view text) {
    return std::string(TrimView(text));
}

bool IsBlank(std::string_view text) {
    return TrimView(text).empty();
}

}  // namespace farm
