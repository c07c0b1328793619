#pragma once
// Gives an animal its voice: plays a clip through the animal's audio source and, while the clip is
// loud at the playback position, squashes the animal's height and shows its talking sprite. The
// volume falls off with the distance to the player and is zero while sound effects are off or a
// muting panel is open.
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace farm {

class VoiceAnimalSpeaker : public Component {
  public:
    static constexpr const char* kTypeName = "VoiceAnimalSpeaker";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<VoiceAnimalSpeaker>& d);

    // --- settings ---
    Ref<AudioSource> audioSource;        ///< found or added on creation
    Ref<SpriteRenderer> spriteRenderer;  ///< found among the children when missing
    Ref<Image> uiImage;                  ///< found among the children when missing
    SpriteRef defaultSprite;
    SpriteRef talkingSprite;
    float maxCompression = 0.18f;   ///< height × (1 − this) at full loudness
    float soundThreshold = 0.015f;  ///< RMS where squash and talking sprite begin
    float soundFullAt = 0.08f;      ///< RMS of the full squash
    float compressSpeed = 25;       ///< per second, while the squash grows
    float returnSpeed = 18;         ///< per second, while it shrinks
    int rmsSamples = 256;           ///< loudness window; clamped to 64..2048 on creation
    Ref<GameObject> volumeTarget;   ///< the listener; default: the player
    float minDistance = 1;
    float maxDistance = 15;
    float maxVolume = 1;  ///< nearest volume, and the volume left on the source when idle
    float minVolume = 0;
    float distanceCurve = 1;  ///< exponent of the fall-off

    /// Raised with the speaker once a clip has finished and the animal has sprung back.
    Event<VoiceAnimalSpeaker&> SpeakFinished;

    VoiceAnimalSpeaker() = default;
    /// A clone copies the settings; it starts idle with an empty cache.
    VoiceAnimalSpeaker(const VoiceAnimalSpeaker& o);

    bool IsSpeaking() const { return _isSpeaking; }

    void Awake() override;
    void OnDisable() override;

    /// Speaks `clip`, cutting off a running one without notification. No clip: nothing.
    void Speak(std::shared_ptr<AudioClip> clip);
    /// Back to idle at once, with notification.
    void StopSpeak();

    /// The listener's distance volume, before the sound setting and muting panels.
    float GetDistanceVolume() const;
    /// 0 while sound effects are off or a muting panel is open, else the distance volume.
    float GetCurrentAudibleVolume() const;
    /// RMS of the cached clip over the window from the playback position forward.
    float GetCurrentClipRms();
    /// One frame of a speech: volume, loudness, squash and sprite. The speak routine calls it.
    void AnimateSpeechFrame(float dt);

    float currentCompression01() const { return _compression01; }
    Vec3 baseScale() const { return _baseScale; }

  private:
    void StopSpeaking(bool notify);
    void SetDefaultVisual();
    void SetTalkingVisual();
    void CacheClipData(const std::shared_ptr<AudioClip>& clip);
    Routine SpeakRoutine(std::shared_ptr<AudioClip> clip);

    bool _isSpeaking = false;
    RoutineId _co = 0;
    Vec3 _baseScale{1, 1, 1};
    std::vector<float> _clipSamples;
    int _cachedClipSamplesCount = 0;
    std::shared_ptr<AudioClip> _cachedClip;
    float _compression01 = 0;
};

}  // namespace farm
