#pragma once
// Scene wiring: a button's click, or an event list, runs a public operation on a component of
// the scene. Builders that hold the typed target wire the member function itself (checked when
// compiled); the forms taking a name are for operations that data or a script names.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/event.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/ui.h"

namespace farm {

class Operations;

namespace wiring_detail {
/// How a wired argument is kept until the click: by value, texts as strings.
template <class A>
using Kept = std::conditional_t<std::is_convertible_v<A, std::string_view> &&
                                    !std::is_same_v<std::decay_t<A>, std::string_view>,
                                std::string, std::decay_t<A>>;
}  // namespace wiring_detail

/// Appends a call of `method` on `target` with copies of `args` to an event list (a button's
/// onClick, an interaction stage's onInteract, an action's customEvent). A method the target
/// does not have, or arguments it does not take, do not compile. Once the target is gone the
/// call does nothing.
template <class List, class U, class M, class... A>
requires std::derived_from<U, Component> && std::is_member_function_pointer_v<M> &&
    std::invocable < M,
    U&, const wiring_detail::Kept<A>
&... > void WireEvent(List& event, U& target, M method, A&&... args) {
    event.Add([target = Ref<U>(&target), method,
               ... kept = wiring_detail::Kept<A>(std::forward<A>(args))] {
        if (U* t = target.get()) (t->*method)(kept...);
    });
}

/// Makes a click on `button` call `method` on `target` with `args` (see WireEvent).
template <class U, class M, class... A>
requires std::derived_from<U, Component> && std::is_member_function_pointer_v<M> &&
    std::invocable < M,
    U&, const wiring_detail::Kept<A>
&... > void WireClick(Button& button, U& target, M method, A&&... args) {
    WireEvent(button.onClick, target, method, std::forward<A>(args)...);
}

/// Makes a click on `button` run the operation named `name` ("GameSettingsUI.ToggleMusic") on
/// `target` with `args`. An unknown name, or a target of another type, is logged as an error and
/// wires nothing (false).
bool WireClick(Button& button, Component& target, const Operations& ops, std::string_view name,
               Json args = Json::array());

/// Appends the operation `name` on `target` with `args` to an event list (an interaction
/// stage's onInteract, an action's customEvent). `where` names the list in error lines.
/// The same checks as WireClick.
bool WireEvent(Event<>& event, std::string_view where, Component& target, const Operations& ops,
               std::string_view name, Json args = Json::array());
bool WireEvent(CallList& event, std::string_view where, Component& target, const Operations& ops,
               std::string_view name, Json args = Json::array());

}  // namespace farm
