#include "art/drawn_pieces.h"

#include <array>
#include <cstring>

#include "art/drawn_shapes.h"
#include "art/overlays.h"
#include "art/paint.h"
#include "art/scenery.h"
#include "art/sprite_names.h"

namespace farm {

namespace {

namespace n = sprite_names;
constexpr float kPiece = paint::kPiecePixelsPerUnit;

#define FARM_PLACEHOLDER(name) [](PixelCanvas& c) { DrawPlaceholder(c, name); }

// The ground first: the largest picture starts drawing first.
constexpr auto kPieces = std::to_array<DrawnPiece>({
    {n::kGround, 1024, 1024, 64, DrawGround},
    {n::kPanel, 128, 128, 100, DrawPanel},
    {n::kButton, 192, 80, 100, DrawButton},
    {n::kTopbar, 512, 96, 100, DrawTopbar},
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
    {"house", 400, 400, kPiece, FARM_PLACEHOLDER("house")},
    {"shop_stall", 320, 320, kPiece, FARM_PLACEHOLDER("shop_stall")},
    {"trader_stall", 320, 320, kPiece, FARM_PLACEHOLDER("trader_stall")},
    {"trader", 136, 192, 128, FARM_PLACEHOLDER("trader")},
    {"barn_4", 136, 128, 128, FARM_PLACEHOLDER("barn_4")},
    {"barn_5", 136, 128, 128, FARM_PLACEHOLDER("barn_5")},
    {"tractor_1", 136, 128, 128, FARM_PLACEHOLDER("tractor_1")},
    {"tractor_2", 136, 128, 128, FARM_PLACEHOLDER("tractor_2")},
    {"tractor_3", 136, 128, 128, FARM_PLACEHOLDER("tractor_3")},
    {"tractor_4", 136, 128, 128, FARM_PLACEHOLDER("tractor_4")},
    {"tractor_5", 136, 128, 128, FARM_PLACEHOLDER("tractor_5")},
    {"interact", 136, 128, 128, FARM_PLACEHOLDER("interact")},
    {"joystick_base", 136, 128, 128, FARM_PLACEHOLDER("joystick_base")},
    {"joystick_knob", 136, 128, 128, FARM_PLACEHOLDER("joystick_knob")},
    {"arrow", 136, 128, 128, FARM_PLACEHOLDER("arrow")},
    {"plank", 136, 128, 128, FARM_PLACEHOLDER("plank")},
    {"sawdust", 136, 128, 128, FARM_PLACEHOLDER("sawdust")},
    {"saw_gold", 136, 128, 128, FARM_PLACEHOLDER("saw_gold")},
});

#undef FARM_PLACEHOLDER

}  // namespace

std::span<const DrawnPiece> DrawnPieces() {
    return kPieces;
}

const DrawnPiece* FindDrawnPiece(const char* name) {
    for (const DrawnPiece& p : kPieces)
        if (std::strcmp(p.name, name) == 0) return &p;
    return nullptr;
}

}  // namespace farm
