/*
 * Feeds hand-built SDL events through the real SDL queue into SdlInput and checks what comes out
 * on the engine's side: keys, axes, touches, mouse and pad state in Input, and pause and focus
 * calls on a component. Feed is the usual path: push, poll, then advance Input by one frame, so
 * each call stands for one frame of play. Tests that look at presses and releases depend on that
 * frame step, since such edges last a single frame. The last test needs no window and calls the
 * stick conversion directly.
 */
#include "backends/sdl/sdl_input.h"

#include "backend_fixture.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/storage.h"

namespace farm::test {
namespace {

// Counts the engine's pause and focus callbacks by direction, so a test can tell one call from a
// repeated one and not just see the final state.
class AppHooks : public Component {
  public:
    void OnApplicationPause(bool paused) override { (paused ? pauses : resumes)++; }
    void OnApplicationFocus(bool focused) override { (focused ? focusGained : focusLost)++; }
    int pauses = 0, resumes = 0, focusGained = 0, focusLost = 0;
};

class SdlInputTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        SDL_PumpEvents();
        // Must come before SdlInput exists and polls, or focus and window events from start-up
        // would reach the engine and disturb the counts.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever opening the window queued
        sdlInput_ = std::make_unique<SdlInput>(engine(), window_->window());
        hooks_ = &engine().CreateObject("Hooks").AddComponent<AppHooks>();
    }

    Input& input() { return engine().Get<Input>(); }
    /// Pushes the events, lets SdlInput take them and moves Input to the next frame.
    void Feed(std::initializer_list<SDL_Event> events) {
        // SDL_PushEvent returns 1 only when the event was queued. A failed ASSERT leaves Feed
        // alone, not the calling test, which goes on with its own checks.
        for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        sdlInput_->PollEvents();
        input().AdvanceFrame(0.02f);
    }

