#include "session/state/InventoryHandOff.h"

namespace tevak2 {

void onInventoryClosed(InventoryHandOff& handOff)
{
    // Handing the stack to the mob waits for the entity manager; the hand-off
    // is always forgotten.
    handOff.manager = nullptr;
    handOff.mobId = 0;
    handOff.stack = ItemStack{};
}

} // namespace tevak2
