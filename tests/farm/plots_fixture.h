#pragma once
// A wallet, an optional tractor, and the wheat plots with every world piece and the timer panel
// (picture, time label, boost indicator, ten meter segments), on the engine test host with the
// test microphone. Restarts keep the data folder and the UTC time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "farm/wheat_plots_system.h"
#include "meter_fixture.h"
#include "platform/handle.h"
#include "platform/storage.h"
#include "services/ad_mediator.h"
#include "tractor_fixture.h"
#include "world/interactable_2d.h"

namespace farm::test {

/// Stands in for the depth sorter: the plots only switch it on and off.
class FakeYSort : public Component {
  public:
    static constexpr const char* kTypeName = "FakeYSort";
};

/// A rewarded-video provider that answers as told and counts the requests.
class FakeAds : public AdMediator {
  public:
    bool reward = true;
    int shown = 0;
    void ShowReward(std::function<void()> onRewarded, std::function<void()> onFailed) override {
        ++shown;
        if (reward && onRewarded)
            onRewarded();
        else if (!reward && onFailed)
            onFailed();
    }
};

class PlotsTest : public MicTest {
  protected:
    static constexpr int kPlots = 8;

    struct Options {
        int plots = kPlots;
        bool tractor = false;
        bool wallet = true;
        bool ads = false;
        float money = 1000;
    };

    /// A new run on the same data folder at the same UTC time.
    void Launch(Options o) {
        options = o;
        const int64_t utc = clock_->UtcNowTicks();
        Start();
        clock_->SetUtc(utc);
        AddMicrophone();
        if (beforeScene) beforeScene();
        engine().RegisterScene("Test", [this](Engine& e) { Build(e); });
        engine().LoadScene("Test");
    }
    void Launch() { Launch(Options{}); }

    void Build(Engine& e) {
        CurrencyStorage* walletPtr = nullptr;
        if (options.wallet) {
            walletPtr = &e.CreateObject("Wallet").AddComponent<CurrencyStorage>();
            walletPtr->startMoney = options.money;
        }
        TractorUpgradeSystem* tractorPtr = nullptr;
        if (options.tractor) {
            tractorPtr = &e.CreateObject("Tractor").AddComponent<TractorUpgradeSystem>();
            tractorPtr->currencyStorage = walletPtr;
            ThreePhases(*tractorPtr);
        }
        if (options.ads) e.CreateObject("Ads").AddComponent<FakeAds>();

        GameObject& panel = e.CreateObject("WheatTimer");
        auto& picture = e.CreateObject("Picture", &panel).AddComponent<Image>();
        auto& time = e.CreateObject("Time", &panel).AddComponent<Text>();
        auto& indicator = e.CreateObject("Boost", &panel).AddComponent<RectTransform>();
        indicator.anchoredPosition = {100, 40};
        GameObject& bar = e.CreateObject("Meter", &panel);
        std::vector<Ref<Image>> segments;
        for (int i = 0; i < 10; ++i)
            segments.emplace_back(
                &e.CreateObject("Segment" + std::to_string(i), &bar).AddComponent<Image>());

        GameObject& system = e.CreateObject("WheatPlots");
        auto& w = system.AddComponent<WheatPlotsSystem>();
        w.currencyStorage = walletPtr;
        w.tractorUpgradeSystem = tractorPtr;
        w.wheatTimer = &panel;
        w.wheatEarthImage = &picture;
        w.timerTextDuplicate = &time;
        w.boost = &indicator;
        w.meter.segments = segments;
        w.dirtSprite = NamedSprite("wheat_0");
        w.sproutSprite = NamedSprite("wheat_1");
        w.greenWheatSprite = NamedSprite("wheat_2");
        w.ripeWheatSprite = NamedSprite("wheat_3");
        w.plantLabel = {"Plant", "Посадить", "Plantar", "Plantar (pt)"};
        w.collectLabel = {"Collect", "", "Cosechar", ""};
        for (int i = 0; i < options.plots; ++i) {
            GameObject& plot = e.CreateObject("Plot" + std::to_string(i + 1));
            WheatPlotsSystem::PlotView view;
            view.wheatEarth = &plot.AddComponent<SpriteRenderer>();
            view.plantText = &e.CreateObject("Plant", &plot).AddComponent<Text>();
            view.timerText = &e.CreateObject("Timer", &plot).AddComponent<Text>();
            view.collectText = &e.CreateObject("Collect", &plot).AddComponent<Text>();
            view.ySort = &plot.AddComponent<FakeYSort>();
            auto& interactable = plot.AddComponent<Interactable2D>();
            interactable.stages.resize(3);
            view.interactable = &interactable;
            view.growSeconds = 60;
            w.plots.push_back(view);
        }
        if (configure) configure(w);
    }

    WheatPlotsSystem& plots() {
        return *engine().Find("WheatPlots")->GetComponent<WheatPlotsSystem>();
    }
    CurrencyStorage& wallet() { return *engine().Find("Wallet")->GetComponent<CurrencyStorage>(); }
    TractorUpgradeSystem& tractor() {
        return *engine().Find("Tractor")->GetComponent<TractorUpgradeSystem>();
    }
    FakeAds& ads() { return *engine().Find("Ads")->GetComponent<FakeAds>(); }
    GameObject& panel() { return *engine().Find("WheatTimer"); }
    Text& panelTime() { return *engine().Find("WheatTimer/Time")->GetComponent<Text>(); }
    Image& panelPicture() { return *engine().Find("WheatTimer/Picture")->GetComponent<Image>(); }
    RectTransform& indicator() {
        return *engine().Find("WheatTimer/Boost")->GetComponent<RectTransform>();
    }
    /// Plot `i` (0-based) and its pieces.
    GameObject& plot(int i) { return *engine().Find("Plot" + std::to_string(i + 1)); }
    Text& label(int i, const char* which) { return *plot(i).Find(which)->GetComponent<Text>(); }
    std::string sprite(int i) { return NameOf(plot(i).GetComponent<SpriteRenderer>()->sprite); }
    bool sorted(int i) { return plot(i).GetComponent<FakeYSort>()->enabled(); }
    int stage(int i) { return plot(i).GetComponent<Interactable2D>()->CurrentStageIndex(); }
    /// Which of the three labels are active: "P", "T", "C" or a combination.
    std::string shown(int i) {
        std::string out;
        if (plot(i).Find("Plant")->activeSelf()) out += "P";
        if (plot(i).Find("Timer")->activeSelf()) out += "T";
        if (plot(i).Find("Collect")->activeSelf()) out += "C";
        return out;
    }
    WheatPlotsSystem::PlotState state(int i) { return plots().GetState(i); }

    std::string Record() { return engine().prefs().GetString("WheatPlots_Save"); }
    void StoreRecord(const std::string& json) {
        engine().prefs().SetString("WheatPlots_Save", json);
        engine().prefs().Flush();
    }
    int64_t Now() { return clock_->UtcNowTicks(); }
    /// Runs frames for `seconds` of time.
    void Run(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    Options options;
    /// Applied to the plots component before it wakes.
    std::function<void(WheatPlotsSystem&)> configure;
    /// Runs on the fresh engine before the test scene loads (process-wide services).
    std::function<void()> beforeScene;
};

}  // namespace farm::test
