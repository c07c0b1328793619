/*
 * Feeds pointer, key and text input to the input system, runs frames, and checks which graphic,
 * handler, button or field it reached. The fixtures stack: two overlapping squares with recorders
 * form the base, and the button and typing fixtures add their component to it. Recorders append to
 * one shared journal, so the order of its entries is the order of delivery. Input takes effect
 * when a frame runs, so a test must run one before it checks the outcome; raycasts answer at once.
 */
#include "ui_fixture.h"

namespace farm::test {
namespace {

// Writes the pointer events it receives into a journal.
class Recorder : public Component, public PointerHandler {
  public:
    // The journal is borrowed and must outlive the component.
    Recorder(std::vector<std::string>* out, std::string name) : out_(out), name_(std::move(name)) {}
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnDrag(const PointerEventData& e) override {
        Note("drag", e);
        // The journal holds no deltas, so the latest one is kept here for the test to read.
        lastDelta = e.delta;
    }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    Vec2 lastDelta;

  private:
    // An entry reads like "Front.down@960": x is cut to a whole number and y is left out, so the
    // tests tell positions apart by x alone.
    void Note(const char* what, const PointerEventData& e) {
        out_->push_back(name_ + "." + what + "@" + std::to_string(static_cast<int>(e.position.x)));
    }
    std::vector<std::string>* out_;
    std::string name_;
};

// Refuses points left of the screen x it is given.
class RightHalfOnly : public Component, public RaycastFilter {
  public:
    explicit RightHalfOnly(float x) : x_(x) {}
    // The boundary itself is accepted: with x_ at 960, a point at 960 passes.
    bool IsRaycastLocationValid(Vec2 screen) const override { return screen.x >= x_; }

