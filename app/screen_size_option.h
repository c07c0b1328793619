#pragma once
// The `--size WxH` option that the play mode and the scenario runner share.
#include <string>

namespace farm {

/// Smallest and largest side a window or a scripted screen may have, in pixels.
inline constexpr int kMinScreenSide = 320;
inline constexpr int kMaxScreenSide = 8192;

/// "2400x1080" into its two sides; false for anything else or a side out of range.
bool ParseScreenSize(const std::string& text, int& width, int& height);

}  // namespace farm
