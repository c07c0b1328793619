/*
 * Passes the work to BuildArt with the engine's sprite library, log, data folder and workers; of
 * the fonts, only the emoji one is used.
 */
#include "app/window_art.h"

#include "art/art_pack.h"
#include "art/build_art.h"
#include "platform/engine.h"

namespace farm {

ArtCacheWriter MakeWindowArt(SDL_Renderer* renderer, TextureStore& textures, Engine& engine,
                             const FontFiles& fonts) {
    return BuildArt(renderer, textures, engine.Get<SpriteLibrary>(), engine.log(), engine.dataDir(),
                    ArtPackPlaces(), engine.sharedWorkers(), fonts.emoji);
}

}  // namespace farm