  private:
    float x_;
};

// A graphic with its own hook: catches only points above a line.
class UpperHalfImage : public Image {
  public:
    // Overrides the graphic's own check rather than adding a filter component, so it covers the
    // second way of refusing a point. Screen y grows upwards here.
    bool IsRaycastLocationValid(Vec2 screen) const override { return screen.y >= 540; }
};

// Two 200 x 200 squares overlapping around the screen centre (960, 540): Back first, Front on top.
class UiEventsTest : public UiTest {
  protected:
    // Back covers x 810 to 1010 and Front 910 to 1110, both y 440 to 640, so they share x 910 to
    // 1010. Front is created last and therefore lies on top. Many coordinates below depend on
    // these numbers.
    UiEventsTest() {
        canvas = &MakeCanvas();
        back = &MakeImage(canvas->gameObject(), "Back", {-50, 0}, {200, 200});
        front = &MakeImage(canvas->gameObject(), "Front", {50, 0}, {200, 200});
        back->gameObject().AddComponent<Recorder>(&journal, "Back");
        front->gameObject().AddComponent<Recorder>(&journal, "Front");
    }
    // Leaves the pointer down; a test that needs a release sends it itself.
    void Press(Vec2 at, int id = Input::kMouseId) {
        input().PointerDown(id, at);
        Frames(1);
    }
    Canvas* canvas = nullptr;
    Image* back = nullptr;
    Image* front = nullptr;
    const Vec2 overlap{960, 540};
};

TEST_F(UiEventsTest, PressGoesToTheTopmostGraphic) {
    Press(overlap);
    EXPECT_EQ(journal, (std::vector<std::string>{"Front.down@960"}));
    EXPECT_EQ(ui().Raycast(overlap), front);
    // 870 is inside Back's 810 to 1010 and left of Front's edge at 910.
    EXPECT_EQ(ui().Raycast({870, 540}), back);  // only Back reaches there
    EXPECT_EQ(ui().Raycast({100, 100}), nullptr);
}

struct FilterCase {
    const char* name;
    // Gets Front, the canvas object and the engine, so a case can alter the top square or build
    // another canvas.
    std::function<void(Image& front, GameObject& canvas, Engine&)> setup;
    const char* expected;  // who catches the press at the overlap
};

class RaycastFilters : public UiEventsTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(RaycastFilters, DecideWhichGraphicCatchesThePress) {
    GetParam().setup(*front, canvas->gameObject(), engine());
    // Asked without running a frame, so each setup has to count immediately.
    const Graphic* hit = ui().Raycast(overlap);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject().name(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastFilters,
    ::testing::Values(
        FilterCase{"NotARaycastTarget",
                   [](Image& f, GameObject&, Engine&) { f.raycastTarget = false; }, "Back"},
        FilterCase{"Inactive",
                   [](Image& f, GameObject&, Engine&) { f.gameObject().SetActive(false); }, "Back"},
        FilterCase{"GraphicDisabled", [](Image& f, GameObject&, Engine&) { f.SetEnabled(false); },
                   "Back"},
        FilterCase{"GroupLetsRaysThrough",
                   [](Image& f, GameObject&, Engine&) {
                       // With its group letting rays through, Front is skipped and the square
                       // below catches the point.
                       f.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
                   },
                   "Back"},
        FilterCase{"TransparentStillCatches",
                   [](Image& f, GameObject&, Engine&) {
                       // Alpha changes only how the graphic looks; an invisible one still blocks
                       // what lies below it.
                       f.gameObject().AddComponent<CanvasGroup>().alpha = 0;
                   },
                   "Front"},
        FilterCase{"FilterComponentRefuses",
                   [](Image& f, GameObject&, Engine&) {
                       // The overlap's x of 960 is below 1000, so the filter refuses it and the
                       // ray falls through to Back. The next case passes 900 and accepts the same
                       // point.
                       f.gameObject().AddComponent<RightHalfOnly>(1000.0f);
                   },
                   "Back"},
        FilterCase{"FilterComponentAccepts",
                   [](Image& f, GameObject&, Engine&) {
                       f.gameObject().AddComponent<RightHalfOnly>(900.0f);
                   },
                   "Front"},
        FilterCase{"DisabledFilterHasNoSay",
                   [](Image& f, GameObject&, Engine&) {
                       // Would refuse the point like the 1000 case above, but a disabled filter is
                       // not asked.
                       f.gameObject().AddComponent<RightHalfOnly>(1000.0f).SetEnabled(false);
                   },
                   "Front"},
        FilterCase{"LaterCanvasSortsOnTop",
                   [](Image&, GameObject&, Engine& e) {
                       auto& o = e.CreateObject("Overlay");
                       // The fixture's canvas has order 0, so 1 puts this one in front, and its
                       // filled image reaches the overlap.
                       o.AddComponent<Canvas>().sortingOrder = 1;
                       auto& rt = e.CreateObject("Cover", &o).AddComponent<RectTransform>();
                       rt.Fill();
                       rt.gameObject().AddComponent<Image>();
                   },
                   "Cover"},
        FilterCase{"LowerCanvasStaysBelow",
                   [](Image&, GameObject&, Engine& e) {
                       auto& o = e.CreateObject("Underlay");
                       // This canvas is created later than the fixture's, yet -1 keeps it behind:
                       // the sorting order outweighs the order of creation.
                       o.AddComponent<Canvas>().sortingOrder = -1;
                       auto& rt = e.CreateObject("Cover", &o).AddComponent<RectTransform>();
                       rt.Fill();
                       rt.gameObject().AddComponent<Image>();
                   },
                   "Front"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiEventsTest, GraphicHookRefusesPoints) {
    auto& upper = MakeRect(canvas->gameObject(), "Upper", {0, 0}, {400, 400})
                      .gameObject()
                      .AddComponent<UpperHalfImage>();
    // The new image is created last and covers both squares. At y 600 it accepts the point; at y
    // 500, below its line of 540, it refuses and the ray goes on to Front, which reaches down to
    // 440.
    EXPECT_EQ(ui().Raycast({960, 600}), &upper);
    EXPECT_EQ(ui().Raycast({960, 500}), front);
}

TEST_F(UiEventsTest, HandlerOnAParentReceivesPressesOnChildGraphics) {
    // The icon's centre is 910 - 50 = 860, clear of Front. It has no handler of its own, so the
    // press must climb to the recorder on Back.
    MakeImage(back->gameObject(), "Icon", {-50, 0}, {20, 20});
    Press({860, 540});
    EXPECT_EQ(journal, (std::vector<std::string>{"Back.down@860"}));
}

TEST_F(UiEventsTest, DraggedHandlerFollowsThePointerOffItsRect) {
    Press(overlap, 4);
    // Far past Front's right edge at 1110; the handler that took the press keeps receiving the
    // drags.
    input().PointerMove(4, {1500, 540});
    Frames(1);
    // Releases at a new place without a move before it. The system must send a drag to 1600 ahead
    // of the up, with a delta of 1600 - 1500 = 100.
    input().PointerUp(4, {1600, 540});
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Front.down@960", "Front.drag@1500",
                                                 "Front.drag@1600", "Front.up@1600"}));
    EXPECT_EQ(front->GetComponent<Recorder>()->lastDelta, (Vec2{100, 0}));
}

TEST_F(UiEventsTest, StillPointerSendsNoDrags) {
    Press(overlap);
    // The pointer stays down but does not move, so these frames must add nothing to the journal.
    Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"Front.down@960"}));
}

