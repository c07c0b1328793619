// The speaking animal: playback, squash, talking sprite, distance volume and its notifications.
#include <gtest/gtest.h>

#include <cmath>

#include "animals/voice_animal_speaker.h"
#include "core/game_settings_ui.h"
#include "platform/storage.h"
#include "tests/engine/engine_fixture.h"
#include "ui/global_sfx_mute_panels.h"

namespace farm::test {
namespace {

// The constant is both the clips' frequency and the frames made per second, so kRate / 2 passed to
// SetTimeSamples means half a second in.
constexpr int kRate = 16000;

SpriteRef NamedSprite(const char* name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}

/// A clip of `seconds` whose every value is `value`; the second half is `secondHalf` when given.
std::shared_ptr<AudioClip> Constant(float seconds, float value, int channels = 1,
                                    float secondHalf = -1) {
    // A negative secondHalf means that none was given, which leaves 0 free to ask for a silent
    // second half.
    const int frames = static_cast<int>(seconds * kRate);
    auto clip = AudioClip::Create("voice", frames, channels, kRate);
    std::span<float> data = clip->data();
    // The span holds frames times channels interleaved values. One second of stereo is 32000
    // values, so the second half starts at value 16000, which is frame 8000.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (secondHalf >= 0 && i >= data.size() / 2) ? secondHalf : value;
    return clip;
}

// Holds one animal with its renderer and speaker, ready to speak. Each finish notification appends
// its unscaled time to finishedAt, so the tests can check both how many arrived and when. A test
// drives the speaker with Speak, lets time pass with Frames, then reads the sprite and the height.
class SpeakerTest : public EngineTest {
  protected:
    SpeakerTest() {
        animal = &engine().CreateObject("Dog");
        animal->SetActive(false);  // wired first, then woken
        // The axes differ so that a squash of the height can't be mistaken for a change of width.
        // The scale has to be set before waking, because the speaker takes its base scale on
        // creation.
        animal->SetLocalScale({2, 3, 1});
        renderer = &animal->AddComponent<SpriteRenderer>();
        speaker = &animal->AddComponent<VoiceAnimalSpeaker>();
        speaker->defaultSprite = NamedSprite("animal_dog");
        speaker->talkingSprite = NamedSprite("animal_dog_talk");
        animal->SetActive(true);
        speaker->SpeakFinished.Add([this](VoiceAnimalSpeaker& s) {
            EXPECT_EQ(&s, speaker);
            finishedAt.push_back(engine().time().unscaledTime);
        });
    }
    std::string SpriteShown() const { return renderer->sprite ? renderer->sprite->name : ""; }
    float Height() const { return animal->localScale().y; }

