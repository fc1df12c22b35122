/*
 * Checks terrain features, block meshes, food rules and mob behaviour against the real generator,
 * mesher and entity manager. Most terrain helpers search the generator's column queries for a spot
 * that qualifies, then generate the chunk holding it and confirm that the blocks agree; the jade
 * pit search generates chunk after chunk and reads the blocks directly. Mob helpers build a small
 * scene of their own, step it in fixed slices and look at the resulting entity list. The entry
 * point initialises both registries before it calls the helpers.
 */
#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "render/AtlasBuilder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSnapshot.h"
#include "world/DimId.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace tevak2 {

namespace {

// The mask gives a chunk-local coordinate for negative input too: -17 yields 15, matching chunk -2
// from the shift in goalChunkAt, whereas -17 % 16 would be -1.
int goalLocal(int v) { return v & 15; }

std::unique_ptr<Chunk> goalChunkAt(const WorldGen& gen, int x, int z)
{
    auto c = std::make_unique<Chunk>(ChunkPos{x >> 4, z >> 4});
    gen.generateChunk(*c);
    return c;
}

// A lone block at local (8, 64, 8) of chunk (0, 0), lit and meshed.
MeshData goalLoneBlockMesh(BlockId block)
{
    auto world = std::make_unique<World>();
    auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
    chunk->setBlock(8, 64, 8, block);
    // Light goes into the chunk before the snapshot is taken, because the mesher is handed nothing
    // but that snapshot.
    Lighting::computeChunk(*chunk);
    world->insertChunk(chunk);
    std::shared_ptr<ChunkSnapshot> snap = makeSnapshot(*world, {0, 0});
    return ChunkMesher::mesh(*snap);
}

void goalSeashells(const WorldGen& gen)
{
    bool foundSeashell = false;
    int shellX = 0, shellZ = 0;
    for (int r = 0; r <= 5000 && !foundSeashell; r += 16) {
        for (int dz = -r; dz <= r && !foundSeashell; dz += 16) {
            for (int dx = -r; dx <= r && !foundSeashell; dx += 16) {
                // Only the border of the square of radius r is new; at r 32 the point (16, 0) was
                // already sampled at r 16. The distance test comes first, so the biome is queried
                // just for border points.
                if (std::max(std::abs(dx), std::abs(dz)) != r || gen.biomeAt(dx, dz) != Biome::Beach)
                    continue;
                // A beach sample opens a 33 by 33 block window, since the 16-block stride can step
                // over the column that carries a shell.
                for (int z = dz - 16; z <= dz + 16 && !foundSeashell; ++z)
                    for (int x = dx - 16; x <= dx + 16 && !foundSeashell; ++x)
                        if (gen.seashellAt(x, z)) {
                            foundSeashell = true;
                            shellX = x;
                            shellZ = z;
                        }
            }
        }
    }
    CHECK(foundSeashell);
    if (!foundSeashell)
        return;
    const auto localX = goalLocal;
    const auto localZ = goalLocal;
    const int sy = gen.terrainHeightAt(shellX, shellZ);
    const std::unique_ptr<Chunk> chunk = goalChunkAt(gen, shellX, shellZ);
    const Chunk& c = *chunk;
    CHECK(sy >= WorldGen::kSeaLevel);
    CHECK(c.getBlock(localX(shellX), sy, localZ(shellZ)) == BlockId::Sand);
    CHECK(c.getBlock(localX(shellX), sy + 1, localZ(shellZ)) == BlockId::Seashell);
    const MeshData shellMesh = goalLoneBlockMesh(BlockId::Seashell);
    // Twelve indices are four triangles; a full cube's six faces would need 36, so this catches
    // the shell being meshed as a cube.
    CHECK(shellMesh.opaqueIdx.size() == 12);
}

void goalJadePits(const WorldGen& jade)
{
    bool foundJadePitOre = false, foundSakuraPit = false;
    int sakuraOres = 0;
    for (int cz = -6; cz <= 6 && !foundSakuraPit; ++cz) {
        for (int cx = -6; cx <= 6 && !foundSakuraPit; ++cx) {
            auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
            jade.generateChunk(*c);
            for (int y = 8; y <= 252 && !foundSakuraPit; ++y) {
                for (int z = 0; z < 16 && !foundSakuraPit; ++z) {
                    for (int x = 0; x < 16; ++x) {
                        if (c->getBlock(x, y, z) != BlockId::VibraphoneOre || c->getBlock(x, y + 1, z) != BlockId::Air)
                            continue;
                        foundJadePitOre = true;
                        const int wx = cx * 16 + x, wz = cz * 16 + z;
                        const int h = jade.surfaceHeight(wx, wz);
                        // Ores count when they lie 3 to 12 blocks below the surface: with h 80, y
                        // 68 to 77. The count runs across chunks, and short-circuiting keeps ores
                        // outside the forest or that band from raising it; the eighth one settles
                        // the search.
                        if (jade.biomeAt(wx, wz) == Biome::SakuraForest && y >= h - 12 && y <= h - 3
                            && ++sakuraOres > 7)
                            foundSakuraPit = true;
                        // The first exposed ore ends its row, so a row along x adds at most one to
                        // the count.
                        break;
                    }
                }
            }
        }
    }
    CHECK(foundJadePitOre);
    CHECK(foundSakuraPit);
}

bool goalSeaFloorBiome(Biome b)
{
    return b == Biome::Ocean || b == Biome::DeepOcean || b == Biome::KelpForest || b == Biome::CoralReef;
}

void goalHomeroomAltar(const WorldGen& gen)
{
    bool foundHomeroomAltar = false;
    for (int j = -24; j <= 24 && !foundHomeroomAltar; ++j) {
        for (int i = -24; i <= 24 && !foundHomeroomAltar; ++i) {
            // Candidate columns come from this hash rather than a generator query, so the test
            // passes only if a generated altar stands exactly on one of them. Casting to unsigned
            // first makes negative cell indices and overflowing products wrap in a defined way.
            uint32_t h = (static_cast<uint32_t>(i) * 374761393u) ^ (static_cast<uint32_t>(j) * 668265263u) ^ 0x9EF885E9u;
            h ^= h >> 13;
            h *= 1274126177u;
            h ^= h >> 16;
            if (h % 100u >= 28u)
                continue;
            // Offsets run from 36 to 155, so the column stays inside its 192-block cell; for i -1
            // that is x -156 to -37.
            const int x = i * 192 + 36 + static_cast<int>(h % 120u);
            const int z = j * 192 + 36 + static_cast<int>((h >> 8) % 120u);
            if (!goalSeaFloorBiome(gen.biomeAt(x, z)))
                continue;
            const int t = gen.terrainHeightAt(x, z);
            if (t >= 59)
                continue;
            // Chunk generation comes last, once the hash, biome and height tests have ruled out
            // the other cells. The altar is expected two blocks above the terrain height.
            auto c = goalChunkAt(gen, x, z);
            foundHomeroomAltar = c->getBlock(goalLocal(x), t + 2, goalLocal(z)) == BlockId::HomeroomAltar;
        }
    }
    CHECK(foundHomeroomAltar);
}

void goalRudovovSludge(const WorldGen& gen)
{
    bool foundRudovov = false;
    int px = 0, pz = 0;
    for (int i = -30; i <= 30 && !foundRudovov; ++i) {
        for (int j = -30; j <= 30 && !foundRudovov; ++j) {
            int ox = 0, oz = 0;
            if (gen.rudovovPatchCenter(i, j, ox, oz) && gen.biomeAt(ox, oz) == Biome::RudovovTrashHeap) {
                foundRudovov = true;
                px = ox;
                pz = oz;
            }
        }
    }
    CHECK(foundRudovov);
    bool foundSludgeColumn = false;
    int sx = 0, sz = 0;
    for (int dz = -96; dz <= 96 && !foundSludgeColumn; ++dz) {
        for (int dx = -96; dx <= 96 && !foundSludgeColumn; ++dx) {
            const int x = px + dx, z = pz + dz;
            if (gen.biomeAt(x, z) == Biome::RudovovTrashHeap && gen.rudovovSludgeChannelAt(x, z)) {
                foundSludgeColumn = true;
                sx = x;
                sz = z;
            }
        }
    }
    CHECK(foundSludgeColumn);
    if (!foundSludgeColumn)
        return;
    const auto localX = goalLocal;
    const auto localZ = goalLocal;
    const std::unique_ptr<Chunk> chunk = goalChunkAt(gen, sx, sz);
    const Chunk& c = *chunk;
    CHECK(c.getBlock(localX(sx), gen.terrainHeightAt(sx, sz), localZ(sz)) == BlockId::Sludge);
}

void goalSludgeLook()
{
    const MeshData sludgeMesh = goalLoneBlockMesh(BlockId::Sludge);
    CHECK(!sludgeMesh.transparentIdx.empty());
    int tileSize = 0, layers = 0;
    const std::vector<uint8_t> pixels = AtlasBuilder::buildPixels(tileSize, layers);
    const size_t area = static_cast<size_t>(tileSize) * static_cast<size_t>(tileSize);
    long long sludgeAlpha = 0, sludgeGreen = 0;
    // Byte offset of layer 256 at four bytes a pixel: with 16-pixel tiles, 256 * 256 * 4 = 262144.
    const size_t base = 256u * area * 4u;
    // When the atlas is too small both sums stay 0 and the checks below fail, instead of reading
    // past the buffer.
    if (layers > 256 && pixels.size() >= base + area * 4u) {
        for (size_t p = 0; p < area; ++p) {
            sludgeGreen += pixels[base + p * 4 + 1];
            sludgeAlpha += pixels[base + p * 4 + 3];
        }
    }
    // Comparing the sum with the area times 220 tests the mean: 16-pixel tiles need a total above
    // 56320. The tile must thus be nearly opaque although its mesh goes to the transparent list.
    CHECK(sludgeAlpha > tileSize * tileSize * 220);
    CHECK(sludgeGreen > tileSize * tileSize * 70);
}

void goalTevakCreek(const WorldGen& gen)
{
    bool foundCreek = false;
    int qx = 0, qz = 0;
    // A 48-block stride over 12000 blocks gives 251 samples per axis, taken row by row from the
    // low corner, so the creek found is the first in scan order and not the nearest.
    for (int z = -6000; z <= 6000 && !foundCreek; z += 48) {
        for (int x = -6000; x <= 6000 && !foundCreek; x += 48) {
            if (gen.biomeAt(x, z) == Biome::TevakCreek) {
                foundCreek = true;
                qx = x;
                qz = z;
            }
        }
    }
    CHECK(foundCreek);
    bool foundCreekChannel = false;
    int cx = 0, cz = 0;
    // The sampled point may lie beside the water, so columns within 192 blocks on either axis are
    // tried until one is both creek biome and channel.
    for (int dz = -192; dz <= 192 && !foundCreekChannel; ++dz) {
        for (int dx = -192; dx <= 192 && !foundCreekChannel; ++dx) {
            const int x = qx + dx, z = qz + dz;
            if (gen.biomeAt(x, z) == Biome::TevakCreek && gen.tevakCreekChannelAt(x, z)) {
                foundCreekChannel = true;
                cx = x;
                cz = z;
            }
        }
    }
    CHECK(foundCreekChannel);
    if (!foundCreekChannel)
        return;
    const auto localX = goalLocal;
    const auto localZ = goalLocal;
    const std::unique_ptr<Chunk> chunk = goalChunkAt(gen, cx, cz);
    const Chunk& c = *chunk;
    CHECK(c.getBlock(localX(cx), gen.terrainHeightAt(cx, cz), localZ(cz)) == BlockId::Water);
}

void goalCreativeFood()
{
    Player eater;
    eater.mode = GameMode::Survival;
    // The player is otherwise unchanged between the two calls, so the mode alone makes the apple
    // edible.
    CHECK(!PlayerController::canEatItem(eater, items::Apple));
    eater.mode = GameMode::Creative;
    CHECK(PlayerController::canEatItem(eater, items::Apple));
    CHECK(!PlayerController::consumesFoodItem(GameMode::Creative));
}

// A stone floor at y = 64, a player standing on it and a manager of its own.
struct GoalMobScene {
    std::unique_ptr<World> world = std::make_unique<World>();
    Player player;
    Inventory inventory;
    std::unique_ptr<EntityManager> mobs;

