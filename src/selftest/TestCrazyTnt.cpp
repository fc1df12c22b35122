/*
 * Detonates TNT blocks in small worlds built in memory and checks which blocks vanish, survive or
 * appear. The entry point fills the block, item and crafting registries first, because the
 * catalogue, recipe and blast checks read them. Each blast check owns its world, entity manager
 * and TNT system, so results cannot leak between them; they share just the player passed as
 * listener.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "selftest/TileCheck.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/explosives/TntSystem.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace tevak2 {

namespace {

void crazyFill(World& w, glm::ivec3 lo, glm::ivec3 hi, BlockId id)
{
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                w.setBlock(x, y, z, id);
}

double crazyNowMs()
{
    // The steady clock never runs backwards, so the difference of two readings is a valid duration
    // even if the system time is changed.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void checkCatalogue()
{
    // The table size and the last effect's number are pinned together: values 0 to 20 make 21.
    // Adding a kind of TNT means updating both lines.
    CHECK(TntSystem::specs().size() == 21);
    CHECK(static_cast<int>(TntEffect::BlackHole) == 20);
    CHECK(sizeof(TntBlockEdit) > 0);
    for (const TntSpec& s : TntSystem::specs()) {
        const BlockDef& d = BlockRegistry::get(s.id);
        CHECK(TntSystem::isTnt(s.id));
        CHECK(!s.name.empty());
        CHECK(s.fuseSeconds > 0.0f && s.damageRadius > 0.0f && s.terrainRadius > 0.0f);
        CHECK(d.shape == BlockShape::Cube && d.hardness == 0.0f);
        CHECK(ItemRegistry::get(itemOfBlock(s.id)).icon != Tile::Missing);
    }
    CHECK(!TntSystem::isTnt(BlockId::Stone));
    CHECK(TntSystem::isZuvovozDebris(BlockId::Planks));
    CHECK(TntSystem::isZuvovozDebris(BlockId::WoodOak));
    CHECK(TntSystem::isZuvovozDebris(BlockId::Wool));
    CHECK(!TntSystem::isZuvovozDebris(BlockId::StarGrass));
    CHECK(!TntSystem::isZuvovozDebris(BlockId::JadeCrystal));
}

void checkRecipes()
{
    // These are raw item numbers, twenty of them counting both ends, so renumbering the items
    // moves this check off its targets.
    for (int id = 149; id <= 168; ++id) {
        bool found = false;
        for (const Recipe& r : Crafting::recipes())
            found = found || r.out.id == static_cast<ItemId>(id);
        CHECK(found);
    }
}

void checkPlainBlast(Player& listener)
{
    World w;
    EntityManager em(w, 0x544E54u, DimId::Overworld);
    TntSystem tnt(w, em);
    // The stone cube is 5 blocks on a side and centred on the charge at y 62. The special blocks
    // must be set after the fill, which would overwrite them.
    crazyFill(w, {-2, 60, -2}, {2, 64, 2}, BlockId::Stone);
    w.setBlock(0, 62, 0, BlockId::Tnt);
    w.setBlock(1, 62, 0, BlockId::OhioTnt);
    w.setBlock(0, 60, 0, BlockId::Bedrock);
    w.setBlock(-2, 62, 0, BlockId::FireElementalBrick);
    // Igniting clears the block at once, before any update. The 0.01 s fuse is shorter than the
    // 0.02 s step, so the next update sets off the blast.
    CHECK(tnt.ignite({0,62,0}, 0.01f));
    CHECK(w.getBlock(0,62,0) == BlockId::Air);
    tnt.update(listener, 0.02f);
    CHECK(w.getBlock(2,62,0) == BlockId::Air);
    // Bedrock and fire brick sit two blocks from the charge, the same distance as the stone that
    // was just found destroyed, so their survival comes from the block type and not from range.
    CHECK(w.getBlock(0,60,0) == BlockId::Bedrock);
    CHECK(w.getBlock(-2,62,0) == BlockId::FireElementalBrick);
    // The first charge is spent, so the one still active is the neighbour at x 1, lit by the
    // blast. A further 1.1 s must be enough to finish it.
    CHECK(tnt.activeCount() == 1);
    tnt.update(listener, 1.1f);
    CHECK(tnt.activeCount() == 0);
}

void checkZuvovozBlast(Player& listener)
{
    World w;
    EntityManager em(w, 0x5A55564Fu, DimId::Overworld);
    TntSystem zorvekTnt(w, em);
    crazyFill(w, {-10, 54, -10}, {10, 62, 10}, BlockId::Stone);
    w.setBlock(0, 62, 0, BlockId::ZuvovozTnt);
    int zorvekDebris = 0;
    bool foreignZorvekDebris = false;
    zorvekTnt.onBlockChanged = [&](const glm::ivec3&, BlockId b) {
        // Air reports are removals, not debris. Counting just the placed blocks lets the final
        // check demand at least one, so it cannot pass on a blast that left nothing.
        if (b == BlockId::Air)
            return;
        ++zorvekDebris;
        foreignZorvekDebris = foreignZorvekDebris || !TntSystem::isZuvovozDebris(b);
    };
    CHECK(zorvekTnt.ignite({0,62,0},0.01f));
    zorvekTnt.update(listener, 0.02f);
    CHECK(zorvekDebris>0&&!foreignZorvekDebris);
}

void checkDenseNuclear(Player& listener)
{
    World perfWorld;
    EntityManager em(perfWorld, 0x50455246u, DimId::Overworld);
    TntSystem perfTnt(perfWorld, em);
    crazyFill(perfWorld, {-14, 48, -14}, {14, 76, 14}, BlockId::Stone);
    perfWorld.setBlock(0, 62, 0, BlockId::NuclearTnt);
    size_t edits = 0;
    perfTnt.onEdits = [&](const std::vector<TntBlockEdit>& batch) {
        if (batch.empty())
            return;
        // The shift turns block coordinates into chunk coordinates and rounds down for negatives.
        // A batch from x -14 to 14 spans chunks -1 to 0, and the centre becomes -1 + 2 / 2 = 0.
        int minX = batch[0].pos.x >> 4, maxX = minX, minZ = batch[0].pos.z >> 4, maxZ = minZ;
        for (const TntBlockEdit& e : batch) {
            minX = std::min(minX, e.pos.x >> 4);
            maxX = std::max(maxX, e.pos.x >> 4);
            minZ = std::min(minZ, e.pos.z >> 4);
            maxZ = std::max(maxZ, e.pos.z >> 4);
        }
        perfWorld.queueRelight({minX + (maxX - minX + 1) / 2, minZ + (maxZ - minZ + 1) / 2});
        edits += batch.size();
    };
    CHECK(perfTnt.ignite({0,62,0},0.01f));
    // Read after the fill and the ignition, so the difference covers just the blast and the
    // relight.
    const uint64_t epochBefore = perfWorld.meshEpoch();
    const double t0 = crazyNowMs();
    perfTnt.update(listener, 0.02f);
    const double t1 = crazyNowMs();
    const size_t queued = perfWorld.pendingRelights();
    const double t2 = crazyNowMs();
    const int relit = perfWorld.processRelights(64);
    const double t3 = crazyNowMs();
    std::printf("[selftest] dense nuclear TNT: blast %.2f ms, relight %.2f ms, edits %zu, mesh wakeups %llu, "
                "relights %zu/%d\n",
                t1 - t0, t3 - t2, edits, static_cast<unsigned long long>(perfWorld.meshEpoch() - epochBefore), queued,
                relit);
    // Timings are printed but not checked, as they vary by machine. The limit is on mesh epoch
    // steps: 16 at most, however many blocks were edited.
    CHECK(perfWorld.meshEpoch() - epochBefore <= 16);
}

} // namespace

void testCrazyTnt()
{
    selftest::describe("crazy TNT");
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    checkCatalogue();
    checkRecipes();
    Player listener;
    // About 146 blocks from the charges at (0, 62, 0), which keeps the listener far outside the
    // filled stone.
    listener.pos = glm::vec3(100.0f, 100.0f, 100.0f);
    checkPlainBlast(listener);
    checkZuvovozBlast(listener);
    checkDenseNuclear(listener);
}

} // namespace tevak2
