// The barn in the main scene: its picture per level, the two panels, repairing by dragging the
// saw through the UI and upgrading from the button, and what a restart keeps.
#include "barn/barn_upgrade_system.h"
#include "barn/saw_mini_game.h"
#include "effects/scale_pop.h"
#include "platform/input.h"
#include "scene_fixture.h"
#include "world/interactable_2d.h"

namespace farm::test {
namespace {

constexpr const char* kBarnPanel = "Canvas/BarnPanel";
constexpr const char* kSawPanel = "Canvas/SawPanel";
constexpr const char* kSaw = "Canvas/SawPanel/Plank/Saw";
// SawMiniGame's saved repair, which Record() reads back as raw text.
constexpr const char* kState = "SawMiniGame_Save_State";
// LaunchWith writes this key before the launch, so a scene can start on any level. The restart
// test also changes it directly, to set the level apart from the saw's record.
constexpr const char* kLevel = "BarnUpgradeSystem_BarnLevel";
// The same pointer id goes to press, move and release, which makes the three one drag.
constexpr int kMouse = -1;

// Half the size is added to the corner: a rect at x 100 with width 40 gives 120.
Vec2 Centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

class BarnAreaTest : public SceneTest {
  protected:
    // Set in the constructor, so it already holds when a test body first calls Start or Launch.
    BarnAreaTest() { withPointers = true; }
    /// A fresh run with this much money and wheat in the store, then the animal count as a
    /// purchase would leave it.
    void LaunchWith(float money, int wheat, int animals, int level = 1) {
        // The order matters: Start gives the store to write to, and the flush comes before Launch
        // so the launched scene finds these values there. The animal count is set last because
        // barn() looks the component up in the loaded scene. It is not among the values stored
        // here, so a later plain Launch does not repeat it.
        Start();
        PreferenceStore& prefs = engine().prefs();
        prefs.SetFloat("Money", money);
        prefs.SetInt("Wheat", wheat);
        prefs.SetInt(kLevel, level);
        prefs.Flush();
        Launch("en", true);
        barn().SetAnimals(animals);
    }
    BarnUpgradeSystem& barn() { return component<BarnUpgradeSystem>("World/Barn"); }
    SawMiniGame& saw() { return component<SawMiniGame>(kSaw); }
    // A missing picture comes back as an empty name, so a comparison fails with a readable message
    // and no null sprite is followed.
    std::string WorldBarnSprite() {
        const SpriteRef& s = component<SpriteRenderer>("World/Barn/Sprite").sprite;
        return s ? s->name : "";
    }
    std::string Record() { return engine().prefs().GetString(kState, ""); }
    /// Holds the saw with the mouse and drags it to each of `xs` (screen pixels, as offsets
    /// from where it rests), giving it half a second at each, then lets go.
    void DragSaw(std::initializer_list<float> xs) {
        // Taken once, before the press. The offsets count from this point and not from the saw as
        // it moves, so {400, -400, 400} sends the pointer 400 right, then 800 left, then 800
        // right.
        const Vec2 rest = Centre(ScreenRect(kSaw));
        Input& input = engine().Get<Input>();
        input.PointerDown(kMouse, rest);
        // A frame of its own for the press, so the saw is held before the first move arrives.
        Frames(1);
        for (float x : xs) {
            input.PointerMove(kMouse, {rest.x + x, rest.y});
            Frames(30);
        }
        // Released where the last move ended, so letting go adds no travel. `xs` must hold at
        // least one offset, since its last element is read here.
        input.PointerUp(kMouse, {rest.x + *(xs.end() - 1), rest.y});
        Frames(1);
    }
    /// The interaction at the barn, as walking up to it and pressing the button runs it.
    void OpenBarn() { component<Interactable2D>("World/Barn").Interact(); }
    // The repair button sits on the barn's panel, so that panel has to be opened and given a frame
    // before the click.
    void OpenSaw() {
        OpenBarn();
        Frames(1);
        Click("Canvas/BarnPanel/RepairButton");
        Frames(1);
    }
};

TEST_F(BarnAreaTest, TheBarnInTheWorldAndOnThePanelShowsThePictureOfItsLevel) {
    // Each level is a new run with nothing in the wallet and no animals, so the picture can depend
    // on the stored level alone.
    for (int level = 1; level <= 5; ++level) {
        LaunchWith(0, 0, 0, level);
        const std::string expected = "barn_" + std::to_string(level);
        EXPECT_EQ(WorldBarnSprite(), expected);
        EXPECT_EQ(SpriteOf("Canvas/BarnPanel/BarnPicture"), expected);
        EXPECT_EQ(barn().CurrentBarnLevel(), level);
    }
}

TEST_F(BarnAreaTest, ThePanelsStartHiddenAndTheirPartsStayInsideThemOnAnyScreen) {
    Launch("en", true);
    EXPECT_FALSE(object(kBarnPanel).activeSelf());
    EXPECT_FALSE(object(kSawPanel).activeSelf());
    // Wide, very wide and nearly square: 16:9, 20:9 and 4:3.
    for (Screen screen : {Screen{1280, 720}, Screen{2400, 1080}, Screen{2048, 1536}}) {
        // The size is swapped in the running scene and no frame follows, so the rects asked for
        // below must already answer for the new screen.
        engine().Get<Screen>() = screen;
        const Rect full{0, 0, float(screen.width), float(screen.height)};
        const Rect barnPanel = ScreenRect(kBarnPanel);
        EXPECT_TRUE(Inside(barnPanel, full));
        // Holds the parts checked so far. Each new one is compared with those before it, so the
        // eight parts give 28 pairs, each tested once. The title is only checked to be inside the
        // panel.
        std::vector<Rect> parts;
        EXPECT_TRUE(Inside(ScreenRect("Canvas/BarnPanel/Title"), barnPanel));
        for (const char* name : {"BarnPicture", "MoneyRow", "WheatRow", "AnimalsRow", "RepairBar",
                                 "RepairButton", "UpgradeButton", "CloseButton"}) {
            const Rect part = ScreenRect(std::string(kBarnPanel) + "/" + name);
            EXPECT_TRUE(Inside(part, barnPanel)) << name;
            for (const Rect& other : parts) EXPECT_FALSE(Overlap(part, other)) << name;
            parts.push_back(part);
        }

        const Rect sawPanel = ScreenRect(kSawPanel);
        EXPECT_TRUE(Inside(sawPanel, full));
        // Only checked to be inside the panel, not to be apart: the saw lies over the plank on
        // purpose, and the two completion labels are shown in turn.
        for (const char* name : {"Plank", "RepairBar", "NotCompleted", "Completed", "GoldSaw",
                                 "CloseButton", "Plank/Saw", "Plank/WoodSpawn", "Plank/Hint"})
            EXPECT_TRUE(Inside(ScreenRect(std::string(kSawPanel) + "/" + name), sawPanel)) << name;
        // The saw at either end of its reach is still over the plank (it stands up from it).
        const Rect plank = ScreenRect("Canvas/SawPanel/Plank");
        const Rect sawRect = ScreenRect(kSaw);
        // maxMoveDistance is in canvas units while the rects are in screen pixels, so it is scaled
        // first: a reach of 100 at a scale factor of 1.5 is 150 pixels.
        const float reach = saw().maxMoveDistance * component<Canvas>("Canvas").scaleFactor();
        for (float dx : {-reach, reach}) {
            EXPECT_GE(sawRect.x + dx, plank.x) << dx;
            EXPECT_LE(sawRect.x + sawRect.width + dx, plank.x + plank.width) << dx;
        }
        EXPECT_TRUE(Overlap(sawRect, plank));
    }
}

TEST_F(BarnAreaTest, RowsShowMetAndUnmetRequirementsAndTheButtonWaitsForAllOfThem) {
    LaunchWith(120, 5, 2);  // level 1 asks 50 money, 10 wheat, 2 animals
    OpenBarn();
    Frames(1);
    EXPECT_TRUE(object(kBarnPanel).activeSelf());
    const BarnUpgradeSystem& b = barn();
    EXPECT_EQ(component<Text>("Canvas/BarnPanel/MoneyRow/Amount").text, "50");
    EXPECT_EQ(component<Text>("Canvas/BarnPanel/WheatRow/Amount").text, "10");
    EXPECT_EQ(component<Text>("Canvas/BarnPanel/AnimalsRow/Amount").text, "2");
    // 120 money covers the 50 asked and 2 animals equal the 2 asked, so an exact match counts as
    // met. 5 wheat is short of 10.
    EXPECT_EQ(component<Image>("Canvas/BarnPanel/MoneyRow").color, b.validColor);
    EXPECT_EQ(component<Image>("Canvas/BarnPanel/WheatRow").color, b.invalidColor);
    EXPECT_EQ(component<Image>("Canvas/BarnPanel/AnimalsRow").color, b.validColor);
    // With equal colours the three checks above could not tell a met row from an unmet one.
    EXPECT_NE(b.validColor, b.invalidColor);
    EXPECT_FALSE(component<Button>("Canvas/BarnPanel/UpgradeButton").interactable);

    // Enough wheat, still no repair: the row turns, the button stays off.
    component<CurrencyStorage>("Wallet").AddWheat(5);
    // 5 + 5 is exactly the 10 wheat asked. The frame lets the open panel pick up the change
    // without being opened again.
    Frames(1);
    EXPECT_EQ(component<Image>("Canvas/BarnPanel/WheatRow").color, b.validColor);
    EXPECT_FALSE(component<Button>("Canvas/BarnPanel/UpgradeButton").interactable);
}

TEST_F(BarnAreaTest, DraggingTheSawRepairsTheLevelAndTheButtonUpgradesTheBarn) {
    LaunchWith(120, 30, 2);
    OpenSaw();
    EXPECT_TRUE(object(kSawPanel).activeSelf());
    EXPECT_FALSE(object(kBarnPanel).activeSelf());  // the saw's panel takes its place
    EXPECT_TRUE(object("Canvas/SawPanel/NotCompleted").activeSelf());
    EXPECT_FALSE(object("Canvas/SawPanel/Completed").activeSelf());
    EXPECT_EQ(SpriteOf(kSaw), "saw_gold");
    // A fresh run already holds the gold saw, and its timer shows no end.
    EXPECT_EQ(component<Text>("Canvas/SawPanel/GoldSaw/Timer").text, "∞");

    // Far past the plank's ends: only the reach counts. Level 1 needs about 417 units.
    DragSaw({400, -400, 400});
    EXPECT_TRUE(saw().IsFullyRepaired());
    EXPECT_GT(saw().createdSawdustCount(), 0);
    EXPECT_FALSE(object("Canvas/SawPanel/NotCompleted").activeSelf());
    EXPECT_TRUE(object("Canvas/SawPanel/Completed").activeSelf());
    EXPECT_FLOAT_EQ(component<Image>("Canvas/SawPanel/RepairBar/Fill").fillAmount, 1);
    // Compared as raw text, so the order of the fields and the way numbers are written count too.
    // The level stands beside the fill because the repair is valid for that level only.
    EXPECT_EQ(Record(), R"({"version":1,"barnLevel":1,"currentFill":1.0,"goldSawEndUtcTicks":0})");

    Click("Canvas/SawPanel/CloseButton");
    Frames(1);
    EXPECT_TRUE(object(kBarnPanel).activeSelf());
    EXPECT_FLOAT_EQ(component<Image>("Canvas/BarnPanel/RepairBar/Fill").fillAmount, 1);
    // Money, wheat, animals and repair are all met now. The test stops here otherwise, since the
    // click below would prove nothing on a disabled button.
    ASSERT_TRUE(component<Button>("Canvas/BarnPanel/UpgradeButton").interactable);

    Click("Canvas/BarnPanel/UpgradeButton");
    Frames(1);
    EXPECT_EQ(engine().prefs().GetInt(kLevel, 0), 2);
    // The upgrade takes its price from the store as well: 120 - 50 leaves 70 money, and 30 - 10
    // leaves 20 wheat.
    EXPECT_FLOAT_EQ(engine().prefs().GetFloat("Money", 0), 70);
    EXPECT_EQ(engine().prefs().GetInt("Wheat", 0), 20);
    EXPECT_EQ(WorldBarnSprite(), "barn_2");
    EXPECT_EQ(SpriteOf("Canvas/BarnPanel/BarnPicture"), "barn_2");
    // The upgrade starts a new record for level 2 at zero, so the finished repair cannot pay for a
    // second level.
    EXPECT_EQ(Record(), R"({"version":1,"barnLevel":2,"currentFill":0.0,"goldSawEndUtcTicks":0})");
    EXPECT_FLOAT_EQ(component<Image>("Canvas/BarnPanel/RepairBar/Fill").fillAmount, 0);
    EXPECT_EQ(component<Text>("Canvas/BarnPanel/MoneyRow/Amount").text, "200");
    // The 70 money left is under the 200 now asked and the repair is back at 0; either one keeps
    // the button off.
    EXPECT_FALSE(component<Button>("Canvas/BarnPanel/UpgradeButton").interactable);

    // A plain Launch writes no level first, so what is read below is what the upgrade stored.
    Launch("en", true);
    EXPECT_EQ(barn().CurrentBarnLevel(), 2);
    EXPECT_EQ(WorldBarnSprite(), "barn_2");
}

TEST_F(BarnAreaTest, ThePanelShowsTheLevelAndAnUpgradePopsTheBarnOnlyWhenItHappens) {
    LaunchWith(1000, 1000, 10, 2);
    OpenSaw();
    Frames(5);
    // The level a start brings back is shown, not celebrated.
    EXPECT_FALSE(component<ScalePop>("World/Barn/Sprite").playing());
    EXPECT_FALSE(component<ScalePop>("Canvas/BarnPanel/BarnPicture").playing());
    Click("Canvas/SawPanel/CloseButton");
    Frames(1);
    EXPECT_EQ(component<Text>("Canvas/BarnPanel/Level/Figure").text, "2/5");
    EXPECT_EQ(component<Text>("Canvas/BarnPanel/Level/Caption").text, "Level");
    // The interact prompt shows the barn as it stands, not the broken one of the first level.
    const SpriteRef& prompt = component<Interactable2D>("World/Barn").PromptSprite();
    // Stops the test before the name is read through an empty reference.
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->name, "barn_2");

