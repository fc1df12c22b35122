// Places of the themed worlds: the school's double doors in every facing and
// every broken shape, the sewer floor under a player, which island owns each
// cell of the Latte map, and which dimension each id stands for.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "dimension/ScatlingSystem.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "server/DimensionTable.h"
#include "world/machines/VoroRadeveve.h"
#include "world/DimId.h"
#include "world/gen/WorldGen.h"
#include "support/RecordedText.h"
#include "support/TempDir.h"
#include "world/ChunkManager.h"
#include "world/World.h"
#include "world/themed/GatewayFrames.h"
#include "world/themed/LatteIslands.h"
#include "world/themed/SchoolDoor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

struct DoorCase {
    const char* name;
    BlockId lower;
    uint8_t lowerState;
    BlockId upper;
    uint8_t upperState;
    bool hitUpper;
    bool open;
};

TEST(ThemedPlaces, SchoolDoorOpensAndClosesBothHalvesOrNothing)
{
    BlockRegistry::init();
    using SchoolDoor::kOpen;
    using SchoolDoor::kUpper;
    constexpr BlockId D = BlockId::ZodazedSchoolDoor;
    std::vector<DoorCase> cases;
    for (uint8_t facing = 0; facing < 4; ++facing)
        for (int hit = 0; hit < 2; ++hit)
            for (int open = 0; open < 2; ++open)
                cases.push_back({"whole", D, static_cast<uint8_t>(facing | (open ? 0 : kOpen)), D,
                                 static_cast<uint8_t>(facing | kUpper | (open ? 0 : kOpen)), hit != 0, open != 0});
    const DoorCase broken[] = {
        {"no upper half", D, 1, BlockId::Air, 0, false, true},
        {"stone above", D, 1, BlockId::Stone, kUpper | 1, false, true},
        {"two lower halves", D, 1, D, 1, false, true},
        {"upper hit over an upper", D, kUpper | 1, D, kUpper | 1, true, true},
        {"facings differ", D, 1, D, kUpper | 2, false, true},
        {"facings differ from above", D, 2, D, kUpper | 1, true, true},
        {"not a door", BlockId::Stone, 0, D, kUpper, false, true},
        {"already open", D, kOpen | 3, D, kUpper | kOpen | 3, false, true},
        {"already shut", D, 3, D, kUpper | 3, true, false},
    };
    cases.insert(cases.end(), std::begin(broken), std::end(broken));
    std::string text;
    const glm::ivec3 base{2, 70, -3};
    for (const DoorCase& k : cases) {
        World w;
        w.setBlockWithState(base.x, base.y, base.z, k.lower, k.lowerState);
        w.setBlockWithState(base.x, base.y + 1, base.z, k.upper, k.upperState);
        std::string writes;
        const bool done = SchoolDoor::setOpen(w, base + glm::ivec3(0, k.hitUpper ? 1 : 0, 0), k.open,
                                              [&](const glm::ivec3& c, BlockId b, uint8_t s) {
                                                  writes += " " + std::to_string(c.y - base.y) + ":" +
                                                            std::to_string(static_cast<int>(b)) + "/" +
                                                            std::to_string(s);
                                              });
        text += std::string(k.name) + " " + std::to_string(k.lowerState) + "/" + std::to_string(k.upperState) +
                (k.hitUpper ? " from above" : " from below") + (k.open ? " open" : " shut") + ": " +
                std::to_string(done) + " now " + std::to_string(w.getBlockState(base.x, base.y, base.z)) + "/" +
                std::to_string(w.getBlockState(base.x, base.y + 1, base.z)) + " writes" + (writes.empty() ? " -" : writes) +
                "\n";
    }
    // Without a listener the door still moves.
    World w;
    w.setBlockWithState(0, 64, 0, D, 2);
    w.setBlockWithState(0, 65, 0, D, kUpper | 2);
    text += "unheard " + std::to_string(SchoolDoor::setOpen(w, {0, 65, 0}, true, nullptr)) + " " +
            std::to_string(w.getBlockState(0, 64, 0)) + "/" + std::to_string(w.getBlockState(0, 65, 0)) + "\n";
    testsupport::expectMatchesRecord("school_door_states", text);
}

