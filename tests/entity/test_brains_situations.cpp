// Every kind, provoked and carrying building stuff, after a player it cannot
// simply walk up to: on a pillar, shut in a stone box, down a pit, and far
// off walking away. Where each mob and what it fires stands, what it has done
// to the player and which cells it dug or built, written twice a run. A step
// of any brain's choice, of the path it takes round a wall, or of the way a
// mob digs, pillars or bridges shows as the rows it moved.

#include "support/EntityTestWorld.h"
#include "support/RecordedText.h"

#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "entity/VillagerLife.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/gen/WorldGen.h"
#include "world/structures/Structures.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// One row of the situations table. playerWalk is a velocity in blocks per second, mobHealth is a
// factor on the health the mob spawned with (0.4 leaves 40%), and difficulty is cast to the
// Difficulty enum.
struct BrainSituation {
    const char* name;
    glm::vec3 player;
    glm::vec3 playerWalk;
    bool night;
    float mobHealth;
    bool provoked;
    uint8_t difficulty;
    // Handed to update as it is. The default lets a row leave it out, so only the row about a
    // player who may not be touched spells it out.
    bool targetable = true;
};

// What one run needs besides its manager. The tests declare the manager after the scene, so it is
// destroyed first, while the world it was built on still exists.
struct BrainScene {
    World world;
    Player player;
    Inventory inventory;
};

// Rounds to hundredths, so 1.2345 is written as 1.23 and smaller differences do not reach the
// record. A tiny negative such as -0.004 becomes negative zero and prints as -0, so a change of
// sign round zero can still alter a row.
float situationRound(float v) { return std::round(v * 100.0f) / 100.0f; }

// Lays the same cells every time for the same number, with nothing random. writeBrainEdits depends
// on that: it builds the scene a second time and takes every difference as something done during
// the run.
void buildBrainSituation(World& w, int which)
{
    // The floor's top layer is y 63, so feet on open ground are at y 64, the height at which the
    // mobs are spawned.
    testsupport::fillCells(w, {-16, 58, -16}, {30, 63, 16}, BlockId::Stone);
    switch (which) {
    case 0: // a pillar three high
        testsupport::fillCells(w, {6, 64, 0}, {6, 66, 0}, BlockId::Stone);
        break;
    case 1: // a closed box round the player, roof and all
        // The block is filled solid and then hollowed, so the order matters. What stays open is 3
        // by 3 and two high, at y 64 and 65, which leaves a roof two cells thick at y 66 and 67.
        testsupport::fillCells(w, {5, 64, -2}, {9, 67, 2}, BlockId::Stone);
        testsupport::fillCells(w, {6, 64, -1}, {8, 65, 1}, BlockId::Air);
        break;
    case 2: // a pit three deep
        // Removes y 61 to 63, so a player at y 61 stands on the pit's floor with three layers of
        // stone, y 58 to 60, still beneath.
        testsupport::fillCells(w, {5, 61, -1}, {8, 63, 1}, BlockId::Air);
        break;
    case 3: // open ground with a low ridge on the way
        testsupport::fillCells(w, {10, 64, -6}, {10, 64, 6}, BlockId::Cobblestone);
        break;
    case 4: // a high wall between, open round its ends
        testsupport::fillCells(w, {5, 64, -5}, {5, 68, 5}, BlockId::Stone);
        break;
    // The crafters' test passes -1 to get this scene, and any number without a case of its own
    // lands here too.
    default: // a tree, a few ores and a crafting table
        testsupport::fillCells(w, {4, 64, 4}, {4, 68, 4}, BlockId::WoodOak);
        testsupport::fillCells(w, {3, 69, 3}, {5, 70, 5}, BlockId::LeavesOak);
        testsupport::fillCells(w, {-5, 64, 3}, {-5, 64, 3}, BlockId::CoalOre);
        testsupport::fillCells(w, {-5, 63, -4}, {-4, 63, -4}, BlockId::IronOre);
        testsupport::fillCells(w, {2, 64, -5}, {2, 64, -5}, BlockId::CraftingTable);
        break;
    }
    testsupport::markGenerated(w);
}

// The cells of the arena round the start that differ between two worlds.
void writeCellChanges(std::ostringstream& out, const World& now, const World& fresh)
{
    // Only the box of x -12 to 14, y 58 to 70 and z -12 to 12 is compared, so a cell changed
    // outside it, for example far out beside a distant player, does not show in the count or the
    // hash.
    int changed = 0;
    // The cells are visited in a fixed order of y, z and x, so the same final changes give the
    // same hash in whatever order the mobs made them.
    uint64_t h = testsupport::kRecordHashStart;
    for (int y = 58; y <= 70; ++y)
        for (int z = -12; z <= 12; ++z)
            for (int x = -12; x <= 14; ++x) {
                const BlockId b = now.getBlock(x, y, z);
                if (b == fresh.getBlock(x, y, z))
                    continue;
                ++changed;
                // Folds the position into one number that is unique within the scanned box: x * 73
                // + z spans from -888 to 1034, less than the 7919 between two layers. The cell 5,
                // 64, 0 gives 365 + 506816 = 507181. Since y is at least 58 the sum is positive,
                // and the cast to unsigned does not wrap.
                const auto at = static_cast<uint32_t>(x * 73 + y * 7919 + z);
                h = testsupport::recordHashValue(h, static_cast<uint64_t>(at));
                // The block now in the cell goes in as well, so digging a cell out and building
                // something else there give different hashes for the same count.
                h = testsupport::recordHashValue(h, static_cast<uint64_t>(b), 2);
            }
    out << " cells " << changed;
    // The hex setting sticks to the stream, so dec is restored after the hash; without it the
    // whole numbers written next would come out in hex.
    if (changed > 0)
        out << " #" << std::hex << h << std::dec;
}

// The cells that now differ from the built scene.
void writeBrainEdits(std::ostringstream& out, const World& now, int which)
{
    // The comparison is with the scene as first built, not with the last record, so the number of
    // changed cells is a running state, and a block placed and later removed again no longer
    // counts.
    World fresh;
    buildBrainSituation(fresh, which);
    writeCellChanges(out, now, fresh);
}

void writeSituationBodies(std::ostringstream& out, const EntityManager& m)
{
    // Rows follow the manager's own list, so a change in the order of its entities shows even when
    // none of them moved. Everything alive in the list is written, which is how things fired by
    // the mobs appear beside the mobs themselves.
    for (const Entity& e : m.entities()) {
        if (!e.alive)
            continue;
        out << "  " << int(e.type) << " at " << situationRound(e.pos.x) << "," << situationRound(e.pos.y) << ","
            << situationRound(e.pos.z) << " v " << situationRound(e.vel.x) << "," << situationRound(e.vel.y) << ","
            << situationRound(e.vel.z) << " hp " << situationRound(e.health) << " yaw " << std::lround(e.yaw)
            << " hold " << e.equipMain << " bag " << e.inventory.size() << (e.angry ? " angry" : "")
            << (e.onGround ? " ground" : "") << "\n";
    }
}

// What the mobs of a scene did through the manager's hooks: hits on the
// player, sounds, chat, blocks broken, cracked and placed, kills and hearts,
// tallied and written at each record point.
struct SceneLog {
    // Keyed by text and kept sorted, so the events are written in a stable order that says nothing
    // about when each one happened.
    std::map<std::string, int> tally;

