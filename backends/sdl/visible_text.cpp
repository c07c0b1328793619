#include "backends/sdl/visible_text.h"

namespace farm {

namespace {

/// Length of the rich-text tag starting at `text[i]` ('<'), or 0 when it is not one.
size_t TagLength(std::string_view text, size_t i) {
    size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos) return 0;
    std::string_view body = text.substr(i + 1, close - i - 1);
    if (!body.empty() && body.front() == '/') {
        body.remove_prefix(1);
        if (body == "b" || body == "i" || body == "color" || body == "size") return close - i + 1;
        return 0;
    }
    if (body == "b" || body == "i") return close - i + 1;
    if (body.starts_with("color=") || body.starts_with("size=")) return close - i + 1;
    return 0;
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

void VisibleText(std::string_view text, int maxVisible, std::string& out) {
    out.clear();
    int shown = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            if (size_t tag = TagLength(text, i)) {
                i += tag;
                continue;
            }
        }
        if (shown >= maxVisible) break;
        // One code point: a lead byte and its continuation bytes.
        size_t end = i + 1;
        while (end < text.size() && IsContinuationByte(text[end])) ++end;
        out.append(text.substr(i, end - i));
        ++shown;
        i = end;
    }
}

int VisibleLength(std::string_view text) {
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            if (size_t tag = TagLength(text, i)) {
                i += tag;
                continue;
            }
        }
        if (!IsContinuationByte(text[i])) ++count;
        ++i;
    }
    return count;
}

}  // namespace farm
