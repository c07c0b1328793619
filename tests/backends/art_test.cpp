/*
 * Builds all the art once for each test and judges the result by its pixels. A sprite is looked up
 * in the library, its texture is drawn at its own size on plain grey and the window is read back;
 * the tests then count, sample or compare colours. Thresholds and tolerances are used in many
 * places, since edges are blended and a font's glyphs are not known to the pixel. The last test
 * stands outside the fixture and builds the art with no font available.
 */
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "art/build_art.h"
#include "art/drawn_shapes.h"
#include "art/overlays.h"
#include "art/sprite_names.h"
#include "backend_fixture.h"

namespace farm::test {
namespace {

class ArtTest : public BackendTest {
  protected:
    // The base class has to be set up first, as the renderer and the engine's log are passed to
    // BuildArt.
    void SetUp() override {
        BackendTest::SetUp();
        BuildArt(sdl(), textures_, library_, engine().log());
    }

    /// The sprite alone at its own size on a grey ground, read back.
    Picture Alone(const std::string& name) {
        // An unknown name leaves the ground plain grey instead of failing, so tests that need the
        // sprite check for it themselves.
        SpriteRef s = library_.Get(name);
        SDL_SetRenderDrawColor(sdl(), 128, 128, 128, 255);
        SDL_RenderClear(sdl());
        SDL_Texture* t = s ? textures_.Get(s->texture) : nullptr;
        if (t) {
            // SDL keeps the colour and alpha factors with the texture, so they are set back to
            // neutral before drawing.
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
            // The target has the sprite's own size, so nothing is scaled and a pixel of the window
            // is a pixel of the sprite.
            SDL_Rect dst{0, 0, s->width, s->height};
            SDL_RenderCopy(sdl(), t, nullptr, &dst);
        }
        return ReadBack(sdl());
    }

    /// A digest of the sprite's pixels, to tell pictures apart.
    std::vector<Uint8> Pixels(const std::string& name) {
        // The sprite must exist, as its size is read without a check. Every second pixel both ways
        // is taken: a sprite of 128 by 128 gives 64 × 64 × 3 = 12288 bytes.
        SpriteRef s = library_.Get(name);
        Picture p = Alone(name);
        std::vector<Uint8> out;
        for (int y = 0; y < s->height; y += 2)
            for (int x = 0; x < s->width; x += 2) {
                SDL_Color c = p.At(x, y);
                out.insert(out.end(), {c.r, c.g, c.b});
            }
        return out;
    }

    /// Pixels of the sprite that differ from the plain disc drawn when emoji are unavailable.
    int DifferFromPlaceholder(const std::string& name) {
        SpriteRef s = library_.Get(name);
        // The disc is drawn at the sprite's size and shown on the same grey as in Alone, so the
        // two pictures can be compared pixel by pixel.
        PixelCanvas disc(s->width, s->height);
        DrawPlaceholder(disc, name);
        SurfacePtr discPicture = disc.ToSurface();
        TexturePtr t(SDL_CreateTextureFromSurface(sdl(), discPicture.get()));
        // With blending on, clear parts of the disc show the grey, as they do for the sprite.
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl(), 128, 128, 128, 255);
        SDL_RenderClear(sdl());
        SDL_Rect dst{0, 0, s->width, s->height};
        SDL_RenderCopy(sdl(), t.get(), nullptr, &dst);
        // The disc has to be read back before Alone is called, because Alone clears the renderer.
        Picture placeholder = ReadBack(sdl());
        Picture sprite = Alone(name);
        int differ = 0;
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x) {
                SDL_Color c = placeholder.At(x, y);
                // A pixel counts as different only when it is not within 24 of the placeholder's
                // colour, so slight differences in blending are left out.
                differ += Near(sprite.At(x, y), c.r, c.g, c.b, 24) ? 0 : 1;
            }
        return differ;
    }

    SpriteLibrary library_;
};

