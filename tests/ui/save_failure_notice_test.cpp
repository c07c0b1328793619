// The player hears once of a save that a full or read-only disk refused.
#include <gtest/gtest.h>

#include "core/game_settings_ui.h"
#include "platform/storage.h"
#include "tests/engine/engine_fixture.h"
#include "ui/error_ui.h"
#include "ui/save_failure_notice.h"

namespace farm::test {
namespace {

// Makes real saves fail on disk and watches the error face of the overlay. The overlay is built on
// demand, so failures can come before it, after it or without it, and dir_ is the folder in which
// the stores write.
class SaveFailureNoticeTest : public EngineTest {
  protected:
    void BuildOverlay() {
        GameObject& root = engine().CreateObject("Status");
        root.SetActive(false);
        auto face = [&](const char* name) { return &engine().CreateObject(name, &root); };
        ErrorUI& ui = root.AddComponent<ErrorUI>();
        ui.objectCheck = face("Check");
        ui.objectLoading = face("Loading");
        errorFace_ = face("Error");
        ui.objectError = errorFace_;
        ui.objectCongratulation = face("Congratulation");
        ui.objectUpdate = face("Update");
        text_ = &errorFace_->AddComponent<Text>();
        ui.textError = text_;
        // The notice sits on the overlay's own root, so both wake together when the root is
        // activated.
        root.AddComponent<SaveFailureNotice>();
        root.SetActive(true);
        overlay_ = &ui;
    }
    // Puts a directory where the store needs its temporary file. The entry inside keeps it from
    // being removed as an empty directory, so saving goes on failing until AllowSaves deletes the
    // whole tree.
    void BlockSaves() { std::filesystem::create_directories(dir_.path() / "prefs.json.tmp" / "x"); }
    void AllowSaves() { std::filesystem::remove_all(dir_.path() / "prefs.json.tmp"); }
    bool FailedSave(int value) {
        // Changes a value first so that there is something to save, then waits for the write to
        // finish. True means the save failed, which is why a good save is checked with
        // ASSERT_FALSE.
        engine().prefs().SetInt("Wheat", value);
        return !engine().prefs().FlushAndWait();
    }
    bool ErrorShown() const { return errorFace_->activeSelf(); }

    ErrorUI* overlay_ = nullptr;
    GameObject* errorFace_ = nullptr;
    Text* text_ = nullptr;
};

// Follows two runs of failures. Save 1 fails and is shown, save 2 fails in the same run and stays
// silent, save 3 succeeds and ends the run, and save 4 fails and is shown again.
TEST_F(SaveFailureNoticeTest, ShownOncePerRunOfFailuresInThePlayersLanguage) {
    engine().prefs().SetInt(GameSettingsUI::KeyLang, 2);  // Spanish
    BuildOverlay();
    BlockSaves();

    ASSERT_TRUE(FailedSave(1));
    EXPECT_TRUE(ErrorShown());
    EXPECT_NE(text_->text.find("No se pudo guardar"), std::string::npos) << text_->text;

    // Closes the message first, so a second showing would be visible as the face coming back.
    overlay_->HideCheckAndReset();
    ASSERT_TRUE(FailedSave(2));
    EXPECT_FALSE(ErrorShown()) << "the same failure is not shown twice";

    AllowSaves();
    ASSERT_FALSE(FailedSave(3));
    BlockSaves();
    ASSERT_TRUE(FailedSave(4));
    EXPECT_TRUE(ErrorShown()) << "a new failure after a good save is news again";
    EXPECT_EQ(engine().prefs().GetInt("Wheat"), 4) << "the game goes on with the value in memory";
}

TEST_F(SaveFailureNoticeTest, AFailedVoiceWriteIsShownToo) {
    BuildOverlay();
    // Blocks a single voice file in the same way as the preferences, with a non-empty directory at
    // its temporary name.
    std::filesystem::create_directories(dir_.path() / "Voices" / "cow.vadp.tmp" / "x");
    // Round brackets give sixteen bytes of value 1. Braces would make a vector of the two bytes 16
    // and 1.
    const std::vector<uint8_t> bytes(16, 1);
    EXPECT_FALSE(engine().files().WriteAllAtomic("Voices/cow.vadp", bytes));
    EXPECT_TRUE(ErrorShown());
    EXPECT_NE(text_->text.find("could not be saved"), std::string::npos) << text_->text;
}

TEST_F(SaveFailureNoticeTest, WithoutAnOverlayItWaitsForOne) {
    // This notice stands on an object of its own, so it can exist before any overlay does.
    auto& notice = engine().CreateObject("Lonely").AddComponent<SaveFailureNotice>();
    BlockSaves();
    EXPECT_TRUE(FailedSave(1));
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "no status overlay"));
    // With nowhere to show it, the failure is kept as pending and tried again in later frames
    // instead of being dropped after the warning.
    EXPECT_TRUE(notice.pending());
    Frames(1);
    EXPECT_TRUE(notice.pending()) << "nothing to show it on yet";

    BuildOverlay();
    Frames(1);
    EXPECT_TRUE(ErrorShown()) << "the failure is shown once there is an overlay";
    // The overlay brings a second notice along, so this looks at the first one itself and shows
    // that its waiting failure was settled.
    EXPECT_FALSE(notice.pending());
}

TEST_F(SaveFailureNoticeTest, AFailureFromBeforeTheNoticeExistedIsShown) {
    // The first save of a start fails before the scene with the notice is built; the store
    // tells its run of failures once, to nobody.
    BlockSaves();
    ASSERT_TRUE(FailedSave(1));
    // The notice was not there to hear of the failure, so it has to find out from the store's
    // state once it exists. The frame that follows gives it the chance to show the message.
    BuildOverlay();
    Frames(1);
    EXPECT_TRUE(ErrorShown());
    EXPECT_NE(text_->text.find("could not be saved"), std::string::npos) << text_->text;
}

TEST_F(SaveFailureNoticeTest, AVoiceFailureFromBeforeTheNoticeExistedIsShown) {
    std::filesystem::create_directories(dir_.path() / "Voices" / "cow.vadp.tmp" / "x");
    const std::vector<uint8_t> bytes(16, 1);
    // Voice files go through a different store than the preferences, so an earlier failure there
    // has to be picked up separately.
    ASSERT_FALSE(engine().files().WriteAllAtomic("Voices/cow.vadp", bytes));
    BuildOverlay();
    Frames(1);
    EXPECT_TRUE(ErrorShown());
}

TEST_F(SaveFailureNoticeTest, ANoticeAfterSavingWorksAgainShowsNothing) {
    BlockSaves();
    ASSERT_TRUE(FailedSave(1));
    AllowSaves();
    // The good save ends the run of failures before the notice is built. What counts for a new
    // notice is whether saving is failing now, not whether it ever failed.
    ASSERT_FALSE(FailedSave(2));
    BuildOverlay();
    Frames(1);
    EXPECT_FALSE(ErrorShown());
}

}  // namespace
}  // namespace farm::test
