#pragma once

// The shots a held item fires, by the shot's kind on the wire (0 arrow, 1
// pebble, 2 twilight shard, 3 mint volley, 4 lunar volley): the item, and how
// often its use fires one. The guest's game fires by these and its host takes
// no shot faster. Constant table; any thread.

#include "block/ItemIds.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tevak2::net {

struct HeldShot {
    uint16_t item;
    double interval; // seconds from one shot to the next at least
};

inline constexpr std::array<HeldShot, 5> kHeldShots{{
    {items::Bow, 0.55},
    {items::Pebble, 0.32},
    {items::DuskSword, 0.42},
    {items::MintSpear, 0.78},
    {items::LunarTrinityGift, 0.28},
}};
inline constexpr size_t kHeldShotKinds = kHeldShots.size();

} // namespace tevak2::net
