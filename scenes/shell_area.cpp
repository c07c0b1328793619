#include "platform/audio.h"
#include "platform/engine.h"
#include "scenes/areas.h"
#include "scenes/texts.h"
#include "scenes/ui_build.h"
#include "scenes/wiring.h"
#include "ui/error_ui.h"
#include "ui/fit_to_text.h"
#include "ui/global_sfx_mute_panels.h"
#include "ui/notice_ui.h"

namespace farm {

namespace {

// The tip line's space runs along the bottom between the joystick and the interact button; its
// strip is as wide as the tip.
constexpr float kTipLeft = 400;
constexpr float kTipRight = 300;
constexpr float kTipBottom = 12;
constexpr float kTipHeight = 84;
constexpr Vec2 kFaceSize{900, 420};
constexpr Vec2 kOkSize{260, 100};
constexpr float kOkBottom = 30;
// The error face: its title in a band along the top, its message between the title and the OK
// button with a gap to each, tall enough for the longest message in every language.
constexpr Vec2 kErrorFaceSize{900, 500};
constexpr float kTitleTop = 24;
constexpr float kTitleHeight = 64;
constexpr float kGap = 16;
constexpr float kMessageTop = kTitleTop + kTitleHeight + kGap;
constexpr float kMessageBottom = kOkBottom + kOkSize.y + kGap;

// The panels that silence the music and the animals while they are open.
constexpr const char* kMutingPanels[] = {"Canvas/AnimalShopPanel", "Canvas/VoiceRecordPanel"};
constexpr const char* kMusicPath = "Audio/Music";

std::vector<NoticeUI::NoticeItem> Tips() {
    return {
        {"Tip: walk up to the shop and press the hand to buy an animal.",
         "Совет: подойди к магазину и нажми на руку, чтобы купить животное.",
         "Consejo: acércate a la tienda y pulsa la mano para comprar un animal.",
         "Dica: vá até a loja e toque na mão para comprar um animal."},
        {"Tip: every animal talks with the voice you record for it.",
         "Совет: каждое животное говорит голосом, который ты для него записал.",
         "Consejo: cada animal habla con la voz que grabas para él.",
         "Dica: cada animal fala com a voz que você grava para ele."},
        {"Tip: drag an animal to give it a new place on the farm.",
         "Совет: перетащи животное, чтобы поставить его в другое место.",
         "Consejo: arrastra un animal para darle un nuevo sitio en la granja.",
         "Dica: arraste um animal para dar a ele um novo lugar na fazenda."},
        {"Tip: animals earn coins while the game runs.",
         "Совет: животные приносят монеты, пока идёт игра.",
         "Consejo: los animales ganan monedas mientras juegas.",
         "Dica: os animais ganham moedas enquanto o jogo está aberto."},
        {"Tip: shout at the wheat to make it grow faster.",
         "Совет: покричи на пшеницу, чтобы она росла быстрее.",
         "Consejo: grítale al trigo para que crezca más rápido.",
         "Dica: grite com o trigo para ele crescer mais rápido."},
    };
}

/// A face of the status overlay: a centred card with a title and, when given, an OK button
/// that hides the overlay. A face with a message under its title keeps the title to a band at
/// the top.
GameObject& BuildFace(MainSceneContext& scene, GameObject& check, ErrorUI& status, const char* name,
                      texts::Translations message, bool withOk, bool messageBelow = false) {
    Engine& engine = scene.engine;
    GameObject& face =
        MakePanel(engine, name, check,
                  UiBox::Pinned({0.5f, 0.5f}, {0, 0}, messageBelow ? kErrorFaceSize : kFaceSize));
    const UiBox titleBox =
        messageBelow ? UiBox{{0, 1}, {1, 1}, {0.5f, 1}, {0, -kTitleTop}, {-40, kTitleHeight}}
                     : UiBox{{0, 0.5f}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, -40}};
    GameObject& title = MakeUi(engine, "Title", face, titleBox);
    AddText(title, "", 46).bold = true;
    texts::AddLocalized(title, std::move(message));
    if (withOk) {
        Button& ok = MakeButton(engine, "OkButton", face,
                                UiBox::Pinned({0.5f, 0}, {0, kOkBottom + kOkSize.y / 2}, kOkSize));
        AddCaption(engine, ok.gameObject(), UiBox::Full(), 40, "OK");
        WireClick(ok, status, &ErrorUI::HideCheckAndReset);
    }
    return face;
}

void BuildStatusOverlay(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    // The component stays on an active object: the overlay's root is hidden most of the time.
    GameObject& holder = MakeUi(engine, "Status", *scene.canvas, UiBox::Full());
    auto& status = holder.AddComponent<ErrorUI>();
    GameObject& check = MakeUi(engine, "Check", holder, UiBox::Full());
    AddImage(check, "white", Color{0, 0, 0, 0.6f});  // dims and blocks the game beneath
    status.objectCheck = &check;
    status.objectLoading = &BuildFace(scene, check, status, "Loading",
                                      {"Loading…", "Загрузка…", "Cargando…", "Carregando…"}, false);
    GameObject& error = BuildFace(
        scene, check, status, "Error",
        {"Something went wrong", "Что-то пошло не так", "Algo salió mal", "Algo deu errado"}, true,
        /*messageBelow=*/true);
    GameObject& message = MakeUi(engine, "Message", error,
                                 UiBox::Stretch({0, (kMessageBottom - kMessageTop) / 2},
                                                {-60, -(kMessageTop + kMessageBottom)}));
    status.textError = &AddText(message, "", 34);
    status.objectError = &error;
    // The same card for what is no fault (a refused microphone), under a neutral title.
    GameObject& notice = BuildFace(scene, check, status, "Notice",
                                   {"Please note", "Обратите внимание", "Ten en cuenta", "Atenção"},
                                   true, /*messageBelow=*/true);
    GameObject& noticeMessage = MakeUi(engine, "Message", notice,
                                       UiBox::Stretch({0, (kMessageBottom - kMessageTop) / 2},
                                                      {-60, -(kMessageTop + kMessageBottom)}));
    status.textNotice = &AddText(noticeMessage, "", 34);
    status.objectNotice = &notice;
    status.objectCongratulation =
        &BuildFace(scene, check, status, "Congratulation",
                   {"Congratulations!", "Поздравляем!", "¡Felicidades!", "Parabéns!"}, true);
    status.objectUpdate = &BuildFace(scene, check, status, "Update",
                                     {"A new version is out. Please update the game.",
                                      "Вышла новая версия. Пожалуйста, обнови игру.",
                                      "Hay una versión nueva. Actualiza el juego, por favor.",
                                      "Saiu uma nova versão. Atualize o jogo, por favor."},
                                     true);
}

void BuildTipLine(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    const UiBox space{{0, 0},
                      {1, 0},
                      {0.5f, 0},
                      {(kTipLeft - kTipRight) / 2, kTipBottom},
                      {-(kTipLeft + kTipRight), kTipHeight}};
    GameObject& free = MakeUi(engine, "TipSpace", *scene.canvas, space);
    GameObject& tip = MakeUi(engine, "TipLine", *scene.canvas, space);
    // On an opaque strip: the grass under it is too busy to read white text on.
    AddImage(tip, "panel", palette::kPanel).raycastTarget = false;
    auto& fit = tip.AddComponent<FitToText>();
    GameObject& text = MakeUi(engine, "Text", tip, UiBox::Stretch({}, fit.padding * -2.0f));
    // Wraps onto more lines where the space is narrow.
    Text& label = AddText(text, "", 30, Text::Align::Center, palette::kText);
    label.wrap = true;
    fit.label = &label;
    fit.area = free.GetComponent<RectTransform>();
    auto& notice = tip.AddComponent<NoticeUI>();
    notice.noticeText = &label;
    notice.notices = Tips();
}

void BuildMusicMuting(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    auto& mute = engine.CreateObject("SfxMutePanels").AddComponent<GlobalSfxMutePanels>();
    for (const char* path : kMutingPanels)
        if (GameObject* panel = engine.Find(path)) mute.muteWhenPanelsActive.emplace_back(panel);
    if (GameObject* music = engine.Find(kMusicPath))
        if (AudioSource* source = music->GetComponent<AudioSource>())
            mute.backgroundMusicSources.emplace_back(source);
}

}  // namespace

void BuildTipLineArea(MainSceneContext& scene) {
    if (!scene.canvas) {
        scene.engine.log().Error("MainScene: the tip line needs the canvas.");
        return;
    }
    BuildTipLine(scene);
}

void BuildShellArea(MainSceneContext& scene) {
    if (!scene.canvas) {
        scene.engine.log().Error("MainScene: the status overlay and tip line need the canvas.");
        return;
    }
    BuildMusicMuting(scene);
    BuildStatusOverlay(scene);  // last: drawn over everything else
}

}  // namespace farm
