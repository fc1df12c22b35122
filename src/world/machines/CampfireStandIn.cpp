// The no-op bodies of campfire cooking until machines land.

#include "world/machines/Campfire.h"

namespace tevak2::Campfire {

std::vector<ItemId> tickCooking(std::array<ItemStack, 27>& slots, int seconds)
{
    return {};
}

} // namespace tevak2::Campfire
