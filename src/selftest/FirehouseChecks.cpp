/*
 * Generates the Revav Ari world from a fixed seed and checks a firehouse in it: its position, the
 * loot kind of its chest, one fixed loot roll and the blocks really placed. The registries are
 * filled first, and the position found by nearestFirehouse anchors the chest lookup and the block
 * scan.
 */
#include "selftest/FirehouseChecks.h"

#include "selftest/SelfTest.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootTable.h"
#include "world/structures/Structures.h"

#include <algorithm>
#include <memory>

namespace tevak2 {

namespace {

constexpr ItemId kFirehouseBrisket = 573;

} // namespace

void checkRevavAriFirehouse()
{
    selftest::describe("Revav Ari Firehouse");
    BlockRegistry::init();
    ItemRegistry::init();
    auto gen = std::make_unique<WorldGen>(1337u, GenMode::RevavAri);
    glm::ivec3 loc{0};
    CHECK(Structures::nearestFirehouse(*gen,0,0,loc));
    const glm::ivec3 chestPos = loc + glm::ivec3(5, 0, 2);
    CHECK(static_cast<LootKind>(Structures::lootKindAt(*gen,chestPos))==LootKind::FirehouseChest);

    int briskets = 0;
    // Counts are summed over stacks, so a roll that splits the briskets still passes.
    for (const ItemStack& s : LootTable::roll(LootKind::FirehouseChest, 1234u))
        if (!s.empty() && s.id == kFirehouseBrisket)
            briskets += s.count;
    CHECK(briskets>=2&&briskets<=4);

    bool sawSign = false;
    bool sawChest = false;
    const int top = std::min(loc.y + 11, 255);
    // Scans the 3 by 3 chunks around the position, as the building may cross a chunk edge. The
    // shift rounds down: z -1 lies in chunk -1, not 0.
    for (int cz = (loc.z >> 4) - 1; cz <= (loc.z >> 4) + 1; ++cz) {
        for (int cx = (loc.x >> 4) - 1; cx <= (loc.x >> 4) + 1; ++cx) {
            auto chunk = std::make_unique<Chunk>(ChunkPos{cx, cz});
            gen->generateChunk(*chunk);
            for (int y = std::max(loc.y, 0); y <= top; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x) {
                        const BlockId b = chunk->getBlock(x, y, z);
                        sawSign = sawSign || b == BlockId::FirehouseSign;
                        sawChest = sawChest || b == BlockId::Chest;
                    }
        }
    }
    selftest::report(sawSign, "sign", __FILE__, __LINE__);
    selftest::report(sawChest, "chest", __FILE__, __LINE__);
}

} // namespace tevak2
