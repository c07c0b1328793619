/*
 * Asks the player for consent over the whole screen and passes the answer to a callback at most
 * once. InstallConsentFormLook registers a presenter with the engine; calling it makes Create
 * build the form on a canvas of its own, with texts picked by the system language. Both buttons
 * lead to Answer, which takes the form down and then reports the choice. The stored callback is
 * the form's only state and also marks it as still unanswered.
 */
#include "scenes/consent_form.h"

#include <string>

#include "effects/button_script.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "scenes/ui_build.h"
#include "ui/palette.h"
#include "ui/screen_layout.h"

namespace farm {

namespace {

constexpr Vec2 kPanelSize{1100, 640};
// The 120 units added to the wide panel's height all go to the stretched body: 760 - 340 = 420
// instead of 300.
constexpr float kNarrowPanelHeight = 760;

struct FormTexts {
    const char* lang;
    const char* title;
    const char* body;
    const char* accept;
    const char* decline;
};

// The first row is also what TextsFor falls back to, so English must stay on top.
constexpr FormTexts kTexts[] = {
    {"en", "Your privacy", "We use analytics and crash reports to improve the game. Do you agree?",
     "Accept", "Decline"},
    {"ru", "Конфиденциальность",
     "Мы используем аналитику и отчёты о сбоях, чтобы улучшать игру. Вы согласны?", "Принять",
     "Отклонить"},
    {"es", "Tu privacidad",
     "Usamos analíticas e informes de errores para mejorar el juego. ¿Estás de acuerdo?", "Aceptar",
     "Rechazar"},
    {"pt", "Sua privacidade",
     "Usamos análises e relatórios de falhas para melhorar o jogo. Você concorda?", "Aceitar",
     "Recusar"},
};

// Compares the whole code: "pt" finds its row, while "pt-BR" or an empty string gets English.
const FormTexts& TextsFor(const std::string& lang) {
    for (const FormTexts& t : kTexts)
        if (lang == t.lang) return t;
    return kTexts[0];
}

Text& AddLabel(Engine& engine, GameObject& parent, const char* text, float size, Color color,
               bool bold) {
    Text& label = AddText(MakeUi(engine, "Label", parent, UiBox::Full()), text, size,
                          Text::Align::Center, color);
    label.bold = bold;
    return label;
}

}  // namespace

ConsentFormPanel& ConsentFormPanel::Create(Engine& engine, std::function<void(bool)> answered) {
    const FormTexts& t = TextsFor(engine.system().SystemLanguage());
    GameObject& root = engine.CreateObject(kObjectName);
    engine.DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortingOrder = 9000;  // above the game, below a video
    root.AddComponent<RectTransform>().Fill();
    Image& shadeImage = MakeUi(engine, "Shade", root, UiBox::Full()).AddComponent<Image>();
    shadeImage.color = {0, 0, 0, 0.6f};
    shadeImage.raycastTarget = true;  // the game below takes no taps until the player answers

    // The game's own panel: the wooden frame, a bold title, white text, straw buttons.
    GameObject& panel =
        MakePanel(engine, "Panel", root, UiBox::Pinned({0.5f, 0.5f}, {0, 0}, kPanelSize));
    // A phone held upright: across the screen less a margin, taller for the wrapped text.
    root.AddComponent<ScreenLayout>().Place(
        *panel.GetComponent<RectTransform>(),
        {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-40, kNarrowPanelHeight}});
    GameObject& title =
        MakeUi(engine, "Title", panel, {{0, 1}, {1, 1}, {0.5f, 0.5f}, {0, -90}, {-80, 100}});
    AddLabel(engine, title, t.title, 56, palette::kText, true);
    // At either panel height the text starts 140 below the top, where the title ends, and stops
    // 200 above the bottom, clear of the buttons, which reach up to 180.
    GameObject& body = MakeUi(engine, "Body", panel, UiBox::Stretch({0, 30}, {-120, -340}));
    AddLabel(engine, body, t.body, 40, palette::kText, false);

    ConsentFormPanel& form = root.AddComponent<ConsentFormPanel>();
    form.answered_ = std::move(answered);
    Ref<ConsentFormPanel> self(&form);
    struct Choice {
        const char* name;
        const char* text;
        float x;
        bool accepted;
    };
    for (const Choice& c : {Choice{"AcceptButton", t.accept, 240, true},
                            Choice{"DeclineButton", t.decline, -240, false}}) {
        Button& button = MakeButton(engine, c.name, panel,
                                    {{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {c.x, 120}, {400, 120}});
        // Copied by value because the click comes after the loop, when c and its temporary list
        // are gone.
        bool accepted = c.accepted;
        button.onClick.Add([self, accepted] {
            if (ConsentFormPanel* f = self.get()) f->Answer(accepted);
        });
        // Shrinks when pressed, as every game button.
        button.gameObject().AddComponent<ButtonScript>();
        AddLabel(engine, button.gameObject(), c.text, 48, palette::kPanel, true);
    }
    return form;
}

// Emptying the member first makes a second tap or a repeated call return without effect. The
// callback then lives in a local, so it can still run after the form's object has been handed to
// Destroy.
void ConsentFormPanel::Answer(bool accepted) {
    std::function<void(bool)> answered = std::move(answered_);
    answered_ = nullptr;
    if (!answered) return;
    engine().Destroy(&gameObject());
    answered(accepted);
}

// The presenter holds the engine by reference, so it must not be called once the engine is gone.
void InstallConsentFormLook(Engine& engine) {
    engine.Get<ConsentFormLook>().present = [&engine](std::function<void(bool)> answered) {
        ConsentFormPanel::Create(engine, std::move(answered));
    };
}

}  // namespace farm
