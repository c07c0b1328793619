#pragma once
// Durable file primitives shared by the preference store and the private files: whole-file reads
// with a size cap, and writes that reach the disk before they count as done.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace farm::file_io {

enum class ReadResult { Ok, Missing, Failed };

/// Reads a whole regular file. `Missing` when nothing is at `path`; `Failed` (with `error`) for a
/// folder, an unreadable file or one larger than `maxBytes`.
ReadResult ReadAll(const std::filesystem::path& path, uint64_t maxBytes, std::vector<uint8_t>& out,
                   std::string& error);

/// Creates or truncates `path`, writes `bytes`, fsyncs and closes it; a failure at any step (a
/// failed fsync or close included) removes the partial file and returns false with `error`.
bool WriteDurably(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                  std::string& error);

/// rename(2): replaces `to` atomically.
bool Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

/// fsync of a folder, so that renames inside it survive a power cut.
bool SyncFolder(const std::filesystem::path& folder, std::string& error);

/// The temporary sibling a replacement is written to before it is renamed into place.
std::filesystem::path TempSibling(const std::filesystem::path& path);

/// Creates the parent folders, writes a temporary sibling durably, renames it over `path` and
/// fsyncs the folder. On failure the old file is untouched and no temporary file remains.
bool ReplaceAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                       std::string& error);

/// The names a replacement that keeps the previous version beside the file uses, made once so
/// that a save builds no path.
struct BackedUpFile {
    BackedUpFile(std::filesystem::path file, std::filesystem::path backup);
    std::filesystem::path file;
    std::filesystem::path backup;
    std::filesystem::path temp;        ///< the new version, before it takes the file's name
    std::filesystem::path backupTemp;  ///< the second name of the old version, before it
                                       ///< takes the backup's name
    std::filesystem::path folder;
};

/// The steps of ReplaceKeepingBackup, in order, as its test seam names them.
enum class ReplaceStep { WriteTemp, LinkBackup, PlaceBackup, ReplaceFile, SyncFolder };

/// Test seam, asked before each step: 0 runs it, an errno value makes it fail with that error,
/// kStopHere ends the replacement there as a killed process would (nothing is cleaned up).
using ReplaceFault = std::function<int(ReplaceStep)>;
inline constexpr int kStopHere = -1;

/// Replaces `files.file` with `bytes` so that the file is there, whole, at every moment: the new
/// version is written to the temporary name durably; when `fileIsGood` (the file holds a state
/// worth keeping) the old version gets the backup's name as a second name (a hard link; a copy
/// where the folder has no hard links); the new version is renamed over the file and the folder
/// fsynced. A kill at any point leaves the old or the new version under the file's name.
/// `fileIsGood` becomes true once the new version is in place. On failure the file keeps its
/// old version and no temporary name remains.
bool ReplaceKeepingBackup(const BackedUpFile& files, std::span<const uint8_t> bytes,
                          bool& fileIsGood, std::string& error, const ReplaceFault& fault = {});

/// The folder holding `path` ("." for a bare file name).
std::filesystem::path FolderOf(const std::filesystem::path& path);

}  // namespace farm::file_io
