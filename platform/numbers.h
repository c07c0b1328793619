#pragma once
// Number rules of the original C# game, so that labels and saved number texts read the same:
// banker's rounding, the invariant culture's float text and "0.##" format, and int/float parsing
// with the .NET number styles.
#include <cstdint>
#include <string>
#include <string_view>

namespace farm {

/// Nearest integer, halves to the even neighbour: 2.5 → 2, 3.5 → 4, −2.5 → −2. Values outside
/// the int range saturate and NaN gives 0.
int RoundToInt(double value);
/// Smallest integer not below `value`; saturating like RoundToInt.
int CeilToInt(double value);

/// float.ToString() in the invariant culture: the shortest text that reads back as the same float;
/// exponent form ("1E+09", "1.5E-05") when the decimal exponent is below −4 or reaches
/// max(9, digit count); "-0", "NaN", "Infinity", "-Infinity" as .NET writes them.
std::string FormatFloat(float value);

/// ToString("0.##"): at most two decimals, trailing zeros and the point dropped. Like .NET, the
/// value is first taken to 15 significant digits (7 for a float) and that text is rounded half away
/// from zero, so 1.005 writes "1.01" and 2.345 writes "2.35". Zero and negatives that round to zero
/// write "0".
std::string FormatFixed2(double value);
std::string FormatFixed2(float value);

/// int.TryParse with NumberStyles.Integer: optional blanks, an optional leading '+' or '-', ASCII
/// digits, optional blanks; overflow fails. On failure `out` is 0, as in C#.
bool TryParseInt(std::string_view text, int& out);
/// long.TryParse, same rules (UTC ticks).
bool TryParseInt64(std::string_view text, int64_t& out);
/// float.TryParse with NumberStyles.Float: blanks, a leading sign, digits with an optional decimal
/// point and an optional exponent; "Infinity", "-Infinity" and "NaN" in any case. Too large reads
/// as infinity and too small as zero, as in .NET Core 3.0+. On failure `out` is 0.
bool TryParseFloat(std::string_view text, float& out);
/// Exactly "NaN", "Infinity" or "-Infinity", the texts FormatFloat writes for what JSON cannot
/// hold as a number; anything else is false and leaves `out` alone.
bool ParseNonFiniteFloat(std::string_view text, float& out);

}  // namespace farm
