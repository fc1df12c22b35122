#pragma once

namespace tevak2 {

// The near and far planes of every camera projection of the player's view, so
// the world, the portal views and the hands share one depth range.
inline constexpr float kViewNear = 0.05f;
inline constexpr float kViewFar = 1200.0f;

}