    GameObject* animal = nullptr;
    SpriteRenderer* renderer = nullptr;
    VoiceAnimalSpeaker* speaker = nullptr;
    std::vector<double> finishedAt;
};

TEST_F(SpeakerTest, CreationFindsTheSourceAndRendererAndShowsTheDefaultSprite) {
    // The fixture adds no AudioSource itself, so the one found here was put there by the speaker.
    AudioSource* source = speaker->audioSource.get();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source, animal->GetComponent<AudioSource>());
    EXPECT_FALSE(source->loop);
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_EQ(speaker->spriteRenderer.get(), renderer);
    EXPECT_EQ(SpriteShown(), "animal_dog");
    EXPECT_EQ(speaker->baseScale(), Vec3(2, 3, 1));
}

TEST_F(SpeakerTest, TheLoudnessWindowIsClampedOnCreation) {
    struct Case {
        int given, expected;
    };
    for (Case c : {Case{10, 64}, Case{5000, 2048}, Case{300, 300}}) {
        GameObject& o = engine().CreateObject("Other");
        // The object stays inactive until rmsSamples is set, since the clamp runs on creation and
        // would otherwise see the default.
        o.SetActive(false);
        auto& s = o.AddComponent<VoiceAnimalSpeaker>();
        s.rmsSamples = c.given;
        o.SetActive(true);
        EXPECT_EQ(s.rmsSamples, c.expected);
    }
}

TEST_F(SpeakerTest, ASilentClipKeepsTheAnimalStillAndFinishesAfterTheSpringBack) {
    // A level of 0.001 is under the default sound threshold, so neither the sprite nor the height
    // may move in any frame.
    speaker->Speak(Constant(0.5f, 0.001f));
    EXPECT_TRUE(speaker->IsSpeaking());
    EXPECT_TRUE(speaker->audioSource->isPlaying());
    double clipEnd = -1;
    // The clip lasts about 30 frames, so 60 leave room for the spring-back, and the loop still
    // ends if the notification never comes.
    for (int i = 0; i < 60 && finishedAt.empty(); ++i) {
        Frames(1);
        EXPECT_EQ(SpriteShown(), "animal_dog");
        EXPECT_FLOAT_EQ(Height(), 3);
        if (clipEnd < 0 && !speaker->audioSource->isPlaying())
            clipEnd = engine().time().unscaledTime;
    }
    ASSERT_EQ(finishedAt.size(), 1u);
    // The notification waits for the 0.06 s spring-back even though nothing was squashed. Frames
    // are 1/60 s long, so it can only land on a frame boundary, hence the two frames of slack
    // above.
    EXPECT_GE(finishedAt[0] - clipEnd, 0.06 - 1e-6);
    EXPECT_LT(finishedAt[0] - clipEnd, 0.06 + 2.0 / 60);
    EXPECT_FALSE(speaker->IsSpeaking());
    EXPECT_FLOAT_EQ(speaker->audioSource->volume(), 1);
}

TEST_F(SpeakerTest, ALoudClipSquashesTowardTheFullCompressionAtItsRatesAndSpringsBack) {
    speaker->Speak(Constant(1.0f, 0.5f));  // RMS 0.5, beyond the full point
    // The first step runs in the frame of the call with that frame's time (none yet).
    Frames(1);
    // The squash closes a share 1 - exp(-rate * dt) of the gap to its target in each step. At rate
    // 25 and 1/60 s that is about 0.341, so the height becomes 3 * (1 - 0.341 * 0.18), about
    // 2.816.
    const float k = 1 - std::exp(-25.0f / 60);
    EXPECT_EQ(SpriteShown(), "animal_dog_talk");
    EXPECT_NEAR(speaker->currentCompression01(), k, 1e-4);
    EXPECT_NEAR(Height(), 3 * (1 - k * 0.18f), 1e-4);
    EXPECT_FLOAT_EQ(animal->localScale().x, 2);  // only the height changes
    Frames(30);
    EXPECT_NEAR(Height(), 3 * 0.82f, 1e-3);
    Frames(40);  // past the end of the clip and the 0.06 s spring-back
    EXPECT_FLOAT_EQ(Height(), 3);
    EXPECT_EQ(SpriteShown(), "animal_dog");
    EXPECT_EQ(finishedAt.size(), 1u);
}

TEST_F(SpeakerTest, TheSquashRelaxesAtTheReturnRateWhenTheClipGoesQuiet) {
    speaker->Speak(Constant(2.0f, 0.5f, 1, 0.0f));  // loud first second, then silence
    // This stops one frame short of the change to silence at one second, when the squash has all
    // but reached its target.
    Frames(59);
    const float before = speaker->currentCompression01();
    ASSERT_GT(before, 0.99f);
    Frames(3);  // into the silent half
    // The baseline is taken once the window is wholly silent, so the next frame is a pure decay
    // step. At the return rate of 18 it keeps exp(-0.3), about 0.741, of the squash.
    const float c1 = speaker->currentCompression01();
    Frames(1);
    EXPECT_NEAR(speaker->currentCompression01(), c1 * std::exp(-18.0f / 60), 1e-4);
    EXPECT_EQ(SpriteShown(), "animal_dog");
}

TEST_F(SpeakerTest, LoudnessExactlyAtTheThresholdTalksWithoutSquash) {
    speaker->soundThreshold = 0.25f;  // exact in binary, so the RMS equals it
    speaker->Speak(Constant(0.5f, 0.25f));
    Frames(3);
    // The sprite test includes equality, while the squash is measured from the threshold upward
    // and so has a target of 0 here.
    EXPECT_EQ(SpriteShown(), "animal_dog_talk");
    EXPECT_FLOAT_EQ(speaker->currentCompression01(), 0);
}

TEST_F(SpeakerTest, AFullPointBelowTheThresholdGivesANearStep) {
    speaker->soundThreshold = 0.25f;
    // Full minus threshold is -0.15 here. Used as a divisor as it stands, it would turn the target
    // negative, so the speaker has to treat such a span as a tiny positive one.
    speaker->soundFullAt = 0.1f;
    speaker->Speak(Constant(0.5f, 0.2505f));  // 0.0005 over the threshold: a full target
    Frames(1);
    EXPECT_NEAR(speaker->currentCompression01(), 1 - std::exp(-25.0f / 60), 1e-3);
}

TEST_F(SpeakerTest, TheWindowStartsAtThePlaybackPositionInInterleavedValues) {
    speaker->rmsSamples = 256;
    speaker->Speak(Constant(1.0f, 0.0f, 2, 0.4f));  // stereo: silent first half, loud second
    EXPECT_FLOAT_EQ(speaker->GetCurrentClipRms(), 0);
    speaker->audioSource->SetTimeSamples(kRate / 2);  // frame index × 2 channels = the half
    EXPECT_NEAR(speaker->GetCurrentClipRms(), 0.4f, 1e-5);
    // The window counts values, not frames, so 256 values cover 128 stereo frames. Starting 64
    // frames early gives 128 silent and 128 loud values, and the mean square halves: 0.4 *
    // sqrt(0.5), about 0.283.
    speaker->audioSource->SetTimeSamples(kRate / 2 - 64);  // half of the window in each part
    EXPECT_NEAR(speaker->GetCurrentClipRms(), 0.4f * std::sqrt(0.5f), 1e-5);
}

TEST_F(SpeakerTest, WithSoundEffectsOffTheClipPlaysSilentlyAndStillAnimates) {
    engine().prefs().SetInt(GameSettingsUI::KeySfx, 0);
    speaker->Speak(Constant(1.0f, 0.5f));
    Frames(5);
    EXPECT_TRUE(speaker->audioSource->isPlaying());
    EXPECT_FLOAT_EQ(speaker->audioSource->volume(), 0);
    // Loudness is read from the clip's data and not from what is heard, so a volume of 0 doesn't
    // stop the animation.
    EXPECT_EQ(SpriteShown(), "animal_dog_talk");
    EXPECT_LT(Height(), 3);
}

TEST_F(SpeakerTest, AMutingPanelOpenedDuringTheClipSilencesIt) {
    GameObject& panel = engine().CreateObject("Shop");
    panel.SetActive(false);
    engine().CreateObject("Mute").AddComponent<GlobalSfxMutePanels>().muteWhenPanelsActive = {
        &panel};
    speaker->Speak(Constant(1.0f, 0.5f));
    Frames(2);
    EXPECT_FLOAT_EQ(speaker->audioSource->volume(), 1);
    panel.SetActive(true);
    // The volume is worked out again during playback, so one frame is enough for a panel to mute
    // or unmute a running clip.
    Frames(1);
    EXPECT_FLOAT_EQ(speaker->audioSource->volume(), 0);
    panel.SetActive(false);
    Frames(1);
    EXPECT_FLOAT_EQ(speaker->audioSource->volume(), 1);
}

TEST_F(SpeakerTest, TheVolumeFallsOffWithTheListenersDistance) {
    GameObject& player = engine().CreateObject("Player");
    speaker->volumeTarget = &player;
    struct Case {
        Vec3 at;
        float curve, minD, maxD, expected;
    };
    // The animal stays at the origin, so each position gives the distance directly. With t =
    // (distance - min) / (max - min) held to 0..1, the volume is 1 - t^curve: at 8 in the range 1
    // to 15, t is 7 / 14 and the volume 0.5.
    const Case cases[] = {
        {{0.5f, 0, 0}, 1, 1, 15, 1},  {{8, 0, 0}, 1, 1, 15, 0.5f},
        {{20, 0, 0}, 1, 1, 15, 0},    {{0, 0, 8}, 1, 1, 15, 0.5f},  // all three axes count
        {{8, 0, 0}, 2, 1, 15, 0.75f},                               // t 0.5 squared
        {{8, 0, 0}, 1, 5, 5, 1},                                    // no range: the nearest volume
    };
    for (const Case& c : cases) {
        player.SetLocalPosition(c.at);
        speaker->distanceCurve = c.curve;
        speaker->minDistance = c.minD;
        speaker->maxDistance = c.maxD;
        EXPECT_NEAR(speaker->GetDistanceVolume(), c.expected, 1e-5) << c.at.x << "," << c.at.z;
    }
    speaker->volumeTarget = nullptr;
    EXPECT_FLOAT_EQ(speaker->GetDistanceVolume(), 1);
}

TEST_F(SpeakerTest, WalkingAwayDuringTheClipLowersItsVolume) {
    GameObject& player = engine().CreateObject("Player");
    speaker->volumeTarget = &player;
    speaker->Speak(Constant(1.0f, 0.5f));
    Frames(1);
    EXPECT_FLOAT_EQ(speaker->audioSource->volume(), 1);
    // The speaker's default range and curve are in use here, and they give half volume at distance
    // 8.
    player.SetLocalPosition({8, 0, 0});
    Frames(1);
    EXPECT_NEAR(speaker->audioSource->volume(), 0.5f, 1e-5);
}

TEST_F(SpeakerTest, ThePlayerTaggedObjectIsTheDefaultListener) {
    GameObject& player = engine().CreateObject("Hero");
    // The tag must be in place before the Cat's speaker is added, because the listener is looked
    // up on creation.
    player.tag = "Player";
    GameObject& o = engine().CreateObject("Cat");
    auto& s = o.AddComponent<VoiceAnimalSpeaker>();
    EXPECT_EQ(s.volumeTarget.get(), &player);
}

TEST_F(SpeakerTest, SpeakingAgainCutsTheFirstClipWithoutItsNotification) {
    auto first = Constant(1.0f, 0.5f);
    auto second = Constant(0.3f, 0.5f);
    speaker->Speak(first);
    Frames(10);
    speaker->Speak(second);
    EXPECT_EQ(speaker->audioSource->clip(), second);
    // Reset before the new clip: its squash starts again from nothing with one step.
    EXPECT_NEAR(speaker->currentCompression01(), 1 - std::exp(-25.0f / 60), 1e-4);
    // These 90 frames run past the point where the first clip would have ended as well, so a late
    // notification from it would show up as a second entry.
    Frames(90);
    EXPECT_EQ(finishedAt.size(), 1u);
}

TEST_F(SpeakerTest, StopSpeakResetsAtOnceAndNotifies) {
    speaker->Speak(Constant(1.0f, 0.5f));
    Frames(10);
    speaker->StopSpeak();
    EXPECT_FALSE(speaker->IsSpeaking());
    EXPECT_FALSE(speaker->audioSource->isPlaying());
    EXPECT_FLOAT_EQ(Height(), 3);
    EXPECT_EQ(SpriteShown(), "animal_dog");
    // No frame has passed since StopSpeak, so the notification comes from within the call, without
    // the spring-back wait.
    EXPECT_EQ(finishedAt.size(), 1u);
    Frames(80);
    EXPECT_EQ(finishedAt.size(), 1u);
}

TEST_F(SpeakerTest, DisablingReturnsToIdleWithoutNotification) {
    speaker->Speak(Constant(1.0f, 0.5f));
    Frames(10);
    // Unlike StopSpeak, disabling resets the animal but leaves listeners uninformed. Code that
    // waits for SpeakFinished won't hear of it.
    speaker->SetEnabled(false);
    EXPECT_FALSE(speaker->IsSpeaking());
    EXPECT_FLOAT_EQ(Height(), 3);
    Frames(80);
    EXPECT_TRUE(finishedAt.empty());
}

TEST_F(SpeakerTest, NoClipDoesNothingAndMissingSpritesOnlySkipTheSwap) {
    speaker->Speak(nullptr);
    EXPECT_FALSE(speaker->IsSpeaking());
    speaker->talkingSprite = nullptr;
    speaker->Speak(Constant(1.0f, 0.5f));
    Frames(20);
    EXPECT_EQ(SpriteShown(), "animal_dog");
    // Only the sprite swap depends on talkingSprite; the squash goes on without it.
    EXPECT_LT(Height(), 3);
}

TEST_F(SpeakerTest, TheSameClipSpokenAgainReusesItsCache) {
    auto clip = Constant(0.2f, 0.5f);
    speaker->Speak(clip);
    Frames(30);
    clip->data()[0] = 0.9f;  // a changed clip is not re-read while it is the same one
    speaker->Speak(clip);
    speaker->audioSource->SetTimeSamples(0);
    // The smallest window makes the changed first value count. Had the clip been read again, the
    // RMS would be about 0.509, far outside the tolerance.
    speaker->rmsSamples = 64;
    EXPECT_NEAR(speaker->GetCurrentClipRms(), 0.5f, 1e-6);
}

}  // namespace
}  // namespace farm::test
