// The hole overlay's shader on the SDL renderer: the overlay's colour everywhere in its rectangle
// but a clear circle, darkening smoothly across the soft edge.
#include "draw_fixture.h"

namespace farm::test {
namespace {

class HoleOverlayRenderTest : public DrawTest {
  protected:
    /// White under a black overlay over x0..x1 (full height), hole at `centre` (UI pixels).
    Picture Draw(Vec2 centre, float radius, float softness, float x0 = 0, float x1 = 1280) {
        AddUi(NewImage({1, 1, 1, 1}), 0, 0, 1280, 720);
        Image& overlay = NewImage({0, 0, 0, 1});
        auto material = std::make_shared<Material>();
        material->shader = Material::Shader::HoleOverlay;
        material->SetVector(Material::PropertyToID("_HoleCenter"), {centre.x, centre.y, 0, 0});
        material->SetFloat(Material::PropertyToID("_HoleRadius"), radius);
        material->SetFloat(Material::PropertyToID("_HoleSoftness"), softness);
        overlay.material = material;
        AddUi(overlay, x0, 0, x1, 720).material = material.get();
        return Frame();
    }
};

TEST_F(HoleOverlayRenderTest, ClearInsideTheCircleDarkBeyondTheSoftEdge) {
    // Hole at UI (400, 500): SDL row 720 - 500 = 220.
    const Picture p = Draw({400, 500}, 100, 40);
    EXPECT_TRUE(IsWhite(p.At(400, 220)));
    EXPECT_TRUE(IsWhite(p.At(400 + 97, 220)));
    EXPECT_TRUE(IsWhite(p.At(400, 220 - 97)));
    EXPECT_TRUE(IsBlack(p.At(400 + 145, 220)));
    EXPECT_TRUE(IsBlack(p.At(400, 220 + 145)));
    EXPECT_TRUE(IsBlack(p.At(5, 5)));
    EXPECT_TRUE(IsBlack(p.At(1275, 715)));
    // Across the edge the picture darkens step by step, half way near mid grey.
    int last = 256;
    for (int d = 100; d <= 140; d += 4) {
        const int v = p.At(400 + d, 220).r;
        EXPECT_LE(v, last) << "at " << d;
        last = v;
    }
    const int mid = p.At(400 + 120, 220).r;
    EXPECT_GT(mid, 90);
    EXPECT_LT(mid, 165);
}

TEST_F(HoleOverlayRenderTest, StaysInsideItsRectangleAndWithoutAHoleCoversIt) {
    // The overlay covers only the left half; the right half stays as it was.
    Picture p = Draw({640, 360}, 0, 0, 0, 640);
    EXPECT_TRUE(IsBlack(p.At(100, 360)));
    EXPECT_TRUE(IsBlack(p.At(636, 10)));
    EXPECT_TRUE(IsWhite(p.At(644, 360)));
    EXPECT_TRUE(IsWhite(p.At(1200, 700)));
}

}  // namespace
}  // namespace farm::test
