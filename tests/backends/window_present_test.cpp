#include <gtest/gtest.h>

#include <vector>

#include "backends/sdl/sdl_window.h"

namespace farm::test {
namespace {

// A host's surface presenter (a browser's canvas) gets exactly the changed rectangles of the
// software picture; a whole-picture present stays SDL's, and so does one the presenter refuses.
TEST(WindowPresent, AHostPresenterGetsTheChangedRectanglesAndAWholePictureStaysSdls) {
    Log log;
    log.SetEcho(false);
    std::vector<std::vector<SDL_Rect>> shown;
    SDL_Surface* seen = nullptr;
    bool accept = true;
    WindowSettings settings;
    settings.offscreen = true;
    settings.width = 320;
    settings.height = 200;
    settings.showSurfaceRects = [&](SDL_Surface* surface, const SDL_Rect* rects, int count) {
        seen = surface;
        shown.emplace_back(rects, rects + count);
        return accept;
    };
    auto window = SdlWindow::Create(settings, log);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->software());

    Damage damage;
    damage.Reset(320, 200);
    damage.Add(SDL_Rect{10, 20, 30, 40});
    damage.Settle();
    window->Present(damage);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].size(), 1u);
    EXPECT_EQ(shown[0][0].x, 10);
    EXPECT_EQ(shown[0][0].y, 20);
    EXPECT_EQ(shown[0][0].w, 30);
    EXPECT_EQ(shown[0][0].h, 40);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->w, 320);
    EXPECT_EQ(seen->h, 200);

    accept = false;  // refused: SDL shows the rectangles itself, and nothing breaks
    window->Present(damage);
    EXPECT_EQ(shown.size(), 2u);

    damage.Reset(320, 200);
    damage.AddAll();
    damage.Settle();
    window->Present(damage);
    EXPECT_EQ(shown.size(), 2u);

    damage.Reset(320, 200);
    damage.Settle();
    window->Present(damage);  // nothing changed: nothing shown
    EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
}  // namespace farm::test
