#pragma once
// The part of a label's text that is shown, as one string: rich-text tags taken out, cut after a
// number of code points (typing effects).
#include <string>
#include <string_view>

namespace farm {

/// Writes into `out` (its capacity is reused) the text as the rich-text runs show it, keeping at
/// most `maxVisible` code points.
void VisibleText(std::string_view text, int maxVisible, std::string& out);

/// Code points VisibleText would keep with no limit.
int VisibleLength(std::string_view text);

}  // namespace farm
