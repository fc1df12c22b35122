#pragma once

// The effect of an item use that an experience-only loot brings. Declared with
// no effect until the held-item effects land.

namespace tevak2 {

struct Session;

void applyItemUseEffects(Session&);

} // namespace tevak2
