// Charges, fire and plants as deterministic runs and per-block tables held
// against their records: every charge kind set off in the same mixed pit,
// every block's resistance, flora group and fire behaviour, a fire let loose
// in a wood and a plot of plants left to grow.

#include "support/RecordedText.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/explosives/TntSystem.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/dynamics/BlastPhysics.h"
#include "world/dynamics/Burning.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Flora.h"
#include "world/dynamics/FloraSystem.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

using namespace tevak2;

namespace {

std::string dynFigure(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", std::abs(v) < 0.0005f ? 0.0f : v);
    return buf;
}

std::string dynVec(const glm::vec3& v) { return dynFigure(v.x) + "," + dynFigure(v.y) + "," + dynFigure(v.z); }

// Stone with ores and a dirt and grass cap, a planks shed, a pool and sand.
void chargePit(World& w)
{
    const BlockId ores[] = {BlockId::CoalOre, BlockId::IronOre, BlockId::GoldOre, BlockId::DiamondOre};
    for (int z = -14; z <= 14; ++z)
        for (int x = -14; x <= 14; ++x) {
            for (int y = 50; y <= 60; ++y)
                w.setBlock(x, y, z, (x * 5 + y * 3 + z * 7) % 13 == 0 ? ores[(x + z + 40) % 4] : BlockId::Stone);
            w.setBlock(x, 61, z, BlockId::Dirt);
            w.setBlock(x, 62, z, x > 6 ? BlockId::Sand : BlockId::Grass);
        }
    for (int x = -6; x <= -2; ++x)
        for (int y = 63; y <= 65; ++y)
            for (int z = 2; z <= 6; ++z)
                if (x == -6 || x == -2 || z == 2 || z == 6)
                    w.setBlock(x, y, z, BlockId::Planks);
    for (int x = 3; x <= 6; ++x)
        for (int z = -6; z <= -3; ++z)
            w.setBlock(x, 62, z, BlockId::Water);
    w.setBlock(-8, 63, -8, BlockId::WoodOak);
}

void blockCensus(std::ostringstream& out, const World& w)
{
    std::map<int, int> count;
    long long sum = 0;
    for (int z = -16; z <= 16; ++z)
        for (int x = -16; x <= 16; ++x)
            for (int y = 48; y <= 80; ++y) {
                const BlockId b = w.getBlock(x, y, z);
                ++count[int(b)];
                if (b != BlockId::Stone && b != BlockId::Air)
                    sum += (x + 17) * 37LL + (y - 40) * 101LL + (z + 17) * 7LL + int(b);
            }
    out << "  census";
    for (const auto& [b, n] : count)
        out << " " << b << "x" << n;
    out << " sum " << sum << "\n";
}

} // namespace

TEST(BlastRecords, EveryChargeKindInTheSamePit)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    for (const TntSpec& s : TntSystem::specs())
        out << "spec " << int(s.id) << " " << s.name << " " << int(s.effect) << " " << s.fuseSeconds << " "
            << s.terrainRadius << " " << s.damageRadius << " " << s.maxDamage << " " << s.knockback << " "
            << dynVec(s.tint()) << "\n";
    out << "unknown " << TntSystem::spec(BlockId::Stone).name << " tnt? " << TntSystem::isTnt(BlockId::Stone)
        << TntSystem::isTnt(BlockId::Air) << TntSystem::isTnt(BlockId::BlackHoleTnt) << TntSystem::isTnt(BlockId::Tnt)
        << " debris " << TntSystem::isZuvovozDebris(BlockId::Planks) << TntSystem::isZuvovozDebris(BlockId::WoodOak)
        << TntSystem::isZuvovozDebris(BlockId::Wool) << TntSystem::isZuvovozDebris(BlockId::Stone) << "\n";
    for (const TntSpec& s : TntSystem::specs()) {
        World w;
        chargePit(w);
        EntityManager entities(w, 3u, DimId::Overworld);
        TntSystem tnt(w, entities);
        int changed = 0, destroyed = 0, yields = 0;
        tnt.onBlockChanged = [&](const glm::ivec3&, BlockId) { ++changed; };
        tnt.onBlockDestroyed = [&](const glm::ivec3&, BlockId, uint8_t, bool y) {
            ++destroyed;
            yields += y;
        };
        w.setBlock(0, 63, 0, s.id);
        w.setBlock(1, 63, 0, BlockId::Tnt);
        Player p;
        p.mode = GameMode::Survival;
        p.pos = {5.5f, 63.0f, 2.5f};
        const bool lit = tnt.ignite({0, 63, 0}, -1.0f);
        int steps = 0;
        for (; steps < 400 && (steps < 2 || tnt.activeCount() > 0); ++steps)
            tnt.update(p, 0.05f);
        const BlastReport& r = tnt.lastBlast();
        out << "charge " << s.name << " lit " << lit << " steps " << steps << " reach " << dynFigure(r.reach)
            << " conf " << dynFigure(r.confinement) << " kg " << dynFigure(r.chargeKg) << " sub " << r.submerged
            << " rays " << r.rays << " destroyed " << r.destroyed << " ejected " << r.ejected << " yielded "
            << r.yielded << " chained " << r.chained << " edits " << changed << "/" << destroyed << "/" << yields
            << " player " << dynVec(p.pos) << " v" << dynVec(p.vel) << " hp " << dynFigure(p.health) << " shake "
            << dynFigure(tnt.cameraShake()) << "\n";
        int shown = 0;
        for (const Entity& e : entities.entities())
            if (e.alive && shown++ < 5)
                out << "   e" << int(e.type) << " " << dynVec(e.pos) << " item " << e.itemId << "\n";
        blockCensus(out, w);
    }
    testsupport::expectMatchesRecord("charge_pit", out.str());
}

