#pragma once

// How much of its cell a slab-shaped block fills. A slab reads state bit 1 as
// doubled and bit 0 as the upper half; a bed's state holds its facing and its
// head half there instead, so a bed always lies in the lower half.

#include "block/BlockId.h"

#include <cstdint>

namespace tevak2 {

enum class SlabFill : uint8_t { Lower, Upper, Full };

inline SlabFill slabFill(BlockId id, uint8_t state)
{
    if (id == BlockId::Bed)
        return SlabFill::Lower;
    if ((state & 2) != 0)
        return SlabFill::Full;
    return (state & 1) != 0 ? SlabFill::Upper : SlabFill::Lower;
}

} // namespace tevak2
