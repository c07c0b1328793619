#include "backends/sdl/scaled_textures.h"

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
