// farmgame-bake-art OUT [EMOJI_FONT]: draws the game's art at build time into an art pack, so that
// the game reads its pictures at start instead of drawing them. Without a colour emoji font no pack
// is made (the game then draws at start): that is not a build failure.
#include <SDL_ttf.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "art/build_art.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: farmgame-bake-art OUT [EMOJI_FONT]\n";
        return 2;
    }
    if (TTF_Init() != 0) {
        std::cerr << "farmgame-bake-art: no SDL_ttf (" << TTF_GetError() << "); no art pack\n";
        return 0;
    }
    const std::filesystem::path out = argv[1];
    farm::Log log;
    std::string error;
    const std::string font = argc == 3 ? argv[2] : farm::EmojiFont::kDefaultPath;
    farm::ArtPackBake result = farm::BakeArtPack(out, log, error, font);
    if (result != farm::ArtPackBake::Written) {
        std::error_code ignored;
        std::filesystem::remove(out, ignored);  // an old pack would be stale
        std::cerr << "farmgame-bake-art: " << error << "\n";
    }
    TTF_Quit();
    return result == farm::ArtPackBake::Failed ? 1 : 0;
}
