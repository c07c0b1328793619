#pragma once
// The window's sprites at start-up. The desktop reads the art pack and draws what it lacks
// (window_art_drawn.cpp); a host without cairo, the page, only reads the pack
// (backends/web/web_art.cpp).
#include <SDL.h>

#include "art/art_cache_writer.h"
#include "backends/sdl/font_cache.h"
#include "backends/sdl/texture_store.h"

namespace farm {

class Engine;

/// Puts every sprite into the engine's SpriteLibrary, uploaded into `textures`. Returns the
/// writer of a cache being written (the art was drawn), else an idle one.
ArtCacheWriter MakeWindowArt(SDL_Renderer* renderer, TextureStore& textures, Engine& engine,
                             const FontFiles& fonts);

}  // namespace farm
