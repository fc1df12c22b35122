/*
 * Checks the causeways from their route formula to the generated blocks, then the chests they lead
 * to and the guides that point players there. The expected positions are computed from the same
 * seed as the generators, so formula and terrain can be compared cell by cell. The sea crossing
 * check also tears a causeway out of a chunk and stamps it again to pin down what a repair may
 * touch. A second generator in RevavAri mode supplies the lairs for the lair chest and its guide.
 * Block and item registries must be initialised before any chunk is generated.
 */
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "game/progression/DimensionGuides.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "ui/CompassBar.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootKind.h"
#include "world/structures/LootTable.h"
#include "world/structures/Structures.h"
#include "world/themed/LatteIslands.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

constexpr uint32_t kCausewaySuiteSeed = 1734634u;

// Generates one chunk on its own, without a World, so each call pays for a full generation and
// edits to the result stay in that copy.
std::unique_ptr<Chunk> causewayChunk(const WorldGen& gen, int cx, int cz)
{
    auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
    gen.generateChunk(*c);
    return c;
}

// Rounds toward minus infinity, as chunk coordinates need: -1 gives -1, where integer division
// would give 0.
int causewayFloorDiv16(int v)
{
    return static_cast<int>(std::floor(static_cast<float>(v) / 16.0f));
}

// Heights derived from a formula may leave the chunk, so those outside 0 to 255 read as air.
BlockId causewayBlock(const Chunk& c, int lx, int y, int lz)
{
    return (y < 0 || y > 255) ? BlockId::Air : c.getBlock(lx, y, lz);
}

// A BiscottiLog counts only while bit 0x80 of its state is clear; logs with that bit set survive
// when the crossing check clears the causeway away.
bool causewayBuilt(BlockId b, uint8_t state)
{
    return b == BlockId::Planks || b == BlockId::Fence || b == BlockId::PlanksSlab || b == BlockId::FluorescentLight
        || (b == BlockId::BiscottiLog && (state & 0x80u) == 0);
}

// Walks both routes in steps of one block and checks that a player could follow them from the
// arrival point to the goal.
void causewayRoutes()
{
    for (int c = 0; c < 2; ++c) {
        const latte::Causeway cw = latte::causeway(kCausewaySuiteSeed, c);
        const float length = std::hypot(cw.endX - cw.startX, cw.endZ - cw.startZ);
        CHECK(length > 600.0f);
        float prev = latte::causewaySurface(kCausewaySuiteSeed, c, 0.0f);
        CHECK(std::fabs(prev - static_cast<float>(latte::arrivalPoint(kCausewaySuiteSeed).y + 1)) < 0.001f);
        // Rounding up puts the last sample at or just past the end: a length of 640.3 gives 641
        // steps. The surface must therefore hold the goal's height beyond the end, since prev is
        // compared with it below.
        const int steps = static_cast<int>(std::ceil(length));
        bool walkable = true;
        for (int i = 1; i <= steps; ++i) {
            const float h = latte::causewaySurface(kCausewaySuiteSeed, c, static_cast<float>(i));
            // Heights must lie on half blocks and change by at most half a block per step. From
            // 70.0 to 70.5 passes; 71.0 is too steep, and 70.25 fails because its double, 140.5,
            // is not whole.
            if (std::fabs(h - prev) > 0.5001f || std::fabs(2.0f * h - std::round(2.0f * h)) > 0.0001f)
                walkable = false;
            prev = h;
        }
        CHECK(walkable);
        const glm::ivec3 goal = c == 0 ? latte::cageCenter(kCausewaySuiteSeed) : latte::crucibleLiftPos(kCausewaySuiteSeed);
        CHECK(std::fabs(prev - static_cast<float>(goal.y + 1)) < 0.001f);
        CHECK(std::fabs(latte::causewaySurface(kCausewaySuiteSeed, c, 0.5f * length) - latte::kCausewayDeck) <= 8.0f);
    }
    CHECK(std::string(latte::causeway(kCausewaySuiteSeed, 0).name) == "Torfeen");
    CHECK(std::string(latte::causeway(kCausewaySuiteSeed, 1).name) == "Linkon Island");
}

