#pragma once
// Plays the game in an SDL window: events in, frames, drawing, presenting, until asked to quit.
#include <chrono>
#include <filesystem>
#include <optional>

#include "backends/sdl/renderer_choice.h"

namespace farm {

struct WindowOptions {
    std::filesystem::path dataDir;  ///< empty: the desktop's default data folder
    /// No display: SDL's offscreen video driver and the software renderer.
    bool offscreen = false;
    /// `--renderer`: unset, FARM_RENDERER and then the GL driver decide (see SdlWindow).
    std::optional<RendererChoice> renderer;
    /// The window's size in pixels (a phone's screen can be tried on a desktop).
    int width = 1280, height = 720;
    /// When set: run screenshotFrames frames of 1/60 s, save the last as this PNG and quit.
    std::filesystem::path screenshotPath;
    int screenshotFrames = 60;
    /// The service SDKs' start-up fails (`--services-fail`): analytics stay silent, the game plays.
    bool servicesFail = false;
    /// When the process started: the log reports how long the first frame took from here.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

/// Returns the process exit code: 0, or 1 when no window opens or the screenshot is not saved.
int RunWindowed(const WindowOptions& options);

}  // namespace farm
