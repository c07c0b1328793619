/*
 * Reads a stored start counter, repairs a negative value, and writes the next value back at once.
 */
#include "services/session_count.h"

#include <limits>
#include <string>

namespace farm {

SessionCount CountSession(PreferenceStore& prefs, const char* key, Log& log,
                          std::string_view owner) {
    constexpr int kMax = std::numeric_limits<int>::max();
    SessionCount count;
    count.before = prefs.GetInt(key, 0);
    if (count.before < 0 || count.before == kMax) {
        log.Warning(std::string(owner) + " the stored " + key + " " + std::to_string(count.before) +
                    " is no count of starts; " +
                    (count.before < 0 ? "counting from 0." : "it stays at its limit."));
        if (count.before < 0) count.before = 0;
    }
    // A stored 4 gives 4 and 5, and -3 gives 0 and 1; the limit is kept because adding one would
    // overflow.
    count.now = count.before == kMax ? kMax : count.before + 1;
    prefs.SetInt(key, count.now);
    prefs.Flush();
    return count;
}

}  // namespace farm