    // Assigns the hooks outright, replacing any set before. They keep a pointer to this log, so
    // the log must stay where it is and outlive every call that can fire them.
    void attach(EntityManager& m)
    {
        // Each hook below takes its own copy of this small function, because the local one is gone
        // once attach returns and a reference to it would dangle.
        const auto note = [this](const std::string& what) { ++tally[what]; };
        // Damage goes into the key in whole hundredths, so a blow of 2.5 is noted as "hurt 250".
        // Blows of equal size share one entry and blows of different sizes get separate ones.
        m.onPlayerHurt = [note](float d, const glm::vec3&) { note("hurt " + std::to_string(std::lround(d * 100.0f))); };
        m.onPlayerHitUnblockable = [note](float d, const glm::vec3&) {
            note("unblockable " + std::to_string(std::lround(d * 100.0f)));
        };
        m.onMobSound = [note](MobSound s, EntityType t, const glm::vec3&) {
            note("sound " + std::to_string(int(s)) + "/" + std::to_string(int(t)));
        };
        m.onChatLine = [note](const std::string& line) { note("chat " + line); };
        m.onMobBrokeBlock = [note](const glm::ivec3&, BlockId b) { note("broke " + std::to_string(int(b))); };
        m.onMobPlacedBlock = [note](const glm::ivec3&, BlockId b) { note("placed " + std::to_string(int(b))); };
        m.onMobBlockCrack = [note](const glm::ivec3&, BlockId b, float) { note("crack " + std::to_string(int(b))); };
        m.onMobKilled = [note](EntityType t, const glm::vec3&, int killer) {
            note("killed " + std::to_string(int(t)) + " by " + std::to_string(killer));
        };
        m.onAffectionParticles = [note](const glm::vec3&, int n) { note("hearts " + std::to_string(n)); };
        m.onExplosion = [note](const glm::vec3&) { note("explosion"); };
    }

    void write(std::ostringstream& out)
    {
        // With nothing noted, the word "did" is left out as well, so a quiet stretch adds nothing
        // to its row.
        if (tally.empty())
            return;
        out << " did";
        for (const auto& [what, n] : tally)
            out << " [" << what << " x" << n << "]";
        // Cleared after writing, so each record holds only what happened since the one before,
        // while the changed cells beside it are counted from the start.
        tally.clear();
    }
};

void runSituation(std::ostringstream& out, int which, const BrainSituation& sit)
{
    // Runs every kind below COUNT, each in a world and manager of its own, so no mob can affect
    // another kind's rows. Adding a kind to the enum adds rows to the record.
    const int count = static_cast<int>(EntityType::COUNT);
    for (int i = 0; i < count; ++i) {
        const EntityType t = static_cast<EntityType>(i);
        BrainScene s;
        buildBrainSituation(s.world, which);
        s.player.mode = GameMode::Survival;
        s.player.difficulty = static_cast<Difficulty>(sit.difficulty);
        s.player.pos = sit.player;
        s.player.syncCamera();
        // Picks the first dimension that accepts the kind. If none from 0 to 13 does, the search
        // stops at 14 and that number is used; the header row shows which one it was.
        int dim = 0;
        while (dim < 14 && !EntityManager::canExistInDimension(t, static_cast<DimId>(dim)))
            ++dim;
        // The seed depends on the layout and the kind, so kind 21 in layout 3 adds 3021 to the
        // base. The sixth situation reuses layout 3 and so runs each kind on the same seed as the
        // "far" one.
        EntityManager m(s.world, 0x517A0000u + static_cast<uint32_t>(which * 1000 + i), static_cast<DimId>(dim));
        SceneLog log;
        log.attach(m);
        // The reference serves for set-up only and is not touched after the first update, which
        // may change the entity list it points into.
        Entity& mob = m.spawn(t, {0.5f, 64.0f, 0.5f});
        if (sit.provoked) {
            mob.angry = true;
            mob.alert = 30.0f;
        }
        // Scales the health the spawn gave, so one factor works for every kind, however much
        // health it starts with.
        mob.health *= sit.mobHealth;
        EntityManager::addMobItem(mob, static_cast<uint16_t>(BlockId::Cobblestone), 24);
        EntityManager::addMobItem(mob, static_cast<uint16_t>(BlockId::Dirt), 12);
        out << i << " " << sit.name << " in " << dim << "\n";
        // 80 steps of 0.05 are four seconds. Steps count from 0, so the records fall after steps
        // 39 and 79, at t 2 and t 4.
        for (int step = 0; step < 80; ++step) {
            // The walk is imposed by the test: velocity is written afresh each step, so nothing
            // update did to it carries over, and the position is moved to match. In the "far" row
            // that is 1.5 * 0.05 = 0.075 blocks a step on x, or 6 blocks over the run.
            s.player.vel = sit.playerWalk;
            s.player.pos += sit.playerWalk * 0.05f;
            s.player.camera.yaw = 180.0f;
            s.player.syncCamera();
            // The time passed starts at one step, not at zero. The last argument follows the night
            // flag, 0.9 by night and 0.5 by day, so the two agree.
            m.update(s.player, s.inventory, 0.05f, 0.05 * (step + 1), sit.night, sit.targetable, false, {},
                     sit.night ? 0.9f : 0.5f);
            if (step % 40 == 39) {
                out << " t " << (step + 1) / 20 << " player hp " << situationRound(s.player.health) << " at "
                    << situationRound(s.player.pos.x) << "," << situationRound(s.player.pos.y) << ","
                    << situationRound(s.player.pos.z);
                writeBrainEdits(out, s.world, which);
                log.write(out);
                out << "\n";
                writeSituationBodies(out, m);
            }
        }
    }
}

TEST(BrainSituationsRecord, EveryKindAfterAPlayerOnAPillarInABoxDownAPitAndFarOff)
{
    testsupport::initBlockTables();
    // A row's place in the table also picks its layout for the first five, so the order must match
    // the cases of buildBrainSituation. The pillar row puts the player at y 67, on top of stone at
    // y 64 to 66; under another index it would start in mid-air or somewhere else unsuited to its
    // name.
    const BrainSituation situations[] = {
        {"pillar", {6.5f, 67.0f, 0.5f}, {0.0f, 0.0f, 0.0f}, false, 1.0f, true, 2},
        {"boxed", {7.5f, 64.0f, 0.5f}, {0.0f, 0.0f, 0.0f}, true, 1.0f, true, 2},
        {"pit", {6.5f, 61.0f, 0.5f}, {0.0f, 0.0f, 0.0f}, false, 0.4f, true, 2},
        {"far", {24.5f, 64.0f, 0.5f}, {1.5f, 0.0f, 0.2f}, true, 0.6f, true, 2},
        {"calm behind a wall at nightmare", {12.5f, 64.0f, 0.5f}, {0.0f, 0.0f, 0.5f}, false, 1.0f, false, 4},
        {"provoked by one it may not touch", {4.5f, 64.0f, 2.5f}, {0.0f, 0.0f, 0.0f}, false, 1.0f, true, 4, false},
    };
    std::ostringstream out;
    // There are six rows but five numbered layouts, so the last one, index 5, runs on layout 3,
    // the open ground with the ridge.
    for (int which = 0; which < 6; ++which)
        runSituation(out, which < 5 ? which : 3, situations[which]);
    testsupport::expectMatchesRecord("brain_situations", out.str());
}

// A mixed pack round a player, in the open, shut in a stone box and up on a
// pillar, by day and by night: who is sent where, who digs, sieges or waits,
// written every two seconds with the cells they changed.
TEST(BrainSituationsRecord, AMixedPackWorksTogetherAfterAPlayerInTheOpenBoxedAndUpAPillar)
{
    testsupport::initBlockTables();
    // The place in this list sets where a mob stands on the starting ring, and the first one is
    // the only mob alerted by hand, so reordering the list changes the whole record.
    const EntityType pack[] = {EntityType::Skeleton,  EntityType::Zombie, EntityType::Zombie,
                               EntityType::Zombie,    EntityType::Spider, EntityType::Spider,
                               EntityType::Blastling, EntityType::Secondman, EntityType::Skeleton};
    // Layouts and player positions are matched by index: beyond the ridge at x 10, inside the
    // hollow of the box, and on top of the pillar.
    const int layouts[] = {3, 1, 0};
    const glm::vec3 players[] = {{14.5f, 64.0f, 0.5f}, {7.5f, 64.0f, 0.5f}, {6.5f, 67.0f, 0.5f}};
    std::ostringstream out;
    for (int l = 0; l < 3; ++l)
        for (const bool night : {false, true}) {
            BrainScene s;
            buildBrainSituation(s.world, layouts[l]);
            s.player.mode = GameMode::Survival;
            s.player.pos = players[l];
            s.player.syncCamera();
            // Layout and time of day together give the offsets 0 to 5, since night counts as 1, so
            // each of the six runs has its own seed.
            EntityManager m(s.world, 0xFACC0000u + static_cast<uint32_t>(l * 2 + night), DimId::Overworld);
            SceneLog log;
            log.attach(m);
            for (size_t k = 0; k < std::size(pack); ++k) {
                // Spreads the pack on a ring of radius 3 round x -4, each 0.7 radians on from the
                // last. Nine mobs reach 5.6 radians, short of a full turn at about 6.28, so no two
                // start on the same spot. The first stands at x -1, nearest the player.
                const float a = 0.7f * static_cast<float>(k);
                Entity& e = m.spawn(pack[k], {-4.0f + 3.0f * std::cos(a), 64.0f, 3.0f * std::sin(a)});
                EntityManager::addMobItem(e, static_cast<uint16_t>(BlockId::Dirt), 8);
                // Only the first skeleton is told to be alert; the test gives the rest no alert of
                // their own, so what they do about the player comes out of the updates.
                if (k == 0)
                    e.alert = 10.0f;
            }
            out << "layout " << layouts[l] << (night ? " night" : " day") << "\n";
            // Six seconds in steps of 0.05, recorded at t 2, 4 and 6. The cells written are
            // compared with the same layout number that built the scene, and the two have to stay
            // equal.
            for (int step = 0; step < 120; ++step) {
                m.update(s.player, s.inventory, 0.05f, 0.05 * (step + 1), night, true, false, {}, night ? 0.9f : 0.5f);
                if (step % 40 == 39) {
                    out << " t " << (step + 1) / 20 << " player hp " << situationRound(s.player.health);
                    writeBrainEdits(out, s.world, layouts[l]);
                    log.write(out);
                    out << "\n";
                    writeSituationBodies(out, m);
                }
            }
        }
    testsupport::expectMatchesRecord("brain_pack_work", out.str());
}

