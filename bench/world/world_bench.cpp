// The world's hot paths: the interaction search (a circle query, a closest point per hit and the
// choice), the walkability test of eight sample points, both with 50 colliders about, and one
// physics step with the farm's colliders and the walking player. None may touch the heap.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/engine.h"
#include "platform/physics2d.h"
#include "tests/support/allocation_counter.h"
#include "world/interactable_2d.h"
#include "world/player_interact_2d.h"
#include "world/player_move_2d.h"

namespace farm {
namespace {

constexpr int kZoneLayer = 10;
constexpr int kGroundLayer = 9;

// Each benchmark builds its own host. Members initialise in declaration order, so dir and clock
// must stay above engine, whose setup reads both, and the engine exists before the constructor
// body fills it.
struct WorldHost {
    WorldHost() {
        // 50 colliders: 20 usable zones in a ring, 10 pieces of ground, 20 solid posts.
        for (int i = 0; i < 20; ++i) {
            GameObject& o = engine.CreateObject("Thing" + std::to_string(i));
            // One full turn in 20 steps of 18 degrees: i = 5 lands near (0, 3), i = 10 near (-3,
            // 0).
            float a = 6.2832f * static_cast<float>(i) / 20;
            o.SetLocalPosition({3 * std::cos(a), 3 * std::sin(a), 0});
            o.layer = kZoneLayer;
            auto& it = o.AddComponent<Interactable2D>();
            it.priority = i % 3;
            it.stages.emplace_back();
            auto& box = o.AddComponent<BoxCollider2D>();
            box.size = {0.8f, 0.8f};
            box.isTrigger = true;
        }
        for (int i = 0; i < 10; ++i) {
            GameObject& g = engine.CreateObject("Ground" + std::to_string(i));
            g.layer = kGroundLayer;
            // Two rows of five, centres 4 apart: i = 7 gives x = 2 * 4 - 8 = 0 and y = 1 * 4 - 2 =
            // 2. The 4.2 wide squares overlap by 0.2, so no sample point can fall into a seam.
            g.SetLocalPosition(
                {static_cast<float>(i % 5) * 4 - 8, static_cast<float>(i / 5) * 4 - 2, 0});
            g.AddComponent<BoxCollider2D>().size = {4.2f, 4.2f};
            g.AddComponent<WalkArea2D>();
        }
        for (int i = 0; i < 20; ++i) {
            GameObject& post = engine.CreateObject("Post" + std::to_string(i));
            post.SetLocalPosition({static_cast<float>(i) - 10, 6, 0});
            post.AddComponent<CircleCollider2D>().radius = 0.2f;
        }
        player = &engine.CreateObject("Player");
        // Inactive while the components and their masks are set, so activation below meets a fully
        // configured player.
        player->SetActive(false);
        player->AddComponent<Rigidbody2D>();
        player->AddComponent<BoxCollider2D>().size = {0.6f, 0.36f};
        move = &player->AddComponent<PlayerMove2D>();
        move->walkableMask = LayerBit(kGroundLayer);
        interact = &player->AddComponent<PlayerInteract2D>();
        interact->interactableMask = LayerBit(kZoneLayer);
        interact->interactRadius = 3.2f;  // reaches every zone of the ring's near side
        player->SetActive(true);
        // These frames run before any measurement, which keeps start-up work out of the timings
        // and allocation counts.
        for (int i = 0; i < 3; ++i) engine.RunFrame(0.02);
    }
    ~WorldHost() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "farm-bench-world";
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Engine engine{Engine::Setup{.dataDir = dir, .clock = clock, .echoLog = false}};
    GameObject* player = nullptr;
    PlayerMove2D* move = nullptr;
    PlayerInteract2D* interact = nullptr;
};

void BM_InteractionSearch(benchmark::State& state) {
    WorldHost host;
    // Taken once the host is ready, so building the scene is not counted.
    const uint64_t before = test::AllocationCount();
    for (auto _ : state) {
        host.interact->RefreshCurrentInteractable();
        benchmark::DoNotOptimize(host.interact->current());
    }
    // Divided as doubles so that rare allocations still show: 1 in 1000 calls reads 0.001, not 0.
    state.counters["allocs_per_call"] =
        double(test::AllocationCount() - before) / double(state.iterations());
    // A search that finds nothing has no choice to make, so the run is reported as an error rather
    // than as a valid time.
    if (!host.interact->current()) state.SkipWithError("nothing was found");
}
BENCHMARK(BM_InteractionSearch)->Unit(benchmark::kMicrosecond);

void BM_WalkabilityTest(benchmark::State& state) {
    WorldHost host;
    bool inside = false;
    const uint64_t before = test::AllocationCount();
    for (auto _ : state) {
        // The spot falls in the ground square centred on (0, 2), which spans -2.1 to 2.1 across
        // and -0.1 to 4.1 up, so true is expected.
        inside = host.move->IsColliderInsideWalkableAt({0.3f, 0.1f});
        benchmark::DoNotOptimize(inside);
    }
    state.counters["allocs_per_call"] =
        double(test::AllocationCount() - before) / double(state.iterations());
    if (!inside) state.SkipWithError("the test spot should be walkable");
}
BENCHMARK(BM_WalkabilityTest)->Unit(benchmark::kMicrosecond);

// One physics step: the player walking (its fixed-step move) among the 50 colliders.
void BM_PhysicsStep(benchmark::State& state) {
    WorldHost host;
    Physics2D& physics = Physics2D::Of(host.engine);
    auto* body = host.player->GetComponent<Rigidbody2D>();
    float x = 0;
    const uint64_t before = test::AllocationCount();
    for (auto _ : state) {
        // The target moves right by 0.01 a step and jumps back to -1 once past 1, so the body gets
        // a new place to go before each step.
        x = x > 1 ? -1 : x + 0.01f;
        body->MovePosition({x, 0.1f});
        physics.Step(host.engine, 0.02f);
    }
    state.counters["allocs_per_step"] =
        double(test::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace farm

BENCHMARK_MAIN();
