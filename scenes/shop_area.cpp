/*
 * Builds the animal shop's panels and joins them to the components that run it: a catalogue with a
 * card for the selected animal, a page of explanation, and the voice recording panel if the canvas
 * has one. BuildAnimalShopArea creates the shop, tablet and switcher first, because the build
 * functions wire clicks to them and fill in their pointers. An animal is known throughout by its
 * position in the catalogue, and a switcher group by its index. The wallet, recorder and recording
 * panel are looked up by name, so they must exist before this runs.
 */
#include "animals/animal_purchase_system.h"
#include "animals/base_animals.h"
#include "animals/voice_animal_recorder.h"
#include "art/sprite_names.h"
#include "core/currency_storage.h"
#include "platform/engine.h"
#include "scenes/animal_catalogue.h"
#include "scenes/areas.h"
#include "scenes/farm_layout.h"
#include "scenes/farm_objects.h"
#include "scenes/texts.h"
#include "scenes/ui_build.h"
#include "scenes/wiring.h"
#include "ui/panel_switcher.h"

namespace farm {

namespace {

// The shop is a centred tablet under the top bar: the catalogue grid on the left, the selected
// animal's card on the right, the farm's total income along the bottom.
constexpr Vec2 kPanelSize{1560, 800};
// Offsets are positive upwards, so this puts the panel 60 below the middle of the canvas.
constexpr Vec2 kPanelOffset{0, -60};
constexpr float kTitleHeight = 80;
constexpr int kColumns = 5;
constexpr Vec2 kCellSize{170, 180};
// Cell size plus a gap of 10 each way. The fifth column ends at 30 + 4 * 180 + 170 = 920, and the
// card starts at 1560 - 30 - 560 = 970, so a wider cell or another column would run into the card.
constexpr Vec2 kCellPitch{180, 190};
// From the panel's top left corner to the first cell's. The third row ends 100 + 2 * 190 + 180 =
// 660 down and the total income starts at 800 - 40 - 64 = 696, so the grid has room for three
// rows, or 15 kinds.
constexpr Vec2 kGridOrigin{30, -100};
constexpr Vec2 kPortraitSize{112, 112};
constexpr Vec2 kRerecordSize{52, 52};
constexpr Vec2 kCardSize{560, 690};
constexpr Vec2 kCardOffset{-30, -90};
constexpr int kNameLimit = 20;  ///< code points a typed name may have

// Panel groups of the switcher; the recording panel's index is the shop's contract.
constexpr int kGroupShop = 1;
constexpr int kGroupInfo = 2;
// The group table in BuildAnimalShopArea puts the recording panel at entry 3; this stops the build
// if the shop's constant moves away from it.
static_assert(AnimalPurchaseSystem::RecordPanelGroup == 3);

texts::Translations ShopTitle() {
    return {"Animal shop", "Магазин животных", "Tienda de animales", "Loja de animais"};
}
texts::Translations OwnedCaption() {
    return {"Yours", "Твой", "Tuyo", "Seu"};
}
texts::Translations NamePlaceholder() {
    return {"Name your animal", "Назови животное", "Ponle un nombre", "Dê um nome"};
}
texts::Translations InfoText() {
    return {
        "Buy an animal, give it a name and record its voice. It will live on your farm, talk "
        "with your voice and earn coins while you play.",
        "Купи животное, дай ему имя и запиши его голос. Оно будет жить на ферме, говорить "
        "твоим голосом и приносить монеты, пока ты играешь.",
        "Compra un animal, ponle nombre y graba su voz. Vivirá en tu granja, hablará con tu "
        "voz y ganará monedas mientras juegas.",
        "Compre um animal, dê um nome e grave a voz dele. Ele vai morar na sua fazenda, falar "
        "com a sua voz e ganhar moedas enquanto você joga."};
}

constexpr float kCaptionSize = 36;

/// An icon with a label to its right, e.g. a price badge.
Text& BuildIconLabel(Engine& engine, GameObject& parent, const char* iconSprite, float fontSize) {
    // The icon is a square of the font's size and the label starts 10 past it, giving up the same
    // width so that it still ends at the parent's right edge. In a 220 wide badge at size 44 the
    // label starts at 54 and is 166 wide.
    AddPicture(engine, "Icon", parent, UiBox::Pinned({0, 0.5f}, {0, 0}, {fontSize, fontSize}),
               iconSprite);
    return AddFigure(engine, "Amount", parent,
                     {{0, 0}, {1, 1}, {0, 0.5f}, {fontSize + 10, 0}, {-fontSize - 10, 0}}, fontSize,
                     Text::Align::Left, palette::kAmount);
}

// The objects the switcher turns on and off. These are references to objects in the scene, so
// their addresses stay good after the struct itself is gone.
struct ShopParts {
    GameObject& panel;
    GameObject& select;
    GameObject& info;
};

// Adds one cell per animal type and, in the same pass, the matching entries of shop.animals,
// shop.rerecordObjects and tablet.spriteAnimal. Clicks carry only the index i, so all these lists
// must keep the order of the enum and of Kinds(); skipping a kind here would shift every later
// one.
void BuildCatalogue(MainSceneContext& scene, GameObject& select, AnimalPurchaseSystem& shop,
                    BaseAnimals& tablet) {
    Engine& engine = scene.engine;
    GameObject& grid = MakeUi(engine, "Catalogue", select, UiBox::Full());
    const auto& kinds = animal_catalogue::Kinds();
    shop.animals.clear();
    for (int i = 0; i < kVoiceAnimalTypeCount; ++i) {
        const animal_catalogue::Kind& kind = kinds[static_cast<size_t>(i)];
        const VoiceAnimalType type = static_cast<VoiceAnimalType>(i);
        // Cells fill row by row from the top left. Index 7 is column 2 of row 1: x = 30 + 2 * 180
        // = 390, y = -100 - 190 = -290.
        const Vec2 at{kGridOrigin.x + kCellPitch.x * static_cast<float>(i % kColumns),
                      kGridOrigin.y - kCellPitch.y * static_cast<float>(i / kColumns)};
        GameObject& cell = MakeUi(engine, VoiceAnimalTypeName(type), grid,
                                  {{0, 1}, {0, 1}, {0, 1}, at, kCellSize});
        AddImage(cell, "button", palette::kButton);
        Button& button = cell.AddComponent<Button>();
        // One click tells both components the same index: the shop for its card, the tablet for
        // the animal being recorded.
        WireClick(button, shop, &AnimalPurchaseSystem::ShowAnimal, i);
        WireClick(button, tablet, &BaseAnimals::SelectAnimal, i);

        // Starts as the lock; the shop gets this image and the real picture below, as
        // imagePersonalAnimal and avatar, so that it can swap them.
        Image& portraitImage =
            AddPicture(engine, "Portrait", cell, UiBox::Pinned({0.5f, 1}, {0, -12}, kPortraitSize),
                       sprite_names::kLock);

        GameObject& caption =
            MakeUi(engine, "Caption", cell, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-8, 44}});
        AddText(caption, "", 26, Text::Align::Center, palette::kPanel).bold = true;
        texts::AddLocalized(caption, kind.kindName);

