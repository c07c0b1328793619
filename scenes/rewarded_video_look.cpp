/*
 * Supplies the function that builds the rewarded video's screen and stores it in the engine's
 * registry. Installing creates no objects; each call of the stored function builds a fresh set
 * under the root it is given. It hands back the countdown text, the bar's fill and the close
 * button, which start blank, empty and without a click handler.
 */
#include "scenes/rewarded_video_look.h"

#include <string>

#include "platform/services.h"
#include "platform/ui.h"
#include "scenes/ui_build.h"
#include "ui/shrink_to_fit.h"

namespace farm {

namespace {

// The backdrop is made first so that the later siblings, the close button among them, lie over it.
RewardedVideoLook::Parts Build(Engine& engine, GameObject& root, const std::string& title) {
    GameObject& backdrop = MakeUi(engine, "Backdrop", root, UiBox::Full());
    Image& dark = backdrop.AddComponent<Image>();
    dark.color = {0.04f, 0.04f, 0.06f, 0.96f};
    dark.raycastTarget = true;  // the game below takes no taps while the video runs

    // Across the screen less a margin: a phone held upright is narrower than the reference.
    GameObject& titleObject =
        MakeUi(engine, "Title", root, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 200}, {-80, 120}});
    // Centred at 200 and 120 high, the title spans 140 to 260, clear of the countdown's top at
    // 110.
    AddText(titleObject, title, 72).bold = true;
    titleObject.AddComponent<ShrinkToFit>();  // two lines would run into the countdown

    GameObject& count =
        MakeUi(engine, "Countdown", root, UiBox::Pinned({0.5f, 0.5f}, {0, 0}, {600, 220}));
    Text& countText = AddText(count, "", 180, Text::Align::Center, {1.0f, 0.93f, 0.60f, 1.0f});
    countText.bold = true;

    GameObject& barBack =
        MakeUi(engine, "Bar", root, UiBox::Pinned({0.5f, 0.5f}, {0, -180}, {900, 36}));
    barBack.AddComponent<Image>().color = {1, 1, 1, 0.2f};
    Image& fill = MakeUi(engine, "Fill", barBack, UiBox::Full()).AddComponent<Image>();
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    // Runs from 0 to 1: 0.5 would cover 450 of the bar's 900 units.
    fill.fillAmount = 0;
    fill.color = {1.0f, 0.80f, 0.30f, 1.0f};

    GameObject& close =
        MakeUi(engine, "CloseButton", root, UiBox::Pinned({1, 1}, {-90, -90}, {120, 120}));
    close.AddComponent<Image>().color = {1, 1, 1, 0.85f};
    Button& button = close.AddComponent<Button>();
    GameObject& cross = MakeUi(engine, "Label", close, UiBox::Full());
    AddText(cross, "X", 72, Text::Align::Center, {0.1f, 0.1f, 0.1f, 1}).bold = true;
    return {&countText, &fill, &button};
}

}  // namespace

void InstallRewardedVideoLook(Engine& engine) {
    // The function holds the engine by reference, so it must not be called after the engine is
    // gone.
    engine.Get<RewardedVideoLook>().build = [&engine](GameObject& root, const std::string& title) {
        return Build(engine, root, title);
    };
}

}  // namespace farm
