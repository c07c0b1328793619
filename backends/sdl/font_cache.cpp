#include "backends/sdl/font_cache.h"

#include <algorithm>

namespace farm {

TTF_Font* FontCache::Get(int pixelSize, bool bold) {
    int size = std::clamp(pixelSize, kMinSize, kMaxSize);
    for (const Entry& e : fonts_)
        if (e.size == size && e.bold == bold) return e.font;
    return Open(size, bold);
}

TTF_Font* FontCache::Open(int size, bool bold) {
    const std::string& path = bold ? files_.bold : files_.regular;
    FontPtr owned(TTF_OpenFont(path.c_str(), size));
    TTF_Font* font = owned.get();
    if (!owned) {
        bool& reported = bold ? reportedBold_ : reportedRegular_;
        if (!reported) log_.Error("FontCache: cannot open font " + path + ": " + TTF_GetError());
        reported = true;
        // A missing bold face falls back to the regular one. Failures are kept too, so that a
        // missing file is not tried again every frame.
        if (bold) font = Get(size, false);
    }
    fonts_.push_back({size, bold, std::move(owned), font});
    return font;
}

}  // namespace farm
