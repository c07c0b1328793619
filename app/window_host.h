#pragma once
// Plays the game in an SDL window: events in, frames, drawing, presenting, until asked to quit.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backends/local/local_services.h"
#include "backends/sdl/renderer_choice.h"

#include "backends/sdl/font_cache.h"

struct SDL_Rect;
struct SDL_Surface;

namespace farm {

class CaptureBackend;
class Engine;
class LocalServices;
class Workers;

struct WindowOptions {
    std::filesystem::path dataDir;  ///< empty: the desktop's default data folder
    /// No display: SDL's offscreen video driver and the software renderer.
    bool offscreen = false;
    /// `--renderer`: unset, FARM_RENDERER and then the GL driver decide (see SdlWindow).
    std::optional<RendererChoice> renderer;
    /// The window's size in pixels (a phone's screen can be tried on a desktop).
    int width = 1280, height = 720;
    /// The window opens where, as large as and as full-screen as it was at the last quit, and
    /// this run's are kept in turn; false (a size given with `--size`) opens at width x height.
    bool keepWindowPlace = true;
    /// When set: run screenshotFrames frames of 1/60 s, save the last as this PNG and quit.
    std::filesystem::path screenshotPath;
    int screenshotFrames = 60;
    /// The service SDKs' start-up fails (`--services-fail`): analytics stay silent, the game plays.
    bool servicesFail = false;
    /// The text and emoji fonts (Debian's by default).
    FontFiles fonts;
    /// Where work off the frame runs; null: the desktop's (DefaultWorkers). A page has no
    /// threads: its jobs run on the frame thread between frames (InlineWorkers).
    std::shared_ptr<Workers> workers;
    /// The GL driver's name and a surface presenter, when the host has better ones than SDL's
    /// (see WindowSettings).
    std::string glRenderer;
    /// The device has a touch screen; unset: SDL tells (a browser's SDL knows only after a touch).
    std::optional<bool> touchScreen;
    std::function<bool(SDL_Surface*, const SDL_Rect*, int)> showSurfaceRects;
    /// A host's own service SDKs: the local ones are installed first with these options, then
    /// `adaptServices` may put its own in place of some (a browser has no push messages).
    LocalServicesOptions services;
    std::function<void(Engine&, LocalServices&)> adaptServices;
    /// The microphones; null: SDL's capture devices. A page reads the player's answer to the
    /// browser's question beside them.
    std::shared_ptr<CaptureBackend> capture;
    /// Told on the frame thread after the data folder changed (HostOptions::dataWritten).
    std::function<void()> dataWritten;
    /// When the process started: the log reports how long the first frame took from here.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

/// The windowed game between two frames. One call runs one frame, so the loop around it is the
/// host's: the desktop's below sleeps out the frame, a browser calls it once per animation frame.
class WindowFrameLoop {
  public:
    /// Opens the window and starts the game; nullptr when no window opens.
    static std::unique_ptr<WindowFrameLoop> Open(const WindowOptions& options);
    ~WindowFrameLoop();  ///< finishes, if the host has not
    WindowFrameLoop(const WindowFrameLoop&) = delete;
    WindowFrameLoop& operator=(const WindowFrameLoop&) = delete;

    /// Events in, then (unless in the background) a frame of the game, drawn and presented.
    /// False once the game is over: quit was asked, or the screenshot was taken.
    bool RunFrame();
    /// What is left of the frame just run, for a host that paces its own loop: the rest of a
    /// 60 Hz frame, 50 ms while in the background (a hidden or minimised window too); none for a
    /// screenshot, which runs as fast as it draws.
    double SecondsToWait() const;
    /// Lets the art cache's writes end, then the quit hooks and the final flush. Returns the
    /// exit code: 0, or 1 when the screenshot was not saved. Once; later calls repeat it.
    int Finish();
    /// The game's engine (a host's own hooks, tests).
    Engine& engine();
    /// The window is out of sight and no frame may come to hear it (a browser runs none for a
    /// hidden tab, nor after a closing one): the events waiting are taken in and the game goes
    /// to its background at once, as a hidden window's next frame would send it (its pause,
    /// with its save). The next frame's events bring it back.
    void HiddenNow();
    /// One frame of `seconds` of the game alone, between the host's frames (a scripted step):
    /// no events, nothing drawn, and the time it takes is not the next frame's.
    void RunScriptedFrame(double seconds);

  private:
    struct Parts;
    explicit WindowFrameLoop(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

/// The desktop's loop. Returns the process exit code: 0, or 1 when no window opens or the
/// screenshot is not saved.
int RunWindowed(const WindowOptions& options);

}  // namespace farm
