/*
 * Ties the page's visibility to the game and to its stored data. WatchPageLife gives the page
 * script the loop's address, and farm_page_hidden receives a loop pointer back through an exported
 * C function, so the loop must still be alive then. LogSavedData reports once the read has ended
 * and stays silent while it is running.
 */
#include "backends/web/page_life.h"

#include <emscripten.h>

#include <string>

#include "app/window_host.h"
#include "backends/web/saved_data.h"
#include "platform/engine.h"

extern "C" void farm_page_life_watch(farm::WindowFrameLoop* loop);  // saved_data.js

namespace farm {

void WatchPageLife(WindowFrameLoop* loop) {
    farm_page_life_watch(loop);
}

void LogSavedData(WindowFrameLoop& loop) {
    Log& log = loop.engine().log();
    switch (SavedDataState()) {
        case SavedData::Kept:
            // Adding 0.5 before the cast rounds to the nearest whole number: 12.6 ms logs as 13.
            log.Info("farmgame: the saved data was read from the browser's storage in " +
                     std::to_string(static_cast<int>(SavedDataReadMs() + 0.5)) + " ms");
            break;
        case SavedData::Refused:
            log.Warning("farmgame: the browser refused storage (" + SavedDataRefusal() +
                        "): progress will not be kept");
            break;
        case SavedData::Reading:
            break;
    }
}

}  // namespace farm

extern "C" EMSCRIPTEN_KEEPALIVE void farm_page_hidden(farm::WindowFrameLoop* loop) {
    // Must come before the write-back, which can only copy what the game has already put in the
    // folder.
    loop->HiddenNow();
    farm::WriteBackSavedData(/*urgent=*/true);
}
