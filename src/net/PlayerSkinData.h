#pragma once

// A player's skin as it travels between host and clients: a plain record.

#include <array>
#include <cstdint>

namespace tevak2::net {

struct PlayerSkinData {
    uint8_t playerId = 0; // 0: the sender's own
    std::array<uint8_t, 16> hash{};
    uint8_t model = 0; // 0 classic arms, 1 slim arms
    std::array<uint8_t, 64 * 64 * 4> pixels{};
};

} // namespace tevak2::net