// Each cell of the map, read at its centre block, belongs to the island whose
// label is nearest on its own landmass; every label finds its shore cell.
TEST(ThemedPlaces, LatteMapCellsOwnedByEachIsland)
{
    const latte::MapBounds b = latte::mapBounds();
    std::map<std::string, int> cells;
    int none = 0;
    uint64_t sequence = testsupport::kRecordHashStart;
    for (int z = b.minZ + 4; z < b.maxZ; z += 8)
        for (int x = b.minX + 4; x < b.maxX; x += 8) {
            const char* name = latte::islandNameAt(x, z);
            const int8_t index = static_cast<int8_t>(name == nullptr ? -1 : latte::labelIndex(name));
            sequence = testsupport::recordHash(&index, 1, sequence);
            if (name == nullptr)
                ++none;
            else
                ++cells[name];
        }
    std::string text = "bounds " + std::to_string(b.minX) + "," + std::to_string(b.minZ) + " " +
                       std::to_string(b.maxX) + "," + std::to_string(b.maxZ) + " unnamed " + std::to_string(none) +
                       " order " + std::to_string(sequence) + "\n";
    for (int i = 0; i < latte::islandCount(); ++i) {
        const glm::ivec2 l = latte::islandLabelBlock(i);
        const char* at = latte::islandNameAt(l.x, l.y);
        text += std::to_string(i) + " " + latte::islandName(i) + " label " + std::to_string(l.x) + "," +
                std::to_string(l.y) + " names " + (at != nullptr ? at : "-") + " cells " +
                std::to_string(cells[latte::islandName(i)]) + "\n";
    }
    testsupport::expectMatchesRecord("latte_island_cells", text);
}

// What the sewer floor does to a player standing on it, for each mode: a belt
// pushes along its facing, a compactor bites at most once in 0.65 s, a popcorn
// geyser throws a kernel at most once in 4 s.
TEST(ThemedPlaces, SewerFloorPushesBitesAndPopsByMode)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::string text;
    const auto fixed = [](float v) {
        char b[24];
        std::snprintf(b, sizeof b, "%.3f", static_cast<double>(v));
        return std::string(b);
    };
    for (const GameMode mode : {GameMode::Survival, GameMode::Creative, GameMode::Spectator}) {
        text += "mode " + std::to_string(static_cast<int>(mode)) + "\n belts";
        for (uint8_t facing = 0; facing < 8; ++facing) {
            World world;
            WorldGen gen{77u, GenMode::Poop};
            EntityManager entities{world, 77u, DimId::Poop};
            ScatlingSystem sea{world, entities, gen, 0x5CA771E5u};
            Player player;
            Inventory inventory;
            world.setBlockWithState(4, 63, 4, BlockId::Conveyor, facing);
            player.mode = mode;
            player.pos = glm::vec3(4.5f, 64.0f, 4.5f);
            player.vel = glm::vec3(0.0f);
            sea.applyMotion(5.0, 0.1f, player, inventory);
            text += " " + fixed(player.vel.x) + "," + fixed(player.vel.z);
        }
        for (const BlockId where : {BlockId::GarbageCompactor, BlockId::PopcornGeyser}) {
            for (const int inside : {0, 1}) {
                if (where == BlockId::PopcornGeyser && inside == 1)
                    continue;
                World world;
                WorldGen gen{77u, GenMode::Poop};
                EntityManager entities{world, 77u, DimId::Poop};
                ScatlingSystem sea{world, entities, gen, 0x5CA771E5u};
                Player player;
                Inventory inventory;
                world.setBlock(4, inside ? 64 : 63, 4, where);
                player.mode = mode;
                player.pos = glm::vec3(4.5f, 64.0f, 4.5f);
                std::string bites;
                sea.hurtHook = [&](float damage, const glm::vec3& at) {
                    bites += " " + fixed(damage) + "@" + fixed(at.x) + "," + fixed(at.y) + "," + fixed(at.z);
                };
                std::string times;
                for (const double t : {10.0, 10.6, 10.7, 11.3, 11.4, 13.0, 14.0, 14.1, 18.2}) {
                    const size_t before = entities.entities().size() + entities.pending().size();
                    player.pos = glm::vec3(4.5f, 64.0f, 4.5f);
                    player.vel = glm::vec3(0.0f);
                    player.onGround = true;
                    sea.applyMotion(t, 0.05f, player, inventory);
                    if (entities.entities().size() + entities.pending().size() != before)
                        times += " drop@" + fixed(static_cast<float>(t));
                    if (player.vel.y > 1.0f)
                        times += " lift@" + fixed(static_cast<float>(t));
                }
                text += "\n " + std::string(where == BlockId::GarbageCompactor ? "compactor" : "popcorn") +
                        (inside ? " inside" : " under") + ":" + (bites.empty() ? " no bites" : bites) +
                        (times.empty() ? " -" : times);
            }
        }
        text += "\n";
    }
    testsupport::expectMatchesRecord("sewer_floor_effects", text);
}

