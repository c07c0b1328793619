#pragma once
// Draws a frame's DrawLists: world sprites through the orthographic camera, then the UI canvas
// in screen space. Steady frames create no textures: sprite textures come from the art layer,
// labels from the text cache. Every drawing call of a frame is first kept as a ScreenOp (Emit),
// then compared with last frame's: the software renderer keeps its picture between frames, so
// only the rectangles where the calls differ are drawn again; a frame equal to the last draws
// nothing and needs no present.
#include <filesystem>
#include <vector>

#include "backends/sdl/font_cache.h"
#include "backends/sdl/scaled_textures.h"
#include "backends/sdl/screen_ops.h"
#include "backends/sdl/screen_quad.h"
#include "backends/sdl/text_cache.h"
#include "backends/sdl/texture_store.h"
#include "engine/draw_list.h"
#include "engine/hole_mask.h"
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

    /// Brings the picture to what `lists` show; false when it already showed it (nothing to
    /// present). The caller presents `damage()`.
    bool Draw(const DrawLists& lists);
    /// What the last Draw changed (`all()` for the whole picture).
    const Damage& damage() const { return damage_; }
    /// The picture kept is lost (the window was exposed, resized or restored): the next Draw
    /// draws it whole.
    void Invalidate() { valid_ = false; }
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
    void Emit(ScreenOp& op);
    /// Draws `ops` where `damage_` says.
    void Execute(const std::vector<ScreenOp>& ops);
    /// Where a sprite goes on screen; false when it draws nothing.
    struct Placement {
        SDL_Texture* texture;
        float sx, sy;  ///< the pivot, screen pixels
        float w, h;
        bool mirrorX, mirrorY;
        SDL_FPoint centre;  ///< the pivot in the drawn rectangle
        SDL_FRect dst;
        SDL_Rect whole;  ///< `dst` in whole pixels, as an upright sprite is drawn
    };
    bool Place(const SpriteDrawItem& item, const View& view, Placement& at) const;
    /// Keeps in `covers_` the whole-pixel rectangles of this frame's opaque upright sprites.
    void FindCovers(const DrawLists& lists, const View& view);
    /// Every pixel of `r` is painted over by opaque sprites drawn after sprite `index`.
    bool CoveredAfter(size_t index, SDL_Rect r) const;
    /// Every pixel of `r` is painted over by the covers from `first` on.
    bool CoveredFrom(size_t first, SDL_Rect r) const;
    void DrawSprite(size_t index, const SpriteDrawItem& item, const View& view);
    void DrawImage(const UiDrawItem& item);
    /// An image turned by a quarter, as a turned copy; false when the quad is no such turn.
    bool DrawQuarterTurned(const UiDrawItem& item, const Image& image, const ScreenQuad& quad,
                           SDL_Texture* texture);
    /// A sliced image over the axis-aligned `bounds`; false when the sprite cannot be sliced.
    bool DrawSliced(const Sprite& sprite, SDL_Texture* texture, const UiDrawItem& item,
                    const SDL_FRect& bounds);
    /// The fan of a radial fill, clockwise from the bottom.
    static void Radial(ScreenOp& op, const ScreenQuad& quad, float fill, SDL_Color colour);
    /// An image drawn with the hole overlay's shader.
    void DrawHoleOverlay(const UiDrawItem& item);
    /// The mask picture of a hole of this size in a square of `squareSide` pixels; made again
    /// only when the size changes.
    SDL_Texture* HoleMaskTexture(const HoleMask& hole, int squareSide);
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
    int outputWidth_ = 0, outputHeight_ = 0;
    std::vector<ScreenOp> ops_, lastOps_;  // this frame's calls and the last drawn frame's
    // Opaque upright sprites on screen, in drawing order: what lies wholly under them is neither
    // drawn nor resized (the backdrop under the ground's tiles, the clear under both).
    std::vector<SDL_Rect> covers_;
    std::vector<size_t> coverIndex_;  // the sprite each cover is
    Damage damage_;
    bool valid_ = false;  // the picture shows lastOps_
    struct HoleMaskPicture {
        TexturePtr texture;
        float radius = -1, softness = -1;
        int squareSide = 0;
        uint64_t serial = 0;  // told apart in ScreenOp::source when made again
    } holeMask_;
};

}  // namespace farm
