#include "effects/character_name_label.h"

#include "ui/clone_refs.h"

namespace farm {

void CharacterNameLabel::RemapReferences(const std::function<GameObject*(const GameObject*)>& map) {
    RemapRef(textMesh, map);
    RemapRef(_target, map);
}

void CharacterNameLabel::Init(GameObject* target, std::string text) {
    _target = target;
    if (!textMesh) textMesh = gameObject().GetComponent<Text>();
    if (Text* label = textMesh.get()) label->text = std::move(text);
}

void CharacterNameLabel::LateUpdate() {
    // A destroyed target reads as missing: the label stays where it was.
    if (GameObject* t = _target.get()) gameObject().SetPosition(t->position() + offset);
}

}  // namespace farm