// The names the art must provide, with a plain and a talking picture for each of the 15 animals.
// The fallback test uses the same list, so a sprite added here is checked both with and without
// the emoji font.
std::vector<std::string> ListedSprites() {
    std::vector<std::string> names;
    for (const char* a : {"dog", "cat", "sheep", "duck", "rabbit", "chicken", "pig", "cow", "horse",
                          "hedgehop", "squirrel", "fox", "boar", "wolf", "elk"}) {
        names.push_back(std::string("animal_") + a);
        names.push_back(std::string("animal_") + a + "_talk");
    }
    for (const char* n :
         {"farmer",         "farmer_walk1",  "farmer_walk2",   "wheat_0",      "wheat_1",
          "wheat_2",        "wheat_3",       "tractor",        "barn_1",       "barn_2",
          "barn_3",         "saw",           "trader_neutral", "trader_happy", "trader_angry",
          "trader_worried", "trader_scared", "flag_en",        "flag_es",      "flag_pt",
          "flag_ru",        "music_on",      "music_off",      "sfx_on",       "sfx_off",
          "coin",           "wheat",         "social",         "mic",          "play",
          "check",          "lock",          "ground",         "fence",        "panel",
          "button",         "topbar",        "bar_bg",         "bar_fill",     "shadow",
          "white"})
        names.push_back(n);
    for (const char* n : sprite_names::kFarmPieces) names.push_back(n);
    return names;
}

TEST_F(ArtTest, BuildsEveryListedSpriteWithATexture) {
    for (const std::string& name : ListedSprites()) {
        SCOPED_TRACE(name);
        SpriteRef s = library_.Get(name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name, name);
        EXPECT_GT(s->width, 0);
        EXPECT_GT(s->height, 0);
        SDL_Texture* t = textures_.Get(s->texture);
        ASSERT_NE(t, nullptr);
        int w = 0, h = 0;
        // The size comes from SDL itself, so a sprite whose stated size is not that of its texture
        // is caught.
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, s->width);
        EXPECT_EQ(h, s->height);
    }
    EXPECT_FALSE(engine().log().Contains(LogLevel::Error, "Art"));
    EXPECT_FALSE(engine().log().Contains(LogLevel::Warning, "Art"));
}

