#pragma once
// The art baked by the build: the finished pictures in the art cache's own format (same key and
// checks), written next to the program and installed with it, so that even a first start reads
// its art instead of drawing it. A pack made for other art or another emoji font is stale.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"

namespace farm {

inline constexpr const char* kArtPackName = "farmgame-art.pack";

/// Where the game looks for the pack, in order: next to the program, in the data folder
/// installed beside it (../share/farmgame), in the data folder the build installs to.
std::vector<std::filesystem::path> ArtPackPlaces();

enum class ArtPackBake { Written, Unfinished, Failed };

/// Draws all the art and writes it to `file` under this build's key. Unfinished (nothing
/// written) when some glyph came out as a stand-in: a pack holds finished art only. Failed with
/// `error` when the file cannot be written.
ArtPackBake BakeArtPack(const std::filesystem::path& file, Log& log, std::string& error);

}  // namespace farm
