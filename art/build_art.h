#pragma once
// Makes every sprite of sprite_names.h at start-up: emoji glyphs and shapes drawn in code, each
// uploaded as a texture of `textures` and put into `library` by name. The finished pictures come
// from the first good art pack the build made, else from the cache in the data folder, else
// they are drawn (and then kept in that cache, written off the frame).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "art/art_cache_writer.h"
#include "art/emoji_font.h"
#include "backends/sdl/texture_store.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/workers.h"

namespace farm {

/// Returns the writer of a new cache when the art was drawn (the write goes on while the game
/// starts; take its outcome with Finish and log a failure); otherwise an idle writer. `packs`
/// are tried in order (ArtPackPlaces); none found, or each stale or damaged, is one log line.
/// `workers` draw and write (null: the desktop's own, DefaultWorkers).
ArtCacheWriter BuildArt(SDL_Renderer* renderer, TextureStore& textures, SpriteLibrary& library,
                        Log& log, const std::filesystem::path& cacheFolder = {},
                        const std::vector<std::filesystem::path>& packs = {},
                        std::shared_ptr<Workers> workers = nullptr,
                        const std::string& emojiFont = EmojiFont::kDefaultPath);

/// Every picture, drawn now, on several of `workers`' threads where they have them. `complete`
/// is false when a glyph fell back to a stand-in.
std::vector<ArtPicture> DrawArt(Log& log, Workers& workers, bool& complete,
                                const std::string& emojiFont = EmojiFont::kDefaultPath);

/// The key of the art this build draws with the emoji font at `fontPath`.
ArtKey ArtCacheKey(const std::string& fontPath);

enum class ArtPackBake { Written, Unfinished, Failed };

/// Draws all the art and writes it to `file` under this build's key. Unfinished (nothing
/// written) when some glyph came out as a stand-in: a pack holds finished art only. Failed with
/// `error` when the file cannot be written.
ArtPackBake BakeArtPack(const std::filesystem::path& file, Log& log, std::string& error,
                        const std::string& emojiFont = EmojiFont::kDefaultPath);

/// The name of every sprite BuildArt makes.
std::vector<std::string> ArtSpriteNames();

}  // namespace farm
