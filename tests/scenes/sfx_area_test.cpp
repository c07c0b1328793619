// The sound effects in the main scene: each action a player takes is heard, once and by its own
// sound; the Sound switch silences them all; nothing sounds while a voice is recorded.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "animals/animal_purchase_system.h"
#include "barn/barn_upgrade_system.h"
#include "barn/saw_mini_game.h"
#include "effects/sfx_player.h"
#include "farm/tractor_upgrade_system.h"
#include "farm/wheat_plots_system.h"
#include "farm/wheat_trade_system.h"
#include "platform/input.h"
#include "scene_fixture.h"
#include "tests/audio/audio_test_util.h"
#include "tutorial/universal_tutorial_2d.h"
#include "world/interactable_2d.h"

namespace farm::test {
namespace {

using Sound = SfxPlayer::Sound;
using PlotState = WheatPlotsSystem::PlotState;
// Sizes the count arrays and bounds the loops below. Their indexes are cast straight to Sound, so
// the sounds have to be numbered from 0 without gaps.
constexpr int kSounds = SfxPlayer::kSoundCount;

// The tests listen by counting: they read the player's started-sound counters before and after an
// action and compare. The accessors look their component up again at each call, so nothing is held
// from before a launch.
class SfxAreaTest : public SceneTest {
  protected:
    // The purse and the store of wheat go into the preferences, flushed, before Launch, so that
    // the scene starts with them already there. The video is cut to 0.2 s, about 12 frames, so a
    // rewarded one ends within the few frames a test waits.
    void LaunchRich() {
        Start();
        PreferenceStore& prefs = engine().prefs();
        prefs.SetFloat("Money", 5000);
        prefs.SetInt("Wheat", 200);
        prefs.Flush();
        services.ads.videoSeconds = 0.2f;
        Launch("en", true);
        Frames(5);
    }
    SfxPlayer& player() { return component<SfxPlayer>("Audio/Sfx"); }
    CurrencyStorage& wallet() { return component<CurrencyStorage>("Wallet"); }
    WheatPlotsSystem& plots() { return *engine().FindFirst<WheatPlotsSystem>(true); }
    // A copy of the counters at this moment, indexed by the sound's number; two such copies
    // subtracted give what was started in between.
    std::array<int, kSounds> Counts() {
        std::array<int, kSounds> c{};
        for (int i = 0; i < kSounds; ++i) c[i] = player().playedCount(static_cast<Sound>(i));
        return c;
    }
    // Gives the lowest index among the plots in `state`, or -1 when there is none. Callers have to
    // rule out -1 before they use it as a plot.
    int PlotIn(PlotState state) {
        for (int i = 0; i < static_cast<int>(plots().plots.size()); ++i)
            if (plots().GetState(i) == state) return i;
        return -1;
    }
    /// Runs `action`, gives the frame loop time to hear it, and checks that exactly `sound`
    /// started, once.
    void ExpectHeard(const char* what, Sound sound, const std::function<void()>& action) {
        SCOPED_TRACE(what);
        // Taken right before the action: a sound still to come from an earlier step would be
        // counted here, so steps outside this helper must have settled first.
        const auto before = Counts();
        action();
        Frames(6);  // a tenth of a second: past the player's repeat guard
        const auto after = Counts();
        // Looks at the other sounds too. A sale has to add 1 to MoneyIn and 0 to Tap, so a button
        // that plays the plain tap on top of its own sound fails.
        for (int i = 0; i < kSounds; ++i)
            EXPECT_EQ(after[i] - before[i], i == static_cast<int>(sound) ? 1 : 0)
                << EnumNames<Sound>::names()[i];
    }
};

// One long run in which the steps lean on each other: the plot planted first is the one that
// ripens and is harvested, and the money spent later comes from the same purse. Moving a step
// changes what the next ones find.
TEST_F(SfxAreaTest, EveryActionIsHeardOnceByItsOwnSound) {
    LaunchRich();
    ASSERT_EQ(player().totalPlayed(), 0) << "the start itself is silent";
    // A clip has to exist before its counter means anything. Its length must lie strictly between
    // 0.03 s and 1 s: long enough to be noticed, short enough to be over before the mix test below
    // measures silence.
    for (int i = 0; i < kSounds; ++i) {
        const auto& clip = player().clips[i];
        ASSERT_NE(clip, nullptr) << EnumNames<Sound>::names()[i];
        EXPECT_GT(clip->length(), 0.03f);
        EXPECT_LT(clip->length(), 1.0f);
    }

    ExpectHeard("a tap on a button without a sound of its own", Sound::Tap,
                [&] { Click("Canvas/SettingsPanel/MusicButton"); });

    // Planting needs an empty plot. If none is idle, a ripe one is harvested first, which empties
    // it; if there is neither, the assertion ends the test before -1 is used as an index.
    int plot = PlotIn(PlotState::Idle);
    if (plot < 0) {
        plot = PlotIn(PlotState::Ready);
        ASSERT_GE(plot, 0);
        ExpectHeard("a harvest", Sound::Harvest, [&] { plots().Interact(plot); });
    }
    ExpectHeard("planting", Sound::Plant, [&] { plots().Interact(plot); });
    ASSERT_EQ(plots().GetState(plot), PlotState::Growing);
    // Skipping the timer works on the selected plot, so the selection comes first. The plot is
    // Growing at this point, as asserted above; only then is there a timer to skip.
    ExpectHeard("the plot ripens", Sound::Ripe, [&] {
        plots().SelectPlot(plot);
        plots().SkipSelectedWheatTimer();
    });
    ExpectHeard("a harvest", Sound::Harvest, [&] { plots().Interact(plot); });

    // The panel is switched on directly instead of through the stall, so the sound checks that
    // follow are about the trade buttons alone.
    object("Canvas/TraderPanel").SetActive(true);
    component<InputField>("Canvas/TraderPanel/Amount/AmountInput").SetText("3");
    Frames(1);
    ExpectHeard("a sale", Sound::MoneyIn, [&] { Click("Canvas/TraderPanel/Sell/Button"); });
    ExpectHeard("wheat bought", Sound::MoneyOut, [&] { Click("Canvas/TraderPanel/Buy/Button"); });
    // Far more than the 200 wheat given at launch plus one harvest, so the sale is turned down.
    // The refusal has to replace MoneyIn, not join it.
    component<InputField>("Canvas/TraderPanel/Amount/AmountInput").SetText("99999");
    Frames(1);
    ExpectHeard("a sale of more than is held", Sound::Refusal,
                [&] { Click("Canvas/TraderPanel/Sell/Button"); });
    object("Canvas/TraderPanel").SetActive(false);

    object("Canvas/TractorPanel").SetActive(true);
    Frames(1);
    ExpectHeard("a tractor upgrade", Sound::Purchase,
                [&] { Click("Canvas/TractorPanel/Motor/BuyButton"); });
    auto& tractor = *engine().FindFirst<TractorUpgradeSystem>(true);
    // The level the loop below starts from; the loop runs until the level differs from it.
    const int phase = tractor.tractorLevel;
    // The rest of the phase: each buy is heard, the one that ends the phase as a level.
    const auto before = Counts();
    // Counts the purchases that went through, not the clicks: a click on a branch that sells
    // nothing more leaves the total as it was and adds 0.
    int buys = 0;
    // Goes round the four branches until the level rises. The limit of 50 rounds ends the loop if
    // it never does, and the level check after it then fails instead of the test hanging.
    for (int round = 0; tractor.tractorLevel == phase && round < 50; ++round)
        for (const char* branch : {"Motor", "Tires", "Gasoline", "Radiator"}) {
            // The level can rise in the middle of a round. Without this break the remaining
            // branches would be bought in the next phase, and both `buys` and the Purchase count
            // would take them in.
            if (tractor.tractorLevel != phase) break;
            const int bought = tractor.GetTotalPurchasesAcrossAllBranches();
            Click(std::string("Canvas/TractorPanel/") + branch + "/BuyButton");
            buys += tractor.GetTotalPurchasesAcrossAllBranches() != bought;
            // Longer than the player's repeat guard, so that two purchases in a row are counted as
            // two sounds and not as one.
            Frames(6);
        }
    const auto after = Counts();
    EXPECT_EQ(after[static_cast<int>(Sound::LevelUp)] - before[static_cast<int>(Sound::LevelUp)],
              1);
    // The buy that ends the phase sounds as LevelUp instead of Purchase. With 8 buys that went
    // through, 7 are heard as Purchase and 1 as LevelUp.
    EXPECT_EQ(after[static_cast<int>(Sound::Purchase)] - before[static_cast<int>(Sound::Purchase)],
              buys - 1);
    EXPECT_EQ(tractor.tractorLevel, phase + 1);
    object("Canvas/TractorPanel").SetActive(false);

    auto& shop = *engine().FindFirst<AnimalPurchaseSystem>(true);
    // An index into the animals, not a sum of money. The loop does not stop at the first match, so
    // it ends up as the last animal that is still locked and is sold for money, not for a video.
    int price = -1;
    for (int i = 0; i < static_cast<int>(shop.animals.size()); ++i)
        if (!shop.IsUnlocked(i) && !shop.animals[i]->unlockForRewardAd) price = i;
    ASSERT_GE(price, 0);
    // The shop is opened through its object in the world, then turned to the chosen animal, so
    // that the card's buy button is the one for that animal.
    component<Interactable2D>("World/Shop").Interact();
    shop.ShowAnimal(price);
    Frames(1);
    ExpectHeard("an animal bought", Sound::Purchase,
                [&] { Click("Canvas/AnimalShopPanel/Select/Card/BuyButton"); });

    // The half second of frames belongs to the action: the 0.2 s video has to run to its end
    // before the reward can sound, and the helper's own 6 frames would be too few.
    ExpectHeard("a rewarded video", Sound::Reward, [&] {
        wallet().TryAddMoneyByReward();
        Frames(30);
    });
}

TEST_F(SfxAreaTest, SawingIsHeardStrokeByStrokeThenTheRepairAndTheBarnLevel) {
    // Set before the launch, like the other fixture switches, because the test drags the saw with
    // a real pointer instead of clicking buttons.
    withPointers = true;
    LaunchRich();
    engine().FindFirst<BarnUpgradeSystem>(true)->SetAnimals(2);
    component<Interactable2D>("World/Barn").Interact();
    Frames(1);
    Click("Canvas/BarnPanel/RepairButton");
    // Lets the sound of the repair button start and pass before the counters are read, so that
    // only the sawing is measured.
    Frames(6);
    const auto& saw = component<SawMiniGame>("Canvas/SawPanel/Plank/Saw");
    // The drag starts at the middle of the saw as it stands on screen, so the press lands on it
    // wherever the layout puts it.
    const Rect r = ScreenRect("Canvas/SawPanel/Plank/Saw");
    const Vec2 rest{r.x + r.width / 2, r.y + r.height / 2};
    Input& input = engine().Get<Input>();
    const auto before = Counts();
    input.PointerDown(-1, rest);
    Frames(1);
    int frames = 0;
    // Three throws of the pointer, 400 to the right of the rest point, 400 to the left and right
    // again, each held for 30 frames. The positions are measured from `rest`, not from the last
    // one, so the second throw spans 800.
    for (float x : {400.0f, -400.0f, 400.0f}) {
        input.PointerMove(-1, {rest.x + x, rest.y});
        Frames(30);
        frames += 30;
    }
    // Released where the last move left the pointer, so letting go adds no stroke.
    input.PointerUp(-1, {rest.x + 400, rest.y});
    Frames(6);
    ASSERT_TRUE(saw.IsFullyRepaired());
    const auto after = Counts();
    const auto heard = [&](Sound s) {
        return after[static_cast<int>(s)] - before[static_cast<int>(s)];
    };
    // The cut moved on in a few of those frames; each stroke is at least 0.2 s after the last.
    EXPECT_GE(heard(Sound::Saw), 1);
    // At 60 frames a second 0.2 s is 12 frames. The three throws take 90 frames, so at most 90 /
    // 12 + 1 = 8 strokes fit, the 1 being the stroke at the very start.
    EXPECT_LE(heard(Sound::Saw), frames / 12 + 1);
    EXPECT_EQ(heard(Sound::Repaired), 1);
    EXPECT_EQ(heard(Sound::Refusal), 0);

    // The saw panel is closed and its sound given time to pass before the upgrade is measured;
    // otherwise the close would be counted with it.
    Click("Canvas/SawPanel/CloseButton");
    Frames(6);
    ExpectHeard("the barn's next level", Sound::LevelUp,
                [&] { Click("Canvas/BarnPanel/UpgradeButton"); });
    EXPECT_EQ(engine().FindFirst<BarnUpgradeSystem>(true)->CurrentBarnLevel(), 2);
}

// The tutorial has to be marked as not done before the launch, or it would not be running when the
// scene comes up.
TEST_F(SfxAreaTest, TheTutorialsNextPageIsHeard) {
    tutorialDone = false;
    Launch("en", true);
    Frames(5);
    auto& tutorial = *engine().FindFirst<UniversalTutorial2D>(true);
    ASSERT_TRUE(tutorial.isTutorialRunning());
    // Both are kept because a turn can show in either: the next text of the same step, or the
    // first text of the next step.
    const int page = tutorial.currentTextIndex(), step = tutorial.currentStepIndex();
    const int turns = player().playedCount(Sound::PageTurn);
    // The first press shows the page whole, the next turns it.
    for (int press = 0;
         press < 4 && tutorial.currentTextIndex() == page && tutorial.currentStepIndex() == step;
         ++press) {
        tutorial.OnTalkingFormPressed();
        Frames(6);
    }
    // The loop also ends after four presses without a turn; this tells the two endings apart
    // before the sounds are compared.
    ASSERT_TRUE(tutorial.currentTextIndex() != page || tutorial.currentStepIndex() != step);
    // Exactly one more, however many presses it took: the press that only completes the page must
    // not play the page's sound.
    EXPECT_EQ(player().playedCount(Sound::PageTurn), turns + 1);
}

TEST_F(SfxAreaTest, TheSoundSwitchSilencesEveryEffectAndBringsThemBack) {
    LaunchRich();
    Click("Canvas/SettingsPanel/SfxButton");
    Frames(6);
    // Read with a default of 1, so a switch that stored nothing would read as on and stop the test
    // here.
    ASSERT_FALSE(engine().prefs().GetInt("S.Sfx", 1));
    EXPECT_EQ(player().totalPlayed(), 0) << "switching off is silent";
    // Either kind of plot will do, since planting and harvesting both have a sound that the switch
    // must hold back.
    const int plot =
        PlotIn(PlotState::Idle) >= 0 ? PlotIn(PlotState::Idle) : PlotIn(PlotState::Ready);
    ASSERT_GE(plot, 0);
    plots().Interact(plot);
    Frames(6);
    Click("Canvas/SettingsPanel/MusicButton");
    // Far beyond the 5000 in the purse, so the spending is refused, which with the sound on plays
    // Refusal, as the end of this test shows.
    wallet().SpendMoney(1e9f);
    Frames(6);
    EXPECT_EQ(player().totalPlayed(), 0);
    // Silence is checked at the voices as well as in the counters: none may be playing, and each
    // is disabled.
    for (const Ref<AudioSource>& voice : player().voices) {
        ASSERT_TRUE(voice);
        EXPECT_FALSE(voice->isPlaying());
        EXPECT_FALSE(voice->isActiveAndEnabled());
    }

    // On again: the switch's own press is heard, then everything else.
    Click("Canvas/SettingsPanel/SfxButton");
    Frames(6);
    EXPECT_EQ(player().playedCount(Sound::Tap), 1);
    wallet().SpendMoney(1e9f);
    // One frame only: the effect must have started by then and, being longer than 0.03 s, must
    // still be playing when the voices are counted below.
    Frames(1);
    EXPECT_EQ(player().playedCount(Sound::Refusal), 1);
    int playing = 0;
    for (const Ref<AudioSource>& voice : player().voices) playing += voice->isPlaying();
    EXPECT_GE(playing, 1);
}

/// RMS of the mono mix of `frames` frames from `from` on.
double Rms(const RecordingOutput& out, size_t from, size_t frames) {
    double sum = 0;
    size_t n = 0;
    // Stops at the end of the recording, so a window that reaches past it is averaged over the
    // frames that exist.
    for (size_t f = from; f < std::min(out.frames(), from + frames); ++f, ++n) {
        // The two channels are averaged before squaring: 0.2 and 0.4 give 0.3.
        const double v = 0.5 * (out.At(f, 0) + out.At(f, 1));
        sum += v * v;
    }
    // A window that starts past the end of the recording holds no frames and gives 0 instead of a
    // division by zero.
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

// What a player hears, through the real mixer on a device that keeps every frame: with the music
// off, each action is followed by sound and the gaps between them are silent.
TEST_F(SfxAreaTest, EachActionCanBeHeardInTheMixAndTheGapsAreSilent) {
    LaunchRich();
    // 48000 frames a second in two channels; the window sizes below are fractions of that rate.
    auto out = std::make_shared<RecordingOutput>(48000, 2);
    engine().AddSystem(std::make_shared<AudioMixer>(out));
    // This flips the setting, so it counts on the music being on after the launch. With music
    // playing, the gaps could not be silent.
    component<GameSettingsUI>("Canvas/SettingsPanel").ToggleMusic();
    Frames(60);
    const int plot =
        PlotIn(PlotState::Idle) >= 0 ? PlotIn(PlotState::Idle) : PlotIn(PlotState::Ready);
    ASSERT_GE(plot, 0);
    // The list below begins with planting, so a ripe plot is emptied first, and the second that
    // follows keeps that harvest out of the measurements.
    if (plots().GetState(plot) == PlotState::Ready) plots().Interact(plot);
    Frames(60);
    object("Canvas/TraderPanel").SetActive(true);
    component<InputField>("Canvas/TraderPanel/Amount/AmountInput").SetText("2");
    Frames(60);

    struct Action {
        const char* what;
        std::function<void()> run;
    };
    // The order matters: the plot is planted, ripened, then harvested, and the trades need the
    // panel that the last action closes.
    const Action actions[] = {
        {"plant", [&] { plots().Interact(plot); }},
        {"ripen",
         [&] {
             plots().SelectPlot(plot);
             plots().SkipSelectedWheatTimer();
         }},
        {"harvest", [&] { plots().Interact(plot); }},
        {"sell", [&] { Click("Canvas/TraderPanel/Sell/Button"); }},
        {"buy wheat", [&] { Click("Canvas/TraderPanel/Buy/Button"); }},
        {"tap", [&] { Click("Canvas/TraderPanel/CloseButton"); }},
    };
    double loudest = 0;
    for (const Action& a : actions) {
        SCOPED_TRACE(a.what);
        // Where the recording stands as the action begins; both windows are measured from here.
        const size_t at = out->frames();
        a.run();
        Frames(60);                                      // a second: every effect has ended
        const double during = Rms(*out, at, 48000 / 5);  // the first fifth of a second
        // The last fifth of the second: frames 38400 to 48000 after the action. Anything still
        // ringing there breaks the silence between two effects.
        const double after = Rms(*out, at + 48000 * 4 / 5, 48000 / 5);
        EXPECT_GT(during, 0.01) << "nothing heard";
        EXPECT_LT(after, 1e-4) << "the sound goes on";
        // Finds the highest peak, not the average, over the whole second, on the left channel.
        for (size_t f = at; f < out->frames(); ++f)
            loudest = std::max(loudest, static_cast<double>(std::fabs(out->At(f, 0))));
    }
    // Under the animals' voices, which play up to full scale.
    EXPECT_LT(loudest, 0.5);
}

}  // namespace
}  // namespace farm::test
