// The spawn tables read at every roll, both ends and one past each, and what
// a run of spawn passes raises on each ground of each dimension by day and by
// night at each difficulty, held against their records.

#include "support/EntityTestWorld.h"
#include "support/RecordedText.h"

#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace tevak2 {
namespace {

using EM = EntityManager;

TEST(SpawnRecords, EveryRollOfEveryTable)
{
    // All the answers go into one text compared at the end, so the order and range of these loops
    // are the record's format. Changing either changes the record even when no table has changed.
    std::ostringstream out;
    // For a table rolled 0 to 99 this reaches two values past each end, so the answer to a roll
    // outside the table is held too.
    for (int roll = -2; roll <= 101; ++roll) {
        out << roll << ":";
        for (int sub = -1; sub <= 5; ++sub)
            out << " " << int(EM::surfacePassiveSpawnForRoll(roll, sub));
        // Four columns for the two flags, with g changing fastest: neither, g alone, t alone,
        // both.
        for (int t = 0; t < 2; ++t)
            for (int g = 0; g < 2; ++g)
                out << " o" << int(EM::ohioSpawnForRoll(t, g, roll));
        out << " i" << int(EM::infernoHostileSpawnForRoll(roll)) << " r" << int(EM::revavAriSpawnForRoll(false, roll))
            << "/" << int(EM::revavAriSpawnForRoll(true, roll)) << " j" << int(EM::jadeSpawnForRoll(roll)) << " p"
            << int(EM::poopSpawnForRoll(roll)) << " w";
        // The bound is a plain 15, not the kDimCount used further down, so the width of these
        // lines does not follow the number of dimensions.
        for (int d = 0; d <= 15; ++d) {
            const DimId dim = static_cast<DimId>(d);
            // Seven answers run together for each dimension. The last three are one question asked
            // with the RedCap biome and a true flag, then with the biome changed, then with the
            // flag changed, so each condition shows by itself.
            out << EM::isBuffaloSpawnCandidate(dim, Biome::Plains, false, roll)
                << EM::isBoilerBotSpawnCandidate(dim, Biome::Plains, false, roll)
                << EM::isRetroPhoneSpawnCandidate(dim, roll) << EM::isOrielSpawnCandidate(dim, roll)
                << EM::isRedcapSecondmanRiderSpawn(dim, Biome::RedCap, true, roll)
                << EM::isRedcapSecondmanRiderSpawn(dim, Biome::Plains, true, roll)
                << EM::isRedcapSecondmanRiderSpawn(dim, Biome::RedCap, false, roll);
        }
        out << "\n";
    }
    // Twelve numbers to a biome: six subs at roll 19, then the same six at roll 20.
    for (int b = 0; b <= 58; ++b) {
        out << "biome " << b << ":";
        for (int roll : {19, 20})
            for (int sub = 0; sub <= 5; ++sub)
                out << " " << int(EM::surfacePassiveSpawnForBiome(static_cast<Biome>(b), roll, sub));
        out << "\n";
    }
    for (int d = 0; d <= 15; ++d) {
        out << "dim " << d << ":";
        for (int cold = 0; cold < 2; ++cold)
            for (uint32_t h = 0; h < 12; ++h)
                out << " " << int(EM::spawnerMobForDimension(static_cast<DimId>(d), cold, h));
        // Three answers for each summons: the right altar with the right item, plain stone with
        // the right item, and the right altar with a diamond.
        out << " alt " << EM::canSummonSleepyStar(static_cast<DimId>(d), BlockId::SleepyStarAltar, items::StarCrystal)
            << EM::canSummonSleepyStar(static_cast<DimId>(d), BlockId::Stone, items::StarCrystal)
            << EM::canSummonSleepyStar(static_cast<DimId>(d), BlockId::SleepyStarAltar, items::Diamond)
            << EM::canSummonHomeroomRaid(static_cast<DimId>(d), BlockId::HomeroomAltar, items::HomeroomRaidActivator)
            << EM::canSummonHomeroomRaid(static_cast<DimId>(d), BlockId::Stone, items::HomeroomRaidActivator)
            << EM::canSummonHomeroomRaid(static_cast<DimId>(d), BlockId::HomeroomAltar, items::Diamond) << "\n";
    }
    // The bound is inclusive, so COUNT itself, one past the last kind, is asked about as well.
    for (int k = 0; k <= static_cast<int>(EntityType::COUNT); ++k) {
        const EntityType t = static_cast<EntityType>(k);
        out << "kind " << k << " dims ";
        for (int d = 0; d < kDimCount; ++d)
            out << EM::canExistInDimension(t, static_cast<DimId>(d));
        out << " jump " << EM::canStepJump(t) << " shot " << EM::initialProjectileCooldown(t) << "\n";
    }
    // Running two past kAnchorScaleCap puts the values at the cap and just beyond it side by side
    // in the record.
    for (uint64_t anchors = 0; anchors <= EM::kAnchorScaleCap + 2; ++anchors)
        out << "anchors " << anchors << " " << EM::spawnAttemptInterval(false, anchors) << " "
            << EM::spawnAttemptInterval(true, anchors) << " " << EM::mobBudget(false, anchors) << " "
            << EM::mobBudget(true, anchors) << "\n";
    // Sixteen digits to a line: four block light levels, each by day and then night, with allowed
    // changing fastest.
    for (int sky = 0; sky <= 15; ++sky) {
        out << "sky " << sky << ":";
        for (int block = 6; block <= 9; ++block)
            for (int night = 0; night < 2; ++night)
                for (int allowed = 0; allowed < 2; ++allowed)
                    out << EM::isDarkSpawnSpot(sky, block, night, allowed);
        out << "\n";
    }
    for (BlockId g : {BlockId::OhioGrass, BlockId::CursedDirt, BlockId::CursedMemeBlock,
                      BlockId::UltraDankDeepfriedMemeBlock, BlockId::OhioCavestone, BlockId::OhioMemeOre,
                      BlockId::Grass, BlockId::Stone}) {
        out << "ohio ground " << int(g) << ":";
        for (int o = 0; o < 2; ++o)
            for (int dark = 0; dark < 2; ++dark)
                for (int allowed = 0; allowed < 2; ++allowed)
                    out << EM::isOhioToskoSpawnCandidate(o, g, dark, allowed);
        out << "\n";
    }
    testsupport::expectMatchesRecord("spawn_tables", out.str());
}

TEST(SpawnRecords, WhatSpawnPassesRaiseOnEachGround)
{
    testsupport::initBlockTables();
    std::ostringstream out;
    const BlockId grounds[] = {BlockId::Grass,     BlockId::Sand,         BlockId::Stone,
                               BlockId::Snow,      BlockId::OhioGrass,    BlockId::CursedDirt,
                               BlockId::PurpleIce, BlockId::WateryStool,  BlockId::ZodazedTurf,
                               BlockId::MatchaFoam, BlockId::PistachioFoam, BlockId::Ice};
    for (int d = 0; d < kDimCount; ++d)
        for (BlockId ground : grounds) {
            World world;
            // The fill takes in both corners, so the ground laid next replaces the stone in row 63
            // and adds row 64. The player at 65 stands on it.
            testsupport::fillCells(world, {-56, 60, -56}, {56, 63, 56}, BlockId::Stone);
            testsupport::fillCells(world, {-56, 63, -56}, {56, 64, 56}, ground);
            // A pool 11 blocks square set into the top row, with the ground still under it at row
            // 63, so passes have open water within the floor.
            testsupport::fillCells(world, {-30, 64, 20}, {-20, 64, 30}, BlockId::Water);
            testsupport::markGenerated(world);
            for (int night = 0; night < 2; ++night)
                for (Difficulty diff : {Difficulty::Peaceful, Difficulty::Normal, Difficulty::Nightmare}) {
                    Player player;
                    player.pos = {0.5f, 65.0f, 0.5f};
                    player.syncCamera();
                    // The seed depends on the dimension and nothing else. Within a dimension, each
                    // ground, time and difficulty starts from the same seed, so differing lines
                    // come from the conditions and not from another seed.
                    EntityManager m(world, 0x51A7u + d * 31u, static_cast<DimId>(d));
                    m.difficulty = static_cast<uint8_t>(diff);
                    // An ordered map, so the kinds are written in the same order on every run.
                    std::map<int, int> raised;
                    // A checksum of where mobs came up. The unequal weights make swapping x and z
                    // show: a mob at (10.5, 65, -4.5) adds 325, while one at (-4.5, 65, 10.5) adds
                    // 385. Each sum is cut to a whole number before it is added.
                    long long where = 0;
                    for (int i = 1; i <= 40; ++i) {
                        // The clock moves on by 10 each pass, so a wait between attempts shorter
                        // than that has run out.
                        m.trySpawn(player, 10.0 * i, night);
                        for (const Entity& e : m.entities()) {
                            ++raised[int(e.type)];
                            where += static_cast<long long>(e.pos.x * 3.0f + e.pos.y * 5.0f + e.pos.z * 7.0f);
                        }
                        // Emptied after each pass, so no mob is counted twice and earlier ones do
                        // not use up room for later ones.
                        m.mutableEntities().clear();
                    }
                    // A setting that raised nothing writes no line, so a line that appears or
                    // vanishes is itself a difference from the record.
                    if (raised.empty())
                        continue;
                    out << "dim " << d << " ground " << int(ground) << (night ? " night" : " day") << " diff "
                        << int(diff) << ":";
                    for (const auto& [kind, n] : raised)
                        out << " " << kind << "x" << n;
                    out << " at " << where << "\n";
                }
        }
    // The sewer raises its residents from a stool floor two deep at row 61 or
    // below; on the half of the floor without one an attempt moves on.
    for (int night = 0; night < 2; ++night)
        for (Difficulty diff : {Difficulty::Peaceful, Difficulty::Normal, Difficulty::Nightmare}) {
            // Stone fills rows 50 to 61, then stool replaces rows 60 and 61 from x = 0 eastward.
            // The player stands at the edge between the halves, so attempts can fall on either
            // side.
            World world;
            testsupport::fillCells(world, {-56, 50, -56}, {56, 61, 56}, BlockId::Stone);
            testsupport::fillCells(world, {0, 60, -56}, {56, 61, 56}, BlockId::WateryStool);
            testsupport::markGenerated(world);
            Player player;
            player.pos = {0.5f, 62.0f, 0.5f};
            player.syncCamera();
            EntityManager m(world, 0x5EB5u, DimId::Poop);
            m.difficulty = static_cast<uint8_t>(diff);
            std::map<int, int> raised;
            // Counts passes that raised something, apart from the mobs themselves: a pass that
            // raises three adds 1 here and 3 to raised.
            int passes = 0;
            for (int i = 1; i <= 40; ++i) {
                m.trySpawn(player, 10.0 * i, night);
                passes += m.entities().empty() ? 0 : 1;
                for (const Entity& e : m.entities())
                    ++raised[int(e.type)];
                m.mutableEntities().clear();
            }
            // Unlike the ground lines above, this is written even when nothing came up, so there
            // is a line for each of the six settings.
            out << "sewer" << (night ? " night" : " day") << " diff " << int(diff) << " passes " << passes << ":";
            for (const auto& [kind, n] : raised)
                out << " " << kind << "x" << n;
            out << "\n";
        }
    testsupport::expectMatchesRecord("spawn_passes", out.str());
}

// The sewer's lord waits on the first stool-floored cell of the rings 18 to 38
// blocks out in steps of four, corner first; a ring between them or past
// them holds none.
TEST(SpawnRecords, TheSewerLordTakesTheFirstStoolRing)
{
    testsupport::initBlockTables();
    // Rings 18, 22, 26, 30, 34 and 38 should hold the lord. 17, 19, 20 and 39 are off the steps,
    // while 14 and 42 keep the spacing of four but lie outside the range.
    for (int r : {14, 17, 18, 19, 20, 22, 26, 30, 34, 38, 39, 42}) {
        SCOPED_TRACE(r);
        World world;
        // A stone floor two deep. The loops below turn a square outline one block wide in its top
        // row to stool, leaving stone inside and outside it.
        testsupport::fillCells(world, {-44, 58, -44}, {44, 59, 44}, BlockId::Stone);
        for (int z = -r; z <= r; ++z)
            for (int x = -r; x <= r; ++x)
                if (std::max(std::abs(x), std::abs(z)) == r)
                    world.setBlock(x, 59, z, BlockId::WateryStool);
        testsupport::markGenerated(world);
        Player player;
        player.pos = {0.5f, 65.0f, 0.5f};
        player.syncCamera();
        EntityManager m(world, 9u, DimId::Poop);
        m.difficulty = static_cast<uint8_t>(Difficulty::Normal);
        // A single pass: the lord has to be there after the first one.
        m.trySpawn(player, 10.0, false);
        const Entity* lord = nullptr;
        for (const Entity& e : m.entities())
            if (e.type == EntityType::SterlingScatlord)
                lord = &e;
        const bool held = r >= 18 && r <= 38 && (r - 18) % 4 == 0;
        ASSERT_EQ(lord != nullptr, held);
        if (lord) {
            // The corner is the one lowest in both x and z: ring 22 puts the lord at (-21.5, 60.7,
            // -21.5), above the stool in row 59.
            EXPECT_EQ(lord->pos, glm::vec3(-r + 0.5f, 60.7f, -r + 0.5f));
        }
    }
}

} // namespace
} // namespace tevak2
