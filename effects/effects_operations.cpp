#include "effects/effects_operations.h"

#include <string>

#include "effects/character_name_label.h"

namespace farm {

void RegisterEffectsOperations(Operations& ops) {
    // The target is named by its scene path: a script has no other handle on an object.
    ops.AddFor<CharacterNameLabel>("Init", [](Component& c, const Json& args, std::string& error) {
        size_t given = 0;
        if (!Operations::CountArgs(args, 2, 2, given, error)) return false;
        std::string path, text;
        if (!Operations::Convert(args[0], path) || !Operations::Convert(args[1], text)) {
            error = "arguments are a target path and a text";
            return false;
        }
        GameObject* target = c.engine().Find(path);
        if (!target) {
            error = "no object at '" + path + "'";
            return false;
        }
        static_cast<CharacterNameLabel&>(c).Init(target, std::move(text));
        return true;
    });
}

}  // namespace farm
