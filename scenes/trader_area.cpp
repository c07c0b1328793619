/*
 * Places the trader's figure in front of his stall and builds the hidden canvas panel where the
 * player haggles by microphone and buys or sells wheat. BuildTraderArea stands up the figure
 * first, then BuildPanel puts a NegotiationDiscountSystem and a WheatTradeSystem on the panel
 * object and hands them to BuildHaggling and BuildTrade. These helpers keep no state: they store
 * the controls they create in fields and lists of the two components and wire the clicks to
 * component methods. The names "TraderPanel", "Sell" and "Button" also serve as a lookup path for
 * the tutorial, so renaming one here breaks its pointer.
 */
#include <array>
#include <string>

#include "art/sprite_names.h"
#include "core/currency_storage.h"
#include "farm/negotiation_discount_system.h"
#include "farm/wheat_trade_system.h"
#include "platform/engine.h"
#include "scenes/areas.h"
#include "scenes/farm_layout.h"
#include "scenes/farm_objects.h"
#include "scenes/texts.h"
#include "scenes/ui_build.h"
#include "scenes/wiring.h"
#include "ui/input_caret.h"
#include "ui/place_after_text.h"
#include "world/interactable_2d.h"
#include "world/y_sort.h"

namespace farm {

namespace {

using Translations = texts::Translations;

// The panel: the trader's face and line on the left; the haggling (button, state, meter,
// discount) at the top right; the amount and the buy and sell rows below it.
// The trader on the farm, from his stall's position (the middle of its footprint, whose front edge
// is 0.7 lower): at the right of the counter's foot, clear of the sign in its middle.
constexpr Vec2 kTraderFeet{1.0f, -0.6f};
// World units. Half of this height lifts the picture above the feet, so a new size keeps him
// standing on the same spot.
constexpr Vec2 kTraderSize{1.1f, 1.1f};
// The right column starts at x = 420 and its rows are 760 wide, so they end at 1180 and leave 60
// of the 1240. The reply box on the left ends at 30 + 360 = 390, short of that column.
constexpr Vec2 kPanelSize{1240, 780};
constexpr float kTitleHeight = 76;
constexpr Vec2 kFaceSize{250, 250};
constexpr int kSegmentCount = 10;
constexpr Vec2 kSegmentSize{40, 64};
// Distance from the start of one segment to the next: with segments 40 wide, it leaves a gap of 8.
constexpr float kSegmentPitch = 48;
constexpr Color kSaleColor{0.86f, 0.18f, 0.16f, 1};

// The four strings go in the order English, Russian, Spanish, Portuguese, here and in the captions
// and replies below. The order carries the language, so a swapped pair shows the wrong one without
// any error.
Translations Title() {
    return {"Trader", "Торговец", "Comerciante", "Comerciante"};
}
Translations HaggleCaption() {
    return {"Haggle", "Торговаться", "Regatear", "Pechinchar"};
}
Translations AmountCaption() {
    return {"Wheat:", "Пшеница:", "Trigo:", "Trigo:"};
}
Translations AmountHint() {
    return {"amount", "сколько", "cantidad", "quantidade"};
}
Translations BuyCaption() {
    return {"Buy", "Купить", "Comprar", "Comprar"};
}
Translations SellCaption() {
    return {"Sell", "Продать", "Vender", "Vender"};
}
Translations DiscountCaption() {
    return {"Discount", "Скидка", "Descuento", "Desconto"};
}

/// The trader's five lines: before a result, then one per tier from none to high.
void SetReplies(NegotiationDiscountSystem& n) {
    n.defaultRozuReply = {
        "Shout at me and I might lower my prices!", "Покричи на меня — может, я снижу цены!",
        "¡Grítame y quizá baje mis precios!", "Grite comigo e talvez eu baixe os preços!"};
    n.replyNothingLoudness = {"Did you say something? No discount.",
                              "Ты что-то сказал? Скидки не будет.", "¿Dijiste algo? Sin descuento.",
                              "Você disse algo? Sem desconto."};
    n.replyLowLoudness = {"Alright, alright, a small discount.", "Ладно, ладно, маленькая скидка.",
                          "Vale, vale, un pequeño descuento.", "Tá bom, tá bom, um descontinho."};
    n.replyMediumLoudness = {
        "Easy there! You get a good discount.", "Полегче! Вот тебе хорошая скидка.",
        "¡Tranquilo! Tienes un buen descuento.", "Calma! Você ganhou um bom desconto."};
    n.replyHighLoudness = {"Stop, stop! Take my best price!", "Хватит, хватит! Бери лучшую цену!",
                           "¡Para, para! ¡Toma mi mejor precio!",
                           "Pare, pare! Leve o meu melhor preço!"};
}

/// A "-N%" badge beside a price, shown while a discount is won.
GameObject& BuildSaleMark(Engine& engine, GameObject& parent, const char* name, const UiBox& box,
                          NegotiationDiscountSystem& negotiation) {
    GameObject& mark = MakeUi(engine, name, parent, box);
    AddImage(mark, "button", kSaleColor).raycastTarget = false;
    // Joins the same list as the large figure made in BuildHaggling. A finished panel has three
    // entries: that figure, the buy badge and the sell badge.
    negotiation.discountTexts.push_back(
        &AddFigure(engine, "Percent", mark, UiBox::Full(), 30, Text::Align::Center));
    return mark;
}

// Builds the upper right part and fills in the button, its image, the state text, the meter
// segments and the first discount text of `n`. What a press does is left to Record; nothing here
// reads the microphone.
void BuildHaggling(MainSceneContext& scene, GameObject& panel, NegotiationDiscountSystem& n) {
    Engine& engine = scene.engine;
    GameObject& haggle =
        MakeUi(engine, "NegotiationButton", panel, UiBox::Pinned({0, 1}, {420, -110}, {300, 100}));
    Image& background = AddImage(haggle, "button");
    GameObject& icon = MakeUi(engine, "Icon", haggle, UiBox::Pinned({0, 0.5f}, {14, 0}, {64, 64}));
    // The icon lies on the button, so it must not take the press itself.
    AddImage(icon, "mic").raycastTarget = false;
    // The caption is 300 - 90 = 210 wide with its middle moved right by 36, so it runs from 81 to
    // 291 and stays clear of the icon, which ends at 14 + 64 = 78.
    AddCaption(engine, haggle, UiBox::Stretch({36, 0}, {-90, 0}), 34, HaggleCaption(),
               palette::kText);
    Button& button = haggle.AddComponent<Button>();
    WireClick(button, n, &NegotiationDiscountSystem::Record);
    n.negotiationButton = &button;
    n.negotiationButtonImage = &background;
    n.negotiationStateText = &AddFigure(engine, "NegotiationState", panel,
                                        UiBox::Pinned({0, 1}, {740, -130}, {220, 60}), 36);

    // 48 * 10 = 480, so the meter spans 420 to 900 and leaves 40 before the discount block at 940.
    // More segments or a wider pitch would soon run into that block.
    const float width = kSegmentPitch * kSegmentCount;
    GameObject& meter =
        MakeUi(engine, "Meter", panel, UiBox::Pinned({0, 1}, {420, -230}, {width, kSegmentSize.y}));
    AddMeterSegments(engine, meter, kSegmentCount, kSegmentSize, kSegmentPitch, n.meter.segments);

    GameObject& discount =
        MakeUi(engine, "Discount", panel, UiBox::Pinned({0, 1}, {940, -220}, {260, 90}));
    AddCaption(engine, discount, UiBox::Pinned({0.5f, 1}, {0, 0}, {260, 40}), 28, DiscountCaption(),
               palette::kText);
    n.discountTexts.push_back(&AddFigure(engine, "Percent", discount,
                                         UiBox::Pinned({0.5f, 0}, {0, 0}, {260, 50}), 44,
                                         Text::Align::Center, palette::kAmount));
}

// Builds the amount field and the two trade rows. It needs both components: the field and prices
// go to `trade`, while the sale marks and the buttons to lock go to `n`.
void BuildTrade(MainSceneContext& scene, GameObject& panel, NegotiationDiscountSystem& n,
                WheatTradeSystem& trade) {
    Engine& engine = scene.engine;
    GameObject& amountRow =
        MakeUi(engine, "Amount", panel, UiBox::Pinned({0, 1}, {420, -350}, {760, 100}));
    GameObject& caption =
        MakeUi(engine, "Caption", amountRow, UiBox::Pinned({0, 0.5f}, {0, 0}, {220, 80}));
    // Starts empty because the wording comes from the AddLocalized call below.
    AddText(caption, "", 40, Text::Align::Left, palette::kText).bold = true;
    texts::AddLocalized(caption, AmountCaption());
    GameObject& inputObject =
        MakeUi(engine, "AmountInput", amountRow, UiBox::Pinned({0, 0.5f}, {230, 0}, {360, 90}));
    AddImage(inputObject, "button", {1, 1, 1, 1});
    auto& input = inputObject.AddComponent<InputField>();
    // Twelve characters have room for 999,999,999,999, so a typed amount can be larger than a
    // 32-bit integer holds.
    input.characterLimit = 12;
    Text& typedText = AddFigure(engine, "Text", inputObject, UiBox::Stretch({0, 0}, {-30, 0}), 44,
                                Text::Align::Center, palette::kPanel);
    GameObject& typed = typedText.gameObject();
    input.textComponent = &typedText;
    // A blinking caret after the typed figure while the field takes the typing.
    GameObject& caret = MakeUi(engine, "Caret", typed, UiBox::Pinned({0, 0.5f}, {0, 0}, {5, 52}));
    Image& caretImage = AddImage(caret, "white", palette::kPanel);
    caretImage.raycastTarget = false;
    // Starts switched off, so no caret is drawn before the field takes any typing.
    caretImage.SetEnabled(false);
    caret.AddComponent<PlaceAfterText>().label = &typedText;
    caret.GetComponent<PlaceAfterText>()->gap = 2;
    caret.AddComponent<InputCaret>().field = &input;
    // Same box as the typed figure, so the hint stands exactly where the amount will appear.
    GameObject& hint = MakeUi(engine, "Placeholder", inputObject, UiBox::Stretch({0, 0}, {-30, 0}));
    AddText(hint, "", 40, Text::Align::Center, {0.45f, 0.35f, 0.25f, 1});
    texts::AddLocalized(hint, AmountHint());
    input.placeholder = hint.GetComponent<Text>();
    trade.amountInput = &input;

    // A trade row: the price with its coin, a sale mark, the button.
    auto row = [&](const char* name, float y, Translations label, const char* mark,
                   void (WheatTradeSystem::*op)(), Ref<Text>& priceText, Ref<GameObject>& sale) {
        // From left to right in the 760 units: coin 20 to 80, price 94 to 324, sale mark 330 to
        // 450, button 506 to 746. Widening one piece means moving its neighbours.
        GameObject& r = MakeUi(engine, name, panel, UiBox::Pinned({0, 1}, {420, y}, {760, 110}));
        AddImage(r, "panel", palette::kBar).raycastTarget = false;
        GameObject& coin = MakeUi(engine, "Coin", r, UiBox::Pinned({0, 0.5f}, {20, 0}, {60, 60}));
        AddImage(coin, "coin").raycastTarget = false;
        // `priceText` and `sale` are references to component fields, so assigning them here is
        // what connects the row to the trade and the negotiation.
        priceText = &AddFigure(engine, "Price", r, UiBox::Pinned({0, 0.5f}, {94, 0}, {230, 70}), 46,
                               Text::Align::Left, palette::kAmount);
        sale = &BuildSaleMark(engine, r, mark, UiBox::Pinned({0, 0.5f}, {330, 0}, {120, 64}), n);
        Button& b =
            BuildCaptionButton(engine, "Button", r, UiBox::Pinned({1, 0.5f}, {-14, 0}, {240, 90}),
                               34, std::move(label));
        WireClick(b, trade, op);
        // Lets the negotiation lock this button during a recording. A new trade button has to join
        // this list to be locked too.
        n.disableWhileRecording.push_back(&b);
    };
    // Rows are 110 tall: Buy covers 480 to 590 below the panel's top and Sell 610 to 720, which
    // leaves 60 above the bottom edge.
    row("Buy", -480, BuyCaption(), "SaleForBuy", &WheatTradeSystem::Buy, trade.buyPriceText,
        n.saleForBuy);
    row("Sell", -610, SellCaption(), "SaleForSold", &WheatTradeSystem::Sell, trade.sellPriceText,
        n.saleForSold);
}

// Needs a canvas, which the caller checks. The two components are added before the widgets,
// because the builders write into them.
GameObject& BuildPanel(MainSceneContext& scene, NegotiationDiscountSystem*& negotiation) {
    Engine& engine = scene.engine;
    GameObject& panel = MakePanel(engine, "TraderPanel", *scene.canvas,
                                  UiBox::Pinned({0.5f, 0.5f}, {0, -40}, kPanelSize));
    AddTitle(engine, panel, kTitleHeight, 12, 46, Title());

    auto& n = panel.AddComponent<NegotiationDiscountSystem>();
    negotiation = &n;
    n.normalSprite = Art(engine, sprite_names::kTraderNeutral);
    n.worriedSprite = Art(engine, sprite_names::kTraderWorried);
    n.scaredSprite = Art(engine, sprite_names::kTraderScared);
    SetReplies(n);

    n.characterImage =
        &AddPicture(engine, "Face", panel, UiBox::Pinned({0, 1}, {70, -110}, kFaceSize),
                    sprite_names::kTraderNeutral);
    GameObject& reply =
        MakeUi(engine, "Reply", panel, UiBox::Pinned({0, 1}, {30, -390}, {360, 300}));
    Text& replyText = AddText(reply, "", 34, Text::Align::Center, palette::kText);
    // The replies are whole sentences in a box 360 wide, so they have to break into lines.
    replyText.wrap = true;
    n.rozuReplyText = &replyText;

    auto& trade = panel.AddComponent<WheatTradeSystem>();
    // Looked up once, at build time, so the currency storage should already be in the scene.
    trade.currencyStorage = engine.FindFirst<CurrencyStorage>(true);
    trade.negotiationDiscountSystem = &n;
    BuildHaggling(scene, panel, n);
    BuildTrade(scene, panel, n, trade);

    // Closing hides the panel and keeps its objects, so the references stored above stay good for
    // the next opening.
    HideOnClick(BuildCloseButton(engine, panel), panel);
    return panel;
}

}  // namespace

// Builds the figure before the canvas check, so without a canvas the trader still stands at his
// stall but has no panel.
void BuildTraderArea(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    GameObject& stall =
        farm_layout::Spot(engine, farm_layout::kTraderStallPath, farm_layout::kTraderStall);
    // The trader stands in front of his stall, beside its sign, on his feet as the player does:
    // his position is where he stands and his picture rises from it. The stall sorts by the
    // middle of its footprint, so his feet are lower than that and he is drawn in front.
    GameObject& trader = engine.CreateObject("Trader", &stall);
    trader.SetLocalPosition(Vec3(kTraderFeet));
    GameObject& picture = engine.CreateObject("Sprite", &trader);
    // Raised by 1.1 / 2 = 0.55, which puts the lower edge of the picture at the trader's position.
    picture.SetLocalPosition(Vec3(Vec2{0, kTraderSize.y / 2}));
    auto& figure = picture.AddComponent<SpriteRenderer>();
    figure.sprite = Art(engine, "trader");
    figure.drawSize = kTraderSize;
    // Sorts by the feet. The picture's own position is 0.55 higher, which would place him too far
    // back.
    picture.AddComponent<YSort>().pivot = &trader;
    if (!scene.canvas) {
        engine.log().Error("MainScene: the trader panel needs the canvas; not built.");
        return;
    }
    NegotiationDiscountSystem* negotiation = nullptr;
    GameObject& panel = BuildPanel(scene, negotiation);
    // Hidden once its components have woken (the trade reads the amount field on creation).
    panel.SetActive(false);
    // Without an Interactable2D on the stall the panel is still built and hidden, but it is not
    // plugged into the stall here.
    if (stall.GetComponent<Interactable2D>())
        farm_objects::PlugPanel(engine, farm_layout::kTraderStallPath, panel);
}

}  // namespace farm
