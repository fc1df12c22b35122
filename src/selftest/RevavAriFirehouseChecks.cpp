/*
 * Looks up the firehouse nearest the origin of one seeded world, then tests it twice: by asking
 * the structure code about the chest position, and by generating the chunks around it and looking
 * for its blocks. The position found first feeds the later steps, and since a failed check never
 * stops the suite, those steps run even when the lookup fails.
 */
#include "selftest/RevavAriFirehouseChecks.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "selftest/LootKindCheck.h"
#include "selftest/SelfTest.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootTable.h"
#include "world/structures/Structures.h"

#include <algorithm>
#include <memory>

namespace tevak2 {

void checkRevavAriFirehouse()
{
    selftest::describe("Revav Ari Firehouse");
    BlockRegistry::init();
    ItemRegistry::init();
    const auto genOwned = std::make_unique<WorldGen>(1337u, GenMode::RevavAri, SuperflatConfig{});
    const WorldGen& gen = *genOwned;
    glm::ivec3 loc{0, 0, 0};
    CHECK(Structures::nearestFirehouse(gen,0,0,loc));
    const glm::ivec3 chestPos = loc + glm::ivec3(5, 0, 2);
    CHECK(Structures::lootKindAt(gen,chestPos)==LootKind::FirehouseChest);

    // The count is summed over the stacks because the loot may be split among slots; two stacks of
    // 1 and 2 give 3, within the allowed 2 to 4.
    int briskets = 0;
    for (const ItemStack& s : LootTable::roll(LootKind::FirehouseChest, 1234u))
        if (!s.empty() && s.id == items::SmokedBrisket)
            briskets += s.count;
    CHECK(briskets>=2&&briskets<=4);

    bool sign = false, chest = false;
    const int top = std::min(loc.y + 11, 255);
    // The shift floors, so negative positions find their own chunk: z = -5 gives chunk -1, and the
    // loop covers -2 to 0. The neighbours are scanned because a building can cross a chunk border.
    for (int cz = (loc.z >> 4) - 1; cz <= (loc.z >> 4) + 1; ++cz) {
        for (int cx = (loc.x >> 4) - 1; cx <= (loc.x >> 4) + 1; ++cx) {
            auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
            gen.generateChunk(*c);
            for (int y = std::max(loc.y, 0); y <= top; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x) {
                        const BlockId b = c->getBlock(x, y, z);
                        sign = sign || b == BlockId::FirehouseSign;
                        chest = chest || b == BlockId::Chest;
                    }
        }
    }
    CHECK(sign);
    CHECK(chest);
}

} // namespace tevak2