TEST_F(ArtTest, FramesStretchOnlyBetweenTheirBorders) {
    // Every column between the left and right borders is the same picture, and every row between
    // the top and bottom ones: a sliced frame keeps its rounded corners whole at any size.
    for (const char* name : {"panel", "button", "topbar"}) {
        SCOPED_TRACE(name);
        SpriteRef s = library_.Get(name);
        ASSERT_NE(s, nullptr);
        const Sprite::Border& b = s->border;
        ASSERT_TRUE(b.any());
        // The borders must leave at least one column, and below at least one row, to stretch
        // between them.
        ASSERT_LT(b.left + b.right, s->width);
        ASSERT_LT(b.top + b.bottom, s->height);
        Picture p = Alone(name);
        int differ = 0;
        // Each pixel of the middle is compared with the one in the first middle column of its row.
        // With a left border of 10, column 10 is the reference and the comparison starts at 11.
        for (int y = 0; y < s->height; ++y)
            for (int x = b.left + 1; x < s->width - b.right; ++x) {
                SDL_Color c = p.At(b.left, y);
                differ += Near(p.At(x, y), c.r, c.g, c.b, 6) ? 0 : 1;
            }
        // The same downwards: the first middle row is the reference for the rows below it, over
        // the full width.
        for (int y = b.top + 1; y < s->height - b.bottom; ++y)
            for (int x = 0; x < s->width; ++x) {
                SDL_Color c = p.At(x, b.top);
                differ += Near(p.At(x, y), c.r, c.g, c.b, 6) ? 0 : 1;
            }
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(ArtTest, NameHelpersMatchTheLibrary) {
    // Kinds run from 0 to 14, in the order of the animals in ListedSprites; 15 and -1 below lie
    // just outside at either end.
    for (int kind = 0; kind < 15; ++kind) {
        EXPECT_NE(library_.Get(sprite_names::Animal(kind)), nullptr) << kind;
        EXPECT_NE(library_.Get(sprite_names::AnimalTalk(kind)), nullptr) << kind;
    }
    EXPECT_EQ(sprite_names::Animal(0), "animal_dog");
    EXPECT_EQ(sprite_names::AnimalTalk(9), "animal_hedgehop_talk");
    EXPECT_EQ(sprite_names::Animal(15), "");
    EXPECT_EQ(sprite_names::Animal(-1), "");
}

// A picture must be far from the placeholder and unlike those before it. The set keeps the sampled
// pixels, and insert reports false when the same picture is already there.
TEST_F(ArtTest, GlyphSpritesAreColourEmojiAndAllDiffer) {
    std::set<std::vector<Uint8>> seen;
    for (int kind = 0; kind < 15; ++kind) {
        std::string name = sprite_names::Animal(kind);
        SCOPED_TRACE(name);
        SpriteRef s = library_.Get(name);
        ASSERT_NE(s, nullptr);
        // More than a quarter of the area has to differ, which for a sprite of 128 by 128 is over
        // 4096 pixels.
        EXPECT_GT(DifferFromPlaceholder(name), s->width * s->height / 4);
        EXPECT_TRUE(seen.insert(Pixels(name)).second) << "same picture as another animal";
    }
    // These go into the same set, so they are compared with the animals as well as with one
    // another.
    for (const char* name : {"flag_en", "flag_es", "flag_pt", "flag_ru", "coin", "tractor"})
        EXPECT_TRUE(seen.insert(Pixels(name)).second) << name;
}

TEST_F(ArtTest, TalkingAnimalAddsAMarkAtTheTopRight) {
    Picture plain = Alone("animal_cow");
    std::vector<SDL_Color> top;
    // A square of 40 by 40 pixels, stored row by row. The loop over the talking picture walks it
    // in the same order, so i always points at the matching pixel.
    for (int y = 0; y < 40; ++y)
        for (int x = 96; x < 136; ++x) top.push_back(plain.At(x, y));
    Picture talk = Alone("animal_cow_talk");
    int changed = 0, i = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 96; x < 136; ++x, ++i)
            changed += Near(talk.At(x, y), top[i].r, top[i].g, top[i].b, 8) ? 0 : 1;
    // More than 300 of the 1600 pixels must change, so a few shifted edge pixels are not enough.
    EXPECT_GT(changed, 300);
    // Same size, so that swapping sprites does not move the animal.
    EXPECT_EQ(library_.Get("animal_cow")->width, library_.Get("animal_cow_talk")->width);
    EXPECT_EQ(library_.Get("animal_cow")->height, library_.Get("animal_cow_talk")->height);
}

TEST_F(ArtTest, MusicOffIsStruckThroughInRed) {
    // Red must be strong and the other two channels weak, which leaves out the pinkish edges where
    // red blends into the grey ground.
    auto red = [](SDL_Color c) { return c.r > 190 && c.g < 80 && c.b < 80; };
    int w = library_.Get("music_on")->width, h = library_.Get("music_on")->height;
    EXPECT_LT(Alone("music_on").Count(0, 0, w, h, red), 50);
    // The same count is taken on both pictures: a few reddish pixels are allowed in the plain one,
    // and the stroke has to bring far more.
    EXPECT_GT(Alone("music_off").Count(0, 0, w, h, red), 800);
}

TEST_F(ArtTest, WalkFramesMoveTheFeetAndKeepTheSize) {
    // The second walk frame is compared with the first, not with the standing figure. Equal
    // heights keep the farmer from jumping when the first walk frame is shown.
    auto a = Pixels("farmer"), b = Pixels("farmer_walk1"), c = Pixels("farmer_walk2");
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_EQ(library_.Get("farmer")->height, library_.Get("farmer_walk1")->height);
}

TEST_F(ArtTest, GroundIsOpaqueGrassWithVariation) {
    SpriteRef g = library_.Get("ground");
    ASSERT_EQ(g->width, 1024);
    Picture p = Alone("ground");  // the window shows the top-left 1280 × 720 of it... or less
    // The ground may be larger than the window, so the counts stop at whichever edge comes first.
    // With 1024 by 720 pixels in view, at least 722535 of them must be green.
    int w = std::min(g->width, p.width()), h = std::min(g->height, p.height());
    // Green but for a few flowers.
    EXPECT_GT(p.Count(0, 0, w, h, [](SDL_Color c) { return c.g > c.r && c.g > c.b; }),
              w * h * 98 / 100);
    std::set<int> shades;
    // Sampling every seventh pixel both ways is enough to tell a varied ground from a flat fill,
    // which would give a single shade.
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 7) shades.insert(p.At(x, y).g);
    EXPECT_GT(shades.size(), 40u);
}

