#include "backends/local/local_consent.h"

#include <fstream>
#include <sstream>

#include "backends/local/local_services.h"
#include "effects/button_script.h"
#include "platform/json.h"
#include "platform/render.h"
#include "ui/palette.h"
#include "ui/screen_layout.h"

namespace farm {

namespace {

constexpr Vec2 kPanelSize{1100, 640};
constexpr float kNarrowPanelHeight = 760;

std::string_view StatusName(ConsentStatus s) {
    switch (s) {
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
        case ConsentStatus::Unknown:
            break;
    }
    return "Unknown";
}

struct FormTexts {
    const char* lang;
    const char* title;
    const char* body;
    const char* accept;
    const char* decline;
};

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

const FormTexts& TextsFor(const std::string& lang) {
    for (const FormTexts& t : kTexts)
        if (lang == t.lang) return t;
    return kTexts[0];
}

GameObject& MakeRect(Engine& engine, const char* name, GameObject& parent, Vec2 anchorMin,
                     Vec2 anchorMax, Vec2 position, Vec2 size) {
    GameObject& object = engine.CreateObject(name, &parent);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

/// The game's rounded frame of that name, sliced so that its corners keep their size (a plain
/// rectangle in the tint when the art is not drawn).
Image& AddFrame(GameObject& object, const char* sprite, Color tint) {
    Image& image = object.AddComponent<Image>();
    image.sprite = object.engine().Get<SpriteLibrary>().Get(sprite);
    if (image.sprite && image.sprite->border.any()) image.type = Image::Type::Sliced;
    image.color = tint;
    return image;
}

Text& AddLabel(Engine& engine, GameObject& parent, const char* text, float size, Color color,
               bool bold) {
    GameObject& object = engine.CreateObject("Label", &parent);
    object.AddComponent<RectTransform>().Fill();
    Text& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.bold = bold;
    return label;
}

class LocalConsentForm final : public ConsentForm {
  public:
    explicit LocalConsentForm(std::shared_ptr<LocalConsent> sdk) : sdk_(std::move(sdk)) {}
    void Show(std::function<void(std::optional<FormError>)> dismissed) override {
        LocalServices& host = sdk_->host();
        if (shown_) {
            host.Post([dismissed] { dismissed(FormError{3, "the form was already shown"}); });
            return;
        }
        shown_ = true;
        if (sdk_->GetConsentStatus() != ConsentStatus::Required) {
            host.Post([dismissed] { dismissed(std::nullopt); });
            return;
        }
        std::shared_ptr<LocalConsent> sdk = sdk_;
        ConsentFormPanel::Create(host.engine(), [sdk, dismissed](bool accepted) {
            sdk->Answer(accepted);
            sdk->host().Post([dismissed] { dismissed(std::nullopt); });
        });
    }

  private:
    std::shared_ptr<LocalConsent> sdk_;
    bool shown_ = false;
};

}  // namespace

LocalConsent::LocalConsent(LocalServices& host, std::filesystem::path dataDir)
    : host_(host), file_(StatusFile(dataDir)) {}

ConsentStatus LocalConsent::ReadKept() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return ConsentStatus::Unknown;
    std::ifstream in(file_);
    std::stringstream text;
    text << in.rdbuf();
    Json j;
    if (TryParseJson(text.str(), j) && j.is_object() && j.contains("status") &&
        j["status"].is_string()) {
        const std::string s = j["status"].get<std::string>();
        for (ConsentStatus c : {ConsentStatus::NotRequired, ConsentStatus::Required,
                                ConsentStatus::Obtained, ConsentStatus::Unknown})
            if (s == StatusName(c)) return c;
    }
    host_.engine().log().Warning(
        "[LocalConsent] The kept consent status is damaged; consent is asked again.");
    return ConsentStatus::Unknown;
}

void LocalConsent::Update(const ConsentRequestParameters& request,
                          std::function<void(std::optional<FormError>)> done) {
    ConsentStatus kept = ReadKept();
    // The desktop itself is outside the EEA; only a test device takes the debug geography.
    const bool eea = host_.options().consentTestDevice &&
                     !request.consentDebugSettings.testDeviceHashedIds.empty() &&
                     request.consentDebugSettings.debugGeography == DebugGeography::EEA;
    formAvailable_ = eea;
    status_ = kept == ConsentStatus::Obtained ? kept
              : eea                           ? ConsentStatus::Required
                                              : ConsentStatus::NotRequired;
    host_.Post([done = std::move(done)] { done(std::nullopt); });
}

void LocalConsent::LoadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) {
    if (!formAvailable_) {
        host_.Post([done = std::move(done)] { done(nullptr, FormError{1, "no form available"}); });
        return;
    }
    auto form = std::make_shared<LocalConsentForm>(shared_from_this());
    host_.Post([done = std::move(done), form] { done(form, std::nullopt); });
}

