#include "backends/local/rewarded_video_overlay.h"

#include <cmath>
#include <string>
#include <utility>

#include "backends/local/local_ads.h"
#include "ui/shrink_to_fit.h"

namespace farm {

namespace {

GameObject& MakeRect(Engine& engine, const char* name, GameObject& parent, Vec2 anchor,
                     Vec2 position, Vec2 size) {
    GameObject& object = engine.CreateObject(name, &parent);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

}  // namespace

std::string RewardedVideoOverlay::TitleFor(const std::string& language) {
    // Drawn by the ad SDK, not the game: in the device's language, as the consent form is.
    if (language == "ru") return "Видео с наградой";
    if (language == "es") return "Vídeo con recompensa";
    if (language == "pt") return "Vídeo com recompensa";
    return "Rewarded video";
}

RewardedVideoOverlay& RewardedVideoOverlay::Create(Engine& engine, LocalAds& ads, float seconds,
                                                   float closeEarlyAfter) {
    GameObject& root = engine.CreateObject(kObjectName);
    engine.DontDestroyOnLoad(root);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 10000;  // above every game panel
    root.AddComponent<RectTransform>().Fill();

    GameObject& backdrop = engine.CreateObject("Backdrop", &root);
    backdrop.AddComponent<RectTransform>().Fill();
    Image& dark = backdrop.AddComponent<Image>();
    dark.color = {0.04f, 0.04f, 0.06f, 0.96f};
    dark.raycastTarget = true;  // the game below takes no taps while the video runs

    GameObject& title = MakeRect(engine, "Title", root, {0.5f, 0.5f}, {0, 200}, {-80, 120});
    // Across the screen less a margin: a phone held upright is narrower than the reference.
    RectTransform& titleRect = *title.GetComponent<RectTransform>();
    titleRect.anchorMin = {0, 0.5f};
    titleRect.anchorMax = {1, 0.5f};
    Text& titleText = title.AddComponent<Text>();
    titleText.text = TitleFor(engine.system().SystemLanguage());
    titleText.fontSize = 72;
    titleText.bold = true;
    title.AddComponent<ShrinkToFit>();  // two lines would run into the countdown

    GameObject& count = MakeRect(engine, "Countdown", root, {0.5f, 0.5f}, {0, 0}, {600, 220});
    Text& countText = count.AddComponent<Text>();
    countText.fontSize = 180;
    countText.bold = true;
    countText.color = {1.0f, 0.93f, 0.60f, 1.0f};

    GameObject& barBack = MakeRect(engine, "Bar", root, {0.5f, 0.5f}, {0, -180}, {900, 36});
    barBack.AddComponent<Image>().color = {1, 1, 1, 0.2f};
    GameObject& barFill = engine.CreateObject("Fill", &barBack);
    barFill.AddComponent<RectTransform>().Fill();
    Image& fill = barFill.AddComponent<Image>();
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillAmount = 0;
    fill.color = {1.0f, 0.80f, 0.30f, 1.0f};

    GameObject& close = MakeRect(engine, "CloseButton", root, {1, 1}, {-90, -90}, {120, 120});
    close.AddComponent<Image>().color = {1, 1, 1, 0.85f};
    Button& button = close.AddComponent<Button>();
    GameObject& cross = engine.CreateObject("Label", &close);
    cross.AddComponent<RectTransform>().Fill();
    Text& crossText = cross.AddComponent<Text>();
    crossText.text = std::string(1, 'X');  // GCC 12 misreads a literal here (-Wrestrict)
    crossText.fontSize = 72;
    crossText.bold = true;
    crossText.color = {0.1f, 0.1f, 0.1f, 1};

    RewardedVideoOverlay& overlay = root.AddComponent<RewardedVideoOverlay>();
    overlay.ads_ = &ads;
    overlay.remaining_ = seconds;
    overlay.closeEarlyAfter_ = closeEarlyAfter;
    overlay.countdown_ = &countText;
    overlay.bar_ = &fill;
    Ref<RewardedVideoOverlay> self(&overlay);
    button.onClick.Add([self] {
        if (RewardedVideoOverlay* o = self.get()) o->Close();
    });
    overlay.ShowRemaining();
    return overlay;
}

void RewardedVideoOverlay::Update() {
    if (!ads_ || paused_) return;
    const float dt = engine().time().unscaledDeltaTime;
    elapsed_ += dt;
    if (closeEarlyAfter_ >= 0 && elapsed_ >= closeEarlyAfter_ && remaining_ > dt) {
        Close();
        return;
    }
    remaining_ -= dt;
    if (remaining_ <= 0) {
        remaining_ = 0;
        Finish(true);
        return;
    }
    ShowRemaining();
}

void RewardedVideoOverlay::ShowRemaining() {
    const int seconds = static_cast<int>(std::ceil(remaining_));
    if (Text* text = countdown_.get(); text && seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        text->text = std::to_string(seconds);
    }
    if (Image* bar = bar_.get()) {
        const float total = elapsed_ + remaining_;
        bar->fillAmount = total > 0 ? elapsed_ / total : 1;
    }
}

void RewardedVideoOverlay::Close() {
    if (ads_) Finish(remaining_ <= 0);
}

void RewardedVideoOverlay::Finish(bool earned) {
    LocalAds* ads = std::exchange(ads_, nullptr);
    engine().Destroy(&gameObject());
    if (ads) ads->Finish(earned);
}

void RewardedVideoOverlay::OnDestroy() {
    // Taken away without an outcome (the engine shutting down): nothing more is reported.
    ads_ = nullptr;
}

}  // namespace farm
