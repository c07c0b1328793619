#pragma once
// Keeps a name label above a character.
#include <string>

#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class CharacterNameLabel : public Component {
  public:
    static constexpr const char* kTypeName = "CharacterNameLabel";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<CharacterNameLabel>& d);

    Ref<Text> textMesh;  ///< default: the text label on this object
    Vec3 offset{0, 1.2f, 0};

    /// Follows `target` from now on and shows `text`.
    void Init(GameObject* target, std::string text);
    void LateUpdate() override;

    GameObject* target() const { return _target.get(); }

  private:
    Ref<GameObject> _target;
};

}  // namespace farm
