// Held against records: what a body's ground probes say about a step, a
// wall, each depth of drop and each liquid on one side only, in eight
// directions; every kind under each kind of blast and every block in a
// blast's reach; the loose things a manager throws out; every kind in each
// state, in the way of each missile, ridden and seated; the kinds', blocks',
// species' and effects' rules; drops merging and picked up; and the
// camera's frame for each look and up axis.

#include "support/EntityTestWorld.h"
#include "support/RecordedText.h"

#include "block/ItemIds.h"
#include "entity/ActiveEffect.h"
#include "entity/BirdSpecies.h"
#include "entity/BloodPools.h"
#include "entity/Camera.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/FishSpecies.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/machines/ElementalGear.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Rounds to three decimals, so differences in the last bits of a float don't reach the record:
// 0.7853982 becomes 785.3982, then 785, then 0.785. A NaN passes through unchanged, since the
// comparison with zero is false for it.
float probeRound(float v)
{
    const float r = std::round(v * 1000.0f) / 1000.0f;
    // A small negative such as -0.0004 rounds to negative zero, which a stream prints as "-0".
    // Negative zero compares equal to 0.0f, so this swaps it for the plain zero and the sign of a
    // vanishing value can't change the text.
    return r == 0.0f ? 0.0f : r;
}

std::string vecText(const glm::vec3& v)
{
    std::ostringstream s;
    s << probeRound(v.x) << "," << probeRound(v.y) << "," << probeRound(v.z);
    return s.str();
}

int firstDimFor(EntityType t)
{
    int dim = 0;
    // The scan stops at the last dimension without asking about it, so a kind that no dimension
    // accepts still gets a valid index, kDimCount - 1, and the cast made by the callers stays in
    // range.
    while (dim < kDimCount - 1 && !EntityManager::canExistInDimension(t, static_cast<DimId>(dim)))
        ++dim;
    return dim;
}

// A stone floor with its top at y = 63; the feature fills the half x >= 1
// (or z <= -1), from the floor's edge out to eight blocks: a step, a wall,
// drops, pools in the floor, a lava pit, and puddles lying on the floor.
void buildFeature(World& w, int feature, bool alongZ)
{
    testsupport::fillCells(w, {-10, 56, -10}, {10, 63, 10}, BlockId::Stone);
    // The two layouts are alike as seen from a body standing at (0.5, 64, 0.5). The +x feature
    // begins at x = 1 and the -z feature ends at z = 0, so either edge lies half a block from the
    // body's centre, and both run eight cells outward.
    const glm::ivec3 lo = alongZ ? glm::ivec3{-10, 0, -8} : glm::ivec3{1, 0, -10};
    const glm::ivec3 hi = alongZ ? glm::ivec3{10, 0, -1} : glm::ivec3{8, 0, 10};
    auto box = [&](int y0, int y1, BlockId id) {
        testsupport::fillCells(w, {lo.x, y0, lo.z}, {hi.x, y1, hi.z}, id);
    };
    // Feature 0 falls to the default and leaves the floor bare, which gives the rows that the
    // others can be compared with. Cases 4 to 8 dig 1, 2, 4, 6 and 8 layers; the last takes out
    // the whole floor from 56 to 63, so there is nothing to land on.
    switch (feature) {
    case 1: box(64, 64, BlockId::Stone); break;
    case 2: box(64, 65, BlockId::Stone); break;
    case 3: box(64, 67, BlockId::Stone); break;
    case 4: box(63, 63, BlockId::Air); break;
    case 5: box(62, 63, BlockId::Air); break;
    case 6: box(60, 63, BlockId::Air); break;
    case 7: box(58, 63, BlockId::Air); break;
    case 8: box(56, 63, BlockId::Air); break;
    case 9: box(63, 63, BlockId::Water); break;
    case 10: box(63, 63, BlockId::Lava); break;
    // The order counts here. Layers 61 and 62 are emptied first, then lava is put back into 61,
    // then 63 is emptied. The result is lava under two layers of air; with the first two calls
    // swapped, the air would wipe out the lava.
    case 11: box(61, 62, BlockId::Air); box(61, 61, BlockId::Lava); box(63, 63, BlockId::Air); break;
    case 12: box(64, 64, BlockId::Lava); break;
    case 13: box(64, 64, BlockId::Water); break;
    default: break;
    }
    testsupport::markGenerated(w);
}

TEST(KindsProbesRecord, EveryGroundProbeFacingEachFeatureInEightDirections)
{
    // The block tables are set up before the first world is built. Each test here that uses a
    // world does this itself, so a test can be run alone; the camera test uses no world and goes
    // without.
    testsupport::initBlockTables();
    const EntityType bodies[] = {EntityType::Zombie, EntityType::Pig, EntityType::Slime, EntityType::ToskoCube,
                                 EntityType::Spider};
    std::ostringstream out;
    for (int feature = 0; feature <= 13; ++feature) {
        for (const bool alongZ : {false, true}) {
            World w;
            buildFeature(w, feature, alongZ);
            // The seed changes with the feature but not with the side, so the +x and -z runs of
            // one feature start from the same random state, and a difference between them comes
            // from the layout.
            EntityManager m(w, 0x9F0BE000u + static_cast<uint32_t>(feature), DimId::Overworld);
            out << "feature " << feature << (alongZ ? " -z" : " +x") << "\n";
            for (const EntityType t : bodies) {
                // The body is a local value handed to each probe, and the test doesn't put it in
                // the manager's list. No update runs either, so onGround has to be set by hand.
                Entity e = m.makeMob(t, {0.5f, 64.0f, 0.5f});
                e.onGround = true;
                // Both ways round an obstacle: the side a body tries first follows its id.
                e.netId = static_cast<uint32_t>(&t - bodies) + 1;
                for (int ridden = 0; ridden < 2; ++ridden) {
                    e.ridden = ridden == 1;
                    out << " " << int(t) << (e.ridden ? " ridden" : "") << " size " << vecText(e.size) << " drop "
                        << EntityManager::navMaxDrop(e) << "\n";
                    for (int d = 0; d < 8; ++d) {
                        // Eighth turns starting at +x: d = 0 is +x, 2 is +z, 4 is -x and 6 is -z.
                        // A +x feature is therefore faced squared up at d = 0 and a -z feature at
                        // d = 6, with the odd numbers as diagonals. The float cosine of a quarter
                        // turn isn't exactly zero, so the probes get directions with a tiny
                        // sideways part.
                        const float a = 0.7853982f * static_cast<float>(d);
                        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
                        // The lift and the steering can change the body they are given, and the
                        // changed position and velocity are written below. Each gets its own copy,
                        // so that the other probes in this row, and the next directions, still
                        // start from the unmoved body.
                        Entity lifted = e;
                        const bool lift = m.tryStepLift(lifted, dir);
                        Entity steered = e;
                        const glm::vec3 wish = m.smartGroundWish(steered, dir, 2.0f);
                        // The line probe looks four blocks ahead, which is well past the feature's
                        // near edge but still inside its eight blocks of depth.
                        out << "  " << d << " step " << m.groundStepClear(e, dir) << " up "
                            << m.groundStepUpClear(e, dir) << " drop " << m.groundDropClear(e, dir) << " line "
                            << m.groundLineClear(e, e.pos + dir * 4.0f) << " safe";
                        // Writes four digits with nothing between them, in this order: drop 1 dry,
                        // drop 1 wet, drop 3 dry, drop 3 wet. Changing the nesting of the loops
                        // would move the digits without any change in the rule they record.
                        for (const int maxDrop : {1, 3})
                            for (const bool wet : {false, true})
                                out << m.footingSafe(e, dir, maxDrop, wet);
                        // The two sight lines run at different heights on purpose of the features:
                        // 65.5 lies in layer 65, above the one-block step but level with the two-
                        // and four-block walls, while 64.2 lies in layer 64, which all three fill.
                        out << " lift " << lift << " " << vecText(lifted.pos) << " " << vecText(lifted.vel)
                            << " wish " << vecText(wish) << " " << vecText(steered.pos) << " sight "
                            << m.hasLineOfSight({0.5f, 65.5f, 0.5f}, glm::vec3(0.5f, 65.5f, 0.5f) + dir * 5.0f)
                            << m.hasLineOfSight({0.5f, 64.2f, 0.5f}, glm::vec3(0.5f, 64.2f, 0.5f) + dir * 3.0f)
                            << "\n";
                    }
                }
                // Nudged against the feature's side, and sunk a little into the floor.
                for (const glm::vec3& at : {glm::vec3(0.5f, 64.0f, 0.5f), glm::vec3(0.68f, 64.0f, 0.32f),
                                            glm::vec3(0.5f, 63.95f, 0.5f), glm::vec3(0.5f, 64.3f, 0.5f)}) {
                    // The ridden loop has just ended with its flag on, so these copies are of a
                    // ridden body. The nudged spot (0.68, 0.32) is 0.18 closer to both possible
                    // feature edges, which leaves 0.32 between the centre and the edge whichever
                    // side is in use.
                    Entity s = e;
                    s.pos = at;
                    // The last of the four queries passes a zero vector. It has no direction and
                    // can't be normalised, so the record also holds what comes back for that
                    // input.
                    out << "  sticky " << vecText(at) << " " << vecText(m.findStickySurface(s, {0, 1, 0})) << " "
                        << vecText(m.findStickySurface(s, {1, 0, 0})) << " "
                        << vecText(m.findStickySurface(s, {0, 0, -1})) << " "
                        << vecText(m.findStickySurface(s, {0, 0, 0})) << "\n";
                }
            }
            // The hopper keeps the place where each hop leaves it, while the point handed in stays
            // the same. The three hops share one generator with the probes above, so adding a
            // random draw earlier in this block would change where they land.
            Entity hopper = m.makeMob(EntityType::Zombie, {0.5f, 64.0f, 0.5f});
            for (int k = 0; k < 3; ++k) {
                const bool went = m.teleport(hopper, {0.5f, 64.0f, 0.5f});
                out << " teleport " << went << " " << vecText(hopper.pos) << "\n";
            }
        }
    }
    // With nowhere to land every attempt is spent; the next draw shows how many.
    World nowhere;
    EntityManager lost(nowhere, 0x7E1E0000u, DimId::Overworld);
    Entity stray = lost.makeMob(EntityType::Zombie, {0.5f, 64.0f, 0.5f});
    const bool landed = lost.teleport(stray, {0.5f, 64.0f, 0.5f});
    out << "teleport nowhere " << landed << " next draw " << lost.rng() << "\n";
    // Each row is start, target, rate and time. Among them are short ways across the wrap (350 to
    // 10 is 20 degrees through zero, and -170 to 170 likewise), exact half turns where both ways
    // are equally long, a start already on target, a negative rate, and starts more than a full
    // turn from the target.
    const float turns[][4] = {{0, 90, 90, 0.5f},    {0, 90, 90, 2.0f},   {350, 10, 30, 0.25f}, {10, 350, 30, 0.25f},
                              {-170, 170, 100, 1},  {170, -170, 5, 1},   {0, 180, 90, 1},      {0, -180, 90, 1},
                              {45, 45, 90, 1},      {0, 90, -30, 1},     {720, 0, 10, 1},      {-540, 30, 400, 1}};
    for (const auto& t : turns) {
        // The yaw is passed as a variable that the call changes, so it is written after the call,
        // next to the returned remainder.
        float yaw = t[0];
        const float left = EntityManager::yawTurnToward(yaw, t[1], t[2], t[3]);
        out << "turn " << t[0] << " to " << t[1] << " at " << t[2] << "x" << t[3] << " -> " << probeRound(yaw)
            << " left " << probeRound(left) << "\n";
    }
    // The text of the whole test is held against one named record, so the order of the loops and
    // of each printed field is part of what is checked.
    testsupport::expectMatchesRecord("kinds_probes", out.str());
}

