#include "world/JadeMachines.h"

#include <cstdint>

namespace tevak2 {

namespace {

// Machines of the Jade range 263..309: everything but the wire (275), the
// dungeon blocks (289..300), the frame block (306) and the sucky machine (308).
bool isJadeMachine(BlockId id)
{
    const uint16_t v = static_cast<uint16_t>(id);
    return (v >= 263 && v <= 274) || (v >= 276 && v <= 288) || (v >= 301 && v <= 305) || v == 307 || v == 309;
}

} // namespace

bool JadeMachines::acceptsItemTransferWire(BlockId id)
{
    switch (id) {
    case BlockId::CombustionChamber:
    case BlockId::OilDerrick:
    case BlockId::Refinery:
    case BlockId::ElectricSmelter:
        return true;
    default:
        return isJadeMachine(id);
    }
}

} // namespace tevak2
