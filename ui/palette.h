#pragma once
// The game's UI tints, shared by every panel the game draws (the scenes' and the consent form's).
#include "platform/math.h"

namespace farm {

/// Tints of the UI: the art draws its shapes white or light so that these colour them.
namespace palette {
// Bars and panels are opaque: the farm never shows through behind their text.
inline constexpr Color kBar{0.36f, 0.24f, 0.14f, 1.0f};     ///< dark wood
inline constexpr Color kPanel{0.27f, 0.18f, 0.10f, 1.0f};   ///< darker wood
inline constexpr Color kButton{0.93f, 0.80f, 0.55f, 1.0f};  ///< straw
inline constexpr Color kText{1, 1, 1, 1};
inline constexpr Color kAmount{1.0f, 0.93f, 0.60f, 1.0f};  ///< the wallet's figures
}  // namespace palette

}  // namespace farm
