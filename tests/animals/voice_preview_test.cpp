// Preview playback, the warnings of preview and confirm, and cancelling a session.
#include "tests/animals/recorder_fixture.h"

namespace farm::test {
namespace {

using Type = VoiceAnimalType;

// Checks which recording can be played or confirmed, and which warning explains a refusal. A
// recording opens a session tied to the animal type set at that time; confirming, cancelling or
// disabling closes it. Preview and confirm both compare the current type with the recorded one,
// and preview words its warning by whether a session is still open. Logged counts over the whole
// test, so repeated warnings add up.
constexpr const char* kNothingToPlay = "Nothing to play. Record this animal first.";
// Used only while a session is open; with the session closed, preview gives the message above
// instead.
constexpr const char* kNothingYet = "Nothing to play yet. Record new audio first.";
constexpr const char* kNothingToConfirm = "Nothing to confirm. Record this animal first.";
constexpr const char* kWhileRecording = "Cannot play preview while recording.";

TEST_F(RecorderTest, PreviewPlaysTheFreshRecordingToItsEnd) {
    // Four seconds of sound outlast the three-second recording, so the clip holds tone up to its
    // end.
    FeedWav(Sine(16000, 4, 300, 0.5));
    RecordWhole();
    recorder->PlayPreview();
    AudioSource* source = recorder->audioSource.get();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->name(), "RecordedVoice_Preview");
    EXPECT_EQ(source->clip()->frequency(), 16000);
    EXPECT_EQ(source->clip()->samples(), recorder->LastClip()->samples());
    EXPECT_EQ(source->clip()->data()[500], recorder->LastClip()->data()[500]);
    EXPECT_TRUE(source->isPlaying());
    // 200 frames are about 3.3 seconds, longer than the clip, so playback has to end by itself.
    Frames(200);
    EXPECT_FALSE(source->isPlaying());

    recorder->PlayPreview();
    EXPECT_TRUE(source->isPlaying()) << "a preview can be played again";
    // Cancelling also takes the clip off the source, so no dropped recording stays attached to it.
    recorder->CancelOverwriteSession();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip(), nullptr);
}

TEST_F(RecorderTest, WarningsWithoutAUsableRecording) {
    recorder->PlayPreview();
    EXPECT_EQ(Logged(LogLevel::Warning, kNothingToPlay), 1);
    recorder->Confirm();
    EXPECT_EQ(Logged(LogLevel::Warning, kNothingToConfirm), 1);

    recorder->Record();
    Frames(10);
    recorder->PlayPreview();
    EXPECT_EQ(Logged(LogLevel::Warning, kWhileRecording), 1);
    // Confirm has no message of its own for a running recording: it repeats the earlier warning,
    // which brings the count to 2.
    recorder->Confirm();
    EXPECT_EQ(Logged(LogLevel::Warning, kNothingToConfirm), 2);
    EXPECT_TRUE(confirmed.empty());
    EXPECT_FALSE(std::filesystem::exists(VoicePath("dog_voice.adpcm")));
}

TEST_F(RecorderTest, SwitchingDogToCatInAnOpenSessionMakesTheRecordingUnusable) {
    RecordWhole();
    recorder->animalType = Type::Cat;
    recorder->PlayPreview();
    EXPECT_EQ(Logged(LogLevel::Warning, kNothingYet), 1) << "the session is still open";
    recorder->Confirm();
    EXPECT_EQ(Logged(LogLevel::Warning, kNothingToConfirm), 1);
    EXPECT_TRUE(confirmed.empty());
    EXPECT_EQ(recorder->audioSource->clip(), nullptr);

    // A refused preview or confirm must not drop the recording; setting the type back makes it
    // usable again.
    recorder->animalType = Type::Dog;
    recorder->PlayPreview();
    EXPECT_TRUE(recorder->audioSource->isPlaying()) << "the recording still belongs to the dog";
}

TEST_F(RecorderTest, SwitchingDogToCatAfterConfirmingWarnsRecordThisAnimal) {
    RecordWhole();
    recorder->Confirm();
    recorder->animalType = Type::Cat;
    recorder->PlayPreview();
    EXPECT_EQ(Logged(LogLevel::Warning, kNothingToPlay), 1);
    // Confirming closed the session, so the "yet" wording must not appear, although the recording
    // was for another animal here too.
    EXPECT_EQ(Logged(LogLevel::Warning, kNothingYet), 0);
    recorder->Confirm();
    EXPECT_EQ(Logged(LogLevel::Warning, kNothingToConfirm), 1);
    EXPECT_EQ(confirmed, std::vector<Type>{Type::Dog});
}

TEST_F(RecorderTest, CancelDropsTheRecordingAndHidesTheConfirmControl) {
    RecordWhole();
    ASSERT_TRUE(agree->activeSelf());
    recorder->CancelOverwriteSession();
    EXPECT_FALSE(agree->activeSelf());
    EXPECT_EQ(recorder->LastClip(), nullptr);
    recorder->PlayPreview();
    EXPECT_EQ(Logged(LogLevel::Warning, kNothingToPlay), 1);
    recorder->Confirm();
    EXPECT_EQ(Logged(LogLevel::Warning, kNothingToConfirm), 1);
}

TEST_F(RecorderTest, ANewRecordDropsThePreviousOneFirst) {
    RecordWhole();
    recorder->Confirm();
    // Confirming keeps the compressed bytes, so the empty check below proves that Record cleared
    // them.
    ASSERT_FALSE(recorder->LastCompressedBytes().empty());
    recorder->Record();
    EXPECT_EQ(recorder->LastClip(), nullptr);
    EXPECT_TRUE(recorder->LastCompressedBytes().empty());
    EXPECT_FALSE(agree->activeSelf());
    // Disabling ends the recording just started. Without it, preview would give the warning about
    // recording in progress instead.
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    recorder->PlayPreview();
    EXPECT_EQ(Logged(LogLevel::Warning, kNothingToPlay), 1);
}

TEST_F(RecorderTest, DisablingStopsThePreviewAndDropsTheRecording) {
    RecordWhole();
    recorder->PlayPreview();
    // Proves that playback was running; otherwise the stop checked below would pass without
    // testing anything.
    ASSERT_TRUE(recorder->audioSource->isPlaying());
    recorder->SetEnabled(false);
    EXPECT_FALSE(recorder->audioSource->isPlaying());
    EXPECT_EQ(recorder->LastClip(), nullptr);
    EXPECT_FALSE(agree->activeSelf());
}

}  // namespace
}  // namespace farm::test
