#pragma once
// The farm's physics layers (an object's `layer`) and the masks the world components use.
#include "platform/physics2d.h"

namespace farm::world_layers {

inline constexpr int kDefault = 0;
inline constexpr int kPlayer = 8;         ///< the player's body
inline constexpr int kWalkable = 9;       ///< walk areas: trigger ground the player may stand on
inline constexpr int kInteractable = 10;  ///< interaction zones the player's search finds
inline constexpr int kObstacle = 11;      ///< solid things: buildings, fences, the pond
inline constexpr int kDropArea = 12;      ///< where a dragged object may be put down
inline constexpr int kNoDrop = 13;        ///< where it may not
inline constexpr int kDraggable = 14;     ///< what the player can pick up

inline constexpr LayerMask kWalkableMask = LayerBit(kWalkable);
inline constexpr LayerMask kInteractableMask = LayerBit(kInteractable);
inline constexpr LayerMask kDropAreaMask = LayerBit(kDropArea);
inline constexpr LayerMask kNoDropMask = LayerBit(kNoDrop) | LayerBit(kObstacle);

}  // namespace farm::world_layers
