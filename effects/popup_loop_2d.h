#pragma once
// Pulses an object's size: grows by scalePercent and back once a cycle, over and over.
#include <functional>

#include "platform/game_object.h"

namespace farm {

class PopupLoop2D : public Component {
  public:
    static constexpr const char* kTypeName = "PopupLoop2D";

    float scalePercent = 20;
    float cycleDuration = 0.6f;  ///< seconds
    /// Shape of the growth over 0..1; flat-ended ease in and out by default.
    std::function<float(float)> curve = [](float t) { return t * t * (3 - 2 * t); };

    void Awake() override;
    void Update() override;

    float phase() const { return _phase; }

  private:
    Vec3 _originScale{1, 1, 1};
    Vec3 _peakScale{1, 1, 1};
    float _phase = 0;
};

}  // namespace farm
