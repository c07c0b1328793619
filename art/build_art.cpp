#include "art/build_art.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include <SDL_ttf.h>
#include <cairo.h>

#include "art/art_cache.h"
#include "art/art_pack.h"
#include "art/drawn_pieces.h"
#include "art/drawn_shapes.h"
#include "art/emoji_font.h"
#include "art/glyph_pictures.h"
#include "art/glyph_table.h"
#include "art/overlays.h"
#include "art/sprite_names.h"
#include "backends/sdl/texture_format.h"
#include "engine/make_workers.h"

namespace farm {

namespace {

/// Makes every picture on several threads: the drawn pieces (the ground in bands of rows) and
/// the glyph sprites in parts, each part with its own emoji font. Cairo canvases are
/// independent; fonts are opened and closed on the calling thread, which works too.
class ArtWorkers {
  public:
    ArtWorkers(Log& log, const std::string& emojiFont)
        : pieces_(DrawnPieces()), bands_(pieces_.size()) {
        EmojiFont font(log, emojiFont);
        for (int i = 1; i < GlyphPictures::kParts; ++i) makers_.emplace_back(font.Reopen(log));
        makers_.emplace(makers_.begin(), std::move(font));
        glyphs_.resize(makers_.size());
        // Banded pieces first (the biggest), then the glyph parts, then the small pieces.
        for (size_t i = 0; i < pieces_.size(); ++i) {
            bands_[i].resize(std::max(1, pieces_[i].bands));
            if (pieces_[i].bands > 1)
                for (size_t b = 0; b < bands_[i].size(); ++b) jobs_.push_back({i, b, -1});
        }
        for (size_t p = 0; p < makers_.size(); ++p) jobs_.push_back({0, 0, static_cast<int>(p)});
        for (size_t i = 0; i < pieces_.size(); ++i)
            if (pieces_[i].bands <= 1) jobs_.push_back({i, 0, -1});
    }

    /// Makes everything and waits for it: drawn pieces in table order, then the glyph sprites.
    /// `complete` is false when a glyph fell back to a placeholder.
    std::vector<ArtPicture> Run(Log& log, Workers& workers, bool& complete) {
        // Helpers take parts as this thread does; where they cannot run beside it (no threads),
        // this thread has done every part before they start, and they find nothing left.
        unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        unsigned helpers = std::clamp(cores - 1, 1u, 7u);
        std::vector<std::unique_ptr<Helper>> started;
        for (unsigned i = 0; i < helpers; ++i) {
            started.push_back(std::make_unique<Helper>(*this));
            workers.Submit(*started.back());
        }
        Work();
        for (const std::unique_ptr<Helper>& h : started) workers.Wait(*h);
        std::vector<ArtPicture> out;
        for (size_t i = 0; i < pieces_.size(); ++i)
            out.push_back(
                {pieces_[i].name, pieces_[i].pixelsPerUnit, Stitch(i), pieces_[i].border});
        complete = true;
        for (size_t p = 0; p < makers_.size(); ++p) {
            complete = complete && makers_[p].complete();
            for (const std::string& w : makers_[p].warnings()) log.Warning(w);
            for (ArtPicture& g : glyphs_[p]) out.push_back(std::move(g));
        }
        return out;
    }

  private:
    struct Part {
        size_t piece, band;
        int glyphPart;  ///< >= 0: a part of the glyph sprites instead of a piece
    };
    struct Helper final : Job {
        explicit Helper(ArtWorkers& w) : art(w) {}
        void Run() override { art.Work(); }
        ArtWorkers& art;
    };

    void Work() {
        for (size_t j = next_++; j < jobs_.size(); j = next_++) {
            const Part& job = jobs_[j];
            if (job.glyphPart >= 0) {
                makers_[job.glyphPart].Make(job.glyphPart, glyphs_[job.glyphPart]);
                continue;
            }
            const DrawnPiece& piece = pieces_[job.piece];
            int count = static_cast<int>(bands_[job.piece].size());
            int rows = piece.height / count, top = static_cast<int>(job.band) * rows;
            if (static_cast<int>(job.band) == count - 1) rows = piece.height - top;
            PixelCanvas c(piece.width, rows, top);
            if (c.valid()) piece.draw(c);
            bands_[job.piece][job.band] = c.ToSurface();
        }
    }

