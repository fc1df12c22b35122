#pragma once

// What a vanished block leaves behind: the items a broken block yields for a
// tool, the contents a broken container spills (with the lazy loot of generated
// containers), the materials of a chiseled block, and the handler that world
// systems (explosions, mob blasts) call for each block they destroy. Main thread.

#include "block/BlockId.h"
#include "block/ItemIds.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace tevak2 {

class Dimension;

struct BlockDrop {
    ItemId item = ITEM_NONE;
    int32_t count = 0;
    bool operator==(const BlockDrop&) const = default;
};

// The items a block yields when broken with a tool (an empty hand is ITEM_NONE).
// Each chance and count is its own draw from rng, in a fixed order.
std::vector<BlockDrop> blockDrops(BlockId block, uint8_t state, ItemId tool, std::mt19937& rng);

// The mushroom a foraged block yields in the dimension it was broken in (the
// Inferno's ash and quartz, the overworld's ground cover in its woods and
// swamps); ITEM_NONE for none.
ItemId forageDrop(const Dimension& d, const glm::ivec3& pos, BlockId block);

// Takes the broken chisel volume out of the world; with drop, one item of each
// material falls at the block's centre.
void dropChiselMaterials(Dimension& d, const glm::ivec3& pos, bool drop);

// The loot hash of a generated container: z*83492791 ^ seed ^ x*73856093 ^ y*19349663.
uint32_t containerLootHash(const glm::ivec3& pos, uint32_t seed);

// Gives a generated chest its loot the first time; a position without a loot kind
// gets an empty entry so that it is never rolled again.
void fillNaturalLoot(Dimension& d, const glm::ivec3& pos, uint32_t worldSeed);
// The same for a school locker; without a state the block must be a locker.
void fillZodazedLocker(Dimension& d, const glm::ivec3& pos, std::optional<uint8_t> state);

// Empties a broken container block's stores; with spill its contents (natural
// loot first) fall at the block's centre.
void spillContainer(Dimension& d, const glm::ivec3& pos, BlockId block, uint8_t state, bool spill,
                    uint32_t worldSeed);

// What breakBlockBySystem needs of the session.
struct SystemBreakContext {
    bool isClient = false; // the host decides and sends the result
    uint32_t worldSeed = 0;
    std::mt19937* rng = nullptr; // the main loop's drop stream
};

// A block destroyed by a world system: chisel materials, container contents,
// with drop the block's own items (as an iron pickaxe would), a grave's items.
void breakBlockBySystem(Dimension& d, const glm::ivec3& pos, BlockId block, uint8_t state, bool drop,
                        const SystemBreakContext& ctx);

} // namespace tevak2
