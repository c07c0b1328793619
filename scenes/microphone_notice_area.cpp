// The banner that asks the player to allow the microphone while his browser or device asks him:
// a strip along the bottom over the tip line, between the joystick and the interact button,
// clear of the recording and trader panels that wait for the answer and of the tutorial's form.
#include "platform/engine.h"
#include "scenes/areas.h"
#include "scenes/texts.h"
#include "scenes/ui_build.h"
#include "ui/microphone_notice.h"

namespace farm {

namespace {

// The tip line's space (shell area): from 400 on the left to 300 on the right, 12 up.
constexpr float kBannerLeft = 400;
constexpr float kBannerRight = 300;
constexpr float kBannerBottom = 12;
constexpr float kBannerHeight = 84;
constexpr Color kBannerColor{0.20f, 0.13f, 0.07f, 1};

}  // namespace

void BuildMicrophoneNoticeArea(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    if (!scene.canvas) {
        engine.log().Error("MainScene: the microphone notice needs the canvas.");
        return;
    }
    GameObject& holder = engine.CreateObject("MicrophoneNotice", scene.canvas);
    GameObject& banner = MakeUi(engine, "AskingBanner", holder,
                                {{0, 0},
                                 {1, 0},
                                 {0.5f, 0},
                                 {(kBannerLeft - kBannerRight) / 2, kBannerBottom},
                                 {-(kBannerLeft + kBannerRight), kBannerHeight}});
    AddImage(banner, "panel", kBannerColor).raycastTarget = false;  // taps go to the panel below
    GameObject& line =
        MakeUi(engine, "Text", banner, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, -10}});
    Text& text = AddText(line, "", 32, Text::Align::Center, palette::kAmount);
    text.bold = true;
    text.wrap = true;  // two lines where a phone's screen is narrow
    texts::AddLocalized(line, {"Allow the microphone so that the game can hear you.",
                               "Разрешите микрофон, чтобы игра вас слышала.",
                               "Permite el micrófono para que el juego te oiga.",
                               "Permita o microfone para que o jogo ouça você."});
    banner.SetActive(false);
    // On an object that stays active: the banner it shows and hides is its child.
    holder.AddComponent<MicrophoneNotice>().askingBanner = &banner;
}

}  // namespace farm
