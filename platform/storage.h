#pragma once
// Persistence the components see: the preference store (typed values under string keys, kept in
// one file) and the app's private data folder (whole-file read and atomic write).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/event.h"
#include "platform/log.h"

namespace farm {

class StoreWriter;
class Workers;

/// File-backed preference store. Values live in memory; a flush replaces the file atomically on
/// the store's own writer thread and keeps the previous good file as "<file>.bak". All calls
/// belong to one thread (the frame thread); failures are reported there. Never throws.
class PreferenceStore {
  public:
    using Value = std::variant<int, float, std::string>;
    using EntryMap = std::map<std::string, Value, std::less<>>;

    /// Loads `file`; a missing one falls back to "<file>.bak", a broken one is kept aside as
    /// "<file>.corrupt-<n>" and the backup (or nothing) is loaded instead, with the broken file's
    /// entries that still read whole (one a line) over it: they are the newer values.
    /// `workers` do the writes; null: the desktop's own (DefaultWorkers).
    PreferenceStore(std::filesystem::path file, Log& log,
                    std::shared_ptr<Workers> workers = nullptr);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    /// Waits for the write under way, so that nothing flushed is lost.
    ~PreferenceStore();

    /// The stored value, or `def` when the key is missing or holds another type (the first read
    /// of a key of another type logs a warning).
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;

    /// Stores the value, replacing whatever type the key held.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    /// Bytes that are not valid UTF-8 are stored as U+FFFD (with a warning): the file is JSON.
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Starts writing the values when anything changed since the last snapshot and returns at
    /// once: the values are copied as they stand now and written on the writer thread, a newer
    /// flush replacing a snapshot not yet started. True means the write is under way and no
    /// failure is known, not that it is on disk (FlushAndWait tells that); false means the last
    /// write failed (this flush retries it). A failed write leaves memory dirty and the next
    /// flush writes again. A full or read-only disk fails every write, so only the first failure
    /// after a good one logs an error and raises OnWriteFailed; the next good write logs that
    /// saving works again.
    bool Flush();
    /// Flush, then wait for the writer: true when the file holds every value in memory.
    bool FlushAndWait();
    /// Reports what the writer finished since the last call (called once a frame; cheap).
    void Poll();
    /// Raised with the reason once per run of failed writes, on the thread that uses the store.
    Event<const std::string&> OnWriteFailed;
    /// True from a failed write until one succeeds: a listener that comes later (the notice of a
    /// scene loaded after the first failure) reads here what OnWriteFailed told before it.
    bool IsFailing() const { return failing_; }
    /// Raised on the thread that uses the store when it learns that a write reached the file (at
    /// the Poll, Flush or FlushAndWait after it): a host that keeps the data folder elsewhere
    /// copies it then. Once per learning, however many snapshots the writer took meanwhile.
    Event<> OnSaved;
    /// True when memory holds changes that no flush has taken yet, or whose write failed.
    bool IsDirty() const { return version_ != handedVersion_; }

    const EntryMap& Entries() const { return entries_; }
    const std::filesystem::path& File() const { return file_; }

  private:
    enum class Source { Loaded, Missing, Broken };

    void Load();
    /// Loads one candidate file into the entries; a broken one is kept aside (and its text
    /// handed back in `damaged`, when given).
    Source LoadFrom(const std::filesystem::path& path, std::string* damaged = nullptr);
    /// The entries of a damaged file's text that read whole, line by line.
    EntryMap Salvage(std::string_view text, const std::filesystem::path& path);
    bool ParseInto(std::string_view text, const std::filesystem::path& path, EntryMap& out,
                   std::string& reason);
    /// Renames a broken file to "<name>.corrupt-<n>"; returns what happened, for the log line.
    std::string SetAside(const std::filesystem::path& path);
    void Store(std::string_view key, Value value);
    void Changed() { ++version_; }
    /// Takes the writer's outcome; `notify` raises OnWriteFailed for a new run of failures.
    void Collect(bool notify);
    void Fail(const std::string& error, bool notify);
    void WarnWrongType(std::string_view key, const char* wanted) const;

    std::filesystem::path file_;
    std::filesystem::path backup_;
    Log& log_;
    EntryMap entries_;
    // Every change makes a new version; a snapshot carries the version it copied.
    uint64_t version_ = 0;
    uint64_t handedVersion_ = 0;  // newest snapshot given to the writer
    uint64_t savedVersion_ = 0;   // newest snapshot on disk
    /// The file on disk holds a good state, so a flush may turn it into the backup.
    bool backupTarget_ = false;
    bool failing_ = false;
    std::shared_ptr<Workers> workers_;
    std::unique_ptr<StoreWriter> writer_;  // made by the first flush that writes
    mutable std::set<std::string, std::less<>> wrongTypeWarned_;
};

/// The app's private data folder. Paths are full paths built from Root(); a path that leads out of
/// the root is refused with an error line.
class PrivateFiles {
  public:
    PrivateFiles(std::filesystem::path root, Log& log);

    const std::filesystem::path& Root() const { return root_; }

    /// Whole-file read. False for a missing file (no log line) and for an unreadable one (error).
    bool ReadAll(const std::filesystem::path& path, std::vector<uint8_t>& out) const;
    /// Creates the parent folders and replaces the file atomically (temporary file, fsync, rename,
    /// fsync of the folder). False with an error line on any failure; the old file then stays.
    /// OnWriteFailed is raised for the first failure after a good write, so the player hears of a
    /// full disk once.
    bool WriteAllAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    Event<const std::string&> OnWriteFailed;
    /// Raised with the full path after each file written whole (see PreferenceStore::OnSaved).
    Event<const std::filesystem::path&> OnWritten;
    /// True from a failed write until one succeeds (see PreferenceStore::IsFailing).
    bool IsFailing() const { return failing_; }
    bool Exists(const std::filesystem::path& path) const;
    bool CreateDirectories(const std::filesystem::path& path);

  private:
    /// `path` made absolute against the root; false when it lies outside the root.
    bool Resolve(const std::filesystem::path& path, std::filesystem::path& out) const;
    /// Logs a failed write and raises OnWriteFailed for the first of a run; returns false.
    bool Failed(const std::string& error);

    std::filesystem::path root_;
    Log& log_;
    bool failing_ = false;
};

}  // namespace farm
