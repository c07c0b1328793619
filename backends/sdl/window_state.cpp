/*
 * Keeps the window's size, place and fullscreen flag as a small JSON file and reads it back with
 * every value checked. LoadWindowState reads and parses, giving the fallback when the file is
 * absent or bad; SaveWindowState formats and writes, and only logs a failure. Loading does not
 * look at the displays: FitToDisplays is a separate step that moves a state onto a screen that
 * exists now.
 */
#include "backends/sdl/window_state.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "engine/whole_file.h"

namespace farm {

namespace {

constexpr uint64_t kMaxFileBytes = 4096;

// Fills out only on success; otherwise problem says why. A number such as 800.0 is refused, being
// stored as a float.
bool ReadInt(const nlohmann::json& j, const char* key, int& out, std::string& problem) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) {
        problem = std::string("\"") + key + "\" is not a whole number";
        return false;
    }
    int64_t v = it->get<int64_t>();
    // Wide enough for places, which may be negative on a display left of or above the main one;
    // sizes get a tighter check in ParseWindowState.
    if (v < -kMaxWindowSide * 4 || v > kMaxWindowSide * 4) {
        problem = std::string("\"") + key + "\" is out of range";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

}  // namespace

std::optional<WindowState> ParseWindowState(std::string_view text, std::string& problem) {
    // The false turns exceptions off, so bad text gives a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    WindowState s;
    if (!ReadInt(j, "width", s.width, problem) || !ReadInt(j, "height", s.height, problem))
        return std::nullopt;
    if (s.width < kMinWindowSide || s.height < kMinWindowSide || s.width > kMaxWindowSide ||
        s.height > kMaxWindowSide) {
        problem = "the size " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                  " is out of range";
        return std::nullopt;
    }
    // A place needs both numbers: x without y fails the whole state, while neither leaves it
    // unplaced.
    if (j.contains("x") || j.contains("y")) {
        if (!ReadInt(j, "x", s.x, problem) || !ReadInt(j, "y", s.y, problem)) return std::nullopt;
        s.placed = true;
    }
    auto full = j.find("fullscreen");
    if (full != j.end()) {
        if (!full->is_boolean()) {
            problem = "\"fullscreen\" is not true or false";
            return std::nullopt;
        }
        s.fullscreen = full->get<bool>();
    }
    return s;
}

std::string FormatWindowState(const WindowState& state) {
    // The ordered kind writes the keys in the order they are set here.
    nlohmann::ordered_json j;
    if (state.placed) {
        j["x"] = state.x;
        j["y"] = state.y;
    }
    j["width"] = state.width;
    j["height"] = state.height;
    j["fullscreen"] = state.fullscreen;
    return j.dump();
}

WindowState FitToDisplays(WindowState state, std::span<const DisplayArea> displays) {
    std::vector<const DisplayArea*> usable;
    for (const DisplayArea& d : displays)
        if (d.width > 0 && d.height > 0) usable.push_back(&d);
    // With no display of a real size there is nothing to fit to, so the state goes back unchanged.
    if (usable.empty()) return state;
    const DisplayArea* screen = usable.front();
    if (state.placed) {
        // The window's centre picks the display; if none holds it, the first usable one stays.
        // With displays at x 0 and 1920, each 1920 wide, a window 1000 wide at x 1500 has its
        // centre at 2000 and goes to the second, where x is clamped to 1920..2840.
        int cx = state.x + state.width / 2, cy = state.y + state.height / 2;
        for (const DisplayArea* d : usable)
            if (cx >= d->x && cx < d->x + d->width && cy >= d->y && cy < d->y + d->height) {
                screen = d;
                break;
            }
    }
    // The size must shrink before the place is clamped: a window wider than the screen would put
    // the upper bound below the lower, which std::clamp does not allow. At equal widths x can only
    // be the screen's own.
    state.width = std::min(state.width, screen->width);
    state.height = std::min(state.height, screen->height);
    if (state.placed) {
        state.x = std::clamp(state.x, screen->x, screen->x + screen->width - state.width);
        state.y = std::clamp(state.y, screen->y, screen->y + screen->height - state.height);
    }
    return state;
}

WindowState LoadWindowState(const std::filesystem::path& dataDir, const WindowState& fallback,
                            Log& log) {
    const std::filesystem::path path = dataDir / kWindowStateFile;
    std::error_code ec;
    // An absent file gives the fallback without a warning, and so does a failed check, as ec keeps
    // it from throwing.
    if (!std::filesystem::exists(path, ec)) return fallback;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path.string(), kMaxFileBytes, bytes, error)) {
        log.Warning("Window: cannot read " + path.string() + " (" + error +
                    "); the window opens at its default size");
        return fallback;
    }
    std::string problem;
    std::optional<WindowState> s =
        ParseWindowState({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, problem);
    if (!s) {
        log.Warning("Window: " + path.string() + " is damaged (" + problem +
                    "); the window opens at its default size");
        return fallback;
    }
    return *s;
}

bool WriteWindowState(const std::filesystem::path& dataDir, const WindowState& state,
                      std::string& error) {
    std::string text = FormatWindowState(state);
    return WriteWholeFileAtomic((dataDir / kWindowStateFile).string(),
                                {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                                error);
}

void SaveWindowState(const std::filesystem::path& dataDir, const WindowState& state, Log& log) {
    std::string error;
    if (!WriteWindowState(dataDir, state, error))
        log.Warning("Window: cannot keep the window's size and place: " + error);
}

}  // namespace farm
