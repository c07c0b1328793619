// The spotlight: its hole follows the target rectangle, its material is a private copy the
// renderer reads, and touches pass through the hole only.
#include "platform/operations.h"
#include "tests/ui/ui_fixture.h"
#include "tutorial/tutorial_hole_overlay.h"

namespace farm::test {
namespace {

const int kCenter = Material::PropertyToID("_HoleCenter");
const int kRadius = Material::PropertyToID("_HoleRadius");

// A 1920 × 1080 screen, one canvas unit a pixel: a button at (960 + 300, 540 - 100) of 200 × 100,
// and over everything a screen-filling overlay image.
class HoleOverlayTest : public UiTest {
  protected:
    HoleOverlayTest() {
        canvas = &MakeCanvas();
        button = &MakeImage(canvas->gameObject(), "Button", {300, -100}, {200, 100});
        button->gameObject().AddComponent<Button>().onClick.Add([this] { ++clicks; });
        GameObject& shade = engine().CreateObject("Shade", &canvas->gameObject());
        shade.SetActive(false);  // wakes when shown, after its settings
        shade.AddComponent<RectTransform>().Fill();
        image = &shade.AddComponent<Image>();
        image->color = {0, 0, 0, 0.7f};
        overlay = &shade.AddComponent<TutorialHoleOverlay>();
        hole = std::make_shared<Material>();
        hole->shader = Material::Shader::HoleOverlay;
    }
    void Show() {
        overlay->gameObject().SetActive(true);
        Frames(1);
    }
    RectTransform& ButtonRect() { return *button->GetComponent<RectTransform>(); }

