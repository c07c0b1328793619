// A label's shrink-to-fit: its font steps down until the text fits the box, keeps the legibility
// floor as drawn, grows back for a shorter text, and never changes the text itself.
#include "ui/shrink_to_fit.h"
#include "backends/headless/approx_text_measurer.h"
#include "platform/text_metrics.h"
#include "tests/ui/ui_fixture.h"

namespace farm::test {
namespace {

class ShrinkToFitTest : public UiTest {
  protected:
    ShrinkToFitTest() {
        engine().Get<TextMetrics>().measurer = std::make_shared<ApproxTextMeasurer>();
        canvas_ = &MakeCanvas().gameObject();
    }
    /// A label of `size` canvas units in a parent scaled by `parentScale`.
    Text& MakeLabel(const std::string& text, Vec2 size, float fontSize, bool wrap,
                    float parentScale = 1) {
        GameObject& parent = MakeRect(*canvas_, "Parent", {0, 0}, {1000, 1000}).gameObject();
        parent.SetLocalScale({parentScale, parentScale, 1});
        Text& label = MakeRect(parent, "Label", {0, 0}, size).gameObject().AddComponent<Text>();
        label.text = text;
        label.fontSize = fontSize;
        label.wrap = wrap;
        fit_ = &label.gameObject().AddComponent<ShrinkToFit>();
        return label;
    }
    TextExtent Measure(const Text& label, float wrap) {
        TextMeasureRequest r;
        r.text = label.text;
        r.fontSize = label.fontSize;
        r.bold = label.bold;
        r.wrapWidth = wrap;
        return engine().Get<TextMetrics>().Measure(r);
    }
    GameObject* canvas_ = nullptr;
    ShrinkToFit* fit_ = nullptr;
};

TEST_F(ShrinkToFitTest, ShrinksUntilTheTextFitsWithinTheMarginAndGrowsBackForAShorterText) {
    Text& label = MakeLabel("Volver a grabar", {200, 60}, 40, false);
    fit_->margin = 10;
    ASSERT_GT(Measure(label, 0).width, 180) << "the case needs a text wider than the room";
    Frames(1);
    EXPECT_LT(label.fontSize, 40);
    EXPECT_GE(label.fontSize, 20);
    EXPECT_LE(Measure(label, 0).width, 180);
    EXPECT_GT(Measure(label, 0).width, 150) << "no smaller than it needs to be";
    EXPECT_EQ(label.text, "Volver a grabar");

    label.text = "OK";
    Frames(1);
    EXPECT_EQ(label.fontSize, 40);
}

TEST_F(ShrinkToFitTest, KeepsTheFloorAsDrawnAndNeverCutsTheText) {
    const std::string longText = "Supercalifragilisticexpialidocious and more";
    // Half scale above it: 40 units of its own are the 20 drawn.
    Text& label = MakeLabel(longText, {100, 40}, 60, false, 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(label.fontSize, 40);
    EXPECT_EQ(label.text, longText);
}

TEST_F(ShrinkToFitTest, AWrappingLabelFitsItsLinesInTheBoxHeight) {
    Text& label = MakeLabel("Grite para crescer mais rapido agora", {300, 100}, 48, true);
    ASSERT_GT(Measure(label, 300).height, 100);
    Frames(1);
    EXPECT_LT(label.fontSize, 48);
    const TextExtent e = Measure(label, 300);
    EXPECT_LE(e.height, 100);
    EXPECT_LE(e.width, 300);
}

TEST_F(ShrinkToFitTest, ASizeSetFromElsewhereBecomesTheLabelsOwnSize) {
    Text& label = MakeLabel("Comprar", {400, 60}, 40, false);
    Frames(1);
    EXPECT_EQ(label.fontSize, 40);
    label.fontSize = 30;
    Frames(1);
    EXPECT_EQ(label.fontSize, 30);
}

}  // namespace
}  // namespace farm::test
