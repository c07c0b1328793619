// Hooks that destroy, load a scene or switch their object while the engine is still running
// hooks: the lists being walked must not change under the walk.
#include "engine_fixture.h"

namespace farm::test {
namespace {

enum class Hook { Awake, Pause, Focus, Quit, OnDestroy };

// Destroys its victim from one chosen hook.
class Destroyer : public Component {
  public:
    // The victim is kept as a Ref, which reads as null once the object is gone, so a hook that
    // comes later finds nothing to destroy.
    Destroyer(Hook hook, GameObject* victim) : hook_(hook), victim_(victim) {}
    void Awake() override { On(Hook::Awake); }
    void OnApplicationPause(bool) override { On(Hook::Pause); }
    void OnApplicationFocus(bool) override { On(Hook::Focus); }
    void OnApplicationQuit() override { On(Hook::Quit); }
    void OnDestroy() override { On(Hook::OnDestroy); }

  private:
    // All hooks end up here and only the chosen one acts, so one class serves every case without
    // disturbing the other walks.
    void On(Hook hook) {
        if (hook == hook_)
            if (GameObject* v = victim_.get()) engine().Destroy(v);
    }
    Hook hook_;
    Ref<GameObject> victim_;
};

// Counts the hooks it hears after its neighbour was destroyed in the same dispatch.
class Listener : public Component {
  public:
    // The counter belongs to the test and must outlive the component, since OnDestroy still writes
    // to it during teardown.
    explicit Listener(int* heard) : heard_(heard) {}
    void OnApplicationPause(bool) override { ++*heard_; }
    void OnApplicationFocus(bool) override { ++*heard_; }
    void OnApplicationQuit() override { ++*heard_; }
    void OnDestroy() override { ++*heard_; }