// Which dimension each id reads as current, with and without a held pocket and
// a running dungeon, what get-or-create hands out for them, and each one's
// instance number.
TEST(DimensionTableViews, CurrentDimensionAndInstanceForEveryId)
{
    BlockRegistry::init();
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    const SuperflatConfig flat;
    const std::filesystem::path folder = testsupport::freshTempDir("tevak2_dimtable");
    DimensionTable t{slots, runs, level, 7u, folder.string(), GenMode::Overworld, flat, DimId::Overworld, false, {}, {}};
    std::string text = "wired";
    t.wire = [&](DimId d) { text += " " + std::to_string(static_cast<int>(d)); };
    for (const DimId d : {DimId::Overworld, DimId::Inferno, DimId::Dungeon, DimId::JorvPocket, DimId::Overworld})
        getOrCreateDimension(t, d, false);
    Dimension pocket(DimId::JorvPocket, 99u, "", false, GenMode::Overworld, flat);
    const auto dungeon = std::make_shared<Dimension>(DimId::Dungeon, 5u, "", false, GenMode::Overworld, flat);
    const auto name = [&](const Dimension* d) -> std::string {
        if (d == nullptr)
            return "null";
        if (d == &pocket)
            return "pocket";
        if (d == dungeon.get())
            return "run";
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i].get() == d)
                return "slot" + std::to_string(i);
        return "other";
    };
    const auto walk = [&](const char* label) {
        text += std::string("\n") + label + ":";
        for (int id = 0; id <= kDimCount + 1; ++id) {
            t.activeDim = static_cast<DimId>(id);
            text += " " + std::to_string(id) + "=" + name(currentDimension(t));
        }
    };
    walk("alone");
    runs.pocket = &pocket;
    runs.dungeonRun = dungeon;
    runs.dungeonGroup = 42;
    walk("held");
    text += "\nmade:";
    for (const DimId active : {DimId::Overworld, DimId::Dungeon}) {
        t.activeDim = active;
        for (const int id : {0, 10, 13, 15, 40})
            text += " " + std::to_string(static_cast<int>(active)) + "/" + std::to_string(id) + "=" +
                    name(getOrCreateDimension(t, static_cast<DimId>(id), false));
    }
    text += "\ninstance: run " + std::to_string(dimensionInstanceId(runs, *dungeon)) + " dungeon slot " +
            std::to_string(dimensionInstanceId(runs, *slots[10])) + " pocket " +
            std::to_string(dimensionInstanceId(runs, pocket)) + " pocket slot " +
            std::to_string(dimensionInstanceId(runs, *slots[13]) == slots[13]->seed) + " overworld " +
            std::to_string(dimensionInstanceId(runs, *slots[0])) + " inferno " +
            std::to_string(dimensionInstanceId(runs, *slots[1]));
    runs.dungeonGroup = 0;
    text += " run without a group " + std::to_string(dimensionInstanceId(runs, *dungeon));

    LevelData fresh;
    const uint32_t first = levelPocketAddress(fresh, 7u);
    const uint32_t again = levelPocketAddress(fresh, 8u);
    LevelData kept;
    kept.jorvPocketSerial = 3;
    kept.jorvPocketSeed = 1234;
    text += "\naddress: fresh serial " + std::to_string(fresh.jorvPocketSerial) + " nonzero " +
            std::to_string(first != 0) + " kept " + std::to_string(again == first) + " preset " +
            std::to_string(levelPocketAddress(kept, 7u)) + " serial " + std::to_string(kept.jorvPocketSerial) +
            " table pocket " + std::to_string(slots[13]->seed == level.jorvPocketSeed) + " pocket keeps files " +
            std::to_string(!slots[13]->statePath.empty()) + "\n";
    // Only a table that keeps files gives its dimensions region files, and never the dungeon.
    std::array<std::unique_ptr<Dimension>, kDimCount> saving;
    DimensionTable files{saving, runs, level, 7u, folder.string(), GenMode::Overworld, flat, DimId::Overworld, true,
                         {}, {}};
    text += "region files: without";
    for (const size_t i : {size_t{0}, size_t{1}, size_t{10}})
        text += " " + std::to_string(slots[i]->cm->regions != nullptr);
    text += " with";
    for (const DimId d : {DimId::Overworld, DimId::Inferno, DimId::Dungeon})
        text += " " + std::to_string(getOrCreateDimension(files, d, false)->cm->regions != nullptr);
    text += "\n";
    for (auto& d : saving)
        d.reset();
    for (auto& d : slots)
        d.reset();
    std::filesystem::remove_all(folder);
    testsupport::expectMatchesRecord("dimension_table_views", text);
}