TEST(KindsProbesRecord, EveryKindUnderEachKindOfBlast)
{
    testsupport::initBlockTables();
    // Both worlds are built once and shared by all kinds and blasts, while the manager is new each
    // time. A blast that changed blocks here would alter the ground for the ones after it.
    World w;
    testsupport::fillCells(w, {-10, 56, -10}, {10, 63, 10}, BlockId::Stone);
    testsupport::markGenerated(w);
    // Posts that shade one side of each body from the charge, and the player's.
    World posted;
    testsupport::fillCells(posted, {-10, 56, -10}, {10, 63, 10}, BlockId::Stone);
    // The charge goes off in cell (0, 64, 0). This post stands next to the far body's cell (2, 64,
    // -2), the second one lies on the way to the player at (-2.5, 1.5), and the single block at y
    // = 66 hangs over the near body with two free layers beneath it.
    testsupport::fillCells(posted, {1, 64, -2}, {1, 66, -2}, BlockId::Stone);
    testsupport::fillCells(posted, {-1, 64, 1}, {-1, 66, 1}, BlockId::Stone);
    testsupport::fillCells(posted, {0, 66, 0}, {0, 66, 0}, BlockId::Stone);
    testsupport::markGenerated(posted);
    std::ostringstream out;
    const int count = static_cast<int>(EntityType::COUNT);
    // The bound is COUNT itself, so a kind added to the enumeration joins this sweep, and the
    // others written the same way, without a change here; the records then gain its rows.
    for (int i = 0; i < count; ++i) {
        const EntityType t = static_cast<EntityType>(i);
        for (int how = 0; how < 7; ++how) {
            // Blasts 0 to 4 happen in the open world and 5 and 6 among the posts. The seed depends
            // on the kind alone, so all seven blasts on one kind start from the same random state.
            EntityManager m(how < 5 ? w : posted, 0xB1A50000u + static_cast<uint32_t>(i),
                            static_cast<DimId>(firstDimFor(t)));
            m.spawn(t, {2.1f, 64.0f, -1.4f});
            // The body nearest the charge is spawned second, and blast 1 passes entities()[1] to
            // the damage call. Swapping these two spawns would hand it the other body.
            m.spawn(t, {0.5f, 64.0f, 0.5f});
            m.flushPending();
            Player p;
            p.mode = GameMode::Survival;
            p.pos = {-2.5f, 64.0f, 1.5f};
            float hurt = 0.0f;
            int sounds = 0;
            int kills = 0;
            m.onPlayerHurt = [&hurt](float d, const glm::vec3&) { hurt += d; };
            m.onMobSound = [&sounds](MobSound, EntityType, const glm::vec3&) { ++sounds; };
            m.onMobKilled = [&kills](EntityType, const glm::vec3&, int) { ++kills; };
            const glm::vec3 centre(0.3f, 64.4f, 0.2f);
            switch (how) {
            case 0: m.applyExplosionDamage(p, nullptr, centre, 6.0f, 12.0f, true); break;
            case 1: m.applyExplosionDamage(p, &m.entities()[1], centre, 6.0f, 40.0f, false); break;
            case 2: m.blast(p, centre, 6.0f, 9.0f, 14.0f, false); break;
            case 3: m.blast(p, centre, 6.0f, 3.0f, 8.0f, true); break;
            case 4: m.blastWave(p, centre, 6.0f, 10.0f, 11.0f, false, 1.0f); break;
            // Takes blasts 5 and 6, which are the same wave apart from the flag that only 6 turns
            // on. Against blast 4 they also change the last argument from 1.0 to 0.7 and run in
            // the posted world.
            default: m.blastWave(p, centre, 6.0f, 10.0f, 11.0f, how == 6, 0.7f); break;
            }
            m.flushPending();
            out << i << " blast " << how << " player " << probeRound(hurt) << " " << vecText(p.vel) << " sounds "
                << sounds << " kills " << kills << "\n";
            // Dead bodies still in the list are written too, with a mark, so the push and the
            // final health of a killed kind stay on record.
            for (const Entity& e : m.entities())
                out << "  " << int(e.type) << (e.alive ? "" : " dead") << " hp " << probeRound(e.health) << " v "
                    << vecText(e.vel) << " wish " << vecText(e.wishDir) << " idle " << probeRound(e.idleTimer)
                    << " hurt " << probeRound(e.hurtTime) << (e.angry ? " angry" : "") << "\n";
        }
    }
    testsupport::expectMatchesRecord("kinds_blasts", out.str());
}

