#pragma once
// Records a fixed-length clip of the player's voice for one animal kind, shows its live level,
// plays it back for a preview and, on confirmation, stores it as an IMA ADPCM voice file under
// "Voices" in the private data folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "animals/ima_adpcm.h"
#include "animals/voice_animal_type.h"
#include "platform/audio.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/handle.h"

namespace farm {

class VoiceAnimalRecorder : public Component {
  public:
    static constexpr const char* kTypeName = "VoiceAnimalRecorder";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<VoiceAnimalRecorder>& d);

    /// The codec of the voice files.
    using ImaAdpcm = farm::ImaAdpcm;

    static constexpr const char* PP_HAS_LAST = "VA_HAS_LAST";
    static constexpr const char* PP_LAST_TYPE = "VA_LAST_TYPE";
    static constexpr const char* PP_LAST_PATH = "VA_LAST_PATH";
    static constexpr const char* VoicesFolder = "Voices";
    static constexpr const char* DefaultFileNamePattern = "{animal}_voice.adpcm";

    // --- settings ---
    Ref<GameObject> objectAgree;  ///< the confirm control, shown while a fresh recording exists
    VoiceAnimalType animalType = VoiceAnimalType::Dog;  ///< set by the shop
    int sampleRate = 16000;
    int durationSeconds = 3;
    float meterUpdateInterval = 0.05f;  ///< seconds; never below 0.01
    int meterWindowSamples = 1024;      ///< raised to at least 256 on creation
    Ref<AudioSource> audioSource;       ///< plays the preview; found or added on creation
    std::string saveFileNamePattern = DefaultFileNamePattern;
    int adpcmBlockSize = 256;

    /// Raised after a voice file has been written and the keys updated.
    Event<VoiceAnimalType> VoiceConfirmed;

    VoiceAnimalRecorder() = default;
    /// A clone copies the settings only: it starts idle, without a recording or listeners.
    VoiceAnimalRecorder(const VoiceAnimalRecorder& o);

    // --- read-only state ---
    bool IsRecording() const { return _isRecording; }
    float Rms01() const { return _rms01; }
    float Db() const { return _db; }
    const std::shared_ptr<AudioClip>& LastClip() const { return _lastClip; }
    const std::vector<uint8_t>& LastCompressedBytes() const { return _lastCompressedBytes; }
    const std::string& LastSavedPath() const { return _lastSavedPath; }

    // --- hooks ---
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // --- operations ---
    /// Starts a recording of `durationSeconds` for `animalType`; it ends on its own.
    void Record();
    /// Plays the fresh recording of the current `animalType`.
    void PlayPreview();
    /// Encodes the fresh recording, writes its voice file, sets the keys, raises VoiceConfirmed.
    void Confirm();
    /// Drops the fresh recording and hides the confirm control.
    void CancelOverwriteSession();

    /// The last confirmed voice from the three keys; true only when its file exists.
    bool TryGetLastConfirmed(VoiceAnimalType& type, std::string& path) const;
    /// "dog_voice.adpcm" with the default pattern.
    std::string GetVoiceFileNameFor(VoiceAnimalType type) const;
    /// Private data folder / "Voices" / file name.
    std::string GetRuntimeVoicePathFor(VoiceAnimalType type) const;
    /// A voice file as a mono clip "SavedVoice"; false (clip none) for a missing, short, foreign
    /// or damaged file.
    bool TryLoadVoiceFromPath(const std::string& path, std::shared_ptr<AudioClip>& clip) const;

  private:
    /// The scheduled end of a recording.
    void StopInternal();
    void UpdateMeter();
    /// A fresh recording exists and belongs to the current animalType.
    bool HasFreshPreview() const;
    void StopPreview();
    void DropFreshRecord();
    void SetAgreeVisible(bool visible);
    Routine PreviewRoutine(std::shared_ptr<AudioClip> clip);
    Microphone* FindMicrophone() const;

    bool _isRecording = false;
    float _rms01 = 0;
    float _db = -80;
    std::shared_ptr<AudioClip> _lastClip;
    std::vector<uint8_t> _lastCompressedBytes;
    std::string _lastSavedPath;

    std::string _device;
    std::shared_ptr<AudioClip> _micClip;
    double _nextMeterTime = 0;
    std::vector<float> _meterTmp;
    std::vector<float> _lastPcmMono;
    VoiceAnimalType _lastRecordedType = VoiceAnimalType::Dog;
    bool _hasFreshRecord = false;
    bool _overwriteSessionActive = false;
    RoutineId _previewRoutine = 0;
    RoutineId _stopInvoke = 0;
};

}  // namespace farm