void LocalConsent::Answer(bool accepted) {
    status_ = ConsentStatus::Obtained;
    Json j = Json::object();
    j["status"] = std::string(StatusName(status_));
    j["accepted"] = accepted;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::filesystem::path tmp = file_;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump() << '\n';
        if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(tmp, file_, ec);
    if (ec)
        host_.engine().log().Warning("[LocalConsent] The consent answer cannot be kept: " +
                                     ec.message());
    host_.engine().log().Info(std::string("[LocalConsent] Consent ") +
                              (accepted ? "accepted." : "declined."));
}

ConsentFormPanel& ConsentFormPanel::Create(Engine& engine, std::function<void(bool)> answered) {
    const FormTexts& t = TextsFor(engine.system().SystemLanguage());
    GameObject& root = engine.CreateObject(kObjectName);
    engine.DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortingOrder = 9000;  // above the game, below a video
    root.AddComponent<RectTransform>().Fill();
    GameObject& shade = engine.CreateObject("Shade", &root);
    shade.AddComponent<RectTransform>().Fill();
    Image& shadeImage = shade.AddComponent<Image>();
    shadeImage.color = {0, 0, 0, 0.6f};
    shadeImage.raycastTarget = true;  // the game below takes no taps until the player answers

    // The game's own panel: the wooden frame, a bold title, white text, straw buttons.
    GameObject& panel =
        MakeRect(engine, "Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPanelSize);
    AddFrame(panel, "panel", palette::kPanel);
    // A phone held upright: across the screen less a margin, taller for the wrapped text.
    root.AddComponent<ScreenLayout>().Place(
        *panel.GetComponent<RectTransform>(),
        {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-40, kNarrowPanelHeight}});
    GameObject& title = MakeRect(engine, "Title", panel, {0, 1}, {1, 1}, {0, -90}, {-80, 100});
    AddLabel(engine, title, t.title, 56, palette::kText, true);
    GameObject& body = MakeRect(engine, "Body", panel, {0, 0}, {1, 1}, {0, 30}, {-120, -340});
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
        GameObject& button =
            MakeRect(engine, c.name, panel, {0.5f, 0}, {0.5f, 0}, {c.x, 120}, {400, 120});
        AddFrame(button, "button", palette::kButton);
        bool accepted = c.accepted;
        button.AddComponent<Button>().onClick.Add([self, accepted] {
            if (ConsentFormPanel* f = self.get()) f->Answer(accepted);
        });
        button.AddComponent<ButtonScript>();  // shrinks when pressed, as every game button
        AddLabel(engine, button, c.text, 48, palette::kPanel, true);
    }
    return form;
}

void ConsentFormPanel::Answer(bool accepted) {
    std::function<void(bool)> answered = std::move(answered_);
    answered_ = nullptr;
    if (!answered) return;
    engine().Destroy(&gameObject());
    answered(accepted);
}

}  // namespace farm