// A level left inside a dungeon run reopens it on load, with the run's chests
// back in it; any other level, or a run that cannot reopen, changes nothing.
TEST(DimensionTableViews, ASavedDungeonRunReopensOnlyWhenLeftInIt)
{
    BlockRegistry::init();
    const SuperflatConfig flat;
    std::string text;
    for (int k = 0; k < 4; ++k) {
        std::array<std::unique_ptr<Dimension>, kDimCount> slots;
        DimensionRuns runs;
        LevelData level;
        level.activeDim = static_cast<int32_t>(k == 0 ? DimId::Overworld : DimId::Dungeon);
        level.dungeonResumeValid = k != 1;
        level.dungeonElement = 3;
        level.dungeonSeed = 77u;
        level.dungeonInstanceId = k == 2 ? "short" : "ABCDEFGHJKLMNPQRSTUV";
        level.dungeonSourceX = 12;
        level.dungeonSourceY = 61;
        level.dungeonSourceZ = -4;
        LevelData::Chest inRun{static_cast<int32_t>(DimId::Dungeon), 3, 61, 5, {}};
        inRun.slots[2] = ItemStack(items::Coal, 9);
        LevelData::Chest outside{0, 3, 61, 6, {}};
        outside.slots[0] = ItemStack(items::Coal, 1);
        level.chests = {inRun, outside};
        DimensionTable t{slots, runs, level, 7u, "", GenMode::Overworld, flat, DimId::Overworld, false, {}, {}};
        VoroRadeveve dungeons;
        std::string wired = "-";
        const bool reopened = restoreDungeonRun(t, dungeons, [&](const std::shared_ptr<Dimension>& d, uint32_t id) {
            wired = std::to_string(static_cast<int>(d->id)) + "/" + std::to_string(id);
        });
        text += "case " + std::to_string(k) + ": " + std::to_string(reopened) + " active " +
                std::to_string(static_cast<int>(t.activeDim)) + " group " + std::to_string(runs.dungeonGroup) +
                " wired " + wired + " open " + std::to_string(dungeons.openRunIds().size());
        if (runs.dungeonRun) {
            const ContainerStore::Slots* a = runs.dungeonRun->containers.get({3, 61, 5});
            text += " chest " + (a != nullptr ? std::to_string((*a)[2].count) : std::string("none")) + " other " +
                    std::to_string(runs.dungeonRun->containers.get({3, 61, 6}) != nullptr);
        }
        text += "\n";
    }
    testsupport::expectMatchesRecord("dungeon_run_reopen", text);
}

