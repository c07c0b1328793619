#include "platform/storage.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/atomic_file.h"
#include "engine/float_chars.h"
#include "engine/make_workers.h"
#include "engine/store_writer.h"
#include "platform/bit_cast.h"
#include "platform/json.h"
#include "platform/numbers.h"

namespace farm {
namespace {

// Far above any real store; a bigger file is not ours.
constexpr uint64_t kMaxFileBytes = 64ull << 20;
constexpr std::string_view kPrefix = "PreferenceStore: ";

std::string Quote(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path out = path;
    out += std::string(suffix);
    return out;
}

// Length of the valid UTF-8 sequence at text[i], 0 when it is not one (overlong forms, surrogates
// and code points past U+10FFFF are invalid, as the JSON writer judges them).
size_t Utf8SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8SequenceLength(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

// Floats compare by bits so that -0 replaces 0 and a stored NaN counts as unchanged.
bool SameValue(const PreferenceStore::Value& a, const PreferenceStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        return BitCast<uint32_t>(*fa) == BitCast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

bool DecodeInt(const nlohmann::json& json, int& out) {
    if (!json.is_number_integer()) return false;
    if (json.is_number_unsigned()) {
        const uint64_t u = json.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    const int64_t i = json.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
}

bool DecodeFloat(const nlohmann::json& json, float& out) {
    if (json.is_string()) return ParseNonFiniteFloat(json.get_ref<const std::string&>(), out);
    if (!json.is_number()) return false;
    const double d = json.get<double>();
    // Below this magnitude (the midpoint above FLT_MAX) a double rounds to a finite float.
    if (!(std::fabs(d) < 0x1.ffffffp127)) return false;
    out = static_cast<float>(d);
    return true;
}

// The float's shortest text, which reads back as the same float. JSON has no NaN or infinity:
// those are written as the .NET texts.
void AppendFloat(std::string& out, float value) {
    if (std::isnan(value)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    char text[40];
    char* end = ToChars(text, text + sizeof text, value).ptr;
    // The loader reads the text as a double and narrows it; for ±0x1.5c87fap-84 that lands on a
    // midpoint between two floats, so such a float is written as its exact double.
    double widened = 0;
    FromChars(text, end, widened);
    if (static_cast<float>(widened) != value)
        end = ToChars(text, text + sizeof text, static_cast<double>(value)).ptr;
    out.append(text, end);
    // Without a point or an exponent the number would read as an integer, and "-0" as 0.
    if (std::string_view(text, static_cast<size_t>(end - text)).find_first_of(".e") ==
        std::string_view::npos)
        out += ".0";
}

void AppendValue(std::string& out, const PreferenceStore::Value& value) {
    if (const int* i = std::get_if<int>(&value)) {
        char text[16];
        out += "{\"int\":";
        out.append(text, std::to_chars(text, text + sizeof text, *i).ptr);
    } else if (const float* f = std::get_if<float>(&value)) {
        out += "{\"float\":";
        AppendFloat(out, *f);
    } else {
        out += "{\"string\":";
        AppendJsonString(out, std::get<std::string>(value));
    }
    out += '}';
}

// One entry per line: readable, and a torn file is easy to see. Written straight into `out`,
// which keeps its capacity, so a flush of a store of steady size does not touch the heap.
void Serialize(const PreferenceStore::EntryMap& entries, std::string& out) {
    out.clear();
    out += '{';
    bool first = true;
    for (const auto& [key, value] : entries) {
        out += first ? "\n" : ",\n";
        first = false;
        AppendJsonString(out, key);
        out += ": ";
        AppendValue(out, value);
    }
    out += "\n}\n";
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, Log& log,
                                 std::shared_ptr<Workers> workers)
    : file_(std::move(file)),
      backup_(WithSuffix(file_, ".bak")),
      log_(log),
      workers_(workers ? std::move(workers) : DefaultWorkers()) {
    Load();
}

int PreferenceStore::GetInt(std::string_view key, int def) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    if (const int* value = std::get_if<int>(&it->second)) return *value;
    WarnWrongType(key, "an int");
    return def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    if (const float* value = std::get_if<float>(&it->second)) return *value;
    WarnWrongType(key, "a float");
    return def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
        WarnWrongType(key, "a string");
    }
    return std::string(def);
}

void PreferenceStore::WarnWrongType(std::string_view key, const char* wanted) const {
    // A foreign or damaged file: say so once per key, not on every read of every frame.
    if (!wrongTypeWarned_.emplace(key).second) return;
    log_.Warning(std::string(kPrefix) + "value of '" + ReplaceInvalidUtf8(key) + "' is not " +
                 wanted + "; using the default");
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Store(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Store(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (IsValidUtf8(value)) {
        Store(key, std::string(value));
        return;
    }
    log_.Warning(std::string(kPrefix) + "value of '" + ReplaceInvalidUtf8(key) +
                 "' is not valid UTF-8; invalid bytes stored as U+FFFD");
    Store(key, ReplaceInvalidUtf8(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return entries_.contains(key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    Changed();
}

void PreferenceStore::DeleteAll() {
    if (entries_.empty()) return;
    entries_.clear();
    Changed();
}

void PreferenceStore::Store(std::string_view key, Value value) {
    if (!IsValidUtf8(key)) {
        log_.Error(std::string(kPrefix) + "key '" + ReplaceInvalidUtf8(key) +
                   "' is not valid UTF-8; value not stored");
        return;
    }
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
        Changed();
    } else if (!SameValue(it->second, value)) {
        it->second = std::move(value);
        Changed();
    }
}

PreferenceStore::~PreferenceStore() {
    if (!writer_) return;
    writer_->Wait();
    // Listeners may be gone by now: a last write that failed is told by the log line alone.
    Collect(/*notify=*/false);
}

bool PreferenceStore::Flush() {
    Collect(/*notify=*/true);
    if (version_ == handedVersion_) return !failing_;
    if (!writer_) writer_ = std::make_unique<StoreWriter>(file_, backup_, backupTarget_, workers_);
    Serialize(entries_, writer_->Buffer());
    writer_->Submit(version_);
    handedVersion_ = version_;
    return !failing_;
}

bool PreferenceStore::FlushAndWait() {
    Flush();
    if (writer_) {
        writer_->Wait();
        Collect(/*notify=*/true);
    }
    return version_ == savedVersion_;
}

void PreferenceStore::Poll() {
    Collect(/*notify=*/true);
}

void PreferenceStore::Collect(bool notify) {
    if (!writer_) return;
    const StoreWriter::Outcome* done = writer_->TakeOutcome();
    if (!done) return;
    const bool saved = done->savedVersion > savedVersion_;
    if (saved) savedVersion_ = done->savedVersion;
    if (!done->error.empty()) Fail(done->error, notify);
    if (!done->lastFailed) {
        if (failing_) {
            failing_ = false;
            log_.Info(std::string(kPrefix) + "flush of " + Quote(file_) + " works again");
        }
    } else if (done->lastVersion == handedVersion_) {
        // Nothing newer is on its way: the next flush writes these values again.
        handedVersion_ = savedVersion_;
    }
    if (saved && notify) OnSaved.Raise();
}

void PreferenceStore::Fail(const std::string& error, bool notify) {
    if (failing_) return;
    failing_ = true;
    log_.Error(std::string(kPrefix) + "flush of " + Quote(file_) + " failed: " + error);
    if (notify) OnWriteFailed.Raise(error);
}

void PreferenceStore::Load() {
    std::string damaged;
    const Source main = LoadFrom(file_, &damaged);
    if (main == Source::Loaded) {
        backupTarget_ = true;
        return;
    }
    if (main == Source::Missing) {
        if (LoadFrom(backup_) == Source::Loaded) {
            log_.Warning(std::string(kPrefix) + Quote(file_) +
                         " is missing; loaded the last good copy " + Quote(backup_));
            Changed();  // the next flush puts the main file back
        }
        return;
    }
    // The last good copy is one flush older than the damaged file: the damaged file's entries
    // that still read whole are newer, so they go over it.
    EntryMap salvaged = Salvage(damaged, file_);
    if (LoadFrom(backup_) == Source::Loaded) {
        log_.Warning(std::string(kPrefix) + "started from the last good copy " + Quote(backup_));
        Changed();
    } else if (salvaged.empty()) {
        log_.Warning(std::string(kPrefix) + "no good copy of " + Quote(file_) +
                     "; starting from defaults");
    }
    if (salvaged.empty()) return;
    log_.Warning(std::string(kPrefix) + "kept " + std::to_string(salvaged.size()) +
                 " entries that read whole in the damaged " + Quote(file_));
    for (auto& [key, value] : salvaged) entries_.insert_or_assign(key, std::move(value));
    Changed();
}

PreferenceStore::EntryMap PreferenceStore::Salvage(std::string_view text,
                                                   const std::filesystem::path& path) {
    // The store writes one entry a line, so each line that is a whole entry on its own (ending
    // in its closing brace: a line cut short never is) reads as it was written.
    EntryMap out;
    std::string one;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == ',' || line.back() == ' ' || line.back() == '\r' ||
                                 line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.size() < 2 || line.front() != '"' || line.back() != '}') continue;
        one.assign("{");
        one.append(line);
        one.append("}");
        EntryMap entry;
        std::string reason;
        if (!nlohmann::json::accept(one) || !ParseInto(one, path, entry, reason)) continue;
        for (auto& [key, value] : entry) out.insert_or_assign(key, std::move(value));
    }
    return out;
}

PreferenceStore::Source PreferenceStore::LoadFrom(const std::filesystem::path& path,
                                                  std::string* damaged) {
    std::vector<uint8_t> bytes;
    std::string error;
    switch (file_io::ReadAll(path, kMaxFileBytes, bytes, error)) {
        case file_io::ReadResult::Missing:
            return Source::Missing;
        case file_io::ReadResult::Failed:
            log_.Error(std::string(kPrefix) + error + "; " + SetAside(path));
            return Source::Broken;
        case file_io::ReadResult::Ok:
            break;
    }
    EntryMap loaded;
    std::string reason;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!ParseInto(text, path, loaded, reason)) {
        if (damaged) damaged->assign(text);
        log_.Error(std::string(kPrefix) + Quote(path) + " is corrupt (" + reason + "); " +
                   SetAside(path));
        return Source::Broken;
    }
    entries_ = std::move(loaded);
    return Source::Loaded;
}

bool PreferenceStore::ParseInto(std::string_view text, const std::filesystem::path& path,
                                EntryMap& out, std::string& reason) {
    // nlohmann::json (a std::map) rather than the ordered kind: key order is not kept anyway and
    // ordered inserts cost a scan each.
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        reason = e.what();
        return false;
    }
    if (!root.is_object()) {
        reason = "not a JSON object";
        return false;
    }
    // Shape errors mean the file is not one this store wrote: it is rejected whole. A value that
    // does not fit its type is one bad entry: it is skipped.
    std::vector<std::string> skipped;
    for (const auto& item : root.items()) {
        const std::string& key = item.key();
        const nlohmann::json& entry = item.value();
        if (!entry.is_object() || entry.size() != 1) {
            reason = "entry '" + key + "' is not an object with one typed value";
            return false;
        }
        const std::string& type = entry.begin().key();
        const nlohmann::json& json = entry.begin().value();
        if (type == "int") {
            int value = 0;
            if (DecodeInt(json, value))
                out.emplace(key, value);
            else
                skipped.push_back(key + "' (int " + ToCompactJson(json) + ")");
        } else if (type == "float") {
            float value = 0;
            if (DecodeFloat(json, value))
                out.emplace(key, value);
            else
                skipped.push_back(key + "' (float " + ToCompactJson(json) + ")");
        } else if (type == "string") {
            if (json.is_string())
                out.emplace(key, json.get<std::string>());
            else
                skipped.push_back(key + "' (string " + ToCompactJson(json) + ")");
        } else {
            reason = "entry '" + key + "' has unknown type '" + type + "'";
            return false;
        }
    }
    for (const std::string& entry : skipped) {
        log_.Warning(std::string(kPrefix) + "skipped malformed entry '" + entry + " in " +
                     Quote(path));
    }
    return true;
}

std::string PreferenceStore::SetAside(const std::filesystem::path& path) {
    std::error_code ec;
    for (int n = 1; n <= 10000; ++n) {
        const std::filesystem::path aside = WithSuffix(path, ".corrupt-" + std::to_string(n));
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
        std::string error;
        if (file_io::Rename(path, aside, error)) return "kept aside as " + Quote(aside);
        return "could not keep it aside: " + error;
    }
    return "left in place: too many broken copies";
}

}  // namespace farm