TEST(KindsProbesRecord, EveryBlockInABlastsReachAndTheLooseThingsThrownOut)
{
    testsupport::initBlockTables();
    std::ostringstream out;
    for (int id = 0; id < kBlockCount; ++id) {
        World w;
        // The cube is seven cells each way, 343 in all, and the charge sits in the middle of its
        // centre cell. The blast radius of 2.5 stays inside the 3.5 from the centre to a face, so
        // the cube's outer faces don't cut the blast short. For Air, an emptied cell counts as
        // left as well.
        testsupport::fillCells(w, {-3, 61, -3}, {3, 67, 3}, static_cast<BlockId>(id));
        int blasted = 0;
        int edited = 0;
        int ignited = 0;
        EntityManager m(w, 7, DimId::Overworld);
        m.onBlockBlasted = [&blasted](const glm::ivec3&, BlockId, uint8_t) { ++blasted; };
        m.onChunkEdited = [&edited](const ChunkPos&) { ++edited; };
        // The chain stops at the first false part, so the counter rises only for cells with x = 2
        // and y = 64. The increment is then above zero, which makes the answer true. Other cells
        // get false, so both answers a handler can give are met in one blast, and "lit" counts
        // only the accepted ones.
        m.onIgniteTnt = [&ignited](const glm::ivec3& c) { return c.x == 2 && c.y == 64 && ++ignited > 0; };
        m.explode({0.5f, 64.5f, 0.5f}, 2.5f);
        int left = 0;
        for (int y = 61; y <= 67; ++y)
            for (int z = -3; z <= 3; ++z)
                for (int x = -3; x <= 3; ++x)
                    left += w.getBlock(x, y, z) == static_cast<BlockId>(id) ? 1 : 0;
        out << id << " blasted " << blasted << " left " << left << " chunks " << edited << " lit " << ignited << "\n";
    }
    // Covers a radius of zero, a negative one and NaN before two ordinary ones. NaN fails each
    // ordered comparison, so it can slip past a test that stops zero and negative values.
    for (const float r : {0.0f, -1.0f, NAN, 1.0f, 1.5f}) {
        World w;
        testsupport::fillCells(w, {-3, 61, -3}, {3, 67, 3}, BlockId::Dirt);
        int blasted = 0;
        int booms = 0;
        EntityManager m(w, 7, DimId::Overworld);
        m.onBlockBlasted = [&blasted](const glm::ivec3&, BlockId, uint8_t) { ++blasted; };
        m.onExplosion = [&booms](const glm::vec3&) { ++booms; };
        // The centre has negative x and z. Rounded down, -0.5 belongs to cell -1, while cutting
        // off the fraction would give cell 0, so a change from one to the other would shift the
        // blast and could show in the count.
        m.explode({-0.5f, 64.5f, -0.5f}, r);
        out << "radius " << r << " blasted " << blasted << " booms " << booms << "\n";
    }
    World w;
    testsupport::fillCells(w, {-6, 60, -6}, {6, 63, 6}, BlockId::Stone);
    testsupport::markGenerated(w);
    // All the loose things come from one manager with one generator. Random draws made by one
    // spawn shift those of the spawns after it, so adding or reordering calls below can change
    // rows that seem unrelated.
    EntityManager m(w, 0x1005E000u, DimId::Overworld);
    for (const int xp : {0, 1, 2, 3, 7, 16, 17, 40, 150})
        m.spawnXp({0.5f, 64.0f, 0.5f}, xp);
    m.spawnTornadoDebris({1.5f, 66.0f, 0.5f}, BlockId::Dirt, {30.0f, 2.0f, -40.0f});
    m.spawnTornadoDebris({1.5f, 66.0f, 0.5f}, BlockId::Sand, {1.0f, 0.0f, 1.0f});
    m.spawnThrownBlock({0.5f, 65.0f, 1.5f}, {3.0f, 4.0f, -2.0f}, BlockId::Stone, 2);
    m.spawnThrownBlock({0.5f, 65.0f, 1.5f}, {3.0f, 4.0f, -2.0f}, BlockId::Water, 0);
    m.spawnBlastEjecta({-1.5f, 64.0f, 0.5f}, BlockId::Cobblestone, {2.0f, 6.0f, 1.0f});
    m.spawnPrimedTnt({2.5f, 64.0f, 2.5f}, BlockId::Tnt, 2.5f);
    m.spawnDrop({0.5f, 64.0f, -1.5f}, items::Apple, 3);
    m.spawnDrop({0.5f, 64.0f, -1.5f}, items::Emerald, 2, {1.0f, 2.0f, 0.5f});
    m.flushPending();
    out << "debris " << m.tornadoDebrisCount() << "\n";
    for (const Entity& e : m.entities())
        out << " " << int(e.type) << " at " << vecText(e.pos) << " v " << vecText(e.vel) << " size "
            << vecText(e.size) << " item " << e.itemId << "x" << e.itemCount << " xp " << e.xpValue << " fuse "
            << probeRound(e.fuse) << " life " << probeRound(e.lifetime) << " debris " << e.debris << " "
            << probeRound(e.debrisLife) << " thrown " << e.thrownBlock << " owner " << int(e.ownerPlayer)
            << " delay " << probeRound(e.pickupDelay) << "\n";
    testsupport::expectMatchesRecord("kinds_blast_blocks", out.str());
}

