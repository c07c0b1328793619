#pragma once
// Makes every sprite of sprite_names.h at start-up: emoji glyphs and shapes drawn in code, each
// uploaded as a texture of `textures` and put into `library` by name. With a cache folder (the
// data folder) the finished pictures are kept there and read back at the next start.
#include <filesystem>

#include "backends/sdl/texture_store.h"
#include "platform/log.h"
#include "platform/render.h"

namespace farm {

void BuildArt(SDL_Renderer* renderer, TextureStore& textures, SpriteLibrary& library, Log& log,
              const std::filesystem::path& cacheFolder = {});

}  // namespace farm
