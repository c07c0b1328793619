/*
 * Turns a frame's draw lists into a flat list of screen operations and carries out only what
 * differs from the frame before. Draw first notes which opaque sprites hide others, then emits
 * operations in drawing order, compares them with lastOps_ to find the damage, and executes them.
 * A software renderer repaints just the damaged rectangles and prefers ready-made resized copies
 * from scaled_; a GPU repaints the whole frame or nothing. SaveScreenshot relies on the operations
 * and damage the last Draw left behind.
 */
#include "backends/sdl/sdl_renderer.h"

#ifdef FARM_HAVE_SDL_IMAGE
#include <SDL_image.h>
#endif

#include <algorithm>
#include <cmath>

namespace farm {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const TextureStore& textures, Log& log,
                         RendererSettings settings)
    : renderer_(renderer),
      textures_(textures),
      log_(log),
      fonts_(std::move(settings.fonts), log),
      text_(renderer, fonts_, settings.textCacheCapacity),
      scaled_(renderer, textures) {
    SDL_RendererInfo info{};
    // When SDL gives no information the renderer is treated as a GPU, which means full repaints
    // and no use of scaled copies.
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    covers_.reserve(64);
    coverIndex_.reserve(64);
}

bool SdlRenderer::Draw(const DrawLists& lists) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // The kept operations describe a picture of another size, so comparing against them would miss
    // areas; the whole output is drawn instead.
    if (width != outputWidth_ || height != outputHeight_) valid_ = false;
    outputWidth_ = width;
    outputHeight_ = height;
    View view{};
    bool world = lists.camera && height > 0;
    if (world) {
        const Camera& cam = *lists.camera;
        Vec3 at = cam.gameObject().position();
        float halfHeight = cam.orthographicSize > 0 ? cam.orthographicSize : 5.0f;
        // The orthographic size is half the visible height in world units: 1080 pixels at size 5
        // give 1080 / 10 = 108 pixels per unit.
        view = {at.x, at.y, static_cast<float>(height) / (2 * halfHeight),
                static_cast<float>(width), static_cast<float>(height)};
    }
    scaled_.NextFrame();
    ops_.clear();
    covers_.clear();
    coverIndex_.clear();
    // All covers must be known before the first sprite is drawn, because each sprite asks about
    // the ones drawn after it.
    if (world) FindCovers(lists, view);
    // Opaque sprites over the whole view paint every pixel: clearing first is wasted work.
    if (!CoveredFrom(0, {0, 0, width, height})) {
        // The clear is an ordinary fill operation because SDL_RenderClear ignores the clip
        // rectangle and would wipe the areas that are not being repainted.
        ScreenOp clear;
        clear.kind = ScreenOp::Kind::Fill;
        clear.blend = SDL_BLENDMODE_NONE;
        clear.colour = ToSdl(lists.clearColor);
        clear.colour.a = 255;
        clear.dst = {0, 0, static_cast<float>(width), static_cast<float>(height)};
        Emit(clear);
    }
    if (world)
        for (size_t i = 0; i < lists.sprites.size(); ++i) DrawSprite(i, lists.sprites[i], view);
    // UI comes after every sprite and so lies on top. It takes no part in the covers, which are
    // built from sprites alone.
    for (const UiDrawItem& item : lists.ui) {
        if (item.kind == UiDrawItem::Kind::Image)
            DrawImage(item);
        else
            DrawText(item);
    }

    damage_.Reset(width, height);
    if (valid_)
        Compare(lastOps_, ops_, damage_);
    else
        damage_.AddAll();
    // A GPU's back buffer is not kept from one present to the next.
    if (!software_ && !damage_.empty()) damage_.AddAll();
    damage_.CoverStretches(ops_);
    damage_.Settle();
    // Read once the damage is final. False tells the caller that nothing was painted this frame.
    const bool drew = !damage_.empty();
    if (drew) Execute(ops_);
    // The list just handled becomes the one to compare with next time, and the older vector is
    // reused for its storage.
    std::swap(ops_, lastOps_);
    valid_ = true;
    return drew;
}

void SdlRenderer::Emit(ScreenOp& op) {
    // The bounds decide which operations Execute may skip in a damaged rectangle, so an operation
    // must have its final rectangle, angle and centre before it gets here.
    op.Bound();
    ops_.push_back(op);
}

