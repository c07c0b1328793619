#pragma once
// Measures label text with the window's fonts, laid out exactly as the renderer lays it out.
#include <vector>

#include "backends/sdl/font_cache.h"
#include "backends/sdl/sdl_text_faces.h"
#include "engine/text_lines.h"
#include "platform/log.h"
#include "platform/text_metrics.h"

namespace farm {

class SdlTextMeasurer final : public TextMeasurer {
  public:
    /// Opens fonts of its own; SDL_ttf stays started for as long as the measurer lives, so it
    /// may outlast the window.
    SdlTextMeasurer(FontFiles files, Log& log);
    TextExtent Measure(const TextMeasureRequest& request) override;

  private:
    struct TtfUse {
        TtfUse();
        ~TtfUse();
        TtfUse(const TtfUse&) = delete;
        TtfUse& operator=(const TtfUse&) = delete;
        bool started = false;
    };
    TtfUse ttf_;  // first: the fonts below close before SDL_ttf stops
    FontCache fonts_;
    SdlTextFaces faces_{fonts_};
    TextLines lines_;
    std::vector<TextRun> runs_;
};

}  // namespace farm
