#include "backends/sdl/scaled_textures.h"

#include "backends/sdl/texture_format.h"

#include <vector>

#include "backend_fixture.h"

namespace farm::test {
namespace {

/// A row of `colours` (RGBA) in the layout `format`, kept in a store as a sprite's picture is.
int Row(TextureStore& store, SDL_Renderer* renderer, Uint32 format,
        const std::vector<SDL_Color>& colours) {
    SurfacePtr s(
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(colours.size()), 1, 32, format));
    auto* px = static_cast<Uint32*>(s->pixels);
    for (size_t i = 0; i < colours.size(); ++i)
        px[i] = SDL_MapRGBA(s->format, colours[i].r, colours[i].g, colours[i].b, colours[i].a);
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, s.get()));
    return store.Add(std::move(texture), std::move(s));
}

class ScaledTexturesTest : public BackendTest {
  protected:
    /// The resized copy of `id` at w × 1 (asked for twice, as the renderer does), copied onto
    /// black without blending: its colour channels as they are.
    std::vector<SDL_Color> Resized(int id, int w) {
        ScaledTextures scaled(sdl(), textures_);
        EXPECT_EQ(scaled.Get({id, w, 1}), nullptr) << "the first request draws the original";
        SDL_Texture* t = scaled.Get({id, w, 1});
        EXPECT_NE(t, nullptr);
        SDL_SetRenderDrawColor(sdl(), 0, 0, 0, 255);
        SDL_RenderClear(sdl());
        std::vector<SDL_Color> out;
        if (!t) return out;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_Rect dst{0, 0, w, 1};
        SDL_RenderCopy(sdl(), t, nullptr, &dst);
        Picture p = ReadBack(sdl());
        for (int x = 0; x < w; ++x) out.push_back(p.At(x, 0));
        return out;
    }
};

TEST_F(ScaledTexturesTest, TransparentPixelsDoNotDarkenTheEdgesInEveryLayout) {
    const SDL_Color white{255, 255, 255, 255}, clear{0, 0, 0, 0};
    for (Uint32 format : {Uint32{SDL_PIXELFORMAT_ARGB8888}, Uint32{SDL_PIXELFORMAT_RGBA32},
                          Uint32{SDL_PIXELFORMAT_ABGR8888}, Uint32{SDL_PIXELFORMAT_RGBA8888}}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        int id = Row(textures_, sdl(), format, {white, white, clear, clear});
        std::vector<SDL_Color> row = Resized(id, 16);
        ASSERT_EQ(row.size(), 16u);
        int whites = 0, blacks = 0;
        for (const SDL_Color& c : row) {
            // A half-covered pixel keeps the white's colour (its alpha says how much shows).
            whites += Near(c, 255, 255, 255, 1);
            blacks += Near(c, 0, 0, 0, 0);
        }
        EXPECT_EQ(whites + blacks, 16) << "no grey from the transparent black";
        EXPECT_GE(whites, 8);
        EXPECT_GE(blacks, 4);
    }
}

TEST_F(ScaledTexturesTest, HalfTransparentColourKeepsItsColour) {
    int id = Row(textures_, sdl(), SDL_PIXELFORMAT_ARGB8888,
                 {{200, 100, 50, 128}, {200, 100, 50, 128}, {200, 100, 50, 128}});
    for (const SDL_Color& c : Resized(id, 11)) EXPECT_TRUE(Near(c, 200, 100, 50, 1));
}

TEST_F(ScaledTexturesTest, OpaquePicturesBlendBetweenTheirOwnColours) {
    int id = Row(textures_, sdl(), SDL_PIXELFORMAT_ARGB8888,
                 {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}});
    ASSERT_TRUE(textures_.Opaque(id));
    std::vector<SDL_Color> row = Resized(id, 16);
    ASSERT_EQ(row.size(), 16u);
    EXPECT_TRUE(Near(row.front(), 255, 0, 0, 0));
    EXPECT_TRUE(Near(row.back(), 0, 0, 255, 0));
    bool mixed = false;
    for (const SDL_Color& c : row) {
        EXPECT_EQ(c.g, 0);
        EXPECT_NEAR(c.r + c.b, 255, 2);
        mixed = mixed || (c.r > 20 && c.b > 20);
    }
    EXPECT_TRUE(mixed) << "linear, not nearest";
}

}  // namespace
}  // namespace farm::test