TEST(BlastRecords, EveryBlocksResistanceFloraGroupAndFireRow)
{
    BlockRegistry::init();
    std::ostringstream out;
    for (int i = 0; i < kBlockCount; ++i) {
        const BlockId b = static_cast<BlockId>(i);
        out << i << " res " << BlastPhysics::resistance(b) << " unb " << BlastPhysics::unbreakable(b) << " turf "
            << Flora::isTurf(b) << " soil " << int(Flora::soilOf(b)) << " fl " << Flora::isFlower(b)
            << Flora::isGroundCover(b) << Flora::isRootedPlant(b) << " on ";
        for (BlockId g : {BlockId::Grass, BlockId::Dirt, BlockId::Sand, BlockId::Water, BlockId::Stone,
                          BlockId::LeavesOak, BlockId::Air})
            out << Flora::canStandOn(b, g);
        out << " drops";
        for (const auto& [item, n] : Flora::looseDrops(b, 12345u))
            out << " " << item << "x" << n;
        out << "\n";
    }
    for (int biome = 0; biome <= 58; ++biome) {
        out << "biome " << biome << ":";
        for (uint32_t roll = 0; roll < 100; roll += 7)
            out << " " << int(Flora::pickFlower(static_cast<Biome>(biome), roll)) << "/"
                << int(Flora::pickGroundCover(static_cast<Biome>(biome), roll));
        for (float t : {0.0f, 0.3f, 0.7f, 0.999f})
            out << " p" << int(Flora::patchFlower(static_cast<Biome>(biome), t));
        out << "\n";
    }
    out << "hash " << Flora::spatialHash(1, 2, 3, 4) << " " << Flora::spatialHash(-1, 2, -3, 4) << " "
        << Flora::spatialHash(3, 2, 1, 4) << "\n";
    out << "pressure";
    for (float d : {0.5f, 2.0f, 6.0f, 20.0f})
        out << " " << dynFigure(BlastPhysics::overpressureKPa(d, 4.0f));
    for (float reach : {1.0f, 4.0f, 12.0f})
        out << " kg" << dynFigure(BlastPhysics::chargeKgFor(reach));
    for (float d : {0.0f, 2.0f, 5.0f, 7.0f, 9.0f})
        out << " harm" << dynFigure(BlastPhysics::harmFraction(d, 7.0f));
    out << "\n";
    for (int k = 0; k < static_cast<int>(EntityType::COUNT); ++k)
        out << isFireImmune(static_cast<EntityType>(k));
    out << "\n";
    testsupport::expectMatchesRecord("block_dynamics_rows", out.str());
}

