#pragma once
// Textures a component makes while the game runs (the shadows' oval), as components see them.
// The window's renderer uploads them; a headless run keeps the sizes and draws nothing.
#include <cstdint>
#include <memory>
#include <vector>

namespace farm {

/// RGBA pixels, 8 bits a channel, rows from the top.
struct RuntimeImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool pointSampling = false;  ///< no smoothing when scaled (pixel art)
};

class RuntimeTextureUploader {
  public:
    virtual ~RuntimeTextureUploader() = default;
    /// A renderer texture id for a sprite, or -1 when the image could not become one.
    virtual int Upload(const RuntimeImage& image) = 0;
};

/// The engine registry's slot for the uploader; empty when nothing draws.
struct RuntimeTextures {
    std::shared_ptr<RuntimeTextureUploader> uploader;
    int Upload(const RuntimeImage& image) const { return uploader ? uploader->Upload(image) : -1; }
};

}  // namespace farm
