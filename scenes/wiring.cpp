/*
 * Turns an operation's name into a closure an event list can keep. The WireEvent and WireClick
 * forms here go through WiredCall, which checks the name and target type at wiring time and
 * returns an empty function on a mismatch. The arguments are judged only when the event fires, by
 * the operation itself.
 */
#include "scenes/wiring.h"

#include <string>

#include "platform/engine.h"
#include "platform/operations.h"

namespace farm {

namespace {

// The call an event list holds for one wired operation; empty (with the error logged) when the
// name or the target's type is wrong.
std::function<void()> WiredCall(std::string_view where, Component& target, const Operations& ops,
                                std::string_view name, Json args) {
    Log& log = target.engine().log();
    const Operations::Entry* entry = ops.Find(name);
    if (!entry) {
        log.Error("Wiring: " + std::string(where) + " names the unknown operation '" +
                  std::string(name) + "'.");
        return {};
    }
    // The names must be equal: a component that reports another type name is refused even if it
    // derives from the expected type.
    if (target.typeName() != entry->typeName) {
        log.Error("Wiring: " + std::string(where) + " calls '" + std::string(name) + "' on a " +
                  std::string(target.typeName()) + ", which is not a " + entry->typeName + ".");
        return {};
    }
    // The views are copied into strings because the closure outlives this call. The log is held by
    // reference, so it must outlive the event list.
    return [&log, where = std::string(where), op = std::string(name), fn = entry->fn,
            target = Ref<Component>(&target), args = std::move(args)] {
        Component* c = target.get();
        if (!c) return;  // the target went away with its object; the event does nothing
        std::string error;
        if (!fn(*c, args, error))
            log.Error("Wiring: '" + op + "' from " + where + " failed: " + error);
    };
}

}  // namespace

bool WireEvent(Event<>& event, std::string_view where, Component& target, const Operations& ops,
               std::string_view name, Json args) {
    auto call = WiredCall(where, target, ops, name, std::move(args));
    // An empty call means WiredCall has already logged why; the list stays untouched.
    if (!call) return false;
    event.Add(std::move(call));
    return true;
}

bool WireEvent(CallList& event, std::string_view where, Component& target, const Operations& ops,
               std::string_view name, Json args) {
    auto call = WiredCall(where, target, ops, name, std::move(args));
    if (!call) return false;
    event.Add(std::move(call));
    return true;
}

bool WireClick(Button& button, Component& target, const Operations& ops, std::string_view name,
               Json args) {
    // The button's path is taken now, so later error lines show where it stood when wired.
    return WireEvent(button.onClick, button.gameObject().Path(), target, ops, name,
                     std::move(args));
}

}  // namespace farm
