// The player hears where his microphone answer stands: a banner while he is asked, and a
// message each time a recording found the microphone refused.
#include <gtest/gtest.h>

#include "backends/headless/test_microphone.h"
#include "core/game_settings_ui.h"
#include "platform/audio.h"
#include "platform/storage.h"
#include "tests/engine/engine_fixture.h"
#include "ui/error_ui.h"
#include "ui/microphone_notice.h"

namespace farm::test {
namespace {

// Runs the microphone notice against a scripted backend. The overlay and the notice are built by
// separate calls, so a test can set the language or the permission first, or leave the overlay out
// altogether.
class MicrophoneNoticeTest : public EngineTest {
  protected:
    MicrophoneNoticeTest() {
        // The fixture keeps a share of the backend that the Microphone system works with, so a
        // later SetPermission is what the system sees on its next look.
        backend_ = std::make_shared<TestMicrophone>();
        mic_ = &engine().AddSystem(std::make_shared<Microphone>(backend_, engine().log()));
    }
    void BuildOverlay() {
        GameObject& root = engine().CreateObject("Status");
        root.SetActive(false);  // wakes with its faces in place, which it hides
        ErrorUI& ui = root.AddComponent<ErrorUI>();
        // The error and notice faces are children of the Check object, so a face is visible to the
        // player just when Check is active as well.
        ui.objectCheck = &engine().CreateObject("Check", &root);
        errorFace_ = &engine().CreateObject("Error", ui.objectCheck.get());
        ui.objectError = errorFace_;
        ui.textError = &errorFace_->AddComponent<Text>();
        noticeFace_ = &engine().CreateObject("Notice", ui.objectCheck.get());
        ui.objectNotice = noticeFace_;
        text_ = &noticeFace_->AddComponent<Text>();
        ui.textNotice = text_;
        overlay_ = &ui;
        root.SetActive(true);
    }
    MicrophoneNotice& BuildNotice() {
        GameObject& holder = engine().CreateObject("MicrophoneNotice");
        // Kept inactive while askingBanner is assigned, so the component wakes with its banner
        // already in place.
        holder.SetActive(false);
        banner_ = &engine().CreateObject("AskingBanner", &holder);
        auto& notice = holder.AddComponent<MicrophoneNotice>();
        notice.askingBanner = banner_;
        holder.SetActive(true);
        return notice;
    }
    /// The refusal is told as a notice, never under the error's title.
    bool NoticeShown() const {
        // activeInHierarchy also takes in the parents, so a face left active under a hidden Check
        // does not count as shown. The expectation runs on each call, which makes every use of
        // this helper check the error face too. It reads both face pointers, so BuildOverlay has
        // to come first.
        EXPECT_FALSE(errorFace_->activeInHierarchy()) << "a refusal is no error";
        return noticeFace_->activeInHierarchy();
    }

    std::shared_ptr<TestMicrophone> backend_;
    Microphone* mic_ = nullptr;
    ErrorUI* overlay_ = nullptr;
    GameObject* errorFace_ = nullptr;
    GameObject* noticeFace_ = nullptr;
    GameObject* banner_ = nullptr;
    Text* text_ = nullptr;
};

// Walks one notice through a chain of permission changes. Pending is entered twice and left once
// through Granted and once back to NotAsked, so the banner must follow the present state and not
// just the first question.
TEST_F(MicrophoneNoticeTest, TheBannerShowsExactlyWhileThePlayerIsAsked) {
    BuildOverlay();
    MicrophoneNotice& notice = BuildNotice();
    struct Step {
        MicrophonePermission permission;
        bool banner;
    };
    const Step steps[] = {{MicrophonePermission::NotAsked, false},
                          {MicrophonePermission::Pending, true},
                          {MicrophonePermission::Granted, false},
                          {MicrophonePermission::Pending, true},
                          {MicrophonePermission::NotAsked, false}};
    for (const Step& step : steps) {
        backend_->SetPermission(step.permission);
        Frames(1);
        EXPECT_EQ(banner_->activeSelf(), step.banner) << PermissionName(step.permission);
    }
    EXPECT_FALSE(NoticeShown()) << "asking and allowing tells nothing";
    EXPECT_EQ(notice.refusalsShown(), 0);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Info, "asking the player to allow"));
}

TEST_F(MicrophoneNoticeTest, ARefusalAtTheQuestionIsToldInThePlayersLanguage) {
    // Stored before the overlay and the notice are built, so the language is in place when they
    // wake.
    engine().prefs().SetInt(GameSettingsUI::KeyLang, 3);  // Portuguese
    BuildOverlay();
    MicrophoneNotice& notice = BuildNotice();
    backend_->SetPermission(MicrophonePermission::Pending);
    Frames(1);
    // Going from Pending to Denied is enough to raise the message. No call to devices() is needed
    // on this path, unlike a refusal that was already there at the start.
    backend_->SetPermission(MicrophonePermission::Denied);
    Frames(1);
    EXPECT_FALSE(banner_->activeSelf());
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(text_->text, notice.refusedMessage.pt);
    EXPECT_EQ(notice.refusalsShown(), 1);
}

TEST_F(MicrophoneNoticeTest, EveryAskThatIsRefusedIsToldOnceTheMessageIsGone) {
    // Denied before the notice exists, so the notice sees no change from Pending to Denied. Two
    // idle frames must then pass without a message.
    backend_->SetPermission(MicrophonePermission::Denied);
    BuildOverlay();
    MicrophoneNotice& notice = BuildNotice();
    Frames(2);
    EXPECT_FALSE(NoticeShown()) << "a refusal remembered from before is told when the player tries";

    // Asking for the devices is what counts as an attempt to record. The refused microphone
    // answers with an empty list, and the notice picks the attempt up in the following frame.
    EXPECT_TRUE(mic_->devices().empty());  // the recorder's press
    Frames(1);
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(text_->text, notice.refusedMessage.en);

    mic_->devices();  // the wheat panel asking again on a resume, the message still up
    Frames(1);
    // An attempt made while the message is still up is not counted, so the number stays at 1
    // instead of becoming 2.
    EXPECT_EQ(notice.refusalsShown(), 1);

    // Closing the message makes room for the next one. The attempt after it raises the count from
    // 1 to 2.
    overlay_->HideCheckAndReset();
    mic_->devices();
    Frames(1);
    EXPECT_TRUE(NoticeShown()) << "a new press after the player read the message";
    EXPECT_EQ(notice.refusalsShown(), 2);
}

TEST_F(MicrophoneNoticeTest, WithoutAnOverlayTheRefusalIsLogged) {
    // The overlay is left out here, so the face pointers stay null and the outcome is read from
    // the counter and the log instead of NoticeShown.
    MicrophoneNotice& notice = BuildNotice();
    backend_->SetPermission(MicrophonePermission::Denied);
    mic_->devices();
    Frames(1);
    // A refusal that reached no overlay does not count as shown.
    EXPECT_EQ(notice.refusalsShown(), 0);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "no status overlay"));
}

}  // namespace
}  // namespace farm::test
