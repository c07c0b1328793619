#include "art/art_pack.h"

#include "engine/make_workers.h"

#include <SDL.h>

#include <algorithm>

#include "art/art_cache.h"
#include "art/build_art.h"
#include "art/emoji_font.h"

namespace farm {

namespace fs = std::filesystem;

std::vector<fs::path> ArtPackPlaces() {
    std::vector<fs::path> places;
    auto add = [&places](const fs::path& p) {
        fs::path normal = p.lexically_normal();
        if (std::find(places.begin(), places.end(), normal) == places.end())
            places.push_back(std::move(normal));
    };
    if (char* base = SDL_GetBasePath()) {
        fs::path here(base);
        SDL_free(base);
        add(here / kArtPackName);
        add(here / ".." / "share" / "farmgame" / kArtPackName);
    }
#ifdef FARM_INSTALLED_DATA_DIR
    add(fs::path(FARM_INSTALLED_DATA_DIR) / kArtPackName);
#endif
    return places;
}

ArtPackBake BakeArtPack(const fs::path& file, Log& log, std::string& error) {
    bool complete = true;
    std::vector<ArtPicture> pictures = DrawArt(log, *DefaultWorkers(), complete);
    if (!complete) {
        error = "some emoji glyphs came out as stand-ins; no art pack is made";
        return ArtPackBake::Unfinished;
    }
    if (!ArtCache(file, ArtCacheKey(EmojiFont::kDefaultPath)).Write(pictures, error))
        return ArtPackBake::Failed;
    return ArtPackBake::Written;
}

}  // namespace farm
