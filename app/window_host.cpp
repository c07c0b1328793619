#include "app/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/game_host.h"
#include "app/window_art.h"
#include "art/art_pack.h"
#include "backends/local/local_services.h"
#include "backends/sdl/sdl_audio_output.h"
#include "backends/sdl/sdl_capture.h"
#include "backends/sdl/sdl_clock.h"
#include "backends/sdl/sdl_input.h"
#include "backends/sdl/sdl_renderer.h"
#include "backends/sdl/sdl_runtime_textures.h"
#include "backends/sdl/sdl_system_services.h"
#include "backends/sdl/sdl_text_measurer.h"
#include "backends/sdl/sdl_window.h"
#include "backends/sdl/sdl_window_place.h"
#include "backends/sdl/window_state.h"
#include "engine/draw_list.h"
#include "platform/engine.h"
#include "platform/workers.h"

namespace farm {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

/// Keeps the window's size and place on a worker while the game quits: both writes wait for the
/// disk, and they wait side by side instead of one after the other.
class WindowStateWrite final : public Job {
  public:
    WindowStateWrite(std::filesystem::path dataDir, WindowState state)
        : dataDir_(std::move(dataDir)), state_(state) {}
    bool ok = true;
    std::string error;

  protected:
    void Run() override { ok = WriteWindowState(dataDir_, state_, error); }

  private:
    std::filesystem::path dataDir_;
    WindowState state_;
};

std::unique_ptr<SdlWindow> OpenWindow(const WindowOptions& options, const WindowState* kept,
                                      Log& log) {
    WindowSettings settings;
    settings.offscreen = options.offscreen;
    settings.width = options.width;
    settings.height = options.height;
    if (kept) {
        settings.width = kept->width;
        settings.height = kept->height;
        settings.placed = kept->placed;
        settings.x = kept->x;
        settings.y = kept->y;
        settings.fullscreen = kept->fullscreen;
        settings.fitToDisplays = true;
    }
    settings.renderer = options.renderer;
    settings.glRenderer = options.glRenderer;
    settings.showSurfaceRects = options.showSurfaceRects;
    std::unique_ptr<SdlWindow> window = SdlWindow::Create(settings, log);
    // A screenshot needs no display: without one, take it offscreen.
    if (!window && !settings.offscreen && !options.screenshotPath.empty()) {
        log.Warning("farmgame: no display; taking the screenshot offscreen");
        settings.offscreen = true;
        window = SdlWindow::Create(settings, log);
    }
    return window;
}

/// The desktop's private data folder (SDL's pref path), or "./farm-data".
std::filesystem::path DefaultDataDir() {
    if (char* base = SDL_GetPrefPath("FarmStudio", "Farm")) {
        std::filesystem::path path(base);
        SDL_free(base);
        return path;
    }
    return std::filesystem::current_path() / "farm-data";
}

/// Seconds since `start`, a performance counter.
double SecondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

/// Declared in the order they must be released in reverse: the textures before the window's
/// renderer, the game before what its start-up hooks point at.
struct WindowFrameLoop::Parts {
    explicit Parts(const WindowOptions& o) : options(o) {}

    WindowOptions options;
    Log startLog;  // what happens before the engine and its log exist
    std::unique_ptr<SdlWindow> window;
    TextureStore textures;
    // A first start writes the art cache while the game runs its first frames.
    ArtCacheWriter artCache;
    std::unique_ptr<GameHost> game;
    std::unique_ptr<SdlInput> input;
    std::unique_ptr<SdlWindowPlace> place;  // kept for the next start; unset: not kept
    std::filesystem::path dataDir;
    std::unique_ptr<SdlRenderer> renderer;
    DrawLists lists;

