#pragma once
// What the page tells the window host about the browser: the real name of its WebGL renderer
// (WebGL answers glGetString with "WebKit WebGL"), whether the device has a touch screen before
// the first touch, and a presenter of the software renderer's changed rectangles (SDL's copies
// the whole picture to the canvas at every present).
#include <string>

struct SDL_Rect;
struct SDL_Surface;

namespace farm {

/// The unmasked renderer of a WebGL context on a canvas of its own ("" without WebGL).
std::string PageGlRenderer();
/// The browser reports touch points (a phone, a tablet, a touch laptop).
bool PageHasTouchScreen();
/// Copies `rects` of the window's surface onto the canvas; false when the canvas does not hold
/// a 2D picture of the surface's size (SDL then shows all of it).
bool ShowCanvasRects(SDL_Surface* surface, const SDL_Rect* rects, int count);

}  // namespace farm
