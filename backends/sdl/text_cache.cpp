#include "backends/sdl/text_cache.h"

#include <climits>
#include <functional>

#include "backends/sdl/visible_text.h"
#include "platform/rich_text.h"

namespace farm {

namespace {

void Combine(size_t& h, size_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}

}  // namespace

size_t TextCache::Hash(const TextKey& key) {
    size_t h = std::hash<std::string_view>{}(key.text);
    Combine(h, static_cast<size_t>(key.pixelSize));
    Combine(h, std::hash<float>{}(key.fontSize));
    Combine(h, key.bold ? 1 : 0);
    Combine(h, static_cast<size_t>(key.wrapWidth));
    Combine(h, static_cast<size_t>(key.maxVisible));
    Combine(h, static_cast<size_t>(key.align));
    return h;
}

bool TextCache::Matches(const Entry& e, const TextKey& key) {
    return e.pixelSize == key.pixelSize && e.fontSize == key.fontSize && e.bold == key.bold &&
           e.wrapWidth == key.wrapWidth && e.maxVisible == key.maxVisible && e.align == key.align &&
           e.text == key.text;
}

TextTexture TextCache::Get(const TextKey& asked) {
    // Every limit at or past the end shows the whole text: one entry for all of them.
    TextKey key = asked;
    if (key.maxVisible < 0 || key.maxVisible >= VisibleLength(key.text)) key.maxVisible = -1;
    size_t hash = Hash(key);
    auto [first, last] = index_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        Lru::iterator entry = it->second;
        if (!Matches(*entry, key)) continue;
        ++hits_;
        entries_.splice(entries_.begin(), entries_, entry);
        return {entry->texture.get(), entry->width, entry->height, entry->serial};
    }
    ++misses_;
    if (entries_.size() >= capacity_) EvictOldest();
    int width = 0, height = 0;
    TexturePtr texture = Render(key, width, height);
    entries_.push_front(Entry{hash, std::string(key.text), key.pixelSize, key.fontSize, key.bold,
                              key.wrapWidth, key.maxVisible, key.align, std::move(texture), width,
                              height, misses_});
    index_.emplace(hash, entries_.begin());
    const Entry& e = entries_.front();
    return {e.texture.get(), e.width, e.height, e.serial};
}

TexturePtr TextCache::Render(const TextKey& key, int& width, int& height) {
    ParseRichText(key.text, key.fontSize > 0 ? key.fontSize : float(key.pixelSize), runs_);
    if (key.maxVisible >= 0) CutRuns(runs_, key.maxVisible);
    if (runs_.empty()) return nullptr;
    SurfacePtr surface =
        RenderStyledRuns(fonts_, runs_, key.pixelSize, key.bold, key.wrapWidth, key.align);
    if (!surface) return nullptr;
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    width = surface->w;
    height = surface->h;
    return texture;
}

void TextCache::EvictOldest() {
    if (entries_.empty()) return;
    Lru::iterator oldest = std::prev(entries_.end());
    auto [first, last] = index_.equal_range(oldest->hash);
    for (auto it = first; it != last; ++it)
        if (it->second == oldest) {
            index_.erase(it);
            break;
        }
    entries_.erase(oldest);
}

void TextCache::Clear() {
    index_.clear();
    entries_.clear();
}

}  // namespace farm
