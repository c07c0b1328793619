/*
 * Chooses a pixel layout and blend mode by whether a picture is opaque, then makes a texture in
 * them. MakeTexture lets SDL copy the pixels from a surface and works for any renderer.
 * MakeReadableTexture fills a streaming texture itself and leaves the caller a surface over the
 * same memory, so it goes on only with the software renderer. Both convert only when the picture's
 * bytes do not fit the layout already.
 */
#include "backends/sdl/texture_format.h"

#include <cstring>

namespace farm {

bool IsOpaque(SDL_Surface& picture) {
    if (!picture.format->Amask) return true;
    if (picture.format->format == SDL_PIXELFORMAT_ARGB8888) {
        // The art's own layout: read in place, no converted copy.
        for (int y = 0; y < picture.h; ++y) {
            // Rows are stepped by pitch, in bytes, since a row may be padded past its last pixel.
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(picture.pixels) + y * picture.pitch);
            for (int x = 0; x < picture.w; ++x)
                if ((row[x] >> 24) != 255) return false;
        }
        return true;
    }
    // RGBA32 names a byte order, not a packed value, so alpha is byte 3 of each pixel on any
    // machine.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(&picture, SDL_PIXELFORMAT_RGBA32, 0));
    // Opacity unknown counts as transparent: blending costs time but still draws an opaque picture
    // right.
    if (!rgba) return false;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

TexturePtr MakeTexture(SDL_Renderer* renderer, SDL_Surface& picture) {
    return MakeTexture(renderer, picture, IsOpaque(picture));
}

TexturePtr MakeTexture(SDL_Renderer* renderer, SDL_Surface& picture, bool opaque) {
    Uint32 format = opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    // Declared out here because source may point into it until the texture has been made.
    SurfacePtr converted;
    SDL_Surface* source = &picture;
    if (picture.format->format != format) {
        // An opaque ARGB picture is already XRGB in memory: read in place, not converted.
        if (opaque && picture.format->format == SDL_PIXELFORMAT_ARGB8888)
            converted.reset(SDL_CreateRGBSurfaceWithFormatFrom(
                picture.pixels, picture.w, picture.h, 32, picture.pitch, SDL_PIXELFORMAT_RGB888));
        else
            converted.reset(SDL_ConvertSurfaceFormat(&picture, format, 0));
        if (!converted) return nullptr;
        source = converted.get();
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, source));
    if (texture)
        SDL_SetTextureBlendMode(texture.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return texture;
}

TexturePtr MakeReadableTexture(SDL_Renderer* renderer, SDL_Surface& picture, bool opaque,
                               SurfacePtr& view) {
    // Cleared first, so that every failing return leaves the caller without a view.
    view.reset();
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
        return nullptr;
    // The bytes MakeTexture would give: an opaque ARGB picture is already XRGB in memory, so
    // its view can go on calling it ARGB (every alpha byte is 255).
    const Uint32 format = opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    const bool asIs =
        picture.format->format == SDL_PIXELFORMAT_ARGB8888 || picture.format->format == format;
    SurfacePtr converted;
    SDL_Surface* source = &picture;
    if (!asIs) {
        converted.reset(SDL_ConvertSurfaceFormat(&picture, format, 0));
        if (!converted) return nullptr;
        source = converted.get();
    }
    // Only a streaming texture can be locked for writing.
    TexturePtr texture(
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, picture.w, picture.h));
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
    // Both layouts take 4 bytes a pixel, so a row 3 wide is 12 bytes; rows are copied singly
    // because the two pitches may differ.
    const size_t rowBytes = static_cast<size_t>(picture.w) * 4;
    for (int y = 0; y < picture.h; ++y)
        std::memcpy(
            static_cast<Uint8*>(pixels) + static_cast<size_t>(y) * pitch,
            static_cast<const Uint8*>(source->pixels) + static_cast<size_t>(y) * source->pitch,
            rowBytes);
    // The software renderer's lock hands out the texture's own pixels, which stay put.
    SDL_UnlockTexture(texture.get());
    // This surface borrows the pixels: freeing it leaves the texture whole, but the texture must
    // not go first.
    view.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels, picture.w, picture.h, 32, pitch,
                                                  asIs ? picture.format->format : format));
    if (!view) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return texture;
}

}  // namespace farm
