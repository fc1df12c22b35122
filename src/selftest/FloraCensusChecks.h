#pragma once

namespace tevak2 {

// The rules a census of generated chunks must keep: no turf under an opaque
// block or a liquid, no floating plant, no lily pad off water. Three checks.
void checkGeneratedFloraRules(int buriedTurf, int floating, int strayPads);

} // namespace tevak2
