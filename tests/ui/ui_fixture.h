#pragma once
// A canvas on a known screen, with the input and UI event systems in the frame loop.
#include <gtest/gtest.h>

#include "engine/ui_events.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "tests/engine/engine_fixture.h"

namespace farm::test {

inline void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class UiTest : public EngineTest {
  protected:
    UiTest() : ui_(InstallUiSystems(engine())) { SetScreen(1920, 1080); }

    void SetScreen(int width, int height) { engine().Get<Screen>() = {width, height}; }
    Input& input() { return engine().Get<Input>(); }
    UiEventSystem& ui() { return ui_; }

    /// A canvas whose reference resolution matches the screen: one canvas unit per pixel.
    Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto& o = engine().CreateObject(name);
        o.AddComponent<RectTransform>();
        auto& canvas = o.AddComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }
    /// A rectangle anchored at its parent's centre: `size` canvas units, pivot at the centre.
    RectTransform& MakeRect(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
        auto& o = engine().CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return rt;
    }
    Image& MakeImage(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
        return MakeRect(parent, name, position, size).gameObject().AddComponent<Image>();
    }

    /// A tap of the mouse: down, one frame, up, one frame.
    void Tap(Vec2 at, int id = Input::kMouseId) {
        input().PointerDown(id, at);
        Frames(1);
        input().PointerUp(id, at);
        Frames(1);
    }

  private:
    UiEventSystem& ui_;
};

}  // namespace farm::test
