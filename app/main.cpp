// farmgame: plays the game in a window, or runs one of its tools.
//   farmgame [--data-dir DIR] [--screenshot FILE [--frames N]] [--offscreen] [--size WxH]
//            [--renderer software|gpu|auto]
//            [--services-fail]
//   farmgame voice encode|decode|info ...
//   farmgame scenario FILE.json [--data-dir DIR] [--offscreen] [--size WxH]
//   farmgame scene tree [--json]
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/offscreen_display.h"
#include "app/scenario_runner.h"
#include "app/scene_tree.h"
#include "app/screen_size_option.h"
#include "app/voice_tool.h"
#include "app/window_host.h"

namespace {

int Usage() {
    std::cerr << "usage: farmgame [--data-dir DIR] [--screenshot FILE [--frames N]] [--offscreen]\n"
                 "                [--size WxH] [--renderer software|gpu|auto] [--services-fail]\n"
                 "       farmgame voice encode IN.wav OUT.adpcm [--block-size B]\n"
                 "       farmgame voice decode IN.adpcm OUT.wav\n"
                 "       farmgame voice info FILE\n"
                 "       farmgame scenario FILE.json [--data-dir DIR] [--offscreen] [--size WxH]\n"
                 "       farmgame scene tree [--json]\n";
    return 2;
}

int Play(const std::vector<std::string>& args, std::chrono::steady_clock::time_point startedAt) {
    farm::WindowOptions options;
    options.startedAt = startedAt;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--data-dir" && hasValue) {
            options.dataDir = args[++i];
        } else if (a == "--screenshot" && hasValue) {
            options.screenshotPath = args[++i];
        } else if (a == "--frames" && hasValue) {
            char* end = nullptr;
            long n = std::strtol(args[++i].c_str(), &end, 10);
            if (*end != '\0' || n < 1 || n > 100000) {
                std::cerr << "farmgame: --frames wants a number from 1 to 100000\n";
                return 2;
            }
            options.screenshotFrames = static_cast<int>(n);
        } else if (a == "--size" && hasValue) {
            if (!farm::ParseScreenSize(args[++i], options.width, options.height)) {
                std::cerr << "farmgame: --size wants WxH, each from 320 to 8192 (1280x720)\n";
                return 2;
            }
            options.keepWindowPlace = false;  // a size to try, not the player's window
        } else if (a == "--renderer" && hasValue) {
            options.renderer = farm::ParseRendererChoice(args[++i]);
            if (!options.renderer) {
                std::cerr << "farmgame: --renderer wants software, gpu or auto\n";
                return 2;
            }
        } else if (a == "--offscreen") {
            options.offscreen = true;
        } else if (a == "--services-fail") {
            options.servicesFail = true;
        } else {
            return Usage();
        }
    }
    return farm::RunWindowed(options);
}

}  // namespace

int main(int argc, char** argv) {
    const auto startedAt = std::chrono::steady_clock::now();
    // Pictures (a texture's pixels, a text's, a resized copy) are large and come and go. By
    // default the allocator raises its mapping threshold each time one is freed, so that later
    // ones land in the main heap, whose freed middle it never returns: a fixed threshold keeps
    // each large buffer in its own mapping, given back when freed (6 MB less in play at
    // 2400x1080).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "voice")
        return farm::RunVoiceTool(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                                  std::cerr);
    if (!args.empty() && args[0] == "scenario")
        return farm::RunScenarioCommand(std::vector<std::string>(args.begin() + 1, args.end()),
                                        std::cout, std::cerr, farm::MakeOffscreenDisplay);
    if (args.size() >= 2 && args[0] == "scene" && args[1] == "tree")
        return farm::RunSceneTreeCommand(std::vector<std::string>(args.begin() + 2, args.end()),
                                         std::cout, std::cerr);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        Usage();
        return 0;
    }
    return Play(args, startedAt);
}
