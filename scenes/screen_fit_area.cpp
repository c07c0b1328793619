#include "platform/engine.h"
#include "scenes/areas.h"
#include "scenes/ui_build.h"
#include "ui/back_key_closer.h"
#include "ui/fit_to_screen.h"
#include "ui/place_after_text.h"
#include "ui/screen_layout.h"
#include "world/pad_interact.h"

namespace farm {

namespace {

// Narrow windows (portrait phones, tall desktop windows) are at least 966 units wide and 1380
// tall: the top bar takes two rows, the wallet over the settings, and the bottom right corner
// stacks the prompt over the interact button, with the tip line above.
constexpr float kNarrowBarHeight = 300;
constexpr float kWalletRowCentre = -70;
constexpr float kSettingsTop = -135;
constexpr float kPromptBottom = 300;  // just over the interact button
constexpr float kTipBottom = 550;
constexpr float kTipHeight = 100;
constexpr float kFormHeight = 300;  // the tutorial's text wraps onto more lines
// The animal shop stands upright: the catalogue on top, the total income under it, the card at
// the bottom, each at its own size.
constexpr Vec2 kShopSize{930, 1490};
constexpr float kShopIncomeTop = -690;
constexpr Vec2 kShopCardSize{880, 690};
constexpr float kShopCardTop = -774;
// The trader's face and reply make a row over his controls, which keep their places relative
// to one another.
constexpr Vec2 kTraderSize{930, 1020};
constexpr Vec2 kTraderControlsShift{-335, -270};
// The tractor's picture and wheat bonus likewise make a row over its four upgrades.
constexpr Vec2 kTractorSize{930, 1020};
constexpr Vec2 kTractorRowsShift{-315, -300};

class Placer {
  public:
    Placer(Engine& engine, ScreenLayout& layout) : _engine(engine), _layout(layout) {}

    /// The element at `path` gets `narrow` on narrow windows; its current box stays the wide one.
    void Place(const char* path, const UiBox& narrow) {
        if (RectTransform* rect = Find(path))
            _layout.Place(*rect, {narrow.anchorMin, narrow.anchorMax, narrow.pivot, narrow.position,
                                  narrow.size});
    }
    /// Pinned at `anchor` (also its pivot) by `position`, keeping its size.
    void Pin(const char* path, Vec2 anchor, Vec2 position) {
        if (RectTransform* rect = Find(path))
            Place(path, UiBox::Pinned(anchor, position, rect->sizeDelta));
    }
    /// Moved by `offset` from its place, keeping its anchors and size.
    void Shift(const char* path, Vec2 offset) {
        if (RectTransform* rect = Find(path))
            Place(path, {rect->anchorMin, rect->anchorMax, rect->pivot,
                         rect->anchoredPosition + offset, rect->sizeDelta});
    }
    /// A counter moved up to the bar's upper row, keeping its x and size.
    void UpperRow(const char* path) {
        if (RectTransform* rect = Find(path))
            Place(path, {{0, 1},
                         {0, 1},
                         {0, 0.5f},
                         {rect->anchoredPosition.x, kWalletRowCentre},
                         rect->sizeDelta});
    }

