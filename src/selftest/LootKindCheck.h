#pragma once

// Structures::lootKindAt answers the kind as a byte; this lets a check compare
// it with a kind as written, so its failure line reads as the query does.

#include "world/structures/LootKind.h"

#include <cstdint>

namespace tevak2 {

inline bool operator==(uint8_t kind, LootKind want)
{
    return kind == static_cast<uint8_t>(want);
}

} // namespace tevak2