// Calm crafting mobs at night with the player far off, beside a tree, a few
// ores, a crafting table and loose stuff on the floor: what each picks up,
// fells, mines and makes, written every five seconds with the cells changed.
TEST(BrainSituationsRecord, CalmCraftersGatherMineAndMakeAtTheirOwnPace)
{
    testsupport::initBlockTables();
    const EntityType crafters[] = {EntityType::Zombie, EntityType::Skeleton, EntityType::Secondman,
                                   EntityType::Zuvovoz};
    std::ostringstream out;
    for (const EntityType kind : crafters) {
        BrainScene s;
        buildBrainSituation(s.world, -1);
        s.player.mode = GameMode::Survival;
        // About 32.6 blocks from the mob, being 29 away on x and 15 on z, and still on the stone
        // floor, whose last cells are x 30 and z 16.
        s.player.pos = {29.5f, 64.0f, 15.5f};
        s.player.syncCamera();
        EntityManager m(s.world, 0xC2AF0000u + static_cast<uint32_t>(kind), DimId::Overworld);
        SceneLog log;
        log.attach(m);
        // Keeps the number and not the reference that spawn returns, because the mob is looked up
        // again after many updates, when the list may have changed.
        const uint32_t id = m.spawn(kind, {0.5f, 64.0f, 0.5f}).netId;
        // The three drops lie between 3 and 4.2 blocks from the mob in different directions, a
        // little above the floor at y 64, so the order in which they are fetched can be read from
        // which ones are still loose.
        m.spawnDrop({-2.5f, 64.2f, 1.5f}, static_cast<uint16_t>(BlockId::WoodOak), 3);
        m.spawnDrop({1.5f, 64.2f, -3.5f}, items::Stick, 4);
        m.spawnDrop({3.5f, 64.2f, -1.5f}, items::IronIngot, 3);
        out << int(kind) << "\n";
        for (int step = 0; step < 300; ++step) {
            m.update(s.player, s.inventory, 0.05f, 0.05 * (step + 1), true, true, false, {}, 0.9f);
            // Records after steps 99, 199 and 299, which is at 5, 10 and 15 seconds.
            if (step % 100 != 99)
                continue;
            out << " t " << (step + 1) / 20;
            writeBrainEdits(out, s.world, -1);
            log.write(out);
            // If the mob is gone, the lookup gives null and its part of the row is left out, while
            // the changed cells and the loose items are still written.
            if (const Entity* e = m.entityByNetId(id)) {
                out << " at " << situationRound(e->pos.x) << "," << situationRound(e->pos.y) << ","
                    << situationRound(e->pos.z) << " mining " << e->isMining << " work " << e->hasWorkTarget << " "
                    << e->workTarget.x << "," << e->workTarget.y << "," << e->workTarget.z << " felling "
                    << e->felling << " hold " << e->equipMain << " wear " << e->equipArmor[0] << ","
                    << e->equipArmor[1] << "," << e->equipArmor[2] << "," << e->equipArmor[3] << " bag";
                for (const ItemStack& st : e->inventory)
                    out << " " << st.id << "x" << st.count;
            }
            // Reads the drops still lying about from the entity list, so an item that moved into a
            // bag leaves this part of the row and turns up in the other.
            out << " loose";
            for (const Entity& o : m.entities())
                if (o.alive && o.type == EntityType::DroppedItem)
                    out << " " << o.itemId << "@" << std::lround(o.pos.x) << "," << std::lround(o.pos.z);
            out << "\n";
        }
    }
    testsupport::expectMatchesRecord("brain_crafters_at_work", out.str());
}

