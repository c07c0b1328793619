#pragma once
// White space as the game's texts know it: every Unicode White_Space code point (what .NET's
// char.IsWhiteSpace, string.Trim and string.IsNullOrWhiteSpace take), not only ASCII blanks, so a
// name typed with a no-break, em or ideographic space trims like one typed with a plain space.
#include <string>
#include <string_view>

namespace farm {

/// U+0009–000D, 0020, 0085, 00A0, 1680, 2000–200A, 2028, 2029, 202F, 205F and 3000.
bool IsWhiteSpace(char32_t codePoint);

/// `text` without white space at either end. Bytes that are not UTF-8 are not white space and
/// stay as they are.
std::string_view TrimView(std::string_view text);
std::string Trim(std::string_view text);

/// True when `text` is empty or holds only white space.
bool IsBlank(std::string_view text);

}  // namespace farm