// BuildArt makes the ground in parts, so a pattern that started afresh in each part would leave
// visible seams. Drawing it in one go here gives the picture to hold it against.
TEST_F(ArtTest, TheGroundDrawnInBandsMatchesItDrawnWhole) {
    PixelCanvas whole(1024, 1024);
    DrawGround(whole);
    SurfacePtr expected = whole.ToSurface();
    SpriteRef g = library_.Get("ground");
    // The kept surface is compared, not the window, which may be too low to show all 1024 rows.
    const SDL_Surface* banded = textures_.Picture(g->texture);
    ASSERT_NE(banded, nullptr);
    // Bytes are compared directly below, so both surfaces must order their channels alike.
    ASSERT_EQ(banded->format->format, expected->format->format);
    int worst = 0, rowOfWorst = -1;
    for (int y = 0; y < 1024; ++y) {
        const auto* a = static_cast<const Uint8*>(expected->pixels) + y * expected->pitch;
        const auto* b = static_cast<const Uint8*>(banded->pixels) + y * banded->pitch;
        // Four bytes a pixel; any padding beyond them, which the pitch may include, is not looked
        // at.
        for (int i = 0; i < 1024 * 4; ++i)
            if (std::abs(a[i] - b[i]) > worst) {
                worst = std::abs(a[i] - b[i]);
                rowOfWorst = y;
            }
    }
    // Each channel may be off by 2 of 255, which leaves room for rounding. The row in the message
    // helps to find the part that differs.
    EXPECT_LE(worst, 2) << "row " << rowOfWorst;
}

TEST_F(ArtTest, ShadowFadesFromTheMiddle) {
    Picture p = Alone("shadow");
    // Black at half strength over grey 128 would give 64, well inside the range of 41 to 99 that
    // these two lines allow.
    EXPECT_LT(p.At(64, 32).r, 100);  // dark in the middle over grey 128
    EXPECT_GT(p.At(64, 32).r, 40);   // but see-through
    EXPECT_EQ(p.At(1, 1).r, 128);    // clear at the corners
    // Towards the side the ground shows through more, so the value rises again.
    EXPECT_GT(p.At(110, 32).r, p.At(64, 32).r);
}

TEST_F(ArtTest, FarmPiecesAreRealPicturesNotPlaceholders) {
    std::vector<std::string> names(sprite_names::kFarmPieces.begin(),
                                   sprite_names::kFarmPieces.end());
    // The barn levels join the list, so they are held to the same threshold as the farm pieces.
    names.insert(names.end(), sprite_names::kBarnLevels.begin(), sprite_names::kBarnLevels.end());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        SpriteRef s = library_.Get(name);
        ASSERT_NE(s, nullptr);
        // A tenth of the area must differ from the disc: for 128 by 128 pixels, more than 1638.
        EXPECT_GT(DifferFromPlaceholder(name), s->width * s->height / 10);
    }
}

