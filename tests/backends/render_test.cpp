#include <SDL_image.h>

#include "art/build_art.h"
#include "draw_fixture.h"

namespace farm::test {
namespace {

struct Box {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
    bool empty() const { return maxX < 0; }
};

template <class F>
Box Extent(const Picture& p, F test) {
    Box b;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (test(p.At(x, y))) {
                b.minX = std::min(b.minX, x);
                b.maxX = std::max(b.maxX, x);
                b.minY = std::min(b.minY, y);
                b.maxY = std::max(b.maxY, y);
            }
    return b;
}

bool IsGrass(SDL_Color c) {
    return c.g > c.r + 30 && c.g > c.b + 30;
}

class RenderTest : public DrawTest {};

TEST_F(RenderTest, ScreenshotOfGroundAndLabelHasItsColoursInPlace) {
    SpriteLibrary library;
    BuildArt(sdl(), textures_, library, engine().log());
    SpriteRef ground = library.Get("ground");
    ASSERT_NE(ground, nullptr);
    lists_.clearColor = {0, 0, 1, 1};
    AddSprite(ground.get(), {0, 0, 0}, {16, 16});  // x 64..1216 on screen at 72 px per unit
    Text& label = NewText("123", 100);
    label.color = {1, 0, 1, 1};        // magenta: nowhere in the grass
    AddUi(label, 540, 560, 740, 680);  // SDL rows 40..160

    renderer().Draw(lists_);
    std::filesystem::path file = folder_.path() / "shot.png";
    ASSERT_TRUE(renderer().SaveScreenshot(file));
    Picture shot(SurfacePtr(IMG_Load(file.string().c_str())));
    ASSERT_TRUE(shot.valid());
    ASSERT_EQ(shot.width(), 1280);
    ASSERT_EQ(shot.height(), 720);

    EXPECT_TRUE(Near(shot.At(20, 360), 0, 0, 255, 0));    // left of the ground
    EXPECT_TRUE(Near(shot.At(1260, 360), 0, 0, 255, 0));  // right of it
    EXPECT_TRUE(IsGrass(shot.At(70, 360)));
    EXPECT_TRUE(IsGrass(shot.At(640, 400)));
    EXPECT_TRUE(IsGrass(shot.At(1210, 700)));
    auto magenta = [](SDL_Color c) { return c.r > 200 && c.g < 60 && c.b > 200; };
    Box text = Extent(shot, magenta);
    ASSERT_FALSE(text.empty());
    EXPECT_GE(text.minX, 540);
    EXPECT_LE(text.maxX, 740);
    EXPECT_GE(text.minY, 40);
    EXPECT_LE(text.maxY, 160);
    EXPECT_NEAR((text.minX + text.maxX) / 2, 640, 8);  // centred
    EXPECT_GT(text.width(), 120);                      // three digits at 100 px
    EXPECT_GT(shot.Count(540, 40, 740, 160, magenta), 800);
}

struct Placement {
    const char* name;
    Vec2 size, pivot;
    float rotation;
    bool flipX;
    std::vector<SDL_Point> inside, outside;
};

void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.name;
}

class SpritePlacementTest : public DrawTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(SpritePlacementTest, LandsWhereTheCameraPutsIt) {
    // Camera at the origin, 5 units up and down: 72 pixels per unit, the origin at (640, 360).
    const Placement& c = GetParam();
    SpriteDrawItem& s = AddSprite(Flat(10, 10, {255, 255, 255, 255}), {2, 1, 0}, c.size);
    s.pivot = c.pivot;
    s.rotationZ = c.rotation;
    s.flipX = c.flipX;
    // The first frame scales as it draws; later ones copy a resized texture (software renderer).
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        Picture p = Frame();
        for (SDL_Point at : c.inside) EXPECT_TRUE(IsWhite(p.At(at.x, at.y))) << at.x << "," << at.y;
        for (SDL_Point at : c.outside)
            EXPECT_TRUE(IsBlack(p.At(at.x, at.y))) << at.x << "," << at.y;
    }
}

