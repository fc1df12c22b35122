#include "world/machines/JadeMachines.h"

#include <cstdint>

namespace tevak2 {

// The Jade range 263..309 but the wire (275), the dungeon blocks (289..300),
// the frame block (306) and the sucky machine (308).
bool JadeMachines::isMachine(BlockId id)
{
    const uint16_t v = static_cast<uint16_t>(id);
    return (v >= 263 && v <= 274) || (v >= 276 && v <= 288) || (v >= 301 && v <= 305) || v == 307 || v == 309;
}

bool JadeMachines::acceptsItemTransferWire(BlockId id)
{
    switch (id) {
    case BlockId::CombustionChamber:
    case BlockId::OilDerrick:
    case BlockId::Refinery:
    case BlockId::ElectricSmelter:
        return true;
    default:
        return isMachine(id);
    }
}

} // namespace tevak2
