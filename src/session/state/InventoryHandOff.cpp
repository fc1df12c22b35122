/*
 * Writes the remembered stack into its mob's first slot when the inventory closes, then forgets
 * the record.
 */
#include "session/state/InventoryHandOff.h"

#include "entity/EntityManager.h"

namespace tevak2 {

void onInventoryClosed(InventoryHandOff& handOff)
{
    if (handOff.manager != nullptr && handOff.mobId != 0)
        for (Entity& mob : handOff.manager->mutableEntities()) {
            if (mob.netId != handOff.mobId)
                continue;
            if (mob.inventory.empty())
                mob.inventory.resize(1);
            mob.inventory[0] = handOff.stack;
            break;
        }
    // Cleared even when no mob matched, so a second close writes nothing.
    handOff = InventoryHandOff{};
}

} // namespace tevak2
