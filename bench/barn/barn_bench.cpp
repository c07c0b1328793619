// The barn's per-frame work. With the panel open the barn compares its six inputs and the saw
// eases, ticks its timer text and its hint; while the saw is dragged it also fills, throws
// sawdust and writes its record (unflushed) at every fill change. The open panel may not touch
// the heap in steady state; the drag's count is reported.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "barn/barn_upgrade_system.h"
#include "barn/saw_mini_game.h"
#include "core/currency_storage.h"
#include "platform/engine.h"
#include "tests/support/allocation_counter.h"

namespace farm {
namespace {

constexpr float kFrame = 1.0f / 60;

/// The barn (three levels, every widget) and the saw on a plank, one canvas unit per pixel.
struct BarnHost {
    BarnHost() {
        engine.Get<Screen>() = {1920, 1080};
        // Built asleep and woken at the end, as a scene load does, so that every reference is
        // set before the components read them.
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.SetActive(false);
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& plank = Rect(canvas, "Plank", {600, 80});
        GameObject& walletObject = engine.CreateObject("Wallet");
        walletObject.SetActive(false);
        wallet = &walletObject.AddComponent<CurrencyStorage>();

        GameObject& sawObject = Rect(plank, "Saw", {80, 80});
        sawObject.AddComponent<Image>();
        saw = &sawObject.AddComponent<SawMiniGame>();
        // A target never reached, so that every dragged frame fills.
        auto config = std::make_shared<SawMiniGameConfig>();
        config->defaultTargetFill = 1e9f;
        config->fillTargetsByBarnLevel.clear();
        saw->config = config;
        saw->woodSpawn = Rect(plank, "Wood", {200, 40}).GetComponent<RectTransform>();
        GameObject& dust = Rect(canvas, "Sawdust", {10, 10});
        dust.AddComponent<Image>();
        dust.SetActive(false);
        saw->sawdustPrefab = &dust;
        saw->fillImage = &Rect(canvas, "Fill", {400, 30}).AddComponent<Image>();
        saw->notCompletedObject = &engine.CreateObject("NotCompleted", &canvas);
        saw->completedObject = &engine.CreateObject("Completed", &canvas);
        saw->hint = &Rect(canvas, "Hint", {60, 60});
        saw->timerText = &engine.CreateObject("Timer", &canvas).AddComponent<Text>();

        GameObject& b = engine.CreateObject("Barn");
        b.SetActive(false);
        barn = &b.AddComponent<BarnUpgradeSystem>();
        barn->currencyStorage = wallet;
        barn->levels = {{100, 10, 1, {}}, {200, 20, 2, {}}, {0, 0, 0, {}}};
        barn->imgMoneyState = &engine.CreateObject("MoneyState", &b).AddComponent<Image>();
        barn->imgWheatState = &engine.CreateObject("WheatState", &b).AddComponent<Image>();
        barn->imgAnimalsState = &engine.CreateObject("AnimalsState", &b).AddComponent<Image>();
        barn->moneyText = &engine.CreateObject("MoneyText", &b).AddComponent<Text>();
        barn->wheatText = &engine.CreateObject("WheatText", &b).AddComponent<Text>();
        barn->animalsText = &engine.CreateObject("AnimalsText", &b).AddComponent<Text>();
        barn->repairFillImage = &engine.CreateObject("RepairFill", &b).AddComponent<Image>();
        barn->upgradeButton = &engine.CreateObject("Upgrade", &b).AddComponent<Button>();
        barn->repairMiniGame = saw;
        saw->barnUpgradeSystem = barn;
        walletObject.SetActive(true);
        b.SetActive(true);
        canvas.SetActive(true);
        for (int i = 0; i < 60; ++i) Frame();
    }
    ~BarnHost() {
        engine_.reset();  // its teardown still saves into the folder
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    GameObject& Rect(GameObject& parent, const std::string& name, Vec2 size) {
        GameObject& o = engine.CreateObject(name, &parent);
        o.AddComponent<RectTransform>().sizeDelta = size;
        return o;
    }
    void Frame() {
        clock->Advance(kFrame);
        engine.RunFrame(kFrame);
    }
    /// One frame's time for components called directly.
    void Tick() {
        clock->Advance(kFrame);
        engine.time().unscaledDeltaTime = kFrame;
        engine.time().unscaledTime += kFrame;
    }

    std::filesystem::path dir = std::filesystem::temp_directory_path() / "farm-bench-barn";
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<Engine> engine_ =
        std::make_unique<Engine>(Engine::Setup{.dataDir = dir, .clock = clock, .echoLog = false});
    Engine& engine = *engine_;
    CurrencyStorage* wallet = nullptr;
    SawMiniGame* saw = nullptr;
    BarnUpgradeSystem* barn = nullptr;
};

/// The barn panel and the saw's panel open, nobody touching them.
void BM_OpenPanelsFrame(benchmark::State& state) {
    BarnHost host;
    const uint64_t before = test::AllocationCount();
    for (auto _ : state) {
        host.Tick();
        host.barn->Update();
        host.saw->Update();
    }
    state.counters["allocs_per_frame"] =
        double(test::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_OpenPanelsFrame)->Unit(benchmark::kMicrosecond);

/// The saw held and swung from one end of its reach to the other every half second.
void BM_SawingFrame(benchmark::State& state) {
    BarnHost host;
    PointerEventData e;
    e.pointerId = -1;
    e.position = {960, 540};
    host.saw->OnPointerDown(e);
    int frame = 0;
    const float before_fill = host.saw->currentFill();
    const uint64_t before = test::AllocationCount();
    for (auto _ : state) {
        if (frame++ % 30 == 0) {
            e.position.x = e.position.x > 960 ? 600 : 1320;
            host.saw->OnDrag(e);
        }
        host.Tick();
        host.barn->Update();
        host.saw->Update();
    }
    state.counters["allocs_per_frame"] =
        double(test::AllocationCount() - before) / double(state.iterations());
    if (!(host.saw->currentFill() > before_fill)) state.SkipWithError("the saw did not fill");
}
BENCHMARK(BM_SawingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace farm
