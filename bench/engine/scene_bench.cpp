// The engine's per-frame walks on a large farm: 8,000 world objects (sprites in pens of four, one
// in eight moving) and a canvas of 300 UI elements. Draw-list build, one UI raycast, one frame's
// hooks, and destroying 2,000 siblings at the end of a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/ui_events.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace farm {
namespace {

class Wobble : public Component {
  public:
    // Phase adds up frame time: x grows until it passes 1, shrinks until it passes 2, then phase
    // starts again from 0. The object thus sways about its place instead of drifting away.
    void Update() override {
        phase += engine().time().deltaTime;
        Vec3 at = gameObject().localPosition();
        at.x += phase > 1 ? -0.001f : 0.001f;
        gameObject().SetLocalPosition(at);
        if (phase > 2) phase = 0;
    }
    float phase = 0;
};

constexpr int kWorldObjects = 8000;
constexpr int kUiElements = 300;

Engine::Setup MakeSetup(const std::filesystem::path& dir) {
    Engine::Setup setup;
    setup.dataDir = dir;
    setup.echoLog = false;
    return setup;
}

// Each benchmark builds its own farm, and the constructor has already run one frame when it
// returns, so the timed loops start after the Start hooks.
class BigFarm {
  public:
    BigFarm()
        : dir_(std::filesystem::temp_directory_path() / "farm-bench-scene"),
          engine_(MakeSetup(dir_)),
          ui_(InstallUiSystems(engine_)) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "cow";
        sprite->width = sprite->height = 64;
        engine_.CreateObject("Main Camera").AddComponent<Camera>();
        // Pens of a parent and three animals: 2,000 pens, 8,000 objects.
        for (int pen = 0; pen < kWorldObjects / 4; ++pen) {
            GameObject& p = engine_.CreateObject("Pen" + std::to_string(pen));
            // Fifty pens to a row, forty rows: pen 0 stands at (-25, -20) and pen 1999 at (24,
            // 19).
            p.SetLocalPosition({float(pen % 50) - 25, float(pen / 50) - 20, 0});
            p.AddComponent<SpriteRenderer>().sprite = sprite;
            for (int a = 0; a < 3; ++a) {
                GameObject& animal = engine_.CreateObject("Animal" + std::to_string(a), &p);
                animal.SetLocalPosition({0.2f * float(a), 0.1f, 0});
                auto& r = animal.AddComponent<SpriteRenderer>();
                r.sprite = sprite;
                r.sortingOrder = a;
                // Counts the 6,000 animals through from pen to pen and picks every eighth, 750 in
                // all: animal 0 of pen 0, then animal 2 of pen 2 (2 * 3 + 2 = 8).
                if ((pen * 3 + a) % 8 == 0) animal.AddComponent<Wobble>();
            }
        }
        // A canvas of panels of ten: a panel image, eight icon buttons and a caption.
        GameObject& canvasObject = engine_.CreateObject("Canvas");
        canvasObject.AddComponent<RectTransform>();
        canvasObject.AddComponent<Canvas>();
        for (int panel = 0; panel < kUiElements / 10; ++panel) {
            GameObject& p = engine_.CreateObject("Panel" + std::to_string(panel), &canvasObject);
            auto& prt = p.AddComponent<RectTransform>();
            // Six panels to a row and five rows, so x runs from -400 to 350 and y from -250 to
            // 150.
            prt.anchoredPosition = {float(panel % 6) * 150 - 400, float(panel / 6) * 100 - 250};
            prt.sizeDelta = {140, 90};
            p.AddComponent<Image>();
            for (int i = 0; i < 8; ++i) {
                GameObject& b = engine_.CreateObject("Button" + std::to_string(i), &p);
                auto& rt = b.AddComponent<RectTransform>();
                rt.anchoredPosition = {float(i % 4) * 30 - 45, float(i / 4) * 30 - 15};
                rt.sizeDelta = {25, 25};
                b.AddComponent<Image>();
                b.AddComponent<Button>();
            }
            GameObject& caption = engine_.CreateObject("Caption", &p);
            caption.AddComponent<RectTransform>().sizeDelta = {140, 20};
            caption.AddComponent<Text>().text = "Pen " + std::to_string(panel);
        }
        engine_.RunFrame(1.0 / 60);  // Start hooks
    }
    ~BigFarm() {
        engine_.Quit();
        // With an error code a failed removal is ignored; the throwing overload could end the
        // program from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Engine& engine() { return engine_; }
    UiEventSystem& ui() { return ui_; }

  private:
    std::filesystem::path dir_;
    // Must stay between dir_ and ui_: members are built in declaration order, the engine's setup
    // reads dir_, and ui_ comes from installing the systems into the engine.
    Engine engine_;
    UiEventSystem& ui_;
};

void BuildDrawListsOfABigFarm(benchmark::State& state) {
    BigFarm farm;
    DrawLists lists;
    // An untimed build first, so that the lists, reused by every later build, have already grown
    // to the scene's size.
    BuildDrawLists(farm.engine(), lists);
    for (auto _ : state) {
        BuildDrawLists(farm.engine(), lists);
        benchmark::DoNotOptimize(lists.sprites.data());
    }
    state.counters["sprites"] = double(lists.sprites.size());
    state.counters["ui"] = double(lists.ui.size());
}
BENCHMARK(BuildDrawListsOfABigFarm)->Unit(benchmark::kMicrosecond);

void RaycastTheUiOfABigFarm(benchmark::State& state) {
    BigFarm farm;
    // A button in the middle of the panels: every element is still looked at.
    Vec2 at = farm.engine()
                  .Find("Canvas/Panel21/Button6")
                  ->GetComponent<RectTransform>()
                  ->ScreenPosition();
    const Graphic* hit = nullptr;
    for (auto _ : state) {
        hit = farm.ui().Raycast(at);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit"] = hit ? 1 : 0;
}
BENCHMARK(RaycastTheUiOfABigFarm)->Unit(benchmark::kMicrosecond);

void FrameOfABigFarm(benchmark::State& state) {
    BigFarm farm;
    for (auto _ : state) farm.engine().RunFrame(1.0 / 60);
}
BENCHMARK(FrameOfABigFarm)->Unit(benchmark::kMicrosecond);

// Destroys every child of its object in one Update, one Destroy call each.
class Cull : public Component {
  public:
    void Update() override {
        if (!armed) return;
        armed = false;
        for (const auto& child : gameObject().children()) engine().Destroy(child.get());
    }
    bool armed = false;
};

// Arg 0: from a hook (gone at the end of the frame); 1: outside a frame (each one at once).
void DestroyTwoThousandSiblings(benchmark::State& state) {
    BigFarm farm;
    Engine& engine = farm.engine();
    const bool inFrame = state.range(0) == 0;
    // Destroying uses the herd up, so every iteration builds a new one with the clock stopped.
    for (auto _ : state) {
        state.PauseTiming();
        GameObject& herd = engine.CreateObject("Herd");
        Cull& cull = herd.AddComponent<Cull>();
        for (int i = 0; i < 2000; ++i)
            engine.CreateObject("Cow" + std::to_string(i), &herd).AddComponent<SpriteRenderer>();
        engine.RunFrame(1.0 / 60);
        // Copied because outside a frame each Destroy takes the cow out of children() at once,
        // which would upset a loop over that list.
        std::vector<GameObject*> cows;
        for (const auto& c : herd.children()) cows.push_back(c.get());
        state.ResumeTiming();
        if (inFrame) {
            cull.armed = true;
            // This case times a whole frame, the rest of the farm's hooks included, not the
            // destruction alone.
            engine.RunFrame(1.0 / 60);
        } else {
            for (GameObject* cow : cows) engine.Destroy(cow);
        }
        state.PauseTiming();
        // The empty parent goes untimed, and herd and cull must not be used after it. The frame
        // that follows lets the engine settle before the next herd.
        engine.Destroy(&herd);
        engine.RunFrame(1.0 / 60);
        state.ResumeTiming();
    }
}
// The count is fixed because the library otherwise chooses it from timed work alone, and the
// untimed building of 2,000 cows per iteration could make the run very long.
BENCHMARK(DestroyTwoThousandSiblings)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
}  // namespace farm

BENCHMARK_MAIN();
