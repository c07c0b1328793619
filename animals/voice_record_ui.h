#pragma once
// The recording panel's segmented level meter, lit from red (lowest) to green while the recorder
// records, and the buttons that must not be pressed meanwhile.
#include <vector>

#include "animals/voice_animal_recorder.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class VoiceRecordUI : public Component {
  public:
    static constexpr const char* kTypeName = "VoiceRecordUI";

    // --- settings ---
    Ref<VoiceAnimalRecorder> recorder;
    std::vector<Ref<Image>> segments;  ///< first = lowest
    bool useDb = true;                 ///< from Db (true) or from Rms01 (false)
    float minDb = -45;
    float maxDb = -8;
    float rmsBoost = 3;          ///< gain on Rms01 when useDb is false
    float smoothSpeed = 14;      ///< per second; 0 or less shows the raw level
    float idleAlpha = 0.25f;     ///< every segment while not recording
    float emptyAlpha = 0.15f;    ///< unlit segments while recording
    Color idleTint{1, 1, 1, 1};  ///< idle and unlit segments; its alpha is not used
    std::vector<Ref<Button>> disableWhileRecording;

    void Update() override;

    /// The level shown now, 0..1.
    float shownLevel() const { return _smoothed01; }

  private:
    float TargetLevel(const VoiceAnimalRecorder& rec) const;
    void ApplySegments(bool recording, float level);

    float _smoothed01 = 0;
    bool _prevRec = false;
};

}  // namespace farm
