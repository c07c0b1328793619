#pragma once
// Sways an object about the screen axis between -maxAngle and +maxAngle, one swing there and
// back every 2 / speed seconds, starting at -maxAngle.
#include "platform/game_object.h"

namespace farm {

class EndlessZRotation : public Component {
  public:
    static constexpr const char* kTypeName = "EndlessZRotation";

    float maxAngle = 20;  ///< degrees
    float speed = 1;
    bool useLocalRotation = true;

    void Awake() override;
    void Update() override;

    /// The swing's angle in degrees at `timeValue`.
    static float AngleAt(float timeValue, float maxAngle);

  private:
    Quat startRotation;
    float timeValue = 0;
};

}  // namespace farm