// Every kind put in each state a body can be in and stepped three seconds,
// written each second: burning in the open and in the rain, in water and in
// lava, a baby, led on a lead by a player walking off, under each set of
// effects, held, seated on a vehicle, thrown, stunned, nearly dead and
// burning, provoked by a player running past close by and far off, beside
// another player, led or left by an owner who is another player, passed by
// a player carrying food, provoked by one it may not target, and armed.
TEST(KindsProbesRecord, EveryKindInEachStateForThreeSeconds)
{
    testsupport::initBlockTables();
    World w;
    // This world serves all kinds and states, so a block changed in one run is still changed in
    // the next. The water reaches up to layer 64, one above the floor, while the lava ends level
    // with the floor at layer 63.
    testsupport::fillCells(w, {-10, 58, -10}, {10, 63, 10}, BlockId::Stone);
    testsupport::fillCells(w, {-9, 62, -9}, {-5, 64, -5}, BlockId::Water);
    testsupport::fillCells(w, {5, 62, -9}, {9, 63, -5}, BlockId::Lava);
    testsupport::markGenerated(w);
    std::ostringstream out;
    const int count = static_cast<int>(EntityType::COUNT);
    for (int i = 0; i < count; ++i) {
        const EntityType t = static_cast<EntityType>(i);
        for (int state = 0; state < 21; ++state) {
            // The seed follows the kind and not the state, so the 21 runs of one kind start alike
            // and differ by what the state sets up.
            EntityManager m(w, 0x57A70000u + static_cast<uint32_t>(i), static_cast<DimId>(firstDimFor(t)));
            Player p;
            p.mode = GameMode::Survival;
            p.pos = {0.5f, 64.0f, 6.5f};
            p.syncCamera();
            Inventory inv;
            int sounds = 0;
            m.onMobSound = [&sounds](MobSound, EntityType, const glm::vec3&) { ++sounds; };
            std::string remote;
            // to_string writes six decimals and the cut keeps five characters, so 2.5 becomes
            // "2.500" and 12.345 becomes "12.34". The number of decimals kept shrinks as the
            // damage grows.
            m.onRemotePlayerHit = [&remote](uint8_t who, float d, const glm::vec3&, uint8_t kind) {
                remote += " " + std::to_string(who) + ":" + std::to_string(probeRound(d)).substr(0, 5) + "/" +
                          std::to_string(kind);
            };
            std::vector<EntityManager::ActivityAnchor> anchors;
            glm::vec3 at(0.5f, 64.0f, 0.5f);
            // In state 2 the body starts inside the pool, with water in layers 63 and 64 around it
            // and one more layer under its feet. In state 3 it starts at 64, right on top of the
            // lava, and isn't yet in it.
            if (state == 2)
                at = {-7.0f, 63.0f, -7.0f};
            if (state == 3)
                at = {7.0f, 64.0f, -7.0f};
            Entity& e = m.spawn(t, at);
            // States 2, 3 and 11 have no case of their own and go to the default. States 0 and 1
            // share one here and part only at the update call, where a flag is on for state 1
            // alone.
            switch (state) {
            case 0:
            case 1: e.burnTime = 5.0f; break;
            case 4: e.age = -30.0f; break;
            case 5:
                e.tamed = true;
                e.leashed = true;
                break;
            case 6:
                // Levitation at 1.2 seconds runs out between the first and the second written
                // second, while the two effects with 9 seconds outlast the three-second run. The
                // record so holds both the time under an effect and the time after it.
                e.effects = {{EffectType::Poison, 9.0f, 1, 0.0f},
                             {EffectType::Speed, 9.0f, 0, 0.0f},
                             {EffectType::Levitation, 1.2f, 0, 0.0f}};
                break;
            case 7:
                // Two of these timers, at 2 and 1 seconds, end within the run and the others
                // don't, so the ending of an effect is met while the rest are still active.
                e.health = 6.0f;
                e.effects = {{EffectType::Cancer, 2.0f, 0, 0.0f},    {EffectType::Regen, 9.0f, 2, 0.0f},
                             {EffectType::DungeonFire, 1.0f, 0, 0.0f}, {EffectType::DungeonIce, 9.0f, 0, 0.0f},
                             {EffectType::DungeonThunder, 9.0f, 0, 0.0f}, {EffectType::DungeonWater, 9.0f, 0, 0.0f},
                             {EffectType::DungeonDusk, 9.0f, 0, 0.0f}};
                break;
            case 8: e.heldByPlayer = true; break;
            // The body is seated by id only. The test spawns no vehicle to go with it, so this is
            // the state of a passenger whose seat wasn't set up here.
            case 9: e.vehicleNetId = 77; break;
            case 10:
                e.thrownTime = 1.0f;
                e.vel = {6.0f, 5.0f, -3.0f};
                break;
            // The four cases set up the body alike. What tells them apart comes in the loop below:
            // the player passes near in 12 and far in 13, and another player stands by in 14 and
            // 17.
            case 12:
            case 13:
            case 14:
            case 17:
                e.angry = true;
                e.alert = 30.0f;
                break;
            case 18:
                inv.slot(Inventory::STORAGE_BASE + 4) = ItemStack(items::Apple, 5);
                inv.slot(2) = ItemStack(items::Apple, 2);
                inv.offhand() = ItemStack(items::Berry, 9);
                break;
            case 19:
                inv.offhand() = ItemStack(items::Apple, 1);
                e.angry = true;
                e.alert = 30.0f;
                break;
            case 20:
                e.angry = true;
                e.alert = 30.0f;
                e.equipMain = items::HedgeTrimmers;
                break;
            case 15:
            case 16:
                e.tamed = true;
                e.leashed = true;
                // Gives owner 2 in state 15 and owner 3 in state 16. The other player added in the
                // loop below has id 2, so in state 15 the owner is there walking away, while in
                // state 16 the same player walks away but the owner is someone absent.
                e.ownerPlayer = static_cast<uint8_t>(state - 13);
                break;
            default:
                // Only state 11 is stunned, weakened to half a point of health and set burning.
                // States 2 and 3 pass through with their health as spawned and these timers at
                // zero.
                e.stunTime = state == 11 ? 1.0f : 0.0f;
                e.health = state == 11 ? 0.5f : e.health;
                e.burnTime = state == 11 ? 3.0f : 0.0f;
                break;
            }
            m.flushPending();
            out << i << " state " << state << "\n";
            for (int step = 0; step < 30; ++step) {
                if (state == 5)
                    p.pos = {0.5f + 0.25f * static_cast<float>(step), 64.0f, 6.5f};
                // The vector outlives the step, so without this the other player would be added
                // again each time and stand in the list once for each step so far.
                anchors.clear();
                // This range is tested first, so the branch after it, which asks only for 12 or
                // more, is left with states 12, 13, 18, 19 and 20.
                if (state >= 14 && state <= 17) {
                    // Another player: beside the mob, or its owner walking off, or a small one holding a torch.
                    EntityManager::ActivityAnchor a;
                    a.playerId = 2;
                    a.gameMode = state == 17 ? 5u : 0u;
                    a.pos = state == 14 || state == 17 ? glm::vec3(2.5f, 64.0f, 1.5f)
                                                       : glm::vec3(2.5f + 0.4f * static_cast<float>(step), 64.0f, 0.5f);
                    a.heldItem = state == 17 ? static_cast<uint16_t>(BlockId::Torch) : ITEM_NONE;
                    anchors.push_back(a);
                    // Moves the local player nine blocks off. The other player, at (2.5, 1.5) in
                    // states 14 and 17, is about 2.2 blocks from the mob and so is clearly the
                    // nearer of the two.
                    p.pos = {0.5f, 64.0f, 9.5f};
                } else if (state >= 12) {
                    // Close by, then far off, crossing the mob's view at a run.
                    const float reach = state == 13 ? 16.0f : 3.0f;
                    // The player goes from x = -4 to x = 4.7 over the thirty steps, 3 or 16 blocks
                    // to the side of the mob. Writing the position gives no velocity, so that is
                    // set as well, and the camera is synced after both.
                    p.pos = {-4.0f + 0.3f * static_cast<float>(step), 64.0f, 0.5f + reach};
                    p.vel = {6.0f, 0.0f, 0.0f};
                    p.syncCamera();
                }
                // Thirty steps of 0.1 make the three seconds. The clock passed in is the time at
                // the end of the step, starting at 0.1. The second flag is off in state 19 alone,
                // and the third is on in state 1 alone.
                m.update(p, inv, 0.1f, 0.1 * (step + 1), false, state != 19, state == 1, anchors, 0.5f);
                // Writes after steps 9, 19 and 29 only, which are seconds 1, 2 and 3: (9 + 1) / 10
                // is 1.
                if (step % 10 != 9)
                    continue;
                out << " t " << (step + 1) / 10 << " sounds " << sounds << " player " << probeRound(p.health)
                    << (remote.empty() ? "" : " remote") << remote << "\n";
                // Hits on the other player are listed for the second just passed and then dropped.
                // The sound count isn't reset, so it is a running total since the start.
                remote.clear();
                for (const Entity& b : m.entities()) {
                    // Dead bodies are left out here, so a kind that dies shows up as a missing row
                    // from that second on.
                    if (!b.alive)
                        continue;
                    out << "  " << int(b.type) << " at " << vecText(b.pos) << " v " << vecText(b.vel) << " hp "
                        << probeRound(b.health) << " burn " << probeRound(b.burnTime) << " age " << probeRound(b.age)
                        << " fx " << b.effects.size() << " flash " << probeRound(b.thunderFlash) << " walk "
                        << probeRound(b.walkPhase) << " hurt " << probeRound(b.hurtTime) << " size " << vecText(b.size)
                        << (b.leashed ? " leashed" : "") << (b.onGround ? " ground" : "");
                    if (b.itemId != ITEM_NONE)
                        out << " item " << b.itemId << "x" << b.itemCount;
                    out << "\n";
                }
            }
        }
    }
    testsupport::expectMatchesRecord("kinds_states", out.str());
}

// The colour channels share storage with x, y and z, so colours get the same rounding and layout
// as positions.
std::string colourText(const glm::vec3& c) { return vecText(c); }

