#pragma once
// The stored counts of app starts ("la_sessions_total", "ILP_TotalSessions"): each start adds one.
#include <string_view>

#include "platform/log.h"
#include "platform/storage.h"

namespace farm {

/// The count stored under `key` (0 when absent) and that count plus one, written and flushed.
/// A damaged count is said once with `owner` as prefix: a negative one counts from 0, and one at
/// the int limit stays there instead of overflowing.
struct SessionCount {
    int before = 0;
    int now = 1;
};
SessionCount CountSession(PreferenceStore& prefs, const char* key, Log& log,
                          std::string_view owner);

}  // namespace farm
