/*
 * Reads two decimal numbers around an 'x' and stores them only after both pass, so a refused text
 * leaves the caller's values alone.
 */
#include "app/screen_size_option.h"

#include <cstdlib>

namespace farm {

bool ParseScreenSize(const std::string& text, int& width, int& height) {
    char* end = nullptr;
    long w = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != 'x') return false;
    const char* rest = end + 1;
    long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0') return false;
    // Checked as long, before the narrowing casts below.
    if (w < kMinScreenSide || h < kMinScreenSide || w > kMaxScreenSide || h > kMaxScreenSide)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace farm
