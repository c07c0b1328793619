/*
 * Measures a request through the shared line layout, or answers an empty extent when SDL_ttf did
 * not start.
 */
#include "backends/sdl/sdl_text_measurer.h"

namespace farm {

SdlTextMeasurer::TtfUse::TtfUse() : started(TTF_Init() == 0) {}

// SDL_ttf counts its starts, so only a successful one may be paired with a quit.
SdlTextMeasurer::TtfUse::~TtfUse() {
    if (started) TTF_Quit();
}

SdlTextMeasurer::SdlTextMeasurer(FontFiles files, Log& log) : fonts_(std::move(files), log) {
    if (!ttf_.started)
        log.Error(std::string("SdlTextMeasurer: cannot start SDL_ttf: ") + TTF_GetError());
}

TextExtent SdlTextMeasurer::Measure(const TextMeasureRequest& request) {
    if (!ttf_.started) return {};
    return MeasureLaidOut(request, faces_, runs_, lines_);
}

}  // namespace farm
