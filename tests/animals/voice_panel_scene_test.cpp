// The recording panel as the main scene builds it, driven through its buttons.
#include "animals/voice_record_ui.h"
#include "platform/operations.h"
#include "scenes/game_scenes.h"
#include "tests/animals/recorder_fixture.h"
#include "world/interactable_2d.h"

namespace farm::test {
namespace {

// Drives the recording panel as a player would: each test loads the full main scene, presses
// buttons found by path and reads the result from scene objects, components and preferences. The
// way in runs from the shop's interaction to the buy button, which opens the panel; record,
// preview and confirm follow in that order. The fake microphone joins the engine before the scene
// loads, and the scenes must be registered before "MainScene" can be loaded by name.
class VoicePanelSceneTest : public EngineTest {
  protected:
    VoicePanelSceneTest() {
        mic = std::make_shared<TestMicrophone>();
        engine().AddSystem(std::make_shared<Microphone>(mic, engine().log()));
        RegisterGameScenes(engine());
        engine().LoadScene("MainScene");
        Frames(1);
    }
    GameObject* Find(const char* path) { return engine().Find(path); }
    // ASSERT_NE leaves only this helper. After a missing path or button the calling test goes on,
    // just without the click.
    void Click(const char* path) {
        GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_NE(o->GetComponent<Button>(), nullptr) << path;
        o->GetComponent<Button>()->Click();
    }
    /// The dog is owned from the start: at the shop on the farm, the main button opens its
    /// recording panel.
    void OpenRecorderFromTheShop() {
        Find("World/Shop")->GetComponent<Interactable2D>()->Interact();
        Click("Canvas/AnimalShopPanel/Select/Card/BuyButton");
    }
    std::shared_ptr<TestMicrophone> mic;
};

TEST_F(VoicePanelSceneTest, ThePanelStartsHiddenAndTheShopOpensItForTheOwnedDog) {
    GameObject* panel = Find("Canvas/VoiceRecordPanel");
    ASSERT_NE(panel, nullptr);
    // Find reaches inactive objects too, so the paths below can be checked while the panel is
    // hidden.
    EXPECT_FALSE(panel->activeSelf());
    for (const char* path :
         {"Canvas/VoiceRecordPanel/Title", "Canvas/VoiceRecordPanel/RecordButton",
          "Canvas/VoiceRecordPanel/PreviewButton",
          "Canvas/VoiceRecordPanel/objectAgree/ConfirmButton"})
        EXPECT_NE(Find(path), nullptr) << path;
    EXPECT_FALSE(engine().log().Contains(LogLevel::Error, "Wiring"));
    OpenRecorderFromTheShop();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(Find("Canvas/AnimalShopPanel")->activeSelf());
    EXPECT_FALSE(Find("Canvas/VoiceRecordPanel/objectAgree")->activeSelf());
}

TEST_F(VoicePanelSceneTest, ThePanelRecordsPreviewsAndConfirmsThroughItsButtons) {
    OpenRecorderFromTheShop();
    Frames(1);
    auto* recorder = Find("VoiceRecorder")->GetComponent<VoiceAnimalRecorder>();
    auto* ui = Find("Canvas/VoiceRecordPanel")->GetComponent<VoiceRecordUI>();
    ASSERT_NE(recorder, nullptr);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->segments.size(), 10u);
    EXPECT_EQ(ui->recorder.get(), recorder);
    EXPECT_EQ(recorder->audioSource.get(), Find("VoiceRecorder")->GetComponent<AudioSource>());

    Click("Canvas/VoiceRecordPanel/RecordButton");
    EXPECT_TRUE(recorder->IsRecording());
    // The panel sets its buttons while frames run, not inside the click, so frames must pass
    // before interactable is read.
    Frames(2);
    EXPECT_FALSE(
        Find("Canvas/VoiceRecordPanel/RecordButton")->GetComponent<Button>()->interactable);
    EXPECT_FALSE(
        Find("Canvas/VoiceRecordPanel/PreviewButton")->GetComponent<Button>()->interactable);
    // With the two frames above this makes 192, or 3.2 seconds at 60 frames a second: just past
    // the three-second recording limit.
    Frames(190);
    EXPECT_TRUE(Find("Canvas/VoiceRecordPanel/objectAgree")->activeSelf());
    EXPECT_TRUE(Find("Canvas/VoiceRecordPanel/RecordButton")->GetComponent<Button>()->interactable);

    Click("Canvas/VoiceRecordPanel/PreviewButton");
    EXPECT_TRUE(recorder->audioSource->isPlaying());
    Click("Canvas/VoiceRecordPanel/objectAgree/ConfirmButton");
    // Confirming through the button must reach storage, not only change the panel.
    EXPECT_EQ(engine().prefs().GetInt("VA_HAS_LAST"), 1);
    EXPECT_EQ(engine().prefs().GetString("VA_LAST_PATH"),
              (engine().files().Root() / "Voices" / "dog_voice.adpcm").string());
}

}  // namespace
}  // namespace farm::test
