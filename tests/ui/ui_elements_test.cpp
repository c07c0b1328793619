/*
 * Checks label character counts, button click rules, input field text and scrollbar values by
 * calling the components directly, with no pointer or key input and no frames run. The
 * parameterised suites build a fresh object for each table row and compare one result. The field
 * and scrollbar tests subscribe to the change event, record what it delivers, and compare that
 * record with the component's own state, so a missing, repeated or unclamped notification fails.
 */
#include <cmath>
#include <functional>

#include "ui_fixture.h"

namespace farm::test {
namespace {

// --- parsed character count ---

struct CountCase {
    const char* text;
    int expected;
};

class ParsedCharacters : public UiTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ParsedCharacters, CountCodePointsWithoutRichTextTags) {
    auto& o = engine().CreateObject("Label");
    auto& label = o.AddComponent<Text>();
    label.text = GetParam().text;
    EXPECT_EQ(label.ParsedCharacterCount(), GetParam().expected) << GetParam().text;
}

// The odd rows fix the parsing rules. In "<<b>>" the first "<" is plain text, the tag goes and the
// last ">" stays, giving 2. An unknown tag counts letter by letter, 9 for "<unknown>" plus the x.
// "<br>" and "<sprite=3>" each stand for one drawn character, and inside noparse "<b>" counts as
// its 3 characters. A known tag vanishes even when it is not closed.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParsedCharacters,
    ::testing::Values(CountCase{"", 0}, CountCase{"Hello", 5}, CountCase{"<b>Hi</b>", 2},
                      CountCase{"<B>caps</B>", 4}, CountCase{"<color=#ff0000>Red</color>", 3},
                      CountCase{"<color=\"red\">a</color>", 1}, CountCase{"<#fff>x</color>", 1},
                      CountCase{"<size=120%>Big</size> deal", 8}, CountCase{"<i><b>ab</b></i>c", 3},
                      CountCase{"Привет", 6}, CountCase{"¡Hola, señor!", 13}, CountCase{"🐄 moo", 5},
                      CountCase{"a < b", 5}, CountCase{"x<", 2}, CountCase{"<<b>>", 2},
                      CountCase{"<unknown>x", 10}, CountCase{"<>", 2}, CountCase{"<b>unclosed", 8},
                      CountCase{"1<br>2", 3}, CountCase{"line\nnext", 9},
                      CountCase{"<sprite=3> x", 3}, CountCase{"<noparse><b></noparse>", 3},
                      CountCase{"\xff\xfe", 2},    // stray bytes count one each
                      CountCase{"\xe2\x82", 2}));  // a cut-off sequence too

// --- buttons ---

struct ClickCase {
    // Becomes the suffix of the generated test name, so it must be unique in the suite and hold
    // only letters, digits and underscores.
    const char* name;
    // Runs after the subscription and before the click, and can change the button or the panel
    // above it.
    std::function<void(Button&, GameObject& parent)> setup;
    bool clicks;
};

