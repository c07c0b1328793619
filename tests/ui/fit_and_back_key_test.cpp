// Panels that shrink and move to stay whole on the screen, and the keys that close the top one.
#include "tests/ui/ui_fixture.h"

#include "ui/back_key_closer.h"
#include "ui/fit_to_screen.h"

namespace farm::test {
namespace {

// The canvas is 1000 × 800 with its centre at (500, 400), so a panel at anchored position (x, y)
// has its middle at pixel (500 + x, 400 + y). The rectangles expected below follow from that.
class FitToScreenTest : public UiTest {
  protected:
    FitToScreenTest() {
        SetScreen(1000, 800);
        canvas_ = &MakeCanvas();
        canvas_->referenceResolution = {1000, 800};  // one canvas unit per pixel
        bar_ = &MakeRect(canvas_->gameObject(), "Bar", {0, 350}, {1000, 100});  // y 700..800
    }
    // Sets the bar before fitting, as the free area depends on it, and calls Fit directly rather
    // than waiting for a frame. A test that changes the panel afterwards has to call Fit again.
    FitToScreen& Panel(Vec2 position, Vec2 size) {
        RectTransform& rect = MakeRect(canvas_->gameObject(), "Panel", position, size);
        rect.gameObject().AddComponent<Image>();
        auto& fit = rect.gameObject().AddComponent<FitToScreen>();
        fit.below = bar_;
        fit.Fit();
        return fit;
    }
    static Rect Drawn(FitToScreen& fit) {
        return fit.gameObject().GetComponent<RectTransform>()->ScreenRect();
    }
    // Allows a thousandth of a pixel on each side, since scaled and moved edges are rounded
    // floats.
    static void ExpectInside(const Rect& r, const Rect& area) {
        EXPECT_GE(r.x, area.x - 1e-3f);
        EXPECT_GE(r.y, area.y - 1e-3f);
        EXPECT_LE(r.x + r.width, area.x + area.width + 1e-3f);
        EXPECT_LE(r.y + r.height, area.y + area.height + 1e-3f);
    }
    Canvas* canvas_ = nullptr;
    RectTransform* bar_ = nullptr;
    // The margin is 16 on each side: 1000 - 32 = 968 wide, and 700 - 32 = 668 high below the bar's
    // lower edge.
    const Rect area_{16, 16, 968, 668};  // the screen under the bar, less the margin
};

// The middle is at (500, 350), so 600 × 400 starts at (200, 150) and ends at (800, 550), well
// inside the area. Fit must leave such a panel exactly as it was.
TEST_F(FitToScreenTest, APanelThatFitsKeepsItsSizeAndPlace) {
    FitToScreen& fit = Panel({0, -50}, {600, 400});
    EXPECT_EQ(fit.appliedScale(), 1);
    EXPECT_EQ(Drawn(fit), (Rect{200, 150, 600, 400}));
}

// Width decides here: 968 / 1600 = 0.605, and at that scale the height is just 242.
TEST_F(FitToScreenTest, AWidePanelShrinksToTheScreenUnderTheBar) {
    FitToScreen& fit = Panel({0, 0}, {1600, 400});
    EXPECT_NEAR(fit.appliedScale(), 968.0f / 1600, 1e-4f);
    ExpectInside(Drawn(fit), area_);
}

TEST_F(FitToScreenTest, WhatSticksOutOfThePanelCountsAndAPanelOffTheScreenMovesBackIn) {
    FitToScreen& fit = Panel({400, 0}, {500, 300});  // x 650..1150
    RectTransform& close =
        MakeRect(fit.gameObject(), "Close", {260, 160}, {80, 80});  // over the top right corner
    close.gameObject().AddComponent<Image>();
    // Panel already fitted once, before the button existed. The button reaches 300 right of the
    // panel's middle where the panel itself reaches 250, so this second call has to move both
    // further in. Together they are 550 wide, so no shrinking is needed.
    fit.Fit();
    EXPECT_EQ(fit.appliedScale(), 1);
    ExpectInside(Drawn(fit), area_);
    ExpectInside(close.ScreenRect(), area_);
}

// Fitting 4000 into 968 would take a scale of about 0.24, but it stops at 0.5. The panel is then
// 2000 wide and sticks out anyway, so it is centred on x 500 instead of keeping its offset of 300.
TEST_F(FitToScreenTest, APanelNeverShrinksBelowItsLeastScaleAndIsThenCentred) {
    FitToScreen& fit = Panel({300, 0}, {4000, 200});
    EXPECT_EQ(fit.appliedScale(), 0.5f);
    Rect r = Drawn(fit);
    EXPECT_NEAR(r.x + r.width / 2, 500, 1e-2f);
}

TEST_F(FitToScreenTest, APlaceSetByALayoutIsTakenAsThePanelsOwn) {
    FitToScreen& fit = Panel({400, 0}, {500, 300});
    RectTransform& rect = *fit.gameObject().GetComponent<RectTransform>();
    // The first Fit had already moved the panel in from 400. A position written from outside
    // replaces the remembered one, so the result is 500 - 100 - 250 = 150, with no return towards
    // 400.
    rect.anchoredPosition = {-100, 0};  // a layout for another screen moved it
    fit.Fit();
    EXPECT_EQ(Drawn(fit), (Rect{150, 250, 500, 300}));
}

class BackKeyTest : public UiTest {
  protected:
    BackKeyTest() {
        Canvas& canvas = MakeCanvas();
        closer_ = &canvas.gameObject().AddComponent<BackKeyCloser>();
        for (const char* name : {"Top", "Below", "Form"}) {
            GameObject& panel =
                MakeRect(canvas.gameObject(), name, {0, 0}, {300, 300}).gameObject();
            GameObject& button = MakeRect(panel, "Close", {0, 0}, {50, 50}).gameObject();
            // The handler outlives this loop pass, so it captures a plain pointer by value. The
            // panel belongs to the scene and stays valid when the local names are gone.
            GameObject* self = &panel;
            button.AddComponent<Button>().onClick.Add([self] { self->SetActive(false); });
            panel.SetActive(false);
        }
        // The order matters: an earlier entry counts as being on top of a later one.
        closer_->panels = {{"Form", ""},
                           {"Canvas/Top", "Canvas/Top/Close"},
                           {"Canvas/Below", "Canvas/Below/Close"}};
    }
    // The path must exist, because the result of Find is dereferenced. Closed panels are looked up
    // this way too.
    GameObject& Object(const char* path) { return *engine().Find(path); }
    // Key changes show from the next frame, so each half needs a frame of its own. The frame after
    // the release makes the next press count as a new one.
    void Press(const char* key) {
        input().SetKey(key, true);
        Frames(1);
        input().SetKey(key, false);
        Frames(1);
    }
    BackKeyCloser* closer_ = nullptr;
};

TEST_F(BackKeyTest, EscapeAndBackCloseTheTopOpenPanelOnly) {
    // Both are open, and Top is listed before Below, so the first key must reach Top alone and the
    // second one Below.
    Object("Canvas/Top").SetActive(true);
    Object("Canvas/Below").SetActive(true);
    Press(BackKeyCloser::kEscapeKey);
    EXPECT_FALSE(Object("Canvas/Top").activeSelf());
    EXPECT_TRUE(Object("Canvas/Below").activeSelf());
    Press(BackKeyCloser::kBackKey);
    EXPECT_FALSE(Object("Canvas/Below").activeSelf());
    EXPECT_FALSE(closer_->CloseTopPanel());  // nothing open: nothing to close
}

TEST_F(BackKeyTest, AClosedButtonOrAFormWithoutOneKeepsEverythingOpen) {
    Object("Canvas/Top").SetActive(true);
    Object("Canvas/Below").SetActive(true);
    // Top is still the topmost open panel. A close button that cannot be pressed must use up the
    // key, not pass it on to Below.
    Object("Canvas/Top/Close").GetComponent<Button>()->interactable = false;
    Press(BackKeyCloser::kEscapeKey);
    EXPECT_TRUE(Object("Canvas/Top").activeSelf());
    EXPECT_TRUE(Object("Canvas/Below").activeSelf());

    Object("Canvas/Top/Close").GetComponent<Button>()->interactable = true;
    // Points the first entry at the real Form, which puts it above Top. Top's button works again,
    // so Top staying open shows that the key stopped at the form.
    closer_->panels[0].panel = "Canvas/Form";
    Object("Canvas/Form").SetActive(true);
    Press(BackKeyCloser::kEscapeKey);
    EXPECT_TRUE(Object("Canvas/Form").activeSelf());
    EXPECT_TRUE(Object("Canvas/Top").activeSelf());
}

}  // namespace
}  // namespace farm::test
