// Sliced images: a frame's border keeps its size on screen whatever the rectangle's size.
#include "draw_fixture.h"

namespace farm::test {
namespace {

/// A 32 × 32 frame: a red rim 8 pixels wide round a white middle.
constexpr int kSide = 32, kRim = 8;

struct SliceCase {
    const char* name;
    Sprite::Border border;
    float scaleFactor;     ///< screen pixels per canvas unit
    float x0, y0, x1, y1;  ///< the rectangle, origin bottom left
    int rimX, rimY;        ///< the red rim expected on screen, 0: no white middle at all
    int slack;             ///< pixels either side of the rim's edge left to smoothing
};

void PrintTo(const SliceCase& c, std::ostream* os) {
    *os << c.name;
}

class SlicedImageTest : public DrawTest, public ::testing::WithParamInterface<SliceCase> {
  protected:
    const Sprite* Frame32() {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_Rect middle{kRim, kRim, kSide - 2 * kRim, kSide - 2 * kRim};
        SDL_FillRect(s.get(), &middle, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        TexturePtr t(SDL_CreateTextureFromSurface(sdl(), s.get()));
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "frame";
        sprite->width = sprite->height = kSide;
        sprite->border = GetParam().border;
        sprite->texture = textures_.Add(std::move(t), std::move(s));
        sprites_.push_back(sprite);
        return sprite.get();
    }
};

TEST_P(SlicedImageTest, TheRimKeepsItsWidthOnEverySide) {
    const SliceCase& c = GetParam();
    Image& image = NewImage({1, 1, 1, 1}, Frame32());
    image.type = Image::Type::Sliced;
    AddUi(image, c.x0, c.y0, c.x1, c.y1).scaleFactor = c.scaleFactor;
    // SDL rows run down from the top.
    const int left = static_cast<int>(c.x0), right = static_cast<int>(c.x1);
    const int top = 720 - static_cast<int>(c.y1), bottom = 720 - static_cast<int>(c.y0);
    const int midX = (left + right) / 2, midY = (top + bottom) / 2;
    // The first frames draw from the original picture, later ones from a resized copy.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        Picture p = Frame();
        if (c.rimX == 0) {
            for (int x = left + 1; x < right - 1; ++x)
                EXPECT_FALSE(IsWhite(p.At(x, midY))) << "white at x " << x;
            continue;
        }
        // Red inside the rim, white past it, smoothing aside.
        const int in = c.slack, out = c.slack + 1;
        EXPECT_TRUE(IsRed(p.At(left + c.rimX - in, midY)));
        EXPECT_TRUE(IsRed(p.At(right - 1 - c.rimX + in, midY)));
        EXPECT_TRUE(IsRed(p.At(midX, top + c.rimY - in)));
        EXPECT_TRUE(IsRed(p.At(midX, bottom - 1 - c.rimY + in)));
        EXPECT_TRUE(IsWhite(p.At(left + c.rimX + out, midY)));
        EXPECT_TRUE(IsWhite(p.At(right - 1 - c.rimX - out, midY)));
        EXPECT_TRUE(IsWhite(p.At(midX, top + c.rimY + out)));
        EXPECT_TRUE(IsWhite(p.At(midX, bottom - 1 - c.rimY - out)));
        // The middle is white all the way across: the edges' smoothing is not stretched into it.
        for (int x = left + c.rimX + out; x < right - c.rimX - out; ++x)
            if (!IsWhite(p.At(x, midY))) {
                ADD_FAILURE() << "not white at x " << x;
                break;
            }
    }
}

constexpr Sprite::Border kAll{kRim, kRim, kRim, kRim};
// clang-format off
const SliceCase kSlices[] = {
    // name, border, scale, rectangle, rim on screen, slack
    {"WideAtCanvasScale", kAll, 1, 100, 100, 700, 300, 8, 8, 1},
    {"TallAtCanvasScale", kAll, 1, 100, 100, 300, 700, 8, 8, 1},
    {"TwiceTheCanvasScale", kAll, 2, 100, 100, 700, 300, 16, 16, 2},
    {"HalfTheCanvasScale", kAll, 0.5f, 100, 100, 700, 300, 4, 4, 1},
    // Narrower than its two borders: both shrink together and nothing white is left.
    {"NarrowerThanItsBorders", kAll, 1, 100, 100, 112, 300, 0, 0, 0},
    // Without a border a sliced image stretches as a plain one: the rim grows with the size.
    {"NoBorderStretches", {}, 1, 100, 100, 740, 260, 160, 40, 12},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Cases, SlicedImageTest, ::testing::ValuesIn(kSlices),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace farm::test