    Canvas* canvas = nullptr;
    Image* button = nullptr;
    Image* image = nullptr;
    TutorialHoleOverlay* overlay = nullptr;
    MaterialRef hole;
    int clicks = 0;
};

TEST_F(HoleOverlayTest, TheHoleCentresOnTheTargetAndItsRadiusReachesTheFarthestCorner) {
    overlay->overlayMaterial = hole;
    overlay->target = &ButtonRect();
    Show();
    EXPECT_EQ(overlay->canvas(), canvas);
    ExpectNear(overlay->currentHoleScreenPoint(), {1260, 440});
    EXPECT_NEAR(overlay->currentHoleRadius(), std::hypot(100.0f, 50.0f) + 20, 1e-3);
    // The image draws with a private copy that carries the hole; the template is untouched.
    ASSERT_NE(overlay->runtimeMaterial(), nullptr);
    EXPECT_EQ(image->material.get(), overlay->runtimeMaterial());
    EXPECT_NE(image->material, hole);
    EXPECT_EQ(image->material->shader, Material::Shader::HoleOverlay);
    EXPECT_EQ(image->material->GetVector(kCenter), (Vec4{1260, 440, 0, 0}));
    EXPECT_NEAR(image->material->GetFloat(kRadius), std::hypot(100.0f, 50.0f) + 20, 1e-3);
    EXPECT_FALSE(hole->HasProperty(kCenter));

    // The hole follows the target in the next pass after the updates.
    ButtonRect().anchoredPosition = {-200, 0};
    Frames(1);
    ExpectNear(overlay->currentHoleScreenPoint(), {760, 540});
    EXPECT_EQ(image->material->GetVector(kCenter), (Vec4{760, 540, 0, 0}));
}

TEST_F(HoleOverlayTest, OffsetPaddingAndManualRadius) {
    image->material = hole;  // the template defaults to the image's material
    Show();
    overlay->SetTarget(&ButtonRect(), 5, {10, -20});
    Frames(1);
    // The offset moves the hole but the automatic radius is measured from the target's centre.
    ExpectNear(overlay->currentHoleScreenPoint(), {1270, 420});
    EXPECT_NEAR(overlay->currentHoleRadius(), std::hypot(100.0f, 50.0f) + 5, 1e-3);
    overlay->SetManualRadius(64);
    Frames(1);
    EXPECT_FALSE(overlay->autoRadiusFromTarget);
    EXPECT_EQ(overlay->currentHoleRadius(), 64);
    overlay->SetAutoRadius(true);
    overlay->SetOffset({0, 0});
    overlay->SetTarget(&ButtonRect(), 0);
    Frames(1);
    ExpectNear(overlay->currentHoleScreenPoint(), {1260, 440});
    EXPECT_NEAR(overlay->currentHoleRadius(), std::hypot(100.0f, 50.0f), 1e-3);
}

TEST_F(HoleOverlayTest, TouchesInsideOrOnTheCirclePassOthersAreCaught) {
    overlay->overlayMaterial = hole;
    Show();
    // Without a target every touch is caught, the button's own centre included.
    EXPECT_TRUE(overlay->IsRaycastLocationValid({1260, 440}));
    EXPECT_EQ(ui().Raycast({1260, 440}), image);

    overlay->SetTarget(&ButtonRect());
    overlay->SetManualRadius(100);
    Frames(1);
    struct Case {
        Vec2 at;
        bool caught;
    };
    const Case cases[] = {{{1260, 440}, false}, {{1360, 440}, false},  // the edge passes
                          {{1260, 540}, false}, {{1360.01f, 440}, true},
                          {{1260, 541}, true},  {{100, 100}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(overlay->IsRaycastLocationValid(c.at), c.caught) << c.at.x << "," << c.at.y;

    // Through the UI: a tap on the button inside the hole reaches it, one outside the hole is
    // caught by the overlay, even where the button lies below.
    Tap({1300, 460});
    EXPECT_EQ(clicks, 1);
    overlay->SetManualRadius(20);
    Frames(1);
    Tap({1350, 480});  // on the button, outside the smaller hole
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui().Raycast({1350, 480}), image);
}

TEST_F(HoleOverlayTest, WithoutAMaterialNoHoleIsDrawnAndTheFilterKeepsItsFirstHole) {
    overlay->target = &ButtonRect();
    Show();
    EXPECT_EQ(overlay->runtimeMaterial(), nullptr);
    EXPECT_EQ(image->material, nullptr);
    EXPECT_EQ(overlay->currentHoleRadius(), 0);
    ExpectNear(overlay->currentHoleScreenPoint(), {0, 0});
    EXPECT_TRUE(overlay->IsRaycastLocationValid({1260, 440}));
    EXPECT_FALSE(overlay->IsRaycastLocationValid({0, 0}));
    int warnings = 0;
    for (const LogLine& line : engine().log().Lines())
        warnings += line.level == LogLevel::Warning &&
                    line.text.find("TutorialHoleOverlay: 'Shade' has no material") == 0;
    EXPECT_EQ(warnings, 1);
}

TEST_F(HoleOverlayTest, OperationsByName) {
    const Operations& ops = engine().Get<Operations>();
    overlay->overlayMaterial = hole;
    Show();
    auto run = [&](const char* name, Json args, Json* result = nullptr) {
        const Operations::Entry* entry = ops.Find(name);
        if (!entry) return std::string("missing ") + name;
        Json out;
        std::string error;
        if (!Operations::Run(*entry, *overlay, args, out, error)) return error;
        if (result) *result = out;
        return std::string();
    };
    EXPECT_EQ(run("TutorialHoleOverlay.SetTarget", {"Canvas/Button", 0, Json::array({0, 30})}), "");
    EXPECT_EQ(overlay->target.get(), &ButtonRect());
    EXPECT_EQ(overlay->holeOffset.y, 30);
    EXPECT_EQ(run("TutorialHoleOverlay.SetManualRadius", {50.0}), "");
    EXPECT_EQ(run("TutorialHoleOverlay.SetOffset", {Json::array({0, 0})}), "");
    Frames(1);
    Json caught;
    EXPECT_EQ(
        run("TutorialHoleOverlay.IsRaycastLocationValid", {Json::array({1260, 440})}, &caught), "");
    EXPECT_EQ(caught, false);
    EXPECT_EQ(run("TutorialHoleOverlay.SetAutoRadius", {true}), "");
    EXPECT_TRUE(overlay->autoRadiusFromTarget);
    // Bad arguments are refused and change nothing.
    EXPECT_EQ(run("TutorialHoleOverlay.SetTarget", {"Canvas/Nothing"}),
              "no UI rectangle at 'Canvas/Nothing'");
    EXPECT_EQ(run("TutorialHoleOverlay.SetOffset", {Json::array({1})}),
              "argument 1 (offset) is not [x, y]");
    EXPECT_EQ(overlay->target.get(), &ButtonRect());
    EXPECT_EQ(run("TutorialHoleOverlay.SetTarget", {""}), "");
    EXPECT_EQ(overlay->target.get(), nullptr);
}

}  // namespace
}  // namespace farm::test
