#pragma once
// What the engine knows about a component type, declared once next to the class:
//
//   class Recorder : public Component {
//     public:
//       static constexpr const char* kTypeName = "Recorder";
//       static void Declare(Declaration<Recorder>& d);   // defined in recorder.cpp:
//       //   d.Operation("Record", &Recorder::Record);    callable by scripts and wired buttons
//       //   d.Dump("takes", &Recorder::takes);           shown by the scene dump
//   };
//
// The engine runs Declare the first time a component of the type is added to it, so nothing
// lists the types centrally. A type without its own Declare uses its base's (a box collider
// shows what every collider shows). References need no declaration: a clone repoints them.
// The members that take operations are defined in platform/operations.h; include it where
// Declare is defined.
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace farm {

using Json = nlohmann::ordered_json;

class Component;
class Operations;

/// Names of an enumeration's values, for arguments given by name. Specialise per enum, next to
/// it: `static std::vector<std::string_view> names()` listing values 0, 1, 2... in order.
template <class E>
struct EnumNames;

/// One value the scene dump shows for a component: `read` fills the value under `key`.
struct DumpValue {
    std::string key;
    std::function<void(const Component&, Json& value)> read;
};

/// Every declaration an engine has run, kept by the engine.
class Declarations {
  public:
    /// The dump values of a component of the concrete type `type` (empty when undeclared).
    const std::vector<DumpValue>& DumpValuesOf(std::type_index type) const {
        auto it = byConcrete_.find(type);
        return it == byConcrete_.end() ? none_ : *it->second;
    }
    /// True once a component of the concrete type `type` was added.
    bool Knows(std::type_index type) const { return byConcrete_.contains(type); }
    /// Runs `declare` for the declaring type unless done before, and notes that components of
    /// `concrete` use it.
    void Declare(std::type_index concrete, std::type_index declaring, Operations& ops,
                 void (*declare)(Operations&, std::vector<DumpValue>&)) {
        auto [it, fresh] = dumps_.try_emplace(declaring);
        if (fresh) declare(ops, it->second);
        byConcrete_[concrete] = &it->second;
    }

  private:
    std::unordered_map<std::type_index, std::vector<DumpValue>> dumps_;  // by declaring type
    std::unordered_map<std::type_index, const std::vector<DumpValue>*> byConcrete_;
    std::vector<DumpValue> none_;
};

/// The declaration of component type T, handed to `T::Declare`.
template <class T>
class Declaration {
  public:
    /// A hand-written operation: reads its own arguments (optional ones, object paths, points).
    using Custom = std::function<bool(T&, const Json& args, std::string& error)>;
    /// As Custom, with a value a scenario can keep with "result".
    using CustomQuery = std::function<bool(T&, const Json& args, Json& result, std::string& error)>;

    Declaration(Operations& ops, std::vector<DumpValue>& dump) : ops_(ops), dump_(dump) {}

    /// A member function callable by name as "T::kTypeName.name", its arguments converted from
    /// JSON (enums by number or name, range checked) and its return value kept as a result.
    template <class R, class... A>
    void Operation(std::string_view name, R (T::*method)(A...));
    template <class R, class... A>
    void Operation(std::string_view name, R (T::*method)(A...) const);
    /// One name for two forms: no argument calls `plain`, one calls `withValue` (a button
    /// passes none, a script may pass the amount).
    template <class V>
    void Operation(std::string_view name, void (T::*plain)(), void (T::*withValue)(V));
    void Operation(std::string_view name, Custom fn);
    void Query(std::string_view name, CustomQuery fn);

    /// A field the scene dump shows under `key`, as JSON converts it.
    template <class V>
    void Dump(std::string_view key, V T::*field);
    /// A value the scene dump shows under `key`, worked out by `read`.
    void Dump(std::string_view key, std::function<void(const T&, Json& value)> read);

    /// Where the operations go, for helpers that bind a family of them.
    Operations& operations() { return ops_; }

  private:
    Operations& ops_;
    std::vector<DumpValue>& dump_;
};

namespace detail {
template <class F>
struct DeclareArgument;
template <class X>
struct DeclareArgument<void (*)(Declaration<X>&)> {
    using type = X;
};
/// T or a base of it declares itself with `static void Declare(Declaration<X>&)`.
template <class T>
concept Declared = requires {
    typename DeclareArgument<decltype(&T::Declare)>::type;
};
/// The type whose Declare a component of type T uses.
template <class T>
using DeclaringType = typename DeclareArgument<decltype(&T::Declare)>::type;

template <class X>
void RunDeclare(Operations& ops, std::vector<DumpValue>& dump) {
    Declaration<X> d(ops, dump);
    X::Declare(d);
}
}  // namespace detail

}  // namespace farm