TEST_F(UiEventsTest, PressesAreKnownAsOverUi) {
    Press(overlap, 1);
    Press({100, 100}, 2);
    EXPECT_TRUE(ui().IsPressOverUi(1));
    EXPECT_FALSE(ui().IsPressOverUi(2));
    // An id that was never pressed answers false.
    EXPECT_FALSE(ui().IsPressOverUi(9));
    // Asks about a place rather than a pointer, so it needs no press there.
    EXPECT_TRUE(ui().IsPointerOverUi(overlap));
    EXPECT_FALSE(ui().IsPointerOverUi({100, 100}));
    // The press stays known through the frame that handles the release, so code running in that
    // frame can still ask about it; one frame later it is forgotten.
    input().PointerUp(1, overlap);
    Frames(1);
    EXPECT_TRUE(ui().IsPressOverUi(1));  // still known in the frame it ends
    Frames(1);
    EXPECT_FALSE(ui().IsPressOverUi(1));
    // The registry must hand out this same system under its interface. The cast makes both sides
    // the same pointer type.
    EXPECT_EQ(engine().registry().Find<UiEvents>(), static_cast<UiEvents*>(&ui()));
}

// --- buttons ---

class ButtonEventsTest : public UiEventsTest {
  protected:
    // The button shares Front's object with the recorder, so the journal still shows what reached
    // Front.
    ButtonEventsTest() {
        button = &front->gameObject().AddComponent<Button>();
        token = button->onClick.Subscribe([this] { ++clicks; });
    }
    Button* button = nullptr;
    int clicks = 0;
    Subscription token;
};

TEST_F(ButtonEventsTest, ReleaseOverTheSameButtonClicks) {
    Tap(overlap);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonEventsTest, ReleaseAwayFromTheButtonDoesNotClick) {
    input().PointerDown(Input::kMouseId, overlap);
    Frames(1);
    input().PointerMove(Input::kMouseId, {100, 100});
    // The move and the release arrive in one frame, and the release point is off both squares.
    input().PointerUp(Input::kMouseId, {100, 100});
    Frames(2);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonEventsTest, PressElsewhereThenReleaseOverTheButtonDoesNotClick) {
    input().PointerDown(Input::kMouseId, {870, 540});  // on Back only
    Frames(1);
    // The press began on Back, which has no button here, so ending over Front must not count as
    // its click.
    input().PointerMove(Input::kMouseId, overlap);
    input().PointerUp(Input::kMouseId, overlap);
    Frames(2);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonEventsTest, PressOnAChildOfTheButtonClicksIt) {
    MakeImage(front->gameObject(), "Label", {0, 0}, {50, 20});
    Tap(overlap);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonEventsTest, GroupThatIsNotInteractableStopsTheClick) {
    // The group sits on the canvas, an ancestor of the button, so the button has to heed groups
    // above its own object.
    canvas->gameObject().AddComponent<CanvasGroup>().interactable = false;
    Tap(overlap);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonEventsTest, CancelledTouchDoesNotClick) {
    input().PointerDown(0, overlap);
    Frames(1);
    // The touch never left the button; the cancel is all that sets this apart from a tap.
    input().PointerCancel(0);
    Frames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonEventsTest, TwoFingersClickTwoButtons) {
    int backClicks = 0;
    auto& other = back->gameObject().AddComponent<Button>();
    auto t = other.onClick.Subscribe([&] { ++backClicks; });
    // Both pointers are down at once and released in one frame, so each must remember its own
    // pressed button. The second one lands on Back alone.
    input().PointerDown(0, overlap);
    input().PointerDown(1, {870, 540});
    Frames(1);
    input().PointerUp(0, overlap);
    input().PointerUp(1, {870, 540});
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(backClicks, 1);
}