// Every event the sea reports, with its announce flag and place: the tide
// turning, the vents opening and closing, and a ridden dredging raft's hauls,
// at most one in fourteen seconds.
TEST(ThemedPlaces, SeaEventsWithTheirAnnounceFlagsAndPlaces)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const auto fixed = [](double v) {
        char b[24];
        std::snprintf(b, sizeof b, "%.2f", v);
        return std::string(b);
    };
    World world;
    WorldGen gen{77u, GenMode::Poop};
    EntityManager entities{world, 77u, DimId::Poop};
    ScatlingSystem sea{world, entities, gen, 0x5CA771E5u};
    Player player;
    Inventory inventory;
    player.mode = GameMode::Survival;
    player.pos = glm::vec3(-300.5f, 90.0f, -300.5f);
    std::string text;
    double now = 0.0;
    sea.eventHook = [&](ScatlingSystem::Event ev, bool announce, const glm::vec3& at) {
        text += fixed(now) + " event " + std::to_string(static_cast<int>(ev)) + " announce " +
                std::to_string(announce) + " at " + fixed(at.x) + "," + fixed(at.y) + "," + fixed(at.z) + "\n";
    };
    for (int i = 0; i <= 240; ++i) {
        now = 0.5 * i;
        sea.tick(now, 0.05f, player, inventory);
    }
    for (int z = 38; z <= 42; ++z)
        for (int x = 38; x <= 42; ++x)
            world.setBlock(x, 62, z, BlockId::WateryStool);
    Entity& raft = entities.spawn(EntityType::ScatlingRaft, {40.5f, 62.5f, 40.5f});
    raft.variant = 32;
    raft.vel = glm::vec3(0.0f);
    raft.ridden = true;
    for (const double t : {200.0, 200.1, 213.9, 214.1, 228.0, 228.2}) {
        now = t;
        sea.applyMotion(t, 0.05f, player, inventory);
    }
    text += "dredged " + std::to_string(sea.dredgeCount()) + "\n";
    testsupport::expectMatchesRecord("sea_events", text);
}

// A gateway frame needs every cell of its ring, the four corners too, in
// either plane and for both kinds; one cell missing anywhere finds nothing.
TEST(ThemedPlaces, GatewayFramesNeedEveryRingCellCornersIncluded)
{
    BlockRegistry::init();
    struct Kind {
        BlockId frame;
        std::vector<glm::ivec3> (*find)(const World&, const glm::ivec3&);
    };
    const Kind kinds[] = {{BlockId::BlockOfLapisLazuli, zodazedPortalInterior},
                          {BlockId::Lumenite, cirrusPortalInterior}};
    constexpr int w = 2, h = 3;
    const glm::ivec3 origin{4, 65, -6};
    for (const Kind& k : kinds)
        for (const glm::ivec3 across : {glm::ivec3(1, 0, 0), glm::ivec3(0, 0, 1)}) {
            std::vector<glm::ivec3> ring;
            for (int col = -1; col <= w; ++col)
                for (int row = -1; row <= h; ++row)
                    if (col == -1 || col == w || row == -1 || row == h)
                        ring.push_back(origin + across * col + glm::ivec3(0, row, 0));
            for (int gone = -1; gone < static_cast<int>(ring.size()); ++gone) {
                World world;
                for (int i = 0; i < static_cast<int>(ring.size()); ++i)
                    if (i != gone)
                        world.setBlock(ring[static_cast<size_t>(i)].x, ring[static_cast<size_t>(i)].y,
                                       ring[static_cast<size_t>(i)].z, k.frame);
                const std::vector<glm::ivec3> cells = k.find(world, origin + glm::ivec3(0, 1, 0));
                EXPECT_EQ(cells.size(), gone < 0 ? size_t{w * h} : size_t{0})
                    << static_cast<int>(k.frame) << " across " << across.x << " without ring cell " << gone;
            }
            // The opening may hold air, water or its own portal, nothing else.
            for (const BlockId fill : {BlockId::Water, BlockId::Stone}) {
                World world;
                for (const glm::ivec3& c : ring)
                    world.setBlock(c.x, c.y, c.z, k.frame);
                const glm::ivec3 top = origin + across * (w - 1) + glm::ivec3(0, h - 1, 0);
                world.setBlock(top.x, top.y, top.z, fill);
                EXPECT_EQ(k.find(world, origin).size(), fill == BlockId::Water ? size_t{w * h} : size_t{0})
                    << static_cast<int>(k.frame) << " across " << across.x << " filled " << static_cast<int>(fill);
            }
        }
}

} // namespace
} // namespace tevak2
