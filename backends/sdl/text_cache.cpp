/*
 * Finds the texture for a text and style, or renders it into a slot taken over from a free or the
 * oldest entry. Get brings the key to one form, hashes it and compares the entries filed under
 * that hash; on a miss TakeSlot, Render and the index insert follow in that order. List entries
 * and index nodes are moved, not remade, so the iterators held by the index stay good. Free
 * entries and spare nodes stay equal in number, so a taken slot is sure to find a node.
 */
#include "backends/sdl/text_cache.h"

#include <climits>
#include <functional>

#include "backends/sdl/visible_text.h"
#include "platform/rich_text.h"

namespace farm {

namespace {

// Shifting the running hash into the sum makes the order of the fields count, so two swapped
// values normally hash differently.
void Combine(size_t& h, size_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontCache& fonts, size_t capacity)
    : renderer_(renderer), fonts_(fonts), capacity_(capacity ? capacity : 1) {
    free_.resize(capacity_);
    index_.reserve(capacity_);
    spareNodes_.reserve(capacity_);
    // A node handle can only come out of a map, so each is made by inserting a dummy pair and
    // extracting it at once.
    for (size_t i = 0; i < capacity_; ++i) {
        auto at = index_.emplace(i, free_.end());
        spareNodes_.push_back(index_.extract(at));
    }
}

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
    // For a text of 5 code points the limits 5, 9 and -1 all become -1, while 4 keeps an entry of
    // its own.
    if (key.maxVisible < 0 || key.maxVisible >= VisibleLength(key.text)) key.maxVisible = -1;
    size_t hash = Hash(key);
    auto [first, last] = index_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        Lru::iterator entry = it->second;
        // Different keys can share a hash, so only a full comparison makes a hit.
        if (!Matches(*entry, key)) continue;
        ++hits_;
        entries_.splice(entries_.begin(), entries_, entry);
        return {entry->texture.get(), entry->width, entry->height, entry->serial};
    }
    ++misses_;
    Lru::iterator slot = TakeSlot();
    Entry& e = *slot;
    // A null texture is stored like any other, so a text that draws nothing is not laid out again
    // at each call.
    e.texture = Render(key, e.width, e.height);
    e.hash = hash;
    e.text.assign(key.text);
    e.pixelSize = key.pixelSize;
    e.fontSize = key.fontSize;
    e.bold = key.bold;
    e.wrapWidth = key.wrapWidth;
    e.maxVisible = key.maxVisible;
    e.align = key.align;
    // The counter was raised above and Clear leaves it alone, so serials start at 1 and do not
    // repeat.
    e.serial = misses_;
    Index::node_type node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key() = hash;
    node.mapped() = slot;
    index_.insert(std::move(node));
    return {e.texture.get(), e.width, e.height, e.serial};
}

TexturePtr TextCache::Render(const TextKey& key, int& width, int& height) {
    width = height = 0;
    ParseRichText(key.text, key.fontSize > 0 ? key.fontSize : float(key.pixelSize), runs_);
    if (key.maxVisible >= 0) CutRuns(runs_, key.maxVisible);
    if (runs_.empty()) return nullptr;
    SurfacePtr surface = RenderStyledRuns(fonts_, runs_, key.pixelSize, key.bold, key.wrapWidth,
                                          key.align, drawing_);
    if (!surface) return nullptr;
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    width = surface->w;
    height = surface->h;
    return texture;
}

TextCache::Lru::iterator TextCache::TakeSlot() {
    if (!free_.empty()) {
        entries_.splice(entries_.begin(), free_, free_.begin());
        return entries_.begin();
    }
    // With no free entry, all of the at least one entries are in use, so there is a last one.
    Lru::iterator oldest = std::prev(entries_.end());
    auto [first, last] = index_.equal_range(oldest->hash);
    // Entries with equal hashes share this range; only the node that points at the evicted one may
    // go.
    for (auto it = first; it != last; ++it)
        if (it->second == oldest) {
            spareNodes_.push_back(index_.extract(it));
            break;
        }
    oldest->texture.reset();
    entries_.splice(entries_.begin(), entries_, oldest);
    return entries_.begin();
}

void TextCache::Clear() {
    while (!index_.empty()) spareNodes_.push_back(index_.extract(index_.begin()));
    // Only the textures are released; the strings keep their buffers for the next texts.
    for (Entry& e : entries_) e.texture.reset();
    free_.splice(free_.end(), entries_);
}

}  // namespace farm
