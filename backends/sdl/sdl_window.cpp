#include "backends/sdl/sdl_window.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "backends/sdl/window_state.h"

namespace farm {

namespace {

bool OffscreenAsked(const WindowSettings& settings) {
    if (settings.offscreen) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, "offscreen") == 0;
}

/// The screens' usable areas, in SDL's order (the first is the primary one).
std::vector<DisplayArea> UsableDisplays() {
    std::vector<DisplayArea> out;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowSettings& settings, Log& log) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // The driver must be chosen before the video subsystem starts, and so must the renderer:
    // its probe runs apart.
    const bool offscreenAsked = OffscreenAsked(settings);
    if (offscreenAsked) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const char* fromEnvironment = std::getenv("FARM_RENDERER");
    const bool byDriver = !offscreenAsked && ChoosesByDriver(settings.renderer, fromEnvironment);
    // The display answers at once; the GL driver is asked only where it may be a GPU's.
    const bool noDirectRendering = byDriver && DisplayLacksDirectRendering();
    GlProbe probe;
    if (byDriver && !noDirectRendering && settings.glRenderer.empty()) probe.Start();
    std::string warning;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log.Error(std::string("SdlWindow: cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    w->videoInit_ = true;
    // SDL falls back to the offscreen driver by itself when no display answers.
    const char* driver = SDL_GetCurrentVideoDriver();
    w->offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;
    if (TTF_Init() != 0) {
        log.Error(std::string("SdlWindow: cannot start SDL_ttf: ") + TTF_GetError());
        return nullptr;
    }
    w->ttfInit_ = true;

    WindowState place{settings.x,      settings.y,      settings.width,
                      settings.height, settings.placed, settings.fullscreen};
    if (settings.fitToDisplays && !w->offscreen_) {
        std::vector<DisplayArea> displays = UsableDisplays();
        WindowState fitted = FitToDisplays(place, displays);
        if (fitted.width != place.width || fitted.height != place.height)
            log.Info("SdlWindow: the kept size " + std::to_string(place.width) + "x" +
                     std::to_string(place.height) + " is larger than the screen; opening at " +
                     std::to_string(fitted.width) + "x" + std::to_string(fitted.height));
        place = fitted;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (w->offscreen_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (place.fullscreen && !w->offscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int x = place.placed ? place.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = place.placed ? place.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    w->window_.reset(
        SDL_CreateWindow(settings.title.c_str(), x, y, place.width, place.height, flags));
    if (!w->window_) {
        log.Error(std::string("SdlWindow: cannot create the window: ") + SDL_GetError());
        return nullptr;
    }

    RendererDecision choice{true, "offscreen"};
    if (!offscreenAsked && w->offscreen_) {
        choice = {true, "no display, offscreen"};
    } else if (!offscreenAsked) {
        auto glRenderer = [&]() -> std::string {
            if (noDirectRendering)
                return "llvmpipe or swrast (the display offers no direct rendering)";
            if (!settings.glRenderer.empty()) return settings.glRenderer;
            return probe.Finish();
        };
        choice = DecideRenderer(settings.renderer, fromEnvironment, glRenderer, warning);
        if (!warning.empty()) log.Warning("SdlWindow: " + warning);
    }
    if (!offscreenAsked)
        log.Info(std::string("SdlWindow: ") +
                 (choice.software ? "software renderer into the window surface" : "GPU renderer") +
                 ": " + choice.why);
    w->software_ = choice.software || w->offscreen_;
    w->showSurfaceRects_ = settings.showSurfaceRects;
    // Before the window's surface is made (with the renderer): SDL would otherwise present the
    // software renderer's picture through an OpenGL texture of its own, on a software GL the
    // whole picture drawn a second time every frame.
    if (w->software_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 rflags = w->software_ ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (settings.vsync && !w->software_) rflags |= SDL_RENDERER_PRESENTVSYNC;
    w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, rflags));
    if (!w->renderer_ && !w->software_) {
        log.Warning(std::string("SdlWindow: no accelerated renderer (") + SDL_GetError() +
                    "), using the software renderer");
        w->software_ = true;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!w->renderer_) {
        log.Error(std::string("SdlWindow: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w->renderer_.get(), &info) == 0) {
        // The software renderer reports vsync without waiting for any display.
        w->vsync_ = !w->software_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        log.Info(std::string("SdlWindow: video ") + (driver ? driver : "?") + ", renderer " +
                 (info.name ? info.name : "?") + (w->vsync_ ? ", vsync" : ""));
    }
    SDL_SetRenderDrawBlendMode(w->renderer_.get(), SDL_BLENDMODE_BLEND);
    return w;
}

SdlWindow::~SdlWindow() {
    renderer_.reset();
    window_.reset();
    if (ttfInit_) TTF_Quit();
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::Present(const Damage& damage) {
    if (damage.empty()) return;
    if (software_ && !damage.all()) {
        SDL_RenderFlush(renderer_.get());
        if (showSurfaceRects_) {
            SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
            if (surface &&
                showSurfaceRects_(surface, damage.rects(), static_cast<int>(damage.count())))
                return;
        }
        // Fails when the window's picture was remade (a resize): then all of it is shown.
        if (SDL_UpdateWindowSurfaceRects(window_.get(), damage.rects(),
                                         static_cast<int>(damage.count())) == 0)
            return;
    }
    SDL_RenderPresent(renderer_.get());
}

void SdlWindow::OutputSize(int& width, int& height) const {
    if (SDL_GetRendererOutputSize(renderer_.get(), &width, &height) != 0) {
        width = 0;
        height = 0;
    }
}

}  // namespace farm