  private:
    RectTransform* Find(const char* path) {
        GameObject* object = _engine.Find(path);
        RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
        if (!rect)
            _engine.log().Warning(std::string("MainScene: no ") + path +
                                  " to place on narrow windows.");
        return rect;
    }
    Engine& _engine;
    ScreenLayout& _layout;
};

/// Each counter's reward button stays clear of what follows it on the bar's row, whichever
/// layout the window has.
void KeepRewardButtonsClear(Engine& engine) {
    constexpr const char* kRow[] = {"Canvas/TopBar/Money/Icon", "Canvas/TopBar/Money",
                                    "Canvas/TopBar/Wheat/Icon", "Canvas/TopBar/Wheat",
                                    "Canvas/SettingsPanel"};
    for (const char* button :
         {"Canvas/TopBar/Money/RewardButton", "Canvas/TopBar/Wheat/RewardButton"}) {
        GameObject* object = engine.Find(button);
        PlaceAfterText* place = object ? object->GetComponent<PlaceAfterText>() : nullptr;
        if (!place) continue;
        for (const char* path : kRow)
            if (GameObject* other = engine.Find(path))
                if (RectTransform* rect = other->GetComponent<RectTransform>())
                    place->obstacles.emplace_back(rect);
    }
}

/// Every panel and overlay with the button that closes it, top first (what is drawn over the
/// rest comes first); an empty button marks a form that only its own answer closes.
std::vector<BackKeyCloser::Entry> PanelsTopFirst() {
    return {
        {"ConsentForm/Panel", ""},
        {"RewardedVideo", "RewardedVideo/CloseButton"},
        {"Canvas/Status/Check/Loading", ""},
        {"Canvas/Status/Check/Error", "Canvas/Status/Check/Error/OkButton",
         "Canvas/Status/Check/Error/OkButton"},
        {"Canvas/Status/Check/Notice", "Canvas/Status/Check/Notice/OkButton",
         "Canvas/Status/Check/Notice/OkButton"},
        {"Canvas/Status/Check/Congratulation", "Canvas/Status/Check/Congratulation/OkButton",
         "Canvas/Status/Check/Congratulation/OkButton"},
        {"Canvas/Status/Check/Update", "Canvas/Status/Check/Update/OkButton",
         "Canvas/Status/Check/Update/OkButton"},
        {"Canvas/Tutorial/Act1", "Canvas/Tutorial/Act1/Panel/ContinueButton",
         "Canvas/Tutorial/Act1/Panel/ContinueButton"},
        {"Canvas/Tutorial/Act2", "Canvas/Tutorial/Act2/Panel/ContinueButton",
         "Canvas/Tutorial/Act2/Panel/ContinueButton"},
        {"Canvas/SawPanel", "Canvas/SawPanel/CloseButton"},
        {"Canvas/VoiceRecordPanel", "Canvas/VoiceRecordPanel/CloseButton"},
        {"Canvas/AnimalShopPanel/Info", "Canvas/AnimalShopPanel/Info/BackButton"},
        {"Canvas/AnimalShopPanel", "Canvas/AnimalShopPanel/CloseButton"},
        {"Canvas/BarnPanel", "Canvas/BarnPanel/CloseButton"},
        {"Canvas/TraderPanel", "Canvas/TraderPanel/CloseButton"},
        {"Canvas/TractorPanel", "Canvas/TractorPanel/CloseButton"},
        {"Canvas/WheatTimerPanel", "Canvas/WheatTimerPanel/CloseButton"},
    };
}

/// The panels of the main scene that shrink to the screen under the top bar.
constexpr const char* kFittedPanels[] = {
    "Canvas/SawPanel",
    "Canvas/VoiceRecordPanel",
    "Canvas/AnimalShopPanel",
    "Canvas/BarnPanel",
    "Canvas/TraderPanel",
    "Canvas/TractorPanel",
    "Canvas/WheatTimerPanel",
    "Canvas/Tutorial/Act1/Panel",
    "Canvas/Tutorial/Act2/Panel",
    "Canvas/Status/Check/Loading",
    "Canvas/Status/Check/Error",
    "Canvas/Status/Check/Notice",
    "Canvas/Status/Check/Congratulation",
    "Canvas/Status/Check/Update",
};

void FitPanels(MainSceneContext& scene) {
    RectTransform* bar = scene.topBar ? scene.topBar->GetComponent<RectTransform>() : nullptr;
    for (const char* path : kFittedPanels) {
        GameObject* panel = scene.engine.Find(path);
        if (!panel || !panel->GetComponent<RectTransform>()) {
            scene.engine.log().Warning(std::string("MainScene: no ") + path +
                                       " to fit to the screen.");
            continue;
        }
        panel->AddComponent<FitToScreen>().below = bar;
    }
    auto& closer = scene.canvas->AddComponent<BackKeyCloser>();
    closer.panels = PanelsTopFirst();
    // A controller's A acts on the open panel, never on the world behind it.
    if (PadInteract* pad = scene.engine.FindFirst<PadInteract>(true)) pad->panels = &closer;
}

}  // namespace

void BuildScreenFit(MainSceneContext& scene) {
    if (!scene.canvas) return;
    Placer placer(scene.engine, scene.canvas->AddComponent<ScreenLayout>());
    placer.Place("Canvas/TopBar", UiBox::TopStrip(kNarrowBarHeight));
    placer.UpperRow("Canvas/TopBar/Money");
    placer.UpperRow("Canvas/TopBar/Wheat");
    placer.Pin("Canvas/SettingsPanel", {1, 1}, {-20, kSettingsTop});
    placer.Place("Canvas/Tutorial/TalkingForm",
                 {{0, 1}, {1, 1}, {0.5f, 1}, {0, -(kNarrowBarHeight + 20)}, {-40, kFormHeight}});
    placer.Pin("Canvas/InteractPrompt", {1, 0}, {-20, kPromptBottom});
    placer.Place("Canvas/TipSpace",
                 {{0, 0}, {1, 0}, {0.5f, 0}, {0, kTipBottom}, {-40, kTipHeight}});
    placer.Place("Canvas/MicrophoneNotice/AskingBanner",
                 {{0, 0}, {1, 0}, {0.5f, 0}, {0, kTipBottom}, {-40, kTipHeight}});
    placer.Place("Canvas/AnimalShopPanel", UiBox::Pinned({0.5f, 0.5f}, {0, 0}, kShopSize));
    placer.Place("Canvas/AnimalShopPanel/Select/Catalogue", UiBox::Stretch({-12, 0}, {0, 0}));
    placer.Pin("Canvas/AnimalShopPanel/Select/TotalIncome", {0, 1}, {40, kShopIncomeTop});
    placer.Place("Canvas/AnimalShopPanel/Select/Card",
                 UiBox::Pinned({0.5f, 1}, {0, kShopCardTop}, kShopCardSize));
    placer.Place("Canvas/TraderPanel", UiBox::Pinned({0.5f, 0.5f}, {0, 0}, kTraderSize));
    placer.Pin("Canvas/TraderPanel/Face", {0, 1}, {40, -90});
    placer.Place("Canvas/TraderPanel/Reply", UiBox::Pinned({0, 1}, {320, -110}, {570, 230}));
    for (const char* control :
         {"NegotiationButton", "NegotiationState", "Meter", "Discount", "Amount", "Buy", "Sell"})
        placer.Shift((std::string("Canvas/TraderPanel/") + control).c_str(), kTraderControlsShift);
    placer.Place("Canvas/TractorPanel", UiBox::Pinned({0.5f, 0.5f}, {0, 0}, kTractorSize));
    placer.Pin("Canvas/TractorPanel/Picture", {0, 1}, {140, -170});
    placer.Pin("Canvas/TractorPanel/WheatBonus", {0, 1}, {500, -280});
    for (const char* row : {"Motor", "Tires", "Gasoline", "Radiator"})
        placer.Shift((std::string("Canvas/TractorPanel/") + row).c_str(), kTractorRowsShift);
    KeepRewardButtonsClear(scene.engine);
    FitPanels(scene);
}

}  // namespace farm
