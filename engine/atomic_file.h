#pragma once
// Durable file primitives shared by the preference store and the private files: whole-file reads
// with a size cap, and writes that reach the disk before they count as done.
#include <cstdint>
#include <filesystem>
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

/// The folder holding `path` ("." for a bare file name).
std::filesystem::path FolderOf(const std::filesystem::path& path);

}  // namespace farm::file_io
