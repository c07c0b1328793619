// The software renderer redraws only where a frame's drawing calls differ from the last frame's:
// whatever changed, the picture must be the one a whole redraw gives.
#include <functional>

#include "draw_fixture.h"

namespace farm::test {
namespace {

class RedrawTest : public DrawTest {
  protected:
    /// Ground, overlapping sprites (one turned, one too large to keep resized, one drawn at a
    /// new size), a filled image, a radial meter and a label.
    void Build() {
        lists_.clearColor = {0.1f, 0.2f, 0.3f, 1};
        const Sprite* ground = Flat(64, 36, {40, 160, 40, 255});
        AddSprite(ground, {0, 0, 0}, {14, 8});  // not all of the view: the clear shows round it
        const Sprite* half = Flat(20, 20, {255, 255, 255, 128});
        const Sprite* red = Flat(10, 10, {255, 0, 0, 255});
        const Sprite* big = Flat(40, 40, {0, 0, 255, 160});
        AddSprite(big, {-4, 1, 0}, {9, 9});  // 648 px square: never kept resized
        AddSprite(red, {-2, 0, 0}, {1, 1});
        AddSprite(half, {-1.6f, 0.3f, 0}, {1.5f, 1.5f}).rotationZ = 30;
        SpriteDrawItem& mirrored = AddSprite(red, {2, -1, 0}, {0.5f, 2});
        mirrored.flipX = true;
        mirrored.pivot = {0.2f, 0.5f};  // mirroring moves it
        AddSprite(half, {3, 2, 0}, {1, 1});
        Image& bar = NewImage({1, 0.8f, 0, 1});
        bar.type = Image::Type::Filled;
        bar.fillAmount = 0.6f;
        AddUi(bar, 100, 600, 500, 640);
        Image& meter = NewImage({1, 1, 1, 0.7f}, half);
        meter.type = Image::Type::Filled;
        meter.fillMethod = Image::FillMethod::Radial360;
        meter.fillAmount = 0.4f;
        AddUi(meter, 900, 500, 1000, 600);
        AddUi(NewText("Coins 120", 40), 700, 620, 1100, 700);
    }

