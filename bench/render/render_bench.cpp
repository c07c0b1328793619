// One frame of a busy farm through the software renderer, offscreen at 1280 × 720: the ground,
// 300 sprites (a third mirrored, some turned) and 100 UI elements (images and short labels, the
// text cache warm). Budget: 8 ms a frame, no allocation in a steady frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "art/build_art.h"
#include "art/sprite_names.h"
#include "backends/sdl/sdl_renderer.h"
#include "backends/sdl/sdl_window.h"
#include "engine/draw_list.h"
#include "platform/engine.h"
#include "tests/support/allocation_counter.h"

namespace farm {
namespace {

// With echoLog off, the log is not echoed while the benchmark runs; dataDir is a folder that
// ~BusyFrame deletes again.
Engine::Setup MakeSetup(const std::filesystem::path& dir) {
    Engine::Setup setup;
    setup.dataDir = dir;
    setup.echoLog = false;
    return setup;
}

// Builds the window, the art and the draw lists once, so that Draw() replays the same lists each
// time. The lists hold bare pointers to the camera, sprites, images and texts, whose owners are
// other members, so nothing may be dropped from those owners while Draw() is still called.
class BusyFrame {
  public:
    BusyFrame()
        : dataDir_(std::filesystem::temp_directory_path() / "farm-bench-render"),
          engine_(MakeSetup(dataDir_)) {
        WindowSettings settings;
        settings.offscreen = true;
        settings.renderer = RendererChoice::Software;
        window_ = SdlWindow::Create(settings, engine_.log());
        // Leaves renderer_ null, which is what ready() reports; Draw() and renderer() dereference
        // it and may be called only when ready() is true.
        if (!window_) return;
        BuildArt(window_->renderer(), textures_, library_, engine_.log());
        renderer_ = std::make_unique<SdlRenderer>(window_->renderer(), textures_, engine_.log());
        lists_.camera = &engine_.CreateObject("Main Camera").AddComponent<Camera>();
        Fill();
    }
    ~BusyFrame() {
        // Teardown runs against the order of creation: the renderer uses the textures, and the
        // textures belong to the window's SDL renderer, so the window goes last.
        renderer_.reset();
        textures_.Clear();
        window_.reset();
        // With an error code, a folder that can't be removed is ignored instead of throwing out of
        // a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    bool ready() const { return renderer_ != nullptr; }
    void Draw() {
        renderer_->Draw(lists_);
        window_->Present();
    }
    const SdlRenderer& renderer() const { return *renderer_; }

  private:
    void Fill() {
        // The fixed seed gives the same layout on every run, so times can be compared.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-9, 9), y(-5, 5), unit(0, 1);
        SpriteDrawItem ground;
        ground.sprite = library_.Get(sprite_names::kGround).get();
        ground.size = {20, 20};
        lists_.sprites.push_back(ground);
        std::vector<std::string> kinds;
        for (int k = 0; k < 15; ++k) kinds.push_back(sprite_names::Animal(k));
        for (const char* s : {"wheat_3", "wheat_1", "fence", "farmer", "tractor", "shadow"})
            kinds.push_back(s);
        // 299 items and the ground make 300. There are 15 + 6 = 21 kinds, so item 21 starts again
        // with the first animal.
        for (int i = 0; i < 299; ++i) {
            SpriteDrawItem s;
            s.sprite = library_.Get(kinds[i % kinds.size()]).get();
            s.position = {x(rng), y(rng), 0};
            s.size = s.sprite->worldSize();
            // 21 is a multiple of 3, so mirroring falls on the same seven kinds in every round.
            s.flipX = i % 3 == 0;
            s.rotationZ = i % 10 == 0 ? 15.0f : 0.0f;
            lists_.sprites.push_back(s);
        }
        const char* icons[] = {"panel",    "button", "coin",    "wheat",
                               "music_on", "bar_bg", "bar_fill"};
        for (int i = 0; i < 60; ++i) {
            auto image = std::make_shared<Image>();
            image->sprite = library_.Get(icons[i % 7]);
            // Picks out "bar_fill", the last of the seven icons: i = 6, 13, 20 and so on.
            if (i % 7 == 6) {
                image->type = Image::Type::Filled;
                image->fillAmount = 0.6f;
            }
            // Ten columns by six rows. Even items are 160 wide at a 120 step, so each covers 40 of
            // its right neighbour.
            AddUi(*image, 40 + (i % 10) * 120, 80 + (i / 10) * 100, i % 2 ? 96 : 160, 64);
            // Moving the shared pointer leaves the Image where it is, so the address AddUi stored
            // stays good.
            images_.push_back(std::move(image));
        }
        for (int i = 0; i < 40; ++i) {
            auto text = std::make_shared<Text>();
            // All 40 strings differ ("100", "Coins: 1", ...), so each needs its own rendered text.
            text->text = i % 4 == 0 ? std::to_string(100 + i) : "Coins: " + std::to_string(i);
            text->fontSize = 28;
            AddUi(*text, 60 + (i % 8) * 150, 120 + (i / 8) * 110, 140, 40);
            texts_.push_back(std::move(text));
        }
    }
    // Takes an Image or a Text; another Graphic would be marked Text with a null text pointer.
    void AddUi(const Graphic& g, float x, float y, float w, float h) {
        UiDrawItem item;
        item.graphic = &g;
        item.image = dynamic_cast<const Image*>(&g);
        item.text = dynamic_cast<const Text*>(&g);
        item.kind = item.image ? UiDrawItem::Kind::Image : UiDrawItem::Kind::Text;
        if (item.image && item.image->type == Image::Type::Filled)
            item.fill = item.image->fillAmount;
        // The corners go round the rectangle: the first image gives (40, 80), (40, 144), (200,
        // 144), (200, 80).
        item.corners[0] = {x, y};
        item.corners[1] = {x, y + h};
        item.corners[2] = {x + w, y + h};
        item.corners[3] = {x + w, y};
        item.color = g.color;
        lists_.ui.push_back(item);
    }

    // Must stay declared before engine_, whose initialiser reads it.
    std::filesystem::path dataDir_;
    Engine engine_;
    std::unique_ptr<SdlWindow> window_;
    TextureStore textures_;
    SpriteLibrary library_;
    std::unique_ptr<SdlRenderer> renderer_;
    DrawLists lists_;
    std::vector<std::shared_ptr<Image>> images_;
    std::vector<std::shared_ptr<Text>> texts_;
};

void BM_BusyFrameSoftware(benchmark::State& state) {
    BusyFrame frame;
    if (!frame.ready()) {
        state.SkipWithError("no offscreen SDL renderer");
        return;
    }
    // Two frames: the text cache is warm and the resized copies are made.
    frame.Draw();
    frame.Draw();
    // Both counts are taken after the warm-up, so they leave out its text renders and allocations.
    uint64_t missesBefore = frame.renderer().textCache().misses();
    uint64_t allocsBefore = test::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        frame.Draw();
        ++frames;
    }
    // A total for the whole loop, not per frame; 0 means every label came from the cache.
    state.counters["text_renders"] =
        static_cast<double>(frame.renderer().textCache().misses() - missesBefore);
    // C++ allocations of our drawing code; SDL's own (C heap) are not counted.
    state.counters["allocs_per_frame"] =
        static_cast<double>(test::AllocationCount() - allocsBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_BusyFrameSoftware)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace farm

int main(int argc, char** argv) {
    // Set before any window exists, because SDL reads these when it starts its subsystems; the 1
    // replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
