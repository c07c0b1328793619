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

/// For SDL's software renderer, whose texture pixels are plain memory: the texture, and in
/// `view` a picture over its own pixels (valid while the texture lives), so that a sprite's
/// pixels are not held twice. nullptr (and no view) for other renderers or when SDL fails.
TexturePtr MakeReadableTexture(SDL_Renderer* renderer, SDL_Surface& picture, bool opaque,
                               SurfacePtr& view);

/// Every pixel is fully opaque.
bool IsOpaque(SDL_Surface& picture);

}  // namespace farm
