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
#include "art/glyph_pictures.h"
#include "art/glyph_table.h"
#include "art/overlays.h"
#include "art/sprite_names.h"
#include "backends/sdl/texture_format.h"

namespace farm {

namespace {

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
    for (const std::string& name : GlyphPictures::Names())
        if (!byName.count(name)) return false;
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
