/*
 * Registers scenes as a name with a callback that fills the engine, loads them and checks which
 * objects live on and which hooks run. A load asked for between frames is done when the call
 * returns, while one asked for by a component during a frame waits for the frame's end. Components
 * report through pointers to counts kept outside them.
 */
#include "engine_fixture.h"

namespace farm::test {
namespace {

class Counter : public Component {
  public:
    // Points outside the component, as the count is read after the component is gone.
    int* destroyed;
    explicit Counter(int* d) : destroyed(d) {}
    void OnDestroy() override { ++*destroyed; }
};

class Loader : public Component {
  public:
    void Start() override { engine().LoadScene("Next"); }
};

TEST_F(EngineTest, ASceneLoadKeepsOnlyTheKeptObjects) {
    // The kept object can outlive this body, so its count must not be a local here.
    int& destroyed = counter;
    engine().RegisterScene("First", [&](Engine& e) {
        e.CreateObject("Plain").AddComponent<Counter>(&destroyed);
        auto& kept = e.CreateObject("Kept");
        kept.AddComponent<Counter>(&destroyed);
        e.DontDestroyOnLoad(kept);
        e.CreateObject("Loader").AddComponent<Loader>();
    });
    engine().RegisterScene("Next", [](Engine& e) { e.CreateObject("Fresh"); });
    std::vector<std::string> loaded;
    Subscription s =
        engine().sceneLoaded.Subscribe([&](const std::string& n) { loaded.push_back(n); });
    engine().LoadScene("First");
    EXPECT_EQ(engine().activeScene(), "First");
    Frames(1);  // Loader asks for "Next"; the load completes at the end of the frame
    EXPECT_EQ(engine().activeScene(), "Next");
    EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Next"}));
    // Only "Plain" adds to the count: "Kept" lives on and "Loader" carries no counter.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(engine().Find("Plain"), nullptr);
    EXPECT_NE(engine().Find("Kept"), nullptr);
    EXPECT_NE(engine().Find("Fresh"), nullptr);
    EXPECT_EQ(engine().Find("Loader"), nullptr);
}

TEST_F(EngineTest, TheFirstSceneLoadRunsTheBeforeFirstSceneHookOnce) {
    int before = 0;
    engine().beforeFirstSceneLoad.Add([&] { ++before; });
    engine().RegisterScene("S", [](Engine&) {});
    engine().LoadScene("S");
    engine().LoadScene("S");
    EXPECT_EQ(before, 1);
}

TEST_F(EngineTest, AnUnknownSceneIsAnErrorAndChangesNothing) {
    engine().CreateObject("Stay");
    // The name must be looked up before the old scene is cleared, or "Stay" would be lost.
    engine().LoadScene("Nowhere");
    EXPECT_NE(engine().Find("Stay"), nullptr);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Error, "Nowhere"));
}

TEST_F(EngineTest, InactiveSceneObjectsWakeOnlyWhenActivated) {
    int& woke = counter;
    struct Wakes : Component {
        int* n;
        explicit Wakes(int* p) : n(p) {}
        void Awake() override { ++*n; }
    };
    engine().RegisterScene("S", [&](Engine& e) {
        auto& panel = e.CreateObject("Panel");
        panel.AddComponent<Wakes>(&woke);
        // The component was added while the panel was still active, so `Awake` has to be held back
        // until the callback is over.
        panel.SetActive(false);
    });
    engine().LoadScene("S");
    EXPECT_EQ(woke, 0);
    // `Find` has to reach inactive objects too, or there would be nothing to activate here.
    engine().Find("Panel")->SetActive(true);
    EXPECT_EQ(woke, 1);
}

}  // namespace
}  // namespace farm::test