        // Shown on the selected animal once it is owned: records its voice again.
        GameObject& rerecord =
            MakeUi(engine, "Rerecord", cell, UiBox::Pinned({1, 1}, {-6, -6}, kRerecordSize));
        AddImage(rerecord, sprite_names::kMic);
        WireClick(rerecord.AddComponent<Button>(), shop,
                  &AnimalPurchaseSystem::OpenRecordForSelectedUnlockedAnimal);
        // Hidden from the start, and handed to the shop to be shown. Its click carries no index:
        // it acts on whichever animal is selected, so it must not be visible on other cells.
        rerecord.SetActive(false);
        shop.rerecordObjects.emplace_back(&rerecord);

        AnimalPurchaseSystem::AnimalData data;
        data.avatar = Art(engine, sprite_names::Animal(i));
        data.imagePersonalAnimal = &portraitImage;
        // The pet's own name, not the kind's name that the cell's caption shows.
        data.animalName = kind.petName;
        // The order is English, Russian, Spanish, Portuguese, as in the other translations here; a
        // swap would compile and show the wrong language.
        data.animalDescription = {kind.description.en, kind.description.ru, kind.description.es,
                                  kind.description.pt};
        data.voiceAnimalType = type;
        data.moneyPrice = kind.moneyPrice;
        data.wheatPrice = kind.wheatPrice;
        data.unlockForRewardAd = kind.unlockForRewardAd;
        data.rerecordForRewardAd = kind.rerecordForRewardAd;
        data.moneyPerTick = kind.moneyPerTick;
        data.incomeIntervalSeconds = kind.incomeIntervalSeconds;
        data.unlockedByDefault = kind.unlockedByDefault;
        shop.animals.emplace_back(std::move(data));
        // The picture is fetched again because data has just been moved from.
        tablet.spriteAnimal.push_back(Art(engine, sprite_names::Animal(i)));
    }
}

