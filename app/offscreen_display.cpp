#include "app/offscreen_display.h"

#include "art/art_pack.h"
#include "art/build_art.h"
#include "backends/sdl/sdl_renderer.h"
#include "backends/sdl/sdl_runtime_textures.h"
#include "backends/sdl/sdl_text_measurer.h"
#include "backends/sdl/sdl_window.h"
#include "engine/draw_list.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace farm {

namespace {

class OffscreenDisplay final : public ScenarioDisplay {
  public:
    explicit OffscreenDisplay(std::unique_ptr<SdlWindow> window) : window_(std::move(window)) {}
    ~OffscreenDisplay() override { Detach(); }

    void Attach(Engine& engine) override {
        Detach();
        // The lists keep the last run's renderers between frames; a new run's objects are others.
        lists_ = DrawLists{};
        // Each run of the session is a new start: its own sprites in its own registry.
        // Kept before the run starts: the next run of the session reads it.
        ArtCacheWriter cache =
            BuildArt(window_->renderer(), textures_, engine.Get<SpriteLibrary>(), engine.log(),
                     engine.dataDir(), ArtPackPlaces(), engine.sharedWorkers());
        FinishArtCache(cache, engine.log());
        engine.Get<RuntimeTextures>().uploader =
            std::make_shared<SdlRuntimeTextures>(window_->renderer(), textures_);
        engine.Get<TextMetrics>().measurer =
            std::make_shared<SdlTextMeasurer>(FontFiles{}, engine.log());
        Screen& screen = engine.Get<Screen>();
        window_->OutputSize(screen.width, screen.height);
        renderer_ = std::make_unique<SdlRenderer>(window_->renderer(), textures_, engine.log());
    }

    void Detach() override {
        renderer_.reset();
        textures_.Clear();
    }

    bool Screenshot(Engine& engine, const std::filesystem::path& file,
                    std::string& error) override {
        if (!renderer_) {
            error = "no run is attached to the display";
            return false;
        }
        BuildDrawLists(engine, lists_);
        renderer_->Draw(lists_);
        if (renderer_->SaveScreenshot(file)) return true;
        error = "the screenshot could not be saved to " + file.string();
        return false;
    }

  private:
    std::unique_ptr<SdlWindow> window_;
    TextureStore textures_;  // after the window: released before its renderer
    std::unique_ptr<SdlRenderer> renderer_;
    DrawLists lists_;
};

}  // namespace

std::shared_ptr<ScenarioDisplay> MakeOffscreenDisplay(int width, int height, std::string& error) {
    Log log;
    log.SetEcho(false);
    log.StartCapture();
    WindowSettings settings;
    settings.offscreen = true;
    settings.width = width;
    settings.height = height;
    std::unique_ptr<SdlWindow> window = SdlWindow::Create(settings, log);
    if (!window) {
        error = "no offscreen window";
        for (const LogLine& line : log.Lines()) error += ": " + line.text;
        return nullptr;
    }
    return std::make_shared<OffscreenDisplay>(std::move(window));
}

}  // namespace farm
