#pragma once
// The part of a label's text that is shown: rich-text tags taken out, cut after a number of
// code points (typing effects).
#include <string>
#include <string_view>

namespace farm {

/// Writes into `out` (its capacity is reused) the text without <b>, <i>, <color=...>, <size=...>
/// tags and their closing tags, keeping at most `maxVisible` code points. Other '<' are text.
void VisibleText(std::string_view text, int maxVisible, std::string& out);

/// Code points VisibleText would keep with no limit.
int VisibleLength(std::string_view text);

}  // namespace farm
