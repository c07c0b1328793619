// The game in a web page: the window host's frame loop, called by the browser once per
// animation frame (no loop of our own, so no ASYNCIFY), on a canvas that fills the page. The
// page sizes the canvas by CSS, so SDL follows the browser window (a phone turned) by itself.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <memory>

#include "app/window_host.h"
#include "backends/web/scenario_hook.h"
#include "backends/web/web_canvas.h"
#include "backends/web/web_frame_pace.h"
#include "backends/web/web_services.h"
#include "backends/web/web_capture.h"
#include "engine/inline_workers.h"

namespace {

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
    std::unique_ptr<farm::WindowFrameLoop> loop;
    farm::PageFramePace pace;
};

void RunOneFrame(void* arg) {
    auto* page = static_cast<Page*>(arg);
    if (page->loop->RunFrame()) {
        farm::ApplyPagePacing(page->pace);
        return;
    }
    emscripten_cancel_main_loop();
    farm::ShareLoopWithScenarioHook(nullptr);
    page->loop->Finish();
    delete page;
}

}  // namespace

int main() {
    farm::WindowOptions options;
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
    PageSize(options.width, options.height);
    auto page = std::make_unique<Page>();
    page->loop = farm::WindowFrameLoop::Open(options);
    if (!page->loop) return 1;
    farm::ShareLoopWithScenarioHook(page->loop.get());
    farm::StartPagePacing(page->pace);
    // 0: the browser's frame rate; true: main does not return into the page's start-up again.
    emscripten_set_main_loop_arg(RunOneFrame, page.release(), 0, true);
    return 0;
}
