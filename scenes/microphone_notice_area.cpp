// The banner that asks the player to allow the microphone while his browser or device asks him:
// a strip under the top bar, over the recording and trader panels that wait for the answer.
#include "scenes/areas.h"
#include "scenes/texts.h"
#include "scenes/ui_build.h"
#include "ui/microphone_notice.h"

namespace farm {

namespace {

constexpr float kBannerTop = 190;  // under the top bar (170)
constexpr float kBannerHeight = 90;
constexpr float kBannerMargin = 60;  // canvas units from each side
constexpr Color kBannerColor{0.20f, 0.13f, 0.07f, 0.9f};

}  // namespace

void BuildMicrophoneNoticeArea(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    if (!scene.canvas) {
        engine.log().Error("MainScene: the microphone notice needs the canvas.");
        return;
    }
    GameObject& holder = engine.CreateObject("MicrophoneNotice", scene.canvas);
    GameObject& banner =
        MakeUi(engine, "AskingBanner", holder,
               {{0, 1}, {1, 1}, {0.5f, 1}, {0, -kBannerTop}, {-2 * kBannerMargin, kBannerHeight}});
    AddImage(banner, "panel", kBannerColor).raycastTarget = false;  // taps go to the panel below
    GameObject& line =
        MakeUi(engine, "Text", banner, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, -10}});
    AddText(line, "", 36, Text::Align::Center, palette::kAmount).bold = true;
    texts::AddLocalized(line, {"Allow the microphone so that the game can hear you.",
                               "Разрешите микрофон, чтобы игра вас слышала.",
                               "Permite el micrófono para que el juego te oiga.",
                               "Permita o microfone para que o jogo ouça você."});
    banner.SetActive(false);
    // On an object that stays active: the banner it shows and hides is its child.
    holder.AddComponent<MicrophoneNotice>().askingBanner = &banner;
}

}  // namespace farm
