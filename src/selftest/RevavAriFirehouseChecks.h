#pragma once

namespace tevak2 {

// The firehouse of the Revav Ari world at seed 1337: its chest, the chest's
// loot and the sign and chest it stamps. Five checks.
void checkRevavAriFirehouse();

} // namespace tevak2