    GoalMobScene(int x0, int x1, int z0, int z1, glm::vec3 playerPos, uint32_t seed, DimId dim,
                 Difficulty difficulty = Difficulty::Normal)
    {
        // Bounds are inclusive. The stone fills y 64 to 65, which is why the scenes place players
        // and mobs at y 65.
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                world->setBlock(x, 64, z, BlockId::Stone);
        player.difficulty = difficulty;
        player.pos = playerPos;
        player.syncCamera();
        mobs = std::make_unique<EntityManager>(*world, seed, dim);
    }
    ~GoalMobScene() { mobs.reset(); }

    // Each call simulates 0.05 seconds whatever time is passed, so callers may let the clock run
    // ahead of the simulation.
    void step(double time) { mobs->update(player, inventory, 0.05f, time, false, true, false, {}, 0.3f); }

    bool any(EntityType type, int kind = -1) const
    {
        for (const Entity& e : mobs->entities())
            if (e.type == type && (kind < 0 || e.variant == kind))
                return true;
        return false;
    }
};

void goalKith09()
{
    GoalMobScene s(-3, 12, -3, 3, {8.5f, 65.0f, 0.5f}, 771u, DimId::Overworld);
    s.mobs->spawn(EntityType::Kith09, {0.5f, 65.0f, 0.5f});
    s.step(0.1);
    const bool neutralShot = s.any(EntityType::Fireball);
    CHECK(!neutralShot);
    s.mobs->damageEntity(0, 1.0f, {-1.0f, 0.0f, 0.0f}, false, -1);
    // Reported under the plain reads; an empty list fails them instead of being read past.
    const EntityManager& mobs = *s.mobs;
    selftest::report(!mobs.entities().empty() && mobs.entities()[0].angry, "mobs.entities()[0].angry", __FILE__,
                     __LINE__);
    for (int m = 0; m < 22; ++m)
        s.step(0.2 + 0.05 * m);
    // Read after 22 further steps, 1.1 simulated seconds, so a fireball has to be still in the
    // list at the end.
    const bool retaliated = s.any(EntityType::Fireball);
    CHECK(retaliated);
    CHECK(!EntityManager::shouldDropMobItem(EntityType::Kith09, items::Kith09Stick, DimId::Overworld));
    CHECK(EntityManager::shouldDropMobItem(EntityType::Kith09, items::Kith09Stick, DimId::Jade));
}

void goalHomeroomRaidRules()
{
    CHECK(EntityManager::canSummonHomeroomRaid(DimId::Overworld, BlockId::HomeroomAltar, items::HomeroomRaidActivator));
    CHECK(!EntityManager::canSummonHomeroomRaid(DimId::Poop, BlockId::HomeroomAltar, items::HomeroomRaidActivator));
    CHECK(!EntityManager::canSummonHomeroomRaid(DimId::Overworld, BlockId::HomeroomAltar, items::StarCrystal));
    CHECK(isHostile(EntityType::HomeroomRaider));
    CHECK(!mustSwim(EntityType::HomeroomRaider));
    CHECK(mobDef(EntityType::HomeroomRaider).maxHealth >= 200.0f);
}

void goalNoRandomWeedCar()
{
    GoalMobScene s(-80, 80, -80, 80, {0.5f, 65.0f, 0.5f}, 9090u, DimId::Weed);
    // The clock goes from 2.2 to 70.4 while just 1.6 seconds are simulated. Nothing is spawned by
    // hand, so a car in the list would have come from the manager itself.
    for (int m = 1; m <= 32; ++m)
        s.step(2.2 * m);
    const bool randomWeedCar = s.any(EntityType::WeedCar);
    CHECK(!randomWeedCar);
}

void goalRaidLaser()
{
    GoalMobScene s(-3, 14, -3, 3, {10.5f, 65.0f, 0.5f}, 9091u, DimId::Overworld);
    s.mobs->spawn(EntityType::HomeroomRaider, {0.5f, 65.0f, 0.5f});
    for (int m = 0; m < 22; ++m)
        s.step(0.1 + 0.05 * m);
    // The laser is a Fireball entity with variant 1. Unlike Kith09, the raider has to fire without
    // being hit first.
    const bool raidLaser = s.any(EntityType::Fireball, 1);
    CHECK(raidLaser);
}

void goalNightmareAlert()
{
    GoalMobScene s(-3, 14, -3, 3, {10.5f, 65.0f, 0.5f}, 9092u, DimId::Overworld, Difficulty::Nightmare);
    s.mobs->spawn(EntityType::Zombie, {0.5f, 65.0f, 0.5f});
    s.step(0.1);
    const EntityManager& nightmareMobs = *s.mobs;
    const Player& nightmareTarget = s.player;
    const bool have = !nightmareMobs.entities().empty();
    // One 0.05-second step has to be enough on Nightmare to alert the zombie and point it at the
    // player 10 blocks away. The have flag keeps an empty list from being indexed.
    selftest::report(have && nightmareMobs.entities()[0].alert >= 29.0f, "nightmareMobs.entities()[0].alert >= 29.0f",
                     __FILE__, __LINE__);
    selftest::report(have && glm::length(nightmareMobs.entities()[0].focusPos - nightmareTarget.pos) < 0.2f,
                     "glm::length(nightmareMobs.entities()[0].focusPos - nightmareTarget.pos) < 0.2f", __FILE__,
                     __LINE__);
}

} // namespace

void testCurrentGoalFeatures()
{
    std::puts("[selftest] Rudovov + Tevak Creek + sludge + creative food + Kith09");
    BlockRegistry::init();
    ItemRegistry::init();
    auto gen = std::make_unique<WorldGen>(1337u, GenMode::Overworld, SuperflatConfig{});
    auto jade = std::make_unique<WorldGen>(1337u, GenMode::Jade, SuperflatConfig{});
    goalSeashells(*gen);
    goalJadePits(*jade);
    goalHomeroomAltar(*gen);
    goalRudovovSludge(*gen);
    goalSludgeLook();
    goalTevakCreek(*gen);
    goalCreativeFood();
    goalKith09();
    goalHomeroomRaidRules();
    goalNoRandomWeedCar();
    goalRaidLaser();
    goalNightmareAlert();
}

} // namespace tevak2
