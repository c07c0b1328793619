#pragma once
// Spawns a short-lived text (the "+5" of an animal's payout) that moves and fades out, then hides.
// Finished texts wait hidden for the next spawn: a steady stream of payouts allocates nothing.
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class FloatingFadeSpawner : public Component {
  public:
    static constexpr const char* kTypeName = "FloatingFadeSpawner";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<FloatingFadeSpawner>& d);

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

    void LateUpdate() override;
    void OnDisable() override;

    void Spawn(std::string message);

    /// Texts in flight.
    int ActiveCount() const;

  private:
    struct Floating {
        Ref<GameObject> object;
        const GameObject* source = nullptr;  ///< the template it was cloned from
        const GameObject* under = nullptr;   ///< the parent it was made under
        std::vector<Ref<Graphic>> graphics;
        Vec3 start, end;
        float elapsed = 0;
        int64_t spawnFrame = 0;
        bool ui = false;
        bool flying = false;
    };
    Floating* Idle(const GameObject* source);
    void Step(Floating& f);

    std::vector<Floating> _texts;  ///< in flight and idle; grows to the most ever in flight
};

}  // namespace farm