  private:
    int* heard_;
};

// The raise member is a plain function pointer, so the lambdas in the table cannot capture
// anything and work only on the engine they are given.
struct HostHookCase {
    const char* name;
    Hook hook;
    void (*raise)(Engine&);
};

class HostHookDestroyTest : public EngineTest,
                            public ::testing::WithParamInterface<HostHookCase> {};

// The destroyer comes first, so the victim's own hook is still to run in the same walk.
TEST_P(HostHookDestroyTest, AVictimDestroyedByAnEarlierHookGoesOnceTheWalkIsOver) {
    auto& a = engine().CreateObject("A");
    auto& b = engine().CreateObject("B");
    // The objects are created in the order A, B, and it is A's hook that destroys B while the
    // engine is still calling hooks.
    a.AddComponent<Destroyer>(GetParam().hook, &b);
    b.AddComponent<Listener>(&counter);
    Ref<GameObject> victim = &b;
    GetParam().raise(engine());
    EXPECT_FALSE(victim);
    EXPECT_EQ(engine().Find("B"), nullptr);
    // At least one, because OnDestroy always counts, while the raised hook may or may not still
    // reach a victim that is already marked.
    EXPECT_GE(counter, 1) << "the victim is torn down with its hooks";
}

// The last argument turns each case's name into the suffix of its test, so a failure reads Pause,
// Focus or Quit instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Hooks, HostHookDestroyTest,
    ::testing::Values(HostHookCase{"Pause", Hook::Pause, [](Engine& e) { e.SetPaused(true); }},
                      HostHookCase{"Focus", Hook::Focus, [](Engine& e) { e.SetFocus(false); }},
                      HostHookCase{"Quit", Hook::Quit, [](Engine& e) { e.Quit(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, AnOnDestroyThatDestroysAnotherRootAtQuitTearsEverythingDownOnce) {
    auto& a = engine().CreateObject("A");
    a.AddComponent<Listener>(&counter);
    engine().CreateObject("Middle");
    // The destroyer is the last root and its victim the first, with another between them. The
    // teardown of the roots therefore meets a request for one it handles itself, and must neither
    // skip a root nor destroy A twice.
    engine().CreateObject("C").AddComponent<Destroyer>(Hook::OnDestroy, &a);
    engine().Quit();
    EXPECT_TRUE(engine().roots().empty());
    EXPECT_EQ(counter, 2) << "A hears its quit hook and its destroy, each once";
}

TEST_F(EngineTest, AnOnDestroyThatDestroysASiblingComponentKeepsTheTeardownWhole) {
    struct Sibling : Component {
        int* destroyed;
        explicit Sibling(int* d) : destroyed(d) {}
        void OnDestroy() override { ++*destroyed; }
    };
    struct KillsSibling : Component {
        // GetComponent finds one of the two siblings while the object's own components are being
        // torn down. That one goes through the hook and the other through the teardown, so a total
        // of 2 means that neither was missed nor destroyed twice.
        void OnDestroy() override { engine().Destroy(GetComponent<Sibling>()); }
    };
    auto& o = engine().CreateObject("O");
    o.AddComponent<KillsSibling>();
    o.AddComponent<Sibling>(&counter);
    o.AddComponent<Sibling>(&counter);
    engine().RegisterScene("Empty", [](Engine&) {});
    // Loading a scene with nothing in it destroys the objects of the one before, which starts the
    // teardown under test.
    engine().LoadScene("Empty");
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(engine().Find("O"), nullptr);
}

TEST_F(EngineTest, ASceneLoadAskedForInAwakeFollowsTheLoadInProgress) {
    struct LoadsInAwake : Component {
        void Awake() override { engine().LoadScene("Next"); }
    };
    engine().RegisterScene("First", [&](Engine& e) {
        e.CreateObject("Loader").AddComponent<LoadsInAwake>();
        // Heard only through OnDestroy, as no pause, focus or quit is raised here. A count of 1
        // shows that this object was still built after the one that asked for the next scene.
        e.CreateObject("After").AddComponent<Listener>(&counter);
    });
    engine().RegisterScene("Next", [](Engine& e) { e.CreateObject("Fresh"); });
    std::vector<std::string> loaded;
    Subscription s =
        engine().sceneLoaded.Subscribe([&](const std::string& n) { loaded.push_back(n); });
    // A single call returns with both loads done: the request made in Awake waits until the first
    // scene is complete and then runs before control comes back.
    engine().LoadScene("First");
    EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Next"}));
    EXPECT_EQ(engine().activeScene(), "Next");
    EXPECT_NE(engine().Find("Fresh"), nullptr);
    EXPECT_EQ(engine().Find("Loader"), nullptr);
    EXPECT_EQ(counter, 1) << "the first scene is woken whole, then destroyed";
}

TEST_F(EngineTest, AComponentThatDestroysItselfInAwakeOutlivesItsAddComponent) {
    struct SelfDestroys : Component {
        int value = 0;
        // Runs inside AddComponent, which still has to return a reference to this component, so
        // its memory cannot be freed on the spot.
        void Awake() override { engine().Destroy(this); }
    };
    auto& o = engine().CreateObject("O");
    auto& c = o.AddComponent<SelfDestroys>();
    c.value = 3;  // the returned reference is still valid
    Ref<SelfDestroys> ref = &c;
    // Destroying works in two stages: the component is marked and hidden from GetComponent at
    // once, but the object behind the reference is freed only by the following frame, when the Ref
    // turns null.
    EXPECT_TRUE(c.IsDestroyed());
    EXPECT_EQ(o.GetComponent<SelfDestroys>(), nullptr);
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, AQuitHookCannotLoadAScene) {
    struct LoadsOnQuit : Component {
        void OnApplicationQuit() override { engine().LoadScene("Next"); }
    };
    int built = 0;
    engine().RegisterScene("Next", [&](Engine& e) {
        ++built;
        e.CreateObject("Fresh");
    });
    engine().CreateObject("Q").AddComponent<LoadsOnQuit>();
    engine().Quit();
    // The builder is the only place that raises this count, so 0 means the request was dropped and
    // not put off until after the teardown.
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(engine().roots().empty());
}

// Switches its own object from the chosen hook.
class Switcher : public Component {
  public:
    // Both switches start off, so a test can add the component to an active object and arm it
    // afterwards without setting it off.
    void OnEnable() override {
        if (hideOnEnable) gameObject().SetActive(false);
    }
    void OnDisable() override {
        if (showOnDisable) gameObject().SetActive(true);
    }
    bool hideOnEnable = false;
    bool showOnDisable = false;
};

// Keeps the last of OnEnable and OnDisable in a flag, which lets a test compare what the hooks
// said with the state of the object.
class State : public Component {
  public:
    int awakes = 0;
    bool on = false;
    void Awake() override { ++awakes; }
    void OnEnable() override { on = true; }
    void OnDisable() override { on = false; }
};

TEST_F(EngineTest, AnObjectHiddenByItsOwnOnEnableLeavesItsOtherComponentsAsleep) {
    auto& o = engine().CreateObject("O");
    // Hidden before anything is added, so the components are not woken yet and the test can arm
    // the switch first.
    o.SetActive(false);
    // Added before State, so its OnEnable hides the object while State is still waiting for its
    // turn in the same activation.
    o.AddComponent<Switcher>().hideOnEnable = true;
    auto& later = o.AddComponent<State>();
    o.SetActive(true);
    EXPECT_FALSE(o.activeInHierarchy());
    EXPECT_EQ(later.awakes, 0) << "creation waits until the object is first active";
    EXPECT_FALSE(later.on);
}

TEST_F(EngineTest, AnObjectShownAgainByItsOwnOnDisableKeepsItsComponentsEnabled) {
    auto& o = engine().CreateObject("O");
    o.AddComponent<Switcher>().showOnDisable = true;
    auto& later = o.AddComponent<State>();
    // The switcher's OnDisable calls SetActive(true) from inside this call. Only the end state is
    // checked: State may have been left on or switched off and on again, but it must not stay off
    // on an active object.
    o.SetActive(false);
    EXPECT_TRUE(o.activeInHierarchy());
    EXPECT_TRUE(later.on) << "active and enabled must agree with OnEnable/OnDisable";
}

}  // namespace
}  // namespace farm::test
