/*
 * Builds sprites by pasting rendered emoji onto canvases and adding drawn parts such as legs,
 * soil, marks or a button. Make points out_ at the caller's vector, then the helpers of that part
 * render through Glyph or PasteGlyph and hand finished canvases to Add, which appends to the
 * vector. A glyph that fails to render becomes a placeholder disc and clears complete_, so the
 * list of sprites keeps its length and order. That order has to match the list in Names.
 */
#include "art/glyph_pictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "art/drawn_shapes.h"
#include "art/glyph_table.h"
#include "art/machines.h"
#include "art/overlays.h"
#include "art/sprite_names.h"

namespace farm {

namespace {

constexpr int kGlyphWidth = 136, kGlyphHeight = 128;
constexpr int kLegs = 26;  // the people's drawn legs under their bust
constexpr int kButton = 160;

/// Recolours the picture in a gold ramp by its lightness, alpha kept (premultiplied pixels).
void Gild(PixelCanvas& c) {
    unsigned char* pixels = c.Pixels();
    if (!pixels) return;
    for (int y = 0; y < c.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + y * c.stride());
        for (int x = 0; x < c.width(); ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            // A fully clear pixel has no colour to change, and its alpha would be a divisor of
            // zero below.
            if (a == 0) continue;
            float r = (p >> 16 & 255) / float(a), g = (p >> 8 & 255) / float(a),
                  b = (p & 255) / float(a);
            float l = std::clamp(0.3f * r + 0.59f * g + 0.11f * b, 0.0f, 1.0f);
            // Dark amber to bright gold, with more contrast than the plain saw.
            float t = std::pow(l, 1.8f);
            // Blends from lo to hi by t and multiplies by alpha again, so the result stays
            // premultiplied and, with hi at most 1, no channel exceeds alpha. Opaque white has t =
            // 1 and becomes (255, 219, 89); opaque black becomes (115, 64, 5).
            auto ch = [&](float lo, float hi) {
                return static_cast<uint32_t>(std::lround((lo + (hi - lo) * t) * a));
            };
            row[x] = a << 24 | ch(0.45f, 1.0f) << 16 | ch(0.25f, 0.86f) << 8 | ch(0.02f, 0.35f);
        }
    }
    c.PixelsChanged();
}

/// Four-pointed sparkles over a golden thing.
void Sparkles(PixelCanvas& c) {
    // Rows hold x and y as fractions of the canvas, then the arm length in pixels: on 136 × 128
    // the first star sits near (111.5, 23) with arms of 9.
    const float at[][3] = {{0.82f, 0.18f, 9}, {0.16f, 0.3f, 6}, {0.62f, 0.8f, 7}};
    for (const auto& s : at) {
        float x = c.width() * s[0], y = c.height() * s[1], r = s[2];
        // The wide amber stroke goes first, so the narrow pale one on top leaves 1.5 pixels of
        // amber on either side.
        for (auto [width, colour] : {std::pair{6.0f, Rgba{190, 120, 20, 200}},
                                     std::pair{3.0f, Rgba{255, 252, 220, 255}}}) {
            c.StrokeLine(x - r, y, x + r, y, width, colour);
            c.StrokeLine(x, y - r, x, y + r, width, colour);
        }
    }
}

}  // namespace

// Follows Make run with parts 0 to 4 in turn: a sprite added to a helper needs its name at the
// same place here.
std::vector<std::string> GlyphPictures::Names() {
    std::vector<std::string> names;
    for (const GlyphSprite& a : kAnimalGlyphs) {
        names.push_back(a.name);
        names.push_back(std::string(a.name) + "_talk");
    }
    names.insert(names.end(), {sprite_names::kFarmer, sprite_names::kFarmerWalk1,
                               sprite_names::kFarmerWalk2, "trader"});
    for (const char* stage : sprite_names::kWheatStages) names.push_back(stage);
    for (const GlyphSprite& g : kPlainGlyphs) names.push_back(g.name);
    names.insert(names.end(), {sprite_names::kMusicOff, "saw_gold", "interact"});
    return names;
}

void GlyphPictures::Make(int part, std::vector<ArtPicture>& out) {
    // The address stays in out_ after the call, so a helper that reaches Add must run under a Make
    // whose vector is still alive.
    out_ = &out;
    // With 15 animals the first part takes 15 / 2 + 1 = 8 and the second 7, two pictures per
    // animal. The 21 plain icons split into 10 and 11.
    constexpr size_t kAnimalHalf = kAnimalGlyphs.size() / 2 + 1, kIconHalf = 10;
    switch (part) {
        case 0:
            Animals(0, kAnimalHalf);
            break;
        case 1:
            Animals(kAnimalHalf, kAnimalGlyphs.size());
            break;
        case 2:
            People();
            Wheat();
            break;
        case 3:
            Icons(0, kIconHalf);
            break;
        case 4:
            Icons(kIconHalf, kPlainGlyphs.size());
            Marked();
            break;
        default:
            break;
    }
}

PixelCanvas GlyphPictures::Glyph(const char* name, const char* glyph) {
    PixelCanvas c(kGlyphWidth, kGlyphHeight);
    PasteGlyph(c, name, glyph, 0, 0, kGlyphWidth, kGlyphHeight);
    return c;
}

