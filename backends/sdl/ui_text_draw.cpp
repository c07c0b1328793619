// UI text labels: rendered once through the text cache, tinted and placed in their rectangle.
#include <cmath>

#include "backends/sdl/sdl_renderer.h"

namespace farm {

namespace {

TextAlign ToAlign(Text::Align a) {
    switch (a) {
        case Text::Align::Left:
            return TextAlign::Left;
        case Text::Align::Right:
            return TextAlign::Right;
        case Text::Align::Center:
            break;
    }
    return TextAlign::Center;
}

}  // namespace

void SdlRenderer::DrawText(const UiDrawItem& item) {
    const Text* label = item.text ? item.text : static_cast<const Text*>(item.graphic);
    if (!label || label->text.empty() || item.color.a <= 0 || label->maxVisibleCharacters <= 0)
        return;
    ScreenQuad quad = ScreenQuad::FromCorners(item.corners, outputHeight_);
    float rectW = quad.width();

    // The font follows the element's scale: a label that pops renders a few sizes once each.
    TextKey key;
    key.text = label->text;
    key.pixelSize = static_cast<int>(std::lround(label->fontSize * item.scaleFactor));
    key.fontSize = label->fontSize;
    key.bold = label->bold;
    key.wrapWidth = label->wrap ? static_cast<int>(std::lround(rectW)) : 0;
    key.maxVisible = label->maxVisibleCharacters;
    key.align = ToAlign(label->alignment);
    if (key.pixelSize < 1) return;
    TextTexture shown = text_.Get(key);
    if (!shown.texture) return;

    float w = static_cast<float>(shown.width), h = static_cast<float>(shown.height);
    // Offset of the text's centre from the rectangle's centre along the rectangle's own x axis;
    // lines are centred vertically.
    float offset = 0;
    if (key.align == TextAlign::Left) offset = (w - rectW) / 2;
    if (key.align == TextAlign::Right) offset = (rectW - w) / 2;
    Vec2 centre = quad.At(0.5f, 0.5f);
    Vec2 axis = rectW > 0 ? quad.right * (1 / rectW) : Vec2{1, 0};
    centre = centre + axis * offset;
    SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    float angle = std::atan2(axis.y, axis.x) * 180.0f / kPi;
    const bool upright = std::fabs(angle) < 0.01f;
    // Glyphs are rendered at their screen size: an upright label lands on whole pixels, or a GPU
    // samples its texels half a pixel off and some columns come out twice and others not at all.
    if (upright) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }

    ScreenOp op;
    op.texture = shown.texture;
    op.source = kTextSource | shown.serial;
    op.colour = ToSdl(item.color);
    op.dst = dst;
    op.kind = upright ? ScreenOp::Kind::Copy : ScreenOp::Kind::CopyEx;
    op.angle = angle;
    op.centre = {w / 2, h / 2};
    Emit(op);
}

}  // namespace farm
