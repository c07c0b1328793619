#include "app/window_host.h"

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/game_host.h"
#include "art/art_pack.h"
#include "art/build_art.h"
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
#include "engine/draw_list.h"

namespace farm {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

std::unique_ptr<SdlWindow> OpenWindow(const WindowOptions& options, Log& log) {
    WindowSettings settings;
    settings.offscreen = options.offscreen;
    settings.width = options.width;
    settings.height = options.height;
    settings.renderer = options.renderer;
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

/// Sleeps out the rest of a 60 Hz frame; with vsync presenting has already waited that long.
void CapFrame(Uint64 frameStart, double frameSeconds) {
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < frameSeconds) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000));
}

}  // namespace

int RunWindowed(const WindowOptions& options) {
    Log startLog;  // what happens before the engine and its log exist
    std::unique_ptr<SdlWindow> window = OpenWindow(options, startLog);
    if (!window) return 1;
    TextureStore textures;  // declared after the window: released before its renderer

    HostOptions host;
    host.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    host.clock = std::make_shared<SdlClock>();
    host.system = std::make_shared<SdlSystemServices>(startLog);
    host.audioOut = OpenAudioOutput(startLog);
    host.capture = std::make_shared<SdlCapture>();
    window->OutputSize(host.screenWidth, host.screenHeight);
    host.touchScreen = SDL_GetNumTouchDevices() > 0;
    host.installServices = [fail = options.servicesFail](Engine& engine) {
        LocalServicesOptions services;
        services.failStartUp = fail;
        InstallLocalServices(engine, services);
    };
    // A first start writes the art cache while the game runs its first frames.
    ArtCacheWriter artCache;
    host.beforeStart = [&](Engine& engine) {
        artCache = BuildArt(window->renderer(), textures, engine.Get<SpriteLibrary>(), engine.log(),
                            engine.dataDir(), ArtPackPlaces());
        engine.Get<RuntimeTextures>().uploader =
            std::make_shared<SdlRuntimeTextures>(window->renderer(), textures);
        engine.Get<TextMetrics>().measurer =
            std::make_shared<SdlTextMeasurer>(FontFiles{}, engine.log());
    };
    GameHost game(std::move(host));
    Engine& engine = game.engine();
    SdlInput input(engine, window->window());
    SdlRenderer renderer(window->renderer(), textures, engine.log());
    DrawLists lists;

    const bool screenshot = !options.screenshotPath.empty();
    bool saved = false, firstFrameLogged = false;
    int frames = 0;
    uint64_t exposures = input.exposures();
    game.Start();
    Uint64 last = SDL_GetPerformanceCounter();
    while (input.PollEvents()) {
        Uint64 start = SDL_GetPerformanceCounter();
        if (input.paused() && !screenshot) {
            // In the background (a hidden or minimised window too) nothing runs and nothing is
            // drawn; time spent there is not a frame.
            SDL_Delay(50);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        double dt =
            static_cast<double>(start - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = start;
        // A screenshot shows the same moment of the game however fast the machine draws.
        game.Frame(screenshot ? kFrameSeconds : dt);
        if (engine.QuitRequested()) break;
        if (input.exposures() != exposures) {
            exposures = input.exposures();
            renderer.Invalidate();
        }
        BuildDrawLists(engine, lists);
        renderer.Draw(lists);
        if (!firstFrameLogged) {
            firstFrameLogged = true;
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - options.startedAt);
            engine.log().Info("farmgame: first frame drawn " + std::to_string(ms.count()) +
                              " ms after start");
        }
        if (artCache.ended()) FinishArtCache(artCache, engine.log());
        if (screenshot && ++frames >= options.screenshotFrames) {
            saved = renderer.SaveScreenshot(options.screenshotPath);
            break;
        }
        window->Present(renderer.damage());
        if (!screenshot) CapFrame(start, kFrameSeconds);
    }
    FinishArtCache(artCache, engine.log());
    game.Quit();
    return screenshot && !saved ? 1 : 0;
}

}  // namespace farm
