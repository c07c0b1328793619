#pragma once
// An offscreen SDL window with the software renderer, an engine over a fresh data folder, and
// helpers to read back what was drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "backends/sdl/sdl_renderer.h"
#include "backends/sdl/sdl_window.h"
#include "backends/sdl/texture_store.h"
#include "platform/engine.h"
#include "tests/support/temp_dir.h"

namespace farm::test {

using TempFolder = TempDir;

class BackendTest : public ::testing::Test {
  protected:
    BackendTest() {
        // No display and no sound device on a test machine.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Engine::Setup setup;
        setup.dataDir = folder_.path();
        setup.echoLog = false;
        engine_ = std::make_unique<Engine>(std::move(setup));
        engine_->log().StartCapture();
        WindowSettings settings;
        settings.offscreen = true;
        window_ = SdlWindow::Create(settings, engine_->log());
    }
    ~BackendTest() override {
        renderer_.reset();
        textures_.Clear();
        window_.reset();
        engine_.reset();
    }

    void SetUp() override { ASSERT_NE(window_, nullptr) << "no offscreen SDL window"; }

    Engine& engine() { return *engine_; }
    SDL_Renderer* sdl() { return window_->renderer(); }
    SdlRenderer& renderer() {
        if (!renderer_) renderer_ = std::make_unique<SdlRenderer>(sdl(), textures_, engine_->log());
        return *renderer_;
    }

    TempFolder folder_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SdlWindow> window_;
    TextureStore textures_;
    std::unique_ptr<SdlRenderer> renderer_;
};

/// A picture read back as RGBA, origin top left.
class Picture {
  public:
    explicit Picture(SurfacePtr s)
        : surface_(s ? SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr) {}
    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    SDL_Color At(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    /// Pixels in the box (SDL coordinates) for which `test` holds.
    template <class F>
    int Count(int x0, int y0, int x1, int y1, F test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }

  private:
    SurfacePtr surface_;
};

/// What the renderer holds now, read straight from it.
inline Picture ReadBack(SDL_Renderer* r) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
    return Picture(std::move(s));
}

inline bool Near(SDL_Color c, int r, int g, int b, int tolerance = 12) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}

}  // namespace farm::test
