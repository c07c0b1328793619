#include "app/window_art.h"
#include "art/art_pack.h"
#include "platform/engine.h"

namespace farm {

// The page has no cairo: the preloaded pack is its art. A missing or stale one is logged by
// LoadArtPack ("the game has no art") and the game plays without its pictures.
ArtCacheWriter MakeWindowArt(SDL_Renderer* renderer, TextureStore& textures, Engine& engine,
                             const FontFiles& fonts) {
    LoadArtPack(renderer, textures, engine.Get<SpriteLibrary>(), engine.log(), ArtPackPlaces(),
                fonts.emoji);
    return {};
}

}  // namespace farm