// clang-format off
const Placement kPlacements[] = {
    // name, size, pivot, rotation, flipX, white at, black at
    {"Centred", {2, 1}, {0.5f, 0.5f}, 0, false,
     {{716, 256}, {852, 320}, {784, 288}}, {{706, 288}, {862, 288}, {784, 246}}},
    {"PivotAtTheLeft", {2, 1}, {0, 0.5f}, 0, false,
     {{790, 288}, {924, 288}}, {{776, 288}, {934, 288}}},
    {"FlippedAboutThePivot", {2, 1}, {0, 0.5f}, 0, true,
     {{646, 288}, {778, 288}}, {{790, 288}, {634, 288}}},
    {"NegativeWidthMirrorsToo", {-2, 1}, {0, 0.5f}, 0, false,
     {{646, 288}, {778, 288}}, {{790, 288}, {634, 288}}},
    {"TurnedAQuarter", {2, 1}, {0.5f, 0.5f}, 90, false,
     {{784, 222}, {784, 354}, {752, 288}}, {{720, 288}, {848, 288}}},
    {"PivotAtTheBottomTurned", {2, 1}, {0.5f, 0}, 90, false,
     {{770, 288}, {714, 288}}, {{800, 288}, {784, 250}}},
    {"MirroredThenTurned", {2, 1}, {0, 0.5f}, 90, true,
     {{784, 300}, {784, 425}}, {{784, 270}, {700, 288}, {784, 440}}},
    {"TurnedAnEighth", {2, 1}, {0.5f, 0.5f}, 45, false,
     {{784, 288}, {830, 242}, {738, 334}}, {{830, 334}, {738, 242}}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Cases, SpritePlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, CameraPositionAndSizeSetTheView) {
    camera_->gameObject().SetPosition({2, 1, -10});
    camera_->orthographicSize = 2.5f;  // 144 px per unit
    AddSprite(Flat(4, 4, {255, 255, 255, 255}), {2, 1, 0}, {1, 1});
    Box b = Extent(Frame(), IsWhite);
    EXPECT_NEAR(b.minX, 568, 1);
    EXPECT_NEAR(b.maxX, 711, 1);
    EXPECT_NEAR(b.minY, 288, 1);
    EXPECT_NEAR(b.maxY, 431, 1);
}

TEST_F(RenderTest, SpriteColourTintsAndFades) {
    const Sprite* white = Flat(4, 4, {255, 255, 255, 255});
    AddSprite(white, {-2, 0, 0}, {1, 1}).color = {1, 0, 0, 1};
    AddSprite(white, {2, 0, 0}, {1, 1}).color = {1, 1, 1, 0.5f};
    Picture p = Frame();
    EXPECT_TRUE(IsRed(p.At(640 - 144, 360)));
    EXPECT_TRUE(Near(p.At(640 + 144, 360), 128, 128, 128, 3));
}

TEST_F(RenderTest, LaterSpritesCoverEarlierOnes) {
    AddSprite(Flat(4, 4, {255, 255, 255, 255}), {0, 0, 0}, {2, 2});
    AddSprite(Flat(4, 4, {255, 0, 0, 255}), {0, 0, 0}, {1, 1});
    Picture p = Frame();
    EXPECT_TRUE(IsRed(p.At(640, 360)));
    EXPECT_TRUE(IsWhite(p.At(640 + 60, 360)));
}

TEST_F(RenderTest, SpriteWithoutPixelsOrCameraDrawsNothing) {
    Sprite blank;  // headless sprite: no texture
    AddSprite(&blank, {0, 0, 0}, {2, 2});
    EXPECT_EQ(Extent(Frame(), [](SDL_Color c) { return !IsBlack(c); }).empty(), true);
    lists_.sprites.clear();
    AddSprite(Flat(4, 4, {255, 255, 255, 255}), {0, 0, 0}, {2, 2});
    lists_.camera = nullptr;
    EXPECT_TRUE(Extent(Frame(), IsWhite).empty());
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    float amount;
    std::vector<Vec2> filled, empty;  ///< points of the rectangle in 0..1, y up
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageFillTest : public DrawTest, public ::testing::WithParamInterface<FillCase> {
  protected:
    /// The rectangle x 100..300, y 100..300 from the bottom; SDL rows 420..620.
    static SDL_Point At(Vec2 uv) {
        return {100 + static_cast<int>(uv.x * 200), 620 - static_cast<int>(uv.y * 200)};
    }
    void Check() {
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            Check(Frame());
        }
    }
    void Check(const Picture& p) {
        for (Vec2 uv : GetParam().filled)
            EXPECT_TRUE(IsRed(p.At(At(uv).x, At(uv).y))) << uv.x << "," << uv.y;
        for (Vec2 uv : GetParam().empty)
            EXPECT_TRUE(IsBlack(p.At(At(uv).x, At(uv).y))) << uv.x << "," << uv.y;
    }
};

TEST_P(ImageFillTest, PlainRectangleShowsTheFilledPart) {
    Image& image = NewImage({1, 0, 0, 1});
    image.type = Image::Type::Filled;
    image.fillMethod = GetParam().method;
    image.fillAmount = GetParam().amount;
    AddUi(image, 100, 100, 300, 300);
    Check();
}

TEST_P(ImageFillTest, SpriteShowsTheFilledPart) {
    Image& image = NewImage({1, 0, 0, 1}, Flat(8, 8, {255, 255, 255, 255}));
    image.type = Image::Type::Filled;
    image.fillMethod = GetParam().method;
    image.fillAmount = GetParam().amount;
    AddUi(image, 100, 100, 300, 300);
    Check();
}

using M = Image::FillMethod;
// clang-format off
const FillCase kFills[] = {
    // name, method, amount, filled at, empty at (0..1 of the rectangle, y up)
    {"Full", M::Horizontal, 1, {{0.05f, 0.05f}, {0.95f, 0.95f}}, {{1.1f, 0.5f}}},
    {"HalfFromTheLeft", M::Horizontal, 0.5f,
     {{0.05f, 0.5f}, {0.45f, 0.9f}}, {{0.55f, 0.5f}, {0.95f, 0.1f}}},
    {"QuarterFromTheBottom", M::Vertical, 0.25f,
     {{0.5f, 0.05f}, {0.9f, 0.2f}}, {{0.5f, 0.3f}, {0.1f, 0.9f}}},
    {"RadialQuarterClockwiseFromTheBottom", M::Radial360, 0.25f,
     {{0.25f, 0.25f}, {0.1f, 0.4f}, {0.4f, 0.1f}},
     {{0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}}},
    {"RadialThreeQuarters", M::Radial360, 0.75f,
     {{0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}}, {{0.75f, 0.25f}}},
    {"RadialEighthStopsAtTheCorner", M::Radial360, 0.125f, {{0.4f, 0.1f}}, {{0.1f, 0.4f}}},
    {"NothingFilled", M::Horizontal, 0, {}, {{0.05f, 0.5f}, {0.5f, 0.5f}}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Cases, ImageFillTest, ::testing::ValuesIn(kFills),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, MirroredSpriteShowsItsPictureMirroredInEveryFrame) {
    // Left half red, right half white; mirrored, red is on the right.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    SDL_Rect left{0, 0, 10, 10};
    SDL_FillRect(s.get(), &left, SDL_MapRGBA(s->format, 255, 0, 0, 254));  // not opaque
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 20;
    sprite->height = 10;
    SurfacePtr copy(SDL_DuplicateSurface(s.get()));
    sprite->texture =
        textures_.Add(TexturePtr(SDL_CreateTextureFromSurface(sdl(), s.get())), std::move(copy));
    SDL_SetTextureBlendMode(textures_.Get(sprite->texture), SDL_BLENDMODE_BLEND);
    AddSprite(sprite.get(), {0, 0, 0}, {4, 2}).flipX = true;  // 288 × 144 px around the centre
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        Picture p = Frame();
        EXPECT_TRUE(IsRed(p.At(640 + 100, 360)));
        EXPECT_TRUE(IsWhite(p.At(640 - 100, 360)));
    }
    if (renderer().software()) {
        EXPECT_EQ(renderer().scaledTextures().made(), 1u);
    }
}

TEST_F(RenderTest, SteadyFramesMakeNoTextures) {
    const Sprite* a = Flat(10, 10, {255, 255, 255, 200});
    const Sprite* b = Flat(30, 10, {255, 0, 0, 200});
    for (int i = 0; i < 20; ++i)
        AddSprite(i % 2 ? a : b, {i * 0.5f - 5, 0, 0}, {1, 1}).flipX = i % 3;
    Image& panel = NewImage({1, 1, 1, 1}, Flat(16, 16, {0, 255, 0, 128}));
    AddUi(panel, 10, 10, 200, 90);
    AddUi(NewText("42"), 300, 10, 500, 90);
    Frame();
    Frame();
    uint64_t made = renderer().scaledTextures().made();
    uint64_t texts = renderer().textCache().misses();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(renderer().scaledTextures().made(), made);
    EXPECT_EQ(renderer().textCache().misses(), texts);
}

TEST_F(RenderTest, ASizeThatKeepsChangingIsNotResizedEveryFrame) {
    AddSprite(Flat(10, 10, {255, 255, 255, 200}), {0, 0, 0}, {1, 1});
    for (int frame = 0; frame < 30; ++frame) {
        lists_.sprites.back().size = {1, 1 + frame * 0.05f};  // squash and stretch
        Frame();
    }
    EXPECT_EQ(renderer().scaledTextures().made(), 0u);
}

TEST_F(RenderTest, ImageKeepsItsSpriteAspectWhenAsked) {
    Image& image = NewImage({1, 1, 1, 1}, Flat(20, 10, {255, 255, 255, 255}));
    image.preserveAspect = true;
    AddUi(image, 100, 100, 300, 300);  // square; the sprite is twice as wide as high
    Box b = Extent(Frame(), IsWhite);
    EXPECT_NEAR(b.minX, 100, 1);
    EXPECT_NEAR(b.maxX, 299, 1);
    EXPECT_NEAR(b.minY, 470, 1);
    EXPECT_NEAR(b.maxY, 569, 1);
}

TEST_F(RenderTest, TurnedImageDrawsAlongItsCorners) {
    Image& image = NewImage({1, 0, 0, 1});
    AddUi(image, 0, 0, 0, 0);
    UiDrawItem& item = lists_.ui.back();
    // A diamond around (640, 360): bottom-left corner at the bottom, and so on clockwise.
    item.corners[0] = {640, 260};
    item.corners[1] = {540, 360};
    item.corners[2] = {640, 460};
    item.corners[3] = {740, 360};
    Picture p = Frame();
    EXPECT_TRUE(IsRed(p.At(640, 360)));
    EXPECT_TRUE(IsRed(p.At(560, 360)));
    EXPECT_TRUE(IsBlack(p.At(560, 280)));  // a corner of the bounding box stays empty
}

// A picture whose left half is red and right half blue, turned by a quarter either way: SDL's
// software renderer took the two triangles over a screen-aligned rectangle for an upright copy
// and drew it unturned.
TEST_F(RenderTest, QuarterTurnedImageShowsItsPictureTurned) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    SDL_Rect left{0, 0, 10, 10};
    SDL_FillRect(s.get(), &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    TexturePtr t(SDL_CreateTextureFromSurface(sdl(), s.get()));
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "halves";
    sprite->width = 20;
    sprite->height = 10;
    sprite->texture = textures_.Add(std::move(t), std::move(s));
    sprites_.push_back(sprite);
    auto isBlue = [](SDL_Color c) { return c.b > 200 && c.r < 60 && c.g < 60; };
    struct Turn {
        float sign;       // +1 anticlockwise (the UI's y up), -1 clockwise
        int redY, blueY;  // SDL rows where each half lands
    };
    for (Turn turn : {Turn{1, 410, 310}, Turn{-1, 310, 410}}) {
        lists_.ui.clear();
        Image& image = NewImage({1, 1, 1, 1}, sprite.get());
        AddUi(image, 0, 0, 0, 0);
        UiDrawItem& item = lists_.ui.back();
        // 200 x 100 about (640, 360), its right edge pointing up (or down) the screen.
        const Vec2 centre{640, 360}, right{0, 200 * turn.sign}, up{-100 * turn.sign, 0};
        const Vec2 bl{centre.x - right.x / 2 - up.x / 2, centre.y - right.y / 2 - up.y / 2};
        item.corners[0] = bl;
        item.corners[1] = {bl.x + up.x, bl.y + up.y};
        item.corners[2] = {bl.x + up.x + right.x, bl.y + up.y + right.y};
        item.corners[3] = {bl.x + right.x, bl.y + right.y};
        renderer().Invalidate();
        Picture p = Frame();
        for (int x : {610, 670}) {
            EXPECT_TRUE(IsRed(p.At(x, turn.redY))) << "turn " << turn.sign << " at " << x;
            EXPECT_TRUE(isBlue(p.At(x, turn.blueY))) << "turn " << turn.sign << " at " << x;
        }
        EXPECT_TRUE(IsBlack(p.At(560, 360))) << "no wider than its height turned";
    }
}

TEST_F(RenderTest, UiColourAlphaBlendsOverTheWorld) {
    AddSprite(Flat(4, 4, {255, 255, 255, 255}), {0, 0, 0}, {4, 4});
    Image& image = NewImage({0, 0, 0, 0.5f});
    AddUi(image, 600, 320, 680, 400);
    Picture p = Frame();
    EXPECT_TRUE(Near(p.At(640, 360), 128, 128, 128, 3));
    EXPECT_TRUE(IsWhite(p.At(700, 360)));
}

class TextDrawTest : public DrawTest {
  protected:
    Box Draw(Text& t, float x0 = 100, float x1 = 1180) {
        lists_.ui.clear();
        AddUi(t, x0, 300, x1, 400);
        return Extent(Frame(), [](SDL_Color c) { return !IsBlack(c); });
    }
};

TEST_F(TextDrawTest, AlignmentPlacesTheTextInItsRectangle) {
    Text& t = NewText("Hi", 60);
    t.alignment = Text::Align::Left;
    Box left = Draw(t);
    EXPECT_GE(left.minX, 100);
    EXPECT_LT(left.minX, 110);
    t.alignment = Text::Align::Right;
    Box right = Draw(t);
    EXPECT_LE(right.maxX, 1180);
    EXPECT_GT(right.maxX, 1170);
    t.alignment = Text::Align::Center;
    Box centre = Draw(t);
    EXPECT_NEAR((centre.minX + centre.maxX) / 2, 640, 4);
    // Centred vertically in SDL rows 320..420.
    EXPECT_NEAR((centre.minY + centre.maxY) / 2, 370, 12);
}

TEST_F(TextDrawTest, MaxVisibleCharactersCutsAtCodePoints) {
    Text& t = NewText("ЖЖЖЖ", 60);  // two bytes each
    Box all = Draw(t);
    t.maxVisibleCharacters = 2;
    Box half = Draw(t);
    EXPECT_NEAR(static_cast<double>(half.width()) / all.width(), 0.5, 0.1);
    t.maxVisibleCharacters = 0;
    EXPECT_TRUE(Draw(t).empty());
}

TEST_F(TextDrawTest, LongTextWrapsToTheRectangleWidth) {
    Text& t = NewText("one two three four five six seven", 40);
    t.wrap = true;
    Box wrapped = Draw(t, 500, 780);
    EXPECT_LE(wrapped.width(), 280);
    EXPECT_GT(wrapped.height(), 100);  // three lines or more
    t.wrap = false;
    Box single = Draw(t, 500, 780);
    EXPECT_GT(single.width(), 400);
    EXPECT_LT(single.height(), 60);
}

TEST_F(TextDrawTest, ColourBoldAndTagsShowAsTheyShould) {
    Text& t = NewText("MMMM", 60);
    t.color = {1, 0, 0, 1};
    lists_.ui.clear();
    AddUi(t, 100, 300, 1180, 400);
    Picture p = Frame();
    EXPECT_GT(p.Count(0, 0, 1280, 720, IsRed), 300);
    EXPECT_EQ(p.Count(0, 0, 1280, 720, IsWhite), 0);
    t.color = {1, 1, 1, 1};
    Box regular = Draw(t);
    t.bold = true;
    Box bold = Draw(t);
    EXPECT_GT(bold.width(), regular.width());
    // The tags are not drawn as text; the pair they enclose is drawn bold.
    Text& tagged = NewText("<b>MM</b>MM", 60);
    Box mixed = Draw(tagged);
    EXPECT_GT(mixed.width(), regular.width());
    EXPECT_LT(mixed.width(), bold.width());
}

TEST_F(TextDrawTest, StyledRunsDrawTheirStyleAndNotTheirTags) {
    Text& plain = NewText("ab", 60);
    Box ab = Draw(plain);
    Text& underlined = NewText("<u>ab</u>", 60);
    Box u = Draw(underlined);
    EXPECT_NEAR(u.width(), ab.width(), 6) << "two letters shown, not the nine of the source";
    EXPECT_GT(u.maxY, ab.maxY) << "the underline lies below the letters";
    // A coloured run keeps its colour under a white label.
    Text& coloured = NewText("<color=#ff0000>MM</color>MM", 60);
    lists_.ui.clear();
    AddUi(coloured, 100, 300, 1180, 400);
    Picture p = Frame();
    EXPECT_GT(p.Count(0, 0, 1280, 720, IsRed), 300);
    EXPECT_GT(p.Count(0, 0, 1280, 720, IsWhite), 300);
    // A typing effect part way shows as many letters as it counts.
    Text& typed = NewText("<b>ab</b>cd", 60);
    typed.maxVisibleCharacters = 2;
    Text& boldAb = NewText("<b>ab</b>", 60);
    EXPECT_EQ(Draw(typed).width(), Draw(boldAb).width());
}

TEST_F(TextDrawTest, FontSizeFollowsTheScaleFactor) {
    Text& t = NewText("Scale", 40);
    Box one = Draw(t);
    lists_.ui.back().scaleFactor = 2;
    Box two = Extent(Frame(), [](SDL_Color c) { return !IsBlack(c); });
    EXPECT_NEAR(static_cast<double>(two.width()) / one.width(), 2.0, 0.15);
}

/// The same draw lists through SDL's OpenGL renderer (on a machine without a GPU, Mesa's
/// software rasteriser behind the offscreen driver's EGL), which samples textures as a GPU does.
class GpuTextDrawTest : public TextDrawTest {
  protected:
    void SetUp() override {
        TextDrawTest::SetUp();
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's GL driver leaves its own allocations behind when it is unloaded, which the leak
        // checker reports against this program.
        GTEST_SKIP() << "the GL driver's own leaks fail a sanitizer run";
#endif
        int driver = -1;
        for (int i = 0; i < SDL_GetNumRenderDrivers() && driver < 0; ++i) {
            SDL_RendererInfo info{};
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "opengl")
                driver = i;
        }
        if (driver >= 0)
            gpuWindow_.reset(
                SDL_CreateWindow("gpu", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
        if (gpuWindow_)
            gpu_.reset(SDL_CreateRenderer(gpuWindow_.get(), driver, SDL_RENDERER_ACCELERATED));
        if (!gpu_) GTEST_SKIP() << "no OpenGL renderer here: " << SDL_GetError();
        gpuRenderer_ = std::make_unique<SdlRenderer>(gpu_.get(), textures_, engine().log());
    }
    void TearDown() override {
        gpuRenderer_.reset();
        gpu_.reset();
        gpuWindow_.reset();
    }
    /// The label over the rectangle whose bottom-left corner is (x0, y0), as the GPU draws it.
    Picture GpuDraw(Text& t, float x0, float y0) {
        lists_.ui.clear();
        AddUi(t, x0, y0, x0 + 900, y0 + 100);
        gpuRenderer_->Invalidate();
        gpuRenderer_->Draw(lists_);
        return ReadBack(gpu_.get());
    }

    WindowPtr gpuWindow_;
    RendererPtr gpu_;
    std::unique_ptr<SdlRenderer> gpuRenderer_;
};

/// Whether `b` is `a` moved by (dx, dy) whole pixels, over the box `a`'s text covers.
bool MovedCopy(const Picture& a, const Picture& b, int dx, int dy, const Box& box) {
    for (int y = box.minY - 2; y <= box.maxY + 2; ++y)
        for (int x = box.minX - 2; x <= box.maxX + 2; ++x) {
            SDL_Color p = a.At(x, y), q = b.At(x + dx, y + dy);
            if (p.r != q.r || p.g != q.g || p.b != q.b) return false;
        }
    return true;
}

// A label centred at a half pixel is sampled between two texels: on a GPU its glyphs came out
// striped, some columns doubled and others dropped. Wherever its rectangle lies, a label drawn
// upright is the same picture moved by whole pixels.
TEST_F(GpuTextDrawTest, ALabelLooksTheSameAtEveryFractionOfAPixel) {
    Text& t = NewText("We use analytics and crash reports", 40);
    const Picture reference = GpuDraw(t, 100.25f, 300.25f);
    const Box box = Extent(reference, [](SDL_Color c) { return !IsBlack(c); });
    ASSERT_FALSE(box.empty());
    for (float fx : {0.0f, 0.5f, 0.75f})
        for (float fy : {0.0f, 0.5f, 0.75f}) {
            const Picture shifted = GpuDraw(t, 100 + fx, 300 + fy);
            bool same = false;
            for (int dx = -1; dx <= 1 && !same; ++dx)
                for (int dy = -1; dy <= 1 && !same; ++dy)
                    same = MovedCopy(reference, shifted, dx, dy, box);
            EXPECT_TRUE(same) << "the label at +" << fx << ", +" << fy
                              << " px is not the label at +0.25 moved by whole pixels";
        }
}

}  // namespace
}  // namespace farm::test
