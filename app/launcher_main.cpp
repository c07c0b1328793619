// farmgame: runs the voice tool itself and hands play and every other verb to farmgame-game,
// the program beside it. The voice tool needs only the codec and WAV files; linking it alone keeps
// it from loading the display, sound, font and drawing libraries the game needs, which cost a
// command-line run most of its time.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/voice_tool.h"

namespace {

// The folder this program was started from, as the kernel knows it (argv[0] may be a bare name
// found on PATH or a symbolic link).
std::string OwnFolder() {
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(n));
            size_t slash = path.rfind('/');
            return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "voice") == 0) {
        std::vector<std::string> args(argv + 2, argv + argc);
        return farm::RunVoiceTool(args, std::cout, std::cerr);
    }
    const std::string folder = OwnFolder();
    if (folder.empty()) {
        std::cerr << "farmgame: cannot find its own folder: " << std::strerror(errno) << "\n";
        return 127;
    }
    // The game keeps this argv[0], so that its messages name the command the player typed.
    const std::string game = folder + "/farmgame-game";
    execv(game.c_str(), argv);
    std::cerr << "farmgame: cannot start " << game << ": " << std::strerror(errno) << "\n";
    return 127;
}