    /// The number of pixels at which two pictures differ.
    static int Differing(const Picture& a, const Picture& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                SDL_Color p = a.At(x, y), q = b.At(x, y);
                n += p.r != q.r || p.g != q.g || p.b != q.b ? 1 : 0;
            }
        return n;
    }
};

struct Change {
    const char* name;
    std::function<void(DrawLists&)> apply;
    bool small;  ///< touches a small part of the screen only
};

class RedrawChangeTest : public RedrawTest, public ::testing::WithParamInterface<Change> {};

TEST_P(RedrawChangeTest, ShowsWhatAWholeRedrawShows) {
    Build();
    for (int i = 0; i < 3; ++i) Frame();  // resized copies made
    const Picture before = ReadBack(sdl());
    GetParam().apply(lists_);
    ASSERT_TRUE(renderer().Draw(lists_));
    const Damage& damage = renderer().damage();
    const int64_t screen = 1280 * 720;
    if (GetParam().small) {
        EXPECT_FALSE(damage.all());
        EXPECT_LT(damage.area(), screen / 10);
    }
    const Picture partial = ReadBack(sdl());
    renderer().Invalidate();
    ASSERT_TRUE(renderer().Draw(lists_));
    EXPECT_TRUE(renderer().damage().all());
    const Picture whole = ReadBack(sdl());
    EXPECT_EQ(Differing(partial, whole), 0);
    EXPECT_GT(Differing(before, whole), 0) << "the change shows";
}

const Change kChanges[] = {
    {"SpriteMoves", [](DrawLists& l) { l.sprites[2].position.x += 0.3f; }, true},
    {"SpriteOverTheLargeOneMoves", [](DrawLists& l) { l.sprites[2].position.x -= 1.5f; }, true},
    {"SpriteFades", [](DrawLists& l) { l.sprites[3].color.a = 0.4f; }, true},
    {"SpriteTurns", [](DrawLists& l) { l.sprites[3].rotationZ = 75; }, true},
    {"SpriteTurnsAboutACorner",
     [](DrawLists& l) {
         l.sprites[3].pivot = {0.05f, 0.9f};
         l.sprites[3].rotationZ = -50;
     },
     true},
    {"SpriteSquashes", [](DrawLists& l) { l.sprites[5].size.y *= 0.8f; }, true},
    {"SpriteMirrors", [](DrawLists& l) { l.sprites[4].flipX = false; }, true},
    {"SpriteGoes", [](DrawLists& l) { l.sprites.erase(l.sprites.begin() + 3); }, true},
    {"SpriteComes",
     [](DrawLists& l) {
         SpriteDrawItem extra = l.sprites[2];
         extra.position = {0.5f, 0.5f, 0};
         l.sprites.insert(l.sprites.begin() + 2, extra);
     },
     true},
    {"OverlappingSpritesSwap", [](DrawLists& l) { std::swap(l.sprites[2], l.sprites[3]); }, true},
    {"BarFills", [](DrawLists& l) { l.ui[0].fill = 0.9f; }, true},
    {"MeterTurns", [](DrawLists& l) { l.ui[1].fill = 0.75f; }, true},
    {"LabelMoves",
     [](DrawLists& l) {
         for (Vec2& c : l.ui[2].corners) c.x -= 17;
     },
     true},
    {"LabelGoes", [](DrawLists& l) { l.ui.pop_back(); }, true},
    {"GroundMoves", [](DrawLists& l) { l.sprites[0].position.y += 0.5f; }, false},
    {"ClearColourChanges",
     [](DrawLists& l) {
         l.clearColor = {0.5f, 0, 0, 1};
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, RedrawChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RedrawTest, WhatOpaqueSpritesDrawnLaterHideIsNeitherDrawnNorResized) {
    lists_.clearColor = {1, 0, 0, 1};
    const Sprite* under = Flat(20, 20, {0, 0, 255, 255});
    SurfacePtr green(SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(green.get(), nullptr, SDL_MapRGBA(green->format, 40, 160, 40, 255));
    TexturePtr texture(SDL_CreateTextureFromSurface(sdl(), green.get()));
    auto tile = std::make_shared<Sprite>();
    tile->width = tile->height = 32;
    tile->texture = textures_.Add(std::move(texture), std::move(green), true);
    sprites_.push_back(tile);
    AddSprite(under, {0, 0, 0}, {2, 2});
    // Two tiles meeting in the middle cover the whole view (17.8 by 10 units); neither alone.
    AddSprite(tile.get(), {-5, 0, 0}, {10, 12});
    AddSprite(tile.get(), {5, 0, 0}, {10, 12});
    for (int i = 0; i < 3; ++i) Frame();
    const uint64_t made = renderer().scaledTextures().made();
    for (int i = 0; i < 3; ++i) {
        lists_.sprites[0].position.x += 0.5f;
        lists_.sprites[0].size.x += 0.5f;  // a new size each frame, twice would be resized
        EXPECT_FALSE(renderer().Draw(lists_)) << "nothing under the tiles shows";
    }
    EXPECT_EQ(renderer().scaledTextures().made(), made);
    renderer().Invalidate();
    ASSERT_TRUE(renderer().Draw(lists_));
    const Picture whole = ReadBack(sdl());
    int other = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            const SDL_Color c = whole.At(x, y);
            other += c.r != 40 || c.g != 160 || c.b != 40;
        }
    EXPECT_EQ(other, 0) << "neither the clear nor the hidden sprite shows";
}

TEST_F(RedrawTest, AnUnchangedFrameDrawsNothing) {
    Build();
    EXPECT_TRUE(renderer().Draw(lists_));
    EXPECT_TRUE(renderer().damage().all()) << "the first frame is drawn whole";
    Frame();
    EXPECT_FALSE(renderer().Draw(lists_));
    EXPECT_TRUE(renderer().damage().empty());
}

TEST_F(RedrawTest, ALabelWhoseTextChangesIsRedrawn) {
    Build();
    Frame();
    const_cast<Text*>(lists_.ui[2].text)->text = "Coins 125";
    ASSERT_TRUE(renderer().Draw(lists_));
    EXPECT_FALSE(renderer().damage().all());
    const Picture partial = ReadBack(sdl());
    renderer().Invalidate();
    renderer().Draw(lists_);
    EXPECT_EQ(Differing(partial, ReadBack(sdl())), 0);
}

// A rounded frame drawn sliced stretches its middle from a few source pixels, about twenty screen
// pixels each. Something moving by it damages a rectangle that may cut the middle to a strip
// of two or three pixels; SDL's software renderer rounds such a clipped copy to no source pixel
// and drew nothing there, leaving the ground showing through the frame.
TEST_F(RedrawTest, AStretchedPieceCutToASliverIsRedrawnToo) {
    lists_.clearColor = {0.1f, 0.2f, 0.3f, 1};
    AddSprite(Flat(64, 36, {40, 160, 40, 255}), {0, 0, 0}, {14, 8});
    constexpr int kSide = 128;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 60, 30, 10, 255));
    TexturePtr t(SDL_CreateTextureFromSurface(sdl(), s.get()));
    auto frame = std::make_shared<Sprite>();
    frame->name = "frame";
    frame->width = frame->height = kSide;
    frame->border = {32, 32, 32, 32};
    frame->texture = textures_.Add(std::move(t), std::move(s));
    sprites_.push_back(frame);
    Image& panel = NewImage({1, 1, 1, 1}, frame.get());
    panel.type = Image::Type::Sliced;
    AddUi(panel, 200, 300, 1000, 420).scaleFactor = 0.667f;  // borders of 21 pixels
    Image& probe = NewImage({1, 1, 1, 1});
    AddUi(probe, 0, 0, 0, 0);
    // The probe passes the frame's left rim and its top rim, half a pixel a step.
    for (int step = 0; step < 40; ++step) {
        const float along = static_cast<float>(step) / 2;
        Vec2(&c)[4] = lists_.ui.back().corners;
        if (step < 20) {  // left of the middle, over the rim, from x 200 to 210
            c[0] = {200 + along, 340};
            c[1] = {200 + along, 344};
        } else {  // above the middle, over the rim, from screen row 300 to 290 (y up)
            c[0] = {500, 400 + along - 10};
            c[1] = {500, 401 + along - 10};
        }
        c[2] = {c[1].x + 3, c[1].y};
        c[3] = {c[0].x + 3, c[0].y};
        renderer().Draw(lists_);
        const Picture partial = ReadBack(sdl());
        renderer().Invalidate();
        renderer().Draw(lists_);
        ASSERT_EQ(Differing(partial, ReadBack(sdl())), 0) << "probe at step " << step;
    }
}

TEST_F(RedrawTest, ANewOutputSizeRedrawsWhole) {
    Build();
    Frame();
    SDL_SetWindowSize(window_->window(), 640, 360);
    ASSERT_TRUE(renderer().Draw(lists_));
    EXPECT_TRUE(renderer().damage().all());
}

TEST(DamageTest, OverlappingRectanglesMergeAndManyBecomeFew) {
    Damage d;
    d.Reset(1000, 1000);
    d.Add({10, 10, 20, 20});
    d.Add({25, 25, 20, 20});  // overlaps the first
    ASSERT_EQ(d.count(), 1u);
    EXPECT_EQ(d.rects()[0].x, 10);
    EXPECT_EQ(d.rects()[0].w, 35);
    d.Add({-50, 990, 100, 100});  // clipped to the screen
    ASSERT_EQ(d.count(), 2u);
    EXPECT_EQ(d.area(), 35 * 35 + 50 * 10);
    d.Add({2000, 0, 10, 10});  // off the screen
    EXPECT_EQ(d.count(), 2u);
    for (int i = 0; i < 20; ++i) d.Add({100 + i * 40, 500, 10, 10});
    EXPECT_LE(d.count(), Damage::kMaxRects);
    for (int i = 0; i < 20; ++i) {  // each still inside one rectangle
        SDL_Rect r{100 + i * 40, 500, 10, 10}, in;
        bool covered = false;
        for (size_t k = 0; k < d.count(); ++k)
            covered =
                covered || (SDL_IntersectRect(&r, &d.rects()[k], &in) && in.w == 10 && in.h == 10);
        EXPECT_TRUE(covered) << i;
    }
    d.Settle();
    EXPECT_FALSE(d.all());
    d.Add({0, 0, 900, 900});
    d.Settle();
    EXPECT_TRUE(d.all());
    EXPECT_EQ(d.area(), 1000 * 1000);
}

}  // namespace
}  // namespace farm::test
