#pragma once

namespace tevak2 {

// The firehouse of the Revav Ari world, checked inline by the engine-upgrade
// runner: found near the origin, its loot chest and table, its sign and chest.
void checkRevavAriFirehouse();

} // namespace tevak2