// Every kind's family rules, swim, bounce, jump and dimensions, every block's
// standing with mobs, every climate's and water's species for each roll,
// every effect's colour alone and mixed, and a few blood pools through their
// whole life.
TEST(KindsProbesRecord, EveryKindBlockSpeciesEffectAndPoolRule)
{
    testsupport::initBlockTables();
    std::ostringstream out;
    const int count = static_cast<int>(EntityType::COUNT);
    // Runs from one below the first kind to one past the last, so both ends of the number check
    // are recorded. A printed result of -1 stands for an empty answer.
    for (int i = -1; i <= count; ++i) {
        const auto from = entityTypeFromNumber(i);
        out << "number " << i << " -> " << (from ? int(*from) : -1) << "\n";
    }
    for (int i = 0; i < count; ++i) {
        const EntityType t = static_cast<EntityType>(i);
        // The eleven rule digits are written without separators, in the order of the calls. A rule
        // put in the middle would shift the digits after it in all rows, so a column is known only
        // by its place.
        out << i << " canon " << int(canonicalEntityType(t)) << " rules " << isPassive(t) << isHostile(t)
            << isBossMob(t) << isMobType(t) << hasAnimalGenetics(t) << isCageableAnimal(t) << isLeashableAnimal(t)
            << isTameable(t) << isAquatic(t) << isFencedLivestock(t) << hasMobFamily(t) << " swim " << mustSwim(t)
            << " bounce " << isBouncyGroundMob(t) << " jump " << probeRound(jumpSpeedOf(t)) << " stepjump "
            << EntityManager::canStepJump(t) << " shotcd " << probeRound(EntityManager::initialProjectileCooldown(t))
            << " dims ";
        for (int d = 0; d < kDimCount; ++d)
            out << EntityManager::canExistInDimension(t, static_cast<DimId>(d));
        out << "\n";
    }
    for (int tactic = 0; tactic <= 8; ++tactic)
        out << "tactic " << tactic << " " << neighborTacticName(static_cast<NeighborTactic>(tactic)) << "\n";
    for (int id = 0; id < kBlockCount; ++id) {
        const BlockId b = static_cast<BlockId>(id);
        out << "block " << id << " mine " << EntityManager::canMobMineBlock(b) << " build "
            << EntityManager::canMobBuildWith(b) << " place " << EntityManager::canMobPlaceBlock(b) << " log "
            << EntityManager::isTreeLog(b) << " leaf " << EntityManager::isTreeLeaf(b) << "\n";
    }
    for (int c = 0; c <= 6; ++c) {
        out << "climate " << c;
        for (uint32_t roll = 0; roll < 11; ++roll)
            out << " " << int(birdSpeciesForClimate(static_cast<Climate>(c), roll));
        out << "\n";
    }
    // The loop goes one past the last species on purpose of the range, since the lookup takes a
    // plain byte and hands back a reference. It therefore has to give a usable species for that
    // index too, and the fish names below ask the same.
    for (int b = 0; b <= kBirdSpeciesCount; ++b) {
        const BirdSpecies& s = birdSpecies(static_cast<uint8_t>(b));
        out << "bird " << b << " " << s.name << " " << s.climate << " " << colourText(s.body) << " "
            << colourText(s.wing) << " " << colourText(s.accent) << " " << probeRound(s.scale) << "\n";
    }
    for (const bool salt : {false, true}) {
        out << (salt ? "salt" : "fresh");
        for (uint32_t roll = 0; roll < 82; ++roll)
            out << " " << int(fishSpeciesForWater(salt, roll));
        out << "\n";
    }
    for (int f = 0; f <= kFishSpeciesCount; ++f)
        out << "fish " << f << " " << fishSpecies(static_cast<uint8_t>(f)).name << "\n";
    for (int fx = 0; fx <= 21; ++fx) {
        Entity e;
        // The same effect is given twice, first longer and weaker and then shorter and stronger,
        // followed by a one-second Speed. The written size, time and amplifier show how repeats
        // are joined. When fx is Speed itself, all three calls add the same kind. Reading
        // effects[0] later relies on an entry being left.
        addEffect(e.effects, static_cast<EffectType>(fx), 5.0f, 0);
        addEffect(e.effects, static_cast<EffectType>(fx), 3.0f, 2);
        addEffect(e.effects, EffectType::Speed, 1.0f, 0);
        Entity expired;
        // The entry is written straight into the list with no time left, which gets round
        // addEffect and shows how the averaging treats an effect that has run out but not yet been
        // removed.
        expired.effects = {{static_cast<EffectType>(fx), 0.0f, 0, 0.0f}};
        glm::vec3 colour;
        effectColor(static_cast<EffectType>(fx), colour.r, colour.g, colour.b);
        out << "effect " << fx << " " << colourText(colour) << " mixed "
            << colourText(e.averageEffectColor()) << " kept " << e.effects.size() << " " << probeRound(e.effects[0].timeLeft)
            << " x" << e.effects[0].amplifier << " expired " << colourText(expired.averageEffectColor()) << "\n";
    }
    for (const uint32_t tint : {0x66F7FFFFu, 0x10203000u, 0xFF800001u, 0u}) {
        Entity e;
        e.effectTint = tint;
        out << "tint " << tint << " " << colourText(e.averageEffectColor()) << "\n";
    }
    BloodPools pools;
    // The first two pools lie 0.2 apart with radii 0.4 and 0.3, so each centre is inside the other
    // pool, and the number of pools written shows whether they were joined. The other two are
    // three blocks or more away from them.
    pools.add({0.5f, 64.0f, 0.5f}, 0.4f, 0.0f);
    pools.add({0.7f, 64.0f, 0.5f}, 0.3f, 0.0f);
    pools.add({3.5f, 64.0f, 0.5f}, 1.0f, 60.0f);
    pools.add({-3.5f, 64.0f, -2.5f}, 2.5f, 10.0f);
    // Each round writes first and moves the time on by ten afterwards, so the rows run from t 0 to
    // t 80 and the first shows the pools just as added.
    for (int step = 0; step < 9; ++step) {
        out << "pools t " << step * 10;
        for (const BloodPool& p : pools.pools())
            out << " [" << vecText(p.pos) << " r " << probeRound(p.radius) << " age " << probeRound(p.age) << " live "
                << probeRound(BloodPools::liveRadius(p)) << " fade " << probeRound(BloodPools::fade(p)) << "]";
        out << " in";
        // The points are centres, spots away from a centre that a pool covers or not depending on
        // its size at that time, and one two blocks above the first pool, where only the height
        // differs.
        for (const glm::vec3& at : {glm::vec3(0.5f, 64.0f, 0.5f), glm::vec3(1.1f, 64.0f, 0.5f),
                                    glm::vec3(3.5f, 64.0f, 0.5f), glm::vec3(4.4f, 64.0f, 0.5f),
                                    glm::vec3(-3.5f, 64.0f, -1.0f), glm::vec3(0.5f, 66.0f, 0.5f)})
            out << pools.standingIn(at);
        out << "\n";
        pools.update(10.0f);
    }
    testsupport::expectMatchesRecord("kinds_tables", out.str());
}

