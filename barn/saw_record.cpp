/*
 * Turns the saw's progress into stored text and back. Saving has two routes to the same text, one
 * through a Json object and one appended straight into a caller's buffer. ReadSawRecord tries the
 * JSON text first and the older keys after it, then checks the fill whichever form it came from.
 * SawRecordCache wraps that read: it keeps a snapshot of the four raw stored values and hands out
 * the remembered result while they stay the same.
 */
#include "barn/saw_record.h"

#include <charconv>
#include <cmath>

#include "platform/bit_cast.h"
#include "platform/numbers.h"

namespace farm {

Json ToJson(const SawSaveState& state) {
    Json j = Json::object();
    j["version"] = state.version;
    j["barnLevel"] = state.barnLevel;
    // SerializeSawState passes the fill through JsonFloat too; both must change together or the
    // two texts differ.
    j["currentFill"] = JsonFloat(state.currentFill);
    j["goldSawEndUtcTicks"] = state.goldSawEndUtcTicks;
    return j;
}

// Judges nothing it reads: ParseJsonRecord looks at the present fields again and replaces the
// unreadable ones, so its checks must follow this call.
void FromJson(const Json& json, SawSaveState& state) {
    ReadField(json, "version", state.version);
    ReadField(json, "barnLevel", state.barnLevel);
    ReadField(json, "currentFill", state.currentFill);
    ReadField(json, "goldSawEndUtcTicks", state.goldSawEndUtcTicks);
}

std::string SerializeSawState(const SawSaveState& state) {
    std::string out;
    SerializeSawState(state, out);
    return out;
}

void SerializeSawState(const SawSaveState& state, std::string& out) {
    // ToCompactJson(ToJson(state)) without building the object: the float goes through the same
    // JSON number text (a scalar dumps into a short, unallocated string).
    char digits[24];
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // the 24 and its error code is not looked at. It writes no terminator, which is why the append
    // goes by the end pointer.
    auto put = [&](const char* name, auto value) {
        out += name;
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, end);
    };
    out.clear();
    put("{\"version\":", state.version);
    put(",\"barnLevel\":", state.barnLevel);
    out += ",\"currentFill\":";
    out += JsonFloat(state.currentFill).dump();
    put(",\"goldSawEndUtcTicks\":", state.goldSawEndUtcTicks);
    out += '}';
}

// Members are initialised in declaration order, so base must stay the first one in SawRecordKeys:
// the other four are built from the member, not from the parameter.
SawRecordKeys::SawRecordKeys(std::string_view b)
    : base(b),
      state(base + "_State"),
      barnLevel(base + "_BarnLevel"),
      currentFill(base + "_CurrentFill"),
      goldSawTicks(base + "_GoldSawTicks") {}

namespace {

void Warn(Log& log, std::string_view owner, const std::string& text) {
    log.Warning(std::string(owner) + ": " + text);
}

// A JSON record: an object whose present fields have the right types. A level that is present
// but unreadable (text, a fraction, beyond the int range) must not fall back to level 1 and
// hand that level someone else's fill: it reads as level 0, which matches no barn level.
bool ParseJsonRecord(const std::string& text, const std::string& key, Log& log,
                     std::string_view owner, SawSaveState& out) {
    Json j;
    if (!TryParseJson(text, j) || !j.is_object()) {
        Warn(log, owner,
             "the repair record under \"" + key + "\" is not a readable record; it is ignored.");
        return false;
    }
    // Filled apart from out, so a text that fails to parse leaves the caller's record untouched.
    SawSaveState record;
    FromJson(j, record);
    // Only version 1 exists. Another one (a newer game's or an edited save) is read by the fields
    // this version knows, each checked below, so that the repair done so far is not thrown away.
    if (auto it = j.find("version"); it != j.end()) {
        int version = 0;
        if (!ReadValue(*it, version) || version != 1)
            Warn(log, owner,
                 "the repair record under \"" + key + "\" has version " + ToCompactJson(*it) +
                     ", not 1; its fields are read as version 1's.");
        record.version = 1;
    }
    if (auto it = j.find("barnLevel"); it != j.end()) {
        int level = 0;
        if (!ReadValue(*it, level)) {
            Warn(log, owner,
                 "the repair record under \"" + key +
                     "\" has a barn level that is not a whole number; its fill is not used.");
            record.barnLevel = 0;
        }
    }
    // Only the type is checked here. A number below 0 passes and is caught by ReadSawRecord, which
    // tests the fill of both forms.
    if (auto it = j.find("currentFill"); it != j.end() && !it->is_number()) {
        Warn(log, owner,
             "the repair record under \"" + key + "\" has a fill that is not a number; read as 0.");
        record.currentFill = 0;
    }
    if (auto it = j.find("goldSawEndUtcTicks"); it != j.end()) {
        int64_t ticks = 0;
        if (!ReadValue(*it, ticks)) {
            Warn(log, owner,
                 "the repair record under \"" + key +
                     "\" has gold saw ticks that are not a whole number; read as 0.");
            record.goldSawEndUtcTicks = 0;
        }
    }
    out = record;
    return true;
}

}  // namespace

