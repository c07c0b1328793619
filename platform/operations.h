#pragma once
// Public operations by name ("GameSettingsUI.ToggleMusic"): what buttons and editor events are
// wired to, and what a script may call. Each component type registers its own with Bind.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/engine.h"
#include "platform/json.h"

namespace farm {

/// Names of an enumeration's values, for arguments given by name. Specialise per enum:
///   template <> struct EnumNames<GameSettingsUI::GameLanguage> { static constexpr ... };
/// with `static std::vector<std::string_view> names()` listing values 0, 1, 2... in order.
template <class E>
struct EnumNames;

class Operations {
  public:
    /// Runs the operation on a component of the registered type; false with `error` on bad args.
    using Fn = std::function<bool(Component&, const Json& args, std::string& error)>;
    struct Entry {
        std::string typeName;
        Fn fn;
        /// Finds the component of this type on an object (nullptr when it has none).
        std::function<Component*(GameObject&)> on;
        /// Finds the first component of this type in the scene, active ones first.
        std::function<Component*(Engine&)> first;
    };

    void Add(std::string name, Entry entry) { entries_[std::move(name)] = std::move(entry); }
    const Entry* Find(std::string_view name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& [k, v] : entries_) out.push_back(k);
        return out;
    }

    /// Registers a member function of T as "T::kTypeName.name".
    template <class T, class R, class... A>
    void Bind(std::string_view name, R (T::*method)(A...)) {
        AddFor<T>(name, [method](Component& c, const Json& args, std::string& error) -> bool {
            return Call<T>(static_cast<T&>(c), method, args, error,
                           std::index_sequence_for<A...>{});
        });
    }

    /// Registers a hand-written operation on T as "T::kTypeName.name" (overloads, field setters);
    /// `fn` gets a component of type T.
    template <class T>
    void AddFor(std::string_view name, Fn fn) {
        Entry e;
        e.typeName = T::kTypeName;
        e.fn = std::move(fn);
        e.on = [](GameObject& o) -> Component* { return o.GetComponent<T>(); };
        e.first = [](Engine& engine) -> Component* { return engine.FindFirst<T>(true); };
        Add(std::string(T::kTypeName) + "." + std::string(name), std::move(e));
    }

    /// Converts one JSON argument; false when it does not fit.
    template <class V>
    static bool Convert(const Json& j, V& out) {
        using D = std::decay_t<V>;
        if constexpr (std::is_same_v<D, bool>) {
            if (!j.is_boolean()) return false;
            out = j.get<bool>();
        } else if constexpr (std::is_enum_v<D>) {
            if (j.is_number_integer()) {
                out = static_cast<D>(j.get<int>());
                return true;
            }
            if (!j.is_string()) return false;
            auto names = EnumNames<D>::names();
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == j.get<std::string>()) {
                    out = static_cast<D>(i);
                    return true;
                }
            return false;
        } else if constexpr (std::is_integral_v<D>) {
            if (!j.is_number_integer()) return false;
            out = j.get<D>();
        } else if constexpr (std::is_floating_point_v<D>) {
            if (!j.is_number()) return false;
            out = j.get<D>();
        } else if constexpr (std::is_same_v<D, std::string>) {
            if (!j.is_string()) return false;
            out = j.get<std::string>();
        } else {
            static_assert(sizeof(D) == 0, "unsupported operation argument type");
        }
        return true;
    }

    /// The number of arguments given; false with `error` when it is outside min..max.
    static bool CountArgs(const Json& args, size_t min, size_t max, size_t& given,
                          std::string& error) {
        given = args.is_array() ? args.size() : 0;
        if (given >= min && given <= max) return true;
        error = "expects " + std::to_string(min) + (max > min ? " or " + std::to_string(max) : "") +
                " argument(s), got " + std::to_string(given);
        return false;
    }

  private:
    template <class T, class R, class... A, size_t... I>
    static bool Call(T& target, R (T::*method)(A...), const Json& args, std::string& error,
                     std::index_sequence<I...>) {
        size_t given = 0;
        if (!CountArgs(args, sizeof...(A), sizeof...(A), given, error)) return false;
        std::tuple<std::decay_t<A>...> values;
        bool ok = true;
        size_t bad = 0;
        ((ok = ok && (Convert(args[I], std::get<I>(values)) || (bad = I + 1, false))), ...);
        if (!ok) {
            error = "argument " + std::to_string(bad) + " has the wrong type";
            return false;
        }
        (target.*method)(std::get<I>(values)...);
        return true;
    }

    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace farm
