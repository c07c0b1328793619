// The game in a web page: the window host's frame loop, called by the browser once per
// animation frame (no loop of our own, so no ASYNCIFY), on a canvas that fills the page. The
// page sizes the canvas by CSS, so SDL follows the browser window (a phone turned) by itself.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <memory>

#include "app/window_host.h"
#include "backends/web/page_life.h"
#include "backends/web/saved_data.h"
#include "backends/web/scenario_hook.h"
#include "backends/web/web_canvas.h"
#include "backends/web/web_capture.h"
#include "backends/web/web_frame_pace.h"
#include "backends/web/web_services.h"
#include "engine/inline_workers.h"

namespace {

// A browser that has not read the saved data by then is taken as refusing storage.
constexpr int kSavedDataTimeoutMs = 10000;

/// The page's size in CSS pixels, which the canvas takes.
void PageSize(int& width, int& height) {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    if (w < 1 || h < 1) {
        w = EM_ASM_DOUBLE({ return window.innerWidth; });
        h = EM_ASM_DOUBLE({ return window.innerHeight; });
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

/// What the browser's loop holds from main's return on.
struct Page {
    farm::WindowOptions options;
    std::unique_ptr<farm::WindowFrameLoop> loop;
    farm::PageFramePace pace;
};

void RunOneFrame(void* arg) {
    auto* page = static_cast<Page*>(arg);
    if (!page->loop) {
        // The game opens its stores on the saved folder, never on an empty one it would save
        // over.
        if (farm::SavedDataState() == farm::SavedData::Reading) return;
        page->loop = farm::WindowFrameLoop::Open(page->options);
        if (!page->loop) {
            emscripten_cancel_main_loop();
            delete page;
            return;
        }
        farm::LogSavedData(*page->loop);
        farm::ShareLoopWithScenarioHook(page->loop.get());
        farm::WatchPageLife(page->loop.get());
        farm::StartPagePacing(page->pace);
    }
    if (page->loop->RunFrame()) {
        farm::ApplyPagePacing(page->pace);
        return;
    }
    emscripten_cancel_main_loop();
    farm::ShareLoopWithScenarioHook(nullptr);
    page->loop->Finish();
    // The page is closing (SDL quits at beforeunload): the last save goes now, not queued.
    farm::WriteBackSavedData(/*urgent=*/true);
    delete page;
}

}  // namespace

int main() {
    auto page = std::make_unique<Page>();
    farm::WindowOptions& options = page->options;
    options.startedAt = std::chrono::steady_clock::now();
    options.dataDir = "/data";
    options.workers = std::make_shared<farm::InlineWorkers>();
    // SwiftShader's WebGL (a headless browser, a machine without a GPU) redraws all of the
    // picture at every change: the software renderer then draws and shows what changed.
    options.glRenderer = farm::PageGlRenderer();
    options.showSurfaceRects = farm::ShowCanvasRects;
    options.touchScreen = farm::PageHasTouchScreen();
    options.services.pushMessages = false;
    options.adaptServices = farm::AdaptServicesToPage;
    options.capture = std::make_shared<farm::WebCapture>();
    options.dataWritten = [] { farm::WriteBackSavedData(); };
    PageSize(options.width, options.height);
    farm::OpenSavedData(options.dataDir.string(), kSavedDataTimeoutMs);
    // 0: the browser's frame rate; true: main does not return into the page's start-up again.
    emscripten_set_main_loop_arg(RunOneFrame, page.release(), 0, true);
    return 0;
}
