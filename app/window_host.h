#pragma once
// Plays the game in an SDL window: events in, frames, drawing, presenting, until asked to quit.
#include <filesystem>

namespace farm {

struct WindowOptions {
    std::filesystem::path dataDir;  ///< empty: the desktop's default data folder
    /// No display: SDL's offscreen video driver and the software renderer.
    bool offscreen = false;
    /// When set: run screenshotFrames frames of 1/60 s, save the last as this PNG and quit.
    std::filesystem::path screenshotPath;
    int screenshotFrames = 60;
};

/// Returns the process exit code: 0, or 1 when no window opens or the screenshot is not saved.
int RunWindowed(const WindowOptions& options);

}  // namespace farm
