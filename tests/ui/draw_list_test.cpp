/*
 * Checks what BuildDrawLists turns a scene into: a sorted list of world sprites, a list of UI
 * items in drawing order, and the main camera with its clear colour. Most tests build a small
 * scene through the engine, run the build into the fixture's shared lists, and compare names or
 * item fields. The lists are reused from build to build, so leftovers of an earlier build would
 * show up as wrong results. One test compares the UI walk's own type test with dynamic_cast, and
 * the last one counts heap allocations once the lists have grown.
 */
#include <functional>
#include <iterator>
#include <typeinfo>

#include "engine/draw_list.h"
#include "engine/ui_walk.h"
#include "tests/support/allocation_counter.h"
#include "ui_fixture.h"

namespace farm::test {
namespace {

// SpriteOrder and UiOrder refill the same member lists, so a test can check the names first and
// then read further fields of the items from that very build.
class DrawListTest : public UiTest {
  protected:
    // Makes one shared sprite and two extra layers on either side of Default: Ground at -1 draws
    // before it and Front at 5 after it. The sprite's 200 × 100 pixels come out as 2 × 1 world
    // units, which the size checks rely on.
    DrawListTest() {
        auto s = std::make_shared<Sprite>();
        s->name = "cow";
        s->width = 200;
        s->height = 100;
        s->pivot = {0.5f, 0};
        sprite = s;
        engine().Get<SortingLayers>().Define("Ground", -1);
        engine().Get<SortingLayers>().Define("Front", 5);
    }
    // Adds a new object with a renderer that already has the shared sprite, so it is drawn unless
    // the test changes something. A null parent leaves the object at the root of the scene, where
    // creation order decides between equal layers and orders.
    SpriteRenderer& MakeSprite(const std::string& name, const std::string& layer = "Default",
                               int order = 0, GameObject* parent = nullptr) {
        auto& r = engine().CreateObject(name, parent).AddComponent<SpriteRenderer>();
        r.sprite = sprite;
        r.sortingLayer = layer;
        r.sortingOrder = order;
        return r;
    }
    // Rebuilds before reading, so each call reflects the scene as it stands at that moment.
    std::vector<std::string> SpriteOrder() {
        BuildDrawLists(engine(), lists);
        std::vector<std::string> names;
        for (const auto& item : lists.sprites) names.push_back(item.renderer->gameObject().name());
        return names;
    }
    std::vector<std::string> UiOrder() {
        BuildDrawLists(engine(), lists);
        std::vector<std::string> names;
        for (const auto& item : lists.ui) names.push_back(item.graphic->gameObject().name());
        return names;
    }
    SpriteRef sprite;
    // Kept across builds within a test, as a frame loop would keep them. Pointers in the items
    // refer to components of the scene, so read them before the objects go away.
    DrawLists lists;
};

// --- world sprites ---

TEST_F(DrawListTest, SpritesSortByLayerThenOrderThenSceneOrder) {
    // The layer outweighs the order: B has order 5 but sits in Ground, so it comes first, and D is
    // last in Front. Within Default, C leads with -1. A, G, E and F tie at 0 and fall back to
    // scene order, where G follows its parent A although it was created after E.
    auto& a = MakeSprite("A");
    MakeSprite("B", "Ground", 5);
    MakeSprite("C", "Default", -1);
    MakeSprite("D", "Front", 0);
    MakeSprite("E");
    MakeSprite("G", "Default", 0, &a.gameObject());  // a child comes right after its parent
    MakeSprite("F", "NoSuchLayer", 0);               // unknown layers count as Default
    EXPECT_EQ(SpriteOrder(), (std::vector<std::string>{"B", "C", "A", "G", "E", "F", "D"}));
}

// The build starts from last frame's order and poses kept by the objects: after any change it
// must give what a build from nothing gives, with every pose as the object reads it now.
TEST_F(DrawListTest, KeptOrderAndPosesFollowChangesBetweenFrames) {
    auto& a = MakeSprite("A");
    auto& b = MakeSprite("B", "Ground", 2);
    auto& c = MakeSprite("C", "Default", -1);
    auto& d = MakeSprite("D", "Front");
    auto& e = MakeSprite("E", "Default", 0, &a.gameObject());
    auto& f = MakeSprite("F");
    // The steps add up: each one runs on the scene the earlier ones left. "enabled again" needs
    // "disabled" before it, and the parent steps need E to be under B already, so reordering them
    // changes what is tested.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"nothing", [] {}},
        {"order raised", [&] { c.sortingOrder = 10; }},
        {"layer changed", [&] { a.sortingLayer = "Front"; }},
        {"moved under another parent", [&] { e.gameObject().SetParent(&b.gameObject()); }},
        {"parent moved",
         [&] {
             // Only B is written here, yet E's world position changes with it. A pose kept for E
             // must therefore be dropped when a parent moves, not just when E itself does.
             b.gameObject().SetLocalPosition({3, -1, 0});
         }},
        {"parent turned", [&] { b.gameObject().SetLocalRotation(Quat::FromEulerZ(40)); }},
        {"disabled", [&] { d.SetEnabled(false); }},
        {"enabled again", [&] { d.SetEnabled(true); }},
        {"sprite taken away", [&] { f.sprite = nullptr; }},
        {"order raised while one draws nothing", [&] { a.sortingOrder = 10; }},
        {"sprite back", [&] { f.sprite = sprite; }},
        {"new sprite", [&] { MakeSprite("H", "Ground"); }},
        {"object switched off", [&] { a.gameObject().SetActive(false); }},
    };
    for (const auto& step : changes) {
        // The change comes before both builds, so the reused lists and the fresh ones describe the
        // same scene and may differ only through what was kept.
        step.change();
        const std::vector<std::string> kept = SpriteOrder();
        DrawLists fresh;
        BuildDrawLists(engine(), fresh);
        std::vector<std::string> expected;
        for (const auto& item : fresh.sprites)
            expected.push_back(item.renderer->gameObject().name());
        // The step name in the message tells which change broke the kept order, as the loop goes
        // on after a failed EXPECT.
        EXPECT_EQ(kept, expected) << step.name;
        // Compares exactly, without a tolerance: a kept pose has to be the very value the object
        // reports now, not one close to it.
        for (const auto& item : lists.sprites) {
            const GameObject& o = item.renderer->gameObject();
            EXPECT_EQ(item.position, o.position()) << step.name << ": " << o.name();
            EXPECT_EQ(item.rotationZ, o.rotation().EulerZ()) << step.name << ": " << o.name();
        }
    }
    // End state by hand: H and B are in Ground with orders 0 and 2. E and F tie in Default at 0,
    // and E comes first because it now hangs under B. C has order 10, D is in Front, and A is
    // switched off.
    EXPECT_EQ(SpriteOrder(), (std::vector<std::string>{"H", "B", "E", "F", "C", "D"}));
}

// Covers a disabled renderer, an inactive object, a missing sprite and an inactive parent, one
// sprite for each.
TEST_F(DrawListTest, HiddenSpritesAreLeftOut) {
    MakeSprite("Shown");
    MakeSprite("Disabled").SetEnabled(false);
    MakeSprite("Inactive").gameObject().SetActive(false);
    MakeSprite("NoSprite").sprite = nullptr;
    auto& parent = engine().CreateObject("Off");
    MakeSprite("UnderInactive", "Default", 0, &parent);
    // The child's own active flag stays on. It drops out because an ancestor is off, so the build
    // has to respect the state of the whole hierarchy.
    parent.SetActive(false);
    EXPECT_EQ(SpriteOrder(), (std::vector<std::string>{"Shown"}));
}

TEST_F(DrawListTest, SpriteItemCarriesPlacementSizeAndLook) {
    auto& parent = engine().CreateObject("Herd");
    parent.SetLocalPosition({1, 2, 0});
    // A negative scale has to survive into the item: it mirrors the child's offset and makes the
    // drawn width negative.
    parent.SetLocalScale({-2, 1, 1});  // mirrored
    auto& r = MakeSprite("Cow", "Default", 0, &parent);
    r.gameObject().SetLocalPosition({0.5f, 0, 0});
    r.gameObject().SetLocalRotation(Quat::FromEulerZ(30));
    r.color = {1, 0.5f, 0.5f, 0.75f};
    r.flipX = true;
    auto& sized = MakeSprite("Sized");
    sized.drawSize = {3, 4};
    BuildDrawLists(engine(), lists);
    // ASSERT leaves the test here on a wrong count, so the indexing below never reads past the
    // end.
    ASSERT_EQ(lists.sprites.size(), 2u);
    // Both sprites have the same layer and order, so scene order puts Cow, under the earlier Herd,
    // at index 0 and Sized at index 1.
    const SpriteDrawItem& cow = lists.sprites[0];
    EXPECT_EQ(cow.sprite, sprite.get());
    EXPECT_NEAR(cow.position.x, 0, 1e-5f);  // 1 + 0.5 × -2
    EXPECT_NEAR(cow.position.y, 2, 1e-5f);
    EXPECT_NEAR(cow.rotationZ, 30, 1e-3f);
    ExpectNear(cow.size, {-4, 1});  // 2 × 1 world units, scaled by -2 and 1
    ExpectNear(cow.pivot, {0.5f, 0});
    EXPECT_EQ(cow.color, (Color{1, 0.5f, 0.5f, 0.75f}));
    // The flip flag is carried apart from the mirrored size: the width is -4 and flipX is still
    // true, so neither is folded into the other.
    EXPECT_TRUE(cow.flipX);
    EXPECT_FALSE(cow.flipY);
    // A drawSize of 3 × 4 takes the place of the sprite's own 2 × 1. Its object is unscaled, so
    // the size arrives unchanged.
    ExpectNear(lists.sprites[1].size, {3, 4});
}

// The first build has no camera and must report null. The second uses the same lists, so it also
// shows that the camera is looked up again for each build.
TEST_F(DrawListTest, MainCameraGivesTheClearColour) {
    BuildDrawLists(engine(), lists);
    EXPECT_EQ(lists.camera, nullptr);
    auto& cam = engine().CreateObject("Cam").AddComponent<Camera>();
    cam.gameObject().tag = "MainCamera";
    cam.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    BuildDrawLists(engine(), lists);
    EXPECT_EQ(lists.camera, &cam);
    EXPECT_EQ(lists.clearColor, (Color{0.1f, 0.2f, 0.3f, 1}));
}

// --- UI ---

TEST_F(DrawListTest, UiDrawsCanvasesBySortingOrderAndGraphicsDepthFirst) {
    // Top is created first but has order 10, so Main with order 0 draws before it.
    Canvas& top = MakeCanvas("Top", 10);
    MakeImage(top.gameObject(), "TopImage", {}, {10, 10});
    Canvas& main = MakeCanvas("Main", 0);
    auto& panel = MakeImage(main.gameObject(), "Panel", {}, {100, 100}).gameObject();
    MakeImage(panel, "PanelIcon", {}, {10, 10});
    auto& label = MakeRect(panel, "PanelLabel", {}, {50, 10}).gameObject().AddComponent<Text>();
    label.text = "Hi";
    MakeImage(main.gameObject(), "After", {}, {10, 10});
    MakeImage(main.gameObject(), "Hidden", {}, {10, 10}).gameObject().SetActive(false);
    MakeImage(main.gameObject(), "Disabled", {}, {10, 10}).SetEnabled(false);
    // A canvas inside a canvas draws in its parent's place.
    auto& nested = MakeRect(main.gameObject(), "Nested", {}, {20, 20}).gameObject();
    // Sorted by itself, 99 would put this canvas after Top's 10. The expected list has NestedImage
    // before TopImage, so the nested order is not used.
    nested.AddComponent<Canvas>().sortingOrder = 99;
    MakeImage(nested, "NestedImage", {}, {5, 5});
    Canvas& off = MakeCanvas("Off", 5);
    MakeImage(off.gameObject(), "OffImage", {}, {10, 10});
    // Order 5 would place this canvas between Main and Top. Disabling the canvas component alone
    // is enough to drop OffImage, whose own object stays active.
    off.SetEnabled(false);
    EXPECT_EQ(UiOrder(), (std::vector<std::string>{"Panel", "PanelIcon", "PanelLabel", "After",
                                                   "NestedImage", "TopImage"}));
    // Index 2 is PanelLabel in the order just checked. UiOrder filled these lists, so no further
    // build is needed.
    EXPECT_EQ(lists.ui[2].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(lists.ui[2].text, &label);
    EXPECT_EQ(lists.ui[0].kind, UiDrawItem::Kind::Image);
}

// Alpha is the product along the parents: 0.5 × 0.5 × 0.8 = 0.2. A disabled group takes no part,
// so its alpha of 0 leaves the second image at 1.
TEST_F(DrawListTest, CanvasGroupsMultiplyAlpha) {
    Canvas& canvas = MakeCanvas();
    auto& outer = MakeRect(canvas.gameObject(), "Outer", {}, {100, 100}).gameObject();
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& inner = MakeRect(outer, "Inner", {}, {100, 100}).gameObject();
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& image = MakeImage(inner, "Image", {}, {10, 10});
    image.color = {1, 1, 1, 0.8f};
    auto& ignored = MakeImage(canvas.gameObject(), "Ignored", {}, {10, 10});
    auto& g = ignored.gameObject().AddComponent<CanvasGroup>();
    g.alpha = 0;
    g.SetEnabled(false);
    BuildDrawLists(engine(), lists);
    ASSERT_EQ(lists.ui.size(), 2u);
    EXPECT_NEAR(lists.ui[0].color.a, 0.2f, 1e-6f);
    EXPECT_EQ(lists.ui[1].color.a, 1);
}

// The fill reaches the item only for a Filled image and is held to 1 at most: Simple's 0.3 becomes
// 1, Bar's 0.25 passes through, and Over's 3 becomes 1.
TEST_F(DrawListTest, ImageItemsCarryTheirFill) {
    Canvas& canvas = MakeCanvas();
    auto& simple = MakeImage(canvas.gameObject(), "Simple", {}, {10, 10});
    simple.fillAmount = 0.3f;  // ignored: not a filled image
    auto& bar = MakeImage(canvas.gameObject(), "Bar", {}, {10, 10});
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Radial360;
    bar.fillAmount = 0.25f;
    auto& over = MakeImage(canvas.gameObject(), "Over", {}, {10, 10});
    over.type = Image::Type::Filled;
    over.fillAmount = 3;
    BuildDrawLists(engine(), lists);
    ASSERT_EQ(lists.ui.size(), 3u);
    EXPECT_EQ(lists.ui[0].fill, 1);
    EXPECT_EQ(lists.ui[1].fill, 0.25f);
    EXPECT_EQ(lists.ui[1].fillMethod, Image::FillMethod::Radial360);
    EXPECT_EQ(lists.ui[1].image, &bar);
    EXPECT_EQ(lists.ui[2].fill, 1);
}

// The item's scale is the canvas scale times the object's own: 0.5 × 1.5 = 0.75. The 200 × 40
// label is then 150 × 30 pixels around the screen centre (480, 270), so its half size is 75 × 15.
// Corners 0 and 2 are opposite ones, with 0 at the smaller x and y.
TEST_F(DrawListTest, UiItemsHaveScreenCornersAndScale) {
    SetScreen(960, 540);  // canvas scale 0.5
    Canvas& canvas = MakeCanvas();
    auto& label = MakeRect(canvas.gameObject(), "Label", {}, {200, 40}).gameObject();
    label.SetLocalScale({1.5f, 1.5f, 1});
    label.AddComponent<Text>();
    BuildDrawLists(engine(), lists);
    ASSERT_EQ(lists.ui.size(), 1u);
    EXPECT_NEAR(lists.ui[0].scaleFactor, 0.75f, 1e-6f);
    ExpectNear(lists.ui[0].corners[0], {480 - 75, 270 - 15});
    ExpectNear(lists.ui[0].corners[2], {480 + 75, 270 + 15});
}

// A button can be blocked by its own flag or by a CanvasGroup above it, and both must tint the
// image. The images are white, as the untouched "On" shows, so the expected colour is the tint
// itself.
TEST_F(DrawListTest, ButtonThatCannotBePressedIsTinted) {
    Canvas& canvas = MakeCanvas();
    auto& off = MakeImage(canvas.gameObject(), "Off", {}, {10, 10});
    off.gameObject().AddComponent<Button>().interactable = false;
    auto& on = MakeImage(canvas.gameObject(), "On", {}, {10, 10});
    on.gameObject().AddComponent<Button>();
    auto& group = MakeRect(canvas.gameObject(), "Locked", {}, {10, 10}).gameObject();
    group.AddComponent<CanvasGroup>().interactable = false;
    auto& locked = MakeImage(group, "LockedButton", {}, {10, 10});
    locked.gameObject().AddComponent<Button>();
    BuildDrawLists(engine(), lists);
    ASSERT_EQ(lists.ui.size(), 3u);
    // A default Button made just to read its tint, so the test still holds if the default colour
    // changes.
    Color tint = Button{}.disabledTint;
    EXPECT_EQ(lists.ui[0].color, tint);
    EXPECT_EQ(lists.ui[1].color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(lists.ui[2].color, tint);
}

// Kinds the UI walk tells by their exact type, a subclass of one (told by dynamic_cast), a
// plain graphic, and components of other kinds, one of them a raycast filter.
class HalfImage : public Image {};
// RaycastFilter is a second base beside Component, so reaching it from a Component means a cast
// across to a sibling base, where the resulting address may differ from the component's.
class HoleFilter : public Component, public RaycastFilter {
  public:
    bool IsRaycastLocationValid(Vec2) const override { return false; }
};
// Matches none of the types asked for below, so each cast of it has to give null.
class Unrelated : public Component {};

// Takes dynamic_cast as the right answer and compares the pointers themselves, so a wrong address
// fails just as a wrong yes or no does. The part index and type name are added because bare
// addresses would not tell which pair failed.
template <class T>
void ExpectAsDynamicCast(const Component& c, int part) {
    EXPECT_EQ(UiCast<T>(c), dynamic_cast<const T*>(&c))
        << "part " << part << " as " << TypeLabel(typeid(T));
}

TEST_F(DrawListTest, UiCastAnswersAsDynamicCastDoesForEveryKind) {
    GameObject& o = engine().CreateObject("Holder");
    // Seen as plain Components, so the static type gives the casts no hint and the answer has to
    // come from the object.
    const Component* parts[] = {
        &o.AddComponent<RectTransform>(), &o.AddComponent<Image>(),
        &o.AddComponent<Text>(),          &o.AddComponent<Button>(),
        &o.AddComponent<CanvasGroup>(),   &o.AddComponent<HalfImage>(),
        &o.AddComponent<Graphic>(),       &o.AddComponent<HoleFilter>(),
        &o.AddComponent<Unrelated>(),
    };
    for (int i = 0; i < static_cast<int>(std::size(parts)); ++i) {
        const Component& c = *parts[i];
        ExpectAsDynamicCast<Graphic>(c, i);
        ExpectAsDynamicCast<Image>(c, i);
        ExpectAsDynamicCast<Text>(c, i);
        ExpectAsDynamicCast<Button>(c, i);
        ExpectAsDynamicCast<CanvasGroup>(c, i);
        ExpectAsDynamicCast<RectTransform>(c, i);
        ExpectAsDynamicCast<RaycastFilter>(c, i);
        ExpectAsDynamicCast<HalfImage>(c, i);
    }
    // The holder has more than one graphic, among them an Image and a plain Graphic, so the two
    // lookups must also agree on which one they return.
    EXPECT_EQ(FindUiComponent<Graphic>(o), o.GetComponent<Graphic>());
    EXPECT_EQ(FindUiComponent<HalfImage>(o), o.GetComponent<HalfImage>());
    EXPECT_EQ(FindUiComponent<RaycastFilter>(o), o.GetComponent<RaycastFilter>());
}

TEST_F(DrawListTest, SteadyFrameBuildsWithoutHeapAllocation) {
    engine().CreateObject("Cam").AddComponent<Camera>().gameObject().tag = "MainCamera";
    // Alternates layers and cycles through orders 0 to 2, so the sprites are created out of
    // drawing order and the sort has real work to do.
    for (int i = 0; i < 20; ++i)
        MakeSprite("S" + std::to_string(i), i % 2 ? "Ground" : "Front", i % 3);
    Canvas& canvas = MakeCanvas();
    for (int i = 0; i < 20; ++i) {
        auto& o =
            MakeImage(canvas.gameObject(), "I" + std::to_string(i), {}, {10, 10}).gameObject();
        o.AddComponent<CanvasGroup>();
        MakeRect(o, "T", {}, {5, 5}).gameObject().AddComponent<Text>().text = "label";
    }
    // A second root canvas makes the canvases need ordering as well. It has no graphics, so it
    // adds nothing to the item count.
    MakeCanvas("Second", 3);
    BuildDrawLists(engine(), lists);  // grows the lists once
    // Read after the first build, whose growth is allowed. From here on the lists have the room
    // they need, and two more builds of an unchanged scene must not allocate.
    long before = farm::test::AllocationCount();
    BuildDrawLists(engine(), lists);
    BuildDrawLists(engine(), lists);
    EXPECT_EQ(farm::test::AllocationCount() - before, 0);
    EXPECT_EQ(lists.sprites.size(), 20u);
    // 20 images and one text under each of them. The counts make sure that the builds without
    // allocations did the full work.
    EXPECT_EQ(lists.ui.size(), 40u);
}

}  // namespace
}  // namespace farm::test
