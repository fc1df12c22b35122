#include "block/TileTables.h"

namespace tevak2 {

uint16_t ownItemIcon(ItemId id)
{
    (void)id;
    return 240;
}

} // namespace tevak2
