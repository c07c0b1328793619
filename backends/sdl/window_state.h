#pragma once
// Where the desktop window was and how big, kept across starts in a small file of the data
// folder ("window.json"), and fitted to the screens of the next start.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/log.h"

namespace farm {

struct WindowState {
    int x = 0, y = 0;                ///< the window's top left corner on the desktop, when `placed`
    int width = 1280, height = 720;  ///< the window's size when not full screen
    bool placed = false;             ///< false: centred on the first screen
    bool fullscreen = false;
    bool operator==(const WindowState&) const = default;
};

/// A screen's usable area on the desktop (without task bars).
struct DisplayArea {
    int x = 0, y = 0, width = 0, height = 0;
};

/// The smallest window kept: anything below it reads as a damaged file.
inline constexpr int kMinWindowSide = 160;
/// Larger than any screen: a stored size above it is damage, not a wish.
inline constexpr int kMaxWindowSide = 16384;
inline constexpr const char* kWindowStateFile = "window.json";

/// The state in `text`, or nothing with `problem` saying why (not JSON, a field missing or of the
/// wrong kind, a size out of range).
std::optional<WindowState> ParseWindowState(std::string_view text, std::string& problem);
std::string FormatWindowState(const WindowState& state);

/// Fits the window to the screens it will open on: the screen under the window's centre (else
/// the first) takes it; a window larger than that screen shrinks to it, and one reaching past its
/// edges moves back inside. Without screens the state is kept as it is.
WindowState FitToDisplays(WindowState state, std::span<const DisplayArea> displays);

/// Writes `state` to the data folder's window file (a whole-file replace); false with `error`
/// set when the disk refuses. Safe on any thread.
bool WriteWindowState(const std::filesystem::path& dataDir, const WindowState& state,
                      std::string& error);
/// The kept state, or `fallback` when there is none; a damaged file is logged as a warning.
WindowState LoadWindowState(const std::filesystem::path& dataDir, const WindowState& fallback,
                            Log& log);
/// Keeps `state` for the next start; a failure is logged as a warning.
void SaveWindowState(const std::filesystem::path& dataDir, const WindowState& state, Log& log);

}  // namespace farm