// Each mount ridden over a course of a step, a two-block rise, a wall, a lava
// patch and a drop, steered with a turn and a few jumps, then let down between
// walls: the mount's path, pace and spring and where the rider stands.
TEST(BrainSituationsRecord, EachMountRiddenOverTheCourseAndLetDownBetweenWalls)
{
    testsupport::initBlockTables();
    struct Mount {
        EntityType type;
        uint8_t variant;
        bool sticky;
    };
    // Some rows repeat a type and change only the sticky flag or the variant. The seed below comes
    // from the type alone, so such a pair starts from the same random state and differs only by
    // that setting.
    const Mount mounts[] = {{EntityType::ToskoCube, 0, false}, {EntityType::ToskoCube, 0, true},
                            {EntityType::Dungworm, 0, false},  {EntityType::ScatlingRaft, 0, false},
                            {EntityType::ScatlingRaft, 2, false}, {EntityType::Donkey, 0, false},
                            {EntityType::Cow, 0, false}};
    std::ostringstream out;
    for (const Mount& mt : mounts) {
        BrainScene s;
        // Later fills overwrite earlier ones, so the order builds the course. Along x come a step
        // one high at 6, a rise of two at 12, lava in place of the floor's top layer at 18, and a
        // drop at 24 where the ground falls from y 64 to 57. The wall at 28 has to follow the air
        // that clears the drop, or it would be wiped out.
        testsupport::fillCells(s.world, {-4, 56, -8}, {40, 63, 8}, BlockId::Stone);
        testsupport::fillCells(s.world, {6, 64, -8}, {8, 64, 8}, BlockId::Stone);
        testsupport::fillCells(s.world, {12, 64, -8}, {14, 65, 8}, BlockId::Stone);
        testsupport::fillCells(s.world, {18, 63, -8}, {20, 63, 8}, BlockId::Lava);
        testsupport::fillCells(s.world, {24, 57, -8}, {40, 63, 8}, BlockId::Air);
        testsupport::fillCells(s.world, {28, 58, -3}, {28, 61, 3}, BlockId::Stone);
        testsupport::markGenerated(s.world);
        EntityManager m(s.world, 0x21DE0000u + static_cast<uint32_t>(mt.type), DimId::Overworld);
        const uint32_t id = m.spawn(mt.type, {0.5f, 64.0f, 0.5f}).netId;
        // One update runs before the mount is fetched. From there on the test calls the riding
        // steps itself and does not run update again, so the mount moves by those calls alone.
        m.update(s.player, s.inventory, 0.05f, 0.05, false, true, false, {}, 0.5f);
        Entity* mount = m.entityByNetId(id);
        // A failed ASSERT leaves the test at once, so the lines below never use a null mount.
        ASSERT_NE(mount, nullptr);
        // The riding state is set by hand, as no player mounts here. A sticky mount starts with
        // its up along y, as on level floor, and the others with a zero vector, which is how the
        // "up" column tells them apart.
        mount->tamed = true;
        mount->ridden = true;
        mount->variant = mt.variant;
        mount->stickyTosko = mt.sticky;
        mount->stickyUp = mt.sticky ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f);
        mount->onGround = true;
        Player& rider = s.player;
        rider.mode = GameMode::Survival;
        m.syncRider(*mount, rider, 0.05f);
        // The variant is a uint8_t, which a stream would print as a character, so it is cast to
        // int first.
        out << int(mt.type) << " v" << int(mt.variant) << (mt.sticky ? " sticky" : "") << "\n";
        for (int step = 0; step < 160; ++step) {
            // There are three stretches: straight along x at 5 blocks a second, the same way at 9
            // from step 100, then turned by 60 degrees from step 120, which makes the wanted
            // velocity about 4.5 on x and 7.8 on z. Unhindered, the first 100 steps would cover 25
            // blocks, from x 0.5 to just past the edge at 24.
            rider.camera.yaw = step < 120 ? 0.0f : 60.0f;
            const float yaw = glm::radians(rider.camera.yaw);
            rider.rideVelocity = glm::vec3(std::cos(yaw), 0.0f, std::sin(yaw)) * (step < 100 ? 5.0f : 9.0f);
            // Asks for a jump at steps 20, 57, 94 and 131 and clears the request on every other
            // step.
            rider.rideJump = step % 37 == 20;
            // Steering comes first, then the mount's physics, then the rider is synced to where
            // the mount ended up. The steering step can itself end the ride, as the crouching case
            // below relies on, so ridden is checked before the mount is moved any further.
            m.stepRiddenTosko(*mount, rider, 0.05f);
            if (!mount->ridden)
                break;
            m.stepRiddenToskoPhysics(*mount, 0.05f);
            m.syncRider(*mount, rider, 0.05f);
            if (step % 10 == 9)
                out << " " << step << " at " << situationRound(mount->pos.x) << "," << situationRound(mount->pos.y)
                    << "," << situationRound(mount->pos.z) << " v " << situationRound(mount->vel.x) << ","
                    << situationRound(mount->vel.y) << "," << situationRound(mount->vel.z) << " yaw "
                    << std::lround(mount->yaw) << " spring " << situationRound(mount->springBoost) << " up "
                    << situationRound(mount->stickyUp.x) << "," << situationRound(mount->stickyUp.y) << ","
                    << situationRound(mount->stickyUp.z) << (mount->onGround ? " ground" : "") << " rider "
                    << situationRound(rider.pos.x) << "," << situationRound(rider.pos.y) << ","
                    << situationRound(rider.pos.z) << "\n";
        }
        // Let down in a one-wide lane, facing along it and across it, and with the rider crouching.
        for (int way = 0; way < 3; ++way) {
            // The ground round the start is cleared and walled anew for each way, so no try
            // depends on what the last one left. The walls, three high, leave the cells z 0 and 1
            // open between them, with the mount put back at z 0.5.
            testsupport::fillCells(s.world, {-4, 64, -8}, {4, 66, 8}, BlockId::Air);
            testsupport::fillCells(s.world, {-4, 64, -2}, {4, 66, -1}, BlockId::Stone);
            testsupport::fillCells(s.world, {-4, 64, 2}, {4, 66, 3}, BlockId::Stone);
            mount->pos = {0.5f, 64.0f, 0.5f};
            // Each way ends the last ride, and the course may have done so before, so the mount is
            // marked ridden and alive again before it is let down.
            mount->ridden = true;
            mount->alive = true;
            // A yaw of 0 looks along the lane, on x, and 90 looks across it at a wall. The
            // crouching way looks along it, so it can be compared with the first.
            rider.camera.yaw = way == 1 ? 90.0f : 0.0f;
            rider.camera.pitch = 0.0f;
            rider.sneaking = way == 2;
            rider.syncCamera();
            // The crouching rider gets off through the ordinary steering step, the path taken in
            // play, while the other two ways call dismount directly.
            if (way == 2)
                m.stepRiddenTosko(*mount, rider, 0.05f);
            else
                m.dismount(*mount, rider);
            out << " down " << way << " rider " << situationRound(rider.pos.x) << "," << situationRound(rider.pos.y)
                << "," << situationRound(rider.pos.z) << " riding " << rider.riding << " ridden " << mount->ridden
                << "\n";
            rider.sneaking = false;
        }
    }
    testsupport::expectMatchesRecord("brain_ride_course", out.str());
}

// A village under water: its guards, its Winter and her pets, an intruder, a
// tamed companion and a cow, with the player off at the edge. The pets are
// hurt, then Winter, then the player walks in: who turns on whom, where each
// stands and what the guards fire, written every two seconds.
TEST(BrainSituationsRecord, AVillageUnderWaterMindsItsPetsItsGuestsAndIntruders)
{
    testsupport::initBlockTables();
    std::ostringstream out;
    // The same village is run twice with the same places and events. The dry run leaves out the
    // water above the floor and has its own seed.
    for (const bool dry : {false, true}) {
        BrainScene s;
        testsupport::fillCells(s.world, {-24, 58, -24}, {24, 63, 24}, BlockId::Stone);
        if (!dry)
            testsupport::fillCells(s.world, {-24, 64, -24}, {24, 72, 24}, BlockId::Water);
        // A wall four high across the middle, between the home point and the pet placed at z 20.5.
        testsupport::fillCells(s.world, {-3, 64, 6}, {3, 67, 6}, BlockId::Stone);
        testsupport::markGenerated(s.world);
        s.player.mode = GameMode::Survival;
        s.player.pos = {18.5f, 65.0f, 0.5f};
        s.player.syncCamera();
        EntityManager m(s.world, dry ? 0x7111A6E1u : 0x7111A6E0u, DimId::Overworld);
        SceneLog log;
        log.attach(m);
        const glm::vec3 home(0.5f, 64.0f, 0.5f);
        struct Resident {
            EntityType type;
            glm::vec3 at;
            uint8_t variant;
        };
        // The order matters, because later steps pick residents by index: 0 is Winter, and 5 and 6
        // are the two pets that get hurt. The pet at z 20.5 starts 20 blocks from home, twice the
        // radius of 10 it is given.
        const Resident residents[] = {
            {EntityType::Winter, {1.5f, 64.0f, 1.5f}, 0},       {EntityType::Boymoder, {6.5f, 64.0f, -4.5f}, 0},
            {EntityType::Boymoder, {-6.5f, 64.0f, -4.5f}, 0},   {EntityType::Boymoder, {-5.5f, 64.0f, 9.5f}, 0},
            {EntityType::Boymoder, {7.5f, 64.0f, 9.5f}, 0},     {EntityType::Kith47, {3.5f, 64.0f, 1.5f}, 0x40},
            {EntityType::Kith47, {-2.5f, 64.0f, 0.5f}, 0x40},   {EntityType::Kith47, {0.5f, 64.0f, -3.5f}, 0x60},
            {EntityType::Kith47, {0.5f, 64.0f, 20.5f}, 0x40},   {EntityType::Zombie, {-12.5f, 64.0f, -10.5f}, 0},
            {EntityType::Wolfinia, {10.5f, 64.0f, 3.5f}, 0},    {EntityType::Cow, {-9.5f, 64.0f, 2.5f}, 0},
        };
        std::vector<uint32_t> ids;
        for (const Resident& r : residents) {
            Entity& e = m.spawn(r.type, r.at);
            // Written after the spawn, so these values replace whatever the spawn chose for the
            // variant and the home. The four guards get a radius of 18 and everyone else gets 10.
            e.variant = r.variant;
            e.homePos = home;
            e.homeRadius = r.type == EntityType::Boymoder ? 18.0f : 10.0f;
            if (r.type == EntityType::Wolfinia)
                e.tamed = true;
            ids.push_back(e.netId);
        }
        out << (dry ? "dry" : "under water") << "\n";
        for (int step = 0; step < 160; ++step) {
            // The hurt is staged by setting only the timer, so no health is lost and nobody is
            // named as the one who did it. The first pet is marked just before the update of step
            // 40, so the first row that can show a response is the one at t 3. If the pet is gone,
            // the event is skipped.
            if (step == 40 || step == 60) {
                if (Entity* pet = m.entityByNetId(ids[step == 40 ? 5 : 6]))
                    pet->hurtTime = 0.5f;
            }
            if (step == 80)
                if (Entity* winter = m.entityByNetId(ids[0]))
                    winter->hurtTime = 0.5f;
            // Walks the player in for the last 60 steps, which takes it from x 18.5, z 0.5 to
            // about x 9.5, z 6.5. Only the position is moved; the velocity is left alone.
            if (step >= 100) {
                s.player.pos += glm::vec3(-0.15f, 0.0f, 0.1f);
                s.player.syncCamera();
            }
            m.update(s.player, s.inventory, 0.05f, 0.05 * (step + 1), false, true, false, {}, 0.5f);
            // Every twentieth step is one second, so the run of 160 steps gives eight records.
            if (step % 20 == 19) {
                out << "t " << (step + 1) / 20 << " player hp " << situationRound(s.player.health) << " at "
                    << situationRound(s.player.pos.x) << "," << situationRound(s.player.pos.z);
                log.write(out);
                out << "\n";
                for (const Entity& e : m.entities()) {
                    if (!e.alive)
                        continue;
                    out << "  " << int(e.type) << " v" << int(e.variant) << " at " << situationRound(e.pos.x) << ","
                        << situationRound(e.pos.y) << "," << situationRound(e.pos.z) << " hp "
                        << situationRound(e.health) << " yaw " << std::lround(e.yaw) << " alert "
                        << situationRound(e.alert) << " cd " << situationRound(e.shootCd)
                        << (e.angry ? " angry" : "") << "\n";
                }
            }
        }
    }
    testsupport::expectMatchesRecord("brain_village_minds", out.str());
}

