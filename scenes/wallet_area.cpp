#include "core/currency_storage.h"
#include "scenes/areas.h"
#include "scenes/ui_build.h"

namespace farm {

namespace {

constexpr Vec2 kLabelSize{300, 96};
constexpr Vec2 kIconSize{88, 88};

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
}

}  // namespace farm
