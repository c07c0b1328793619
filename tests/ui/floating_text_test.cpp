// Floating payout texts and labels that follow world points.
#include <gtest/gtest.h>

#include "platform/render.h"
#include "tests/engine/engine_fixture.h"
#include "ui/floating_fade_spawner.h"
#include "ui/follow_world_point.h"

namespace farm::test {
namespace {

// The spawner sits on an animal at (3, 4) and moves its texts down by 2 units in one second, which
// is 60 frames. The position and alpha checks below are worked out from these numbers.
class FloatingTextTest : public EngineTest {
  protected:
    FloatingTextTest() {
        templateObject = &engine().CreateObject("FloatTemplate");
        GameObject& label = engine().CreateObject("Label", templateObject);
        labelText = &label.AddComponent<Text>();
        labelText->color = {0.2f, 0.4f, 0.6f, 1};
        templateObject->SetActive(false);  // a hidden template, shown in its clones
        GameObject& at = engine().CreateObject("Animal");
        at.SetLocalPosition({3, 4, 0});
        spawner = &at.AddComponent<FloatingFadeSpawner>();
        spawner->prefab = templateObject;
        spawner->moveDistance = 2;
        spawner->duration = 1;
    }
    // Clones have the template's name, so the template is told apart by its address. Gives the
    // last match among the root objects, or null before the first spawn. Clones placed under a
    // parent are not found.
    GameObject* Last() const {
        GameObject* last = nullptr;
        for (const auto& root : engine_->roots())
            if (root->name() == "FloatTemplate" && root.get() != templateObject) last = root.get();
        return last;
    }
    GameObject* templateObject = nullptr;
    Text* labelText = nullptr;
    FloatingFadeSpawner* spawner = nullptr;
};

TEST_F(FloatingTextTest, ATextAppearsAtTheSpawnerMovesDownFadesAndGoes) {
    spawner->Spawn("+5");
    GameObject* clone = Last();
    ASSERT_NE(clone, nullptr);
    // A Ref turns false once its object is destroyed, which lets the end of the test tell a hidden
    // text from a deleted one.
    Ref<GameObject> ref(clone);
    EXPECT_TRUE(clone->activeInHierarchy());
    Text* text = clone->GetComponentInChildren<Text>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "+5");
    EXPECT_EQ(labelText->text, "");  // the template keeps its own text

    Frames(30);  // half the duration
    ASSERT_TRUE(ref);
    EXPECT_NEAR(clone->position().x, 3, 1e-4);
    // Half of the way: 4 - 2 × 0.5 = 3. One frame moves the text by about 0.033, so the tolerance
    // of 0.05 allows for being one frame off.
    EXPECT_NEAR(clone->position().y, 4 - 2 * 0.5f, 0.05f);
    EXPECT_NEAR(text->color.a, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(text->color.b, 0.6f);  // only the alpha fades
    // 65 frames in total, a few more than the 60 of the duration, so the exact last frame does not
    // matter.
    Frames(35);
    ASSERT_TRUE(ref);  // kept hidden for the next payout
    EXPECT_FALSE(clone->activeInHierarchy());
    EXPECT_EQ(spawner->ActiveCount(), 0);
}

TEST_F(FloatingTextTest, APayoutAfterTheLastHasFinishedReusesItsTextWithTheNewAmount) {
    spawner->Spawn("+5");
    GameObject* first = Last();
    ASSERT_NE(first, nullptr);
    Frames(65);
    ASSERT_FALSE(first->activeInHierarchy());
    // Counted while the finished text is hidden but still there. An unchanged count after the next
    // spawn proves that no second clone was made.
    const size_t roots = engine().roots().size();
    // Moves the spawner between the payouts, so a reused text that kept its old start or end
    // position would be noticed.
    spawner->gameObject().SetLocalPosition({-6, 1, 0});

    spawner->Spawn("+7");
    EXPECT_EQ(engine().roots().size(), roots);
    EXPECT_EQ(Last(), first);
    EXPECT_TRUE(first->activeInHierarchy());
    Text* text = first->GetComponentInChildren<Text>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "+7");
    EXPECT_NEAR(text->color.a, 1, 0.05f);  // opaque again
    EXPECT_NEAR(first->position().x, -6, 1e-4);
    EXPECT_NEAR(first->position().y, 1, 0.05f);  // from the new spawn point, not where it ended
    EXPECT_EQ(spawner->ActiveCount(), 1);
    // The reused text must run its full life again from the start: y is 1 - 2 × 0.5 = 0 at half
    // time, with alpha back at about 0.5.
    Frames(30);
    EXPECT_NEAR(first->position().y, 1 - 2 * 0.5f, 0.05f);
    EXPECT_NEAR(text->color.a, 0.5f, 0.05f);
    Frames(35);
    EXPECT_FALSE(first->activeInHierarchy());
    EXPECT_EQ(spawner->ActiveCount(), 0);
}

TEST_F(FloatingTextTest, ASpawnPointAndParentPlaceTheClone) {
    GameObject& point = engine().CreateObject("Point");
    point.SetLocalPosition({-1, 7, 0});
    GameObject& holder = engine().CreateObject("Holder");
    holder.SetLocalPosition({10, 0, 0});
    spawner->spawnPoint = &point;
    spawner->parent = &holder;
    spawner->Spawn("+1");
    ASSERT_EQ(holder.children().size(), 1u);
    // The spawn point is a world position and must hold under a shifted parent: with the holder at
    // x 10, the clone's local x has to be -11 to appear at -1. No frame has run, so the values can
    // be compared exactly.
    EXPECT_EQ(holder.children()[0]->position(), Vec3(-1, 7, 0));
}

// Counted in frames, the first text lives from 0 to 60 and the second from 30 to 90. The checks at
// 30, 65 and 95 therefore see two, one and none.
TEST_F(FloatingTextTest, SeveralTextsFlyAtOnceEachWithItsOwnLife) {
    spawner->Spawn("+1");
    Frames(30);
    spawner->Spawn("+2");
    EXPECT_EQ(spawner->ActiveCount(), 2);
    Frames(35);
    EXPECT_EQ(spawner->ActiveCount(), 1);
    Frames(30);
    EXPECT_EQ(spawner->ActiveCount(), 0);
}

// With no Text there is nothing to write the amount into or to fade, but the clone must still be
// counted and finish on time.
TEST_F(FloatingTextTest, ATemplateWithoutLabelStillMovesAndGoes) {
    GameObject& bare = engine().CreateObject("Bare");
    bare.AddComponent<Image>();
    spawner->prefab = &bare;
    spawner->Spawn("+3");
    EXPECT_EQ(spawner->ActiveCount(), 1);
    Frames(70);
    EXPECT_EQ(spawner->ActiveCount(), 0);
}

TEST_F(FloatingTextTest, AUiTemplateMovesByItsAnchoredPosition) {
    GameObject& ui = engine().CreateObject("UiFloat");
    auto& rt = ui.AddComponent<RectTransform>();
    rt.anchoredPosition = {50, 60};
    ui.AddComponent<Text>();
    spawner->prefab = &ui;
    spawner->moveDistance = 100;
    spawner->Spawn("+9");
    GameObject* clone = nullptr;
    // Last looks for the other template's name, so the clone is searched for here in the same way.
    for (const auto& root : engine().roots())
        if (root->name() == "UiFloat" && root.get() != &ui) clone = root.get();
    ASSERT_NE(clone, nullptr);
    Frames(30);
    const Vec2 at = clone->GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_NEAR(at.x, 50, 1e-3);
    // Moves in anchored units, not world units: 60 - 100 × 0.5 = 10. One frame is about 1.7 units,
    // hence the wider tolerance of 2.
    EXPECT_NEAR(at.y, 60 - 50, 2);
}

TEST_F(FloatingTextTest, WithoutTemplateAWarningAndNothingElse) {
    spawner->prefab = nullptr;
    const size_t roots = engine().roots().size();
    spawner->Spawn("+1");
    // The text has to match the logged warning letter for letter, Russian included.
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "Prefab не назначен."));
    EXPECT_EQ(engine().roots().size(), roots);
}