class ButtonClicks : public UiTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClicks, ClickRunsOnlyWhenEverythingAllowsIt) {
    Canvas& canvas = MakeCanvas();
    auto& panel = MakeRect(canvas.gameObject(), "Panel", {}, {300, 300}).gameObject();
    auto& button = MakeImage(panel, "Button", {}, {100, 50}).gameObject().AddComponent<Button>();
    int clicks = 0;
    auto token = button.onClick.Subscribe([&] { ++clicks; });
    GetParam().setup(button, panel);
    // Called directly, so no raycast takes part: only active, enabled and interactable states can
    // stop the click.
    button.Click();
    EXPECT_EQ(clicks, GetParam().clicks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ButtonClicks,
    ::testing::Values(
        ClickCase{"Plain", [](Button&, GameObject&) {}, true},
        ClickCase{"NotInteractable", [](Button& b, GameObject&) { b.interactable = false; }, false},
        ClickCase{"Inactive", [](Button& b, GameObject&) { b.gameObject().SetActive(false); },
                  false},
        ClickCase{"ParentInactive", [](Button&, GameObject& p) { p.SetActive(false); }, false},
        ClickCase{"Disabled", [](Button& b, GameObject&) { b.SetEnabled(false); }, false},
        ClickCase{
            "GroupAboveNotInteractable",
            [](Button&, GameObject& p) { p.AddComponent<CanvasGroup>().interactable = false; },
            false},
        ClickCase{"GroupOnButtonNotInteractable",
                  [](Button& b, GameObject&) {
                      b.gameObject().AddComponent<CanvasGroup>().interactable = false;
                  },
                  false},
        ClickCase{"DisabledGroupHasNoSay",
                  [](Button&, GameObject& p) {
                      auto& g = p.AddComponent<CanvasGroup>();
                      g.interactable = false;
                      g.SetEnabled(false);
                  },
                  true},
        ClickCase{"GroupThatOnlyFades",
                  [](Button&, GameObject& p) {
                      // Neither setting bears on a direct Click, and interactable keeps its
                      // default, so the click goes through.
                      auto& g = p.AddComponent<CanvasGroup>();
                      g.alpha = 0;
                      g.blocksRaycasts = false;
                  },
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- input fields ---

class InputFieldTest : public UiTest {
  protected:
    InputFieldTest() {
        Canvas& canvas = MakeCanvas();
        auto& o = MakeImage(canvas.gameObject(), "Field", {}, {300, 60}).gameObject();
        shown = &MakeRect(o, "Text", {}, {300, 60}).gameObject().AddComponent<Text>();
        hint = &MakeRect(o, "Placeholder", {}, {300, 60}).gameObject().AddComponent<Text>();
        // A leftover text, so that the first test proves the waking field overwrites its label.
        shown->text = "stale";
        // Wired while asleep, as a scene does; it wakes when shown.
        o.SetActive(false);
        auto& f = o.AddComponent<InputField>();
        f.textComponent = shown;
        f.placeholder = hint;
        o.SetActive(true);
        field = &f;
        // Subscribed after the field wakes, so the record holds only what the test itself causes.
        token =
            field->onValueChanged.Subscribe([this](const std::string& v) { events.push_back(v); });
    }
    // These point at components in the engine's scene; the fixture does not own them.
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> events;
    Subscription token;
};

TEST_F(InputFieldTest, StartsEmptyWithThePlaceholderShown) {
    EXPECT_EQ(shown->text, "");
    EXPECT_TRUE(hint->enabled());
}

// The second "Bessie" equals the current text and is silent, while clearing the text is a change
// and reports an empty string: two events from three calls.
TEST_F(InputFieldTest, SetTextNotifiesOnlyChanges) {
    field->SetText("Bessie");
    field->SetText("Bessie");
    field->SetText("");
    EXPECT_EQ(events, (std::vector<std::string>{"Bessie", ""}));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(hint->enabled());
}

TEST_F(InputFieldTest, SetTextShowsTextAndHidesPlaceholder) {
    field->SetText("Bessie");
    EXPECT_EQ(shown->text, "Bessie");
    EXPECT_FALSE(hint->enabled());
}

TEST_F(InputFieldTest, SetTextWithoutNotifyUpdatesSilently) {
    field->SetTextWithoutNotify("Quiet");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(field->text(), "Quiet");
    EXPECT_EQ(shown->text, "Quiet");
    EXPECT_FALSE(hint->enabled());
}

TEST_F(InputFieldTest, CharacterLimitCountsCodePoints) {
    field->characterLimit = 3;
    // Six letters are cut to three, which take 6 bytes in UTF-8; a limit in bytes would cut the
    // second letter in half.
    field->SetText("Привет");
    EXPECT_EQ(field->text(), "При");
    EXPECT_EQ(events, (std::vector<std::string>{"При"}));
    field->SetText("При and more");  // still "При" once cut: no change, no event
    EXPECT_EQ(events.size(), 1u);
    // The silent setter applies the same limit: four code points of 4 bytes each become three.
    field->SetTextWithoutNotify("🐄🐄🐄🐄");
    EXPECT_EQ(field->text(), "🐄🐄🐄");
}

// --- scrollbars ---

TEST_F(UiTest, ScrollbarValueIsClampedAndChangesAreAnnounced) {
    auto& bar = engine().CreateObject("Bar").AddComponent<Scrollbar>();
    std::vector<float> seen;
    auto token = bar.onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    bar.SetValue(0.25f);
    bar.SetValue(0.25f);
    // 1.5 is announced as the clamped 1 and -2 as 0, so listeners never see a value outside 0 to
    // 1.
    bar.SetValue(1.5f);
    bar.SetValue(-2);
    // Arrives while the value is 0, and must neither be announced nor replace that 0. A NaN in the
    // record would also fail the comparison, as it equals nothing.
    bar.SetValue(std::nanf(""));
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1, 0}));
    EXPECT_EQ(bar.value, 0);
}

}  // namespace
}  // namespace farm::test