TEST_F(ButtonEventsTest, ButtonDestroyedDuringThePressIsNotClicked) {
    input().PointerDown(Input::kMouseId, overlap);
    Frames(1);
    // The pressed object goes away before the release is handled. The system must drop it: no
    // click, and no "up" in the journal.
    engine().Destroy(&front->gameObject());
    input().PointerUp(Input::kMouseId, overlap);
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"Front.down@960"}));
}

// --- input fields ---

class TypingTest : public UiEventsTest {
  protected:
    // The field gets no label or placeholder, so these tests read its own text.
    TypingTest() {
        auto& o = MakeImage(canvas->gameObject(), "Name", {0, 300}, {400, 60}).gameObject();
        field = &o.AddComponent<InputField>();
        token =
            field->onValueChanged.Subscribe([this](const std::string& v) { seen.push_back(v); });
    }
    // One call is one batch of text handled in one frame.
    void Type(std::string_view text) {
        input().AddText(text);
        Frames(1);
    }
    // The screen centre plus the field's offset: 540 + 300 = 840. The squares end at y 640, so a
    // tap here meets only the field.
    const Vec2 fieldAt{960, 840};
    InputField* field = nullptr;
    std::vector<std::string> seen;
    Subscription token;
};

TEST_F(TypingTest, TextGoesOnlyToAFocusedField) {
    // Typed with no field focused, so it is dropped, not kept for the next one: the text below
    // starts at "Bé".
    Type("lost");
    EXPECT_EQ(field->text(), "");
    Tap(fieldAt);
    EXPECT_TRUE(field->focused);
    EXPECT_EQ(ui().focusedField(), field);
    Type("Bé");
    Type("bé");
    EXPECT_EQ(field->text(), "Bébé");
    // One event for each batch, not for each letter: "Bé" adds two letters and reports once.
    EXPECT_EQ(seen, (std::vector<std::string>{"Bé", "Bébé"}));
}

TEST_F(TypingTest, BackspaceDeletesOneCodePoint) {
    Tap(fieldAt);
    // These take 2, 2 and 4 bytes in UTF-8, so removing a single byte would leave a broken
    // character.
    Type("Ёж🐄");
    input().SetKey("Backspace", true);
    Frames(1);
    EXPECT_EQ(field->text(), "Ёж");
    input().SetKey("Backspace", false);
    // Backspace also works as a character in the text. Two letters are left, and the third one
    // finds an empty field and does nothing.
    Type("\b\b\b");  // more than there is
    EXPECT_EQ(field->text(), "");
}

TEST_F(TypingTest, ControlCharactersAreDroppedAndReturnEndsEditing) {
    Tap(fieldAt);
    Type("a\tb\x7f");
    EXPECT_EQ(field->text(), "ab");
    // The newline splits the batch: c is added, editing ends, and d is thrown away.
    Type("c\nd");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_FALSE(field->focused);
}

TEST_F(TypingTest, PressElsewhereOrEscapeEndsEditing) {
    Tap(fieldAt);
    Tap({100, 100});
    EXPECT_FALSE(field->focused);
    Tap(fieldAt);
    input().SetKey("Escape", true);
    // Sent in the same frame as Escape, which wins: the x must not get into the field.
    input().AddText("x");
    Frames(1);
    EXPECT_FALSE(field->focused);
    EXPECT_EQ(field->text(), "");
}

TEST_F(TypingTest, FieldThatIsNotInteractableIsNotFocused) {
    field->interactable = false;
    Tap(fieldAt);
    EXPECT_FALSE(field->focused);
    field->interactable = true;
    Tap(fieldAt);
    // Turned off while the field has the focus, so it must lose it before the x of the same frame
    // is applied.
    field->interactable = false;
    Type("x");
    EXPECT_FALSE(field->focused);
    EXPECT_EQ(field->text(), "");
}

TEST_F(TypingTest, CharacterLimitHoldsWhileTyping) {
    field->characterLimit = 2;
    Tap(fieldAt);
    // A batch crossing the limit is cut to what fits rather than refused whole.
    Type("abc");
    EXPECT_EQ(field->text(), "ab");
}

}  // namespace
}  // namespace farm::test