// Every kind standing in the way of each missile a player or a mob can loose
// and of a rolled ball, cube and charge, and each of them flown into a wall
// from four sides and at the player: what
// each body and the missile are left with a little over half a second on.
TEST(KindsProbesRecord, EveryKindInTheWayOfEachMissile)
{
    testsupport::initBlockTables();
    World w;
    testsupport::fillCells(w, {-12, 58, -12}, {12, 63, 12}, BlockId::Stone);
    testsupport::markGenerated(w);
    struct Shot {
        EntityType type;
        uint8_t variant;
        bool byMob;
    };
    std::vector<Shot> shots = {{EntityType::Arrow, 0, false},     {EntityType::Arrow, 2, false},
                               {EntityType::Arrow, 4, false},     {EntityType::Arrow, 5, false},
                               {EntityType::Arrow, 0, true},      {EntityType::Fireball, 0, false},
                               {EntityType::Fireball, 12, false}, {EntityType::Fireball, 20, true},
                               {EntityType::Fireball, 9, false},  {EntityType::Fireball, 10, false},
                               {EntityType::Fireball, 19, false},
                               {EntityType::Projectile, 9, true},  {EntityType::PhysicsBall, 0, false},
                               {EntityType::ChamberCube, 0, false}, {EntityType::PrimedTnt, 0, false}};
    // Adds Projectile variants 0 to 10 and 31 to 44, which is 25 shots on top of the 15 listed, 40
    // in all. Variant 9 is thus flown twice, once with a mob as its shooter and once without.
    for (int v = 0; v <= 44; ++v)
        if (v <= 10 || v >= 31)
            shots.push_back({EntityType::Projectile, static_cast<uint8_t>(v), false});
    std::ostringstream out;
    const int count = static_cast<int>(EntityType::COUNT);
    // Each call starts with an empty inventory and its own clock from 0.05. Twelve steps make 0.6
    // seconds and ten make half a second.
    auto fly = [&](EntityManager& m, Player& p, int steps) {
        Inventory inv;
        for (int step = 0; step < steps; ++step)
            m.update(p, inv, 0.05f, 0.05 * (step + 1), false, true, false, {}, 0.5f);
    };
    // The handlers hold a reference to the caller's string, so it has to live as long as the
    // manager is being updated. Events are added as they fire, which puts their order on record
    // along with their values.
    auto listen = [](EntityManager& m, std::string& log) {
        m.onPlayerHurt = [&log](float d, const glm::vec3&) { log += " hurt" + std::to_string(probeRound(d)).substr(0, 5); };
        m.onMobSound = [&log](MobSound s, EntityType t, const glm::vec3&) {
            log += " sound" + std::to_string(int(s)) + "/" + std::to_string(int(t));
        };
        m.onProjectileEffect = [&log](uint8_t fx, const glm::vec3&) { log += " effect" + std::to_string(fx); };
        m.onExplosion = [&log](const glm::vec3& at) { log += " boom " + vecText(at); };
    };
    // An Ultra shot is made by its own spawner, which gives it its shape and its piercing health.
    auto loose = [](EntityManager& m, const Shot& s, const glm::vec3& at, const glm::vec3& vel,
                    float power) -> Entity& {
        // The spawn is part of the condition and runs only for a Projectile whose variant counts
        // as Ultra. If it reports failure, the code goes on to the plain spawn below, so a shot is
        // made either way.
        if (s.type == EntityType::Projectile && isUltraProjectileVariant(s.variant) &&
            m.spawnUltraProjectile(s.variant, at, vel, power, 0)) {
            // The spawner returns no reference to the shot, so the pending list is flushed and the
            // last entity taken. This holds only while the shot is the newest thing added.
            m.flushPending();
            return m.mutableEntities().back();
        }
        Entity& shot = m.spawn(s.type, at);
        shot.variant = s.variant;
        shot.vel = vel;
        shot.projectileDamage = power;
        return shot;
    };
    auto write = [&out](const EntityManager& m) {
        for (const Entity& e : m.entities())
            out << "  " << int(e.type) << (e.alive ? "" : " gone") << " v" << int(e.variant) << " at " << vecText(e.pos)
                << " vel " << vecText(e.vel) << " hp " << probeRound(e.health) << " life " << probeRound(e.lifetime)
                << (e.angry ? " angry" : "") << "\n";
    };
    for (int i = 0; i < count; ++i) {
        const EntityType t = static_cast<EntityType>(i);
        for (const Shot& s : shots) {
            // The target, the shooter if there is one and then the missile are spawned in that
            // order, with a seed that depends on the kind alone. The rows for one kind thus differ
            // by the shot and not by the seed.
            EntityManager m(w, 0x5407E000u + static_cast<uint32_t>(i), static_cast<DimId>(firstDimFor(t)));
            std::string log;
            listen(m, log);
            m.spawn(t, {0.5f, 64.0f, 0.5f});
            const uint32_t from = s.byMob ? m.spawn(EntityType::Skeleton, {-10.5f, 64.0f, -10.5f}).netId : 0;
            // The missile starts five blocks from the target at 18 blocks a second. Without
            // slowing it covers that in about 0.28 seconds, or six steps, so the twelve steps
            // flown leave time for the hit and what follows it.
            Entity& shot = loose(m, s, {-4.5f, 64.6f, 0.6f}, {18.0f, 1.0f, 0.0f}, 4.0f);
            shot.shooterNetId = from;
            m.flushPending();
            Player p;
            p.mode = GameMode::Survival;
            p.pos = {0.5f, 64.0f, 9.5f};
            p.syncCamera();
            fly(m, p, 12);
            m.flushPending();
            out << i << " shot " << int(s.type) << "/" << int(s.variant) << (s.byMob ? " mob" : "") << log << "\n";
            write(m);
        }
    }
    const glm::vec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Shot& s : shots) {
        for (const glm::vec3& side : sides) {
            // A new world for each shot and side, because the walls may be broken and the damage
            // is counted afterwards; damage from an earlier shot would otherwise be counted again.
            World walled;
            testsupport::fillCells(walled, {-12, 58, -12}, {12, 63, 12}, BlockId::Stone);
            testsupport::fillCells(walled, {-3, 64, -3}, {3, 68, 3}, BlockId::Dirt);
            // Hollows the dirt block just placed, leaving a ring one cell thick and five high with
            // no roof. It has to follow the dirt fill, which would close the room again.
            testsupport::fillCells(walled, {-2, 64, -2}, {2, 68, 2}, BlockId::Air);
            testsupport::markGenerated(walled);
            EntityManager m(walled, 0x3A11E000u, DimId::Overworld);
            std::string log;
            listen(m, log);
            // The start is 2.5 blocks from the wall on all four sides: the inner faces are at 3
            // and at -2, and the shot starts at 0.5. At 14 blocks a second that is about 0.18
            // seconds, well within the ten steps.
            loose(m, s, glm::vec3(0.5f, 65.2f, 0.5f), side * 14.0f + glm::vec3(0.0f, 0.5f, 0.0f), 3.0f);
            m.flushPending();
            Player p;
            p.mode = GameMode::Survival;
            p.pos = {9.5f, 64.0f, 9.5f};
            fly(m, p, 10);
            out << "wall " << int(s.type) << "/" << int(s.variant) << " " << vecText(side) << log << "\n";
            write(m);
            // Counts air only in the ring where x or z is 3 or -3, since the inside of the room
            // was air from the start. The ring has 24 cells in each of five layers, so 120 is the
            // highest possible count.
            int broken = 0;
            for (int y = 64; y <= 68; ++y)
                for (int z = -3; z <= 3; ++z)
                    for (int x = -3; x <= 3; ++x)
                        broken += (std::abs(x) == 3 || std::abs(z) == 3) && walled.getBlock(x, y, z) == BlockId::Air;
            out << "  broken " << broken << "\n";
        }
        EntityManager m(w, 0xA7A7E000u, DimId::Overworld);
        std::string log;
        listen(m, log);
        Entity& archer = m.spawn(EntityType::Skeleton, {-8.5f, 64.0f, -8.5f});
        // Takes the id before the next spawn and carries that on, so the reference to the archer
        // isn't needed once the entity list has grown.
        const uint32_t from = archer.netId;
        Entity& shot = loose(m, s, {-4.5f, 64.8f, 0.5f}, {18.0f, 1.0f, 0.0f}, 3.0f);
        // All shots get the archer as their shooter here, whatever their byMob says, unlike the
        // runs against each kind above.
        shot.shooterNetId = from;
        shot.ownerPlayer = 0;
        m.flushPending();
        Player p;
        p.mode = GameMode::Survival;
        p.pos = {0.5f, 64.0f, 0.5f};
        p.syncCamera();
        fly(m, p, 12);
        out << "at player " << int(s.type) << "/" << int(s.variant) << log << " player hp " << probeRound(p.health)
            << " v " << vecText(p.vel) << "\n";
        write(m);
    }
    // How long each lasts in open air, held where it was loosed so that only its clock runs.
    for (const Shot& s : shots) {
        EntityManager m(w, 0x11FE0000u, DimId::Overworld);
        // Only the id is kept, because the missile may be removed during an update; it is looked
        // up afresh after each step.
        const uint32_t id = loose(m, s, {0.5f, 120.0f, 0.5f}, {1.0f, 0.0f, 0.0f}, 1.0f).netId;
        m.flushPending();
        Player p;
        p.mode = GameMode::Survival;
        p.pos = {0.5f, 64.0f, 30.5f};
        Inventory inv;
        int lasted = 0;
        // Sixteen seconds at most. A written 160 means that the missile was still there at the
        // end, not that it lasted exactly that long.
        for (int step = 0; step < 160; ++step) {
            m.update(p, inv, 0.1f, 0.1 * (step + 1), false, true, false, {}, 0.5f);
            Entity* e = m.entityByNetId(id);
            if (e == nullptr || !e->alive)
                break;
            // Undoes the drift and any fall or slowing after each step, so the missile moves no
            // further than one step's flight from its start and its speed doesn't die away.
            e->pos = {0.5f, 120.0f, 0.5f};
            e->vel = {1.0f, 0.0f, 0.0f};
            ++lasted;
        }
        out << "lasts " << int(s.type) << "/" << int(s.variant) << " " << lasted << "\n";
    }
    testsupport::expectMatchesRecord("kinds_missiles", out.str());
}

