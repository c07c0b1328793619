// A component declared only in its own class: scripts reach its operations by name and the scene
// dump shows the values it declared, with nothing listed anywhere else.
#include <fstream>

#include "app/scene_dump.h"
#include "platform/operations.h"
#include "platform/physics2d.h"
#include "tests/app/app_fixture.h"

namespace farm::test {
namespace {

/// All a new component needs: its class and its declaration.
class TallyCounter : public Component {
  public:
    // Script steps and the dump both go by this text: calls are written "TallyCounter.Add" and the
    // dump's "type" field holds it, so changing it breaks the strings in the tests below.
    static constexpr const char* kTypeName = "TallyCounter";
    static void Declare(Declaration<TallyCounter>& d);
    enum class Mode { Up, Down };
    int count = 0;
    Mode mode = Mode::Up;
    // The mode picks the sign: Add(4) while Up gives 4, and Add(1) once Down takes one off,
    // leaving 3.
    void Add(int n) { count += mode == Mode::Up ? n : -n; }
    int Count() const { return count; }
    void SetMode(Mode m) { mode = m; }
};

}  // namespace
}  // namespace farm::test

namespace farm {
// A specialization has to stand in a namespace that encloses its template, hence the break between
// the two farm::test blocks. It also has to come before the code that uses it, which is why
// Declare is defined further down and not inside the class.
template <>
struct EnumNames<test::TallyCounter::Mode> {
    // The position in the list is the enumerator's value, so the order must follow the enum: 0 is
    // Up, 1 is Down.
    static std::vector<std::string_view> names() { return {"Up", "Down"}; }
};
}  // namespace farm

namespace farm::test {
namespace {

// Ties each script name to a member function; the names given here are bare, and callers put the
// type name and a dot in front.
void TallyCounter::Declare(Declaration<TallyCounter>& d) {
    d.Operation("Add", &TallyCounter::Add);
    d.Operation("Count", &TallyCounter::Count);
    d.Operation("SetMode", &TallyCounter::SetMode);
    // The order of the Dump calls is the order of the keys in the dump, which a test below
    // compares as exact text.
    d.Dump("count", &TallyCounter::count);
    // A dumped value need not be a field: this one is worked out when the dump is made, so a count
    // of 5 shows as 10.
    d.Dump("doubled", [](const TallyCounter& t, Json& v) { v = t.count * 2; });
}

/// Declares nothing: the dump shows only its type and enabled flag.
class Plain : public Component {
  public:
    static constexpr const char* kTypeName = "Plain";
};

class DeclaredComponent : public AppTest {
  protected:
    // The component belongs to the session's engine; the reference lets a test look at its state
    // directly after driving it through script steps.
    TallyCounter& AddTally(const std::string& name) {
        return Session().engine()->CreateObject(name).AddComponent<TallyCounter>();
    }
    /// The dump's entry for the component of `type` on the object at `path` (null when absent).
    Json DumpedComponent(const std::string& path, const std::string& type) {
        // Stopping here when the step does not pass keeps an older scene.json in the same folder
        // from being read as the answer.
        if (Step(Json{{"dump_scene", "scene.json"}}).status != StepStatus::Passed) return nullptr;
        std::ifstream in(dir() / "scene.json");
        const Json dump = Json::parse(in);
        // Both path and type must match exactly, and the first match wins, so an object with two
        // components of one type shows only the first.
        for (const Json& o : dump["objects"])
            if (o["path"] == path)
                for (const Json& c : o["components"])
                    if (c["type"] == type) return c;
        return nullptr;
    }
};

TEST_F(DeclaredComponent, ItsOperationsRunFromCallStepsWithResults) {
    TallyCounter& tally = AddTally("Tally");
    // The step names no object: with a single TallyCounter in the scene the call still finds it.
    ASSERT_EQ(Step(Json::parse(R"({"call": "TallyCounter.Add", "args": [4]})")).status,
              StepStatus::Passed);
    ASSERT_EQ(Step(Json::parse(R"({"call": "TallyCounter.SetMode", "args": ["Down"],
                                    "object": "Tally"})"))
                  .status,
              StepStatus::Passed);
    ASSERT_EQ(Step(Json::parse(R"({"call": "TallyCounter.Add", "args": [1]})")).status,
              StepStatus::Passed);
    // The returned value is kept under the name "n", where the two expect steps further down read
    // it.
    ASSERT_EQ(Step(Json::parse(R"({"call": "TallyCounter.Count", "result": "n"})")).status,
              StepStatus::Passed);
    EXPECT_EQ(tally.count, 3);
    EXPECT_EQ(Step(Json::parse(R"({"expect": {"result": "n", "equals": 3}})")).status,
              StepStatus::Passed);
    // The same stored 3 held against 4 has to fail, which shows that the step above passed by
    // comparing.
    EXPECT_EQ(Step(Json::parse(R"({"expect": {"result": "n", "equals": 4}})")).status,
              StepStatus::Failed);
}

TEST_F(DeclaredComponent, BadArgumentsAbortWithTheOperationsOwnChecks) {
    TallyCounter& tally = AddTally("Tally");
    // Each pair is a step and the whole message it must give: a wrong type, too few arguments, an
    // enum value out of range, an unknown operation and an unknown object.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"call": "TallyCounter.Add", "args": ["x"]})",
         "TallyCounter.Add: argument 1 has the wrong type"},
        {R"({"call": "TallyCounter.Add"})", "TallyCounter.Add: expects 1 argument(s), got 0"},
        {R"({"call": "TallyCounter.SetMode", "args": [2]})",
         "TallyCounter.SetMode: argument 1 is 2, outside 0..1 (Up, Down)"},
        {R"({"call": "TallyCounter.Reset"})",
         R"(no operation "TallyCounter.Reset" (known: TallyCounter.Add, TallyCounter.Count, )"
         R"(TallyCounter.SetMode))"},
        {R"({"call": "TallyCounter.Add", "args": [1], "object": "Nowhere"})",
         R"(no object at "Nowhere")"},
    };
    for (const auto& [step, message] : cases) {
        const StepResult r = Step(Json::parse(step));
        // Aborted, not Failed: a step that cannot be carried out is told apart from an expectation
        // that was not met.
        EXPECT_EQ(r.status, StepStatus::Aborted) << step;
        EXPECT_EQ(r.message, message) << step;
    }
    // No refused call may have touched the component, not even the last, whose argument was valid
    // and only its object unknown.
    EXPECT_EQ(tally.count, 0);
    EXPECT_EQ(tally.mode, TallyCounter::Mode::Up);
}

