// Raw bytes as the saw's stored repair progress: up to four lines, the JSON record and the three
// older keys (each "i", "f" or "s" and the value as int, float or text; anything else leaves the
// key out). The record reads as none or as a safe record (a finite fill of at least 0), the
// cached read agrees with a fresh one without warning again, and a record read writes back as
// text that reads as the same record.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "barn/saw_record.h"
#include "engine/float_chars.h"
#include "fuzz/fuzz_host.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace {

struct Counted {
    farm::Log log;
    int warnings = 0;
    int errors = 0;
    Counted() {
        log.SetEcho(false);
        log.AddSink([this](farm::LogLevel level, std::string_view) {
            if (level == farm::LogLevel::Warning) ++warnings;
            if (level == farm::LogLevel::Error) ++errors;
        });
    }
};

farm::PreferenceStore& Store(Counted& counted) {
    static farm::fuzz::Host host("saw");
    static farm::PreferenceStore store(host.engine().prefs().File().parent_path() / "saw.json",
                                       counted.log);
    return store;
}

void Put(farm::PreferenceStore& prefs, const std::string& key, std::string_view line) {
    if (line.size() < 1) return;
    const std::string_view value = line.substr(1);
    if (line[0] == 's') {
        prefs.SetString(key, value);
    } else if (line[0] == 'i') {
        int v = 0;
        std::from_chars(value.data(), value.data() + value.size(), v);
        prefs.SetInt(key, v);
    } else if (line[0] == 'f') {
        float v = 0;
        farm::FromChars(value.data(), value.data() + value.size(), v);
        prefs.SetFloat(key, v);
    }
}

bool Same(const farm::SawSaveState& a, const farm::SawSaveState& b) {
    return a.version == b.version && a.barnLevel == b.barnLevel &&
           a.goldSawEndUtcTicks == b.goldSawEndUtcTicks &&
           (a.currentFill == b.currentFill ||
            (std::isnan(a.currentFill) && std::isnan(b.currentFill)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Counted counted;
    farm::PreferenceStore& prefs = Store(counted);
    prefs.DeleteAll();
    const farm::SawRecordKeys keys;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string* targets[] = {&keys.state, &keys.barnLevel, &keys.currentFill,
                                    &keys.goldSawTicks};
    for (const std::string* key : targets) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // The record line is the text itself, so that any JSON seed works unchanged.
        if (key == &keys.state)
            prefs.SetString(*key, line);
        else
            Put(prefs, *key, line);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }

    counted.warnings = counted.errors = 0;
    farm::SawSaveState direct;
    const auto source = farm::ReadSawRecord(prefs, keys, 1, counted.log, "Fuzz", direct);
    if (source != farm::SawRecordSource::None &&
        (!std::isfinite(direct.currentFill) || direct.currentFill < 0))
        std::abort();

    farm::SawRecordCache cache;
    farm::SawSaveState cached;
    const int warned = counted.warnings;
    if (cache.Read(prefs, keys.base, 1, counted.log, "Fuzz", cached) != source) std::abort();
    const int warnedOnce = counted.warnings;
    // The store warns once per key of the wrong type, so a second parse may warn less.
    if (warnedOnce - warned > warned) std::abort();
    farm::SawSaveState again;
    if (cache.Read(prefs, keys.base, 1, counted.log, "Fuzz", again) != source) std::abort();
    if (counted.warnings != warnedOnce) std::abort();
    if (source != farm::SawRecordSource::None && (!Same(direct, cached) || !Same(direct, again)))
        std::abort();
    if (counted.errors != 0) std::abort();

    if (source == farm::SawRecordSource::None) return 0;
    prefs.DeleteAll();
    prefs.SetString(keys.state, farm::SerializeSawState(direct));
    farm::SawSaveState back;
    const int before = counted.warnings;
    if (farm::ReadSawRecord(prefs, keys, 1, counted.log, "Fuzz", back) !=
        farm::SawRecordSource::Json)
        std::abort();
    // Level 0 (an unreadable level) writes as 0 and reads back as 0, silently.
    if (!Same(direct, back) || counted.warnings != before) std::abort();
    return 0;
}
