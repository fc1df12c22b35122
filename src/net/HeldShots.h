#pragma once

// The shots a held item fires, by the shot's kind on the wire (0 arrow, 1
// pebble, 2 twilight shard, 3 mint volley, 4 lunar volley): the item, how
// often its use fires one, how fast and how hard. The guest's game fires by
// these and its host takes no shot faster, quicker or harder. Constant table;
// any thread.

#include "block/ItemIds.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tevak2::net {

struct HeldShot {
    uint16_t item;
    double interval; // seconds from one shot to the next at least
    float speed;     // blocks a second it leaves the hand at, at most
    float power;     // its damage scale at most: the lunar volley's grows with its wielder's blows
};

inline constexpr std::array<HeldShot, 5> kHeldShots{{
    {items::Bow, 0.55, 28.0f, 1.0f},
    {items::Pebble, 0.32, 24.0f, 1.0f},
    {items::DuskSword, 0.42, 42.0f, 1.0f},
    {items::MintSpear, 0.78, 38.0f, 1.0f},
    {items::LunarTrinityGift, 0.28, 28.0f, 25.0f},
}};
inline constexpr size_t kHeldShotKinds = kHeldShots.size();

} // namespace tevak2::net
