#pragma once
// Draws a frame's DrawLists: world sprites through the orthographic camera, then the UI canvas
// in screen space. Steady frames create no textures: sprite textures come from the art layer,
// labels from the text cache.
#include <filesystem>

#include "backends/sdl/font_cache.h"
#include "backends/sdl/scaled_textures.h"
#include "backends/sdl/screen_quad.h"
#include "backends/sdl/text_cache.h"
#include "backends/sdl/texture_store.h"
#include "engine/draw_list.h"
#include "platform/log.h"

namespace farm {

struct RendererSettings {
    FontFiles fonts;
    size_t textCacheCapacity = 512;
};

class SdlRenderer {
  public:
    SdlRenderer(SDL_Renderer* renderer, const TextureStore& textures, Log& log,
                RendererSettings settings = {});
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Clears and draws everything in `lists`; the caller presents.
    void Draw(const DrawLists& lists);
    /// Saves what has been drawn as a PNG: call after Draw and before presenting.
    bool SaveScreenshot(const std::filesystem::path& path);
    const TextCache& textCache() const { return text_; }
    const ScaledTextures& scaledTextures() const { return scaled_; }
    /// Drawing through SDL's software renderer (resized copies are kept, see ScaledTextures).
    bool software() const { return software_; }

  private:
    struct View {
        float centreX, centreY;  ///< camera position, world
        float pixelsPerUnit;
        float width, height;  ///< pixels
    };
    void DrawSprite(const SpriteDrawItem& item, const View& view);
    /// The item is an opaque picture over every pixel of the view.
    bool CoversView(const SpriteDrawItem& item, const View& view) const;
    void DrawImage(const UiDrawItem& item);
    void DrawRadial(SDL_Texture* texture, const ScreenQuad& quad, float fill, SDL_Color colour);
    void DrawText(const UiDrawItem& item);
    /// Copies texture `id` into the whole-pixel rectangle, from a resized copy when there is one.
    void CopyUpright(int id, SDL_Texture* texture, const Color& colour, SDL_Rect dst, bool mirrorX,
                     bool mirrorY, const SDL_Rect* clip = nullptr);

    SDL_Renderer* renderer_;
    const TextureStore& textures_;
    Log& log_;
    FontCache fonts_;
    TextCache text_;
    ScaledTextures scaled_;
    bool software_ = false;
    int outputHeight_ = 0;
};

}  // namespace farm
