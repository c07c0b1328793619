// The recorder's operations by name, as the panel's buttons and scripts call them.
#include "platform/operations.h"
#include "tests/animals/recorder_fixture.h"

namespace farm::test {
namespace {

// Runs the recorder's operations through their registered names with JSON array arguments and
// checks the effect on the recorder itself. Call looks up the entry in the engine's registry and
// invokes its function on the fixture's recorder; an unknown name fails with the error "unknown"
// before anything runs.
class AnimalsOperationsTest : public RecorderTest {
  protected:
    bool Call(const char* name, Json args, std::string& error) {
        const Operations::Entry* e = ops().Find(name);
        if (!e) {
            error = "unknown";
            return false;
        }
        return e->fn(*recorder, args, error);
    }
    /// What the recorder declared when the fixture added it.
    const Operations& ops() { return engine().Get<Operations>(); }
};

TEST_F(AnimalsOperationsTest, RecordPreviewConfirmAndCancelRunByName) {
    std::string error;
    ASSERT_TRUE(Call("VoiceAnimalRecorder.Record", Json::array(), error)) << error;
    EXPECT_TRUE(recorder->IsRecording());
    // 190 frames are 3 s plus ten spare frames at 60 per second, the same margin RecordWhole adds,
    // so a 3 s recording is over before the preview.
    Frames(190);
    ASSERT_TRUE(Call("VoiceAnimalRecorder.PlayPreview", Json::array(), error)) << error;
    EXPECT_TRUE(recorder->audioSource->isPlaying());
    ASSERT_TRUE(Call("VoiceAnimalRecorder.Confirm", Json::array(), error)) << error;
    EXPECT_EQ(confirmed.size(), 1u);
    ASSERT_TRUE(Call("VoiceAnimalRecorder.CancelOverwriteSession", Json::array(), error)) << error;
    EXPECT_EQ(recorder->LastClip(), nullptr);
    EXPECT_EQ(ops().Find("VoiceAnimalRecorder.Record")->typeName, "VoiceAnimalRecorder");
}

TEST_F(AnimalsOperationsTest, SetAnimalTypeTakesANameOrAValue) {
    std::string error;
    ASSERT_TRUE(Call("VoiceAnimalRecorder.SetAnimalType", Json::array({"Hedgehop"}), error));
    EXPECT_EQ(recorder->animalType, VoiceAnimalType::Hedgehop);
    ASSERT_TRUE(Call("VoiceAnimalRecorder.SetAnimalType", Json::array({14}), error));
    EXPECT_EQ(recorder->animalType, VoiceAnimalType::Elk);

    // 15 lies just past Elk's 14 and -1 below the range; the last two rows show that exactly one
    // argument is accepted.
    for (Json bad : {Json::array({"Dragon"}), Json::array({15}), Json::array({-1}), Json::array(),
                     Json::array({"Cat", "Dog"})}) {
        // Cleared on each pass, or the message of the previous bad argument would satisfy the
        // check below.
        error.clear();
        EXPECT_FALSE(Call("VoiceAnimalRecorder.SetAnimalType", bad, error)) << bad.dump();
        EXPECT_FALSE(error.empty());
    }
    // A refused call must leave the type from the last good call in place.
    EXPECT_EQ(recorder->animalType, VoiceAnimalType::Elk);
}

}  // namespace
}  // namespace farm::test