TEST(BlastRecords, AFireLooseInAWoodAndAPlotLeftToGrow)
{
    BlockRegistry::init();
    std::ostringstream out;
    {
        World w;
        for (int z = -12; z <= 12; ++z)
            for (int x = -12; x <= 12; ++x) {
                w.setBlock(x, 63, z, BlockId::Grass);
                w.setBlock(x, 64, z, (x * 3 + z * 5) % 7 == 0 ? BlockId::WoodOak : BlockId::Planks);
                if ((x + z) % 2 == 0 && x != 6)
                    w.setBlock(x, 65, z, BlockId::LeavesOak);
            }
        for (int z = -3; z <= 3; ++z)
            w.setBlock(-5, 64, z, BlockId::Water);
        w.setBlock(0, 65, 1, BlockId::Air);
        FireSystem fire(w, 11u);
        std::map<int, int> changes;
        fire.onBlockChanged = [&](const glm::ivec3&, BlockId b, uint8_t) { ++changes[int(b)]; };
        fire.setFireBlock({0, 65, 1}, BlockId::Fire, 0, 0.0);
        fire.scheduleAround({0, 65, 1}, 0.0);
        for (int i = 1; i <= 40; ++i) {
            const int n = fire.tick(0.5 * i, i > 30);
            if (i % 5 == 0) {
                int burning = 0;
                long long where = 0;
                for (int z = -12; z <= 12; ++z)
                    for (int x = -12; x <= 12; ++x)
                        for (int y = 64; y <= 67; ++y)
                            if (w.getBlock(x, y, z) == BlockId::Fire) {
                                ++burning;
                                where += (x + 13) * 31LL + (y - 60) * 7LL + (z + 13) * 1009LL;
                            }
                out << "fire t" << i << " handled " << n << " burning " << burning << " at " << where
                    << " pending " << fire.pending() << " changes";
                for (const auto& [b, c] : changes)
                    out << " " << b << "x" << c;
                out << "\n";
            }
        }
    }
    {
        World w;
        for (int z = 0; z < 32; ++z)
            for (int x = 0; x < 32; ++x) {
                w.setBlock(x, 9, z, BlockId::Stone);
                w.setBlock(x, 10, z, (x / 4 + z / 4) % 3 == 0 ? BlockId::Dirt : BlockId::Grass);
            }
        for (int i = 0; i < 6; ++i) {
            w.setBlock(3 + 4 * i, 10, 20, BlockId::TilledSakuraGrass);
            w.setBlockWithState(3 + 4 * i, 11, 20, BlockId::BerrySapling, 0);
        }
        w.setBlock(16, 11, 16, BlockId::Stone);
        for (const ChunkPos& p : w.loadedKeys()) {
            w.getChunk(p)->computeHeightmap();
            w.getChunk(p)->setState(Chunk::State::Stitched);
        }
        FloraSystem f;
        f.rng = FloraSystem::seedFor(77u);
        Flora::TickOutput o;
        for (int i = 1; i <= 6000; ++i) {
            o.clear();
            f.tick(w, {{0, 0}, {1, 1}}, 1, 0.05f, {}, o);
            for (const Flora::Edit& e : o.edits)
                if (w.getBlock(e.pos.x, e.pos.y, e.pos.z) == e.expect)
                    w.setBlock(e.pos.x, e.pos.y, e.pos.z, e.block);
            for (const auto& [pos, stage] : o.cropGrown)
                w.setBlockState(pos.x, pos.y, pos.z, stage);
            for (const auto& [pos, sapling] : o.readyTrees)
                if (w.getBlock(pos.x, pos.y, pos.z) == sapling)
                    w.setBlock(pos.x, pos.y, pos.z, BlockId::WoodOak);
            if (i % 1000 == 0) {
                std::map<int, int> count;
                long long where = 0;
                for (int z = 0; z < 32; ++z)
                    for (int x = 0; x < 32; ++x)
                        for (int y = 10; y <= 11; ++y) {
                            const BlockId b = w.getBlock(x, y, z);
                            ++count[int(b)];
                            if (b != BlockId::Grass && b != BlockId::Air)
                                where += x * 31LL + y * 7LL + z * 1009LL + int(b) + w.getBlockState(x, y, z);
                        }
                out << "flora t" << i << " queued " << f.queued() << " rng " << f.rng;
                for (const auto& [b, c] : count)
                    out << " " << b << "x" << c;
                out << " at " << where << "\n";
            }
        }
    }
    testsupport::expectMatchesRecord("fire_and_flora_runs", out.str());
}
