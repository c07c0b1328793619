#include "backends/sdl/sdl_text_measurer.h"

#include <cmath>

namespace farm {

SdlTextMeasurer::TtfUse::TtfUse() : started(TTF_Init() == 0) {}

SdlTextMeasurer::TtfUse::~TtfUse() {
    if (started) TTF_Quit();
}

SdlTextMeasurer::SdlTextMeasurer(FontFiles files, Log& log) : fonts_(std::move(files), log) {
    if (!ttf_.started)
        log.Error(std::string("SdlTextMeasurer: cannot start SDL_ttf: ") + TTF_GetError());
}

TextExtent SdlTextMeasurer::Measure(const TextMeasureRequest& request) {
    const float scale = request.scale;
    if (!ttf_.started || !(scale > 0) || !std::isfinite(scale)) return {};
    // Sizes as the label renderer rounds them.
    const int pixelSize = TextPixels(request.fontSize, scale);
    const int wrap = TextPixels(request.wrapWidth, scale);
    if (pixelSize < 1) return {};
    ParseRichText(request.text, request.fontSize > 0 ? request.fontSize : float(pixelSize), runs_);
    if (runs_.empty() || !lines_.LayOut(runs_, pixelSize, request.bold, wrap, faces_)) return {};
    return {lines_.width() / scale, lines_.height() / scale,
            static_cast<int>(lines_.lines().size())};
}

}  // namespace farm
