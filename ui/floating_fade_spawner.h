#pragma once
// Spawns a short-lived text (the "+5" of an animal's payout) that moves and fades out, then goes.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace farm {

class FloatingFadeSpawner : public Component {
  public:
    static constexpr const char* kTypeName = "FloatingFadeSpawner";

    /// The template to clone (holds a text label; may be a UI element). A hidden template is
    /// shown in its clones.
    Ref<GameObject> prefab;
    Ref<GameObject> spawnPoint;  ///< default: the spawner itself
    Ref<GameObject> parent;      ///< the clones' parent; none: the scene root
    /// Downward travel over the text's life: UI units for a UI element, world units otherwise
    /// (negative rises).
    float moveDistance = 100;
    float duration = 1;  ///< seconds

    FloatingFadeSpawner() = default;
    /// A clone copies the settings, not the texts in flight.
    FloatingFadeSpawner(const FloatingFadeSpawner& o);

    void OnDisable() override;
    void RemapReferences(const std::function<GameObject*(const GameObject*)>& map) override;

    void Spawn(std::string message);

    /// Texts in flight.
    int ActiveCount() const;

  private:
    Routine FadeRoutine(Ref<GameObject> clone);

    std::vector<Ref<GameObject>> _inFlight;
};

}  // namespace farm