SawRecordSource ReadSawRecord(const PreferenceStore& prefs, const SawRecordKeys& keys,
                              int olderDefaultLevel, Log& log, std::string_view owner,
                              SawSaveState& out) {
    SawRecordSource source = SawRecordSource::None;
    SawSaveState record;
    if (prefs.HasKey(keys.state)) {
        std::string text = prefs.GetString(keys.state);
        // An empty text counts as no record and gives no warning. A damaged one warns, and in both
        // cases the older keys get their chance below.
        if (!text.empty() && ParseJsonRecord(text, keys.state, log, owner, record))
            source = SawRecordSource::Json;
    }
    // The level key alone decides whether an older record exists: a stored fill or ticks without
    // it are not read.
    if (source == SawRecordSource::None && prefs.HasKey(keys.barnLevel)) {
        record = SawSaveState{};
        record.barnLevel = prefs.GetInt(keys.barnLevel, olderDefaultLevel);
        record.currentFill = prefs.GetFloat(keys.currentFill, 0);
        const std::string ticks = prefs.GetString(keys.goldSawTicks, "0");
        if (!TryParseInt64(ticks, record.goldSawEndUtcTicks)) {
            Warn(log, owner,
                 "the gold saw end \"" + ticks + "\" under \"" + keys.goldSawTicks +
                     "\" is not a number; read as 0.");
            record.goldSawEndUtcTicks = 0;
        }
        source = SawRecordSource::OlderKeys;
    }
    // With no record, out keeps what the caller had in it.
    if (source == SawRecordSource::None) return source;
    // The finite test is needed beside the sign test because NaN < 0 is false. A fill of -0.5 or
    // infinity becomes 0, while 0.5 passes; the level's target is not known here, so there is no
    // upper limit.
    if (!std::isfinite(record.currentFill) || record.currentFill < 0) {
        Warn(log, owner,
             "a stored repair fill of " + FormatFloat(record.currentFill) + " reads as 0.");
        record.currentFill = 0;
    }
    out = record;
    return source;
}

// An empty optional means the key is absent, which keeps it apart from a stored 0 or empty text.
SawRecordCache::Raw SawRecordCache::Look(const PreferenceStore& prefs, const std::string& key) {
    const auto& entries = prefs.Entries();
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

bool SawRecordCache::Same(const PreferenceStore& prefs, const std::string& key, const Raw& raw) {
    const auto& entries = prefs.Entries();
    auto it = entries.find(key);
    if (it == entries.end()) return !raw.has_value();
    if (!raw.has_value()) return false;
    // Floats by their bits: a stored NaN never equals itself, and the record would be parsed and
    // warned about again in every frame.
    const float* a = std::get_if<float>(&*raw);
    const float* b = std::get_if<float>(&it->second);
    // Values of different types fall through to the variant comparison, which finds them unequal:
    // an int 1 replaced by a float 1 counts as a change.
    if (a && b) return BitCast<uint32_t>(*a) == BitCast<uint32_t>(*b);
    return *raw == it->second;
}

SawRecordSource SawRecordCache::Read(const PreferenceStore& prefs, std::string_view base,
                                     int olderDefaultLevel, Log& log, std::string_view owner,
                                     SawSaveState& out) {
    // The key strings are built only when the base changes, and a snapshot taken under other keys
    // says nothing about these.
    if (!keys_ || keys_->base != base) {
        keys_.emplace(base);
        valid_ = false;
    }
    const SawRecordKeys& k = *keys_;
    // The default level is compared as well, since it can decide the level of an older record even
    // when the store has not changed. A result of None is remembered like the others, so an absent
    // record is not looked for again.
    if (valid_ && olderDefaultLevel == olderDefaultLevel_ && Same(prefs, k.state, state_) &&
        Same(prefs, k.barnLevel, barnLevel_) && Same(prefs, k.currentFill, currentFill_) &&
        Same(prefs, k.goldSawTicks, goldSawTicks_)) {
        if (source_ != SawRecordSource::None) out = record_;
        return source_;
    }
    // All four values are remembered even when the JSON record wins, so a change to an older key
    // also leads to a new read.
    state_ = Look(prefs, k.state);
    barnLevel_ = Look(prefs, k.barnLevel);
    currentFill_ = Look(prefs, k.currentFill);
    goldSawTicks_ = Look(prefs, k.goldSawTicks);
    olderDefaultLevel_ = olderDefaultLevel;
    record_ = SawSaveState{};
    source_ = ReadSawRecord(prefs, k, olderDefaultLevel, log, owner, record_);
    valid_ = true;
    if (source_ != SawRecordSource::None) out = record_;
    return source_;
}

}  // namespace farm
