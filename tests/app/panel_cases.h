/*
 * Plain data for driving panels by script: a preference seed that marks the tutorial as finished,
 * and a table of panels. A test starts a session with the seed, parses a row's open steps and runs
 * them, expects the row's panel to be active, then clicks its close path and expects it gone. The
 * steps are JSON inside string literals, so a mistake in them or in a scene path compiles and
 * shows only when a test runs.
 */
#pragma once
// The panels of the main scene and the steps that open each on a finished tutorial's farm, shared
// by the tests that look at every panel.
#include <cstddef>

namespace farm::test {

// Each key holds an object naming its value's type. CompletedSteps is a string that itself
// contains JSON, so its inner quotes stay escaped even within the raw literal.
const char* const kTutorialDone =
    R"({"UniversalTutorial2D.StartSetupDone": {"int": 1},
        "UniversalTutorial2D.IntroActsCompleted": {"int": 1},
        "UniversalTutorial2D.CompletedSteps": {"string": "{\"ids\":[\"StartScene\",\"WalkToPlots\",\"HarvestingWheat\",\"WalkToTrader\",\"SellWheat\",\"PlantWheat\",\"BuyAnimal\",\"RecordAnimal\",\"TutorialDone\"]}"}})";

// Width comes first, so an upright phone is {360, 800}.
struct ScreenSize {
    int width, height;
};
// The pointers refer to string literals, so a row owns nothing and can be copied freely.
struct PanelCase {
    // Goes into failure messages after the screen size, as in "360x800 trader".
    const char* name;
    const char* open;  ///< steps, as JSON, that open it on a finished tutorial's farm
    // Scene path that must be active after the open steps and inactive after closing.
    const char* panel;
    // Scene path of the button that is clicked to close it.
    const char* close;
};

// Panel tests run the rows in turn in one session and replay a row's steps for each way of
// closing, so the steps must work again after earlier rows and after themselves. Nested panels
// open their parent first, as the info page does the shop.
const PanelCase kPanels[] = {
    {"trader", R"([{"call": "Interactable2D.Interact", "object": "World/TraderStall"}])",
     "Canvas/TraderPanel", "Canvas/TraderPanel/CloseButton"},
    {"tractor", R"([{"call": "Interactable2D.Interact", "object": "World/Tractor"}])",
     "Canvas/TractorPanel", "Canvas/TractorPanel/CloseButton"},
    {"shop", R"([{"call": "Interactable2D.Interact", "object": "World/Shop"}])",
     "Canvas/AnimalShopPanel", "Canvas/AnimalShopPanel/CloseButton"},
    {"shop info",
     R"([{"call": "Interactable2D.Interact", "object": "World/Shop"},
         {"click": "Canvas/AnimalShopPanel/InfoButton"}])",
     "Canvas/AnimalShopPanel/Info", "Canvas/AnimalShopPanel/Info/BackButton"},
    {"record",
     R"([{"call": "CurrencyStorage.AddMoney", "args": [1000]},
         {"call": "CurrencyStorage.AddWheat", "args": [1000]},
         {"call": "Interactable2D.Interact", "object": "World/Shop"},
         {"click": "Canvas/AnimalShopPanel/Select/Card/BuyButton"}])",
     "Canvas/VoiceRecordPanel", "Canvas/VoiceRecordPanel/CloseButton"},
    {"barn", R"([{"call": "Interactable2D.Interact", "object": "World/Barn"}])", "Canvas/BarnPanel",
     "Canvas/BarnPanel/CloseButton"},
    {"saw",
     R"([{"call": "Interactable2D.Interact", "object": "World/Barn"},
         {"click": "Canvas/BarnPanel/RepairButton"}])",
     "Canvas/SawPanel", "Canvas/SawPanel/CloseButton"},
    {"wheat timer",
     R"([{"call": "CurrencyStorage.AddMoney", "args": [20]},
         {"call": "WheatPlotsSystem.Interact", "args": [3]},
         {"call": "WheatPlotsSystem.OpenSelectedWheatTimer"}])",
     "Canvas/WheatTimerPanel", "Canvas/WheatTimerPanel/CloseButton"},
    {"video", R"([{"click": "Canvas/TopBar/Money/RewardButton"}, {"frames": 2}])", "RewardedVideo",
     "RewardedVideo/CloseButton"},
    {"error notice", R"([{"call": "ErrorUI.ShowError", "args": ["Could not reach the server"]}])",
     "Canvas/Status/Check/Error", "Canvas/Status/Check/Error/OkButton"},
    {"microphone refused notice", R"([{"call": "MicrophoneNotice.ShowRefused"}])",
     "Canvas/Status/Check/Notice", "Canvas/Status/Check/Notice/OkButton"},
    {"congratulation notice", R"([{"call": "ErrorUI.ShowCongratulation"}])",
     "Canvas/Status/Check/Congratulation", "Canvas/Status/Check/Congratulation/OkButton"},
    {"update notice", R"([{"call": "ErrorUI.ShowUpdate"}])", "Canvas/Status/Check/Update",
     "Canvas/Status/Check/Update/OkButton"},
};

}  // namespace farm::test
