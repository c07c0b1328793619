#include "effects/character_name_label.h"

#include "platform/engine.h"
#include "platform/operations.h"

namespace farm {

void CharacterNameLabel::Declare(Declaration<CharacterNameLabel>& d) {
    // The target is named by its scene path: a script has no other handle on an object.
    d.Operation("Init", [](CharacterNameLabel& label, const Json& args, std::string& error) {
        size_t given = 0;
        if (!Operations::CountArgs(args, 2, 2, given, error)) return false;
        std::string path, text;
        if (!Operations::Convert(args[0], path) || !Operations::Convert(args[1], text)) {
            error = "arguments are a target path and a text";
            return false;
        }
        GameObject* target = label.engine().Find(path);
        if (!target) {
            error = "no object at '" + path + "'";
            return false;
        }
        label.Init(target, std::move(text));
        return true;
    });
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
