#pragma once
// The preference store as JSON, the form scenarios dump and seed it in:
//   {"KEY": {"int": 5}, "F": {"float": 1.5}, "S": {"string": "x"}}
// and, when seeding, {"KEY": {"delete": true}} to remove a key.
#include <string>

#include "platform/json.h"
#include "platform/storage.h"

namespace farm {

/// One stored value as {"int": n}, {"float": x} or {"string": s}.
Json PrefValueToJson(const PreferenceStore::Value& value);
/// Every entry of the store, keys in order.
Json PrefsToJson(const PreferenceStore& store);

/// The dump file's text: one key per line, so that two dumps compare line by line.
std::string PrefsDumpText(const PreferenceStore& store);

/// Checks a seeding object without touching any store; false with `error` naming the key.
bool CheckPrefsJson(const Json& entries, std::string& error);
/// Writes (or deletes) every entry, then flushes. False with `error` for a malformed object (the
/// store is left untouched) or a failed flush.
bool ApplyPrefsJson(PreferenceStore& store, const Json& entries, std::string& error);

}  // namespace farm