void SdlRenderer::Execute(const std::vector<ScreenOp>& ops) {
    if (damage_.all()) {
        for (const ScreenOp& op : ops) farm::Execute(renderer_, op);
    } else {
        // Each damaged rectangle replays the list in its original order, so overlapping pictures
        // stack as in a full repaint; the clip keeps the pixels outside it as they were.
        for (size_t r = 0; r < damage_.count(); ++r) {
            const SDL_Rect& rect = damage_.rects()[r];
            SDL_RenderSetClipRect(renderer_, &rect);
            for (const ScreenOp& op : ops)
                if (SDL_HasIntersection(&op.bounds, &rect)) farm::Execute(renderer_, op);
        }
        // Without this, later drawing would stay cut to the last damaged rectangle.
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    // The clear is a fill without blending, so the mode is put back to blending for whatever draws
    // next with this renderer.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

bool SdlRenderer::Place(const SpriteDrawItem& item, const View& view, Placement& at) const {
    // On false, the fields of at may be only partly filled; callers use them only after true.
    if (!item.sprite || item.color.a <= 0) return false;
    at.texture = textures_.Get(item.sprite->texture);
    if (!at.texture) return false;
    at.w = std::fabs(item.size.x) * view.pixelsPerUnit;
    at.h = std::fabs(item.size.y) * view.pixelsPerUnit;
    // Besides skipping what cannot be seen, this keeps w and h above zero for the divisions in
    // DrawSprite.
    if (at.w < 0.01f || at.h < 0.01f) return false;

    // Mirroring turns the sprite about its pivot; SDL mirrors inside the rectangle, so the
    // rectangle moves to keep the pivot in place.
    at.mirrorX = (item.size.x < 0) != item.flipX;
    at.mirrorY = (item.size.y < 0) != item.flipY;
    // For a sprite 100 pixels wide with its pivot at 0.25, mirroring makes px 0.75, so the
    // rectangle starts 75 pixels left of the pivot instead of 25.
    float px = at.mirrorX ? 1 - item.pivot.x : item.pivot.x;
    float py = at.mirrorY ? 1 - item.pivot.y : item.pivot.y;
    // The camera's centre maps to the middle of the view, with y turned over. At 108 pixels per
    // unit in a 1920 by 1080 view, a sprite 2 right of and 1 above the camera has its pivot at
    // (1176, 432).
    at.sx = view.width / 2 + (item.position.x - view.centreX) * view.pixelsPerUnit;
    at.sy = view.height / 2 - (item.position.y - view.centreY) * view.pixelsPerUnit;
    at.centre = {px * at.w, (1 - py) * at.h};
    at.dst = {at.sx - at.centre.x, at.sy - at.centre.y, at.w, at.h};
    // Upright sprites are drawn to this rounded rectangle and covers are measured by it, so a
    // cover claims the same pixels that its sprite paints.
    at.whole = {static_cast<int>(std::lround(at.dst.x)), static_cast<int>(std::lround(at.dst.y)),
                static_cast<int>(std::lround(at.w)), static_cast<int>(std::lround(at.h))};

    // Off screen whichever way it turns.
    float reach = at.w + at.h;
    // With the pivot inside the sprite no corner is farther from it than the diagonal, and w + h
    // is at least that: 30 by 40 pixels reach 70 against a diagonal of 50.
    return !(at.sx + reach < 0 || at.sx - reach > view.width || at.sy + reach < 0 ||
             at.sy - reach > view.height);
}

void SdlRenderer::FindCovers(const DrawLists& lists, const View& view) {
    const SDL_Rect screen{0, 0, static_cast<int>(view.width), static_cast<int>(view.height)};
    for (size_t i = 0; i < lists.sprites.size(); ++i) {
        const SpriteDrawItem& item = lists.sprites[i];
        // Drawn without blending (see CopyUpright), so it sets every pixel of its rectangle.
        if (!item.sprite || item.color.a < 1 || std::fabs(item.rotationZ) >= 0.001f ||
            !textures_.Opaque(item.sprite->texture))
            continue;
        Placement at{};
        SDL_Rect in;
        if (!Place(item, view, at) || !SDL_IntersectRect(&at.whole, &screen, &in)) continue;
        covers_.push_back(in);
        // Indices go in rising, in step with covers_; the binary search in CoveredAfter depends on
        // both.
        coverIndex_.push_back(i);
    }
}

bool SdlRenderer::CoveredAfter(size_t index, SDL_Rect r) const {
    // The covers are in drawing order: those of later sprites are a tail of the list.
    const size_t first = static_cast<size_t>(
        std::upper_bound(coverIndex_.begin(), coverIndex_.end(), index) - coverIndex_.begin());
    // The search skips the sprite itself: with cover indices 2, 5 and 9, asking for sprite 5
    // leaves only the cover of sprite 9.
    return CoveredFrom(first, r);
}

bool SdlRenderer::CoveredFrom(size_t first, SDL_Rect r) const {
    if (first >= covers_.size()) return false;
    const SDL_Rect screen{0, 0, outputWidth_, outputHeight_};
    // Nothing of the rectangle is on screen, so there is nothing left to paint and it counts as
    // covered.
    if (!SDL_IntersectRect(&r, &screen, &r)) return true;
    return CoveredBy(r, covers_.data() + first, covers_.size() - first);
}

void SdlRenderer::DrawSprite(size_t index, const SpriteDrawItem& item, const View& view) {
    Placement at{};
    if (!Place(item, view, at)) return;
    SDL_Texture* texture = at.texture;
    const float w = at.w, h = at.h, sx = at.sx, sy = at.sy;
    const bool mirrorX = at.mirrorX, mirrorY = at.mirrorY;
    const SDL_FPoint centre = at.centre;
    const SDL_FRect dst = at.dst;
    // Hidden under opaque sprites drawn later (reach: however it turns, with a pixel of margin).
    const int reach = static_cast<int>(std::ceil(std::hypot(w, h))) + 2;
    // A turned sprite is taken as a square about its pivot: 30 by 40 pixels have a diagonal of 50,
    // so reach is 52 and the square's side 104.
    const SDL_Rect around =
        std::fabs(item.rotationZ) < 0.001f
            ? SDL_Rect{at.whole.x - 1, at.whole.y - 1, at.whole.w + 2, at.whole.h + 2}
            : SDL_Rect{static_cast<int>(sx) - reach, static_cast<int>(sy) - reach, 2 * reach,
                       2 * reach};
    if (CoveredAfter(index, around)) return;

    if (std::fabs(item.rotationZ) < 0.001f) {
        CopyUpright(item.sprite->texture, texture, item.color, at.whole, mirrorX, mirrorY);
        return;
    }
    // The world turns counter-clockwise with y up; SDL turns clockwise with y down.
    float angle = -item.rotationZ;
    // A copy that is already turned needs only a plain copy. When scaled_ has none to give,
    // control falls through to letting SDL do the turning.
    if (software_) {
        int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
        uint64_t serial = 0;
        if (SDL_Texture* turned =
                scaled_.Get({item.sprite->texture, iw, ih, mirrorX, mirrorY, angle}, &serial)) {
            // The rectangle's centre turns about the pivot; the turned picture is centred there.
            float rad = angle * kPi / 180.0f, c = std::cos(rad), s = std::sin(rad);
            float dx = w / 2 - centre.x, dy = h / 2 - centre.y;
            // For a 40 by 100 sprite with its pivot at the bottom middle, dx is 0 and dy is -50. A
            // rotationZ of 90 gives c 0 and s -1, so the centre lands 50 pixels left of the pivot,
            // at the same height.
            float cx = sx + dx * c - dy * s, cy = sy + dx * s + dy * c;
            int tw = 0, th = 0;
            SDL_QueryTexture(turned, nullptr, nullptr, &tw, &th);
            ScreenOp op;
            op.kind = ScreenOp::Kind::Copy;
            op.texture = turned;
            op.source = kScaledSource | serial;
            op.colour = ToSdl(item.color);
            // The texture's own size at whole pixels means no further resizing while it is copied.
            op.dst = {std::round(cx - tw / 2.0f), std::round(cy - th / 2.0f),
                      static_cast<float>(tw), static_cast<float>(th)};
            Emit(op);
            return;
        }
    }
    ScreenOp op;
    op.kind = ScreenOp::Kind::CopyEx;
    op.colour = ToSdl(item.color);
    op.angle = angle;
    if (software_) {
        // A sprite that keeps turning asks for a new angle every frame: SDL turns its upright
        // copy at the drawn size instead of resizing the whole picture first (and draws it as
        // a kept turned copy would look).
        const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
        uint64_t serial = 0;
        if (SDL_Texture* upright =
                scaled_.Get({item.sprite->texture, iw, ih, mirrorX, mirrorY, 0}, &serial)) {
            // Mirroring is already part of this copy, so no flip is set.
            op.texture = upright;
            // A serial of 0 is taken to mean the store's own picture, which is then identified by
            // its texture id.
            op.source = serial ? kScaledSource | serial : StoreSource(item.sprite->texture);
            op.dst = {dst.x, dst.y, static_cast<float>(iw), static_cast<float>(ih)};
            // The pivot follows the rounding of the size: a width of 10.4 becomes 10, and a centre
            // at 5.2 moves to 5.
            op.centre = {centre.x * static_cast<float>(iw) / w,
                         centre.y * static_cast<float>(ih) / h};
            Emit(op);
            return;
        }
    }
    // The last resort, and the usual way on a GPU: SDL resizes, mirrors and turns the full picture
    // in one go.
    op.texture = texture;
    op.source = StoreSource(item.sprite->texture);
    op.dst = dst;
    op.centre = centre;
    op.flip = static_cast<SDL_RendererFlip>((mirrorX ? SDL_FLIP_HORIZONTAL : 0) |
                                            (mirrorY ? SDL_FLIP_VERTICAL : 0));
    Emit(op);
}

void SdlRenderer::CopyUpright(int id, SDL_Texture* texture, const Color& colour, SDL_Rect dst,
                              bool mirrorX, bool mirrorY, const SDL_Rect* clip) {
    // A sprite under half a pixel wide or high rounds to 0 here and is not drawn; the scale
    // divisions below also need sizes above zero.
    if (dst.w <= 0 || dst.h <= 0) return;
    SDL_Rect part = clip ? *clip : SDL_Rect{0, 0, dst.w, dst.h};  // in the drawn size's pixels
    // An opaque picture drawn opaque needs no blending, the software renderer's fastest copy.
    SDL_BlendMode blend =
        !textures_.Opaque(id) || colour.a < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    ScreenOp op;
    op.colour = ToSdl(colour);
    op.blend = blend;
    op.partial = true;
    op.dst = {static_cast<float>(dst.x + part.x), static_cast<float>(dst.y + part.y),
              static_cast<float>(part.w), static_cast<float>(part.h)};
    if (software_) {
        uint64_t serial = 0;
        if (SDL_Texture* resized = scaled_.Get({id, dst.w, dst.h, mirrorX, mirrorY, 0}, &serial)) {
            op.kind = ScreenOp::Kind::Copy;
            op.texture = resized;
            op.source = serial ? kScaledSource | serial : StoreSource(id);
            // The resized copy has the size of dst, so a part measured in drawn pixels fits it
            // without conversion.
            op.src = part;
            Emit(op);
            return;
        }
    }
    int texW = 0, texH = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    // The part of the drawn rectangle, as a part of the texture (mirroring flips which part).
    double sx = static_cast<double>(texW) / dst.w, sy = static_cast<double>(texH) / dst.h;
    // In a 100 pixel wide drawing the part from 10 to 40 comes, when mirrored, from 60 to 90. With
    // a texture 200 wide that is 120 to 180.
    int px = mirrorX ? dst.w - part.x - part.w : part.x;
    int py = mirrorY ? dst.h - part.y - part.h : part.y;
    SDL_Rect src{static_cast<int>(std::lround(px * sx)), static_cast<int>(std::lround(py * sy)),
                 static_cast<int>(std::lround(part.w * sx)),
                 static_cast<int>(std::lround(part.h * sy))};
    // A thin part of a much enlarged picture can round to no texture pixels at all, and is then
    // skipped.
    if (src.w <= 0 || src.h <= 0) return;
    op.texture = texture;
    op.source = StoreSource(id);
    op.src = src;
    op.flip = static_cast<SDL_RendererFlip>((mirrorX ? SDL_FLIP_HORIZONTAL : 0) |
                                            (mirrorY ? SDL_FLIP_VERTICAL : 0));
    // SDL's plain copy cannot mirror, so the extended one is used only when a flip is asked for.
    op.kind = op.flip == SDL_FLIP_NONE ? ScreenOp::Kind::Copy : ScreenOp::Kind::CopyEx;
    op.centre = {op.dst.w / 2, op.dst.h / 2};
    Emit(op);
}

// On a GPU, call this after Draw and before presenting, while the back buffer still holds the
// frame.
bool SdlRenderer::SaveScreenshot(const std::filesystem::path& path) {
    // Nothing was drawn for an unchanged frame, and a GPU's back buffer holds no earlier one.
    if (!software_ && valid_ && damage_.empty()) {
        // Marking everything as damaged makes Execute replay the whole last frame without
        // clipping.
        damage_.AddAll();
        Execute(lastOps_);
    }
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
        log_.Error(std::string("SdlRenderer: no picture to save: ") + SDL_GetError());
        return false;
    }
    // Three bytes per pixel and no alpha, so the picture is saved opaque. Rows may be padded,
    // which is why the surface's pitch goes along with its pixels.
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24));
    if (!shot || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                      shot->pitch) != 0) {
        log_.Error(std::string("SdlRenderer: cannot read the picture: ") + SDL_GetError());
        return false;
    }
#ifdef FARM_HAVE_SDL_IMAGE
    if (IMG_SavePNG(shot.get(), path.string().c_str()) != 0) {
        log_.Error("SdlRenderer: cannot save the screenshot " + path.string() + ": " +
                   IMG_GetError());
        return false;
    }
#else
    log_.Error("SdlRenderer: no PNG writer in this build; the screenshot " + path.string() +
               " is not saved");
    return false;
#endif
    log_.Info("SdlRenderer: screenshot saved to " + path.string());
    return true;
}

}  // namespace farm
