#include "art/build_art.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "art/art_cache.h"
#include "art/drawn_pieces.h"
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

/// Draws the pieces of the table on worker threads while the caller decodes glyphs: cairo
/// canvases are independent, SDL_ttf is used by the caller alone.
class PieceDrawers {
  public:
    PieceDrawers() : pieces_(DrawnPieces()), done_(pieces_.size()) {
        unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        unsigned count = std::clamp(cores - 1, 1u, 7u);
        for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
    }
    ~PieceDrawers() { Join(); }

    /// Waits for every piece; pictures in table order.
    std::vector<ArtPicture> Take() {
        Join();
        std::vector<ArtPicture> out;
        for (size_t i = 0; i < pieces_.size(); ++i)
            out.push_back({pieces_[i].name, pieces_[i].pixelsPerUnit, std::move(done_[i])});
        return out;
    }

  private:
    void Work() {
        for (size_t i = next_++; i < pieces_.size(); i = next_++) {
            PixelCanvas c(pieces_[i].width, pieces_[i].height);
            if (c.valid()) pieces_[i].draw(c);
            done_[i] = c.ToSurface();
        }
    }
    void Join() {
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
    }

    std::span<const DrawnPiece> pieces_;
    std::vector<SurfacePtr> done_;
    std::atomic<size_t> next_{0};
    std::vector<std::thread> threads_;
};

/// The glyph sprites, made on the calling thread.
class GlyphPictures {
  public:
    explicit GlyphPictures(Log& log) : log_(log), emoji_(log) {}

    /// False when some glyph came out as a placeholder (such art is not cached).
    bool complete() const { return complete_; }

    void Make(std::vector<ArtPicture>& out) {
        out_ = &out;
        Animals();
        Farmer();
        Wheat();
        Icons();
    }

  private:
    /// The glyph on a standard canvas, or its placeholder without colour emoji.
    PixelCanvas Glyph(const char* name, const char* glyph) {
        PixelCanvas c(kGlyphWidth, kGlyphHeight);
        PasteGlyph(c, name, glyph, 0, 0, kGlyphWidth, kGlyphHeight);
        return c;
    }

    void PasteGlyph(PixelCanvas& c, std::string_view name, const char* glyph, float x, float y,
                    float w, float h) {
        if (SurfacePtr s = emoji_.Render(glyph)) {
            c.Paste(s.get(), x, y, w, h);
            return;
        }
        complete_ = false;
        if (emoji_.available())
            log_.Warning("Art: cannot render the glyph of " + std::string(name) + ": " +
                         TTF_GetError());
        PixelCanvas stand(static_cast<int>(w), static_cast<int>(h));
        DrawPlaceholder(stand, name);
        c.Paste(stand, x, y);
    }

    void Add(std::string name, const PixelCanvas& c, float ppu = kGlyphPixelsPerUnit) {
        out_->push_back({std::move(name), ppu, c.ToSurface()});
    }

    void Animals() {
        for (const GlyphSprite& a : kAnimalGlyphs) {
            // Decoded once: the talking picture is the plain one with its mark.
            PixelCanvas plain = Glyph(a.name, a.glyph);
            PixelCanvas talk(kGlyphWidth, kGlyphHeight);
            talk.Paste(plain, 0, 0);
            AddSpeechMark(talk);
            Add(a.name, plain);
            Add(std::string(a.name) + "_talk", talk);
        }
    }

    void Farmer() {
        // The bust stands on drawn legs; the walk frames swing them and bob the body.
        constexpr int kLegs = 26;
        const char* names[3] = {sprite_names::kFarmer, sprite_names::kFarmerWalk1,
                                sprite_names::kFarmerWalk2};
        const int steps[3] = {0, 1, -1};
        PixelCanvas bust = Glyph(names[0], kFarmerGlyph);
        for (int i = 0; i < 3; ++i) {
            PixelCanvas c(kGlyphWidth, kGlyphHeight + kLegs);
            AddLegs(c, kLegs, steps[i]);
            c.Paste(bust, 0, steps[i] == 0 ? 0 : -3);
            Add(names[i], c);
        }
    }

    void Wheat() {
        PixelCanvas bare(kGlyphWidth, kGlyphHeight);
        DrawSoil(bare);
        for (int i = 0; i < 7; ++i)
            bare.FillEllipse(30.0f + i * 12.5f, 104.0f + (i % 2) * 4, 2.5f, 2,
                             {232, 210, 150, 255});
        Add(sprite_names::kWheatStages[0], bare);
        const float scales[3] = {0.5f, 0.75f, 1.0f};
        for (int stage = 1; stage <= 3; ++stage) {
            PixelCanvas c(kGlyphWidth, kGlyphHeight);
            DrawSoil(c);
            float w = kGlyphWidth * scales[stage - 1], h = kGlyphHeight * scales[stage - 1];
            PasteGlyph(c, sprite_names::kWheatStages[stage], kWheatGlyphs[stage - 1],
                       (kGlyphWidth - w) / 2, kGlyphHeight - h - 14, w, h);
            Add(sprite_names::kWheatStages[stage], c);
        }
    }

