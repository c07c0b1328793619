// Each frame hook runs only on the components whose type overrides it, in execution order, and
// the start of a component still comes before its first fixed step or update.
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace farm::test {
namespace {

// Holds a plain pointer to the test's journal, so the vector must outlive every component that
// writes to it. The tag tells instances apart in the expected lists.
class Noting : public Component {
  public:
    Noting(std::vector<std::string>* out, std::string tag) : out_(out), tag_(std::move(tag)) {}
    void Note(const char* what) { out_->push_back(tag_ + "." + what); }

  private:
    std::vector<std::string>* out_;
    std::string tag_;
};

class OnlyUpdate : public Noting {
  public:
    using Noting::Noting;
    void Update() override { Note("Update"); }
};

// Overrides nothing itself: the update hook comes from OnlyUpdate, and only the execution order
// differs, so it must update ahead of an OnlyUpdate created earlier.
class EarlyUpdate : public OnlyUpdate {
  public:
    static constexpr int kExecutionOrder = -10;
    using OnlyUpdate::OnlyUpdate;
};

// The override is private, so code outside the class cannot name it, yet a virtual call through
// Component still reaches it. Hook detection must therefore report it rather than take the access
// error for "no override".
class HiddenLate : public Noting {
  public:
    using Noting::Noting;

  private:
    void LateUpdate() override { Note("LateUpdate"); }
};

class FixedBase : public Noting {
  public:
    using Noting::Noting;
    void FixedUpdate() override { Note("FixedUpdate"); }
};
// The override sits one level up, in FixedBase, so a check of what the type itself declares would
// miss it.
class ViaBase : public FixedBase {
  public:
    using FixedBase::FixedBase;
};

class OnlyStart : public Noting {
  public:
    using Noting::Noting;
    void Start() override { Note("Start"); }
};

class NoFrameHooks : public Noting {
  public:
    using Noting::Noting;
    void Awake() override { Note("Awake"); }
    void OnApplicationPause(bool) override { Note("Pause"); }
};

// Looking up Update in this class finds only the float overload, so detection cannot see that the
// hook was left alone. It errs towards reporting an override: a needless call is harmless to the
// order, a missed hook would be silent.
class Overloaded : public Noting {
  public:
    using Noting::Noting;
    void Update(float) {}  // hides the hook; the hook itself is Component's
};

TEST(FrameHooksOfTest, FindsTheHooksATypeOverrides) {
    using namespace detail;
    struct Case {
        const char* type;
        uint8_t found;
        uint8_t expected;
    };
    const Case cases[] = {
        {"OnlyUpdate", FrameHooksOf<OnlyUpdate>(), kHookUpdate},
        {"EarlyUpdate (inherits an override)", FrameHooksOf<EarlyUpdate>(), kHookUpdate},
        {"HiddenLate (private override)", FrameHooksOf<HiddenLate>(), kHookLateUpdate},
        {"ViaBase", FrameHooksOf<ViaBase>(), kHookFixedUpdate},
        {"OnlyStart", FrameHooksOf<OnlyStart>(), kHookStart},
        {"NoFrameHooks", FrameHooksOf<NoFrameHooks>(), 0},
        {"Overloaded (counted as overriding)", FrameHooksOf<Overloaded>(), kHookUpdate},
        {"Component", FrameHooksOf<Component>(), 0},
    };
    // The masks are uint8_t, which a failed expectation would print as characters; the casts to
    // int make it print numbers.
    for (const Case& c : cases) EXPECT_EQ(int(c.found), int(c.expected)) << c.type;
}

TEST_F(EngineTest, EachHookReachesTheComponentsThatOverrideItInExecutionOrder) {
    auto& o = engine().CreateObject("A");
    o.AddComponent<OnlyUpdate>(&journal, "U");
    o.AddComponent<HiddenLate>(&journal, "L");
    o.AddComponent<ViaBase>(&journal, "F");
    o.AddComponent<OnlyStart>(&journal, "S");
    o.AddComponent<NoFrameHooks>(&journal, "N");
    engine().CreateObject("B").AddComponent<EarlyUpdate>(&journal, "E");
    // Drops the N.Awake noted while the components were added, leaving only what the frame itself
    // produces.
    journal.clear();
    Frames(1, 0.02);  // one fixed step
    EXPECT_EQ(journal, (std::vector<std::string>{"S.Start", "F.FixedUpdate", "E.Update", "U.Update",
                                                 "L.LateUpdate"}));
    journal.clear();
    // 0.04 of game time holds two steps of 0.02, and both run before the frame's single update.
    // Start does not come again.
    Frames(1, 0.04);  // two
    EXPECT_EQ(journal, (std::vector<std::string>{"F.FixedUpdate", "F.FixedUpdate", "E.Update",
                                                 "U.Update", "L.LateUpdate"}));
    journal.clear();
    engine().SetPaused(true);  // the other hooks still reach every component
    EXPECT_EQ(journal, (std::vector<std::string>{"N.Pause"}));
}

TEST_F(EngineTest, AComponentWithoutStartStillWaitsForItsFirstActiveFrame) {
    auto& parent = engine().CreateObject("P");
    // Three ways to miss the first frames: an inactive parent, a disabled component, and one
    // destroyed before it ever ran. None may leave a trace in the journal.
    parent.SetActive(false);
    engine().CreateObject("Late", &parent).AddComponent<OnlyUpdate>(&journal, "Z");
    auto& disabled = engine().CreateObject("D").AddComponent<ViaBase>(&journal, "F");
    disabled.SetEnabled(false);
    auto& gone = engine().CreateObject("G").AddComponent<OnlyUpdate>(&journal, "G");
    gone.SetEnabled(false);
    engine().Destroy(&gone.gameObject());  // never started
    Frames(3, 0.02);
    EXPECT_TRUE(journal.empty());
    disabled.SetEnabled(true);
    parent.SetActive(true);
    // Both become eligible in the same frame, so the fixed step of one precedes the update of the
    // other, whatever order they were enabled in.
    Frames(1, 0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"F.FixedUpdate", "Z.Update"}));
}

TEST_F(EngineTest, ACloneAndAComponentAddedDuringAFrameRunTheirHooks) {
    auto& original = engine().CreateObject("O");
    original.AddComponent<OnlyUpdate>(&journal, "O");
    struct Adder : Component {
        std::vector<std::string>* out;
        bool added = false;
        explicit Adder(std::vector<std::string>* o) : out(o) {}
        void Update() override {
            // Without this flag each update would add one more component, and the second frame's
            // list would keep growing.
            if (added) return;
            added = true;
            gameObject().AddComponent<OnlyUpdate>(out, "New");
        }
    };
    engine().CreateObject("A").AddComponent<Adder>(&journal);
    // The clone carries the same journal pointer and tag as the original, which is why the
    // expected list holds "O.Update" twice.
    engine().Instantiate(original);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"O.Update", "O.Update"}))
        << "the clone updates; what an update adds waits for the next frame";
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"O.Update", "O.Update", "New.Update"}));
}

}  // namespace
}  // namespace farm::test
