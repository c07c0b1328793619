/*
 * Tests the cache that keeps rendered text as textures, mostly by counting its hits and misses.
 * Some tests draw whole frames through the renderer and read its own cache, which shows what the
 * renderer puts into a key; the others build a small cache and ask it for keys directly, to check
 * eviction, empty text and missing fonts.
 */
#include "backends/sdl/text_cache.h"

#include "draw_fixture.h"

namespace farm::test {
namespace {

class TextCacheTest : public DrawTest {};

TEST_F(TextCacheTest, SteadyFramesRenderNoNewText) {
    AddUi(NewText("123"), 100, 600, 400, 700);
    AddUi(NewText("Coins: 40"), 100, 400, 400, 500);
    AddUi(NewText("Wheat"), 100, 200, 400, 300);
    renderer().Draw(lists_);
    const TextCache& cache = renderer().textCache();
    EXPECT_EQ(cache.misses(), 3u);
    EXPECT_EQ(cache.hits(), 0u);
    renderer().Draw(lists_);
    renderer().Draw(lists_);
    EXPECT_EQ(cache.misses(), 3u);
    // Two further frames look up three texts each: 2 × 3 = 6 hits, with no new miss.
    EXPECT_EQ(cache.hits(), 6u);
    EXPECT_EQ(cache.size(), 3u);
}

TEST_F(TextCacheTest, ColourAndFadeReuseTheTexture) {
    Text& t = NewText("fading");
    AddUi(t, 100, 600, 400, 700);
    renderer().Draw(lists_);
    for (float a : {0.9f, 0.5f, 0.1f}) {
        // The colour is changed on the draw list's entry, so each fade step must find the texture
        // made by the first draw.
        lists_.ui.back().color = {1, 0.5f, 0, a};
        renderer().Draw(lists_);
    }
    EXPECT_EQ(renderer().textCache().misses(), 1u);
}

TEST_F(TextCacheTest, WhatChangesThePictureRendersAgain) {
    Text& t = NewText("abc");
    AddUi(t, 100, 600, 400, 700);
    renderer().Draw(lists_);
    uint64_t misses = renderer().textCache().misses();
    // Each call expects exactly one more miss than the last. The changes pile up, so every step
    // differs from the one before it in a single property.
    auto expectMiss = [&](const char* what) {
        renderer().Draw(lists_);
        EXPECT_EQ(renderer().textCache().misses(), ++misses) << what;
    };
    t.text = "abd";
    expectMiss("text");
    t.fontSize = 50;
    expectMiss("size");
    t.bold = true;
    expectMiss("bold");
    t.alignment = Text::Align::Left;
    expectMiss("alignment");
    // Moving these two corners from x 400 to 300 narrows the rectangle from 300 units to 200.
    lists_.ui.back().corners[2].x = 300;
    lists_.ui.back().corners[3].x = 300;
    expectMiss("wrap width");
    t.maxVisibleCharacters = 2;
    expectMiss("visible count");
}

TEST_F(TextCacheTest, EveryLimitPastTheEndSharesOneEntry) {
    Text& t = NewText("<b>123</b>");
    AddUi(t, 100, 600, 400, 700);
    // Tags do not count as characters: "<b>123</b>" shows three, so limits of 3 and above all show
    // the whole text and must lead to the same entry.
    for (int limit : {3, 4, 100, 99999}) {
        t.maxVisibleCharacters = limit;
        renderer().Draw(lists_);
    }
    EXPECT_EQ(renderer().textCache().misses(), 1u);
}

TEST_F(TextCacheTest, LeastRecentlyUsedGoesFirst) {
    FontCache fonts(FontFiles{}, engine().log());
    TextCache cache(sdl(), fonts, 2);
    auto get = [&](const char* s) {
        TextKey k;
        k.text = s;
        k.pixelSize = 20;
        return cache.Get(k);
    };
    get("a");
    get("b");
    get("a");  // "b" is now the oldest
    get("c");  // evicts "b"
    EXPECT_EQ(cache.size(), 2u);
    // "a" and "c" are asked for before "b", because the miss on "b" evicts an entry from this
    // cache of two.
    uint64_t misses = cache.misses();
    EXPECT_NE(get("a").texture, nullptr);
    EXPECT_NE(get("c").texture, nullptr);
    EXPECT_EQ(cache.misses(), misses);
    EXPECT_NE(get("b").texture, nullptr);
    EXPECT_EQ(cache.misses(), misses + 1);
}

TEST_F(TextCacheTest, NothingVisibleGivesNoTextureAndIsCachedToo) {
    FontCache fonts(FontFiles{}, engine().log());
    TextCache cache(sdl(), fonts);
    TextKey k;
    k.pixelSize = 20;
    k.text = "<b></b>";
    EXPECT_EQ(cache.Get(k).texture, nullptr);
    EXPECT_EQ(cache.Get(k).texture, nullptr);
    // The second request is answered from the cache, so a null texture is a stored result and not
    // a sign of a miss.
    EXPECT_EQ(cache.misses(), 1u);
}

TEST_F(TextCacheTest, MissingFontIsReportedOnceAndDrawsNothing) {
    FontCache fonts(FontFiles{"/nonexistent/a.ttf", "/nonexistent/b.ttf"}, engine().log());
    TextCache cache(sdl(), fonts);
    // Three different texts each need the font, yet the failed load may be logged only the first
    // time.
    for (const char* s : {"x", "y", "z"}) {
        TextKey k;
        k.text = s;
        k.pixelSize = 20;
        k.bold = true;
        EXPECT_EQ(cache.Get(k).texture, nullptr);
    }
    int errors = 0;
    for (const LogLine& line : engine().log().Lines())
        errors += line.level == LogLevel::Error && line.text.find("FontCache") == 0;
    EXPECT_EQ(errors, 2);  // the bold file, then the regular one it falls back to
}

}  // namespace
}  // namespace farm::test