/// On the recording panel: a bought animal is named while its voice is recorded.
void BuildNameInput(Engine& engine, GameObject& recordPanel, AnimalPurchaseSystem& shop) {
    // Builds the box, the typed text and the hint as separate objects, then gives the field both
    // labels. The shop reads the name through inputAnimalName, which stays unset when there is no
    // recording panel, since only JoinRecordPanel calls this.
    GameObject& box =
        MakeUi(engine, "NameInput", recordPanel, UiBox::Pinned({0.5f, 1}, {0, -88}, {420, 64}));
    AddImage(box, "button", Color{1, 1, 1, 1});  // the same field as the trader's amount
    auto& field = box.AddComponent<InputField>();
    field.characterLimit = kNameLimit;
    GameObject& shown = MakeUi(engine, "Text", box, UiBox::Stretch({0, 0}, {-24, 0}));
    Text& text = AddText(shown, "", 34, Text::Align::Center, palette::kPanel);
    // A name stays on one line; the box is only 64 high.
    text.wrap = false;
    GameObject& hint = MakeUi(engine, "Placeholder", box, UiBox::Stretch({0, 0}, {-24, 0}));
    Text& hintText = AddText(hint, "", 30, Text::Align::Center, Color{0.5f, 0.45f, 0.4f, 1});
    hintText.wrap = false;
    texts::AddLocalized(hint, NamePlaceholder());
    field.textComponent = &text;
    field.placeholder = &hintText;
    shop.inputAnimalName = &field;
}

// Lays the card out from the top down and hands each label and image to the shop, which fills them
// for the selected animal. The offsets are worked out by hand: the prices end 512 + 56 = 568 down
// and the buy button starts at 690 - 12 - 96 = 582, so a taller row means moving those below it.
void BuildCard(MainSceneContext& scene, GameObject& select, AnimalPurchaseSystem& shop) {
    Engine& engine = scene.engine;
    GameObject& card =
        MakeUi(engine, "Card", select, UiBox::Pinned({1, 1}, kCardOffset, kCardSize));
    AddImage(card, "panel", palette::kBar).raycastTarget = false;

    shop.iconAnimal = &AddPicture(
        engine, "Icon", card, UiBox::Pinned({0.5f, 1}, {0, -10}, {190, 190}), sprite_names::kLock);
    // The same lock as the icon starts with, kept for animals without a picture of their own to
    // show.
    shop.defaultAvatar = Art(engine, sprite_names::kLock);

    shop.textAnimalName =
        &AddFigure(engine, "Name", card, UiBox::Pinned({0.5f, 1}, {0, -205}, {540, 60}), 46,
                   Text::Align::Center);

    GameObject& description =
        MakeUi(engine, "Description", card, UiBox::Pinned({0.5f, 1}, {0, -285}, {520, 150}));
    shop.textAnimalDescription = &AddText(description, "", 28, Text::Align::Center);

    GameObject& income =
        MakeUi(engine, "Income", card, UiBox::Pinned({0.5f, 1}, {0, -462}, {260, 46}));
    shop.textMoneyInSecond = &BuildIconLabel(engine, income, sprite_names::kCoin, 36);

    // The two prices stand side by side, 220 wide and centred at -120 and 120, which leaves 20
    // between them. Their objects are passed on as well as their labels, so that a price can be
    // hidden together with its icon.
    GameObject& priceMoney =
        MakeUi(engine, "PriceMoney", card, UiBox::Pinned({0.5f, 1}, {-120, -512}, {220, 56}));
    shop.textAnimalMoneyPrice = &BuildIconLabel(engine, priceMoney, sprite_names::kCoin, 44);
    shop.objectPriceMoney = &priceMoney;
    GameObject& priceWheat =
        MakeUi(engine, "PriceWheat", card, UiBox::Pinned({0.5f, 1}, {120, -512}, {220, 56}));
    shop.textAnimalWheatPrice = &BuildIconLabel(engine, priceWheat, sprite_names::kWheat, 44);
    shop.objectPriceWheat = &priceWheat;

    // Lies on the same row as the prices, overlapping both, so it should be visible only when they
    // are not.
    GameObject& owned =
        MakeUi(engine, "Owned", card, UiBox::Pinned({0.5f, 1}, {0, -512}, {220, 56}));
    GameObject& ownedLabel =
        *BuildIconLabel(engine, owned, sprite_names::kCheck, 44).gameObject().parent();
    // The label is found by the name BuildIconLabel gives it, so renaming "Amount" there breaks
    // this line. AddLocalized reuses the Text it finds.
    texts::AddLocalized(*ownedLabel.Find("Amount"), OwnedCaption());
    shop.objectReward = &owned;

    // The caption is the shop's to write.
    Button& buy =
        MakeButton(engine, "BuyButton", card, UiBox::Pinned({0.5f, 0}, {0, 12}, {340, 96}));
    shop.textBuy = &AddCaption(engine, buy.gameObject(), UiBox::Full(), 40);
    WireClick(buy, shop, &AnimalPurchaseSystem::BuySelectedAnimal);
}

