#pragma once
// Rendered text labels, kept as white textures that the renderer tints, so colour and fades never
// make a new texture. Least recently used entries go first when the cache is full. A hit does not
// allocate, nor does a miss once the text's buffers have grown: the entries and their index nodes
// are made up front and used again.
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/sdl/font_cache.h"
#include "backends/sdl/sdl_handles.h"
#include "backends/sdl/styled_text.h"

namespace farm {

struct TextKey {
    std::string_view text;  ///< as the label holds it (tags included)
    int pixelSize = 0;
    float fontSize = 0;  ///< the label's size in its own units, for <size=N> tags
    bool bold = false;
    int wrapWidth = 0;    ///< pixels; 0 = lines break only at '\n'
    int maxVisible = -1;  ///< code points shown; negative = all
    TextAlign align = TextAlign::Center;
};

struct TextTexture {
    SDL_Texture* texture = nullptr;  ///< nullptr: nothing to draw (empty text, font missing)
    int width = 0, height = 0;
    /// Never the same for two rendered textures (a texture made after an eviction may reuse an
    /// address): a drawn frame compares pictures by it.
    uint64_t serial = 0;
};

class TextCache {
  public:
    TextCache(SDL_Renderer* renderer, FontCache& fonts, size_t capacity = 512);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The texture for `key`, rendered on a miss.
    TextTexture Get(const TextKey& key);

    size_t size() const { return entries_.size(); }
    /// Lookups answered from the cache, and textures rendered, since the start.
    uint64_t hits() const { return hits_; }
    uint64_t misses() const { return misses_; }
    void Clear();

  private:
    struct Entry {
        size_t hash;
        std::string text;
        int pixelSize;
        float fontSize;
        bool bold;
        int wrapWidth;
        int maxVisible;
        TextAlign align;
        TexturePtr texture;
        int width, height;
        uint64_t serial;
    };
    using Lru = std::list<Entry>;
    using Index = std::unordered_multimap<size_t, Lru::iterator>;
    static size_t Hash(const TextKey& key);
    static bool Matches(const Entry& e, const TextKey& key);
    TexturePtr Render(const TextKey& key, int& width, int& height);
    /// A free entry, or the oldest one taken out of the index, moved to the front.
    Lru::iterator TakeSlot();

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    size_t capacity_;
    Lru entries_;  // most recently used first
    Lru free_;     // entries not in use
    Index index_;
    std::vector<Index::node_type> spareNodes_;  // index nodes not in use
    std::vector<TextRun> runs_;  // scratch: the styled runs of the text being rendered
    StyledTextScratch drawing_;
    uint64_t hits_ = 0;
    uint64_t misses_ = 0;
};

}  // namespace farm