// Finds a stretch of the first causeway over water, checks the blocks there, then removes the
// causeway and tests how stampCauseways repairs it.
void causewaySeaCrossing(const WorldGen& gen)
{
    const latte::Causeway cw = latte::causeway(kCausewaySuiteSeed, 0);
    const float length = std::hypot(cw.endX - cw.startX, cw.endZ - cw.startZ);
    const float dx = (cw.endX - cw.startX) / length, dz = (cw.endZ - cw.startZ) / length;
    float seaT = -1.0f;
    int sx = 0, sz = 0;
    if (length - 40.0f > 40.0f)
        for (float s = 40.0f; s < length - 40.0f; s += 4.0f) {
            const int x = static_cast<int>(std::floor(cw.startX + dx * s));
            const int z = static_cast<int>(std::floor(cw.startZ + dz * s));
            if (!latte::columnAt(kCausewaySuiteSeed, x, z).land) {
                seaT = s;
                sx = x;
                sz = z;
                break;
            }
        }
    CHECK(seaT > 0.0f);
    if (seaT <= 0.0f)
        return;
    const int cx = causewayFloorDiv16(sx), cz = causewayFloorDiv16(sz);
    // With floored chunk coordinates the local ones stay in 0 to 15 for negative positions too: sx
    // = -5 gives cx = -1 and lx = 11.
    const int lx = sx - cx * 16, lz = sz - cz * 16;
    auto chunk = causewayChunk(gen, cx, cz);
    // The sample was floored to a whole column, so the column's centre is projected back onto the
    // route to get the distance at which its height is defined.
    const float t = (static_cast<float>(sx) + 0.5f - cw.startX) * dx + (static_cast<float>(sz) + 0.5f - cw.startZ) * dz;
    // The deck lies one block below the walking height. At 72.0 or 72.5, k is 72, so planks are
    // expected at 71 and air at 73; cell 72 goes unchecked because a height of 72.5 ends inside
    // it.
    const int k = static_cast<int>(std::floor(latte::causewaySurface(kCausewaySuiteSeed, 0, t)));
    CHECK(causewayBlock(*chunk, lx, k - 1, lz) == BlockId::Planks);
    CHECK(causewayBlock(*chunk, lx, k + 1, lz) == BlockId::Air);
    const BlockId sea = causewayBlock(*chunk, lx, 62, lz);
    CHECK(sea == BlockId::Water || sea == BlockId::BiscottiLog);
    int fences = 0;
    for (int y = 40; y <= 89; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                fences += chunk->getBlock(x, y, z) == BlockId::Fence;
    CHECK(fences > 8);
    // Lamps are counted over the 3 by 3 chunks around the crossing, as the checked chunk alone
    // need not hold two.
    int lamps = 0;
    for (int nz = cz - 1; nz <= cz + 1; ++nz)
        for (int nx = cx - 1; nx <= cx + 1; ++nx) {
            auto n = causewayChunk(gen, nx, nz);
            for (int y = 40; y <= 89; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        lamps += n->getBlock(x, y, z) == BlockId::FluorescentLight;
        }
    CHECK(lamps >= 2);
    // With false as the last argument, a chunk that already has its causeway must be reported as
    // unchanged.
    CHECK(!latte::stampCauseways(*chunk, kCausewaySuiteSeed, false));

    // Strips the causeway and fills its cells with water below y 63 and air above, clearing their
    // state as well.
    for (int y = 1; y <= 255; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                if (causewayBuilt(chunk->getBlock(x, y, z), chunk->getBlockState(x, y, z))) {
                    chunk->setBlock(x, y, z, y < 63 ? BlockId::Water : BlockId::Air);
                    chunk->setBlockState(x, y, z, 0);
                }
    // A stone block is put in the deck's place before stamping. The repair must bring back the
    // planks around it and leave the stone alone.
    const bool deckInRange = k - 1 >= 0 && k - 1 <= 255;
    if (deckInRange)
        chunk->setBlock(lx, k - 1, lz, BlockId::Stone);
    CHECK(latte::stampCauseways(*chunk, kCausewaySuiteSeed, true));
    CHECK(deckInRange && chunk->getBlock(lx, k - 1, lz) == BlockId::Stone);
    int deckPlanks = 0;
    if (deckInRange)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                deckPlanks += chunk->getBlock(x, k - 1, z) == BlockId::Planks;
    const bool restored = deckPlanks > 4;
    CHECK(restored);
    // Takes out one plank and stamps again. The call must report no change, so a single hole in a
    // standing causeway is not filled.
    bool removed = false;
    for (int z = 0; z < 16 && deckInRange && !removed; ++z)
        for (int x = 0; x < 16 && !removed; ++x)
            if (chunk->getBlock(x, k - 1, z) == BlockId::Planks) {
                chunk->setBlock(x, k - 1, z, BlockId::Air);
                removed = true;
            }
    CHECK(!latte::stampCauseways(*chunk, kCausewaySuiteSeed, true));
}

// Without progress the guide points at the nearest lair; once a Sleepy Star is
// down it asks for the fragments and moves on from the last lair used.
void causewayRevavAriGuide(const WorldGen& bob, const std::vector<glm::ivec2>& lairs)
{
    const glm::ivec2 lair = lairs.front();
    const glm::vec3 at(0.0f, 80.0f, 0.0f);
    GuideObjective g = revavAriGuide(bob, 0, at, 0, {268435456, 268435456});
    CHECK(g.primary.valid);
    // Relies on lairs.front() being the lair nearest the origin, where the player stands. Targets
    // are block centres, hence the added 0.5.
    CHECK(std::fabs(g.primary.pos.x - (static_cast<float>(lair.x) + 0.5f)) < 0.001f);
    g = revavAriGuide(bob, 0x10000u, at, 2, lair);
    CHECK(g.step == "FIVE PIECES OF BOB");
    // With only one lair there is no other to move on to, so the change of target is tested only
    // when a second exists.
    if (lairs.size() > 1) {
        CHECK(g.primary.valid);
        CHECK(std::fabs(g.primary.pos.x - (static_cast<float>(lair.x) + 0.5f)) > 1.0f);
    }
}

// The cage lock with the lift beside it, the cage opened, the lift alone once
// the boss is down, and nothing once the chambers are done as well.
void causewayLatteGuide()
{
    const GuideObjective first = latteGuide(kCausewaySuiteSeed, 0);
    CHECK(first.active && std::string(first.primary.label) == "VANTOSH" && first.secondary.valid);
    CHECK(std::fabs(first.primary.pos.x - (static_cast<float>(latte::cageLockPos(kCausewaySuiteSeed).x) + 0.5f)) <
          0.001f);
    CHECK(latteGuide(kCausewaySuiteSeed, 0x200000u).step == "OVERDUE FOREVER");
    const GuideObjective beaten = latteGuide(kCausewaySuiteSeed, 0x600000u);
    CHECK(std::string(beaten.primary.label) == "CRUCIBLE LIFT" && !beaten.secondary.valid);
    CHECK(!latteGuide(kCausewaySuiteSeed, 0x4400000u).primary.valid);
}

void causewayRoomAndLairChests(const WorldGen& gen)
{
    bool roomChest = false;
    // Searches up to 49 by 49 chunks and stops at the first chest; the flag in every loop
    // condition ends all five loops at once.
    for (int cz = -24; cz <= 24 && !roomChest; ++cz)
        for (int cx = -24; cx <= 24 && !roomChest; ++cx) {
            auto c = causewayChunk(gen, cx, cz);
            for (int z = 0; z < 16 && !roomChest; ++z)
                for (int x = 0; x < 16 && !roomChest; ++x)
                    for (int y = 62; y <= 109 && !roomChest; ++y) {
                        if (c->getBlock(x, y, z) != BlockId::Chest)
                            continue;
                        const glm::ivec3 at(cx * 16 + x, y, cz * 16 + z);
                        CHECK(latte::roomChestAt(kCausewaySuiteSeed, at));
                        CHECK(Structures::lootKindAt(gen, at) == LootKind::LatteRoomChest);
                        roomChest = true;
                    }
        }
    CHECK(roomChest);
    bool latteLoot = false;
    for (const ItemStack& s : LootTable::roll(LootKind::LatteRoomChest, 77))
        latteLoot |= s.id == items::LiminalLatte && s.count > 0;
    CHECK(latteLoot);

    WorldGen bob(kCausewaySuiteSeed, GenMode::RevavAri, SuperflatConfig{});
    const std::vector<glm::ivec2> lairs = bob.revavAriLairsNear(0, 0, 3000);
    CHECK(!lairs.empty());
    if (lairs.empty())
        return;
    const glm::ivec2 lair = lairs.front();
    // The chest sits two blocks to the -x side of the lair, at a height taken from the lair's own
    // column and not from the chest's.
    const glm::ivec3 chestAt(lair.x - 2, bob.surfaceHeight(lair.x, lair.y) + 1, lair.y);
    auto c = causewayChunk(bob, causewayFloorDiv16(chestAt.x), causewayFloorDiv16(chestAt.z));
    CHECK(causewayBlock(*c, chestAt.x - causewayFloorDiv16(chestAt.x) * 16, chestAt.y,
                        chestAt.z - causewayFloorDiv16(chestAt.z) * 16)
          == BlockId::Chest);
    CHECK(bob.revavAriLairChest(chestAt));
    CHECK(Structures::lootKindAt(bob, chestAt) == LootKind::BobLairChest);
    // The lookup must match the exact cell, so the one directly above is refused.
    CHECK(!bob.revavAriLairChest(chestAt + glm::ivec3(0, 1, 0)));
    int fragmentCount = 0;
    // Counts are summed because the fragments may be spread over several stacks.
    for (const ItemStack& s : LootTable::roll(LootKind::BobLairChest, 99))
        if (s.id == items::BobFragment)
            fragmentCount += s.count;
    const bool fragments = fragmentCount >= 1;
    CHECK(fragments);
    causewayRevavAriGuide(bob, lairs);
}

} // namespace

void testLatteGuideAndCauseways()
{
    std::printf("[selftest] latte causeways, room/lair chests, dimension guides\n");
    BlockRegistry::init();
    ItemRegistry::init();
    WorldGen gen(kCausewaySuiteSeed, GenMode::Cirrus, SuperflatConfig{});
    causewayRoutes();
    causewaySeaCrossing(gen);
    causewayRoomAndLairChests(gen);
    causewayLatteGuide();
    // Distances under a kilometre lose their fraction. 1250 lies exactly between 1.2 and 1.3 km
    // and must print as 1.2.
    const std::string near = guideDistance(340.4f);
    CHECK(near == "340 m" && guideDistance(1250.0f) == "1.2 km");
}

} // namespace tevak2
