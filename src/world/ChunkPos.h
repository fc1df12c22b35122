/*
 * Identifies a chunk column by its x and z and lets that pair serve as a key in hashed containers.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace tevak2 {

// Chunk column coordinates: block coordinate >> 4 (arithmetic shift).
struct ChunkPos {
    int32_t x = 0;
    int32_t z = 0;

    bool operator==(const ChunkPos&) const = default;
};

struct ChunkPosHash {
    size_t operator()(const ChunkPos& p) const
    {
        // Going through uint32_t stops a negative z from sign-extending over x: (0, -1) packs to
        // 0x00000000FFFFFFFF.
        uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32) | static_cast<uint32_t>(p.z);
        return std::hash<uint64_t>{}(key);
    }
};

} // namespace tevak2

template <>
struct std::hash<tevak2::ChunkPos> : tevak2::ChunkPosHash {};
