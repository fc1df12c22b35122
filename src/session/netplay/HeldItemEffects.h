#pragma once

// The kill effect of the item in the selected hotbar slot, for a kill by the
// local player: the Foxblade's Foxfire. A guest runs it when the host's loot
// for a kill brings experience only.

namespace tevak2 {

struct NetplayRefs;
struct Session;

void applyItemUseEffects(NetplayRefs& s);

// For the rooms that still pass the session.
void applyItemUseEffects(Session& s);

} // namespace tevak2