// A nearly full stack with two smaller ones on opposite sides of it, in each
// of the thirteen pairs of neighbouring cells: which one it takes first and
// what is left of the other; and the drops that never merge.
TEST(KindsProbesRecord, DropsMergeInTheOrderTheyLieAround)
{
    testsupport::initBlockTables();
    World w;
    testsupport::fillCells(w, {-6, 58, -6}, {6, 61, 6}, BlockId::Stone);
    testsupport::markGenerated(w);
    std::ostringstream out;
    // Runs one update of a thousandth of a second with the player 40 blocks off, so that merging
    // happens while the drops hardly move and nobody picks them up. Both itemCount and item.count
    // are written, so a merge that changed only one of them would show.
    auto settle = [&out](EntityManager& m) {
        Player p;
        p.mode = GameMode::Survival;
        p.pos = {40.5f, 90.0f, 40.5f};
        Inventory inv;
        m.update(p, inv, 0.001f, 0.001, false, true, false, {}, 0.5f);
        for (const Entity& e : m.entities())
            out << " [" << vecText(e.pos) << " " << e.itemId << "x" << e.itemCount << " " << e.item.count << "]";
        out << "\n";
    };
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                const glm::ivec3 d(dx, dy, dz);
                // Keeps one direction of each opposite pair. The weights 9, 3 and 1 give zero only
                // for the centre and opposite signs for opposite cells: (1, 0, 0) gives 9 and is
                // skipped, (-1, 0, 0) gives -9 and stays. Of 26 neighbours, 13 are left, and the
                // mirrored one comes from at - step.
                if (d == glm::ivec3(0) || dx * 9 + dy * 3 + dz > 0)
                    continue;
                // Scales the step to a length of 0.95 in all directions, so distance can't decide
                // which stack goes first. For (-1, -1, 0) each part is about -0.67, which still
                // reaches the neighbouring cell from the middle of this one. The two small stacks
                // end up 1.9 apart.
                const glm::vec3 step = glm::vec3(d) * (0.95f / glm::length(glm::vec3(d)));
                EntityManager m(w, 0x3E96E000u, DimId::Overworld);
                const glm::vec3 at(0.5f, 62.5f, 0.5f);
                const int full = ItemRegistry::get(items::Emerald).maxStack;
                // Leaves room for four, between the small stacks of 3 and 5, so the two orders
                // give different numbers. Taking the 3 first leaves room for one more; taking from
                // the 5 first fills the stack with one left over.
                m.spawnDrop(at, items::Emerald, full - 4, glm::vec3(0.0f));
                m.spawnDrop(at + step, items::Emerald, 3, glm::vec3(0.0f));
                m.spawnDrop(at - step, items::Emerald, 5, glm::vec3(0.0f));
                m.flushPending();
                out << "pair " << dx << "," << dy << "," << dz;
                settle(m);
            }
        }
    }
    // Each round changes one thing about three nearby drops: another item in the second, a Lead in
    // the first, the second moved from 0.4 to 1.05 away, a third stack one short of full, a last
    // drop marked as debris, and a first one already counted as full.
    for (int odd = 0; odd < 6; ++odd) {
        EntityManager m(w, 0x3E96F000u, DimId::Overworld);
        const glm::vec3 at(0.5f, 62.5f, 0.5f);
        m.spawnDrop(at, odd == 1 ? items::Lead : items::Apple, 10, glm::vec3(0.0f));
        m.spawnDrop(at + glm::vec3(odd == 2 ? 1.05f : 0.4f, 0.0f, 0.0f), odd == 0 ? items::Berry : items::Apple, 4,
                    glm::vec3(0.0f));
        const int full = ItemRegistry::get(items::Apple).maxStack;
        m.spawnDrop(at + glm::vec3(0.0f, 0.0f, 0.3f), items::Apple, odd == 3 ? full - 1 : 2, glm::vec3(0.0f));
        m.flushPending();
        // The marks are set after the flush, since back() and front() have to be the last and the
        // first of the three drops spawned above.
        if (odd == 4)
            m.mutableEntities().back().debris = true;
        if (odd == 5)
            m.mutableEntities().front().itemCount = full;
        out << "apart " << odd;
        settle(m);
    }
    testsupport::expectMatchesRecord("kinds_drop_merges", out.str());
}