    void Icons() {
        for (const GlyphSprite& g : kPlainGlyphs) Add(g.name, Glyph(g.name, g.glyph));
        PixelCanvas off = Glyph(sprite_names::kMusicOff, kMusicGlyph);
        AddStrike(off);
        Add(sprite_names::kMusicOff, off);
    }

    Log& log_;
    EmojiFont emoji_;
    std::vector<ArtPicture>* out_ = nullptr;
    bool complete_ = true;
};

/// Every picture, drawn and decoded now. `complete` is false when a glyph fell back.
std::vector<ArtPicture> MakePictures(Log& log, bool& complete) {
    PieceDrawers drawers;
    std::vector<ArtPicture> glyphs;
    GlyphPictures maker(log);
    maker.Make(glyphs);
    complete = maker.complete();
    std::vector<ArtPicture> out = drawers.Take();
    for (ArtPicture& g : glyphs) out.push_back(std::move(g));
    return out;
}

/// A cached set that lacks a drawn piece, or has one of another size, is not this art.
bool Matches(const std::vector<ArtPicture>& pictures) {
    std::unordered_map<std::string_view, const SDL_Surface*> byName;
    for (const ArtPicture& p : pictures) byName[p.name] = p.picture.get();
    for (const DrawnPiece& piece : DrawnPieces()) {
        auto it = byName.find(piece.name);
        if (it == byName.end() || it->second->w != piece.width || it->second->h != piece.height)
            return false;
    }
    auto has = [&](std::string_view name) { return byName.count(name) > 0; };
    for (const GlyphSprite& g : kAnimalGlyphs)
        if (!has(g.name) || !has(std::string(g.name) + "_talk")) return false;
    for (const GlyphSprite& g : kPlainGlyphs)
        if (!has(g.name)) return false;
    for (const char* name : {sprite_names::kFarmer, sprite_names::kFarmerWalk1,
                             sprite_names::kFarmerWalk2, sprite_names::kMusicOff})
        if (!has(name)) return false;
    for (const char* name : sprite_names::kWheatStages)
        if (!has(name)) return false;
    return true;
}

/// Uploads the pictures and puts their sprites into the library; a picture that cannot become
/// a texture still gets its sprite (without pixels), so that lookups by name never fail.
void Upload(SDL_Renderer* renderer, std::vector<ArtPicture>& pictures, TextureStore& textures,
            SpriteLibrary& library, Log& log) {
    SDL_RendererInfo info{};
    bool software =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    for (ArtPicture& p : pictures) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = p.name;
        sprite->pixelsPerUnit = p.pixelsPerUnit;
        if (p.picture) {
            sprite->width = p.picture->w;
            sprite->height = p.picture->h;
            TexturePtr texture = MakeTexture(renderer, *p.picture);
            if (texture) {
                // The software renderer keeps smoothly resized copies (ScaledTextures); its own
                // linear scaling is slow.
                SDL_SetTextureScaleMode(texture.get(),
                                        software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
                sprite->texture = textures.Add(std::move(texture), std::move(p.picture));
            }
        }
        if (sprite->texture < 0)
            log.Error("Art: no texture for sprite " + p.name + ": " + SDL_GetError());
        library.Put(std::move(sprite));
    }
}

}  // namespace

void BuildArt(SDL_Renderer* renderer, TextureStore& textures, SpriteLibrary& library, Log& log,
              const std::filesystem::path& cacheFolder) {
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) {
        return std::to_string(
                   std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t)
                       .count()) +
               " ms";
    };
    const Clock::time_point start = Clock::now();
    std::vector<ArtPicture> pictures;
    std::unique_ptr<ArtCache> cache;
    if (!cacheFolder.empty()) {
        cache = std::make_unique<ArtCache>(cacheFolder / ArtCache::kFileName,
                                           ArtCacheKey(EmojiFont::kDefaultPath));
        std::string why;
        switch (cache->Read(pictures, why)) {
            case ArtCacheRead::Hit:
                if (!Matches(pictures)) {
                    pictures.clear();
                    log.Warning("Art: the art cache " + cache->file().string() +
                                " lacks some sprites; drawing the art again");
                }
                break;
            case ArtCacheRead::Missing:
                break;
            case ArtCacheRead::Stale:
                log.Info("Art: the art cache is from other art; drawing the art again");
                break;
            case ArtCacheRead::Damaged:
                log.Warning("Art: the art cache " + cache->file().string() + " is damaged (" + why +
                            "); drawing the art again");
                break;
        }
    }
    std::string how = "read from the cache";
    if (pictures.empty()) {
        bool complete = true;
        pictures = MakePictures(log, complete);
        how = "drawn";
        std::string error;
        // Art with stand-ins for glyphs is not kept: the next start may have the font.
        if (cache && complete && !cache->Write(pictures, error))
            log.Warning("Art: cannot keep the art cache: " + error);
    }
    const std::string made = since(start);
    Upload(renderer, pictures, textures, library, log);
    log.Info("Art: " + std::to_string(pictures.size()) + " sprites " + how + " in " + made +
             ", uploaded in " + since(start) + " in all");
}

}  // namespace farm
