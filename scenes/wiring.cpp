#include "scenes/wiring.h"

#include <string>

#include "platform/operations.h"

namespace farm {

bool WireClick(Button& button, Component& target, const Operations& ops, std::string_view name,
               Json args) {
    Log& log = button.engine().log();
    std::string where = button.gameObject().Path();
    const Operations::Entry* entry = ops.Find(name);
    if (!entry) {
        log.Error("Wiring: " + where + " names the unknown operation '" + std::string(name) + "'.");
        return false;
    }
    if (target.typeName() != entry->typeName) {
        log.Error("Wiring: " + where + " calls '" + std::string(name) + "' on a " +
                  std::string(target.typeName()) + ", which is not a " + entry->typeName + ".");
        return false;
    }
    button.onClick.Add([&log, where, op = std::string(name), fn = entry->fn,
                        target = Ref<Component>(&target), args = std::move(args)] {
        Component* c = target.get();
        if (!c) return;  // the target went away with its object; the click does nothing
        std::string error;
        if (!fn(*c, args, error))
            log.Error("Wiring: '" + op + "' from " + where + " failed: " + error);
    });
    return true;
}

}  // namespace farm