// Drops and orbs round a player at the edges of each reach, with nothing, a
// magnet and an elemental tool in hand, a full pack, a dead player, another
// player and a collecting zombie near; and every kind far off, fallen out of
// the world, tamed or led.
TEST(KindsProbesRecord, PickupsAtEachReachAndWhoDespawns)
{
    testsupport::initBlockTables();
    World w;
    testsupport::fillCells(w, {-12, 56, -12}, {12, 63, 12}, BlockId::Stone);
    testsupport::markGenerated(w);
    std::ostringstream out;
    uint16_t elemental = ITEM_NONE;
    // Takes the lowest id from 256 up that counts as an elemental tool and stops there. A new tool
    // with a lower id would take its place in the third round.
    for (int id = 256; id < 4096 && elemental == ITEM_NONE; ++id)
        if (ElementalGear::isElementalTool(static_cast<uint16_t>(id)))
            elemental = static_cast<uint16_t>(id);
    // Offsets from the player's feet. On the level they lie about 1.4, 1.6, 3.2, 3.4 and 7.1
    // blocks away, on different sides, so that reaches of different shape and size take different
    // ones; the rest test height above and below.
    const glm::vec3 spots[] = {{1.4f, 0.0f, 0.0f}, {-1.4f, 0.0f, 0.3f}, {0.2f, 0.0f, 1.6f}, {0.0f, 0.0f, -1.6f},
                               {3.2f, 0.0f, 0.0f}, {0.0f, 0.0f, -3.4f}, {5.0f, 0.0f, 5.0f}, {0.5f, 2.4f, 0.0f},
                               {0.0f, -1.3f, 0.2f}, {0.3f, 0.3f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    for (int hand = 0; hand < 7; ++hand) {
        EntityManager m(w, 0x91C40000u, DimId::Overworld);
        int sounds = 0;
        m.onPickupSound = [&sounds] { ++sounds; };
        Player p;
        p.mode = GameMode::Survival;
        p.pos = {0.5f, 64.0f, 0.5f};
        p.syncCamera();
        Inventory inv;
        if (hand == 1)
            inv.slot(inv.selectedHotbar()) = ItemStack(items::MagnetRod, 1);
        if (hand == 2)
            inv.offhand() = ItemStack(elemental, 1);
        // Fills each slot below kSlotCount with something other than apples, so an apple finds
        // there neither an empty slot nor a stack to join.
        if (hand == 3)
            for (int k = 0; k < Inventory::kSlotCount; ++k)
                inv.slot(k) = ItemStack(items::Clampy, 1);
        if (hand == 4)
            p.health = 0.0f;
        std::vector<EntityManager::ActivityAnchor> anchors;
        // The other player stands four blocks from the first. The drop at 3.2 is only 0.8 from
        // them on the level, so in this round the two players compete for it.
        if (hand == 5) {
            EntityManager::ActivityAnchor a;
            a.playerId = 4;
            a.pos = {4.5f, 64.0f, 0.5f};
            anchors.push_back(a);
        }
        if (hand == 6)
            m.spawn(EntityType::Zombie, {5.5f, 64.0f, 0.5f});
        for (const glm::vec3& at : spots) {
            // Drops get 0.6 of height on top of the offset and orbs 1.0, so the two are tested at
            // slightly different heights. For the highest spot that is 3.0 and 3.4 above the feet.
            m.spawnDrop(p.pos + at + glm::vec3(0.0f, 0.6f, 0.0f), items::Apple, 3, glm::vec3(0.0f));
            m.spawnXp(p.pos + at + glm::vec3(0.0f, 1.0f, 0.0f), 2);
        }
        m.flushPending();
        // The two steps below last 0.04 seconds together, so a delay left from the spawn could
        // hide what a reach allows, and a throw speed would move things from their spots.
        for (Entity& e : m.mutableEntities()) {
            e.pickupDelay = 0.0f;
            e.vel = glm::vec3(0.0f);
        }
        // The last entity gets its delay back, and one second outlasts both steps, so it shows
        // what happens to a thing within reach that may not be picked up yet.
        m.mutableEntities().back().pickupDelay = 1.0f;
        for (int step = 0; step < 2; ++step)
            m.update(p, inv, 0.02f, 0.02 * (step + 1), false, true, false, anchors, 0.5f);
        out << "hand " << hand << " sounds " << sounds << " xp " << p.xp << " apples " << inv.count(items::Apple);
        for (const auto& r : m.drainRemotePickups())
            out << " to " << r.player << ":" << r.stack.id << "x" << r.stack.count;
        for (const auto& c : m.drainCreditedLoot())
            out << " xp to " << c.player << ":" << c.experience;
        out << "\n";
        for (const Entity& e : m.entities()) {
            out << "  " << int(e.type) << " at " << vecText(e.pos) << " item " << e.itemId << "x" << e.itemCount
                << " xp " << e.xpValue;
            for (const ItemStack& s : e.inventory)
                out << " has " << s.id << "x" << s.count;
            out << "\n";
        }
    }
    const int count = static_cast<int>(EntityType::COUNT);
    for (int i = 0; i < count; ++i) {
        const EntityType t = static_cast<EntityType>(i);
        out << i << " stays";
        // Round 1 is a plain body 110.5 blocks from the player. Rounds 2, 3 and 5 change one thing
        // each at that same distance: tamed, leashed, stunned. Round 0 puts the player 100 blocks
        // away, and round 4 puts the body below the world with the player near the origin.
        for (int how = 0; how < 6; ++how) {
            EntityManager m(w, 0xDE590000u + static_cast<uint32_t>(i), static_cast<DimId>(firstDimFor(t)));
            Entity& e = m.spawn(t, how == 4 ? glm::vec3(0.5f, -12.0f, 0.5f) : glm::vec3(0.5f, 64.0f, 0.5f));
            e.tamed = how == 2;
            e.leashed = how == 3;
            e.stunTime = how == 5 ? 1.0f : 0.0f;
            m.flushPending();
            Player p;
            p.mode = GameMode::Survival;
            p.pos = how == 0 ? glm::vec3(100.5f, 64.0f, 0.5f)
                             : (how == 4 ? glm::vec3(0.5f, 64.0f, 0.5f) : glm::vec3(0.5f, 64.0f, 111.0f));
            Inventory inv;
            m.update(p, inv, 0.05f, 0.05, false, true, false, {}, 0.5f);
            out << " " << m.count();
        }
        out << "\n";
    }
    testsupport::expectMatchesRecord("kinds_pickups", out.str());
}

// Every kind ridden by the player steering ahead and jumping, seated on a
// tosko cube and on a pig, and met in a peaceful world; and players watching
// in each mode.
TEST(KindsProbesRecord, EveryKindRiddenSeatedAndInAPeacefulWorld)
{
    testsupport::initBlockTables();
    World w;
    testsupport::fillCells(w, {-16, 56, -16}, {16, 63, 16}, BlockId::Stone);
    // A one-block step across the whole floor, whose near face is 5.5 blocks ahead of the mount.
    // At the ride speed of 4 it is reached in under 1.4 of the two seconds, so each run can also
    // meet a climb.
    testsupport::fillCells(w, {6, 64, -16}, {6, 64, 16}, BlockId::Stone);
    testsupport::markGenerated(w);
    std::ostringstream out;
    const int count = static_cast<int>(EntityType::COUNT);
    for (int i = 0; i < count; ++i) {
        const EntityType t = static_cast<EntityType>(i);
        for (int how = 0; how < 4; ++how) {
            EntityManager m(w, 0x41DE0000u + static_cast<uint32_t>(i), static_cast<DimId>(firstDimFor(t)));
            Player p;
            p.mode = GameMode::Survival;
            p.pos = {0.5f, 65.5f, 0.5f};
            p.syncCamera();
            Inventory inv;
            if (how == 3)
                p.difficulty = Difficulty::Peaceful;
            uint32_t seat = 0;
            // The seat is spawned before its passenger, which makes it the first in the list; the
            // line that sets front() moving counts on that. Without a seat the id stays 0, which
            // the output takes as not seated.
            if (how == 1)
                seat = m.spawn(EntityType::ToskoCube, {-4.5f, 64.0f, 0.5f}).netId;
            if (how == 2)
                seat = m.spawn(EntityType::Pig, {-4.5f, 64.0f, 0.5f}).netId;
            Entity& e = m.spawn(t, {0.5f, 64.0f, 0.5f});
            e.vehicleNetId = seat;
            // No mounting call is made, so both sides of the ride are set by hand: the body's
            // flags and the player's. With one missing, the mob and the player would disagree
            // about the ride.
            if (how == 0) {
                e.tamed = true;
                e.ridden = true;
                p.riding = true;
            }
            if (how == 1)
                m.mutableEntities().front().vel = {2.0f, 0.0f, 1.0f};
            m.flushPending();
            for (int step = 0; step < 20; ++step) {
                // The inputs are written anew before each update, so a value changed or used up by
                // the last one doesn't carry over. The jump is on for step 5 alone and off again
                // at step 6.
                if (how == 0) {
                    p.camera.yaw = 0.0f;
                    p.moveInput = {0.0f, 1.0f};
                    p.rideVelocity = {4.0f, 0.0f, 0.0f};
                    p.rideJump = step == 5;
                    p.jumpInput = step == 5;
                }
                m.update(p, inv, 0.1f, 0.1 * (step + 1), false, true, false, {}, 0.5f);
            }
            out << i << " how " << how << " player " << vecText(p.pos) << (p.riding ? " riding" : "") << "\n";
            for (const Entity& b : m.entities())
                out << "  " << int(b.type) << " at " << vecText(b.pos) << " v " << vecText(b.vel) << " yaw "
                    << probeRound(b.yaw) << (b.ridden ? " ridden" : "") << " seat " << (b.vehicleNetId != 0)
                    << (b.onGround ? " ground" : "") << "\n";
        }
    }
    testsupport::expectMatchesRecord("kinds_riding", out.str());
}

// Writes the matrix column by column, as glm indexes it, so the translation of a view matrix is in
// the last four numbers. Six characters keep "-0.707" whole, but 123.456 is cut to "123.45".
std::string matText(const glm::mat4& mat)
{
    std::string s;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            s += " " + std::to_string(probeRound(mat[c][r])).substr(0, 6);
    return s;
}

TEST(KindsProbesRecord, TheCameraFrameForEachLookAndUpAxis)
{
    std::ostringstream out;
    // The slanted axis (0.6, 0.8, 0) already has length one, since 0.36 + 0.64 is 1. The zero axis
    // has no direction at all, so the frames for it record what the camera falls back on.
    const glm::vec3 ups[] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}, {0.6f, 0.8f, 0}, {0, 0, 0}};
    const float looks[][2] = {{-90, 0}, {0, 0}, {90, 30}, {180, -45}, {45, 89}, {-135, -89}, {30, 60}};
    for (const bool surface : {false, true}) {
        for (const glm::vec3& up : ups) {
            for (const auto& l : looks) {
                Camera c;
                c.pos = {1.0f, 2.0f, 3.0f};
                c.worldUp = up;
                c.surfaceFrame = surface;
                c.yaw = l[0];
                c.pitch = l[1];
                // The offset and the roll are set to values other than zero, with three different
                // offset parts, so that a mixed-up axis or sign in how the view uses them would
                // show.
                c.viewOffset = {0.1f, -0.2f, 0.3f};
                c.viewRollDeg = 7.0f;
                out << (surface ? "surface " : "steep ") << vecText(up) << " look " << l[0] << "," << l[1]
                    << " front " << vecText(c.front()) << " right " << vecText(c.right()) << " up " << vecText(c.up())
                    << "\n  view" << matText(c.view()) << "\n";
            }
        }
    }
    Camera c;
    // Zero and negative aspects are passed along with ordinary ones, since an aspect of zero would
    // mean a division by zero in a plain projection.
    for (const float aspect : {1.777f, 0.0f, -2.0f, 0.5f})
        out << "proj " << aspect << matText(c.proj(aspect, 0.1f, 500.0f)) << "\n";
    c.fovDeg = 100.0f;
    out << "proj wide" << matText(c.proj(1.0f, 0.05f, 100.0f)) << "\n";
    Camera look;
    // The camera isn't reset between the additions, so each line builds on the one before. The
    // first three pitch changes add up to 110, past straight up, and the yaw changes go beyond a
    // full turn both at once and in sum.
    look.yaw = 0.0f;
    const float adds[][2] = {{10, 20}, {-400, 50}, {30, 40}, {0, -200}, {725, 10}, {-10, 95}};
    for (const auto& a : adds) {
        look.addLook(a[0], a[1]);
        out << "add " << a[0] << "," << a[1] << " -> " << probeRound(look.yaw) << "," << probeRound(look.pitch) << "\n";
    }
    // The cameras are left at their default position, so these rows depend on it. Three targets
    // share x and z and differ only in height, which brings in looks straight along the vertical.
    const glm::vec3 targets[] = {{10, 90, 8}, {8, 100, 8}, {8, 80, 8}, {5, 90, 12}, {8, 90, 8}, {-3, 95, -4}};
    for (const glm::vec3& t : targets) {
        Camera a;
        a.lookAt(t);
        // The tilted axis is set before lookAt, so that the angles can be worked out against it.
        // The front vector is written as well, because angles in a tilted frame can't be compared
        // directly with the upright ones.
        Camera b;
        b.worldUp = {1, 0, 0};
        b.lookAt(t);
        out << "at " << vecText(t) << " -> " << probeRound(a.yaw) << "," << probeRound(a.pitch) << " tilted "
            << probeRound(b.yaw) << "," << probeRound(b.pitch) << " " << vecText(b.front()) << "\n";
    }
    // One camera takes all six steps towards a target, so the text shows the path of the axis and
    // of the look, not just one move.
    for (const glm::vec3& target : {glm::vec3(1, 0, 0), glm::vec3(0, -1, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)}) {
        Camera e;
        e.yaw = 30.0f;
        e.pitch = 20.0f;
        out << "ease to " << vecText(target);
        for (int step = 0; step < 6; ++step) {
            e.easeWorldUp(target, 0.1f, 4.0f);
            out << " | " << vecText(e.worldUp) << " " << vecText(e.front());
        }
        // A single step of ten seconds, a hundred times the earlier ones, shows where the easing
        // ends and whether a large step lands on the target or goes past it.
        e.easeWorldUp(target, 10.0f, 4.0f);
        out << " | end " << vecText(e.worldUp) << " " << vecText(e.front()) << "\n";
    }
    testsupport::expectMatchesRecord("kinds_camera", out.str());
}

} // namespace
} // namespace tevak2
