#pragma once

// The client's part of a dimension's reactions: the client's hook targets (the
// world's, with the break handler, the effect clocks and the pouch of a tamed
// creature shown in the inventory screen). Main thread only.

#include "server/DimensionReactions.h"
#include "session/state/PouchState.h"

#include <functional>

namespace tevak2 {

class AudioManager;
class InventoryScreen;
struct ClientWorldRefs;

struct PouchTargets {
    InventoryScreen* screen = nullptr;
    std::function<void(bool)> captureCursor;
    AudioManager* audio = nullptr;
};
// Writes an open pouch back into its creature, then opens the given one.
void openPouch(PouchState& pouch, const PouchTargets& to, EntityManager* manager, uint32_t entity,
               const ItemStack& stack);

// The client's records as the hook targets of the dimension in a slot.
void installDimensionHooks(ClientWorldRefs& s, DimId id);
// The client's hook targets for a dimension of that id (the edits recorded for
// it, the debris check of the host). They keep pointers to the records, not to
// the refs.
DimHookGame sessionHookGame(ClientWorldRefs& s, DimId id);

} // namespace tevak2
