#include "world/themed/LatteIslands.h"

namespace tevak2::latte {

// The island map is not built yet: every column reads as open sea and chunks stay empty.
LatteColumn columnAt(uint32_t, int, int)
{
    return LatteColumn{};
}

void generate(Chunk&, uint32_t)
{
}

bool stampCauseways(Chunk&, uint32_t, bool)
{
    return false;
}

} // namespace tevak2::latte
