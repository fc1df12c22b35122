#pragma once

// The kill effect of the item in the selected hotbar slot, for a kill by the
// local player: the Foxblade's Foxfire. A guest runs it when the host's loot
// for a kill brings experience only.

namespace tevak2 {

struct NetplayRefs;

void applyItemUseEffects(NetplayRefs& s);

} // namespace tevak2
