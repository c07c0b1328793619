#include "barn/barn_upgrade_system.h"
#include "platform/engine.h"
#include "scenes/areas.h"
#include "scenes/barn_panels.h"
#include "scenes/texts.h"
#include "scenes/ui_build.h"

namespace farm {

namespace {

// The barn's picture on the left; on the right one row per requirement (money, wheat, animals),
// then the repair bar with the button that opens the saw; the upgrade button along the bottom.
constexpr Vec2 kPanelSize{1000, 700};
constexpr float kTitleHeight = 80;
constexpr Vec2 kPictureSize{340, 340};
constexpr Vec2 kPicturePosition{-300, 30};
constexpr float kColumnX = 170;
constexpr Vec2 kLevelSize{340, 60};
constexpr float kLevelY = kPicturePosition.y - kPictureSize.y / 2 - 40;
constexpr float kLevelCaptionShare = 0.6f;  ///< of the level row, the rest holds the figure
constexpr Vec2 kRowSize{480, 90};
constexpr float kRowTopY = 170;
constexpr float kRowPitch = 110;
constexpr float kRowIconSize = 70;
constexpr Vec2 kBarSize{230, 46};
constexpr Vec2 kBarPosition{kColumnX - 125, kRowTopY - 3 * kRowPitch};
constexpr Vec2 kRepairButtonSize{230, 84};
constexpr Vec2 kRepairButtonPosition{kColumnX + 125, kRowTopY - 3 * kRowPitch};
constexpr Vec2 kUpgradeSize{380, 100};
constexpr float kUpgradeY = -275;
constexpr Color kRepairFill{1.0f, 0.80f, 0.22f, 1};
// Met and unmet rows: a meadow green and a brick red that keep the white figures readable.
constexpr Color kMet{0.30f, 0.66f, 0.26f, 1};
constexpr Color kUnmet{0.80f, 0.24f, 0.20f, 1};

texts::Translations Title() {
    return {"Barn", "Амбар", "Granero", "Celeiro"};
}
texts::Translations LevelCaption() {
    return {"Level", "Уровень", "Nivel", "Nível"};
}
texts::Translations UpgradeCaption() {
    return {"Upgrade", "Улучшить", "Mejorar", "Melhorar"};
}
texts::Translations RepairCaption() {
    return {"Repair", "Чинить", "Reparar", "Consertar"};
}

struct Row {
    Image& state;
    Text& amount;
};

/// A requirement row: its background is the met / unmet mark, the icon names the requirement,
/// the figure is the amount the next level needs.
Row BuildRow(Engine& engine, GameObject& panel, const char* name, int index,
             const char* iconSprite) {
    const float y = kRowTopY - kRowPitch * static_cast<float>(index);
    GameObject& row =
        MakeUi(engine, name, panel, UiBox::Pinned({0.5f, 0.5f}, {kColumnX, y}, kRowSize));
    Image& state = AddImage(row, "button");
    state.raycastTarget = false;
    AddPicture(engine, "Icon", row, UiBox::Pinned({0, 0.5f}, {14, 0}, {kRowIconSize, kRowIconSize}),
               iconSprite);
    Text& amount = AddFigure(engine, "Amount", row,
                             UiBox::Stretch({kRowIconSize / 2 + 10, 0}, {-kRowIconSize - 40, 0}),
                             48, Text::Align::Center);
    return {state, amount};
}

/// A straw button with a caption (and an icon on its left when given).
Button& BuildButton(Engine& engine, GameObject& parent, const char* name, const UiBox& box,
                    texts::Translations caption, const char* iconSprite = nullptr) {
    Button& button = MakeButton(engine, name, parent, box);
    float inset = 0;
    if (iconSprite) {
        const float side = box.size.y - 24;
        AddPicture(engine, "Icon", button.gameObject(),
                   UiBox::Pinned({0, 0.5f}, {12, 0}, {side, side}), iconSprite);
        inset = side + 12;
    }
    AddCaption(engine, button.gameObject(), UiBox::Stretch({inset / 2, 0}, {-inset - 16, 0}),
               iconSprite ? 26 : 40, std::move(caption));
    return button;
}

}  // namespace

BarnPanel BuildBarnPanel(MainSceneContext& scene, BarnUpgradeSystem& barn) {
    Engine& engine = scene.engine;
    GameObject& panel = MakePanel(engine, "BarnPanel", *scene.canvas,
                                  UiBox::Pinned({0.5f, 0.5f}, {0, 0}, kPanelSize));

    AddTitle(engine, panel, kTitleHeight, 10, 50, Title());

    barn.imgBarn =
        &AddPicture(engine, "BarnPicture", panel,
                    UiBox::Pinned({0.5f, 0.5f}, kPicturePosition, kPictureSize), "barn_1");

    // "Level 2/3" under the picture: the caption follows the language, the feedback cues the
    // figure.
    GameObject& level =
        MakeUi(engine, "Level", panel,
               UiBox::Pinned({0.5f, 0.5f}, {kPicturePosition.x, kLevelY}, kLevelSize));
    GameObject& levelCaption = MakeUi(
        engine, "Caption", level, {{0, 0}, {kLevelCaptionShare, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Text& captionText = AddText(levelCaption, "", 40, Text::Align::Right, palette::kText);
    captionText.bold = true;
    captionText.wrap = false;
    texts::AddLocalized(levelCaption, LevelCaption());
    AddFigure(engine, "Figure", level,
              {{kLevelCaptionShare, 0}, {1, 1}, {0.5f, 0.5f}, {16, 0}, {-12, 0}}, 40,
              Text::Align::Left, palette::kAmount);

    Row money = BuildRow(engine, panel, "MoneyRow", 0, "coin");
    Row wheat = BuildRow(engine, panel, "WheatRow", 1, "wheat");
    Row animals = BuildRow(engine, panel, "AnimalsRow", 2, "animal_cow");
    barn.imgMoneyState = &money.state;
    barn.moneyText = &money.amount;
    barn.imgWheatState = &wheat.state;
    barn.wheatText = &wheat.amount;
    barn.imgAnimalsState = &animals.state;
    barn.animalsText = &animals.amount;
    barn.validColor = kMet;
    barn.invalidColor = kUnmet;

    barn.repairFillImage =
        &BuildBar(engine, "RepairBar", panel, UiBox::Pinned({0.5f, 0.5f}, kBarPosition, kBarSize),
                  kRepairFill);

    Button& repair =
        BuildButton(engine, panel, "RepairButton",
                    UiBox::Pinned({0.5f, 0.5f}, kRepairButtonPosition, kRepairButtonSize),
                    RepairCaption(), "saw");

    // The barn binds its own click to the upgrade.
    barn.upgradeButton =
        &BuildButton(engine, panel, "UpgradeButton",
                     UiBox::Pinned({0.5f, 0.5f}, {0, kUpgradeY}, kUpgradeSize), UpgradeCaption());

    HideOnClick(BuildCloseButton(engine, panel), panel);
    panel.SetActive(false);
    return {panel, repair};
}

}  // namespace farm