// How far each kind notices a player it sees, at each difficulty, on both
// sides of the sight reach and the nightmare reach.
TEST(BrainSituationsRecord, NoticingOnBothSidesOfEachReach)
{
    testsupport::initBlockTables();
    const EntityType kinds[] = {EntityType::Zombie,    EntityType::Skeleton, EntityType::Spider,
                                EntityType::Blastling, EntityType::Cow,      EntityType::Secondman};
    std::ostringstream out;
    // Each pair lies a hundredth of a block apart, one value just under 32 or 64 and one exactly
    // on it, so a comparison that changes between "less" and "less or equal" moves a row.
    for (const float reach : {31.99f, 32.0f, 63.99f, 64.0f})
        for (const Difficulty diff : {Difficulty::Normal, Difficulty::Nightmare})
            for (const bool night : {false, true}) {
                out << "reach " << reach << " diff " << int(diff) << (night ? " night" : " day") << ":";
                for (const EntityType kind : kinds) {
                    BrainScene s;
                    // A strip of floor long enough for the farthest case, where the player stands
                    // at x 0.5 + 64 = 64.5.
                    testsupport::fillCells(s.world, {-2, 62, -2}, {68, 63, 2}, BlockId::Stone);
                    testsupport::markGenerated(s.world);
                    s.player.mode = GameMode::Survival;
                    s.player.pos = {0.5f + reach, 64.0f, 0.5f};
                    s.player.syncCamera();
                    // The seed is the same in every case, so two results can differ only by reach,
                    // difficulty, time of day or kind.
                    EntityManager m(s.world, 0x0B5E0000u, DimId::Overworld);
                    const uint32_t id = m.spawn(kind, {0.5f, 64.0f, 0.5f}).netId;
                    // Flushed before the lookup, because the pointer it gives is used on the next
                    // line without a check.
                    m.flushPending();
                    // The cow alone starts angry; the other kinds are set calm, whatever the spawn
                    // made them.
                    m.entityByNetId(id)->angry = kind == EntityType::Cow;
                    // Set on the manager directly, as this test makes a single stepAI call and
                    // never goes through update.
                    m.difficulty = static_cast<uint8_t>(diff);
                    m.stepAI(*m.entityByNetId(id), s.player, s.inventory, 0.05f, 0.05, night, true,
                             night ? 0.9f : 0.5f);
                    const Entity* e = m.entityByNetId(id);
                    // Alert and focus together show whether the player was noticed: a focus on the
                    // player lies at 0.5 plus the reach, so about 32.49 for the first distance.
                    out << " " << int(kind) << ":" << situationRound(e->alert) << "/"
                        << situationRound(e->focusPos.x) << (e->angry ? "a" : "");
                }
                out << "\n";
            }
    testsupport::expectMatchesRecord("brain_noticing_reach", out.str());
}

// Spawn passes with each dimension's own generator behind them, at three
// places far apart, on four grounds by day and by night: the biome, zone and
// structure rules that only a generator answers.
TEST(BrainSituationsRecord, SpawnPassesWithEachDimensionsGeneratorAtThreePlaces)
{
    testsupport::initBlockTables();
    const BlockId grounds[] = {BlockId::Grass, BlockId::Snow, BlockId::ZodazedTurf, BlockId::WateryStool};
    const glm::ivec2 places[] = {{0, 0}, {2400, -1700}, {-6100, 4300}};
    std::ostringstream out;
    for (int d = 0; d < kDimCount; ++d) {
        const DimId dim = static_cast<DimId>(d);
        // One generator with a fixed seed serves every place and ground of its dimension. It only
        // answers questions for the spawn rules; the cells themselves are laid by hand below.
        WorldGen gen(4242u, dimInfo(dim).mode, SuperflatConfig{});
        for (const glm::ivec2 at : places)
            for (const BlockId ground : grounds) {
                World world;
                const glm::ivec3 lo(at.x - 40, 58, at.y - 40);
                const glm::ivec3 hi(at.x + 40, 63, at.y + 40);
                testsupport::fillCells(world, lo, hi, BlockId::Stone);
                // The chosen ground replaces the top stone layer and adds one more, so the surface
                // is at y 65, where the player stands. The roof laid at y 66 therefore leaves just
                // one open cell above the ground in its quarter.
                testsupport::fillCells(world, {lo.x, 63, lo.z}, {hi.x, 64, hi.z}, ground);
                testsupport::fillCells(world, {at.x - 20, 64, at.y + 12}, {at.x - 10, 65, at.y + 22},
                                       BlockId::Water);
                // A low roof over one quarter, where raised spawns fall back to the ground.
                testsupport::fillCells(world, {at.x + 4, 66, at.y + 4}, {at.x + 40, 66, at.y + 40}, BlockId::Stone);
                testsupport::markGenerated(world);
                for (const bool night : {false, true}) {
                    Player player;
                    player.pos = {at.x + 0.5f, 65.0f, at.y + 0.5f};
                    player.syncCamera();
                    // Day and night get a manager each, built on the same world with the same
                    // seed, so they differ only by the night flag.
                    EntityManager m(world, 0x6E40u + static_cast<uint32_t>(d), dim);
                    m.setWorldGen(&gen);
                    std::map<int, int> raised;
                    long long where = 0;
                    // Thirty passes, with the time moved on by 10 seconds for each.
                    for (int i = 1; i <= 30; ++i) {
                        m.trySpawn(player, 10.0 * i, night);
                        for (const Entity& e : m.entities()) {
                            // Packs kind and variant into one key. A variant is below 256, so no
                            // two pairs collide: kind 12 with variant 3 gives 3075, and dividing
                            // by 256 gives back 12 with 3 left over. The map then lists the kinds
                            // in order, with their variants together.
                            ++raised[int(e.type) * 256 + e.variant];
                            where += static_cast<long long>((e.pos.x - at.x) * 3.0f + e.pos.y * 5.0f +
                                                            (e.pos.z - at.y) * 7.0f);
                        }
                        // Emptied after each pass, so no mob is counted twice and earlier spawns
                        // do not crowd the next pass.
                        m.mutableEntities().clear();
                    }
                    // A pass set that raised nothing writes no row, so a first spawn there shows
                    // as a new row and a lost one as a missing row.
                    if (raised.empty())
                        continue;
                    out << "dim " << d << " at " << at.x << "," << at.y << " ground " << int(ground)
                        << (night ? " night" : " day") << ":";
                    for (const auto& [kind, n] : raised)
                        out << " " << kind / 256 << "v" << kind % 256 << "x" << n;
                    // A sum over all the spawns, taken from the place's own centre. Each axis has
                    // its own weight, so moving a mob by one block changes the sum by 3, 5 or 7,
                    // and mobs swapping places in the list leave it alone.
                    out << " at " << where << "\n";
                }
            }
    }
    testsupport::expectMatchesRecord("brain_spawns_with_generators", out.str());
}

