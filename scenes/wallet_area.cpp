#include "core/currency_storage.h"
#include "platform/engine.h"
#include "scenes/areas.h"
#include "scenes/ui_build.h"
#include "scenes/wiring.h"
#include "ui/place_after_text.h"

namespace farm {

namespace {

constexpr Vec2 kLabelSize{300, 96};
constexpr Vec2 kIconSize{88, 88};
constexpr Vec2 kRewardSize{64, 64};

/// A counter on the top bar: the label with its icon to the left. The icon is a child, so the
/// wallet's pulse beats both.
Text& BuildCounter(Engine& engine, GameObject& topBar, const char* name, float x,
                   const char* iconSprite) {
    GameObject& counter =
        MakeUi(engine, name, topBar, UiBox::Pinned({0, 0.5f}, {x, 0}, kLabelSize));
    Text& label = AddText(counter, "0", 64, Text::Align::Left, palette::kAmount);
    label.bold = true;
    label.wrap = false;
    GameObject& icon =
        MakeUi(engine, "Icon", counter, {{0, 0.5f}, {0, 0.5f}, {1, 0.5f}, {-14, 0}, kIconSize});
    AddImage(icon, iconSprite).raycastTarget = false;
    return label;
}

/// A rewarded-video button just after a counter's figure: "+" over the play sign. Inside the
/// counter, so it moves wherever the counter is placed, and placed again as the figure grows.
Button& BuildRewardButton(Engine& engine, Text& counter) {
    GameObject& object =
        MakeUi(engine, "RewardButton", counter.gameObject(),
               {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kLabelSize.x - kRewardSize.x, 0}, kRewardSize});
    AddImage(object, "button", palette::kButton);
    AddPicture(engine, "Icon", object, UiBox::Stretch({}, {-16, -16}), "play");
    GameObject& plus = MakeUi(engine, "Plus", object, UiBox::Pinned({1, 1}, {6, 6}, {36, 36}));
    Text& sign = AddText(plus, "+", 40, Text::Align::Center, palette::kAmount);
    sign.bold = true;
    sign.raycastTarget = false;
    object.AddComponent<PlaceAfterText>().label = &counter;
    return object.AddComponent<Button>();
}

}  // namespace

void BuildWalletArea(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    if (!scene.topBar) {
        engine.log().Error("MainScene: the wallet labels need the top bar; built without labels.");
        engine.CreateObject("Wallet").AddComponent<CurrencyStorage>();
        return;
    }
    Text& money = BuildCounter(engine, *scene.topBar, "Money", 130, "coin");
    Text& wheat = BuildCounter(engine, *scene.topBar, "Wheat", 560, "wheat");
    auto& wallet = engine.CreateObject("Wallet").AddComponent<CurrencyStorage>();
    wallet.moneyText = &money;
    wallet.wheatText = &wheat;
    // Extra money or wheat for a rewarded video, the wallet's own amounts.
    using Plain = void (CurrencyStorage::*)();
    WireClick(BuildRewardButton(engine, money), wallet,
              static_cast<Plain>(&CurrencyStorage::TryAddMoneyByReward));
    WireClick(BuildRewardButton(engine, wheat), wallet,
              static_cast<Plain>(&CurrencyStorage::TryAddWheatByReward));
}

}  // namespace farm
