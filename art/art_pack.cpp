/*
 * Finds a pack of finished pictures, checks it and turns its contents into textures and sprites.
 * LoadArtPack chains the steps for a host that does not draw: ReadArtPack tries the candidate
 * files in order and fills one vector, then UploadArt works through that vector and moves the
 * surfaces out of it. BuildArt calls the two steps itself, with its own completeness check and
 * other sources to turn to when no pack serves.
 */
#include "art/art_pack.h"

#include <SDL.h>

#include <algorithm>

#include "backends/sdl/texture_format.h"

namespace farm {

namespace fs = std::filesystem;

std::vector<fs::path> ArtPackPlaces() {
    std::vector<fs::path> places;
    auto add = [&places](const fs::path& p) {
        // Normalised first so that two spellings of one place compare equal:
        // /usr/bin/../share/farmgame becomes /usr/share/farmgame, and a pack there is not tried
        // and logged twice. This works on the text alone; symbolic links are not resolved.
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

namespace {

std::string Places(const std::vector<std::filesystem::path>& files) {
    std::string out;
    for (const std::filesystem::path& f : files) out += (out.empty() ? "" : " or ") + f.string();
    return out;
}

}  // namespace

bool ReadArtPack(const std::vector<std::filesystem::path>& packs, const ArtKey& key,
                 const std::string& otherwise, std::vector<ArtPicture>& pictures, Log& log,
                 const std::function<bool(const std::vector<ArtPicture>&)>& whole) {
    bool found = false;
    for (const std::filesystem::path& file : packs) {
        std::string why;
        switch (ArtCache(file, key).Read(pictures, why)) {
            case ArtCacheRead::Hit:
                if (!whole || whole(pictures)) return true;
                // Emptied because BuildArt ignores the return value and takes an empty vector to
                // mean that no pack served.
                pictures.clear();
                log.Warning("Art: the art pack " + file.string() + " lacks some sprites; " +
                            otherwise);
                break;
            case ArtCacheRead::Missing:
                // Skips the assignment to found below, so the closing message appears only when no
                // candidate exists.
                continue;
            case ArtCacheRead::Stale:
                log.Info("Art: the art pack " + file.string() +
                         " was made for other art or another emoji font; " + otherwise);
                break;
            case ArtCacheRead::Damaged:
                log.Warning("Art: the art pack " + file.string() + " is damaged (" + why + "); " +
                            otherwise);
                break;
        }
        found = true;
    }
    if (!found) log.Info("Art: no art pack at " + Places(packs) + "; " + otherwise);
    return false;
}

void UploadArt(SDL_Renderer* renderer, std::vector<ArtPicture>& pictures, TextureStore& textures,
               SpriteLibrary& library, Log& log) {
    SDL_RendererInfo info{};
    // A failed query counts as a GPU renderer.
    bool software =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    for (ArtPicture& p : pictures) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = p.name;
        sprite->pixelsPerUnit = p.pixelsPerUnit;
        sprite->border = p.border;
        if (p.picture) {
            sprite->width = p.picture->w;
            sprite->height = p.picture->h;
            const bool opaque = IsOpaque(*p.picture);
            // The software renderer resizes from the texture's own pixels; a GPU renderer never
            // reads the picture again. Either way it is not kept beside the texture.
            SurfacePtr view;
            TexturePtr texture = software ? MakeReadableTexture(renderer, *p.picture, opaque, view)
                                          : MakeTexture(renderer, *p.picture, opaque);
            if (software && !texture) texture = MakeTexture(renderer, *p.picture, opaque);
            if (texture) {
                // On a GPU view is null, so this frees the decoded picture; in software the view
                // takes its place. When the software path fell back to MakeTexture there is no
                // view, and the picture itself stays to be handed to the store.
                if (view || !software) p.picture = std::move(view);
                // The software renderer keeps smoothly resized copies (ScaledTextures); its own
                // linear scaling is slow.
                SDL_SetTextureScaleMode(texture.get(),
                                        software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
                sprite->texture = textures.Add(std::move(texture), std::move(p.picture), opaque);
            }
        }
        // Still negative when there was no picture or no texture could be made; the sprite is put
        // into the library all the same.
        if (sprite->texture < 0)
            log.Error("Art: no texture for sprite " + p.name + ": " + SDL_GetError());
        library.Put(std::move(sprite));
    }
}

bool LoadArtPack(SDL_Renderer* renderer, TextureStore& textures, SpriteLibrary& library, Log& log,
                 const std::vector<fs::path>& packs, const fs::path& emojiFont) {
    std::vector<ArtPicture> pictures;
    if (!ReadArtPack(packs, ArtReadKey(emojiFont), "the game has no art", pictures, log))
        return false;
    UploadArt(renderer, pictures, textures, library, log);
    // The count still holds after the upload, which empties the entries' surfaces but removes no
    // entry.
    log.Info("Art: " + std::to_string(pictures.size()) + " sprites read from the art pack");
    return true;
}

}  // namespace farm
