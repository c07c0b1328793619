/*
 * Asks the browser about its graphics and touch support, and paints changed parts of a
 * software-drawn surface onto the page's canvas. The two queries leave nothing behind, while
 * ShowCanvasRects keeps its 2D context and a canvas-sized picture in Module.farmCanvas from one
 * call to the next. Its false result hands the presenting back to the caller.
 */
#include "backends/web/web_canvas.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

namespace farm {

std::string PageGlRenderer() {
    // The script's text comes back as an address in an int, with 0 for no WebGL. The probe context
    // is given up at once because browsers limit how many may live together.
    char* name = reinterpret_cast<char*>(static_cast<uintptr_t>(EM_ASM_INT({
        var canvas = document.createElement("canvas");
        var gl = canvas.getContext("webgl2") || canvas.getContext("webgl");
        if (!gl) return 0;
        var info = gl.getExtension("WEBGL_debug_renderer_info");
        var text = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
        var lose = gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
        return allocateUTF8(text);
    })));
    if (!name) return {};
    std::string text(name);
    // allocateUTF8 took this memory from the module's heap, so it is released here once copied.
    std::free(name);
    return text;
}

bool PageHasTouchScreen() {
    return EM_ASM_INT({
               return (navigator.maxTouchPoints || 0) > 0 || "ontouchstart" in window ? 1 : 0;
           }) != 0;
}

bool ShowCanvasRects(SDL_Surface* surface, const SDL_Rect* rects, int count) {
    // The copy below moves whole 32-bit pixels, so other depths are turned down.
    if (!surface || surface->format->BytesPerPixel != 4) return false;
    // Shifting right by 2 turns byte addresses and the byte pitch into indexes of the 32-bit heap
    // views: a pitch of 5120 bytes is 1280 pixels.
    return EM_ASM_INT(
               {
                   // (No commas outside brackets: the preprocessor would split the code there.)
                   var w = $0;
                   var h = $1;
                   var pitch = $2 >> 2;
                   var pixels = $3 >> 2;
                   var rects = $4 >> 2;
                   var n = $5;
                   var canvas = Module.canvas;
                   if (canvas.width != w || canvas.height != h) return 0;
                   var shown = Module.farmCanvas || (Module.farmCanvas = {});
                   // SDL's own present made the 2D context; a WebGL canvas has none.
                   if (!shown.ctx) shown.ctx = canvas.getContext("2d");
                   if (!shown.ctx) return 0;
                   if (!shown.image || shown.image.width != w || shown.image.height != h) {
                       shown.image = shown.ctx.createImageData(w, h);
                       // A second view of the image's own bytes, so writing one number here sets a
                       // whole pixel of the image. It has to be remade together with the image.
                       shown.pixels = new Uint32Array(shown.image.data.buffer);
                   }
                   var out = shown.pixels;
                   for (var r = 0; r < n; ++r) {
                       // An SDL_Rect is four 32-bit ints in the order x, y, w, h, so rectangle 2
                       // starts at index rects + 8.
                       var x = HEAP32[rects + 4 * r];
                       var y = HEAP32[rects + 4 * r + 1];
                       var rw = HEAP32[rects + 4 * r + 2];
                       var rh = HEAP32[rects + 4 * r + 3];
                       x = Math.max(0, x);
                       y = Math.max(0, y);
                       // Cuts at the right edge: with w 1280, x 1270 and rw 50, 10 columns remain.
                       // A rectangle wholly outside ends at zero or less and is skipped.
                       rw = Math.min(w - x, rw);
                       rh = Math.min(h - y, rh);
                       if (rw <= 0 || rh <= 0) continue;
                       for (var row = y; row < y + rh; ++row) {
                           // Source rows are pitch apart and picture rows w apart, as a surface
                           // may pad its rows.
                           var from = pixels + row * pitch + x;
                           var to = row * w + x;
                           out.set(HEAPU32.subarray(from, from + rw), to);
                           // The surface leaves alpha at 0; the canvas would show it see-through.
                           for (var i = to; i < to + rw; ++i) out[i] |= 0xff000000;
                       }
                       // The last four arguments limit the drawing to this rectangle; the rest of
                       // the canvas stays as it was.
                       shown.ctx.putImageData(shown.image, 0, 0, x, y, rw, rh);
                   }
                   return 1;
               },
               surface->w, surface->h, surface->pitch, surface->pixels, rects, count) != 0;
}

}  // namespace farm