// Each boss against a player at a grid of ranges and heights, whole and worn
// down: what it chose, where it went, what it fired and what it did to the
// player, written at the end of three seconds.
TEST(BrainSituationsRecord, EachBossAtEveryRangeAndHeightWholeAndWornDown)
{
    testsupport::initBlockTables();
    const EntityType bosses[] = {EntityType::Zuvovoz,    EntityType::Zorvek,          EntityType::Vantosh,
                                 EntityType::SepticTank, EntityType::SterlingScatlord, EntityType::Vezava,
                                 EntityType::SleepyStar, EntityType::HomeroomRaider,  EntityType::DungeonBrute};
    std::ostringstream out;
    // Nine bosses at five ranges, three heights and two states of health make 270 runs, so each
    // writes a single summary row instead of a row for every mob.
    for (const EntityType boss : bosses)
        for (const float range : {2.0f, 7.0f, 15.0f, 21.0f, 30.0f})
            for (const int rise : {-4, 0, 3})
                for (const float worn : {1.0f, 0.3f}) {
                    const int px = static_cast<int>(range);
                    // Kept as one function because it is run twice, once for the fight and once
                    // for the untouched world it is compared with; laid separately, the two could
                    // drift apart and show false changes.
                    const auto build = [&](World& w) {
                        testsupport::fillCells(w, {-12, 56, -12}, {44, 63, 12}, BlockId::Stone);
                        // A rise of 3 puts stone at y 64 to 66 and the player at y 67. A rise of
                        // -4 clears a pit 3 by 3 from y 60 to 63 with the player on its floor at y
                        // 60. At 0 the ground stays flat.
                        if (rise > 0)
                            testsupport::fillCells(w, {px, 64, 0}, {px, 63 + rise, 0}, BlockId::Stone);
                        else if (rise < 0)
                            testsupport::fillCells(w, {px - 1, 60, -1}, {px + 1, 63, 1}, BlockId::Air);
                        testsupport::markGenerated(w);
                    };
                    BrainScene s;
                    build(s.world);
                    s.player.mode = GameMode::Survival;
                    s.player.pos = {px + 0.5f, 64.0f + static_cast<float>(rise), 0.5f};
                    s.player.syncCamera();
                    int dim = 0;
                    while (dim < 14 && !EntityManager::canExistInDimension(boss, static_cast<DimId>(dim)))
                        ++dim;
                    // The seed depends on the boss alone, so every cell of a boss's grid starts
                    // from the same random state.
                    EntityManager m(s.world, 0xB055u + static_cast<uint32_t>(boss), static_cast<DimId>(dim));
                    SceneLog log;
                    log.attach(m);
                    const uint32_t id = m.spawn(boss, {0.5f, 64.0f, 0.5f}).netId;
                    m.flushPending();
                    // This pointer is used only before the updates. Afterwards the boss is looked
                    // up again by number, and if it is no longer listed its part of the row is
                    // left out.
                    Entity* e = m.entityByNetId(id);
                    e->angry = true;
                    e->alert = 30.0f;
                    e->health *= worn;
                    for (int step = 0; step < 60; ++step)
                        m.update(s.player, s.inventory, 0.05f, 0.05 * (step + 1), false, true, false, {}, 0.5f);
                    out << int(boss) << " range " << range << " rise " << rise << " worn " << worn << ": player hp "
                        << situationRound(s.player.health) << " at " << situationRound(s.player.pos.x) << ","
                        << situationRound(s.player.pos.y) << " others " << m.entities().size();
                    if (const Entity* b = m.entityByNetId(id))
                        out << " boss at " << situationRound(b->pos.x) << "," << situationRound(b->pos.y) << ","
                            << situationRound(b->pos.z) << " hp " << situationRound(b->health) << " v"
                            << int(b->variant) << " timer " << situationRound(b->tacticTimer) << " hold "
                            << b->equipMain
                            << (b->shielded ? " shielded" : "") << (b->alive ? "" : " dead");
                    // Counts the living apart from the boss, helpers as well as shots. The
                    // "others" figure written earlier is the size of the whole list, so it
                    // includes the boss while it is listed. Each one also adds its kind times 1000
                    // to the sum, so a different kind on the same spot changes the number.
                    int shots = 0;
                    long long where = 0;
                    for (const Entity& o : m.entities())
                        if (o.netId != id && o.alive) {
                            ++shots;
                            where += static_cast<long long>(o.pos.x * 3.0f + o.pos.y * 5.0f + o.pos.z * 7.0f) +
                                     static_cast<long long>(o.type) * 1000;
                        }
                    out << " besides " << shots << " #" << where;
                    // This arena is not one of the numbered layouts, so the untouched copy is
                    // built here and not by writeBrainEdits.
                    World fresh;
                    build(fresh);
                    writeCellChanges(out, s.world, fresh);
                    log.write(out);
                    out << "\n";
                }
    testsupport::expectMatchesRecord("brain_boss_grid", out.str());
}

// Villagers worked one brain step at a time (no dimension keeps the kind, so
// they are stepped directly): each profession at each hour of the day, alone,
// as a couple, with a young one and a grandparent, and provoked by a player
// behind a wall. What each one wants, holds and faces, who was born and which
// cells were broken.
TEST(BrainSituationsRecord, VillagersThroughTheDayAtHomeCourtingAndProvoked)
{
    testsupport::initBlockTables();
    std::ostringstream out;
    // Only the last hour, 0.8, lies above the 0.78 at which the steps below are told it is night.
    const float hours[] = {0.1f, 0.25f, 0.5f, 0.72f, 0.8f};
    for (int prof = 0; prof < 6; ++prof)
        for (const float hour : hours)
            for (int company = 0; company < 4; ++company) {
                BrainScene s;
                testsupport::fillCells(s.world, {-24, 60, -24}, {40, 63, 24}, BlockId::Dirt);
                // A plank wall two high at x 1, between the first villager at x 0.5 and the player
                // at x 2.5. It is what the provoked villager has in its way, and broken planks
                // show among the changed cells.
                testsupport::fillCells(s.world, {1, 64, -3}, {1, 65, 3}, BlockId::Planks);
                testsupport::markGenerated(s.world);
                s.player.pos = {2.5f, 64.0f, 0.5f};
                s.player.syncCamera();
                // The hour is left out of the seed, so the five hours of one profession and
                // company start alike and differ only by the time of day.
                EntityManager m(s.world, 0x7111u + static_cast<uint32_t>(prof * 40 + company), DimId::Overworld);
                SceneLog log;
                log.attach(m);
                const uint32_t family =
                    VillagerLife::identityWithProfession(static_cast<VillagerProfession>(prof), 100u + prof * 7u);
                // makeMob only returns an entity, so this fills in by hand what the test needs and
                // adds it to the list itself. A breed cooldown of 0 means that no wait is left
                // before courting.
                const auto villager = [&](const glm::vec3& at, uint32_t fam, float age) {
                    Entity e = m.makeMob(EntityType::Villager, at);
                    e.onGround = true;
                    // Taken from the list size before the push, so the villagers are numbered
                    // 1000, 1001 and so on, and each number is distinct.
                    e.netId = 1000 + static_cast<uint32_t>(m.entities().size());
                    e.familyId = fam;
                    e.homePos = {0.5f, 64.0f, 0.5f};
                    e.homeRadius = 54.0f;
                    e.breedCooldown = 0.0f;
                    e.age = age;
                    m.mutableEntities().push_back(e);
                };
                // Added first so that it is index 0, the one that the provoked case makes angry.
                villager({0.5f, 64.0f, 0.5f}, family, 0.0f);
                if (company == 1)
                    villager({-0.2f, 64.0f, 1.3f}, family + 1, 0.0f);
                if (company == 2)
                    villager({-3.5f, 64.0f, 1.5f}, family + 2, -20.0f);
                if (company == 3) {
                    m.mutableEntities()[0].angry = true;
                    m.mutableEntities()[0].alert = 20.0f;
                }
                // Three seconds in steps of 0.1. The list is indexed and its size read again each
                // time, because a step may change it; an iterator or a kept reference would not
                // survive the list growing.
                for (int step = 0; step < 30; ++step)
                    for (size_t k = 0; k < m.entities().size(); ++k)
                        m.stepAI(m.mutableEntities()[k], s.player, s.inventory, 0.1f, 0.1 * step, hour > 0.78f, true,
                                 hour);
                out << "prof " << prof << " hour " << hour << " company " << company << ":";
                for (const Entity& e : m.entities())
                    out << " [" << int(e.type) << " wish " << situationRound(e.wishDir.x) << ","
                        << situationRound(e.wishDir.z) << " yaw " << std::lround(e.yaw) << " hold " << e.displayMain
                        << " focus " << situationRound(e.focusPos.x) << "," << situationRound(e.focusPos.z)
                        << " breed " << std::lround(e.breedCooldown) << (e.angry ? " angry" : "") << "]";
                // Children are counted on the pending list, since neither update nor flushPending
                // is called here to move them off it.
                out << " born " << m.pending().size();
                World fresh;
                testsupport::fillCells(fresh, {-24, 60, -24}, {40, 63, 24}, BlockId::Dirt);
                testsupport::fillCells(fresh, {1, 64, -3}, {1, 65, 3}, BlockId::Planks);
                writeCellChanges(out, s.world, fresh);
                log.write(out);
                out << "\n";
            }
    testsupport::expectMatchesRecord("brain_villagers", out.str());
}