void GlyphPictures::PasteGlyph(PixelCanvas& c, std::string_view name, const char* glyph, float x,
                               float y, float w, float h) {
    if (SurfacePtr s = emoji_.Render(glyph)) {
        c.Paste(s.get(), x, y, w, h);
        return;
    }
    // Nothing sets this back to true, so one failed glyph marks the maker as incomplete for good.
    complete_ = false;
    // Without a usable font every glyph fails for the same reason, so a warning is kept just for
    // failures of a working one. The error text is read before later SDL_ttf calls can replace it.
    if (emoji_.available())
        warnings_.push_back("Art: cannot render the glyph of " + std::string(name) + ": " +
                            TTF_GetError());
    // The disc is drawn at the target size in whole pixels instead of being scaled: the hand's
    // 84.32 × 79.36 box gives 84 × 79.
    PixelCanvas stand(static_cast<int>(w), static_cast<int>(h));
    DrawPlaceholder(stand, name);
    c.Paste(stand, x, y);
}

void GlyphPictures::Add(std::string name, const PixelCanvas& c, float ppu) {
    out_->push_back({std::move(name), ppu, c.ToSurface()});
}

void GlyphPictures::Animals(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        const GlyphSprite& a = kAnimalGlyphs[i];
        // Decoded once: the talking picture is the plain one with its mark.
        PixelCanvas plain = Glyph(a.name, a.glyph);
        PixelCanvas talk(kGlyphWidth, kGlyphHeight);
        talk.Paste(plain, 0, 0);
        AddSpeechMark(talk);
        Add(a.name, plain);
        Add(std::string(a.name) + "_talk", talk);
    }
}

void GlyphPictures::People() {
    // The bust stands on drawn legs; the walk frames swing them and bob the body.
    const char* names[3] = {sprite_names::kFarmer, sprite_names::kFarmerWalk1,
                            sprite_names::kFarmerWalk2};
    const int steps[3] = {0, 1, -1};
    // One render serves the three frames, so a failure costs at most one warning.
    PixelCanvas bust = Glyph(names[0], kFarmerGlyph);
    for (int i = 0; i < 3; ++i) {
        PixelCanvas c(kGlyphWidth, kGlyphHeight + kLegs);
        // Legs go first so that the bust hides their tops. They start at 154 - 26 - 6 = 122 and
        // the bust ends at 128; lifted by 3 in the walk frames, it still overlaps them by 3.
        AddLegs(c, kLegs, steps[i]);
        c.Paste(bust, 0, steps[i] == 0 ? 0 : -3);
        Add(names[i], c);
    }
    PixelCanvas trader(kGlyphWidth, kGlyphHeight + kLegs);
    AddLegs(trader, kLegs, 0);
    PasteGlyph(trader, "trader", kTraderGlyph, 0, 0, kGlyphWidth, kGlyphHeight);
    Add("trader", trader);
}

void GlyphPictures::Wheat() {
    PixelCanvas bare(kGlyphWidth, kGlyphHeight);
    DrawSoil(bare);
    for (int i = 0; i < 7; ++i)
        bare.FillEllipse(30.0f + i * 12.5f, 104.0f + (i % 2) * 4, 2.5f, 2, {232, 210, 150, 255});
    Add(sprite_names::kWheatStages[0], bare);
    const float scales[3] = {0.5f, 0.75f, 1.0f};
    for (int stage = 1; stage <= 3; ++stage) {
        PixelCanvas c(kGlyphWidth, kGlyphHeight);
        DrawSoil(c);
        // The glyph is centred and its lower edge stays at y = 114 at each scale, so the plant
        // grows up from the soil: stage 1 is 68 × 64 at (34, 50).
        float w = kGlyphWidth * scales[stage - 1], h = kGlyphHeight * scales[stage - 1];
        PasteGlyph(c, sprite_names::kWheatStages[stage], kWheatGlyphs[stage - 1],
                   (kGlyphWidth - w) / 2, kGlyphHeight - h - 14, w, h);
        Add(sprite_names::kWheatStages[stage], c);
    }
}

void GlyphPictures::Icons(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        Add(kPlainGlyphs[i].name, Glyph(kPlainGlyphs[i].name, kPlainGlyphs[i].glyph));
}

void GlyphPictures::Marked() {
    PixelCanvas off = Glyph(sprite_names::kMusicOff, kMusicGlyph);
    AddStrike(off);
    Add(sprite_names::kMusicOff, off);
    PixelCanvas gold = Glyph("saw_gold", kSawGlyph);
    // Gilding comes before the sparkles, which would otherwise be recoloured with the saw.
    Gild(gold);
    Sparkles(gold);
    Add("saw_gold", gold);
    PixelCanvas button(kButton, kButton);
    DrawInteractButton(button);
    float w = kGlyphWidth * 0.62f, h = kGlyphHeight * 0.62f;
    PasteGlyph(button, "interact", kHandGlyph, (kButton - w) / 2, (kButton - h) / 2 - 2, w, h);
    Add("interact", button);
}

}  // namespace farm
