/*
 * Checks how the engine keeps services by type and in what order things go at Quit, and closes
 * with the sprite library's list of missing names. In the registry, Find answers null for a type
 * that is not there, Require throws, and Get makes the service on first use. Systems added to the
 * engine can be found the same way, which the teardown test relies on: its components look up the
 * world system from OnDestroy and note whether it is still alive.
 */
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"
#include "platform/render.h"

namespace farm::test {
namespace {

struct Catalogue {
    int entries = 0;
};

TEST_F(EngineTest, RequireHandsBackWhatStartUpRegistered) {
    engine().registry().Set(std::make_shared<Catalogue>(Catalogue{7}));
    EXPECT_EQ(engine().registry().Require<Catalogue>().entries, 7);
    EXPECT_EQ(engine().Require<Catalogue>().entries, 7);
}

TEST_F(EngineTest, RequireOfAMissingServiceFailsLoudlyAndCreatesNothing) {
    try {
        engine().Require<Catalogue>();
        ADD_FAILURE() << "a missing service came back";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("farm::test::(anonymous namespace)::Catalogue"),
                  std::string::npos)
            << e.what();
    }
    // The failed lookup must not leave a default service behind, or the next caller would get an
    // empty one without any error.
    EXPECT_EQ(engine().registry().Find<Catalogue>(), nullptr);
    EXPECT_THROW(engine().registry().Require<Catalogue>(), std::logic_error);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Error,
                                        "Engine: no farm::test::(anonymous namespace)::Catalogue"));
}

// Forty kinds of service, more than the registry keeps at hand, so that some share a place.
template <int N>
struct Numbered {
    // Each kind carries its own number, so a lookup that returns a neighbour's service shows up as
    // a wrong value.
    int value = N;
};
// The fold over the comma operator runs from left to right, so entry i of the list comes from
// Numbered<i>.
template <int... N>
void GetEach(Registry& r, std::vector<int>& seen, std::integer_sequence<int, N...>) {
    (seen.push_back(r.Get<Numbered<N>>().value), ...);
}

TEST(RegistryTest, ServicesReadOftenStayTheOnesRegistered) {
    Registry r;
    std::vector<int> first, again;
    GetEach(r, first, std::make_integer_sequence<int, 40>{});
    // The second pass reads services whose kept places others have since taken over, which the
    // first pass alone would not test.
    GetEach(r, again, std::make_integer_sequence<int, 40>{});
    std::vector<int> expected(40);
    for (int i = 0; i < 40; ++i) expected[static_cast<size_t>(i)] = i;
    EXPECT_EQ(first, expected);
    EXPECT_EQ(again, expected) << "a service shares a kept place with another";
    // Not used again after the replacement below, since it refers to the old object.
    Numbered<3>& kept = r.Get<Numbered<3>>();
    EXPECT_EQ(r.Find<Numbered<3>>(), &kept);
    // Replacing a service that was just read hands out the new one everywhere.
    r.Set(std::make_shared<Numbered<3>>(Numbered<3>{33}));
    EXPECT_EQ(r.Get<Numbered<3>>().value, 33);
    EXPECT_EQ(r.Find<Numbered<3>>()->value, 33);
    EXPECT_EQ(r.Require<Numbered<3>>().value, 33);
    EXPECT_EQ(r.Find<Catalogue>(), nullptr);
}

// A world of bodies: the system frees it at Quit; a body's OnDestroy hands its body back.
class BodyWorld final : public EngineSystem {
  public:
    explicit BodyWorld(std::vector<std::string>* journal) : journal_(journal) {}
    void Quit(Engine&) override {
        alive = false;
        journal_->push_back("world freed");
    }
    bool alive = true;

  private:
    std::vector<std::string>* journal_;
};

class Body : public Component {
  public:
    explicit Body(std::vector<std::string>* journal) : journal_(journal) {}
    void OnDestroy() override {
        // A world that is missing and one that has already quit both count as dangling.
        const BodyWorld* world = engine().registry().Find<BodyWorld>();
        journal_->push_back(world && world->alive ? "body returned" : "body dangling");
    }

  private:
    std::vector<std::string>* journal_;
};

TEST_F(EngineTest, QuitTearsObjectsDownBeforeTheSystemsQuit) {
    engine().AddSystem(std::make_shared<BodyWorld>(&journal));
    GameObject& farm = engine().CreateObject("Farm");
    // One body sits on a child and the other on a root, so both depths of the hierarchy have to be
    // gone before the system quits.
    engine().CreateObject("Cow", &farm).AddComponent<Body>(&journal);
    engine().CreateObject("Pig").AddComponent<Body>(&journal);
    Frames(1);
    engine().Quit();
    EXPECT_EQ(journal, (std::vector<std::string>{"body returned", "body returned", "world freed"}));
}

TEST(SpriteLibraryTest, NamesAskedForAndMissingAreNotedOnce) {
    SpriteLibrary library;
    auto coin = std::make_shared<Sprite>();
    coin->name = "coin";
    library.Put(coin);
    EXPECT_EQ(library.Get("coin"), coin);
    // Asked for twice on purpose: the list of missing names must hold it once, and the sprite that
    // was found not at all.
    EXPECT_EQ(library.Get("mic"), nullptr);
    EXPECT_EQ(library.Get("mic"), nullptr);
    EXPECT_EQ(library.Get(""), nullptr);
    EXPECT_EQ(library.missing(), (std::vector<std::string>{"mic", ""}));
}

}  // namespace
}  // namespace farm::test