// Select and Info both fill the panel and take turns in it. The title and the info and close
// buttons belong to the panel itself, so they stay in either view.
ShopParts BuildPanel(MainSceneContext& scene, AnimalPurchaseSystem& shop, BaseAnimals& tablet,
                     PanelSwitcher& switcher) {
    Engine& engine = scene.engine;
    GameObject& panel = MakePanel(engine, "AnimalShopPanel", *scene.canvas,
                                  UiBox::Pinned({0.5f, 0.5f}, kPanelOffset, kPanelSize));
    AddTitle(engine, panel, kTitleHeight, 10, 50, ShopTitle());

    GameObject& select = MakeUi(engine, "Select", panel, UiBox::Full());
    BuildCatalogue(scene, select, shop, tablet);
    BuildCard(scene, select, shop);
    GameObject& total =
        MakeUi(engine, "TotalIncome", select, UiBox::Pinned({0, 0}, {40, 40}, {600, 64}));
    shop.textTotalIncome = &BuildIconLabel(engine, total, sprite_names::kCoin, 52);

    GameObject& info = MakeUi(engine, "Info", panel, UiBox::Full());
    GameObject& infoText = MakeUi(engine, "Text", info, UiBox::Stretch({0, 20}, {-200, -300}));
    AddText(infoText, "", 40);
    texts::AddLocalized(infoText, InfoText());
    WireClick(
        BuildCaptionButton(engine, "BackButton", info, UiBox::Pinned({0.5f, 0}, {0, 40}, {300, 96}),
                           kCaptionSize, {"Back", "Назад", "Volver", "Voltar"}),
        switcher, &PanelSwitcher::ShowGroup, kGroupShop);

    // Beside the close button, alike; closing puts every panel of the shop away.
    WireClick(BuildCaptionButton(engine, "InfoButton", panel,
                                 UiBox::Pinned({1, 1}, {-106, -16}, kCloseButtonSize), kCaptionSize,
                                 {"?", "?", "?", "?"}),
              switcher, &PanelSwitcher::ShowGroup, kGroupInfo);
    WireClick(BuildCaptionButton(engine, "CloseButton", panel,
                                 UiBox::Pinned({1, 1}, {-16, -16}, kCloseButtonSize), kCaptionSize,
                                 {"X", "X", "X", "X"}),
              switcher, &PanelSwitcher::HideAll);
    return {panel, select, info};
}

