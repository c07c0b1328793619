#include "art/build_art.h"

#include <memory>
#include <string>

#include "art/drawn_shapes.h"
#include "art/emoji_font.h"
#include "art/glyph_table.h"
#include "art/overlays.h"
#include "art/sprite_names.h"
#include "backends/sdl/texture_format.h"

namespace farm {

namespace {

constexpr int kGlyphWidth = 136, kGlyphHeight = 128;
constexpr float kGlyphPixelsPerUnit = 128;

class ArtBuilder {
  public:
    ArtBuilder(SDL_Renderer* renderer, TextureStore& textures, SpriteLibrary& library, Log& log)
        : renderer_(renderer), textures_(textures), library_(library), log_(log), emoji_(log) {
        SDL_RendererInfo info{};
        software_ =
            SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    }

    /// The glyph on a standard canvas, or its placeholder without colour emoji.
    PixelCanvas Glyph(const char* name, const char* glyph) {
        PixelCanvas c(kGlyphWidth, kGlyphHeight);
        PasteGlyph(c, name, glyph, 0, 0, kGlyphWidth, kGlyphHeight);
        return c;
    }

    void PasteGlyph(PixelCanvas& c, std::string_view name, const char* glyph, int x, int y, int w,
                    int h) {
        if (SurfacePtr s = emoji_.Render(glyph)) {
            c.Paste(s.get(), x, y, w, h);
            return;
        }
        if (emoji_.available())
            log_.Warning("Art: cannot render the glyph of " + std::string(name) + ": " +
                         TTF_GetError());
        PixelCanvas stand(w, h);
        DrawPlaceholder(stand, name);
        c.Paste(stand.surface(), x, y, w, h);
    }

    /// Uploads the picture and puts the sprite into the library; a picture that cannot become a
    /// texture still gets its sprite (without pixels), so that lookups by name never fail.
    void Add(const char* name, PixelCanvas canvas, float pixelsPerUnit = kGlyphPixelsPerUnit) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        sprite->pixelsPerUnit = pixelsPerUnit;
        sprite->width = canvas.width();
        sprite->height = canvas.height();
        if (canvas.valid()) {
            TexturePtr texture = MakeTexture(renderer_, *canvas.surface());
            if (texture) {
                // The software renderer keeps smoothly resized copies (ScaledTextures); its own
                // linear scaling is slow.
                SDL_SetTextureScaleMode(texture.get(),
                                        software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
                sprite->texture = textures_.Add(std::move(texture), canvas.Release());
            }
        }
        if (sprite->texture < 0)
            log_.Error(std::string("Art: no texture for sprite ") + name + ": " + SDL_GetError());
        library_.Put(std::move(sprite));
    }

    void Animals() {
        for (const GlyphSprite& a : kAnimalGlyphs) {
            PixelCanvas plain = Glyph(a.name, a.glyph);
            PixelCanvas talk = Glyph(a.name, a.glyph);
            AddSpeechMark(talk);
            Add(a.name, std::move(plain));
            Add((std::string(a.name) + "_talk").c_str(), std::move(talk));
        }
    }

    void Farmer() {
        // The bust stands on drawn legs; the walk frames swing them and bob the body.
        constexpr int kLegs = 26;
        const char* names[3] = {sprite_names::kFarmer, sprite_names::kFarmerWalk1,
                                sprite_names::kFarmerWalk2};
        const int steps[3] = {0, 1, -1};
        for (int i = 0; i < 3; ++i) {
            PixelCanvas c(kGlyphWidth, kGlyphHeight + kLegs);
            AddLegs(c, kLegs, steps[i]);
            PasteGlyph(c, names[i], kFarmerGlyph, 0, steps[i] == 0 ? 0 : -3, kGlyphWidth,
                       kGlyphHeight);
            Add(names[i], std::move(c));
        }
    }

    void Wheat() {
        PixelCanvas bare(kGlyphWidth, kGlyphHeight);
        DrawSoil(bare);
        for (int i = 0; i < 7; ++i)
            bare.FillEllipse(30.0f + i * 12.5f, 104.0f + (i % 2) * 4, 2.5f, 2,
                             {232, 210, 150, 255});
        Add(sprite_names::kWheatStages[0], std::move(bare));
        const float scales[3] = {0.5f, 0.75f, 1.0f};
        for (int stage = 1; stage <= 3; ++stage) {
            PixelCanvas c(kGlyphWidth, kGlyphHeight);
            DrawSoil(c);
            int w = static_cast<int>(kGlyphWidth * scales[stage - 1]);
            int h = static_cast<int>(kGlyphHeight * scales[stage - 1]);
            PasteGlyph(c, sprite_names::kWheatStages[stage], kWheatGlyphs[stage - 1],
                       (kGlyphWidth - w) / 2, kGlyphHeight - h - 14, w, h);
            Add(sprite_names::kWheatStages[stage], std::move(c));
        }
    }

    void Icons() {
        for (const GlyphSprite& g : kPlainGlyphs) Add(g.name, Glyph(g.name, g.glyph));
        PixelCanvas off = Glyph(sprite_names::kMusicOff, kMusicGlyph);
        AddStrike(off);
        Add(sprite_names::kMusicOff, std::move(off));
    }

    void Shapes() {
        Add(sprite_names::kGround, DrawGround(), 64);
        Add(sprite_names::kFence, DrawFence());
        Add(sprite_names::kPanel, DrawPanel(), 100);
        Add(sprite_names::kButton, DrawButton(), 100);
        Add(sprite_names::kTopbar, DrawTopbar(), 100);
        Add(sprite_names::kBarBg, DrawBarBackground(), 100);
        Add(sprite_names::kBarFill, DrawBarFill(), 100);
        Add(sprite_names::kShadow, DrawShadow());
        Add(sprite_names::kWhite, DrawWhite(), 1);
        for (const char* name : sprite_names::kFarmPieces) {
            PixelCanvas c(kGlyphWidth, kGlyphHeight);
            DrawPlaceholder(c, name);
            Add(name, std::move(c));
        }
    }

  private:
    SDL_Renderer* renderer_;
    TextureStore& textures_;
    SpriteLibrary& library_;
    Log& log_;
    EmojiFont emoji_;
    bool software_ = false;
};

}  // namespace

void BuildArt(SDL_Renderer* renderer, TextureStore& textures, SpriteLibrary& library, Log& log) {
    ArtBuilder b(renderer, textures, library, log);
    b.Animals();
    b.Farmer();
    b.Wheat();
    b.Icons();
    b.Shapes();
}

}  // namespace farm
