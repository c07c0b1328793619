#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace farm {

/// Reads a whole regular file; refuses one larger than `maxBytes` before reading it.
bool ReadWholeFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& error);

/// Replaces `path` with `bytes` atomically: a temporary file in the same folder, fsync, rename,
/// fsync of the folder. On failure the old file is untouched and no temporary file remains.
bool WriteWholeFileAtomic(const std::string& path, std::span<const uint8_t> bytes,
                          std::string& error);

}  // namespace farm
