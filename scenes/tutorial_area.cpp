// The tutorial of the first minutes: greeting and intro acts, the walk to the ripe plots, the
// harvest, the sale at the trader, planting again, and the first animal bought and recorded.
#include <string>
#include <utility>

#include "animals/animal_purchase_system.h"
#include "animals/voice_animal_recorder.h"
#include "farm/wheat_plots_system.h"
#include "farm/wheat_trade_system.h"
#include "platform/engine.h"
#include "scenes/areas.h"
#include "scenes/farm_layout.h"
#include "scenes/texts.h"
#include "scenes/tutorial_cues.h"
#include "scenes/ui_build.h"
#include "scenes/wiring.h"
#include "tutorial/tutorial_hole_overlay.h"
#include "tutorial/universal_tutorial_2d.h"
#include "tutorial/universal_tutorial_approach_detector.h"
#include "tutorial/universal_tutorial_pointer_guide.h"

namespace farm {

namespace {

using Tutorial = UniversalTutorial2D;
using Page = Tutorial::LocalizedText;
using Step = Tutorial::TutorialStep;

constexpr Vec2 kFormSize{1240, 200};  // low enough to keep clear of the shop's cards
// With a height of 200 the form covers the band from 176 to 376 units below the top of the canvas.
constexpr float kFormTop = -176;      // just under the top bar
constexpr Vec2 kActSize{1100, 640};
constexpr Vec2 kArrowSize{150, 150};
constexpr Vec2 kPanelArrowSize{120, 120};
constexpr float kDistanceGap = 8;  // canvas units between the arrow and its distance
constexpr Color kFormColor{0.20f, 0.13f, 0.07f, 1.0f};  // opaque: the farm never shows through
constexpr Color kActShade{0, 0, 0, 0.6f};
constexpr Color kSpotlightShade{0, 0, 0, 0.62f};
constexpr float kSpotlightPadding = 18;   // screen pixels around the button's corners
constexpr float kSpotlightSoftness = 30;  // screen pixels over which the shade fades in
constexpr float kTraderReach = 1.2f;      // world units between the player's box and the stall's
// Leads to the card whose "BuyButton" is both the spotlight's target and the button given to the
// cues. BuildGuide spells out the same path in parts, so a change to the shop's hierarchy has to
// be made in both places.
constexpr const char* kShopCardPath = "Canvas/AnimalShopPanel/Select/Card";

/// A step that opens with `pages` and waits for a cue or a call.
Step MakeStep(std::string id, std::vector<Page> pages) {
    // Fields not set here keep their defaults. The default is to wait for an outside event, so a
    // step that ends by itself has to clear waitForExternalEvent, as the first and last steps do.
    Step step;
    step.stepId = std::move(id);
    step.texts = std::move(pages);
    return step;
}

/// A step that points at `target` and completes when the player comes within `near` metres.
Step WalkStep(std::string id, std::vector<Page> pages, GameObject* target, Page label, float near) {
    // `near` goes into hidePointerDistance, so one radius decides both when the pointer hides and
    // when the walk is done. The two flags belong together: the step ends by distance and does not
    // wait for an event.
    Step step = MakeStep(std::move(id), std::move(pages));
    step.target = target;
    step.targetLabel = std::move(label);
    step.autoCompleteWhenNear = true;
    step.waitForExternalEvent = false;
    step.hidePointerDistance = near;
    return step;
}

// Builds the nine steps in playing order. Ids and order must match MainTutorialStepIds, and the
// same ids are repeated as plain strings in BuildGuide and PlaceDetectors. The targets are looked
// up by path at this moment, so plots, stall and shop have to be built earlier; one that is not
// found leaves a null target. Pages and labels here are given in English, Spanish and Portuguese,
// unlike the four-language Translations used for the acts and hints.
std::vector<Step> Steps(Engine& engine) {
    GameObject* plot = engine.Find(std::string(farm_layout::kPlotsPath) + "/Plot1");
    GameObject* trader = engine.Find(farm_layout::kTraderStallPath);
    GameObject* shop = engine.Find(farm_layout::kShopPath);
    std::vector<Step> steps;

    Step start =
        MakeStep("StartScene",
                 {{"Welcome to your farm! I will show you around.",
                   "¡Bienvenido a tu granja! Te enseñaré cómo funciona todo.",
                   "Bem-vindo à sua fazenda! Vou te mostrar como tudo funciona."},
                  {"Tap this box to see a whole line at once, and tap again to go on.",
                   "Toca este cuadro para ver el texto entero, y toca otra vez para seguir.",
                   "Toque nesta caixa para ver o texto inteiro, e toque de novo para continuar."}});
    // The greeting asks for no action in the game, so it must not wait for an event that nobody
    // would send.
    start.waitForExternalEvent = false;
    steps.push_back(std::move(start));

    steps.push_back(WalkStep("WalkToPlots",
                             {{"Three plots of wheat are ripe already. Follow the arrow to them.",
                               "Tres parcelas de trigo ya están maduras. Sigue la flecha.",
                               "Três canteiros de trigo já estão maduros. Siga a seta."}},
                             plot, {"Ripe wheat", "Trigo maduro", "Trigo maduro"}, 2.5f));

    // Keeps Plot1 as its target, so the arrow stays on the place the walk has just led to and its
    // label changes from "Ripe wheat" to "Harvest".
    Step harvest = MakeStep(
        "HarvestingWheat",
        {{"Harvest the ripe wheat: walk up to a plot and press the hand, or tap its label.",
          "Cosecha el trigo maduro: acércate a una parcela y pulsa la mano, o toca su letrero.",
          "Colha o trigo maduro: chegue perto de um canteiro e aperte a mão, ou toque no "
          "letreiro."}});
    harvest.target = plot;
    harvest.targetLabel = {"Harvest", "Cosechar", "Colher"};
    steps.push_back(std::move(harvest));

    // Ended by the approach detector on the stall (see PlaceDetectors): the player has to reach
    // the stall itself, not only come within a radius of it.
    Step toTrader = MakeStep("WalkToTrader", {{"Well done! Now take your wheat to the trader.",
                                               "¡Bien hecho! Ahora lleva tu trigo al comerciante.",
                                               "Muito bem! Agora leve seu trigo ao comerciante."}});
    // The target is the stall object, the same one that carries the approach detector, so the
    // arrow and the detector agree on the place. autoCompleteWhenNear stays unset: the detector
    // ends this step by its id.
    toTrader.target = trader;
    toTrader.targetLabel = {"Trader", "Comerciante", "Comerciante"};
    steps.push_back(std::move(toTrader));

    Step sell =
        MakeStep("SellWheat",
                 {{"Open the trader's stall and sell your wheat.",
                   "Abre el puesto del comerciante y vende tu trigo.",
                   "Abra a barraca do comerciante e venda seu trigo."},
                  {"Tip: shout at the trader for a few seconds to win a discount!",
                   "Consejo: ¡grítale al comerciante unos segundos para ganar un descuento!",
                   "Dica: grite com o comerciante por alguns segundos para ganhar um desconto!"}});
    // The stall is still the target in the world. Once its panel is open, the entry for
    // "SellWheat" in BuildGuide names the button to press.
    sell.target = trader;
    sell.targetLabel = {"Sell wheat", "Vender trigo", "Vender trigo"};
    steps.push_back(std::move(sell));

    Step plant = MakeStep(
        "PlantWheat",
        {{"Plant wheat again on an empty plot. It ripens by itself, even while the game is closed.",
          "Vuelve a plantar trigo en una parcela vacía. Madura solo, incluso con el juego cerrado.",
          "Plante trigo de novo num canteiro vazio. Ele amadurece sozinho, mesmo com o jogo "
          "fechado."}});
    plant.target = plot;
    plant.targetLabel = {"Plant", "Plantar", "Plantar"};
    steps.push_back(std::move(plant));

    Step buy = MakeStep(
        "BuyAnimal",
        {{"Now buy your first animal: walk to the shop, open it, choose an animal and buy it.",
          "Ahora compra tu primer animal: ve a la tienda, ábrela, elige un animal y cómpralo.",
          "Agora compre seu primeiro animal: vá até a loja, abra, escolha um animal e compre."}});
    buy.target = shop;
    buy.targetLabel = {"Shop", "Tienda", "Loja"};
    steps.push_back(std::move(buy));

    // Has no target, since the action takes place on the voice panel and not at a spot on the
    // farm. BuildGuide names the controls for this step.
    steps.push_back(
        MakeStep("RecordAnimal",
                 {{"Give your animal a voice: press the microphone, speak, then confirm.",
                   "Dale voz a tu animal: pulsa el micrófono, habla y luego confirma.",
                   "Dê uma voz ao seu animal: aperte o microfone, fale e depois confirme."}}));

    Step done = MakeStep(
        "TutorialDone", {{"Great job! Your animal talks with your voice and earns money. Have fun!",
                          "¡Buen trabajo! Tu animal habla con tu voz y gana dinero. ¡Diviértete!",
                          "Ótimo trabalho! Seu animal fala com sua voz e ganha dinheiro. "
                          "Divirta-se!"}});
    // The closing words, like the greeting, have no event to wait for.
    done.waitForExternalEvent = false;
    steps.push_back(std::move(done));
    return steps;
}

// The whole form is one button, so a tap anywhere on it reaches OnTalkingFormPressed. The text is
// left empty because the tutorial writes the pages through talkingText; the hint is fixed and has
// its own translations.
GameObject& BuildTalkingForm(MainSceneContext& scene, GameObject& root, Tutorial& tutorial) {
    Engine& engine = scene.engine;
    GameObject& form =
        MakeUi(engine, "TalkingForm", root, UiBox::Pinned({0.5f, 1}, {0, kFormTop}, kFormSize));
    AddImage(form, "panel", kFormColor);
    WireClick(form.AddComponent<Button>(), tutorial, &UniversalTutorial2D::OnTalkingFormPressed);
    // 1240 - 80 = 1160 wide and 200 - 50 = 150 tall, moved up by 10. That leaves 15 above and 35
    // below, where the hint sits.
    GameObject& text = MakeUi(engine, "Text", form, UiBox::Stretch({0, 10}, {-80, -50}));
    tutorial.talkingText = &AddText(text, "", 44, Text::Align::Left, palette::kText);
    GameObject& hint = MakeUi(engine, "Hint", form, UiBox::Pinned({1, 0}, {-24, 14}, {300, 40}));
    AddText(hint, "", 28, Text::Align::Right, palette::kAmount);
    texts::AddLocalized(hint, {"Tap to continue", "Нажми, чтобы продолжить", "Toca para seguir",
                               "Toque para continuar"});
    return form;
}

// Builds a full-screen page: a shade, a panel, a title, a body and a button. Both acts use the
// same AdvanceTutorialActs callback, which is not told which act was pressed, so the tutorial has
// to keep track of that itself. The page is returned active; nothing here hides it.
GameObject& BuildAct(MainSceneContext& scene, GameObject& root, const char* name,
                     texts::Translations title, texts::Translations body, Tutorial& tutorial) {
    Engine& engine = scene.engine;
    GameObject& act = MakeUi(engine, name, root, UiBox::Full());
    AddImage(act, "white", kActShade);  // catches the taps meant for the farm below
    GameObject& panel = MakeUi(engine, "Panel", act, UiBox::Pinned({0.5f, 0.5f}, {0, 0}, kActSize));
    AddImage(panel, "panel", palette::kPanel);
    GameObject& titleObject = MakeUi(engine, "Title", panel, UiBox::TopStrip(100, 30));
    AddText(titleObject, "", 60, Text::Align::Center, palette::kAmount).bold = true;
    texts::AddLocalized(titleObject, std::move(title));
    // 640 - 300 = 340 tall and moved up by 10, so the body runs from 160 to 500 above the panel's
    // lower edge. The button below it ends at 40 + 110 = 150. A longer text has to fit this
    // height.
    GameObject& bodyObject = MakeUi(engine, "Body", panel, UiBox::Stretch({0, 10}, {-120, -300}));
    AddText(bodyObject, "", 44, Text::Align::Center, palette::kText);
    texts::AddLocalized(bodyObject, std::move(body));
    GameObject& next =
        MakeUi(engine, "ContinueButton", panel, UiBox::Pinned({0.5f, 0}, {0, 40}, {360, 110}));
    AddImage(next, "button", palette::kButton);
    WireClick(next.AddComponent<Button>(), tutorial, &UniversalTutorial2D::AdvanceTutorialActs);
    GameObject& caption = MakeUi(engine, "Caption", next, UiBox::Full());
    AddText(caption, "", 48, Text::Align::Center, palette::kPanel).bold = true;
    texts::AddLocalized(caption, {"Continue", "Далее", "Continuar", "Continuar"});
    return act;
}

// Creates the arrow for targets in the world and stores its four parts in the tutorial. It has to
// run before BuildGuide, which reads arrowContainer.
void BuildPointer(MainSceneContext& scene, GameObject& root, Tutorial& tutorial) {
    Engine& engine = scene.engine;
    GameObject& arrow =
        MakeUi(engine, "Arrow", root, UiBox::Pinned({0.5f, 0.5f}, {0, 0}, kArrowSize));
    tutorial.arrowContainer = &arrow;
    // The picture is a child of its own, beside the distance and the label. Turning it leaves the
    // two texts level, while moving the container carries all three along.
    GameObject& picture = MakeUi(engine, "Image", arrow, UiBox::Full());
    Image& image = AddImage(picture, "pointer", palette::kAmount);
    // The arrow lies over the farm and the controls, so it must let taps through to them.
    image.raycastTarget = false;
    image.preserveAspect = true;
    tutorial.arrowImage = &image;
    // Beside the arrow, so that it never lies over the player the arrow stands above.
    GameObject& distance = MakeUi(engine, "Distance", arrow,
                                  {{1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {kDistanceGap, 0}, {200, 60}});
    // The box is held by its left edge, 8 units from the arrow's right edge, and the text is
    // aligned left. A longer figure therefore grows away from the arrow: with an arrow 150 wide it
    // starts 75 + 8 = 83 right of the arrow's middle.
    Text& distanceText = AddText(distance, "", 44, Text::Align::Left, palette::kText);
    distanceText.bold = true;
    tutorial.distanceText = &distanceText;
    GameObject& label =
        MakeUi(engine, "TargetLabel", arrow, UiBox::Pinned({0.5f, 1}, {0, 56}, {360, 60}));
    tutorial.targetLabelText = &AddText(label, "", 40, Text::Align::Center, palette::kAmount);
}

/// The arrow at the control the open step waits for on the open panel.
GameObject& BuildPanelArrow(MainSceneContext& scene, GameObject& root) {
    GameObject& arrow = MakeUi(scene.engine, "PanelArrow", root,
                               UiBox::Pinned({0.5f, 0.5f}, {0, 0}, kPanelArrowSize));
    Image& image = AddImage(arrow, "pointer", palette::kAmount);
    image.raycastTarget = false;
    image.preserveAspect = true;
    // Hidden from the start, because no panel is open yet and the position given above is just the
    // middle of the screen.
    arrow.SetActive(false);
    return arrow;
}

/// What the guide keeps the talking form clear of, and the control each step waits for.
void BuildGuide(MainSceneContext& scene, GameObject& object, Tutorial& tutorial,
                GameObject& panelArrow) {
    // Turns names into references once, while the scene is built, so the panels and their buttons
    // must exist by now. A missing one is logged and left out, and the rest of the guide still
    // works.
    Engine& engine = scene.engine;
    // Returns null in two cases: the object is missing, which is logged, or it has no
    // RectTransform, which is not. Callers have to accept null.
    auto rectAt = [&engine](const std::string& path) -> RectTransform* {
        GameObject* o = engine.Find(path);
        if (!o) engine.log().Error("Tutorial area: no " + path + " for the pointer guide.");
        return o ? o->GetComponent<RectTransform>() : nullptr;
    };
    auto& guide = object.AddComponent<TutorialPointerGuide>();
    guide.tutorial = &tutorial;
    // Copied at this moment, so tutorial.player has to be set before this function runs.
    guide.player = tutorial.player;
    if (GameObject* arrow = tutorial.arrowContainer.get())
        guide.worldPointer = arrow->GetComponent<RectTransform>();
    guide.panelArrow = panelArrow.GetComponent<RectTransform>();
    // Top first, as they are drawn.
    for (const char* name : {"SawPanel", "VoiceRecordPanel", "AnimalShopPanel", "BarnPanel",
                             "TraderPanel", "TractorPanel", "WheatTimerPanel"}) {
        const std::string path = std::string("Canvas/") + name;
        GameObject* panel = engine.Find(path);
        if (!panel) {
            engine.log().Error("Tutorial area: no " + path + " for the pointer guide.");
            continue;
        }
        // A panel without a close button still joins the list, with a null in that place. The list
        // follows the drawing order, so a new panel belongs at its place in that order and not
        // simply at the end.
        guide.panels.push_back({panel, rectAt(path + "/CloseButton")});
    }
    // Ties a step id to a panel and to the controls on it. The id is not compared with the list of
    // steps here, so a misspelt one causes no message.
    auto ask = [&](const char* step, const char* panel,
                   std::initializer_list<const char*> controls) {
        TutorialPointerGuide::Ask a;
        a.stepId = step;
        a.panel = engine.Find(std::string("Canvas/") + panel);
        // Keeps the given order, which matters when there are several controls, and drops those
        // not found. The entry is added even if no control is left.
        for (const char* c : controls)
            if (RectTransform* rect = rectAt(std::string("Canvas/") + panel + "/" + c))
                a.controls.emplace_back(rect);
        guide.asks.push_back(std::move(a));
    };
    // The path becomes "Canvas/TraderPanel/Sell/Button", which is the button of the sell row built
    // in trader_area.cpp.
    ask("SellWheat", "TraderPanel", {"Sell/Button"});
    // The confirmation shows once there is a take; before it, the microphone.
    ask("RecordAnimal", "VoiceRecordPanel", {"objectAgree/ConfirmButton", "RecordButton"});
    ask("BuyAnimal", "AnimalShopPanel", {"Select/Card/BuyButton"});
}

/// The shade with a hole over the shop's buy button; shown by the cues while the purchase step
/// waits. Hidden until then, so it wakes after its settings.
GameObject& BuildSpotlight(MainSceneContext& scene, GameObject& root) {
    Engine& engine = scene.engine;
    GameObject& spotlight = MakeUi(engine, "Spotlight", root, UiBox::Full());
    // Has to come before the overlay is added: on an active object the overlay would wake at once,
    // without its padding and target.
    spotlight.SetActive(false);
    Image& shade = AddImage(spotlight, "white", kSpotlightShade);
    // A material made for this shade alone, so its hole and softness do not show on other images
    // drawn with "white".
    auto material = std::make_shared<Material>();
    material->shader = Material::Shader::HoleOverlay;
    material->SetFloat(Material::PropertyToID("_HoleSoftness"), kSpotlightSoftness);
    shade.material = std::move(material);
    auto& overlay = spotlight.AddComponent<TutorialHoleOverlay>();
    overlay.padding = kSpotlightPadding;
    // The target is the button's rectangle and not a fixed position, so the card can be laid out
    // anew without touching this code. If the button is missing, the shade is still returned,
    // without a target.
    if (GameObject* buy = engine.Find(std::string(kShopCardPath) + "/BuyButton"))
        overlay.target = buy->GetComponent<RectTransform>();
    else
        engine.log().Error("Tutorial area: no shop buy button for the spotlight.");
    return spotlight;
}

/// The stall's approach detector ends the walk to the trader once the player stands at it.
void PlaceDetectors(MainSceneContext& scene, Tutorial& tutorial) {
    // Puts the detector on the stall itself and copies the player from the tutorial, so the player
    // must be set first. Without a stall no detector exists, and "WalkToTrader" then has nothing
    // here to end it.
    Engine& engine = scene.engine;
    GameObject* stall = engine.Find(farm_layout::kTraderStallPath);
    if (!stall) {
        engine.log().Error("Tutorial area: no trader stall for the approach detector.");
        return;
    }
    auto& detector = stall->AddComponent<UniversalTutorialApproachDetector>();
    detector.tutorial = &tutorial;
    detector.player = tutorial.player;
    UniversalTutorialApproachDetector::StageData stage;
    stage.tutorialStepId = "WalkToTrader";
    stage.detectDistance = kTraderReach;
    // The stage is stored first and wired afterwards through back(), so the listener is attached
    // to the stage the detector keeps and not to the local one that has been moved from.
    detector.stages.push_back(std::move(stage));
    // The id passed here has to equal both the stage's tutorialStepId and the id in Steps; a
    // change to one of the three leaves the walk without its ending.
    WireEvent(detector.stages.back().onDetected, tutorial, &UniversalTutorial2D::CompleteStepById,
              "WalkToTrader");
}

}  // namespace

// The vector is made on the first call and lives until the program ends, so callers may keep the
// reference. It gives the ids without building any steps, which is why the order is written out a
// second time here.
const std::vector<std::string>& MainTutorialStepIds() {
    static const std::vector<std::string> ids = {"StartScene",   "WalkToPlots",  "HarvestingWheat",
                                                 "WalkToTrader", "SellWheat",    "PlantWheat",
                                                 "BuyAnimal",    "RecordAnimal", "TutorialDone"};
    return ids;
}

// Builds the tutorial on top of a scene that is otherwise finished: it finds plots, stall, shop,
// panels and systems by path or type, so it has to run after the areas that create them, and it
// needs the canvas. The tutorial component comes first, and its player and steps are set before
// the helpers run, because BuildGuide and PlaceDetectors copy from it. The cues come last, as they
// refer to the spotlight and the systems found before.
void BuildTutorialArea(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    GameObject& object = engine.CreateObject("Tutorial");
    Tutorial& tutorial = object.AddComponent<Tutorial>();
    tutorial.wheatPlotsSystem = engine.FindFirst<WheatPlotsSystem>(true);
    tutorial.player = engine.Find(farm_layout::kPlayerPath);
    tutorial.steps = Steps(engine);
    // Compares the two lists position by position and logs a difference, but the steps are used as
    // they are. It stops at the end of the shorter list, so a step added at the end of just one of
    // them gives no message.
    for (size_t i = 0; i < tutorial.steps.size() && i < MainTutorialStepIds().size(); ++i)
        if (tutorial.steps[i].stepId != MainTutorialStepIds()[i])
            engine.log().Error("Tutorial area: step " + std::to_string(i) + " is '" +
                               tutorial.steps[i].stepId + "', the list says '" +
                               MainTutorialStepIds()[i] + "'.");

    GameObject& root = MakeUi(engine, "Tutorial", *scene.canvas, UiBox::Full());
    BuildPointer(scene, root, tutorial);
    GameObject& spotlight = BuildSpotlight(scene, root);
    tutorial.talkingForm = &BuildTalkingForm(scene, root, tutorial);
    // The acts and the talking form are left active here, unlike the spotlight and the panel
    // arrow. The tutorial gets references to them and is in charge of showing them.
    tutorial.tutorialAct1 = &BuildAct(
        scene, root, "Act1", {"Your farm", "Твоя ферма", "Tu granja", "Sua fazenda"},
        {"Wheat ripens in real time, even while the game is closed. Shout at a growing plot and "
         "it grows faster!",
         "Пшеница растёт в реальном времени, даже когда игра закрыта. Кричи на грядку, и она "
         "растёт быстрее!",
         "El trigo madura en tiempo real, incluso con el juego cerrado. ¡Grítale a una parcela y "
         "crecerá más rápido!",
         "O trigo amadurece em tempo real, mesmo com o jogo fechado. Grite com um canteiro e ele "
         "cresce mais rápido!"},
        tutorial);
    tutorial.tutorialAct2 = &BuildAct(
        scene, root, "Act2", {"Your animals", "Твои животные", "Tus animales", "Seus animais"},
        {"Sell wheat to the trader, buy animals and give each one your own voice. They earn "
         "money while they talk!",
         "Продавай пшеницу торговцу, покупай животных и дай каждому свой голос. Они "
         "зарабатывают, пока говорят!",
         "Vende trigo al comerciante, compra animales y dale a cada uno tu propia voz. ¡Ganan "
         "dinero mientras hablan!",
         "Venda trigo ao comerciante, compre animais e dê a cada um a sua voz. Eles ganham "
         "dinheiro enquanto falam!"},
        tutorial);

    PlaceDetectors(scene, tutorial);
    // The panel arrow is created as the argument, so it exists before the guide takes its
    // rectangle. BuildPointer has already run by now and given the tutorial its arrowContainer.
    BuildGuide(scene, object, tutorial, BuildPanelArrow(scene, root));

    // Sits on the same object as the tutorial and gets the systems whose progress the waiting
    // steps are about: plots, trade, shop and recorder.
    auto& cues = object.AddComponent<TutorialCues>();
    cues.tutorial = &tutorial;
    cues.plots = tutorial.wheatPlotsSystem;
    cues.trade = engine.FindFirst<WheatTradeSystem>(true);
    cues.shop = engine.FindFirst<AnimalPurchaseSystem>(true);
    cues.recorder = engine.FindFirst<VoiceAnimalRecorder>(true);
    cues.spotlight = &spotlight;
    cues.buyButton = engine.Find(std::string(kShopCardPath) + "/BuyButton");
    // The click handlers hold this reference and ask it for the component at each click. The
    // shop's buttons do not belong to the tutorial's object and may outlast it; get() then gives
    // null and the click does nothing.
    Ref<TutorialCues> self(&cues);
    // The shade covers the whole canvas, so making it a button lets a tap on it put the spotlight
    // away.
    spotlight.AddComponent<Button>().onClick.Add([self] {
        if (TutorialCues* c = self.get()) c->DismissSpotlight();
    });
    // Adds a second listener to the cells that exist now, beside whatever the shop has wired to
    // them. Cells created later would not report a choice, and children without a Button are
    // passed over.
    if (GameObject* catalogue = engine.Find("Canvas/AnimalShopPanel/Select/Catalogue"))
        for (const auto& cell : catalogue->children())
            if (Button* choose = cell->GetComponent<Button>())
                choose->onClick.Add([self] {
                    // Tells the cues that a choice was made but not which animal it was.
                    if (TutorialCues* c = self.get()) c->OnAnimalChosen();
                });
}

}  // namespace farm