/// The record panel shows which animal it records; closing it goes back to the shop.
void JoinRecordPanel(MainSceneContext& scene, GameObject& recordPanel, AnimalPurchaseSystem& shop,
                     BaseAnimals& tablet, PanelSwitcher& switcher, VoiceAnimalRecorder* recorder) {
    Engine& engine = scene.engine;
    // Starts with the first animal's picture; the tablet holds the image in order to change it
    // with the selection.
    tablet.imgAnimal =
        &AddPicture(engine, "AnimalPicture", recordPanel,
                    UiBox::Pinned({0, 1}, {20, -10}, {100, 100}), sprite_names::Animal(0));
    BuildNameInput(engine, recordPanel, shop);
    tablet.objectRecordAnimal = &recordPanel;
    if (GameObject* close = recordPanel.Find("CloseButton"))
        if (Button* button = close->GetComponent<Button>())
            WireClick(*button, tablet, &BaseAnimals::ActiveTablet);
    // A confirmed voice closes the panels: the new animal is shown on the farm.
    if (recorder)
        recorder->VoiceConfirmed.Add([target = Ref<PanelSwitcher>(&switcher)](VoiceAnimalType) {
            // The handler keeps a Ref and checks it on each call, because the recorder belongs to
            // another object and may outlast the switcher.
            if (PanelSwitcher* s = target.get()) s->HideAll();
        });
}

/// Walking up to the shop on the farm and pressing the interact button opens the catalogue.
void PlugIntoTheShopStall(MainSceneContext& scene, PanelSwitcher& switcher) {
    farm_objects::PlugOperation(scene.engine, farm_layout::kShopPath, 0, switcher,
                                &PanelSwitcher::ShowGroup, kGroupShop);
}

}  // namespace

void BuildAnimalShopArea(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    // Checked before anything is created, so a scene without a canvas gets no half-wired shop
    // components.
    if (!scene.canvas) {
        engine.log().Error("MainScene: the animal shop needs the canvas; not built.");
        return;
    }
    GameObject& shopObject = engine.CreateObject("AnimalShop");
    auto& shop = shopObject.AddComponent<AnimalPurchaseSystem>();
    auto& tablet = shopObject.AddComponent<BaseAnimals>();
    auto& switcher = engine.CreateObject("Panels").AddComponent<PanelSwitcher>();

    if (GameObject* wallet = engine.Find("Wallet"))
        shop.currencyStorage = wallet->GetComponent<CurrencyStorage>();
    VoiceAnimalRecorder* recorder = nullptr;
    if (GameObject* o = engine.Find("VoiceRecorder"))
        recorder = o->GetComponent<VoiceAnimalRecorder>();
    shop.voiceRecorder = recorder;
    shop.panelSwitcher = &switcher;

    ShopParts parts = BuildPanel(scene, shop, tablet, switcher);
    tablet.objectTablet = &parts.panel;
    tablet.objectSelectAnimal = &parts.select;

    GameObject* recordPanel = engine.Find("Canvas/VoiceRecordPanel");
    // The recording panel joins this list only if it was found; the shop's own three objects are
    // always in it.
    switcher.allObjects = {&parts.panel, &parts.select, &parts.info};
    if (recordPanel) {
        switcher.allObjects.emplace_back(recordPanel);
        JoinRecordPanel(scene, *recordPanel, shop, tablet, switcher, recorder);
    }
    // The position in this table is the number passed to ShowGroup, so entries must keep their
    // order. The outer panel is listed with both of its views, because a view cannot be seen while
    // its parent is inactive.
    switcher.groups = {
        {},                                   // 0: the farm, every panel closed
        {{&parts.panel, &parts.select}, {}},  // 1: the shop's catalogue
        {{&parts.panel, &parts.info}, {}},    // 2: how the animals work
        {{recordPanel}, {}},                  // 3: the voice recording panel
    };
    // The game starts as in group 0. Select needs no call of its own: it is hidden along with its
    // parent.
    parts.panel.SetActive(false);
    parts.info.SetActive(false);
    PlugIntoTheShopStall(scene, switcher);
}

}  // namespace farm