TEST_F(ArtTest, ThePointerHasOneHeadAndPointsRight) {
    // 128 × 128 over grey 128: drawn where it differs.
    Picture p = Alone("pointer");
    // Alone paints exactly this grey, so a pixel that differs at all has been touched by the
    // sprite.
    auto drawn = [&p](int x, int y) {
        const SDL_Color c = p.At(x, y);
        return c.r != 128 || c.g != 128 || c.b != 128;
    };
    EXPECT_TRUE(drawn(112, 64));  // the tip, near the right edge
    EXPECT_TRUE(drawn(20, 64));   // the shaft's end
    EXPECT_FALSE(drawn(0, 64));   // which is flat: nothing left of it
    // The head is wide on the right only.
    EXPECT_TRUE(drawn(75, 28));
    EXPECT_TRUE(drawn(75, 96));
    EXPECT_FALSE(drawn(30, 28));
    EXPECT_FALSE(drawn(30, 100));
    EXPECT_FALSE(drawn(126, 10));
    EXPECT_GT(p.At(40, 64).r, 200);  // white inside
}

TEST_F(ArtTest, EachBarnAndTractorLevelLooksDifferent) {
    // Barns and tractors share one set, so all ten pictures must differ, not only the levels of
    // one kind.
    std::set<std::vector<Uint8>> seen;
    for (int level = 1; level <= 5; ++level)
        for (const std::string& name :
             {"barn_" + std::to_string(level), "tractor_" + std::to_string(level)}) {
            EXPECT_TRUE(seen.insert(Pixels(name)).second) << name;
            // The levels replace one another in the same frame: same size.
            EXPECT_EQ(library_.Get(name)->width,
                      library_.Get(name.substr(0, name.size() - 1) + "1")->width);
        }
}

TEST_F(ArtTest, TheGoldenSawIsGold) {
    // Blue has to be low and red above green, so greys, where the three are about equal, never
    // count as gold.
    auto gold = [](SDL_Color c) { return c.r > 170 && c.g > 110 && c.b < 110 && c.r > c.g; };
    SpriteRef saw = library_.Get("saw");
    ASSERT_EQ(library_.Get("saw_gold")->width, saw->width);
    int plain = Alone("saw").Count(0, 0, saw->width, saw->height, gold);
    int golden = Alone("saw_gold").Count(0, 0, saw->width, saw->height, gold);
    // The golden saw is measured against the plain one, whose handle or edges may count as gold
    // too. It must have more by an eighth of the area.
    EXPECT_GT(golden, plain + saw->width * saw->height / 8);
}

// A single pixel can be stretched and tinted to any plain rectangle, but only if it is pure white,
// hence the tolerance of 0.
TEST_F(ArtTest, WhiteIsOneWhitePixel) {
    SpriteRef w = library_.Get("white");
    EXPECT_EQ(w->width, 1);
    EXPECT_EQ(w->height, 1);
    EXPECT_TRUE(Near(Alone("white").At(0, 0), 255, 255, 255, 0));
}

TEST(ArtFallback, WithoutAnEmojiFontEverySpriteStillExists) {
    // SDL reads the driver's name when its video part starts, so this must be set before the
    // window is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log log;
    log.SetEcho(false);
    log.StartCapture();
    WindowSettings settings;
    settings.offscreen = true;
    auto window = SdlWindow::Create(settings, log);
    ASSERT_NE(window, nullptr);
    // SDL_ttf stopped: the emoji font cannot open, the shapes need no font.
    TTF_Quit();
    TextureStore textures;
    SpriteLibrary library;
    BuildArt(window->renderer(), textures, library, log);
    // Started again right after the build, so that whatever runs later in this process, the
    // window's own end included, finds SDL_ttf running.
    TTF_Init();
    // The missing font is reported as a warning, and the checks below make sure that each listed
    // sprite still has a texture.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "plain shapes"));
    for (const std::string& name : ListedSprites()) {
        SpriteRef s = library.Get(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_NE(textures.Get(s->texture), nullptr) << name;
    }
    // Textures belong to their renderer, so they are released while the window still exists.
    textures.Clear();
}

}  // namespace
}  // namespace farm::test