TEST_F(FloatingTextTest, DisablingTheSpawnerTakesItsTextsAway) {
    spawner->Spawn("+1");
    // The clone is a root object, not a child of the spawner, so switching the spawner off does
    // not hide it by itself. The spawner has to remove it, and unlike a text that has run out, it
    // is destroyed and not kept for reuse.
    Ref<GameObject> clone(Last());
    spawner->gameObject().SetActive(false);
    Frames(1);
    EXPECT_FALSE(clone);
}

// Sets up its own engine instead of using the fixture. The directory is declared first, so it is
// destroyed after the engine that works in it.
TEST(FollowWorldPointTest, ALabelSitsOverItsWorldPointOnScreen) {
    TempDir dir;
    auto clock = std::make_shared<ManualClock>();
    Engine engine(Engine::Setup{.dataDir = dir.path(),
                                .clock = clock,
                                .system = std::make_shared<FixedSystem>(),
                                .echoLog = false});
    GameObject& cam = engine.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.SetLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    GameObject& animal = engine.CreateObject("Animal");
    animal.SetLocalPosition({2, 1, 0});
    GameObject& canvas = engine.CreateObject("Label", &animal);
    canvas.AddComponent<Canvas>();
    GameObject& name = engine.CreateObject("Name", &canvas);
    auto& rt = name.AddComponent<RectTransform>();
    auto& follow = name.AddComponent<FollowWorldPoint>();
    follow.offset = {0, 1, 0};
    // Nobody set a target: it has become the parent by the time AddComponent returns, before any
    // frame has run.
    EXPECT_EQ(follow.target.get(), &canvas);
    engine.RunFrame(1.0 / 60);
    // The animal is at (2, 1) and the label's offset adds 1 upwards, so the point to follow is (2,
    // 2). The camera itself does the projection, so the test does not depend on its view size.
    const Vec3 expected = Camera::Main(engine)->WorldToScreenPoint({2, 2, 0});
    EXPECT_NEAR(rt.ScreenPosition().x, expected.x, 0.5f);
    EXPECT_NEAR(rt.ScreenPosition().y, expected.y, 0.5f);
    // Moving the animal carries the target along as its child. After one more frame the label must
    // be over (-3, 0 + 1), which shows that the point is followed and not just read once.
    animal.SetLocalPosition({-3, 0, 0});
    engine.RunFrame(1.0 / 60);
    const Vec3 moved = Camera::Main(engine)->WorldToScreenPoint({-3, 1, 0});
    EXPECT_NEAR(rt.ScreenPosition().x, moved.x, 0.5f);
}

}  // namespace
}  // namespace farm::test
