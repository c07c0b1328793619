// UI images: tinted sprites or plain rectangles, with horizontal, vertical or radial fill; sliced
// ones in ui_sliced_draw.cpp.
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "backends/sdl/sdl_renderer.h"

namespace farm {

namespace {

SDL_Vertex Vertex(const ScreenQuad& q, float u, float v, SDL_Color colour) {
    Vec2 p = q.At(u, v);
    return {{p.x, p.y}, colour, {u, 1 - v}};
}

/// The quad's part u in 0..uMax, v in 0..vMax as two triangles.
void Part(ScreenOp& op, const ScreenQuad& q, float uMax, float vMax, SDL_Color colour) {
    op.vertices[0] = Vertex(q, 0, 0, colour);
    op.vertices[1] = Vertex(q, uMax, 0, colour);
    op.vertices[2] = Vertex(q, uMax, vMax, colour);
    op.vertices[3] = Vertex(q, 0, vMax, colour);
    op.vertexCount = 4;
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    std::copy(std::begin(kIndices), std::end(kIndices), op.indices.begin());
    op.indexCount = 6;
}

}  // namespace

void SdlRenderer::DrawImage(const UiDrawItem& item) {
    const Image* image = item.image ? item.image : static_cast<const Image*>(item.graphic);
    if (!image || item.color.a <= 0) return;
    if (item.material && item.material->shader == Material::Shader::HoleOverlay) {
        DrawHoleOverlay(item);
        return;
    }
    ScreenQuad quad = ScreenQuad::FromCorners(item.corners, outputHeight_);
    SDL_Texture* texture = image->sprite ? textures_.Get(image->sprite->texture) : nullptr;
    if (image->sprite && !texture) return;  // a sprite without pixels draws nothing
    int texW = 0, texH = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    if (texture && image->preserveAspect && texH > 0)
        quad.FitAspect(static_cast<float>(texW) / static_cast<float>(texH));

    float fill = Clamp01(item.fill);
    if (fill <= 0) return;
    SDL_Color colour = ToSdl(item.color);
    ScreenOp op;
    op.kind = ScreenOp::Kind::Geometry;
    op.texture = texture;
    op.source = texture ? StoreSource(image->sprite->texture) : 0;
    if (item.fillMethod == Image::FillMethod::Radial360 && fill < 1) {
        Radial(op, quad, fill, colour);
        Emit(op);
        return;
    }
    bool vertical = item.fillMethod == Image::FillMethod::Vertical;
    float uMax = vertical ? 1 : fill, vMax = vertical ? fill : 1;

    if (!quad.AxisAligned()) {
        if (software_ && texture && fill >= 1 && DrawQuarterTurned(item, *image, quad, texture))
            return;
        Part(op, quad, uMax, vMax, colour);
        Emit(op);
        return;
    }
    // Plain rectangles take the renderer's fast paths.
    SDL_FRect bounds = quad.Bounds();
    if (texture && image->type == Image::Type::Sliced && image->sprite->border.any() && fill >= 1 &&
        DrawSliced(*image->sprite, texture, item, bounds))
        return;
    if (!texture) {
        SDL_FRect dst = bounds;
        dst.w *= uMax;
        dst.h *= vMax;
        dst.y += bounds.h - dst.h;  // vertical fill grows from the bottom
        op.kind = ScreenOp::Kind::Fill;
        op.colour = colour;
        op.dst = dst;
        Emit(op);
        return;
    }
    SDL_Rect whole{static_cast<int>(std::lround(bounds.x)), static_cast<int>(std::lround(bounds.y)),
                   static_cast<int>(std::lround(bounds.w)),
                   static_cast<int>(std::lround(bounds.h))};
    int shownW = static_cast<int>(std::lround(whole.w * uMax));
    int shownH = static_cast<int>(std::lround(whole.h * vMax));
    if (shownW <= 0 || shownH <= 0) return;
    SDL_Rect part{0, whole.h - shownH, shownW, shownH};
    CopyUpright(image->sprite->texture, texture, item.color, whole, false, false, &part);
}

bool SdlRenderer::DrawQuarterTurned(const UiDrawItem& item, const Image& image,
                                    const ScreenQuad& quad, SDL_Texture* texture) {
    // SDL's software renderer takes two triangles over a screen-aligned rectangle for a plain
    // copy from the top-left corner's texture point to the bottom-right's: a picture turned by a
    // quarter came out upright. Those are drawn as a turned copy instead.
    if (std::fabs(quad.right.x) >= 0.01f || std::fabs(quad.up.y) >= 0.01f) return false;
    // Turned, not mirrored: up stays a quarter anticlockwise of right on the screen.
    if (quad.right.x * quad.up.y - quad.right.y * quad.up.x >= 0) return false;
    const int w = static_cast<int>(std::lround(quad.width()));
    const int h = static_cast<int>(std::lround(quad.height()));
    if (w <= 0 || h <= 0) return true;
    const float angle = quad.right.y > 0 ? 90.0f : -90.0f;  // clockwise on screen
    const int id = image.sprite->texture;
    const Vec2 centre = quad.At(0.5f, 0.5f);
    ScreenOp op;
    op.colour = ToSdl(item.color);
    uint64_t serial = 0;
    if (SDL_Texture* turned = scaled_.Get({id, w, h, false, false, angle}, &serial)) {
        int tw = 0, th = 0;
        SDL_QueryTexture(turned, nullptr, nullptr, &tw, &th);
        op.kind = ScreenOp::Kind::Copy;
        op.texture = turned;
        op.source = serial ? kScaledSource | serial : StoreSource(id);
        op.dst = {std::round(centre.x - tw / 2.0f), std::round(centre.y - th / 2.0f),
                  static_cast<float>(tw), static_cast<float>(th)};
    } else {
        op.kind = ScreenOp::Kind::CopyEx;
        op.texture = texture;
        op.source = StoreSource(id);
        op.dst = {centre.x - w / 2.0f, centre.y - h / 2.0f, static_cast<float>(w),
                  static_cast<float>(h)};
        op.angle = angle;
        op.centre = {w / 2.0f, h / 2.0f};
    }
    Emit(op);
    return true;
}

void SdlRenderer::Radial(ScreenOp& op, const ScreenQuad& quad, float fill, SDL_Color colour) {
    // Filled clockwise from the bottom, as a fan from the centre to the rectangle's edge:
    // the centre, the start, the corners passed and the end.
    auto edge = [](float angle) {
        float dx = -std::sin(angle), dy = -std::cos(angle);
        float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return Vec2{0.5f + dx * t, 0.5f + dy * t};
    };
    static constexpr Vec2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    float end = fill * 2 * kPi;
    std::array<SDL_Vertex, 7>& v = op.vertices;
    int n = 0;
    v[n++] = Vertex(quad, 0.5f, 0.5f, colour);
    v[n++] = Vertex(quad, 0.5f, 0, colour);
    for (int i = 0; i < 4; ++i)
        if ((2 * i + 1) * kPi / 4 < end)
            v[n++] = Vertex(quad, kCorners[i].x, kCorners[i].y, colour);
    Vec2 last = edge(end);
    v[n++] = Vertex(quad, last.x, last.y, colour);

    std::array<int, 15>& indices = op.indices;
    int k = 0;
    for (int i = 1; i + 1 < n; ++i) {
        indices[k++] = 0;
        indices[k++] = i;
        indices[k++] = i + 1;
    }
    op.vertexCount = static_cast<uint8_t>(n);
    op.indexCount = static_cast<uint8_t>(k);
}

}  // namespace farm
