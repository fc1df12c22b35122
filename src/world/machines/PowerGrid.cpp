#include "world/machines/PowerGrid.h"

#include <algorithm>

namespace tevak2 {

bool PowerGrid::isWire(BlockId id) { return id == BlockId::Wire || id == BlockId::ItemTransferWire; }

bool PowerGrid::storesElen(BlockId) { return false; }

namespace {

constexpr size_t kLowSlot = 25;
constexpr size_t kHighSlot = 26;
constexpr int32_t kPerSlot = 30000;
constexpr ItemId kElenMarker = 1;

} // namespace

int32_t PowerGrid::elen(const std::array<ItemStack, 27>& slots)
{
    const int32_t low = std::clamp(slots[kLowSlot].count, 0, kPerSlot - 1);
    const int32_t high = std::clamp(slots[kHighSlot].count, 0, kPerSlot - 1);
    return low + high * kPerSlot;
}

void PowerGrid::setElen(std::array<ItemStack, 27>& slots, int64_t amount)
{
    const auto stored = static_cast<int32_t>(std::clamp<int64_t>(amount, 0, kMaxElen));
    slots[kLowSlot].id = kElenMarker;
    slots[kHighSlot].id = kElenMarker;
    slots[kLowSlot].count = stored % kPerSlot;
    slots[kHighSlot].count = stored / kPerSlot;
}

int32_t PowerGrid::addElen(std::array<ItemStack, 27>& slots, int64_t delta, int64_t cap)
{
    slots[kLowSlot].id = kElenMarker;
    slots[kHighSlot].id = kElenMarker;
    const int64_t limit = std::clamp<int64_t>(cap, 0, kMaxElen);
    const int64_t current = std::min<int64_t>(elen(slots), limit);
    const int64_t next = std::clamp<int64_t>(current + delta, 0, limit);
    setElen(slots, next);
    return static_cast<int32_t>(next - current);
}

} // namespace tevak2
