#pragma once
// Public operations by name ("GameSettingsUI.ToggleMusic"): what a scenario script may call and
// what data-driven wiring names. Each component type declares its own (platform/declaration.h).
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

class Operations {
  public:
    /// Runs the operation on a component of the registered type; false with `error` on bad args.
    using Fn = std::function<bool(Component&, const Json& args, std::string& error)>;
    /// As Fn, and writes what the operation returned into `result` (null for none).
    using ResultFn =
        std::function<bool(Component&, const Json& args, Json& result, std::string& error)>;
    struct Entry {
        std::string typeName;
        Fn fn;
        /// Set for operations that return a value (every Bind); empty for hand-written ones.
        ResultFn withResult;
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
        BindCallable<T, R, A...>(name, [method](T& t, A... a) -> R { return (t.*method)(a...); });
    }
    /// A read-only query: a scenario keeps what it returns with "result".
    template <class T, class R, class... A>
    void Bind(std::string_view name, R (T::*method)(A...) const) {
        BindCallable<T, R, A...>(name, [method](T& t, A... a) -> R { return (t.*method)(a...); });
    }

    /// Runs `entry` on `target`; `result` gets the returned value (null when there is none).
    static bool Run(const Entry& entry, Component& target, const Json& args, Json& result,
                    std::string& error) {
        result = nullptr;
        if (entry.withResult) return entry.withResult(target, args, result, error);
        return entry.fn(target, args, error);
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

    /// Gives the hand-written operation `name` a form that returns a value.
    void SetResultFn(const std::string& name, ResultFn fn) {
        entries_[name].withResult = std::move(fn);
    }

    /// Converts one JSON argument; false when it does not fit.
    template <class V>
    static bool Convert(const Json& j, V& out) {
        std::string ignored;
        return Convert(j, out, ignored);
    }
    /// As above; `why` says what was wrong (wrong type, an enum value out of range).
    template <class V>
    static bool Convert(const Json& j, V& out, std::string& why) {
        using D = std::decay_t<V>;
        why = "has the wrong type";
        if constexpr (std::is_same_v<D, bool>) {
            if (!j.is_boolean()) return false;
            out = j.get<bool>();
        } else if constexpr (std::is_enum_v<D>) {
            // Only the enumeration's own values: a script's 99 is refused, not stored.
            auto names = EnumNames<D>::names();
            if (j.is_number_integer()) {
                const auto v = j.get<long long>();
                if (v >= 0 && v < static_cast<long long>(names.size())) {
                    out = static_cast<D>(v);
                    return true;
                }
                why = "is " + std::to_string(v) + ", outside 0.." +
                      std::to_string(names.size() - 1) + " (" + JoinNames(names) + ")";
                return false;
            }
            if (!j.is_string()) return false;
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == j.get_ref<const std::string&>()) {
                    out = static_cast<D>(i);
                    return true;
                }
            why = "is \"" + j.get<std::string>() + "\", not one of " + JoinNames(names);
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

    /// An operation's return value as a scenario reads it: enums by name, floats as written.
    template <class R>
    static Json ToResult(const R& value) {
        using D = std::decay_t<R>;
        if constexpr (std::is_enum_v<D>) {
            auto names = EnumNames<D>::names();
            const auto i = static_cast<long long>(value);
            if (i >= 0 && i < static_cast<long long>(names.size()))
                return std::string(names[static_cast<size_t>(i)]);
            return i;
        } else if constexpr (std::is_floating_point_v<D>) {
            return JsonFloat(static_cast<float>(value));
        } else {
            return value;
        }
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
    static std::string JoinNames(const std::vector<std::string_view>& names) {
        std::string out;
        for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
        return out;
    }

    template <class T, class R, class... A, class F>
    void BindCallable(std::string_view name, F fn) {
        ResultFn call = [fn](Component& c, const Json& args, Json& result,
                             std::string& error) -> bool {
            return Call<R, A...>(static_cast<T&>(c), fn, args, result, error,
                                 std::index_sequence_for<A...>{});
        };
        AddFor<T>(name, [call](Component& c, const Json& args, std::string& error) -> bool {
            Json ignored;
            return call(c, args, ignored, error);
        });
        entries_[std::string(T::kTypeName) + "." + std::string(name)].withResult = std::move(call);
    }

    template <class R, class... A, class T, class F, size_t... I>
    static bool Call(T& target, const F& fn, const Json& args, Json& result, std::string& error,
                     std::index_sequence<I...>) {
        size_t given = 0;
        if (!CountArgs(args, sizeof...(A), sizeof...(A), given, error)) return false;
        std::tuple<std::decay_t<A>...> values;
        bool ok = true;
        size_t bad = 0;
        std::string why;
        ((ok = ok && (Convert(args[I], std::get<I>(values), why) || (bad = I + 1, false))), ...);
        if (!ok) {
            error = "argument " + std::to_string(bad) + " " + why;
            return false;
        }
        if constexpr (std::is_void_v<R>)
            fn(target, std::get<I>(values)...);
        else
            result = ToResult(fn(target, std::get<I>(values)...));
        return true;
    }

    std::map<std::string, Entry, std::less<>> entries_;
};

template <class T>
template <class R, class... A>
void Declaration<T>::Operation(std::string_view name, R (T::*method)(A...)) {
    ops_.Bind(name, method);
}

template <class T>
template <class R, class... A>
void Declaration<T>::Operation(std::string_view name, R (T::*method)(A...) const) {
    ops_.Bind(name, method);
}

template <class T>
template <class V>
void Declaration<T>::Operation(std::string_view name, void (T::*plain)(), void (T::*withValue)(V)) {
    Operation(name, [plain, withValue](T& target, const Json& args, std::string& error) {
        size_t given = 0;
        if (!Operations::CountArgs(args, 0, 1, given, error)) return false;
        if (given == 0) {
            (target.*plain)();
            return true;
        }
        std::decay_t<V> value{};
        std::string why;
        if (!Operations::Convert(args[0], value, why)) {
            error = "argument 1 " + why;
            return false;
        }
        (target.*withValue)(value);
        return true;
    });
}

template <class T>
void Declaration<T>::Operation(std::string_view name, Custom fn) {
    ops_.AddFor<T>(name, [fn = std::move(fn)](Component& c, const Json& args, std::string& error) {
        return fn(static_cast<T&>(c), args, error);
    });
}

template <class T>
void Declaration<T>::Query(std::string_view name, CustomQuery fn) {
    ops_.AddFor<T>(name, [fn](Component& c, const Json& args, std::string& error) {
        Json ignored;
        return fn(static_cast<T&>(c), args, ignored, error);
    });
    ops_.SetResultFn(std::string(T::kTypeName) + "." + std::string(name),
                     [fn](Component& c, const Json& args, Json& result, std::string& error) {
                         return fn(static_cast<T&>(c), args, result, error);
                     });
}

template <class T>
template <class V>
void Declaration<T>::Dump(std::string_view key, V T::*field) {
    dump_.push_back({std::string(key), [field](const Component& c, Json& value) {
                         value = static_cast<const T&>(c).*field;
                     }});
}

template <class T>
void Declaration<T>::Dump(std::string_view key, std::function<void(const T&, Json& value)> read) {
    dump_.push_back({std::string(key), [read = std::move(read)](const Component& c, Json& value) {
                         read(static_cast<const T&>(c), value);
                     }});
}

}  // namespace farm
