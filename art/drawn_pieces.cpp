/*
 * Holds the fixed table that ties a sprite's name to its pixel size, scale and drawing function,
 * and hands out either the whole table or one entry. The table is a compile-time constant with
 * static storage, so spans and pointers into it stay valid for the whole run and must not be
 * freed. A draw function takes nothing but a canvas, so lambdas without captures supply the level
 * for barns and tractors.
 */
#include "art/drawn_pieces.h"

#include <array>
#include <cstring>

#include "art/buildings.h"
#include "art/drawn_shapes.h"
#include "art/machines.h"
#include "art/overlays.h"
#include "art/paint.h"
#include "art/scenery.h"
#include "art/sprite_names.h"

namespace farm {

namespace {

namespace n = sprite_names;
// Pieces with this shared scale keep their proportions to each other: the house at 400 px stands
// 1.25 times as high as a barn at 320 px.
constexpr float kPiece = paint::kPiecePixelsPerUnit;

// Banded pieces are drawn first, whatever their place here (art/build_art.cpp).
constexpr auto kPieces = std::to_array<DrawnPiece>({
    {n::kGround, 1024, 1024, 64, DrawGround, 8},
    {n::kPanel, 128, 128, 100, DrawPanel, 1, {32, 32, 32, 32}},
    {n::kButton, 192, 80, 100, DrawButton, 1, {26, 32, 26, 26}},
    {n::kTopbar, 512, 96, 100, DrawTopbar, 1, {36, 40, 36, 0}},  // rounded below only
    {n::kBarBg, 256, 32, 100, DrawBarBackground},
    {n::kBarFill, 256, 32, 100, DrawBarFill},
    {n::kShadow, 128, 64, 128, DrawShadow},
    {n::kWhite, 1, 1, 1, DrawWhite},
    {n::kFence, 160, 60, kPiece, DrawFenceH},
    {"fence_v", 48, 176, kPiece, DrawFenceV},
    {"path", 160, 160, kPiece, DrawPath},
    {"pond", 480, 320, kPiece, DrawPond},
    {"tree", 240, 300, kPiece, DrawTree},
    {"bush", 128, 96, kPiece, DrawBush},
    {"flower", 48, 72, kPiece, DrawFlower},
    {"rock", 96, 72, kPiece, DrawRock},
    {"sun", 160, 160, kPiece, DrawSun},
    {"sign", 112, 128, kPiece, DrawSign},
    {"house", 400, 400, kPiece, DrawHouse},
    {"shop_stall", 256, 224, kPiece, DrawShopStall},
    {"trader_stall", 256, 224, kPiece, DrawTraderStall},
    {n::kBarnLevels[0], 336, 320, kPiece, [](PixelCanvas& c) { DrawBarn(c, 1); }},
    {n::kBarnLevels[1], 336, 320, kPiece, [](PixelCanvas& c) { DrawBarn(c, 2); }},
    {n::kBarnLevels[2], 336, 320, kPiece, [](PixelCanvas& c) { DrawBarn(c, 3); }},
    {"barn_4", 336, 320, kPiece, [](PixelCanvas& c) { DrawBarn(c, 4); }},
    {"barn_5", 336, 320, kPiece, [](PixelCanvas& c) { DrawBarn(c, 5); }},
    {"tractor_1", 208, 160, kPiece, [](PixelCanvas& c) { DrawTractor(c, 1); }},
    {"tractor_2", 208, 160, kPiece, [](PixelCanvas& c) { DrawTractor(c, 2); }},
    {"tractor_3", 208, 160, kPiece, [](PixelCanvas& c) { DrawTractor(c, 3); }},
    {"tractor_4", 208, 160, kPiece, [](PixelCanvas& c) { DrawTractor(c, 4); }},
    {"tractor_5", 208, 160, kPiece, [](PixelCanvas& c) { DrawTractor(c, 5); }},
    {"joystick_base", 256, 256, 128, DrawJoystickBase},
    {"joystick_knob", 128, 128, 128, DrawJoystickKnob},
    {"arrow", 128, 128, 128, DrawArrow},
    {"pointer", 128, 128, 128, DrawPointer},
    {"plank", 500, 100, 100, DrawPlank},
    {"sawdust", 32, 32, 128, DrawSawdust},
});

}  // namespace

std::span<const DrawnPiece> DrawnPieces() {
    return kPieces;
}

const DrawnPiece* FindDrawnPiece(const char* name) {
    // A linear search by exact spelling, so "Barn_4" does not match "barn_4", and the first of two
    // equal names would win. The name must be a terminated string, not null, because strcmp reads
    // it.
    for (const DrawnPiece& p : kPieces)
        if (std::strcmp(p.name, name) == 0) return &p;
    return nullptr;
}

}  // namespace farm
