#pragma once

#include <cstdint>

namespace tevak2 {

// Layers of the block atlas. Block faces and item icons refer to them by number.
enum class Tile : uint16_t {
    Missing = 240,
};

inline constexpr int kTileCount = 1069;

constexpr uint16_t tileIndex(Tile t) { return static_cast<uint16_t>(t); }

} // namespace tevak2