// The inferno fortress is garrisoned once, from its six corners that stand
// open, only while all six corner chunks are in, and with three guards fewer in
// peace; a second pass or guards already at home add none.
TEST(BrainSituationsRecord, TheInfernoFortressIsGarrisonedOnceFromItsOpenCorners)
{
    testsupport::initBlockTables();
    WorldGen gen(4242u, GenMode::Inferno, SuperflatConfig{});
    glm::ivec3 f(0);
    // Everything below is placed relative to the fortress found, so the test stops here if the
    // search finds none.
    ASSERT_TRUE(Structures::nearestZodazedFortress(gen, 0, 0, f));
    std::ostringstream out;
    // Setup 0 is the plain case, 1 is in peace, 2 runs a second pass with the guards at home, and
    // 3 lays a smaller floor.
    for (int setup = 0; setup < 4; ++setup) {
        World world;
        // In setup 3 the floor ends 20 blocks out, short of the corner at 24; the others reach 40.
        const int reach = setup == 3 ? 20 : 40;
        testsupport::fillCells(world, {f.x - reach, f.y - 3, f.z - reach}, {f.x + reach, f.y, f.z + reach},
                               BlockId::Stone);
        // One corner roofed over and one hollowed out underneath.
        testsupport::fillCells(world, {f.x + 7, f.y + 2, f.z + 7}, {f.x + 7, f.y + 2, f.z + 7}, BlockId::Stone);
        // The two corners are spoilt in different ways. The roofed one has a block two above the
        // floor, which leaves a single free cell, and this one loses its floor block, so there is
        // nothing to stand on at that level.
        testsupport::fillCells(world, {f.x - 24, f.y, f.z - 24}, {f.x - 24, f.y, f.z - 24}, BlockId::Air);
        testsupport::markGenerated(world);
        Player player;
        player.pos = {f.x + 0.5f, f.y + 1.0f, f.z + 0.5f};
        player.syncCamera();
        EntityManager m(world, 0xF0E7u, DimId::Inferno);
        m.setWorldGen(&gen);
        m.difficulty = static_cast<uint8_t>(setup == 1 ? Difficulty::Peaceful : Difficulty::Normal);
        m.trySpawn(player, 10.0, false);
        m.flushPending();
        // Everything except the two guard kinds is marked dead, so the second pass meets a
        // standing garrison. No time is stepped in between, so if none are added the guards listed
        // match those of setup 0.
        if (setup == 2) {
            for (Entity& e : m.mutableEntities())
                if (e.type != EntityType::TumbleBean && e.type != EntityType::Emberkin)
                    e.alive = false;
            m.trySpawn(player, 20.0, false);
            m.flushPending();
        }
        out << "setup " << setup << " fortress " << f.x << "," << f.y << "," << f.z << ":";
        // An ordinary spawn pass may raise other mobs as well, so only the two guard kinds are
        // listed. Their places are written relative to the fortress.
        for (const Entity& e : m.entities())
            if (e.alive && (e.type == EntityType::TumbleBean || e.type == EntityType::Emberkin))
                out << " " << int(e.type) << "@" << situationRound(e.pos.x - f.x) << ","
                    << situationRound(e.pos.y - f.y) << "," << situationRound(e.pos.z - f.z) << " home "
                    << situationRound(e.homeRadius);
        out << "\n";
    }
    testsupport::expectMatchesRecord("brain_fortress_garrison", out.str());
}

// The sewer's septic vault gets its tank once, only with the player within 70
// blocks and the vault's chunk in, and never in peace.
TEST(BrainSituationsRecord, TheSepticVaultGetsItsTankOnceWhenThePlayerIsNear)
{
    testsupport::initBlockTables();
    WorldGen gen(4242u, GenMode::Poop, SuperflatConfig{});
    glm::ivec3 v(0);
    ASSERT_TRUE(Structures::nearestSepticVault(gen, 0, 0, v));
    std::ostringstream out;
    // 69 and 71 lie on either side of the limit of 70 blocks, and 0 puts the player at the vault
    // itself.
    for (const int off : {0, 69, 71})
        for (const bool peaceful : {false, true}) {
            World world;
            // Two separate slabs, one at the vault and one under the player, so the vault's own
            // ground is present at every distance. At offset 0 they are the same cells, and at 69
            // the second spans from 61 to 77 blocks along x.
            testsupport::fillCells(world, {v.x - 8, 50, v.z - 8}, {v.x + 8, 52, v.z + 8}, BlockId::Stone);
            testsupport::fillCells(world, {v.x + off - 8, 50, v.z - 8}, {v.x + off + 8, 52, v.z + 8},
                                   BlockId::Stone);
            testsupport::markGenerated(world);
            Player player;
            player.pos = {v.x + off + 0.5f, 53.0f, v.z + 0.5f};
            player.syncCamera();
            EntityManager m(world, 0x5E97u, DimId::Poop);
            m.setWorldGen(&gen);
            m.difficulty = static_cast<uint8_t>(peaceful ? Difficulty::Peaceful : Difficulty::Normal);
            // The passes run back to back with no flush between them, so the second must refrain
            // whether the first tank is already listed or still pending.
            m.trySpawn(player, 10.0, false);
            m.trySpawn(player, 20.0, false);
            m.flushPending();
            out << "vault " << v.x << "," << v.y << "," << v.z << " player +" << off << (peaceful ? " peaceful" : "")
                << ":";
            for (const Entity& e : m.entities())
                if (e.type == EntityType::SepticTank)
                    out << " tank@" << situationRound(e.pos.x - v.x) << "," << situationRound(e.pos.y - v.y) << ","
                        << situationRound(e.pos.z - v.z) << " home " << situationRound(e.homePos.x - v.x) << ","
                        << situationRound(e.homePos.y - v.y) << " r " << situationRound(e.homeRadius);
            // The size of the whole list follows the tanks, so other mobs raised by the passes
            // show up here even though they are not listed.
            out << " of " << m.entities().size() << "\n";
        }
    testsupport::expectMatchesRecord("brain_septic_vault", out.str());
}

