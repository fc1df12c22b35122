#pragma once

// A player's skin as it travels between host and clients: a plain record.

#include <array>
#include <cstdint>

namespace tevak2::net {

struct PlayerSkinData {
    uint8_t owner = 0; // player id of the skin's owner; 0: the hosting player
    std::array<uint8_t, 16> hash{};
    uint8_t model = 0; // 0 classic arms, 1 slim arms
    std::array<uint8_t, 64 * 64 * 4> pixels{};
};

} // namespace tevak2::net
