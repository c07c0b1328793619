/*
 * Turns a block of RGBA pixels into a texture held by the store, answering its id, or -1 when the
 * input or an SDL step fails.
 */
#include "backends/sdl/sdl_runtime_textures.h"

#include <cstring>

#include "backends/sdl/texture_format.h"

namespace farm {

int SdlRuntimeTextures::Upload(const RuntimeImage& image) {
    const size_t bytes = static_cast<size_t>(image.width) * image.height * 4;
    // The buffer must match the size exactly, as the row copies below trust it: a 2x3 image needs
    // 24 bytes.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != bytes) return -1;
    SurfacePtr picture(
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!picture) return -1;
    // Row by row, since a surface's pitch may exceed width * 4.
    for (int row = 0; row < image.height; ++row)
        std::memcpy(static_cast<uint8_t*>(picture->pixels) + row * picture->pitch,
                    image.rgba.data() + static_cast<size_t>(row) * image.width * 4,
                    static_cast<size_t>(image.width) * 4);
    TexturePtr texture = MakeTexture(renderer_, *picture);
    if (!texture) return -1;
    SDL_SetTextureScaleMode(texture.get(),
                            image.pointSampling ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return textures_.Add(std::move(texture), std::move(picture));
}

}  // namespace farm
