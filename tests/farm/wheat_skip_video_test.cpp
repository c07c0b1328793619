// The wheat timer's skip with the desktop build's rewarded videos behind the real ad mediator:
// only a video watched to its end ripens the plot; every other outcome leaves it growing.
#include "backends/local/local_services.h"
#include "platform/ui.h"
#include "plots_fixture.h"
#include "scenes/rewarded_video_look.h"
#include "services/ad_mediator.h"

namespace farm::test {
namespace {

using State = WheatPlotsSystem::PlotState;

class WheatSkipVideoTest : public PlotsTest {
  protected:
    void LaunchWithVideos(LocalAdsOptions ads) {
        beforeScene = [this, ads] {
            LocalServicesOptions options;
            options.ads = ads;
            InstallLocalServices(engine(), options);
            InstallRewardedVideoLook(engine());
            engine().CreateObject("AdMediator").AddComponent<AdMediator>();
            Frames(2);
        };
        Launch();
        ASSERT_TRUE(AdMediator::Instance(engine()) &&
                    AdMediator::Instance(engine())->isInitialized());
    }
    bool Logged(const std::string& text) {
        for (const LogLine& line : engine().log().Lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(WheatSkipVideoTest, OnlyAVideoWatchedToItsEndRipensTheSelectedPlot) {
    struct Case {
        const char* what;
        LocalAdsOptions ads;
        const char* logged;  ///< a line of the mediator's that tells the outcome
        State after;
    };
    LocalAdsOptions closed;
    closed.closeEarly = true;
    LocalAdsOptions failing;
    failing.showFails = true;
    LocalAdsOptions none;
    none.available = false;
    const Case cases[] = {
        {"watched", {}, "[Rewarded] Видео открыто.", State::Ready},
        {"closed early", closed, "[Rewarded] Видео открыто.", State::Growing},
        {"failed to show", failing, "[Rewarded] Ошибка показа: ", State::Growing},
        {"none available", none, "[Rewarded] Видео ещё недоступно.", State::Growing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchWithVideos(c.ads);
        const float money = wallet().Money();
        plots().Interact(0);
        ASSERT_EQ(state(0), State::Growing);
        plots().OpenSelectedWheatTimer();
        plots().TrySkipSelectedWheatTimerByReward();
        Run(6);  // past the end of a 5 s video
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(state(0), c.after);
        EXPECT_EQ(panel().activeSelf(), c.after != State::Ready) << "a skip closes the panel";
        EXPECT_EQ(wallet().Money(), money - plots().GetPlantPrice(0)) << "only the planting paid";
        EXPECT_EQ(engine().Find("RewardedVideo"), nullptr) << "no video left on screen";
        // The plot is harvested or left to grow; the next case starts a fresh run.
        plots().CloseWheatTimer();
        Run(61);
        plots().Interact(0);
    }
}

}  // namespace
}  // namespace farm::test
