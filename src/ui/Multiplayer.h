#pragma once

// Whether online play ships: the menus then offer the link row and the pause
// menu's host rows.

namespace tevak2::multiplayer {

inline constexpr bool kShipped = true;

} // namespace tevak2::multiplayer
