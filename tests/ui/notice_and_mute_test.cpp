// Random notices and the music muting behind panels.
#include <gtest/gtest.h>

#include <set>

#include "core/game_settings_ui.h"
#include "platform/audio.h"
#include "platform/storage.h"
#include "tests/engine/engine_fixture.h"
#include "ui/global_sfx_mute_panels.h"
#include "ui/notice_ui.h"

namespace farm::test {
namespace {

// Builds a notice panel around one label. The list is passed to Build because the panel picks a
// notice as it wakes, so the list has to be there before activation.
class NoticeTest : public EngineTest {
  protected:
    NoticeUI& Build(std::vector<NoticeUI::NoticeItem> items) {
        GameObject& o = engine().CreateObject("Notice");
        o.SetActive(false);
        label = &o.AddComponent<Text>();
        NoticeUI& ui = o.AddComponent<NoticeUI>();
        ui.noticeText = label;
        ui.notices = std::move(items);
        o.SetActive(true);  // wakes: shows a notice on creation
        return ui;
    }
    Text* label = nullptr;
};

// Each item holds its texts in the order English, Russian, Spanish, Portuguese. Stored language 3
// has an empty text and must show as empty, not as the English one, while stored language 1 gives
// the English text although a Russian one is present.
TEST_F(NoticeTest, TheCurrentLanguagesTextIsShownWithoutFallback) {
    struct Case {
        int storedLanguage;
        std::string expected;
    };
    const Case cases[] = {
        {0, "Tip"}, {2, "Consejo"}, {3, ""}, {1, "Tip"}};  // Russian is never in effect
    for (const Case& c : cases) {
        // Written before Build, since the text is chosen while the panel wakes.
        engine().prefs().SetInt(GameSettingsUI::KeyLang, c.storedLanguage);
        NoticeUI& ui = Build({{"Tip", "Совет", "Consejo", ""}});
        EXPECT_EQ(label->text, c.expected) << c.storedLanguage;
        // Each case gets a panel of its own, so the old one is removed before the next is built.
        engine().Destroy(&ui.gameObject());
    }
}

TEST_F(NoticeTest, EveryNoticeOfTheListComesUp) {
    NoticeUI& ui = Build({{"a", "", "", ""}, {"b", "", "", ""}, {"c", "", "", ""}});
    std::set<std::string> seen;
    // With even, independent draws the chance of missing one of three notices in 200 tries is
    // about 3 * (2/3)^200, small enough that the random choice does not make the test flicker.
    for (int i = 0; i < 200; ++i) {
        ui.ShowRandomNotice();
        seen.insert(label->text);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(NoticeTest, AnEmptyListOrAMissingLabelLeavesThingsAlone) {
    NoticeUI& ui = Build({});
    // Set after the panel has woken, so the text can be changed only by the explicit call that
    // follows.
    label->text = "kept";
    ui.ShowRandomNotice();
    EXPECT_EQ(label->text, "kept");
    // The list is filled before the label is taken away, so the second call meets the missing
    // label with a notice ready to show. The first call met the opposite case.
    ui.notices = {{"x", "", "", ""}};
    ui.noticeText = nullptr;
    ui.ShowRandomNotice();
    EXPECT_EQ(label->text, "kept");
}

// Sets up two closed panels and two music sources for the muting component. Panels start inactive
// so that a test decides when muting begins, and Build comes separately so that a panel can be
// open before the component wakes.
class MuteTest : public EngineTest {
  protected:
    MuteTest() {
        panel1 = &engine().CreateObject("Panel1");
        panel2 = &engine().CreateObject("Panel2");
        panel1->SetActive(false);
        panel2->SetActive(false);
        musicA = &engine().CreateObject("MusicA").AddComponent<AudioSource>();
        musicB = &engine().CreateObject("MusicB").AddComponent<AudioSource>();
    }
    GlobalSfxMutePanels& Build(bool withMusic = true) {
        GameObject& o = engine().CreateObject("Mute");
        o.SetActive(false);
        auto& m = o.AddComponent<GlobalSfxMutePanels>();
        // The null entry sits between two real ones, so stopping at it would miss panel2. The
        // music list below is laid out the same way for musicB.
        m.muteWhenPanelsActive = {panel1, nullptr, panel2};
        if (withMusic) m.backgroundMusicSources = {musicA, nullptr, musicB};
        o.SetActive(true);
        return m;
    }
    GameObject* panel1 = nullptr;
    GameObject* panel2 = nullptr;
    AudioSource* musicA = nullptr;
    AudioSource* musicB = nullptr;
};

TEST_F(MuteTest, IsMutedFollowsThePanelsAtOnceAndTheMusicAfterTheFrame) {
    Build();
    EXPECT_FALSE(GlobalSfxMutePanels::IsMuted(engine()));
    panel1->SetActive(true);
    EXPECT_TRUE(GlobalSfxMutePanels::IsMuted(engine()));
    // IsMuted looks at the panels when it is called, whereas the flags on the music sources are
    // written once per frame. Between opening a panel and the end of the frame the two differ.
    EXPECT_FALSE(musicA->mute);  // applied after the frame's updates
    Frames(1);
    EXPECT_TRUE(musicA->mute);
    EXPECT_TRUE(musicB->mute);
}

TEST_F(MuteTest, TheMusicStaysMutedUntilTheLastPanelCloses) {
    Build();
    panel1->SetActive(true);
    Frames(1);
    panel2->SetActive(true);
    Frames(1);
    // panel2 is still open, so closing panel1 must not bring the music back. The flags are
    // restored when no listed panel is active any more.
    panel1->SetActive(false);
    Frames(1);
    EXPECT_TRUE(musicA->mute);
    EXPECT_TRUE(GlobalSfxMutePanels::IsMuted(engine()));
    panel2->SetActive(false);
    Frames(1);
    EXPECT_FALSE(musicA->mute);
    EXPECT_FALSE(GlobalSfxMutePanels::IsMuted(engine()));
}

TEST_F(MuteTest, AMuteThatWasOnBeforeThePanelStaysOn) {
    Build();
    // Set before the panel opens, so it belongs to the state captured when muting starts.
    // Restoring writes back musicA as off and musicB as on, instead of switching both off.
    musicB->mute = true;
    panel2->SetActive(true);
    Frames(1);
    panel2->SetActive(false);
    Frames(1);
    EXPECT_FALSE(musicA->mute);
    EXPECT_TRUE(musicB->mute);
    // A later capture reflects the flags of that time.
    musicB->mute = false;
    // Opening a panel again takes a new capture. If the first one were reused, musicB would come
    // back muted.
    panel1->SetActive(true);
    Frames(1);
    panel1->SetActive(false);
    Frames(1);
    EXPECT_FALSE(musicB->mute);
}

TEST_F(MuteTest, APanelOpenWhenEnabledMutesAtOnceAndDisablingRestores) {
    panel1->SetActive(true);
    GlobalSfxMutePanels& m = Build();
    // No frame has run since Build, so the mute comes from enabling the component. Disabling
    // restores the flags just as directly.
    EXPECT_TRUE(musicA->mute);
    m.SetEnabled(false);
    EXPECT_FALSE(musicA->mute);
    EXPECT_FALSE(musicB->mute);
}

TEST_F(MuteTest, DestroyingRestoresAndGivesUpTheInstance) {
    GlobalSfxMutePanels& m = Build();
    panel1->SetActive(true);
    Frames(1);
    // The panel is still open when the component goes, so the music must be given back by its
    // removal and not by a panel closing. IsMuted is false afterwards despite the open panel,
    // because no instance is left to ask.
    engine().Destroy(&m.gameObject());
    Frames(1);
    EXPECT_FALSE(musicA->mute);
    EXPECT_EQ(GlobalSfxMutePanels::Instance(engine()), nullptr);
    EXPECT_FALSE(GlobalSfxMutePanels::IsMuted(engine()));
}

TEST_F(MuteTest, WithoutMusicSourcesPanelsStillSilenceSoundEffects) {
    Build(false);
    panel2->SetActive(true);
    Frames(1);
    // The answer depends on the panels alone. An empty music list gives nothing to mute but does
    // not turn the check off.
    EXPECT_TRUE(GlobalSfxMutePanels::IsMuted(engine()));
}

// The duplicate wakes with a panel open, the state in which a lone component would mute at once.
// It must leave without capturing or restoring flags, and without clearing the registered
// instance.
TEST_F(MuteTest, ASecondInstanceDestroysItselfWithoutTouchingTheMusic) {
    GlobalSfxMutePanels& first = Build();
    panel1->SetActive(true);
    Build();  // the duplicate goes as soon as it wakes
    Frames(1);
    std::vector<GlobalSfxMutePanels*> live;
    engine().FindAll(live, true);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0], &first);
    EXPECT_EQ(GlobalSfxMutePanels::Instance(engine()), &first);
    EXPECT_TRUE(musicA->mute);  // the first one's mute, not undone by the duplicate leaving
    panel1->SetActive(false);
    Frames(1);
    // Also shows that the first instance captured unmuted flags. Had the duplicate muted the music
    // before that capture, it would stay muted here.
    EXPECT_FALSE(musicA->mute);
}

}  // namespace
}  // namespace farm::test
