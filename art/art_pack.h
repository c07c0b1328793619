#pragma once
// The art baked by the build: the finished pictures in the art cache's own format (same key and
// checks), written next to the program and installed with it, so that even a first start reads
// its art instead of drawing it. A pack made for other art or another emoji font is stale; a
// host without the font takes the pack as it is. Reading and uploading need no drawing library,
// so a host may link the reader alone.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "art/art_cache.h"
#include "backends/sdl/texture_store.h"
#include "platform/log.h"
#include "platform/render.h"

namespace farm {

inline constexpr const char* kArtPackName = "farmgame-art.pack";

/// Where the game looks for the pack, in order: next to the program, in the data folder
/// installed beside it (../share/farmgame), in the data folder the build installs to.
std::vector<std::filesystem::path> ArtPackPlaces();

/// The first good pack of `packs` under `key` into `pictures` (and `whole` says it has every
/// sprite, when given); one log line for each pack that is there but cannot be used, ending
/// with `otherwise`, and one when there is none.
bool ReadArtPack(const std::vector<std::filesystem::path>& packs, const ArtKey& key,
                 const std::string& otherwise, std::vector<ArtPicture>& pictures, Log& log,
                 const std::function<bool(const std::vector<ArtPicture>&)>& whole = {});

/// Uploads the pictures and puts their sprites into the library; a picture that cannot become
/// a texture still gets its sprite (without pixels), so that lookups by name never fail.
void UploadArt(SDL_Renderer* renderer, std::vector<ArtPicture>& pictures, TextureStore& textures,
               SpriteLibrary& library, Log& log);

/// A host that does not draw: the first good pack of `packs` uploaded into `library`, checked
/// against the emoji font at `emojiFont` where it is present. False (logged) when none is good.
bool LoadArtPack(SDL_Renderer* renderer, TextureStore& textures, SpriteLibrary& library, Log& log,
                 const std::vector<std::filesystem::path>& packs,
                 const std::filesystem::path& emojiFont);

}  // namespace farm
