#pragma once
// Makes every sprite of sprite_names.h at start-up: emoji glyphs and shapes drawn in code, each
// uploaded as a texture of `textures` and put into `library` by name. With a cache folder (the
// data folder) the finished pictures are kept there and read back at the next start.
// The cache is written on a thread of its own.
#include <filesystem>
#include <string>
#include <vector>

#include "art/art_cache_writer.h"
#include "backends/sdl/texture_store.h"
#include "platform/log.h"
#include "platform/render.h"

namespace farm {

/// Returns the writer of a new cache when the art was drawn (the write goes on while the game
/// starts; take its outcome with Finish and log a failure); otherwise an idle writer.
ArtCacheWriter BuildArt(SDL_Renderer* renderer, TextureStore& textures, SpriteLibrary& library,
                        Log& log, const std::filesystem::path& cacheFolder = {});

/// The name of every sprite BuildArt makes.
std::vector<std::string> ArtSpriteNames();

/// Waits for the cache write (when one is pending) and logs a warning when it failed.
void FinishArtCache(ArtCacheWriter& writer, Log& log);

}  // namespace farm
