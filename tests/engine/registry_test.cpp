#include <stdexcept>
#include <string>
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
    EXPECT_EQ(engine().registry().Find<Catalogue>(), nullptr);
    EXPECT_THROW(engine().registry().Require<Catalogue>(), std::logic_error);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Error,
                                        "Engine: no farm::test::(anonymous namespace)::Catalogue"));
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
        const BodyWorld* world = engine().registry().Find<BodyWorld>();
        journal_->push_back(world && world->alive ? "body returned" : "body dangling");
    }

  private:
    std::vector<std::string>* journal_;
};

TEST_F(EngineTest, QuitTearsObjectsDownBeforeTheSystemsQuit) {
    engine().AddSystem(std::make_shared<BodyWorld>(&journal));
    GameObject& farm = engine().CreateObject("Farm");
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
    EXPECT_EQ(library.Get("mic"), nullptr);
    EXPECT_EQ(library.Get("mic"), nullptr);
    EXPECT_EQ(library.Get(""), nullptr);
    EXPECT_EQ(library.missing(), (std::vector<std::string>{"mic", ""}));
}

}  // namespace
}  // namespace farm::test
