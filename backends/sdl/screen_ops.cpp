/*
 * Works out which parts of the screen a new frame must redraw, and replays recorded drawing calls.
 * Bound gives a call the box it may touch, and Compare walks two frames' calls side by side,
 * handing the boxes of those that differ to Damage. Damage clips them to the screen and keeps them
 * as a short list of rectangles that do not overlap. Bound must have run on both frames' calls
 * before Compare, which reads only the stored boxes, and Reset must give Damage its size before
 * the first Add. CoverStretches and then Settle come once all differences are in.
 */
#include "backends/sdl/screen_ops.h"

#include <algorithm>
#include <cmath>

namespace farm {

namespace {

// Rounds outwards and adds a pixel on each side: x from 10.2 to 20.5 gives left 9, right 22, so a
// width of 13.
SDL_Rect Outside(float x0, float y0, float x1, float y1) {
    int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
    int right = static_cast<int>(std::ceil(x1)) + 1, bottom = static_cast<int>(std::ceil(y1)) + 1;
    return {left, top, right - left, bottom - top};
}

bool Same(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool Same(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool Same(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool Same(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y &&
           Same(a.color, b.color);
}

// One side is widened before multiplying, so large rectangles cannot overflow an int.
int64_t Area(const SDL_Rect& r) {
    return static_cast<int64_t>(r.w) * r.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

/// CoveredBy with a budget of pieces shared by the whole search.
bool Covered(const SDL_Rect& r, const SDL_Rect* c, const SDL_Rect* end, int& budget) {
    // An empty piece has nothing left to cover. Cuts flush with an edge of `r` give such pieces,
    // for instance a band of height 0 above.
    if (r.w <= 0 || r.h <= 0) return true;
    for (; c != end; ++c) {
        SDL_Rect in;
        if (!SDL_IntersectRect(&r, c, &in)) continue;
        // Each cut costs one, counted by reference over all branches, so the fourfold recursion
        // cannot run away with many covers.
        if (--budget < 0) return false;
        // What is left of `r` outside this cover: the bands above and below it, and the parts
        // beside it.
        const SDL_Rect rest[4] = {
            {r.x, r.y, r.w, in.y - r.y},
            {r.x, in.y + in.h, r.w, r.y + r.h - (in.y + in.h)},
            {r.x, in.y, in.x - r.x, in.h},
            {in.x + in.w, in.y, r.x + r.w - (in.x + in.w), in.h},
        };
        // Only later covers need trying: the earlier ones missed `r` altogether, and this one has
        // just been cut out. A 10x10 `r` with a 4x4 cover at (2, 3) leaves 10x3 above, 10x3 below,
        // 2x4 left and 4x4 right.
        for (const SDL_Rect& piece : rest)
            if (!Covered(piece, c + 1, end, budget)) return false;
        return true;
    }
    return false;
}

}  // namespace

bool CoveredBy(const SDL_Rect& r, const SDL_Rect* covers, size_t count) {
    int budget = 256;
    return Covered(r, covers, covers + count, budget);
}

// Call again after any change to the geometry: the box is stored, not worked out when read.
void ScreenOp::Bound() {
    switch (kind) {
        case Kind::Fill:
        case Kind::Copy:
            bounds = Outside(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
            return;
        case Kind::CopyEx: {
            if (angle == 0) {
                bounds = Outside(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
                return;
            }
            // The corners turned about the pivot, either way round (the turned rectangle's
            // bounds, not the circle any turn stays in: for a sprite that sways a few degrees
            // about its centre that is half the area). The renderer's turned copy may reach a
            // pixel beyond its exact outline and its rectangle is cut to whole pixels.
            const double rad = angle * 3.14159265358979323846 / 180.0;
            const float c = static_cast<float>(std::cos(rad)),
                        s = static_cast<float>(std::sin(rad));
            // `centre` is relative to the top left of `dst`, as SDL takes it, so the pivot on
            // screen is their sum.
            const float px = dst.x + centre.x, py = dst.y + centre.y;
            float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
            for (float cx : {dst.x - px, dst.x + dst.w - px})
                for (float cy : {dst.y - py, dst.y + dst.h - py})
                    for (float sign : {1.0f, -1.0f}) {
                        // With `sign` -1 this is the turn by the opposite angle. A 20x10 rectangle
                        // at (0, 0) turned 90 degrees about its centre (10, 5) spans x 5 to 15 and
                        // y -5 to 15, and becomes 2 to 18 and -8 to 18 with the margins below.
                        const float x = px + cx * c - sign * cy * s;
                        const float y = py + sign * cx * s + cy * c;
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
            bounds = Outside(x0 - 2, y0 - 2, x1 + 2, y1 + 2);
            return;
        }
        case Kind::Geometry: {
            // Without this, the zeroed first vertex would give a small box at the screen's corner.
            // An empty box is dropped by Damage::Add.
            if (vertexCount == 0) {
                bounds = {0, 0, 0, 0};
                return;
            }
            float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
            for (size_t i = 1; i < vertexCount; ++i) {
                x0 = std::min(x0, vertices[i].position.x);
                x1 = std::max(x1, vertices[i].position.x);
                y0 = std::min(y0, vertices[i].position.y);
                y1 = std::max(y1, vertices[i].position.y);
            }
            bounds = Outside(x0, y0, x1, y1);
            return;
        }
    }
}

// `bounds` is left out because it follows from the fields compared here. `source` is compared
// beside the pointer, since a new texture can reuse a freed one's address.
bool ScreenOp::operator==(const ScreenOp& o) const {
    if (kind != o.kind || blend != o.blend || texture != o.texture || source != o.source ||
        !Same(colour, o.colour))
        return false;
    switch (kind) {
        case Kind::Fill:
            return Same(dst, o.dst);
        case Kind::Copy:
            // `src` counts only when `partial` is set; Execute ignores it otherwise, so a leftover
            // value must not make equal calls differ.
            return Same(dst, o.dst) && partial == o.partial && (!partial || Same(src, o.src));
        case Kind::CopyEx:
            return Same(dst, o.dst) && partial == o.partial && (!partial || Same(src, o.src)) &&
                   angle == o.angle && centre.x == o.centre.x && centre.y == o.centre.y &&
                   flip == o.flip;
        case Kind::Geometry:
            if (vertexCount != o.vertexCount || indexCount != o.indexCount) return false;
            for (size_t i = 0; i < vertexCount; ++i)
                if (!Same(vertices[i], o.vertices[i])) return false;
            // Only the first `indexCount` entries are in use; the rest of the fixed array may hold
            // anything.
            return std::equal(indices.begin(), indices.begin() + indexCount, o.indices.begin());
    }
    return false;
}

// Sets colour, alpha and blend mode before each draw, because SDL keeps them on the texture or
// renderer and an earlier call may have left others.
void Execute(SDL_Renderer* renderer, const ScreenOp& op) {
    switch (op.kind) {
        case ScreenOp::Kind::Fill:
            SDL_SetRenderDrawBlendMode(renderer, op.blend);
            SDL_SetRenderDrawColor(renderer, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
            SDL_RenderFillRectF(renderer, &op.dst);
            return;
        case ScreenOp::Kind::Copy:
        case ScreenOp::Kind::CopyEx:
            SDL_SetTextureColorMod(op.texture, op.colour.r, op.colour.g, op.colour.b);
            SDL_SetTextureAlphaMod(op.texture, op.colour.a);
            SDL_SetTextureBlendMode(op.texture, op.blend);
            if (op.kind == ScreenOp::Kind::Copy)
                SDL_RenderCopyF(renderer, op.texture, op.partial ? &op.src : nullptr, &op.dst);
            else
                SDL_RenderCopyExF(renderer, op.texture, op.partial ? &op.src : nullptr, &op.dst,
                                  op.angle, &op.centre, op.flip);
            return;
        case ScreenOp::Kind::Geometry:
            // The vertices carry the tint; the texture's own must not add to it.
            if (op.texture) {
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
                SDL_SetTextureBlendMode(op.texture, op.blend);
            } else {
                // Without a texture, SDL takes the blend mode of geometry from the renderer's draw
                // state.
                SDL_SetRenderDrawBlendMode(renderer, op.blend);
            }
            SDL_RenderGeometry(renderer, op.texture, op.vertices.data(), op.vertexCount,
                               op.indices.data(), op.indexCount);
            return;
    }
}

// Old rectangles stay in the array; `count_` alone says which are valid.
void Damage::Reset(int width, int height) {
    width_ = width;
    height_ = height;
    all_ = false;
    count_ = 0;
}

// Holds until the next Reset: Add and CoverStretches then return at once.
void Damage::AddAll() {
    all_ = true;
    count_ = 0;
}

void Damage::Add(const SDL_Rect& r) {
    if (all_) return;
    SDL_Rect screen{0, 0, width_, height_}, in;
    if (!SDL_IntersectRect(&r, &screen, &in)) return;
    // Overlapping rectangles would draw their shared part twice: they become one.
    for (size_t i = 0; i < count_;) {
        if (SDL_HasIntersection(&rects_[i], &in)) {
            in = Union(in, rects_[i]);
            // The last rectangle fills the gap, and the scan starts over because the grown box can
            // reach rectangles it had already passed.
            rects_[i] = rects_[--count_];
            i = 0;
        } else {
            ++i;
        }
    }
    // The array has one slot more than kMaxRects, so the extra rectangle fits until a pair is
    // merged.
    rects_[count_++] = in;
    if (count_ <= kMaxRects) return;
    size_t bestA = 0, bestB = 1;
    int64_t bestGrowth = INT64_MAX;
    for (size_t a = 0; a < count_; ++a)
        for (size_t b = a + 1; b < count_; ++b) {
            // Pixels the merged box would redraw needlessly: two 10x10 boxes side by side with a
            // gap of 10 give 300 - 100 - 100 = 100.
            int64_t growth = Area(Union(rects_[a], rects_[b])) - Area(rects_[a]) - Area(rects_[b]);
            if (growth < bestGrowth) {
                bestGrowth = growth;
                bestA = a;
                bestB = b;
            }
        }
    Merge(bestA, bestB);
}

void Damage::Merge(size_t into, size_t from) {
    SDL_Rect u = Union(rects_[into], rects_[from]);
    rects_[from] = rects_[--count_];
    // If `into` was the last slot, the line above has just moved it to `from`.
    if (into == count_) into = from;
    rects_[into] = rects_[--count_];
    // The union may now overlap others, so it goes through Add again. Nine rectangles have become
    // seven by then, so this cannot exceed the limit and merge again.
    Add(u);
}

namespace {

/// The part of `cut` (inside `whole` along one axis, from `at` for `length`) widened inside
/// `whole` to at least `need` pixels.
void Widen(int wholeStart, int wholeLength, int need, int& at, int& length) {
    const int wholeEnd = wholeStart + wholeLength;
    if (length >= need || length >= wholeLength) return;
    int start = at, end = at + length;
    // Grows towards the start first, then towards the end for what is still lacking. With a need
    // of 5 in 0 to 100, a cut of 98 to 100 becomes 95 to 100, and 0 to 2 becomes 0 to 5.
    if (start > wholeStart) start = std::max(wholeStart, end - need);
    if (end - start < need) end = std::min(wholeEnd, start + need);
    at = start;
    length = end - start;
}

}  // namespace

void Damage::CoverStretches(const std::vector<ScreenOp>& ops) {
    if (all_) return;
    // A widened rectangle may cut another copy: a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        bool grew = false;
        // Works from a copy, because Add refills `rects_` while the loop is still reading the old
        // rectangles.
        std::array<SDL_Rect, kMaxRects + 1> kept = rects_;
        const size_t n = count_;
        count_ = 0;
        for (size_t r = 0; r < n; ++r) {
            SDL_Rect rect = kept[r];
            for (const ScreenOp& op : ops) {
                if (op.kind != ScreenOp::Kind::Copy || !op.partial || op.src.w <= 0 ||
                    op.src.h <= 0)
                    continue;
                // Whole pixels, as SDL takes a copy's rectangle.
                const SDL_Rect to{static_cast<int>(op.dst.x), static_cast<int>(op.dst.y),
                                  static_cast<int>(op.dst.w), static_cast<int>(op.dst.h)};
                if (to.w == op.src.w && to.h == op.src.h) continue;
                SDL_Rect in;
                if (!SDL_IntersectRect(&rect, &to, &in)) continue;
                // Screen pixels per source pixel, rounded up: 16 source pixels drawn 100 wide need
                // 7.
                const int needX = (to.w + op.src.w - 1) / op.src.w;
                const int needY = (to.h + op.src.h - 1) / op.src.h;
                SDL_Rect wide = in;
                Widen(to.x, to.w, needX, wide.x, wide.w);
                Widen(to.y, to.h, needY, wide.y, wide.h);
                if (wide.x == in.x && wide.y == in.y && wide.w == in.w && wide.h == in.h) continue;
                // Later calls in this pass see the grown rectangle; earlier ones see it only in
                // the next round.
                rect = Union(rect, wide);
                grew = true;
            }
            Add(rect);
        }
        if (!grew) return;
    }
}

void Damage::Settle() {
    // Past about half the screen, clipping many overlapping calls costs more than drawing once.
    if (!all_ && 2 * area() > static_cast<int64_t>(width_) * height_) AddAll();
}

// A plain sum counts no pixel twice, since Add keeps the rectangles apart.
int64_t Damage::area() const {
    if (all_) return static_cast<int64_t>(width_) * height_;
    int64_t sum = 0;
    for (size_t i = 0; i < count_; ++i) sum += Area(rects_[i]);
    return sum;
}

void Compare(const std::vector<ScreenOp>& before, const std::vector<ScreenOp>& after,
             Damage& damage) {
    // Bounds the search, so two wholly different frames cost a fixed number of comparisons per
    // step.
    constexpr size_t kLookAhead = 8;
    size_t i = 0, j = 0;
    while (i < before.size() && j < after.size()) {
        if (before[i] == after[j]) {
            ++i;
            ++j;
            continue;
        }
        // Calls added before before[i], or calls gone before after[j]: the nearer shift wins.
        size_t added = 0, gone = 0;
        for (size_t k = 1; k <= kLookAhead && !added && j + k < after.size(); ++k)
            if (before[i] == after[j + k]) added = k;
        for (size_t k = 1; k <= kLookAhead && !gone && i + k < before.size(); ++k)
            if (before[i + k] == after[j]) gone = k;
        // With A B C before and A X B C after, B is found one call further on, so only X is
        // damaged and the walk resumes at B. A tie counts as added.
        if (added && (!gone || added <= gone)) {
            for (size_t k = 0; k < added; ++k) damage.Add(after[j + k].bounds);
            j += added;
        } else if (gone) {
            for (size_t k = 0; k < gone; ++k) damage.Add(before[i + k].bounds);
            i += gone;
        } else {
            // A replaced call damages both places: the old one to clear, the new one to draw.
            damage.Add(before[i++].bounds);
            damage.Add(after[j++].bounds);
        }
    }
    // One list has ended, so at most one of these loops runs, for calls at the tail of the other.
    for (; i < before.size(); ++i) damage.Add(before[i].bounds);
    for (; j < after.size(); ++j) damage.Add(after[j].bounds);
}

}  // namespace farm
