#pragma once
// The game's window and its renderer. Owns the SDL video subsystem and SDL_ttf while it lives.
#include <functional>
#include <memory>
#include <string>

#include "backends/sdl/renderer_choice.h"
#include "backends/sdl/screen_ops.h"
#include "backends/sdl/sdl_handles.h"
#include "platform/log.h"

namespace farm {

struct WindowSettings {
    std::string title = "Farm";
    int width = 1280, height = 720;
    /// Where on the desktop (the top left corner); unset: centred.
    bool placed = false;
    int x = 0, y = 0;
    bool fullscreen = false;  ///< at the desktop's own resolution
    /// Shrink and move the window to fit the screen it opens on (a kept size from a larger one).
    bool fitToDisplays = false;
    /// No display: SDL's offscreen video driver (also chosen when SDL_VIDEODRIVER says so).
    bool offscreen = false;
    /// `--renderer`; unset, FARM_RENDERER decides, then the GL driver: a software rasteriser
    /// gets SDL's software renderer. Offscreen always draws in software.
    std::optional<RendererChoice> renderer;
    bool vsync = true;
    /// The GL driver's name when the host knows it better than glGetString (a browser masks
    /// its WebGL renderer's); empty: asked of the driver.
    std::string glRenderer;
    /// Shows rectangles of the window's surface where SDL's own update would copy all of it (a
    /// browser's canvas); false: not shown, SDL shows the whole surface. Unset: SDL's.
    std::function<bool(SDL_Surface*, const SDL_Rect*, int)> showSurfaceRects;
};

class SdlWindow {
  public:
    /// nullptr, with an error line, when SDL cannot give a window or a renderer.
    static std::unique_ptr<SdlWindow> Create(const WindowSettings& settings, Log& log);
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    SDL_Window* window() const { return window_.get(); }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    /// Drawable size in pixels.
    void OutputSize(int& width, int& height) const;
    bool offscreen() const { return offscreen_; }
    /// True when presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }
    bool software() const { return software_; }
    void Present() { SDL_RenderPresent(renderer_.get()); }
    /// Shows what a frame drew: the software renderer draws into the window's own picture, so
    /// only the damaged rectangles need copying to the screen.
    void Present(const Damage& damage);

  private:
    SdlWindow() = default;
    bool videoInit_ = false;
    bool ttfInit_ = false;
    bool offscreen_ = false;
    bool vsync_ = false;
    bool software_ = false;
    std::function<bool(SDL_Surface*, const SDL_Rect*, int)> showSurfaceRects_;
    WindowPtr window_;
    RendererPtr renderer_;
};

}  // namespace farm
