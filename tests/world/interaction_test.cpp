/*
 * Covers the way from a player standing near an object to the effect of using it: stages decide
 * whether an object can be used and what its prompt says, the executor carries out actions by
 * index, and the player component searches for the best object and draws the prompt and button.
 * Stage and action tests mostly call methods directly and need no frames, except where scenes load
 * or objects are destroyed. The player tests must first run frames so that colliders are found,
 * and then read the picked object and the visible text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_settings_ui.h"
#include "engine_fixture.h"
#include "platform/physics2d.h"
#include "platform/storage.h"
#include "world/interact_event_executor.h"
#include "world/interactable_2d.h"
#include "world/player_interact_2d.h"

namespace farm::test {
namespace {

using GameLanguage = GameSettingsUI::GameLanguage;
constexpr int kZoneLayer = 10;

// Only the name is filled in, which is enough to tell sprites apart in the checks.
SpriteRef MakeSprite(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}

// Only the English text is set, so other languages fall back to it.
Interactable2D::StageData Stage(std::string en, bool canInteract = true) {
    Interactable2D::StageData s;
    s.promptText.en = std::move(en);
    s.canInteract = canInteract;
    return s;
}

// --- Interactable2D on its own ---

TEST(InteractableText, FallsBackToEnglishForEmptyOrUnknownLanguages) {
    // The texts are in the order English, Russian, Spanish, Portuguese, and Spanish is left empty
    // on purpose.
    Interactable2D::LocalizedText t{"Plant", "Посадить", "", "Plantar"};
    EXPECT_EQ(t.Get(GameLanguage::English), "Plant");
    EXPECT_EQ(t.Get(GameLanguage::Russian), "Посадить");
    EXPECT_EQ(t.Get(GameLanguage::Spanish), "Plant") << "empty Spanish falls back";
    EXPECT_EQ(t.Get(GameLanguage::Portuguese), "Plantar");
    // A number with no named language behind it, as an outdated saved setting could hold; the
    // lookup must still return text.
    EXPECT_EQ(t.Get(static_cast<GameLanguage>(7)), "Plant");
}

class InteractableTest : public EngineTest {
  protected:
    // The reference points to a component on an object in the engine, so it is good only while
    // that object lives. With 0 stages the list stays empty.
    Interactable2D& Make(int stages) {
        auto& it = engine().CreateObject("Thing").AddComponent<Interactable2D>();
        for (int i = 0; i < stages; ++i) it.stages.push_back(Stage("stage " + std::to_string(i)));
        return it;
    }
};

TEST_F(InteractableTest, StageMovesAreClampedToTheList) {
    struct Case {
        int stages;
        const char* op;
        int arg, from, expected;
    } cases[] = {
        {3, "SetStage", 99, 0, 2},     {3, "SetStage", -1, 2, 0},     {3, "SetStage", 1, 0, 1},
        {0, "SetStage", 5, 0, 0},      {3, "NextStage", 0, 2, 2},     {3, "NextStage", 0, 0, 1},
        {3, "PreviousStage", 0, 0, 0}, {3, "PreviousStage", 0, 2, 1}, {0, "NextStage", 0, 0, 0},
        {3, "ResetStages", 0, 2, 0},
    };
    for (const Case& c : cases) {
        Interactable2D& it = Make(c.stages);
        // Written straight to the field, so the starting point doesn't depend on SetStage, which
        // is itself under test.
        it.currentStageIndex = c.from;
        std::string op = c.op;
        if (op == "SetStage") it.SetStage(c.arg);
        if (op == "NextStage") it.NextStage();
        if (op == "PreviousStage") it.PreviousStage();
        if (op == "ResetStages") it.ResetStages();
        EXPECT_EQ(it.CurrentStageIndex(), c.expected)
            << op << "(" << c.arg << ") from " << c.from << " on " << c.stages;
    }
}

TEST_F(InteractableTest, WithoutACurrentStageNothingCanBeUsedOrShown) {
    Interactable2D& it = Make(2);
    it.stages[1].promptSprite = MakeSprite("icon");
    it.currentStageIndex = 1;
    EXPECT_TRUE(it.CanInteract());
    EXPECT_EQ(it.PromptSprite()->name, "icon");
    // The index stays at 1 while the list has one entry left. Whatever reads the stage must check
    // the range each time instead of trusting an index that was once valid.
    it.stages.pop_back();  // the list shrank under the index
    EXPECT_FALSE(it.CanInteract());
    EXPECT_EQ(it.PromptSprite(), nullptr);
    EXPECT_EQ(it.GetPromptText(GameLanguage::English), "");
    it.SetCurrentStageCanInteract(false);  // nothing to set, nothing breaks
    // With one stage left, 5 is clamped to 0, which makes the object usable again.
    it.SetStage(5);
    EXPECT_EQ(it.CurrentStageIndex(), 0);
    EXPECT_TRUE(it.CanInteract());

    it.DisableCurrentStageInteract();
    EXPECT_FALSE(it.CanInteract());
    // Enabled again first, so that the refusal below can come only from the inactive object.
    it.EnableCurrentStageInteract();
    it.gameObject().SetActive(false);
    EXPECT_FALSE(it.CanInteract()) << "inactive objects are not used";
    it.SetStageCanInteract(7, false);  // out of range: ignored
}

TEST_F(InteractableTest, AnInteractionRunsTheStageEventThenStepsOnUnlessTheEventMovedIt) {
    Interactable2D& it = Make(3);
    // With stepping on for every stage, an index that stays behind after an interaction must be
    // due to the event or to a blocked stage.
    for (auto& s : it.stages) s.goToNextStageAfterInteract = true;
    int raised = 0;
    it.stages[0].onInteract.Add([&] { ++raised; });
    it.Interact();
    // The event belongs to the stage that was current when the interaction began; the step follows
    // after it.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(it.CurrentStageIndex(), 1);

    // The event sends it back to 0: the automatic step is skipped.
    it.stages[1].onInteract.Add([&] { it.SetStage(0); });
    it.Interact();
    EXPECT_EQ(it.CurrentStageIndex(), 0);

    // The event sets the index it already had: the step happens.
    it.stages[0].onInteract.Add([&] { it.SetStage(0); });
    // Stage 0 now has two listeners, the counter and the one that sets 0. Setting the index it
    // already has can't be told from no move, so the step goes ahead from 0 to 1.
    it.Interact();
    EXPECT_EQ(it.CurrentStageIndex(), 1);

    // A blocked stage does nothing at all.
    it.stages[1].canInteract = false;
    // Stage 1 still has the listener that sends the index back to 0. The index staying at 1
    // therefore shows that neither the event nor the step ran.
    it.Interact();
    EXPECT_EQ(it.CurrentStageIndex(), 1);
}

// --- InteractEventExecutor ---

class ExecutorTest : public EngineTest {
  protected:
    ExecutorTest() {
        // Each scene creates one root object with its own name, so a test can tell which scene was
        // really built.
        engine().RegisterScene("Other", [](Engine& e) { e.CreateObject("OtherRoot"); });
        engine().RegisterScene("Here", [](Engine& e) { e.CreateObject("HereRoot"); });
        engine().LoadScene("Here");
    }
    InteractEventExecutor& Executor() {
        auto& ex = engine().CreateObject("Executor").AddComponent<InteractEventExecutor>();
        return ex;
    }
    // The remaining fields keep their defaults and are set afterwards through the index in
    // `actions`.
    InteractEventExecutor::ActionData Action(InteractEventExecutor::ActionType t,
                                             GameObject* target = nullptr) {
        InteractEventExecutor::ActionData a;
        a.actionType = t;
        a.targetObject = target;
        return a;
    }
};

TEST_F(ExecutorTest, ObjectActionsShowHideToggleAndDestroy) {
    using T = InteractEventExecutor::ActionType;
    GameObject& panel = engine().CreateObject("Panel");
    panel.SetActive(false);
    GameObject& doomed = engine().CreateObject("Doomed");
    GameObject& later = engine().CreateObject("Later");
    auto& ex = Executor();
    // `boolValue` is left alone here and the panel is expected to appear, so its default has to be
    // true.
    ex.actions.push_back(Action(T::SetSceneObjectActive, &panel));
    ex.actions.push_back(Action(T::SetSceneObjectActive, &panel));
    ex.actions[1].boolValue = false;
    ex.actions.push_back(Action(T::ToggleSceneObjectActive, &panel));
    ex.actions.push_back(Action(T::DestroySceneObject, &doomed));
    ex.actions.push_back(Action(T::DestroySceneObject, &later));
    ex.actions[4].destroyDelay = 0.5f;
    ex.actions.push_back(Action(T::SetSceneObjectActive));  // no target: nothing

    // The three actions build on one another: the panel is shown, hidden, then toggled back on. It
    // is left visible so that a wrong effect of the empty or out-of-range calls below would hide
    // it.
    ex.ExecuteActionByIndex(0);
    EXPECT_TRUE(panel.activeSelf());
    ex.ExecuteActionByIndex(1);
    EXPECT_FALSE(panel.activeSelf());
    ex.ExecuteActionByIndex(2);
    EXPECT_TRUE(panel.activeSelf());
    ex.ExecuteActionByIndex(5);
    ex.ExecuteActionByIndex(-1);
    ex.ExecuteActionByIndex(6);  // equal to the length
    EXPECT_TRUE(panel.activeSelf());

    ex.ExecuteActionByIndex(3);
    ex.ExecuteActionByIndex(4);
    // Destruction shows after a frame, not right after the call.
    Frames(1);
    EXPECT_EQ(engine().Find("Doomed"), nullptr);
    EXPECT_NE(engine().Find("Later"), nullptr) << "waits its half second";
    // With the frame before, that makes 31 frames of 1/60 s, about 0.517 s, just over the delay of
    // 0.5.
    Frames(30);
    EXPECT_EQ(engine().Find("Later"), nullptr);
}

TEST_F(ExecutorTest, SceneActionsAndEvents) {
    using T = InteractEventExecutor::ActionType;
    auto& ex = Executor();
    ex.actions.push_back(Action(T::LoadScene));
    // Spaces only, not an empty string, so a plain check for emptiness would not catch it.
    ex.actions[0].sceneName = "  ";
    ex.actions.push_back(Action(T::InvokeEditorEvent));
    int raised = 0;
    ex.actions[1].customEvent.Add([&] { ++raised; });
    ex.actions.push_back(Action(T::InvokeEditorEvent));  // no listener: nothing
    ex.ExecuteActionByIndex(0);
    // Gives a load that was asked for by mistake the chance to happen before the scene name is
    // checked.
    Frames(1);
    EXPECT_EQ(engine().activeScene(), "Here") << "a blank name loads nothing";
    ex.ExecuteActionByIndex(1);
    ex.ExecuteActionByIndex(2);
    EXPECT_EQ(raised, 1);

    ex.actions[0].sceneName = "Other";
    ex.ExecuteActionByIndex(0);
    Frames(1);
    EXPECT_EQ(engine().activeScene(), "Other");

    // A second executor is made in the new scene, since objects don't outlive the scene they were
    // made in, as Transient shows below.
    auto& again = Executor();
    again.actions.push_back(Action(T::ReloadCurrentScene));
    // The scene's builder doesn't create this object, so it disappears only if the scene is really
    // built again. The name alone would be the same either way.
    engine().CreateObject("Transient");
    again.ExecuteActionByIndex(0);
    Frames(1);
    EXPECT_EQ(engine().activeScene(), "Other");
    EXPECT_EQ(engine().Find("Transient"), nullptr) << "the scene was built again";
    // The builder ran once more, so its root exists again.
    EXPECT_NE(engine().Find("OtherRoot"), nullptr);
}

// --- PlayerInteract2D ---

class PlayerInteractTest : public EngineTest {
  protected:
    // The player stays at the origin, so the positions given to Thing are also offsets from the
    // player. Prompt, image, text and button have to be assigned before the player becomes active.
    PlayerInteractTest() {
        GameObject& player = engine().CreateObject("Player");
        player.SetActive(false);  // the references are read on creation
        interact = &player.AddComponent<PlayerInteract2D>();
        interact->interactableMask = LayerBit(kZoneLayer);
        prompt = &engine().CreateObject("Prompt");
        interact->promptRoot = prompt;
        interact->promptImage = &prompt->AddComponent<Image>();
        GameObject& label = engine().CreateObject("Label");
        interact->promptText = &label.AddComponent<Text>();
        button = &engine().CreateObject("Button").AddComponent<Button>();
        interact->interactButton = button;
        player.SetActive(true);
    }

    /// A usable object with a zone of `size` at `at` and one stage saying `name`.
    Interactable2D& Thing(const char* name, Vec2 at, Vec2 size, int priority = 0) {
        GameObject& o = engine().CreateObject(name);
        o.SetLocalPosition(Vec3(at));
        auto& it = o.AddComponent<Interactable2D>();
        it.priority = priority;
        Interactable2D::StageData s = Stage(name);
        s.promptText.es = std::string(name) + " (es)";
        s.promptSprite = MakeSprite(std::string("icon of ") + name);
        it.stages.push_back(std::move(s));
        // The collider is on a child while the interactable is on its parent, so the search has to
        // go from the collider it hits up to the object that owns it.
        GameObject& zone = engine().CreateObject("Zone", &o);
        // Only this layer is in the player's mask; a zone on another one would not be found.
        zone.layer = kZoneLayer;
        auto& box = zone.AddComponent<BoxCollider2D>();
        box.isTrigger = true;
        box.size = size;
        return it;
    }
    /// Runs long enough for the world to see new colliders and for one search.
    void Settle() { Frames(4); }
    std::string Picked() {
        Interactable2D* c = interact->current();
        return c ? c->gameObject().name() : "none";
    }
    std::string Shown() { return interact->promptText->text; }

    PlayerInteract2D* interact = nullptr;
    GameObject* prompt = nullptr;
    Button* button = nullptr;
};

TEST_F(PlayerInteractTest, NothingInRangeHidesThePromptAndDisablesTheButton) {
    // The zone's nearest edge is at 2.5, out of reach, while the next test still finds an edge at
    // 1.1.
    Thing("Far", {3, 0}, {1, 1});
    Settle();
    EXPECT_EQ(Picked(), "none");
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(interact->promptImage->sprite, nullptr);
}

TEST_F(PlayerInteractTest, HigherPriorityWinsEvenWhenFarther) {
    // Near's edge is 0.7 away and Important's 1.1. Distance would choose Near, so only priority
    // explains the result.
    Thing("Near", {0.8f, 0}, {0.2f, 0.2f}, 0);
    Thing("Important", {-1.2f, 0}, {0.2f, 0.2f}, 1);
    Settle();
    EXPECT_EQ(Picked(), "Important");
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(Shown(), "Important");
    EXPECT_EQ(interact->promptImage->sprite->name, "icon of Important");
}

TEST_F(PlayerInteractTest, EqualPrioritiesGoToTheNearestEdgeNotTheNearestCentre) {
    // The big one's centre is 2.0 away but its edge 0.5; the small one's centre is 0.9 away.
    Thing("Small", {0, 0.9f}, {0.1f, 0.1f});
    // The edges are at 2.0 - 1.5 = 0.5 for Big and 0.9 - 0.05 = 0.85 for Small.
    Thing("Big", {2.0f, 0}, {3.0f, 3.0f});
    Settle();
    EXPECT_EQ(Picked(), "Big");
}

TEST_F(PlayerInteractTest, BlockedOrInactiveObjectsAreSkipped) {
    // Both unusable objects have priority 5 and are closer than Behind with 0, so either would win
    // if it were not skipped.
    Interactable2D& blocked = Thing("Blocked", {0.5f, 0}, {0.2f, 0.2f}, 5);
    blocked.stages[0].canInteract = false;
    GameObject& parent = engine().CreateObject("Shed");
    Interactable2D& hidden = Thing("Hidden", {-0.5f, 0}, {0.2f, 0.2f}, 5);
    hidden.gameObject().SetParent(&parent);
    // Only the parent is switched off. Hidden's own flag stays on, so the search must look at the
    // state including its parents.
    parent.SetActive(false);
    Thing("Behind", {0, 1.0f}, {0.2f, 0.2f}, 0);
    Settle();
    EXPECT_EQ(Picked(), "Behind");
    // Changing the stage's flag doesn't redraw anything in itself; the next search picks it up.
    blocked.stages[0].canInteract = true;
    Settle();
    EXPECT_EQ(Picked(), "Blocked");
}

TEST_F(PlayerInteractTest, ThePromptFollowsTheLanguageAtOnce) {
    Thing("Stall", {0.6f, 0}, {0.4f, 0.4f});
    Settle();
    EXPECT_EQ(Shown(), "Stall");
    // The stored language changes before the event is raised, so a listener sees Spanish whether
    // it reads the setting or the event's value. No frame runs before the check.
    engine().prefs().SetInt(GameSettingsUI::KeyLang, static_cast<int>(GameLanguage::Spanish));
    GameSettingsUI::LanguageChanged(engine()).Raise(GameLanguage::Spanish);
    EXPECT_EQ(Shown(), "Stall (es)") << "redrawn without waiting for the next search";
}

TEST_F(PlayerInteractTest, TheButtonUsesThePickedObjectAndRedrawsAtOnce) {
    Interactable2D& shop = Thing("Shop", {0.6f, 0}, {0.4f, 0.4f});
    // The next stage can't be used, so a successful click must also turn off the button and the
    // prompt that offered it.
    shop.stages.push_back(Stage("Shop again", false));
    shop.stages[0].goToNextStageAfterInteract = true;
    int used = 0;
    shop.stages[0].onInteract.Add([&] { ++used; });
    Settle();
    button->Click();
    EXPECT_EQ(used, 1);
    // The click has run the event and the step before returning; no frames are needed in between.
    EXPECT_EQ(shop.CurrentStageIndex(), 1);
    EXPECT_FALSE(button->interactable) << "the new stage blocks use: drawn in the same click";
    EXPECT_FALSE(prompt->activeSelf());
    button->Click();
    EXPECT_EQ(used, 1);
}

TEST_F(PlayerInteractTest, TheSearchRunsOncePerPeriodOfUnscaledTime) {
    interact->refreshInterval = 0.5f;
    // Time is paused for the first and last stretch and runs only for the 20 frames between them.
    // By the end about 0.55 s of real time has passed but just 0.33 s of game time, so a search
    // timed by game time would not be due yet.
    engine().time().timeScale = 0;  // paused game time does not stop the search
    Frames(1);                      // searched at once: the next search is due 0.5 s later
    Thing("Late", {0.6f, 0}, {0.4f, 0.4f});
    engine().time().timeScale = 1;
    // Long enough for the new collider to be known, so "none" means that no search has run, not
    // that there was nothing to find.
    Frames(20);  // 0.33 s
    EXPECT_EQ(Picked(), "none") << "not searched again yet";
    engine().time().timeScale = 0;
    Frames(12);  // past 0.5 s of unscaled time
    EXPECT_EQ(Picked(), "Late");
}

}  // namespace
}  // namespace farm::test
