#pragma once

// The world-sync payload a host sends a joining client: the dimension's seed,
// the pocket world's genome inputs, chunk records, and every container and
// grave with its stacks. Items travel by numeric id. Reading never fails: a
// list whose next record is cut short ends there and the next list follows.

#include "block/ItemRegistry.h"
#include "world/ChunkPos.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {

struct ByteReader;
struct ByteWriter;

inline constexpr uint32_t kWorldSyncMagic = 0x5249434B;

struct WorldSyncContainer {
    int32_t x = 0, y = 0, z = 0;
    std::array<ItemStack, 27> slots{};
    bool operator==(const WorldSyncContainer&) const = default;
};

struct WorldSyncGrave {
    int32_t x = 0, y = 0, z = 0;
    std::vector<ItemStack> slots;
    bool operator==(const WorldSyncGrave&) const = default;
};

struct WorldSyncChunk {
    ChunkPos pos;
    std::vector<uint8_t> record; // one chunk in the region-file form
};

struct WorldSyncPayload {
    bool hasMagic = false;
    uint32_t seed = 0;
    bool hasGenome = false; // a complete, non-empty genome block came with it
    std::vector<uint8_t> genome;
    std::vector<WorldSyncChunk> chunks;
    std::vector<WorldSyncContainer> containers;
    std::vector<WorldSyncGrave> graves;
};

// The host's payload; it sends no chunk records.
std::vector<uint8_t> buildWorldSync(uint32_t seed, const std::vector<uint8_t>& genome,
                                    const std::vector<WorldSyncContainer>& containers,
                                    const std::vector<WorldSyncGrave>& graves);
WorldSyncPayload readWorldSync(const std::vector<uint8_t>& bytes);

// One item: u16 id, u16 count, caged flag, and the caged animal when the flag is 1.
void writeSyncItem(ByteWriter& w, const ItemStack& s);
ItemStack readSyncItem(ByteReader& r);

// Block positions as the per-dimension maps key them: x + 0x800000 in bits
// 0-23, z + 0x800000 in bits 24-47, y in bits 48-56.
uint64_t packBlockKey(int32_t x, int32_t y, int32_t z);
void unpackBlockKey(uint64_t key, int32_t& x, int32_t& y, int32_t& z);

} // namespace tevak2