TEST_F(DeclaredComponent, TheSceneDumpShowsItsDeclaredValuesInOrder) {
    AddTally("Tally").count = 5;
    Session().engine()->CreateObject("Bare").AddComponent<Plain>();
    const Json tally = DumpedComponent("Tally", "TallyCounter");
    ASSERT_TRUE(tally.is_object());
    EXPECT_EQ(tally.dump(), R"({"type":"TallyCounter","enabled":true,"count":5,"doubled":10})");
    const Json bare = DumpedComponent("Bare", "Plain");
    EXPECT_EQ(bare.dump(), R"({"type":"Plain","enabled":true})");
}

TEST_F(DeclaredComponent, ItsDeclarationRunsOncePerEngine) {
    AddTally("One");
    AddTally("Two");
    Engine& engine = *Session().engine();
    // A copy is a third way for the type to enter the same engine, after two AddComponent calls.
    engine.Instantiate(*engine.Find("One"));
    // Run twice, it would list each value twice.
    EXPECT_EQ(engine.declarations().DumpValuesOf(typeid(TallyCounter)).size(), 2u);
    // A second engine declares it for itself.
    Engine other(Engine::Setup{.dataDir = dir() / "other", .echoLog = false});
    // Creating an engine declares nothing by itself; the operation appears once the first
    // TallyCounter is added to it.
    EXPECT_EQ(other.Get<Operations>().Find("TallyCounter.Add"), nullptr);
    other.CreateObject("Three").AddComponent<TallyCounter>();
    EXPECT_NE(other.Get<Operations>().Find("TallyCounter.Add"), nullptr);
    EXPECT_EQ(other.declarations().DumpValuesOf(typeid(TallyCounter)).size(), 2u);
}

TEST_F(DeclaredComponent, AKindWithoutItsOwnDeclarationShowsWhatItsBaseDeclared) {
    Engine& engine = *Session().engine();
    GameObject& o = engine.CreateObject("Shapes");
    o.AddComponent<CircleCollider2D>().isTrigger = true;
    const Json circle = DumpedComponent("Shapes", "CircleCollider2D");
    // The exact text also rules out any key besides type, enabled and isTrigger.
    EXPECT_EQ(circle.dump(), R"({"type":"CircleCollider2D","enabled":true,"isTrigger":true})");
}

}  // namespace
}  // namespace farm::test
