#pragma once
// Uploads the images components make while the game runs into the renderer's texture store.
#include "backends/sdl/texture_store.h"
#include "platform/runtime_textures.h"

namespace farm {

class SdlRuntimeTextures final : public RuntimeTextureUploader {
  public:
    /// Both must outlive this uploader.
    SdlRuntimeTextures(SDL_Renderer* renderer, TextureStore& textures)
        : renderer_(renderer), textures_(textures) {}
    int Upload(const RuntimeImage& image) override;

  private:
    SDL_Renderer* renderer_;
    TextureStore& textures_;
};

}  // namespace farm
