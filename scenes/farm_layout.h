#pragma once
// Where the farm's objects stand, in world units (the ground spans -16..16 on both axes, y up).
// The world area builds the objects at these paths with their colliders and interaction points;
// each gameplay area then finds its object by path and adds its own components to it.
#include <array>

#include "platform/game_object.h"
#include "platform/math.h"

namespace farm::farm_layout {

inline constexpr float kHalfExtent = 16;  ///< the farm's bounds: -16..16 on x and y

inline constexpr Vec2 kPlayerStart{0, 0};
inline constexpr Vec2 kHouse{-9, 9};
inline constexpr Vec2 kBarn{9, 9};
inline constexpr Vec2 kTractor{4, 9};
inline constexpr Vec2 kShop{-9, -2};
inline constexpr Vec2 kTraderStall{9, -2};
inline constexpr Vec2 kPond{-10, -11};

/// Eight wheat plots in two rows of four, south of the yard.
inline constexpr std::array<Vec2, 8> kPlots = {{{-4.5f, -6.5f},
                                                {-1.5f, -6.5f},
                                                {1.5f, -6.5f},
                                                {4.5f, -6.5f},
                                                {-4.5f, -9.5f},
                                                {-1.5f, -9.5f},
                                                {1.5f, -9.5f},
                                                {4.5f, -9.5f}}};
inline constexpr float kPlotSize = 2.4f;

/// One spawn point per animal kind (Dog = 0 ... Elk = 14) in the pen north of the yard.
inline constexpr std::array<Vec2, 15> kAnimalSpawns = {{{-5, 2.5f},
                                                        {-2.5f, 2.5f},
                                                        {0, 2.5f},
                                                        {2.5f, 2.5f},
                                                        {5, 2.5f},
                                                        {-5, 4},
                                                        {-2.5f, 4},
                                                        {0, 4},
                                                        {2.5f, 4},
                                                        {5, 4},
                                                        {-5, 5.5f},
                                                        {-2.5f, 5.5f},
                                                        {0, 5.5f},
                                                        {2.5f, 5.5f},
                                                        {5, 5.5f}}};

// Object paths. The world area creates them; a gameplay area that runs without it (a test
// scene) creates a bare object at the same path with `Spot`.
inline constexpr const char* kWorldPath = "World";
inline constexpr const char* kPlayerPath = "World/Player";
inline constexpr const char* kShopPath = "World/Shop";
inline constexpr const char* kTraderStallPath = "World/TraderStall";
inline constexpr const char* kBarnPath = "World/Barn";
inline constexpr const char* kTractorPath = "World/Tractor";
inline constexpr const char* kPlotsPath = "World/Plots";      ///< children "Plot1".."Plot8"
inline constexpr const char* kAnimalsPath = "World/Animals";  ///< spawned animals go here

/// The object at `path` ("World/Barn"), made (with its missing parents) at `at` when absent.
GameObject& Spot(Engine& engine, std::string_view path, Vec2 at);

}  // namespace farm::farm_layout
