#pragma once
// Textures in the pixel layouts the software renderer copies fastest: ARGB for pictures with
// transparency, the window's XRGB for opaque ones (the same layout as the target needs no
// conversion per pixel). Other renderers take either as well.
#include "backends/sdl/sdl_handles.h"

namespace farm {

/// A texture of `picture`, blending when it has transparency; nullptr when SDL fails.
TexturePtr MakeTexture(SDL_Renderer* renderer, SDL_Surface& picture);
/// The same for a picture whose opacity the caller knows (IsOpaque), without scanning it again.
TexturePtr MakeTexture(SDL_Renderer* renderer, SDL_Surface& picture, bool opaque);

/// Every pixel is fully opaque.
bool IsOpaque(SDL_Surface& picture);

}  // namespace farm
