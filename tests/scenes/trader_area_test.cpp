// The trader's stall in the main scene: the panel's faces come from the art's three trader faces.
#include "farm/negotiation_discount_system.h"
#include "scene_fixture.h"
#include "ui/input_caret.h"
#include "world/interactable_2d.h"

namespace farm::test {
namespace {

std::string NameOf(const SpriteRef& sprite) {
    return sprite ? sprite->name : "";
}

TEST_F(SceneTest, TheTraderShowsAFaceOfItsOwnForEachReaction) {
    Launch("en", /*withArt=*/true);
    const NegotiationDiscountSystem* n = engine().FindFirst<NegotiationDiscountSystem>(true);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(NameOf(n->normalSprite), "trader_neutral");
    EXPECT_EQ(NameOf(n->worriedSprite), "trader_worried");
    EXPECT_EQ(NameOf(n->scaredSprite), "trader_scared");
    const Image* face = engine().Find("Canvas/TraderPanel/Face")->GetComponent<Image>();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(n->characterImage.get(), face);
    EXPECT_EQ(NameOf(face->sprite), "trader_neutral");
}

TEST_F(SceneTest, TheAmountFieldBlinksACaretAfterTheFigureOnlyWhileItIsEdited) {
    Launch("en", /*withArt=*/true);
    component<Interactable2D>("World/TraderStall").Interact();
    Frames(2);
    constexpr const char* kField = "Canvas/TraderPanel/Amount/AmountInput";
    constexpr const char* kCaret = "Canvas/TraderPanel/Amount/AmountInput/Text/Caret";
    auto& field = component<InputField>(kField);
    const InputCaret& caret = component<InputCaret>(kCaret);
    EXPECT_FALSE(caret.shown()) << "no caret in a field nobody types into";

    field.focused = true;
    Frames(1);
    EXPECT_TRUE(caret.shown()) << "the caret shows as soon as the field takes the typing";
    // It blinks: off and on again within a second and a half, while still focused.
    bool wentOff = false, cameBack = false;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        if (!caret.shown()) wentOff = true;
        if (wentOff && caret.shown()) cameBack = true;
    }
    EXPECT_TRUE(wentOff);
    EXPECT_TRUE(cameBack);

    // After a longer figure it stands further right, just after the text, inside the field.
    field.SetText("7");
    Frames(2);
    const Rect one = ScreenRect(kCaret);
    EXPECT_TRUE(caret.shown()) << "typing shows the caret at once";
    field.SetText("777777");
    Frames(2);
    const Rect six = ScreenRect(kCaret);
    const Rect box = ScreenRect(kField);
    EXPECT_GT(six.x, one.x + 20);
    EXPECT_LE(six.x + six.width, box.x + box.width);

    field.focused = false;
    Frames(1);
    EXPECT_FALSE(caret.shown());
}

}  // namespace
}  // namespace farm::test