    OpenSaw();
    DragSaw({400, -400, 400, -400, 400, -400, 400});
    ASSERT_TRUE(saw().IsFullyRepaired());
    Click("Canvas/SawPanel/CloseButton");
    Frames(1);
    ASSERT_TRUE(component<Button>("Canvas/BarnPanel/UpgradeButton").interactable);
    // Read before the click, because the pop changes the scale. It serves below both as the size
    // to exceed and as the size to come back to.
    const float rest = object("Canvas/BarnPanel/BarnPicture").localScale().x;
    Click("Canvas/BarnPanel/UpgradeButton");
    Frames(1);
    ASSERT_EQ(barn().CurrentBarnLevel(), 3);
    EXPECT_EQ(component<Text>("Canvas/BarnPanel/Level/Figure").text, "3/5");
    EXPECT_EQ(component<Interactable2D>("World/Barn").PromptSprite()->name, "barn_3");
    for (const char* popped :
         {"World/Barn/Sprite", "Canvas/BarnPanel/BarnPicture", "Canvas/BarnPanel/Level/Figure"})
        EXPECT_TRUE(component<ScalePop>(popped).playing()) << popped;
    Frames(5);
    // Six frames after the click the picture is larger than at rest, and thirty frames later it is
    // back at its old scale, so a pop ends by then and leaves no lasting growth.
    EXPECT_GT(object("Canvas/BarnPanel/BarnPicture").localScale().x, rest);
    Frames(30);
    EXPECT_FLOAT_EQ(object("Canvas/BarnPanel/BarnPicture").localScale().x, rest);
}

TEST_F(BarnAreaTest, APartRepairIsKeptAcrossARestartForItsLevelOnly) {
    // Nothing in the wallet and no animals: sawing itself asks for none of them.
    LaunchWith(0, 0, 0);
    OpenSaw();
    DragSaw({100});  // well short of the level's target
    const float fill = saw().currentFill();
    // Both asserts keep the restart check meaningful: a fill of 0 would look the same if the
    // record were lost, and a full one would not be a part repair.
    ASSERT_GT(fill, 0);
    ASSERT_FALSE(saw().IsFullyRepaired());

    Launch("en", true);
    OpenSaw();
    EXPECT_FLOAT_EQ(saw().currentFill(), fill);
    EXPECT_EQ(saw().CurrentBarnLevel(), 1);
    EXPECT_NEAR(component<Image>("Canvas/SawPanel/RepairBar/Fill").fillAmount, fill, 1e-6);

    // The same record read on another level is no progress there.
    engine().prefs().SetInt(kLevel, 3);
    engine().prefs().Flush();
    Launch("en", true);
    OpenSaw();
    EXPECT_EQ(saw().CurrentBarnLevel(), 3);
    EXPECT_EQ(saw().currentFill(), 0);
}

TEST_F(BarnAreaTest, AtTheTopLevelTheRowsSayMaxAndTheBarIsFull) {
    // More than enough of everything, so the disabled button below comes from the level and not
    // from something missing.
    LaunchWith(99999, 9999, 99, 5);
    OpenBarn();
    Frames(1);
    for (const char* row : {"MoneyRow", "WheatRow", "AnimalsRow"}) {
        const std::string path = std::string(kBarnPanel) + "/" + row;
        EXPECT_EQ(component<Text>(path + "/Amount").text, "MAX") << row;
        EXPECT_EQ(component<Image>(path).color, barn().validColor) << row;
    }
    EXPECT_FLOAT_EQ(component<Image>("Canvas/BarnPanel/RepairBar/Fill").fillAmount, 1);
    EXPECT_FALSE(component<Button>("Canvas/BarnPanel/UpgradeButton").interactable);
}

}  // namespace
}  // namespace farm::test
