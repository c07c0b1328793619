#include "platform/storage.h"

#include <bit>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/atomic_file.h"
#include "platform/json.h"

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
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// JSON has no NaN or infinity; those floats are written as the .NET texts.
Json EncodeFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return JsonFloat(value);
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
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (text == "NaN")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (text == "Infinity")
            out = std::numeric_limits<float>::infinity();
        else if (text == "-Infinity")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    if (!json.is_number()) return false;
    const double d = json.get<double>();
    // Below this magnitude (the midpoint above FLT_MAX) a double rounds to a finite float.
    if (!(std::fabs(d) < 0x1.ffffffp127)) return false;
    out = static_cast<float>(d);
    return true;
}

Json Encode(const PreferenceStore::Value& value) {
    Json entry = Json::object();
    if (const int* i = std::get_if<int>(&value))
        entry["int"] = *i;
    else if (const float* f = std::get_if<float>(&value))
        entry["float"] = EncodeFloat(*f);
    else
        entry["string"] = std::get<std::string>(value);
    return entry;
}

// One entry per line: readable, and a torn file is easy to see.
std::string Serialize(const PreferenceStore::EntryMap& entries) {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : entries) {
        text += first ? "\n" : ",\n";
        first = false;
        text += ToCompactJson(Json(key));
        text += ": ";
        text += ToCompactJson(Encode(value));
    }
    text += "\n}\n";
    return text;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, Log& log)
    : file_(std::move(file)), backup_(WithSuffix(file_, ".bak")), log_(log) {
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
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (entries_.empty()) return;
    entries_.clear();
    dirty_ = true;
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
        dirty_ = true;
    } else if (!SameValue(it->second, value)) {
        it->second = std::move(value);
        dirty_ = true;
    }
}

bool PreferenceStore::Flush() {
    if (!dirty_) return true;
    const std::string text = Serialize(entries_);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size());
    const std::filesystem::path folder = file_io::FolderOf(file_);
    const std::filesystem::path temp = file_io::TempSibling(file_);
    std::string error;

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail("cannot create folder " + Quote(folder) + ": " + ec.message());
    if (!file_io::WriteDurably(temp, bytes, error)) return Fail(error);
    // The current file becomes the backup only if it holds a good state; a crash between the two
    // renames leaves the backup, which Load falls back to.
    if (backupTarget_ && std::filesystem::is_regular_file(file_, ec) &&
        !file_io::Rename(file_, backup_, error)) {
        std::filesystem::remove(temp, ec);
        return Fail(error);
    }
    if (!file_io::Rename(temp, file_, error)) {
        std::filesystem::remove(temp, ec);
        return Fail(error);
    }
    backupTarget_ = true;
    if (!file_io::SyncFolder(folder, error)) return Fail(error);
    dirty_ = false;
    if (failing_) {
        failing_ = false;
        log_.Info(std::string(kPrefix) + "flush of " + Quote(file_) + " works again");
    }
    return true;
}

bool PreferenceStore::Fail(const std::string& error) {
    if (failing_) return false;
    failing_ = true;
    log_.Error(std::string(kPrefix) + "flush of " + Quote(file_) + " failed: " + error);
    OnWriteFailed.Raise(error);
    return false;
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
            dirty_ = true;  // the next flush puts the main file back
        }
        return;
    }
    // The last good copy is one flush older than the damaged file: the damaged file's entries
    // that still read whole are newer, so they go over it.
    EntryMap salvaged = Salvage(damaged, file_);
    if (LoadFrom(backup_) == Source::Loaded) {
        log_.Warning(std::string(kPrefix) + "started from the last good copy " + Quote(backup_));
        dirty_ = true;
    } else if (salvaged.empty()) {
        log_.Warning(std::string(kPrefix) + "no good copy of " + Quote(file_) +
                     "; starting from defaults");
    }
    if (salvaged.empty()) return;
    log_.Warning(std::string(kPrefix) + "kept " + std::to_string(salvaged.size()) +
                 " entries that read whole in the damaged " + Quote(file_));
    for (auto& [key, value] : salvaged) entries_.insert_or_assign(key, std::move(value));
    dirty_ = true;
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