namespace farm::test {
namespace {

/// A picture of random colours (alpha too unless `opaque`), kept as the art layer keeps a
/// sprite's: its texture scales to the nearest pixel.
int Noise(TextureStore& store, SDL_Renderer* renderer, int w, int h, bool opaque) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    uint32_t state = 12345;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = opaque ? (state | 0xFF000000u) : state;
        }
    }
    TexturePtr texture = MakeTexture(renderer, *s);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    return store.Add(std::move(texture), std::move(s));
}

/// What `texture` drawn over `dst` of a w × h picture shows, copied without blending.
std::vector<Uint32> Drawn(SDL_Renderer* r, SDL_Texture* texture, int w, int h, SDL_Rect dst) {
    TexturePtr target(
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    std::vector<Uint32> out(static_cast<size_t>(w) * h);
    if (!target) return {};
    SDL_SetRenderTarget(r, target.get());
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, texture, nullptr, &dst);
    SDL_Rect all{0, 0, w, h};
    SDL_RenderReadPixels(r, &all, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
    SDL_SetRenderTarget(r, nullptr);
    return out;
}

TEST_F(ScaledTexturesTest, CopiesTooLargeToKeepSmoothAreKeptAsSdlWouldDrawThem) {
    struct Case {
        const char* what;
        int pictureW, pictureH, w, h;
        bool opaque;
    };
    // Past the smooth copies' limits: the ground in a window over 2048 pixels wide, a fence.
    const Case cases[] = {
        {"opaque", 37, 29, 2111, 2003, true},
        {"translucent", 41, 33, 700, 400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int id = Noise(textures_, sdl(), c.pictureW, c.pictureH, c.opaque);
        ASSERT_EQ(textures_.Opaque(id), c.opaque);
        ScaledTextures scaled(sdl(), textures_);
        EXPECT_EQ(scaled.Get({id, c.w, c.h}), nullptr) << "the first request draws the original";
        SDL_Texture* kept = scaled.Get({id, c.w, c.h});
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(scaled.Get({id, c.w, c.h}), kept) << "kept, not made again";
        // Inside the picture and hanging over its edge (where SDL stretches into a copy first).
        for (SDL_Rect at : {SDL_Rect{0, 0, c.w, c.h}, SDL_Rect{-5, -7, c.w, c.h}}) {
            std::vector<Uint32> sdlDrawn = Drawn(sdl(), textures_.Get(id), c.w, c.h, at);
            std::vector<Uint32> keptDrawn = Drawn(sdl(), kept, c.w, c.h, at);
            ASSERT_EQ(sdlDrawn.size(), keptDrawn.size());
            size_t differ = 0;
            for (size_t i = 0; i < sdlDrawn.size(); ++i) differ += sdlDrawn[i] != keptDrawn[i];
            EXPECT_EQ(differ, 0u) << "at " << at.x << "," << at.y;
        }
    }
}

TEST_F(ScaledTexturesTest, TooLargeTurnedOrMirroredCopiesAreLeftToSdl) {
    int id = Noise(textures_, sdl(), 16, 16, false);
    ScaledTextures scaled(sdl(), textures_);
    for (const Variant& v :
         {Variant{id, 700, 400, true, false, 0}, Variant{id, 700, 400, false, true, 0},
          Variant{id, 700, 400, false, false, 30}, Variant{id, 4100, 4100}}) {
        EXPECT_EQ(scaled.Get(v), nullptr);
        EXPECT_EQ(scaled.Get(v), nullptr);
    }
    EXPECT_EQ(scaled.made(), 0u);
}

TEST_F(ScaledTexturesTest, KeptCopiesStayWithinTheirPixelBudgetOldestGoingFirst) {
    int id = Noise(textures_, sdl(), 8, 8, false);
    // Room for 25 000 pixels: copies of 100x100, 100x120 and 100x80 do not all fit.
    ScaledTextures scaled(sdl(), textures_, 512, 25000);
    auto keep = [&](int w, int h) {
        scaled.NextFrame();
        scaled.Get({id, w, h});
        return scaled.Get({id, w, h}) != nullptr;
    };
    ASSERT_TRUE(keep(100, 100));
    ASSERT_TRUE(keep(100, 120));
    EXPECT_EQ(scaled.keptPixels(), 22000);
    ASSERT_TRUE(keep(100, 80));
    EXPECT_EQ(scaled.keptPixels(), 20000) << "the oldest, 100x100, made room";
    EXPECT_EQ(scaled.size(), 2u);
    const uint64_t made = scaled.made();
    scaled.NextFrame();
    EXPECT_NE(scaled.Get({id, 100, 120}), nullptr);
    EXPECT_EQ(scaled.made(), made) << "a copy within the budget is kept";
    // A copy larger than the whole budget is kept alone rather than drawn by SDL every frame.
    ASSERT_TRUE(keep(200, 200));
    EXPECT_EQ(scaled.size(), 1u);
    EXPECT_EQ(scaled.keptPixels(), 40000);
    EXPECT_NE(scaled.Get({id, 200, 200}), nullptr);
    EXPECT_EQ(scaled.made(), made + 1);
}

TEST_F(ScaledTexturesTest, ACopyAskedForInThisFrameIsNeverDroppedForAnother) {
    int id = Noise(textures_, sdl(), 8, 8, false);
    ScaledTextures scaled(sdl(), textures_, 2, 25000);
    auto keep = [&](int w, int h) {
        scaled.Get({id, w, h});
        return scaled.Get({id, w, h});
    };
    SDL_Texture* first = keep(100, 100);
    ASSERT_NE(first, nullptr);
    // Over the budget, then out of entries: both times the new copy is refused, not the one a
    // drawing call of this frame may hold.
    EXPECT_EQ(keep(100, 200), nullptr);
    ASSERT_NE(keep(50, 50), nullptr);
    EXPECT_EQ(keep(60, 60), nullptr);
    EXPECT_EQ(scaled.size(), 2u);
    EXPECT_EQ(scaled.Get({id, 100, 100}), first);
    scaled.NextFrame();
    EXPECT_NE(keep(100, 200), nullptr) << "the next frame makes room";
}

TEST_F(ScaledTexturesTest, CopiesNotAskedForAWhileAreLetGo) {
    int id = Noise(textures_, sdl(), 8, 8, false);
    ScaledTextures scaled(sdl(), textures_);
    scaled.Get({id, 100, 100});
    ASSERT_NE(scaled.Get({id, 100, 100}), nullptr);
    scaled.Get({id, 30, 30});
    ASSERT_NE(scaled.Get({id, 30, 30}), nullptr);
    for (uint64_t f = 0; f <= ScaledTextures::kIdleFrames; ++f) {
        scaled.NextFrame();
        ASSERT_NE(scaled.Get({id, 30, 30}), nullptr);  // drawn every frame
    }
    EXPECT_EQ(scaled.size(), 1u) << "the one not drawn for the idle time went";
    EXPECT_EQ(scaled.keptPixels(), 900);
}

TEST_F(ScaledTexturesTest, ATurnedCopyIsMadeOnlyForAnAngleHeldFromOneFrameToTheNext) {
    int id = Noise(textures_, sdl(), 16, 16, false);
    ScaledTextures scaled(sdl(), textures_);
    // An angle come back to after a few frames, as a swaying sprite does: not kept.
    EXPECT_EQ(scaled.Get({id, 40, 40, false, false, 10}), nullptr);
    for (int f = 0; f < 3; ++f) {
        scaled.NextFrame();
        EXPECT_EQ(scaled.Get({id, 40, 40, false, false, 11.0f + static_cast<float>(f)}), nullptr);
    }
    scaled.NextFrame();
    EXPECT_EQ(scaled.Get({id, 40, 40, false, false, 10}), nullptr);
    EXPECT_EQ(scaled.made(), 0u);
    // Held into the next frame: kept.
    scaled.NextFrame();
    EXPECT_NE(scaled.Get({id, 40, 40, false, false, 10}), nullptr);
    EXPECT_EQ(scaled.made(), 1u);
}

}  // namespace
}  // namespace farm::test