    /// The piece's picture: its one band, or its bands one under another.
    SurfacePtr Stitch(size_t i) {
        std::vector<SurfacePtr>& bands = bands_[i];
        if (bands.size() == 1) return std::move(bands[0]);
        SurfacePtr whole(SDL_CreateRGBSurfaceWithFormat(0, pieces_[i].width, pieces_[i].height, 32,
                                                        SDL_PIXELFORMAT_ARGB8888));
        if (!whole) return nullptr;
        int y = 0;
        for (const SurfacePtr& band : bands) {
            if (!band) return nullptr;
            for (int r = 0; r < band->h; ++r, ++y)
                std::memcpy(static_cast<uint8_t*>(whole->pixels) + y * whole->pitch,
                            static_cast<const uint8_t*>(band->pixels) + r * band->pitch,
                            static_cast<size_t>(band->w) * 4);
        }
        return whole;
    }

    std::span<const DrawnPiece> pieces_;
    std::vector<std::vector<SurfacePtr>> bands_;
    std::vector<GlyphPictures> makers_;
    std::vector<std::vector<ArtPicture>> glyphs_;
    std::vector<Part> jobs_;
    std::atomic<size_t> next_{0};
};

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

/// The drawing threads' freed canvases stay with the process (glibc keeps an arena per thread)
/// unless handed back: without this a first start that draws peaks ~10 MiB higher.
void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace

std::vector<ArtPicture> DrawArt(Log& log, Workers& workers, bool& complete,
                                const std::string& emojiFont) {
    return ArtWorkers(log, emojiFont).Run(log, workers, complete);
}

ArtKey ArtCacheKey(const std::string& fontPath) {
    int cairo = cairo_version();
    uint64_t drawer = HashBytes(&cairo, sizeof cairo);
    const SDL_version* ttf = TTF_Linked_Version();
    drawer = HashBytes(ttf, sizeof *ttf, drawer);
    return {ArtCodeHash(), drawer, HashFontFile(fontPath)};
}

ArtPackBake BakeArtPack(const std::filesystem::path& file, Log& log, std::string& error,
                        const std::string& emojiFont) {
    bool complete = true;
    std::vector<ArtPicture> pictures = DrawArt(log, *DefaultWorkers(), complete, emojiFont);
    if (!complete) {
        error = "some emoji glyphs came out as stand-ins; no art pack is made";
        return ArtPackBake::Unfinished;
    }
    if (!ArtCache(file, ArtCacheKey(emojiFont)).Write(pictures, error)) return ArtPackBake::Failed;
    return ArtPackBake::Written;
}

std::vector<std::string> ArtSpriteNames() {
    std::vector<std::string> names;
    for (const DrawnPiece& piece : DrawnPieces()) names.emplace_back(piece.name);
    for (std::string& name : GlyphPictures::Names()) names.push_back(std::move(name));
    return names;
}

ArtCacheWriter BuildArt(SDL_Renderer* renderer, TextureStore& textures, SpriteLibrary& library,
                        Log& log, const std::filesystem::path& cacheFolder,
                        const std::vector<std::filesystem::path>& packs,
                        std::shared_ptr<Workers> workers, const std::string& emojiFont) {
    if (!workers) workers = DefaultWorkers();
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) {
        return std::to_string(
                   std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t)
                       .count()) +
               " ms";
    };
    const Clock::time_point start = Clock::now();
    std::vector<ArtPicture> pictures;
    const ArtKey key = ArtCacheKey(emojiFont);
    std::string how = "read from the art pack";
    if (!packs.empty())
        ReadArtPack(
            packs, key,
            cacheFolder.empty() ? "drawing the art" : "using the art cache or drawing the art",
            pictures, log, Matches);
    std::unique_ptr<ArtCache> cache;
    if (pictures.empty() && !cacheFolder.empty()) {
        how = "read from the cache";
        cache = std::make_unique<ArtCache>(cacheFolder / ArtCache::kFileName, key);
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
    ArtCacheWriter writer;
    if (pictures.empty()) {
        bool complete = true;
        pictures = DrawArt(log, *workers, complete, emojiFont);
        ReturnFreedMemory();
        how = "drawn";
        // Art with stand-ins for glyphs is not kept: the next start may have the font.
        if (cache && complete) writer = ArtCacheWriter(*cache, cache->Encode(pictures), workers);
    }
    const std::string made = since(start);
    UploadArt(renderer, pictures, textures, library, log);
    log.Info("Art: " + std::to_string(pictures.size()) + " sprites " + how + " in " + made +
             ", uploaded in " + since(start) + " in all");
    return writer;
}

}  // namespace farm