// Vantosh calls its court every few seconds until the court is full, faster and
// larger when worn down: thirty seconds of the fight whole and at 40%, the
// court and what was said written every three seconds.
TEST(BrainSituationsRecord, VantoshCallsItsCourtUntilItIsFull)
{
    testsupport::initBlockTables();
    std::ostringstream out;
    // Both runs use the same seed and arena and differ only in the boss's health, so a quicker or
    // larger court in the second comes from the wear.
    for (const float worn : {1.0f, 0.4f}) {
        BrainScene s;
        testsupport::fillCells(s.world, {-30, 58, -30}, {30, 63, 30}, BlockId::Stone);
        testsupport::markGenerated(s.world);
        s.player.mode = GameMode::Survival;
        s.player.pos = {14.5f, 64.0f, 0.5f};
        s.player.syncCamera();
        int dim = 0;
        while (dim < 14 && !EntityManager::canExistInDimension(EntityType::Vantosh, static_cast<DimId>(dim)))
            ++dim;
        EntityManager m(s.world, 0x7A7705u, static_cast<DimId>(dim));
        SceneLog log;
        log.attach(m);
        const uint32_t id = m.spawn(EntityType::Vantosh, {0.5f, 64.0f, 0.5f}).netId;
        m.flushPending();
        m.entityByNetId(id)->health *= worn;
        m.entityByNetId(id)->angry = true;
        // Thirty seconds in steps of 0.1, twice the step used in most of the other fights. A
        // record falls every 30 steps, so ten for each run, the first at t 3.
        for (int step = 0; step < 300; ++step) {
            m.update(s.player, s.inventory, 0.1f, 0.1 * (step + 1), false, true, false, {}, 0.5f);
            if (step % 30 != 29)
                continue;
            // Counts everything alive apart from the boss, so anything it fired is included with
            // its court. It is built anew for each record and shows who is there at that moment,
            // not how many were ever called.
            std::map<int, int> court;
            for (const Entity& e : m.entities())
                if (e.alive && e.netId != id)
                    ++court[int(e.type)];
            out << "worn " << worn << " t " << (step + 1) / 10 << " court";
            for (const auto& [kind, n] : court)
                out << " " << kind << "x" << n;
            if (const Entity* v = m.entityByNetId(id))
                out << " boss hp " << situationRound(v->health) << (v->shielded ? " shielded" : "");
            log.write(out);
            out << "\n";
        }
    }
    testsupport::expectMatchesRecord("brain_vantosh_court", out.str());
}

// What the thief takes in one bite from a player carrying cooked beef in the
// first hotbar slot beside one other stack: only food, the largest stack of it
// (on a tie the first found, hotbar before storage before the offhand), at most
// 16, with its chat line.
TEST(BrainSituations, TheThiefTakesOnlyFoodAndTheLargestStackOfIt)
{
    testsupport::initBlockTables();
    enum class Where { Hand, Stored, Offhand };
    // otherLeft and beefLeft are what should remain after one bite, and chat is the exact line
    // expected with it.
    struct Row {
        const char* name;
        uint16_t other;
        int count;
        Where where;
        int otherLeft;
        int beefLeft;
        const char* chat;
    };
    const char* beef5 = "<Vezava> *chomp* Stole 5 cooked_beef!";
    // Beef is always 5 in the first slot, so each row asks whether the other stack beats it. 30
    // bread does, and the limit of 16 leaves 14. 5 bread only ties and stays whole. 6 bread wins
    // and is taken entirely, since it is under the limit. 16 and 17 test the limit itself, leaving
    // 0 and 1.
    const Row rows[] = {
        {"sticks in hand", items::Stick, 30, Where::Hand, 30, 0, beef5},
        {"sticks stored", items::Stick, 30, Where::Stored, 30, 0, beef5},
        {"diamonds in hand", items::Diamond, 30, Where::Hand, 30, 0, beef5},
        {"iron stored", items::IronIngot, 30, Where::Stored, 30, 0, beef5},
        {"leather in hand", items::Leather, 30, Where::Hand, 30, 0, beef5},
        {"a sword stored", items::WoodSword, 1, Where::Stored, 1, 0, beef5},
        {"30 bread in hand", items::Bread, 30, Where::Hand, 14, 5, "<Vezava> *chomp* Stole 16 bread!"},
        {"30 bread stored", items::Bread, 30, Where::Stored, 14, 5, "<Vezava> *chomp* Stole 16 bread!"},
        {"30 sweet potatoes in hand", items::SweetPotato, 30, Where::Hand, 14, 5,
         "<Vezava> *chomp* Stole 16 sweet_potato!"},
        {"30 garlic stored", items::Garlic, 30, Where::Stored, 14, 5, "<Vezava> *chomp* Stole 16 garlic!"},
        {"30 bread in the offhand", items::Bread, 30, Where::Offhand, 14, 5, "<Vezava> *chomp* Stole 16 bread!"},
        {"5 bread in hand, a tie", items::Bread, 5, Where::Hand, 5, 0, beef5},
        {"5 bread stored, a tie", items::Bread, 5, Where::Stored, 5, 0, beef5},
        {"5 bread in the offhand, a tie", items::Bread, 5, Where::Offhand, 5, 0, beef5},
        {"6 bread stored", items::Bread, 6, Where::Stored, 0, 5, "<Vezava> *chomp* Stole 6 bread!"},
        {"16 bread in hand", items::Bread, 16, Where::Hand, 0, 5, "<Vezava> *chomp* Stole 16 bread!"},
        {"17 bread in hand", items::Bread, 17, Where::Hand, 1, 5, "<Vezava> *chomp* Stole 16 bread!"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BrainScene s;
        testsupport::fillCells(s.world, {-12, 63, -12}, {12, 64, 12}, BlockId::Stone);
        testsupport::markGenerated(s.world);
        s.player.mode = GameMode::Survival;
        s.player.pos = {0.5f, 65.0f, 0.5f};
        s.player.syncCamera();
        // A reference to the actual slot, so that filling it below changes the inventory, and its
        // count can be read again after the bite.
        ItemStack& other = r.where == Where::Stored  ? *s.inventory.storagePointers()[2]
                           : r.where == Where::Hand ? s.inventory.slot(1)
                                                    : s.inventory.offhand();
        other = ItemStack(r.other, r.count);
        s.inventory.slot(0) = ItemStack(items::CookedBeef, 5);
        EntityManager m(s.world, 0x7E2Au, DimId::Overworld);
        std::vector<std::string> chat;
        m.onChatLine = [&chat](const std::string& line) { chat.push_back(line); };
        // Placed 0.8 blocks from the player and already on the ground, so the bite can come within
        // the single update that follows. Further updates could bring more bites and spoil the
        // counts.
        m.spawn(EntityType::Vezava, {1.3f, 65.0f, 0.5f}).onGround = true;
        m.update(s.player, s.inventory, 0.05f, 0.05, false, true, false, {}, 0.5f);
        // The inventory's own count leaves out the offhand, so that stack is added by hand for the
        // rows that use it.
        EXPECT_EQ(s.inventory.count(r.other) + (r.where == Where::Offhand ? other.count : 0), r.otherLeft);
        EXPECT_EQ(s.inventory.count(items::CookedBeef), r.beefLeft);
        // Compares the whole list, so a second line of chat fails as surely as a wrong one.
        EXPECT_EQ(chat, std::vector<std::string>{r.chat});
    }
}

// Spawning looks for ground within thirty blocks above and below the player:
// under a sky roof far overhead the night's mobs come on the floor, never on
// the roof.
TEST(BrainSituationsRecord, SpawnsKeepWithinThirtyBlocksOfThePlayersHeight)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-56, 60, -56}, {56, 63, 56}, BlockId::Stone);
    // The roof is 56 blocks above the player at y 64, well outside the thirty, while the floor
    // lies directly underfoot.
    testsupport::fillCells(world, {-56, 120, -56}, {56, 120, 56}, BlockId::Stone);
    testsupport::markGenerated(world);
    Player player;
    player.pos = {0.5f, 64.0f, 0.5f};
    player.syncCamera();
    EntityManager m(world, 0x7009u, DimId::Overworld);
    int floor = 0;
    int roof = 0;
    for (int i = 1; i <= 30; ++i) {
        m.trySpawn(player, 10.0 * i, true);
        // Anything on the roof would stand at about y 121 and anything on the floor at about y 64,
        // so 100 divides them clearly. The condition picks which of the two counters is raised.
        for (const Entity& e : m.entities())
            ++(e.pos.y > 100.0f ? roof : floor);
        m.mutableEntities().clear();
    }
    // Without this the test would also pass if nothing had spawned at all, since the roof count
    // would then be 0 too.
    EXPECT_GT(floor, 0);
    EXPECT_EQ(roof, 0);
}

} // namespace
} // namespace tevak2
