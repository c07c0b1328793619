#pragma once
// Floating-point text without locale: the shortest text that reads back as the same value, and
// its reading. std::to_chars and std::from_chars where the standard library has them for floats
// (__cpp_lib_to_chars); the web toolchain's library (libc++ 13) has them for integers only, and
// there the portable versions below stand in. Both write the same text, byte for byte.
// FARM_FORCE_STD_FALLBACKS picks the portable versions on any toolchain (their tests).
#include <charconv>
#include <version>

namespace farm {

/// The portable versions, built on every toolchain so that they are tested everywhere. Text as
/// std::to_chars and std::from_chars write and read it, in the "C" locale's notation.
namespace portable {
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToCharsScientific(char* first, char* last, float value);
std::to_chars_result ToCharsScientific(char* first, char* last, double value, int precision);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
}  // namespace portable

#if defined(__cpp_lib_to_chars) && !defined(FARM_FORCE_STD_FALLBACKS)
#define FARM_STD_FLOAT_CHARS 1
#endif

/// The shortest text that reads back as `value`, fixed or scientific, whichever is shorter
/// ("0.1", "100", "1e+20"); a whole number in fixed notation is written exactly.
inline std::to_chars_result ToChars(char* first, char* last, float value) {
#ifdef FARM_STD_FLOAT_CHARS
    return std::to_chars(first, last, value);
#else
    return portable::ToChars(first, last, value);
#endif
}

inline std::to_chars_result ToChars(char* first, char* last, double value) {
#ifdef FARM_STD_FLOAT_CHARS
    return std::to_chars(first, last, value);
#else
    return portable::ToChars(first, last, value);
#endif
}

/// The shortest digits in scientific notation ("1.2345e+07").
inline std::to_chars_result ToCharsScientific(char* first, char* last, float value) {
#ifdef FARM_STD_FLOAT_CHARS
    return std::to_chars(first, last, value, std::chars_format::scientific);
#else
    return portable::ToCharsScientific(first, last, value);
#endif
}

/// Scientific notation with `precision` digits after the point, correctly rounded.
inline std::to_chars_result ToCharsScientific(char* first, char* last, double value,
                                              int precision) {
#ifdef FARM_STD_FLOAT_CHARS
    return std::to_chars(first, last, value, std::chars_format::scientific, precision);
#else
    return portable::ToCharsScientific(first, last, value, precision);
#endif
}

/// Reads the longest prefix of [first, last) that is a number in general notation, "inf" or
/// "nan" (no blanks, no '+'). result_out_of_range, with `value` untouched, when it overflows or
/// a non-zero number underflows to zero.
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
#ifdef FARM_STD_FLOAT_CHARS
    return std::from_chars(first, last, value);
#else
    return portable::FromChars(first, last, value);
#endif
}

inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#ifdef FARM_STD_FLOAT_CHARS
    return std::from_chars(first, last, value);
#else
    return portable::FromChars(first, last, value);
#endif
}

}  // namespace farm