    static SDL_Event Key(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        // The scancode is looked up from the keycode so that both fields agree, as they would in a
        // real key event.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        return e;
    }
    // x and y are fractions of the window from 0 to 1 with the origin at the top left, not pixels
    // as in MouseButton.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // x and y are window pixels counted from the top. Passing SDL_TOUCH_MOUSEID as `which` marks
    // the event as the mouse copy that SDL makes of a touch.
    static SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0,
                                 Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Of(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    }
    static SDL_Event PadAxis(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        return e;
    }
    static SDL_Event PadButton(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = button;
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    // Derived members are destroyed before the base destructor runs, so SdlInput goes while the
    // window and engine it was given still exist.
    std::unique_ptr<SdlInput> sdlInput_;
    AppHooks* hooks_ = nullptr;
};

TEST_F(SdlInputTest, KeysDriveTheAxesByName) {
    // Right and up are positive. Each row checks two things for one key: the name GetKey knows it
    // by and the axis value it gives.
    struct Case {
        SDL_Keycode key;
        const char* axis;
        float value;
        const char* name;
    };
    const Case cases[] = {
        {SDLK_LEFT, "Horizontal", -1, "Left"}, {SDLK_RIGHT, "Horizontal", 1, "Right"},
        {SDLK_a, "Horizontal", -1, "A"},       {SDLK_d, "Horizontal", 1, "D"},
        {SDLK_UP, "Vertical", 1, "Up"},        {SDLK_DOWN, "Vertical", -1, "Down"},
        {SDLK_w, "Vertical", 1, "W"},          {SDLK_s, "Vertical", -1, "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Feed({Key(c.key, true)});
        EXPECT_TRUE(input().GetKey(c.name));
        EXPECT_EQ(input().GetAxisRaw(c.axis), c.value);
        // Letting go inside the loop starts the next row from rest, so the opposite key is never
        // held along with it.
        Feed({Key(c.key, false)});
        EXPECT_FALSE(input().GetKey(c.name));
        EXPECT_EQ(input().GetAxisRaw(c.axis), 0);
    }
}

TEST_F(SdlInputTest, KeyRepeatsDoNotPressAgainButBackspaceRepeats) {
    Feed({Key(SDLK_SPACE, true)});
    EXPECT_TRUE(input().GetKeyDown("Space"));
    // The repeat arrives a frame later: the key still counts as held, but there is no second press
    // edge.
    Feed({Key(SDLK_SPACE, true, true)});
    EXPECT_TRUE(input().GetKey("Space"));
    EXPECT_FALSE(input().GetKeyDown("Space"));
    // The press and its repeat fall into one frame and each adds a "\b", so holding the key
    // deletes more than one character.
    Feed({Key(SDLK_BACKSPACE, true), Key(SDLK_BACKSPACE, true, true)});
    EXPECT_EQ(input().inputString(), "\b\b");
}

TEST_F(SdlInputTest, TypedTextReachesInput) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The accented letter takes two bytes in UTF-8, so this also shows that multi-byte text
    // arrives whole.
    SDL_strlcpy(e.text.text, "é!", sizeof(e.text.text));
    Feed({e});
    EXPECT_EQ(input().inputString(), "é!");
}

TEST_F(SdlInputTest, TouchAndItsSyntheticMouseAreOnePress) {
    // Both events name the same spot: 0.5 of 1280 is 640 and 0.25 of 720 is 180 from the top,
    // which is 540 from the bottom. If the mouse copy were taken too, one tap would act twice.
    Feed({Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), MouseButton(true, 640, 180, SDL_TOUCH_MOUSEID)});
    ASSERT_EQ(input().touchCount(), 1);
    Touch t = input().GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, Touch::Began);
    EXPECT_FLOAT_EQ(t.position.x, 640);
    EXPECT_FLOAT_EQ(t.position.y, 540);  // y counts up from the bottom
    EXPECT_FALSE(input().GetMouseButton(0));
    Feed({Finger(SDL_FINGERUP, 77, 0.5f, 0.25f), MouseButton(false, 640, 180, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(input().GetTouch(0).phase, Touch::Ended);
    EXPECT_FALSE(input().GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, FingersGetSmallIdsThatAreReused) {
    Feed({Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2002, 0.9f, 0.9f)});
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().GetTouch(0).fingerId, 0);
    EXPECT_EQ(input().GetTouch(1).fingerId, 1);
    // SDL's id 1001 held small id 0 and 2002 holds 1. Lifting the first frees 0, which 3003 then
    // takes while 2002 is still down.
    Feed({Finger(SDL_FINGERUP, 1001, 0.1f, 0.1f)});
    Feed({Finger(SDL_FINGERDOWN, 3003, 0.5f, 0.5f)});
    // Looks through the whole list, so the test does not depend on where the new touch stands in
    // it.
    bool reused = false;
    for (int i = 0; i < input().touchCount(); ++i)
        reused |= input().GetTouch(i).fingerId == 0 && input().GetTouch(i).phase == Touch::Began;
    EXPECT_TRUE(reused);
}

TEST_F(SdlInputTest, MouseIsPointerZeroWithYFromTheBottom) {
    Feed({MouseButton(true, 100, 20)});
    EXPECT_TRUE(input().GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(input().mousePosition().x, 100);
    // A mouse position is a pixel row, so the flip is 720 - 1 - 20 = 699; row 0 becomes 719 and
    // row 719 becomes 0. The finger test has no such -1, as its position is a fraction of the
    // height.
    EXPECT_FLOAT_EQ(input().mousePosition().y, 699);
    Feed({MouseButton(false, 100, 20)});
    EXPECT_TRUE(input().GetMouseButtonUp(0));
    // Input numbers the buttons 0 for left and 1 for right, unlike SDL's own constants.
    Feed({MouseButton(true, 5, 5, 0, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(input().GetMouseButton(1));
    EXPECT_FALSE(input().GetMouseButton(0));
}

TEST_F(SdlInputTest, QuitAsksTheEngineToStop) {
    EXPECT_FALSE(engine().QuitRequested());
    SDL_Event quit = Of(SDL_QUIT);
    // Pushed and polled by hand because Feed drops the result of PollEvents, and here its false is
    // what tells the caller to stop.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(sdlInput_->PollEvents());
    EXPECT_TRUE(engine().QuitRequested());
}

TEST_F(SdlInputTest, BackgroundPausesOnceAndForegroundResumesOnce) {
    // SDL announces the move in two events, before and after; together they must make one pause,
    // and a later repeat must add none.
    Feed({Of(SDL_APP_WILLENTERBACKGROUND), Of(SDL_APP_DIDENTERBACKGROUND)});
    EXPECT_EQ(hooks_->pauses, 1);
    EXPECT_TRUE(sdlInput_->paused());
    Feed({Of(SDL_APP_DIDENTERBACKGROUND)});
    EXPECT_EQ(hooks_->pauses, 1);
    Feed({Of(SDL_APP_WILLENTERFOREGROUND), Of(SDL_APP_DIDENTERFOREGROUND)});
    EXPECT_EQ(hooks_->resumes, 1);
    EXPECT_FALSE(sdlInput_->paused());
    EXPECT_EQ(hooks_->pauses, 1);
}

TEST_F(SdlInputTest, LosingFocusReleasesWhatIsHeld) {
    Feed({Key(SDLK_RIGHT, true), Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
    ASSERT_TRUE(input().GetKey("Right"));
    Feed({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(hooks_->focusLost, 1);
    // A lifted touch is still listed in the frame in which it ends, so one more frame has to pass
    // before the count is 0.
    input().AdvanceFrame(0.02f);
    EXPECT_FALSE(input().GetKey("Right"));
    EXPECT_EQ(input().touchCount(), 0);
    // Focus is already lost here, so the second loss is not reported and focusLost stays 1; only
    // the gain is a change.
    Feed({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(hooks_->focusLost, 1);
    EXPECT_EQ(hooks_->focusGained, 1);
    // The finger held before the focus went is not known any more; its lift is ignored.
    Feed({Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(SdlInputTest, AHiddenOrMinimisedWindowIsHiddenAndPausedUntilShownRestoredOrExposed) {
    EXPECT_FALSE(sdlInput_->hidden());
    const struct {
        Uint8 hide, show;
    } cases[] = {{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                 {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                 {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_EXPOSED}};
    for (const auto& c : cases) {
        // The counters run on through all three cases, so each case compares with its own starting
        // values.
        const int pauses = hooks_->pauses, resumes = hooks_->resumes;
        Feed({Window(c.hide)});
        EXPECT_TRUE(sdlInput_->hidden()) << int(c.hide);
        // A window nobody sees is the background: paused, with the pause hooks' save.
        EXPECT_TRUE(sdlInput_->paused()) << int(c.hide);
        EXPECT_EQ(hooks_->pauses, pauses + 1) << int(c.hide);
        const uint64_t exposures = sdlInput_->exposures();
        // None of these shows the window: losing focus, moving and being hidden again must neither
        // end the pause, start another, nor count as an exposure.
        Feed({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MOVED), Window(c.hide)});
        EXPECT_TRUE(sdlInput_->hidden()) << "other window events leave it hidden";
        EXPECT_EQ(sdlInput_->exposures(), exposures);
        EXPECT_EQ(hooks_->pauses, pauses + 1) << "paused once";
        Feed({Window(c.show)});
        EXPECT_FALSE(sdlInput_->hidden()) << int(c.show);
        EXPECT_FALSE(sdlInput_->paused()) << int(c.show);
        EXPECT_EQ(hooks_->resumes, resumes + 1) << int(c.show);
        // What the window showed may be gone: the next frame is drawn whole.
        EXPECT_EQ(sdlInput_->exposures(), exposures + 1) << int(c.show);
        // Takes back the focus loss fed above, so the next case starts with a focused window.
        Feed({Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    }
}

TEST_F(SdlInputTest, ThePauseLastsWhileTheAppIsInTheBackgroundOrItsWindowHidden) {
    // A phone sends the app to the background and hides its window, in either order; it runs
    // again only once it is both in the foreground and shown.
    Feed({Of(SDL_APP_WILLENTERBACKGROUND), Window(SDL_WINDOWEVENT_MINIMIZED),
          Of(SDL_APP_DIDENTERBACKGROUND)});
    EXPECT_EQ(hooks_->pauses, 1);
    // One of the two reasons to pause is gone, but the minimised window still holds the pause;
    // RESTORED then removes the last one and gives the single resume.
    Feed({Of(SDL_APP_WILLENTERFOREGROUND), Of(SDL_APP_DIDENTERFOREGROUND)});
    EXPECT_TRUE(sdlInput_->paused()) << "the window is still minimised";
    EXPECT_EQ(hooks_->resumes, 0);
    Feed({Window(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_FALSE(sdlInput_->paused());
    EXPECT_EQ(hooks_->resumes, 1);

    // The same two reasons end in the other order: the window is shown first, and the resume waits
    // for the foreground event.
    Feed({Window(SDL_WINDOWEVENT_HIDDEN), Of(SDL_APP_DIDENTERBACKGROUND)});
    EXPECT_EQ(hooks_->pauses, 2);
    Feed({Window(SDL_WINDOWEVENT_SHOWN)});
    EXPECT_TRUE(sdlInput_->paused()) << "shown, but the app is still in the background";
    Feed({Of(SDL_APP_DIDENTERFOREGROUND)});
    EXPECT_FALSE(sdlInput_->paused());
    EXPECT_EQ(hooks_->resumes, 2);
    EXPECT_EQ(hooks_->pauses, 2);
}

TEST_F(SdlInputTest, HidingTheWindowSavesWhatIsNotSavedYet) {
    engine().prefs().SetInt("Wheat", 7);
    ASSERT_TRUE(engine().prefs().IsDirty());
    Feed({Window(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_FALSE(engine().prefs().IsDirty());
    // A second store opened on the same file reads 7 only if the value reached the disk; asking
    // the engine's own store would prove no more than its memory.
    EXPECT_EQ(PreferenceStore(engine().prefs().File(), engine().log()).GetInt("Wheat"), 7);
}

TEST_F(SdlInputTest, ResizingTheWindowUpdatesTheScreen) {
    SDL_SetWindowSize(window_->window(), 800, 600);
    // No event is built by hand: the new size has to come by way of SDL, and Feed only polls and
    // moves a frame on.
    Feed({});
    EXPECT_EQ(engine().Get<Screen>().width, 800);
    EXPECT_EQ(engine().Get<Screen>().height, 600);
}

TEST_F(SdlInputTest, ControllerStickAndDpadWalkAndItsButtonsAreKeys) {
    // The stick: y comes down from SDL, goes up to the walk; -32768 stops at -1.
    Feed({PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767), PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768)});
    // Both axes are at their ends, which would give (1, 1) with a length of 1.414; cut back to
    // length 1, each part is 0.7071, so a diagonal is no faster than a straight walk.
    EXPECT_NEAR(input().padStick().x, 0.7071f, 1e-3f);
    EXPECT_NEAR(input().padStick().y, 0.7071f, 1e-3f) << "the stick's rim is full speed";
    EXPECT_NEAR(input().GetAxisRaw("Vertical"), 0.7071f, 1e-3f);
    // The d-pad wins over the stick while held.
    Feed({PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)});
    // The stick is still pushed fully up and right, yet the result is exactly left: the d-pad
    // replaces the stick and is not added to it.
    EXPECT_EQ(input().padStick(), (Vec2{-1, 0}));
    // 3000 of 32767 is about 0.09, below the dead zone of 0.2, so with the d-pad released the walk
    // stops.
    Feed({PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false),
          PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000), PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0)});
    EXPECT_EQ(input().padStick(), Vec2{}) << "a stick at rest wobbles inside the dead zone";
    // The right stick and the triggers do not walk.
    Feed({PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767)});
    EXPECT_EQ(input().padStick(), Vec2{});

    Feed({PadButton(SDL_CONTROLLER_BUTTON_A, true)});
    EXPECT_TRUE(input().GetKeyDown(Input::kPadA));
    // Letting go of one button and pressing another in the same frame must leave both edges
    // visible.
    Feed({PadButton(SDL_CONTROLLER_BUTTON_A, false), PadButton(SDL_CONTROLLER_BUTTON_B, true)});
    EXPECT_TRUE(input().GetKeyUp(Input::kPadA));
    EXPECT_TRUE(input().GetKeyDown(Input::kPadB));
}

// PadDirection is static and needs no engine or window. The suite has its own name because
// googletest does not allow TEST and TEST_F to share one.
TEST(SdlInputPad, PadDirectionTakesOffTheDeadZoneAndStretchesTheRest) {
    struct Case {
        int x, y;
        bool left, right, up, down;
        Vec2 expected;
    };
    const Case cases[] = {
        {0, 0, false, false, false, false, {0, 0}},
        {6000, 0, false, false, false, false, {0, 0}},        // inside the dead zone
        {16384, 0, false, false, false, false, {0.375f, 0}},  // half way: (0.5-0.2)/0.8
        {32767, 0, false, false, false, false, {1, 0}},
        {0, 32767, false, false, false, false, {0, -1}},  // SDL's down
        {0, 0, false, true, true, false, {1, 1}},         // d-pad diagonal
        {-32768, 0, false, false, false, true, {0, -1}},  // d-pad before the stick
        {0, 0, true, true, false, false, {0, 0}},         // both ways: none
    };
    for (const Case& c : cases) {
        Vec2 v = SdlInput::PadDirection(c.x, c.y, c.left, c.right, c.up, c.down);
        // The tolerance is needed because 16384 / 32767 is slightly more than one half, so the
        // result is not exactly 0.375.
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace farm::test
