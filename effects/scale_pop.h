#pragma once
// One short pop of an object's size when something happens to it (a level gained, a thing
// bought): it swells by scalePercent and settles back over the duration, then rests.
#include "platform/game_object.h"

namespace farm {

class ScalePop : public Component {
  public:
    static constexpr const char* kTypeName = "ScalePop";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<ScalePop>& d);

    float scalePercent = 25;
    float duration = 0.35f;  ///< seconds

    ScalePop() = default;
    /// A clone copies the settings, not a pop in progress.
    ScalePop(const ScalePop& o)
        : Component(o), scalePercent(o.scalePercent), duration(o.duration) {}

    /// Starts the pop; one in progress starts over from the object's resting size.
    void Play();
    bool playing() const { return _playing; }

    void Update() override;
    void OnDisable() override;

  private:
    void Rest();

    Vec3 _restScale{1, 1, 1};
    float _elapsed = 0;
    bool _playing = false;
};

}  // namespace farm
