#pragma once
// Open fonts by pixel size and weight; a size is opened once and kept.
#include <string>
#include <vector>

#include "backends/sdl/sdl_handles.h"
#include "platform/log.h"

namespace farm {

/// Debian's colour emoji font (fonts-noto-color-emoji), where the desktop looks by default.
inline constexpr const char* kDebianEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

/// The fonts a host has; the defaults are where Debian puts them.
struct FontFiles {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    /// The emoji glyphs of the art (drawn, or checked against the art pack).
    std::string emoji = kDebianEmojiFont;
};

class FontCache {
  public:
    static constexpr int kMinSize = 4;
    static constexpr int kMaxSize = 400;

    FontCache(FontFiles files, Log& log) : files_(std::move(files)), log_(log) {}
    /// The font at `pixelSize` (clamped to kMinSize..kMaxSize); the regular weight stands in for
    /// a missing bold file; nullptr when neither opens (reported once per file).
    TTF_Font* Get(int pixelSize, bool bold);

  private:
    struct Entry {
        int size;
        bool bold;
        FontPtr owned;
        TTF_Font* font;  ///< the owned font, the regular face standing in, or nullptr
    };
    TTF_Font* Open(int size, bool bold);

    FontFiles files_;
    Log& log_;
    std::vector<Entry> fonts_;
    bool reportedRegular_ = false;
    bool reportedBold_ = false;
};

}  // namespace farm