    bool screenshot = false;
    bool saved = false, firstFrameLogged = false;
    int frames = 0;
    uint64_t exposures = 0;
    Uint64 last = 0;          // when the previous frame began
    Uint64 frameStart = 0;    // when this one began, after its events
    double frameSeconds = 0;  // how long this one should last; 0: as short as it takes
    bool wasPaused = false;   // time spent in the background is not a frame's
    bool finished = false;
    int exitCode = 0;
};

std::unique_ptr<WindowFrameLoop> WindowFrameLoop::Open(const WindowOptions& options) {
    auto p = std::make_unique<Parts>(options);
    p->dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    // A screenshot or an offscreen run has no window a player placed.
    const bool keepPlace =
        options.keepWindowPlace && !options.offscreen && options.screenshotPath.empty();
    WindowState kept;
    kept.width = options.width;
    kept.height = options.height;
    if (keepPlace) kept = LoadWindowState(p->dataDir, kept, p->startLog);
    p->window = OpenWindow(options, keepPlace ? &kept : nullptr, p->startLog);
    if (!p->window) return nullptr;

    HostOptions host;
    host.dataDir = p->dataDir;
    host.clock = std::make_shared<SdlClock>();
    host.system = std::make_shared<SdlSystemServices>(p->startLog);
    host.audioOut = OpenAudioOutput(p->startLog);
    host.capture = options.capture ? options.capture : std::make_shared<SdlCapture>();
    p->window->OutputSize(host.screenWidth, host.screenHeight);
    host.touchScreen = options.touchScreen.value_or(SDL_GetNumTouchDevices() > 0);
    host.workers = options.workers;
    host.dataWritten = options.dataWritten;
    LocalServicesOptions services = options.services;
    services.failStartUp = services.failStartUp || options.servicesFail;
    host.installServices = [services, adapt = options.adaptServices](Engine& engine) {
        LocalServices& local = InstallLocalServices(engine, services);
        if (adapt) adapt(engine, local);
    };
    Parts& parts = *p;
    host.beforeStart = [&parts, fonts = options.fonts](Engine& engine) {
        parts.artCache = MakeWindowArt(parts.window->renderer(), parts.textures, engine, fonts);
        engine.Get<RuntimeTextures>().uploader =
            std::make_shared<SdlRuntimeTextures>(parts.window->renderer(), parts.textures);
        engine.Get<TextMetrics>().measurer = std::make_shared<SdlTextMeasurer>(fonts, engine.log());
    };
    p->game = std::make_unique<GameHost>(std::move(host));
    Engine& engine = p->game->engine();
    p->input = std::make_unique<SdlInput>(engine, p->window->window());
    if (keepPlace && !p->window->offscreen()) {
        p->place = std::make_unique<SdlWindowPlace>(p->window->window(), kept);
        p->input->SetWindowPlace(p->place.get());
    }
    p->renderer = std::make_unique<SdlRenderer>(p->window->renderer(), p->textures, engine.log(),
                                                RendererSettings{.fonts = options.fonts});

    p->screenshot = !options.screenshotPath.empty();
    p->exposures = p->input->exposures();
    p->game->Start();
    p->last = SDL_GetPerformanceCounter();
    return std::unique_ptr<WindowFrameLoop>(new WindowFrameLoop(std::move(p)));
}

WindowFrameLoop::WindowFrameLoop(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

WindowFrameLoop::~WindowFrameLoop() {
    Finish();
}

bool WindowFrameLoop::RunFrame() {
    Parts& p = *parts_;
    if (p.finished) return false;
    if (p.wasPaused) {
        p.last = SDL_GetPerformanceCounter();
        p.wasPaused = false;
    }
    if (!p.input->PollEvents()) return false;
    p.frameStart = SDL_GetPerformanceCounter();
    if (p.input->paused() && !p.screenshot) {
        // In the background (a hidden or minimised window too) nothing runs and nothing is drawn.
        p.wasPaused = true;
        p.frameSeconds = 0.05;
        return true;
    }
    const double dt = static_cast<double>(p.frameStart - p.last) /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    p.last = p.frameStart;
    Engine& engine = p.game->engine();
    // A screenshot shows the same moment of the game however fast the machine draws.
    p.game->Frame(p.screenshot ? kFrameSeconds : dt);
    if (engine.QuitRequested()) return false;
    if (p.input->exposures() != p.exposures) {
        p.exposures = p.input->exposures();
        p.renderer->Invalidate();
    }
    BuildDrawLists(engine, p.lists);
    p.renderer->Draw(p.lists);
    if (!p.firstFrameLogged) {
        p.firstFrameLogged = true;
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - p.options.startedAt);
        engine.log().Info("farmgame: first frame drawn " + std::to_string(ms.count()) +
                          " ms after start");
    }
    if (p.artCache.ended()) FinishArtCache(p.artCache, engine.log());
    if (p.screenshot && ++p.frames >= p.options.screenshotFrames) {
        p.saved = p.renderer->SaveScreenshot(p.options.screenshotPath);
        return false;
    }
    p.window->Present(p.renderer->damage());
    // With vsync presenting has already waited most of the frame.
    p.frameSeconds = p.screenshot ? 0 : kFrameSeconds;
    return true;
}

double WindowFrameLoop::SecondsToWait() const {
    const Parts& p = *parts_;
    if (p.wasPaused) return p.frameSeconds;  // a pause waits its whole time, as it polls
    return std::max(0.0, p.frameSeconds - SecondsSince(p.frameStart));
}

int WindowFrameLoop::Finish() {
    Parts& p = *parts_;
    if (p.finished) return p.exitCode;
    p.finished = true;
    FinishArtCache(p.artCache, p.game->engine().log());
    std::unique_ptr<WindowStateWrite> place;
    // Kept alive past Quit: the engine's workers outlive the game's objects.
    std::shared_ptr<Workers> workers = p.game->engine().sharedWorkers();
    if (p.place) {
        place = std::make_unique<WindowStateWrite>(p.dataDir, p.place->state());
        workers->Submit(*place);
    }
    p.game->Quit();
    if (place) {
        workers->Wait(*place);
        if (!place->ok)
            p.game->engine().log().Warning("Window: cannot keep the window's size and place: " +
                                           place->error);
    }
    p.exitCode = p.screenshot && !p.saved ? 1 : 0;
    return p.exitCode;
}

Engine& WindowFrameLoop::engine() {
    return parts_->game->engine();
}

void WindowFrameLoop::HiddenNow() {
    Parts& p = *parts_;
    if (p.finished) return;
    p.input->PollEvents();
    SDL_Event hidden{};
    hidden.type = SDL_WINDOWEVENT;
    hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
    hidden.window.windowID = SDL_GetWindowID(p.window->window());
    p.input->Handle(hidden);  // heard once, however many times the host says so
}

void WindowFrameLoop::RunScriptedFrame(double seconds) {
    Parts& p = *parts_;
    if (p.finished) return;
    p.game->Frame(seconds);
    p.last = SDL_GetPerformanceCounter();
}

int RunWindowed(const WindowOptions& options) {
    std::unique_ptr<WindowFrameLoop> loop = WindowFrameLoop::Open(options);
    if (!loop) return 1;
    while (loop->RunFrame()) {
        if (const double wait = loop->SecondsToWait(); wait > 0)
            SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    return loop->Finish();
}

}  // namespace farm
