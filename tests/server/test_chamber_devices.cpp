// The devices of the real chambers run frame by frame: buttons and who may
// press them, the three door modes and a timed door's ticking sign, a doorway that keeps a closing door open,
// turrets knocked over, grills that fizzle carried cubes and close portals,
// the goo, and platforms that move on their clocks.
#include "support/EntityTestWorld.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "input/Input.h"
#include "session/world/ActiveWorld.h"
#include "block/ItemIds.h"
#include "server/ChamberDevices.h"
#include "server/ChamberQa.h"
#include "server/PortalCrossing.h"
#include "server/WorldSession.h"
#include "collision/PortalMotion.h"
#include "server/WorldEvents.h"
#include "world/Chunk.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/crucible/CrucibleSignals.h"
#include "world/crucible/CrucibleTurretAim.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace tevak2;

namespace {

// The rig generates one chamber's chunks into its own Crucible dimension and wires the references
// the device code works on to its own fields, with callbacks that log sounds and lines. A test
// places the player, cubes, turrets or guests, calls frame() to run buttons and then devices for
// one time step, and reads back blocks, run state, events or entities. Newly spawned entities
// become live when the queue is flushed, which frame() does first. Two clocks advance together:
// the chamber's own, which doors and platforms follow, and the session time.
struct DeviceRig {
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    // Members are initialised in the order they are declared, so the table must come after the
    // slots, runs, level and superflat settings it is built from, and refs after the table, player
    // and the rest.
    DimensionTable table{slots, runs, level, 7u, "", GenMode::Overworld, superflat, DimId::Crucible, false, {}, {}};
    Player player;
    Inventory inventory;
    WorldEvents events;
    ActiveWorldState state;
    std::array<PortalPair, 9> pairs{};
    ActiveWorldRefs refs{table, player, inventory, level, events, state};
    std::vector<int> sounds, lines;
    double now = 10.0;
    int chamber;

    // The creatures of the chamber's world, as the game shows them.
    const std::vector<Entity>* creatures() { return &slots[static_cast<size_t>(DimId::Crucible)]->entities->entities(); }

    explicit DeviceRig(int k) : chamber(k)
    {
        testsupport::initBlockTables();
        World& w = getOrCreateDimension(table, DimId::Crucible, false)->world;
        const crucible::Chamber& c = crucible::chamber(k);
        // The shift rounds down for negative coordinates too: x = -20 gives chunk -2, where a
        // division by 16 would give -1 and miss a chunk at the chamber's edge.
        for (int cx = c.lo.x >> 4; cx <= c.hi.x >> 4; ++cx)
            for (int cz = c.lo.z >> 4; cz <= c.hi.z >> 4; ++cz) {
                auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
                // The chunk is filled and its state set before it goes into the world, so the
                // world receives it complete.
                crucible::generate(*chunk);
                chunk->setState(Chunk::State::Generated);
                w.insertGeneratedChunk(chunk);
            }
        refs.pairs = &pairs;
        // The callbacks capture this, so a rig must stay at its address once built; a copied or
        // moved one would log into the old object.
        refs.announce = [this](int line, bool) {
            lines.push_back(line);
            return true;
        };
        refs.sound = [this](int id, float) { sounds.push_back(id); };
        refs.soundAt = [this](int id, const glm::vec3&, float) { sounds.push_back(id); };
        state.run.chamber = k;
        stand(c.start);
        // The first frame's movement sweep starts from here. Left at its initial value, it would
        // run from some other place to the chamber's start and could cross a grill on the way.
        state.run.lastPlayerPos = player.pos;
    }
    // The chat lines the update told, in order.
    std::vector<std::string> said() const
    {
        // This local hides the rig's member of the same name, which holds the announced line
        // numbers and not text.
        std::vector<std::string> lines;
        for (const WorldEvent& e : events.pending)
            if (e.kind == WorldEventKind::Chat)
                lines.push_back(e.text);
        return lines;
    }
    World& wing() { return slots[static_cast<size_t>(DimId::Crucible)]->world; }
    EntityManager& mobs() { return *slots[static_cast<size_t>(DimId::Crucible)]->entities; }
    void stand(const glm::vec3& p)
    {
        player.pos = p;
        player.onGround = true;
    }
    void frame(float dt = 0.05f)
    {
        // Flushing first makes creatures spawned since the last frame visible to this one.
        mobs().flushPending();
        // The chamber clock moves before the devices run, so they and a test that reads the clock
        // afterwards work from the same time.
        state.run.chamberClock += dt;
        chamberButtons(refs, chamber);
        chamberDevices(refs, chamber, now, dt);
        // Saved after the devices ran: when a test calls stand() and then frame(), the devices see
        // one movement from the old place to the new one.
        state.run.lastPlayerPos = player.pos;
        now += dt;
    }
    BlockId at(const glm::ivec3& c) { return wing().getBlock(c.x, c.y, c.z); }
    Entity& cubeAt(const glm::vec3& feet)
    {
        Entity& e = mobs().spawn(EntityType::CrucibleCube, feet);
        e.size = glm::vec3(0.9f);
        // spawn() returns a reference into the pending queue, which the flush empties. The id
        // survives, so it is used to find the live entity. The reference returned in turn holds
        // until the live list changes.
        const uint32_t id = e.netId;
        mobs().flushPending();
        for (Entity& live : mobs().mutableEntities())
            if (live.netId == id)
                return live;
        return mobs().mutableEntities().back();
    }
};

glm::vec3 onCell(const glm::ivec3& c)
{
    // The middle of the cell's floor: cell (3, 65, -2) becomes (3.5, 65, -1.5), a standing
    // position for feet.
    return {c.x + 0.5f, static_cast<float>(c.y), c.z + 0.5f};
}

TEST(ChamberDevices, ButtonsPressDoorsInEachMode)
{
    // Chamber 0: a switch holding the exit door (hold mode).
    DeviceRig hold(0);
    const crucible::Chamber& c0 = crucible::chamber(0);
    // With the player still at the start, this frame shows the door closed before the switch is
    // touched.
    hold.frame();
    EXPECT_EQ(hold.at(c0.doors[0].lo), BlockId::CrucibleDoor);
    hold.stand(onCell(c0.buttons[0].pos));
    hold.frame();
    EXPECT_EQ(hold.state.run.pressedButtons, 1u);
    EXPECT_EQ(hold.at(c0.doors[0].lo), BlockId::Air) << "the held door opens";
    // Checking both corners of the door region shows that more than its first cell opened.
    EXPECT_EQ(hold.at(c0.doors[0].hi), BlockId::Air);
    hold.stand(c0.start);
    hold.frame();
    EXPECT_EQ(hold.at(c0.doors[0].lo), BlockId::CrucibleDoor) << "and closes when the switch is let go";

    // Chamber 2: a timed door re-arms while pressed and closes after its time.
    DeviceRig timed(2);
    const crucible::Chamber& c2 = crucible::chamber(2);
    timed.stand(onCell(c2.buttons[0].pos));
    // Twenty frames are one second on the switch. The full 5.5 s must still remain afterwards,
    // which holds only if each pressed frame arms the timer anew.
    for (int i = 0; i < 20; ++i)
        timed.frame();
    EXPECT_NEAR(timed.state.run.doorOpenUntil[0], timed.state.run.chamberClock + 5.5, 1e-9);
    timed.stand(c2.start);
    // Cleared at the release, so the tick counts below cover a single countdown.
    timed.sounds.clear();
    for (int i = 0; i < 100; ++i)
        timed.frame();
    EXPECT_EQ(timed.at(c2.doors[0].lo), BlockId::Air) << "still open 5 s after the last press";
    // The 100 frames before make 5 s and these 12 bring it to 5.6 s, just past the 5.5 s the door
    // stays open.
    for (int i = 0; i < 12; ++i)
        timed.frame();
    EXPECT_EQ(timed.at(c2.doors[0].lo), BlockId::CrucibleDoor) << "closed after 5.5 s";
    // Its sign ticks every second (even half-second counts 10, 8, 6), then every
    // half second through the last two (4, 3, 2, 1).
    EXPECT_EQ(std::count(timed.sounds.begin(), timed.sounds.end(), 129), 3);
    EXPECT_EQ(std::count(timed.sounds.begin(), timed.sounds.end(), 130), 4);

    // Chamber 13: the first door latches.
    DeviceRig latched(13);
    const crucible::Chamber& c13 = crucible::chamber(13);
    latched.stand(onCell(c13.buttons[0].pos));
    latched.frame();
    // Leaving the switch for ten frames, half a second, is what tells a latch from a held door,
    // which would close on the first of them.
    latched.stand(c13.start);
    for (int i = 0; i < 10; ++i)
        latched.frame();
    EXPECT_EQ(latched.at(c13.doors[0].lo), BlockId::Air) << "a latched door stays open";
}

TEST(ChamberDevices, SocketsTakeOnlyCubesAndAClosingDoorWaitsForItsDoorway)
{
    DeviceRig rig(8);
    const crucible::Chamber& c = crucible::chamber(8);
    rig.stand(onCell(c.buttons[0].pos));
    rig.frame();
    EXPECT_EQ(rig.state.run.pressedButtons, 0u) << "a socket ignores the subject";
    // The same cell that ignored the player now gets a cube, so the only difference is what rests
    // on the socket.
    rig.cubeAt(onCell(c.buttons[0].pos));
    rig.stand(c.start);
    rig.frame();
    EXPECT_EQ(rig.state.run.pressedButtons, 1u);
    EXPECT_NE(rig.level.journalSignals & (1u << 28), 0u) << "a cube on a button is noted for the journal";
    EXPECT_EQ(rig.at(c.doors[0].lo), BlockId::Air);
    // The subject stands in the bay doorway when the cube is taken away.
    rig.stand(glm::vec3(c.doors[0].lo) + glm::vec3(0.5f, 0.0f, 0.5f));
    // The cube is moved back to the start and not removed, so the socket is released while the
    // cube still exists elsewhere.
    for (Entity& e : rig.mobs().mutableEntities())
        if (e.type == EntityType::CrucibleCube)
            e.pos = glm::vec3(c.start);
    rig.frame();
    EXPECT_EQ(rig.at(c.doors[0].lo), BlockId::Air) << "a closing door waits while the doorway is taken";
    // The doorway is clear again, and one frame is enough to close: the door was waiting, not
    // latched open.
    rig.stand(c.start);
    rig.frame();
    EXPECT_EQ(rig.at(c.doors[0].lo), BlockId::CrucibleDoor);
}

// A joined game's cubes are the host's: one of them on a button is noted for
// its journal as a cube alone is, while the press and the doors stay the host's.
TEST(ChamberDevices, AJoinedGameNotesTheHostsCubeOnAButtonForItsJournal)
{
    const struct {
        const char* what;
        bool onButton, held;
        uint32_t signal;
    } rows[] = {
        {"the host's cube on the button", true, false, 1u << 28},
        {"the host's cube held over the button", true, true, 0u},
        {"the host's cube off the button", false, false, 0u},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        DeviceRig rig(8);
        const crucible::Chamber& c = crucible::chamber(8);
        rig.refs.client = true;
        // The list belongs to this loop pass and refs keeps only a pointer to it, so it must
        // outlive the frame() call below.
        std::vector<Entity> host(1);
        host[0].type = EntityType::CrucibleCube;
        host[0].size = glm::vec3(0.9f);
        host[0].pos = row.onButton ? onCell(c.buttons[0].pos) : c.start;
        // A cube still in a hand above the button does not rest on it, so its row expects no
        // signal.
        host[0].heldByPlayer = row.held;
        rig.refs.hostMobs = &host;
        rig.stand(c.start);
        rig.frame();
        EXPECT_EQ(rig.level.journalSignals & (1u << 28), row.signal);
        EXPECT_EQ(rig.state.run.pressedButtons, 0u) << "the press is the host's";
    }
}

TEST(ChamberDevices, GrillsFizzleCarriedCubesAndClosePortals)
{
    DeviceRig rig(14);
    const crucible::Chamber& c = crucible::chamber(14);
    const crucible::Region& g = c.grills[0];
    PortalPair& gun = rig.pairs[0];
    gun.p[0].open = 1;
    gun.p[0].dim = static_cast<int32_t>(DimId::Crucible);
    // The two points lie 0.6 before the field's near side and 1.6 past that side. Neither is
    // inside a field one cell thick, so the crossing can only be found from the movement between
    // them.
    const glm::vec3 before(g.lo.x - 0.6f, 65.0f, 0.0f), after(g.lo.x + 1.6f, 65.0f, 0.0f);
    rig.stand(before);
    Entity& cube = rig.cubeAt(before + glm::vec3(1.0f, 2.0f, 5.0f));
    cube.heldByPlayer = true;
    // Kept as a number because the cube may be gone after the next frames, and its reference with
    // it.
    const uint32_t cubeId = cube.netId;
    rig.state.carriedPropId = cubeId;
    rig.frame();
    EXPECT_EQ(rig.state.carriedPropId, cubeId) << "nothing happens before the field";
    // The sweep for the next frame runs from here to the new position, in a single step across the
    // field.
    rig.state.run.lastPlayerPos = before;
    rig.stand(after);
    rig.frame();
    EXPECT_EQ(rig.state.carriedPropId, 0u) << "walking through destroys the carried cube";
    EXPECT_FALSE(rig.pairs[0].p[0].open) << "and closes the gun's portals";
    int grillFields = 0;
    // Adding a bool counts 1 for a live field entity and 0 otherwise. Two frames have run by now,
    // so a field spawned again in each frame would give too many.
    for (const Entity& e : rig.mobs().entities())
        grillFields += e.alive && e.type == EntityType::CrucibleProp;
    EXPECT_EQ(grillFields, static_cast<int>(c.grills.size())) << "one field entity per grill";
}

// The grill's sparkle count belongs to the session: a fresh one sparkles on
// its first visit, then every other visit, at the hashed point of the field.
TEST(ChamberDevices, EachSessionSparklesAGrillFromItsFirstVisit)
{
    int k = 0;
    // The bound is tested before chamber(k) is called, so a search without a match stops at
    // kChambers and fails the ASSERT instead of indexing past the last chamber.
    while (k < crucible::kChambers && crucible::chamber(k).grills.size() != 1)
        ++k;
    ASSERT_LT(k, crucible::kChambers) << "a chamber with one grill";
    const crucible::Region& g = crucible::chamber(k).grills[0];
    // The rig does not clear its events, so this is a running total over the visits: sparkles on
    // visits 1 and 3 read as 1, 1, 2.
    auto sparkles = [](const DeviceRig& rig) {
        std::vector<glm::vec3> at;
        for (const WorldEvent& e : rig.events.pending)
            if (e.kind == WorldEventKind::Burst && e.count == 1 && e.colour == glm::vec3(0.35f, 0.72f, 1.0f))
                at.push_back(e.at);
        return at;
    };
    // The second pass is the point of the test. A count shared between sessions would go on with
    // visits 4, 5 and 6 there and give 0, 1, 1.
    for (int session = 0; session < 2; ++session) {
        DeviceRig rig(k);
        std::vector<size_t> seen;
        for (int visit = 0; visit < 3; ++visit) {
            rig.frame();
            seen.push_back(sparkles(rig).size());
        }
        EXPECT_EQ(seen, (std::vector<size_t>{1, 1, 2})) << "session " << session;
        // The first sparkle counts visit 1: 40503 and 2654435761 end in 503 and 761.
        const std::vector<glm::vec3> at = sparkles(rig);
        ASSERT_FALSE(at.empty());
        // The field is a thin sheet across x, so the sparkle sits in the middle of its thickness.
        // Region corners are inclusive cells, hence the + 1 to reach the far face of hi.
        EXPECT_NEAR(at[0].x, (g.lo.x + g.hi.x + 1) * 0.5f, 1e-4f);
        // The last three digits of the hash become a fraction: 503 places the point 0.503 of the
        // way across z, and 761 places it 0.761 of the way up.
        EXPECT_NEAR(at[0].z, g.lo.z * (1.0f - 0.503f) + (g.hi.z + 1) * 0.503f, 1e-3f);
        EXPECT_NEAR(at[0].y, g.lo.y * (1.0f - 0.761f) + (g.hi.y + 1) * 0.761f, 1e-3f);
    }
}

TEST(ChamberDevices, GooKillsAndPlatformsFollowTheirClocks)
{
    DeviceRig rig(7);
    const crucible::Chamber& c = crucible::chamber(7);
    rig.player.mode = GameMode::Survival;
    // The offset puts the feet inside the pool, 0.2 above the bottom of its lowest cell and away
    // from the edges.
    rig.stand(glm::vec3(c.goo[0].lo) + glm::vec3(2.5f, 0.2f, 2.5f));
    rig.frame();
    EXPECT_EQ(rig.player.health, 0.0f);
    ASSERT_FALSE(rig.said().empty());
    EXPECT_EQ(rig.said().back(), "[CRUCIBLE LABS] Subject dissolved in the goo. Testing resumes at this chamber.");

    rig.player.health = 20.0f;
    // Health is restored and the player moved out before the next frame, or the goo would take the
    // subject again.
    rig.stand(c.start);
    rig.frame();
    const crucible::Platform& p = c.platforms[0];
    // With the two frames above this makes 121 frames, or 6.05 s on the chamber clock, enough for
    // the ferry to have travelled well away from its dock.
    for (int i = 0; i < 119; ++i)
        rig.frame();
    const Entity* deck = nullptr;
    for (const Entity& e : rig.mobs().entities())
        if (e.alive && e.type == EntityType::CruciblePlatform)
            deck = &e;
    ASSERT_NE(deck, nullptr);
    const glm::vec3 rest(p.lo.x + 2.0f, static_cast<float>(p.lo.y), p.lo.z + 2.5f);
    // The expected place comes from the same travel function at the run's clock, so a deck driven
    // by the session time, which starts at 10 s here, would be off.
    const glm::vec3 expected = rest + crucible::platformTravel(p, rig.state.run.chamberClock, 0.0);
    EXPECT_NEAR(deck->pos.x, expected.x, 1e-3f) << "the ferry moves on the chamber clock";
    // Guards against a ferry that stands still, which the comparison above would accept if the
    // travel were 0 as well.
    EXPECT_GT(deck->pos.x, rest.x + 5.0f);
}

TEST(ActiveWorld, GlowBoxColumnsAreTheScaledAxes)
{
    std::vector<MobRenderer::GlowBox> boxes;
    pushGlowBox(boxes, {1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 3, 4}, {1, 0.5f, 0, 1});
    ASSERT_EQ(boxes.size(), 1u);
    // A unit axis times its size gives a column, so x with size 2 is (2, 0, 0, 0). The fourth
    // column carries the position with w = 1.
    EXPECT_EQ(boxes[0].model[0], glm::vec4(2, 0, 0, 0));
    EXPECT_EQ(boxes[0].model[1], glm::vec4(0, 3, 0, 0));
    EXPECT_EQ(boxes[0].model[2], glm::vec4(0, 0, 4, 0));
    EXPECT_EQ(boxes[0].model[3], glm::vec4(1, 2, 3, 1));
}

// The glow boxes of chamber 15 at rest: its lift is two cells long along x, its
// timed door is not running.
TEST(ChamberDevices, GlowBoxesShowAnIdleTimerAndALiftAcross)
{
    DeviceRig rig(15);
    rig.frame();
    std::vector<MobRenderer::GlowBox> boxes;
    chamberGlowBoxes(boxes, rig.refs, 15, rig.creatures());
    // The length of a model column is the box's full size along that axis, which lets the test
    // recognise parts by their measurements without knowing the order they are drawn in.
    const auto axisLength = [](const MobRenderer::GlowBox& b, int axis) { return glm::length(glm::vec3(b.model[axis])); };
    const auto colourIs = [](const MobRenderer::GlowBox& b, const glm::vec4& c) { return glm::length(b.color - c) < 1e-4f; };
    const glm::vec4 idleBlue(0.22f, 0.56f, 1.0f, 0.82f), dark(0.16f, 0.17f, 0.2f, 0.97f);
    int strips = 0, idleTicks = 0, darkSegments = 0;
    for (const auto& b : boxes) {
        // Width 0.065 and length 1.78 pick out the lift strips; the x part of the length column
        // must exceed 1.7, so strips lying along z are not counted.
        strips += std::fabs(axisLength(b, 1) - 1.78f) < 1e-4f && std::fabs(axisLength(b, 0) - 0.065f) < 1e-4f &&
                  std::fabs(b.model[1].x) > 1.7f;
        idleTicks += std::fabs(axisLength(b, 0) - 0.08f) < 1e-4f && colourIs(b, idleBlue);
        // A segment may lie flat or stand upright, so its width of 0.06 can be on either of the
        // first two axes. A seven-segment 4 lights four of them.
        darkSegments += colourIs(b, dark) && axisLength(b, 2) < 0.013f &&
                        (std::fabs(axisLength(b, 0) - 0.06f) < 1e-4f || std::fabs(axisLength(b, 1) - 0.06f) < 1e-4f);
    }
    EXPECT_EQ(strips, 2) << "a two-cell lift along x draws strips of 1.78 along x";
    EXPECT_EQ(idleTicks, 12) << "a door that is not running shows all its ticks idle";
    EXPECT_EQ(darkSegments, 4) << "the digit 4 of its open time, unlit segments aside";

    // Once the switch is pressed the countdown runs in orange.
    rig.stand(onCell(crucible::chamber(15).buttons[0].pos));
    rig.frame();
    // Boxes are appended, so the idle ones must go before the second picture is taken.
    boxes.clear();
    chamberGlowBoxes(boxes, rig.refs, 15, rig.creatures());
    int orange = 0;
    for (const auto& b : boxes)
        orange += colourIs(b, glm::vec4(1.0f, 0.56f, 0.1f, 0.96f));
    // More than twelve, because the digits turn orange together with the ticks.
    EXPECT_GT(orange, 12);
}

TEST(ChamberDevices, StagingNamesSetTheirChecks)
{
    // The names show how the number is read: 24 is capped at 23, -3 and a missing number become 0,
    // 019 is 19 and not octal, and 4x stops at the 4. chamber19_route is matched as a whole name
    // and sets the adhesion phase, while chamber019_route is an ordinary route.
    const struct {
        const char* name;
        bool taken;
        int route;
        bool b, shoot, timer;
        int adhesion;
    } cases[] = {
        {"chamber14_route", true, 14, false, false, false, -1}, {"chamber23_routeB", true, 23, true, false, false, -1},
        {"chamber14_shoot", true, 14, false, true, false, -1},  {"chamber02_timer", true, -1, false, false, true, -1},
        {"chamber19_route", true, -1, false, false, false, 0},  {"chamber24_route", true, 23, false, false, false, -1},
        {"chamber1_route", true, 1, false, false, false, -1},   {"chamber05_walk", false, -1, false, false, false, -1},
        {"chamber-3_shoot", true, 0, false, true, false, -1},   {"chamber_routeB", true, 0, true, false, false, -1},
        {"chamber7_timer", true, -1, false, false, true, -1},   {"chamber019_route", true, 19, false, false, false, -1},
        {"chamber4x_route", true, 4, false, false, false, -1},  {"_route", false, -1, false, false, false, -1},
        {"chamber12", false, -1, false, false, false, -1},
    };
    for (const auto& c : cases) {
        // A fresh staging per name, so that fields a name does not set show their defaults, such
        // as -1 for the route.
        ChamberQaStaging qa;
        EXPECT_EQ(stageChamberQa(qa, c.name), c.taken) << c.name;
        EXPECT_EQ(qa.routeChamber, c.route) << c.name;
        EXPECT_EQ(qa.variantB, c.b) << c.name;
        EXPECT_EQ(qa.shoot, c.shoot) << c.name;
        EXPECT_EQ(qa.timerStart, c.timer) << c.name;
        EXPECT_EQ(qa.adhesionPhase, c.adhesion) << c.name;
    }
}

TEST(ChamberDevices, StagedChecksStartTimersAndWalkAPairAcrossTheGrill)
{
    DeviceRig timed(2);
    timed.state.qa.timerStart = true;
    timed.frame();
    chamberQaStaging(timed.refs, 2, timed.now);
    // The staged timer starts partway through its countdown: 0.6 of 5.5 s leaves 3.3 s.
    EXPECT_NEAR(timed.state.run.doorOpenUntil[0], timed.state.run.chamberClock + 0.6 * 5.5, 1e-9);
    // The request is used up by the first call; were it kept, every frame would restart the
    // countdown.
    EXPECT_FALSE(timed.state.qa.timerStart) << "once";

    DeviceRig route(14);
    std::vector<std::pair<int, bool>> keys;
    // Keys are logged in order as pairs of a move and whether it is down, so the last entry tells
    // what is held when staging returns.
    route.refs.qaKey = [&keys](int move, bool down) { keys.emplace_back(move, down); };
    route.state.qa.routeChamber = 14;
    route.frame();
    chamberQaStaging(route.refs, 14, route.now);
    EXPECT_EQ(route.inventory.slot(0).id, items::PortalGun);
    EXPECT_TRUE(route.pairs[0].linked()) << "a pair either side of the first grill";
    // The grill's first cell has its middle at lo.x + 0.5, so this and the next check put the two
    // portals on opposite sides of it.
    EXPECT_LT(route.pairs[0].p[0].center.x, crucible::chamber(14).grills[0].lo.x + 0.5f);
    EXPECT_GT(route.pairs[0].p[1].center.x, crucible::chamber(14).grills[0].lo.x + 0.5f);
    EXPECT_NE(route.state.carriedPropId, 0u) << "walking in with a cube";
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), std::make_pair(0, true)) << "the forward key is held";
}

TEST(ChamberDevices, ShootStagingFiresThroughTheGrillThenAtEachPanel)
{
    DeviceRig shot(14);
    const crucible::Region& g = crucible::chamber(14).grills[0];
    struct FiredShot {
        int colour;
        glm::vec3 eye, front;
    };
    std::vector<FiredShot> fired;
    // This callback places no portal, so the pair stays closed, and it answers true for colour 0
    // alone. Eye and view direction are stored per shot because staging turns the camera between
    // them.
    shot.refs.firePortal = [&](int colour) {
        fired.push_back({colour, shot.player.eyePos(), shot.player.camera.front()});
        return colour == 0;
    };
    bool forward = false;
    // Only move 0 changes the flag; other keys leave it as it was.
    shot.refs.qaKey = [&forward](int move, bool down) { forward = move == 0 ? down : forward; };
    shot.state.qa.routeChamber = 14;
    shot.state.qa.shoot = true;
    shot.frame();
    chamberQaStaging(shot.refs, 14, shot.now);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0].colour, 1);
    EXPECT_EQ(fired[1].colour, 1);
    EXPECT_EQ(fired[2].colour, 0);
    EXPECT_NEAR(fired[0].eye.x, crucible::chamber(14).start.x, 1e-3) << "fired from the chamber's start";
    // The first shot heads along +x into the grill's opening.
    const glm::vec3 toGrill = glm::vec3(g.lo + g.hi + 1) * 0.5f + glm::vec3(8.0f, 0.0f, 0.0f) - fired[0].eye;
    // Both vectors have unit length, so a dot product above 0.999 means they differ by less than
    // about 2.6 degrees.
    EXPECT_GT(glm::dot(fired[0].front, glm::normalize(toGrill)), 0.999f);
    EXPECT_LT(glm::dot(fired[1].front, fired[2].front), 0.999f) << "each panel shot aims at its own panel";
    // In the shooting variant the portals are left to firePortal, unlike the walking variant,
    // which opens a linked pair itself.
    EXPECT_FALSE(shot.pairs[0].p[0].open || shot.pairs[0].p[1].open) << "no pair placed directly";
    EXPECT_TRUE(forward) << "the walk starts after the shots";
}

TEST(ChamberDevices, UseOnAButtonSetsTheCarriedCubeWhenTheSpotIsClear)
{
    const crucible::Chamber& c0 = crucible::chamber(0);
    const glm::ivec3 button = c0.buttons[0].pos;
    // A button stands a quarter of a block high; the extra 0.001 keeps the cube from overlapping
    // it.
    const glm::vec3 onTop(button.x + 0.5f, button.y + 0.25f + 0.001f, button.z + 0.5f);
    {
        DeviceRig rig(0);
        Entity& cube = rig.cubeAt(c0.start + glm::vec3(0.0f, 1.0f, 0.0f));
        cube.heldByPlayer = true;
        rig.state.carriedPropId = cube.netId;
        // True means the use was taken by the button, so the caller need not try it on something
        // else.
        EXPECT_TRUE(pressChamberButton(rig.refs, button));
        EXPECT_EQ(rig.state.carriedPropId, 0u);
        const Entity* placed = rig.mobs().entityByNetId(cube.netId);
        ASSERT_NE(placed, nullptr);
        EXPECT_FALSE(placed->heldByPlayer);
        EXPECT_NEAR(glm::distance(placed->pos, onTop), 0.0f, 1e-4f);
        EXPECT_EQ(placed->vel, glm::vec3(0.0f));
        // A real frame checks that the spot chosen for the cube is one the button logic accepts as
        // a press.
        rig.frame();
        EXPECT_EQ(rig.state.run.pressedButtons, 1u) << "the set cube holds the button down";
    }
    struct Blocker {
        const char* name;
        bool cubeOnButton, playerOnButton;
    };
    for (const Blocker& b : {Blocker{"another cube there", true, false}, Blocker{"the player there", false, true}}) {
        SCOPED_TRACE(b.name);
        DeviceRig rig(0);
        // The blocker comes before the carried cube because each cubeAt adds to the live list,
        // which may move its elements and leave an earlier reference dangling.
        if (b.cubeOnButton)
            rig.cubeAt(onTop);
        if (b.playerOnButton)
            rig.stand(onCell(button) + glm::vec3(0.0f, 0.25f, 0.0f));
        Entity& cube = rig.cubeAt(c0.start + glm::vec3(0.0f, 1.0f, 0.0f));
        const glm::vec3 before = cube.pos;
        cube.heldByPlayer = true;
        rig.state.carriedPropId = cube.netId;
        // A blocked spot still counts as handled: the player gets a message, and the cube stays in
        // hand where it was.
        EXPECT_TRUE(pressChamberButton(rig.refs, button)) << "refused, but taken";
        EXPECT_EQ(rig.state.carriedPropId, cube.netId);
        EXPECT_EQ(rig.mobs().entityByNetId(cube.netId)->pos, before);
        const std::vector<std::string> said = rig.said();
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back(), "[CUBE] The switch needs a clear spot.");
    }
    struct Passed {
        const char* name;
        bool carry, client, turret, farButton;
    };
    for (const Passed& c : {Passed{"nothing carried", false, false, false, false},
                            Passed{"a joined game", true, true, false, false},
                            Passed{"a turret carried", true, false, true, false},
                            Passed{"a button of another chamber", true, false, false, true}}) {
        SCOPED_TRACE(c.name);
        DeviceRig rig(0);
        Entity& prop = rig.cubeAt(c0.start + glm::vec3(0.0f, 1.0f, 0.0f));
        if (c.turret)
            prop.type = EntityType::CrucibleTurret;
        prop.heldByPlayer = true;
        // With nothing carried the id is 0, although the prop keeps its held flag. The button must
        // go by the id and leave that flag alone.
        const uint32_t id = c.carry ? prop.netId : 0u;
        rig.state.carriedPropId = id;
        rig.refs.client = c.client;
        // Picks a button outside chamber 0: the first one of chamber 1, or of chamber 2 when
        // chamber 1 has none.
        const glm::ivec3 cell = c.farButton ? crucible::chamber(1).buttons.empty() ? crucible::chamber(2).buttons[0].pos
                                                                                   : crucible::chamber(1).buttons[0].pos
                                            : button;
        // False hands the use back to the caller, and the checks after it make sure that nothing
        // was dropped on the way.
        EXPECT_FALSE(pressChamberButton(rig.refs, cell));
        EXPECT_EQ(rig.state.carriedPropId, id);
        EXPECT_TRUE(rig.mobs().entityByNetId(prop.netId)->heldByPlayer);
    }
}

// A player whose body overlaps a switch from any side holds it down; one a
// little clear of each side does not.
TEST(ChamberDevices, ASwitchIsHeldFromEverySideTheBodyOverlaps)
{
    const crucible::Chamber& c0 = crucible::chamber(0);
    const glm::ivec3 b = c0.buttons[0].pos;
    // Offsets are measured from the cell's low corner, which spans 0 to 1. A body centred 0.2
    // outside an edge still presses and one 0.35 outside does not, on all four sides, so a test of
    // the feet's cell alone would fail here.
    const struct {
        float dx, dz;
        bool pressed;
    } cases[] = {
        {0.5f, 0.5f, true},   {-0.2f, 0.5f, true},  {1.2f, 0.5f, true},   {0.5f, -0.2f, true},
        {0.5f, 1.2f, true},   {-0.35f, 0.5f, false}, {1.35f, 0.5f, false}, {0.5f, -0.35f, false},
        {0.5f, 1.35f, false},
    };
    for (const auto& t : cases) {
        DeviceRig rig(0);
        rig.stand({b.x + t.dx, static_cast<float>(b.y), b.z + t.dz});
        rig.frame();
        EXPECT_EQ(rig.state.run.pressedButtons, t.pressed ? 1u : 0u) << "offset " << t.dx << "," << t.dz;
    }
}

} // namespace

// A turret sees the subject in front of it unless a cube stands between them;
// its beam ends on the subject's line, shortened by the cube in the way.
TEST(ChamberDevices, ACubeBetweenATurretAndItsSubjectBlocksTheLineAndTheBeam)
{
    int k = 0;
    // Takes the first chamber that has a turret, so the test does not depend on a chamber number.
    // The bound comes first to stop before an index past 23.
    while (k < 24 && crucible::chamber(k).turrets.empty())
        ++k;
    ASSERT_LT(k, 24) << "a chamber with turrets";
    const crucible::Turret& spot = crucible::chamber(k).turrets[0];
    struct Case {
        const char* name;
        float cubeAt; // along the facing from the turret; 0: no cube
        bool locked;
        float beamUpTo;
    };
    // With the cube at 2.5 the beam must end between 1.0 and 2.5; with an open line it must pass
    // the subject at 4 blocks and end by 22.
    const Case cases[] = {
        {"an open line", 0.0f, true, 22.0f},
        {"a cube halfway", 2.5f, false, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceRig rig(k);
        rig.player.mode = GameMode::Survival;
        Entity& turret = rig.mobs().spawn(EntityType::CrucibleTurret, spot.pos);
        // The yaw is set while the turret is still in the pending queue; the flush further down
        // makes it live with this facing. Later lookups go by id.
        turret.yaw = spot.yaw;
        const uint32_t id = turret.netId;
        const glm::vec3 facing = facingDir(spot.yaw);
        rig.stand(spot.pos + facing * 4.0f);
        if (c.cubeAt > 0.0f) // raised and wide, so both the line and the idle sweep meet it
            rig.cubeAt(spot.pos + facing * c.cubeAt + glm::vec3(0.0f, 0.3f, 0.0f)).size = glm::vec3(1.6f);
        rig.mobs().flushPending();
        rig.frame();
        const Entity* t = rig.mobs().entityByNetId(id);
        ASSERT_NE(t, nullptr);
        // The beam is packed into cosmeticColor, which holds whether it is shown, whether it is
        // locked, its length and its direction. One frame is enough for a lock to show, well
        // before a shot is due.
        ASSERT_TRUE(laserShown(t->cosmeticColor));
        EXPECT_EQ(laserLocked(t->cosmeticColor), c.locked);
        EXPECT_LE(laserLength(t->cosmeticColor), c.beamUpTo);
        if (c.cubeAt > 0.0f)
            EXPECT_GT(laserLength(t->cosmeticColor), c.cubeAt - 1.5f) << "the beam ends on the cube's face";
        else
            EXPECT_GT(laserLength(t->cosmeticColor), 4.0f) << "the beam runs past the subject to the wall";
    }
}

// Only a living subject in front of a turret is seen, and after its lock time
// it is shot; one brushing the turret's back knocks it over, which ends its
// beam and tells the turret's line once.
TEST(ChamberDevices, ATurretLocksOnALivingSubjectInFrontAndFallsToOneBehind)
{
    int k = 0;
    while (k < 24 && crucible::chamber(k).turrets.empty())
        ++k;
    ASSERT_LT(k, 24) << "a chamber with turrets";
    const crucible::Turret& spot = crucible::chamber(k).turrets[0];
    struct Case {
        const char* name;
        GameMode mode;
        float along; // where the subject stands along the turret's facing
        bool locked, shot, knocked;
    };
    // The far case stands at 23 blocks, past the 22 a beam can reach. The last stands half a block
    // behind the turret, close enough to touch it.
    const Case cases[] = {
        {"a subject in front", GameMode::Survival, 4.0f, true, true, false},
        {"a creative player is no subject", GameMode::Creative, 4.0f, false, false, false},
        {"a spectator is no subject", GameMode::Spectator, 4.0f, false, false, false},
        {"a subject too far away", GameMode::Survival, 23.0f, false, false, false},
        {"a subject brushing its back", GameMode::Survival, -0.5f, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceRig rig(k);
        rig.player.mode = c.mode;
        Entity& turret = rig.mobs().spawn(EntityType::CrucibleTurret, spot.pos);
        turret.yaw = spot.yaw;
        const uint32_t id = turret.netId;
        int hits = 0;
        rig.mobs().onPlayerHurt = [&hits](float, const glm::vec3&) { ++hits; };
        rig.stand(spot.pos + facingDir(spot.yaw) * c.along);
        rig.mobs().flushPending();
        // A player who is no subject gets the same two seconds, so missing hits cannot be put down
        // to a lock that was still running.
        for (int i = 0; i < 40; ++i) // two seconds: past the 1.1 s lock
            rig.frame();
        const Entity* t = rig.mobs().entityByNetId(id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(laserLocked(t->cosmeticColor), c.locked);
        EXPECT_EQ(hits > 0, c.shot);
        EXPECT_EQ(t->cosmeticColor == 0, c.knocked) << "a fallen turret draws no beam";
        // Exactly one line although the subject stays at the turret's back for 40 frames: a fallen
        // turret must not be knocked over again.
        EXPECT_EQ(std::count(rig.lines.begin(), rig.lines.end(), 35), c.knocked ? 1 : 0);
    }
}

// A cube or a turret set on a deck stays on it: held up while the deck waits
// at its dock and carried along while it moves, never falling through.
TEST(ChamberDevices, PropsRideEveryDeckDockedOrMoving)
{
    int moved = 0, docked = 0;
    for (int k = 0; k < crucible::kChambers; ++k) {
        if (crucible::chamber(k).platforms.empty())
            continue;
        for (const EntityType kind : {EntityType::CrucibleCube, EntityType::CrucibleTurret}) {
            SCOPED_TRACE(testing::Message() << "chamber " << k << (kind == EntityType::CrucibleCube ? ", a cube" : ", a turret"));
            DeviceRig rig(k);
            rig.frame();
            // The deck is looked up by id on each call, since frames may change the entity list
            // and leave a stored pointer dangling. An id of 0 means no deck was made yet.
            const auto deck = [&rig]() -> const Entity* {
                const uint32_t id = rig.state.run.platformEntities[0];
                return id != 0 ? rig.mobs().entityByNetId(id) : nullptr;
            };
            ASSERT_NE(deck(), nullptr);
            const glm::vec3 start = deck()->pos;
            // The prop starts just above the deck's top, which is the deck's position plus its
            // height, so it does not begin inside it.
            Entity& prop = rig.cubeAt(start + glm::vec3(0.0f, deck()->size.y + 0.001f, 0.0f));
            // cubeAt makes cubes, so the turret case changes the type and then the size to a
            // turret's narrower, taller body.
            prop.type = kind;
            if (kind == EntityType::CrucibleTurret)
                prop.size = glm::vec3(0.62f, 1.3f, 0.62f);
            const uint32_t id = prop.netId;
            float travelled = 0.0f;
            for (int i = 0; i < 80; ++i) {
                Entity* p = rig.mobs().entityByNetId(id);
                ASSERT_NE(p, nullptr);
                // Physics runs before the devices: the prop is first free to fall, then the frame
                // moves the deck and must hold or carry it. Eighty rounds make 4 s.
                rig.mobs().stepPhysics(*p, rig.player, 0.05f);
                rig.frame();
                p = rig.mobs().entityByNetId(id);
                const Entity* d = deck();
                ASSERT_TRUE(p != nullptr && d != nullptr);
                // The 0.02 tolerance is checked after each frame, so slow sinking fails as well as
                // a sudden drop.
                ASSERT_NEAR(p->pos.y, d->pos.y + d->size.y, 0.02f) << "on the deck's top after " << i + 1 << " frames";
                ASSERT_NEAR(p->pos.x - d->pos.x, 0.0f, 0.02f) << "carried along";
                ASSERT_NEAR(p->pos.z - d->pos.z, 0.0f, 0.02f) << "carried along";
                travelled = std::max(travelled, glm::length(d->pos - start));
            }
            // The conditional picks one of the two counters itself, and the increment applies to
            // it. A deck that got more than one block from its starting place counts as moved.
            ++(travelled > 1.0f ? moved : docked);
        }
    }
    // Without these two checks the loop would also pass if every deck stood still, or if no
    // chamber had a platform.
    EXPECT_GT(moved, 0) << "a deck that moved";
    EXPECT_GT(docked, 0) << "a deck that waited at its dock";
}

// In every chamber the departure lift's two idle strips run the length of the
// lift's cells, centred on them, whether the lift lies along z or along x.
TEST(ChamberDevices, TheLiftGlowCoversTheWholeLiftInEveryChamber)
{
    // Asks the chamber layout directly, so the lift's extent is found without reading a world.
    const auto isLift = [](const glm::ivec3& c) {
        uint8_t state = 0;
        return crucible::blockAt(c.x, c.y, c.z, state) == BlockId::CrucibleLift;
    };
    int alongZ = 0, acrossX = 0;
    for (int k = 0; k < crucible::kChambers; ++k) {
        SCOPED_TRACE(testing::Message() << "chamber " << k);
        const glm::ivec3 L = crucible::chamber(k).lift;
        ASSERT_TRUE(isLift(L));
        // The lift's cells: a run from L along one axis.
        glm::ivec3 lo = L, hi = L;
        // Grows the run in both directions along x and then z, since L may be any cell of the lift
        // and not just its first.
        for (const glm::ivec3 step : {glm::ivec3(1, 0, 0), glm::ivec3(0, 0, 1)}) {
            while (isLift(lo - step))
                lo -= step;
            while (isLift(hi + step))
                hi += step;
        }
        ASSERT_TRUE(lo.x == hi.x || lo.z == hi.z) << "a lift one cell wide";
        const bool alongX = hi.x > lo.x;
        acrossX += alongX;
        alongZ += !alongX;
        const int cells = alongX ? hi.x - lo.x + 1 : hi.z - lo.z + 1;
        // The + 1 reaches the far face of the last cell: cells x = 4 and 5 at z = 10 have their
        // middle at x = 5 and z = 10.5.
        const glm::vec3 middle = 0.5f * glm::vec3(lo + hi + glm::ivec3(1));
        DeviceRig rig(k);
        std::vector<MobRenderer::GlowBox> boxes;
        chamberGlowBoxes(boxes, rig.refs, k, rig.creatures());
        int strips = 0;
        for (const auto& b : boxes) {
            const glm::vec3 side(b.model[0]), length(b.model[1]);
            // The cross-section of 0.065 by 0.018 marks a strip. Length is left out of the filter
            // so that a strip of the wrong length is reported, not overlooked.
            if (std::fabs(glm::length(side) - 0.065f) > 1e-4f || std::fabs(glm::length(glm::vec3(b.model[2])) - 0.018f) > 1e-4f)
                continue;
            ++strips;
            // The strip stops 0.11 short of each end, so two cells give 1.78. The absolute value
            // allows the axis to point either way.
            EXPECT_NEAR(std::fabs(alongX ? length.x : length.z), cells - 0.22f, 1e-3f) << "the strip's length";
            const float offLength = alongX ? b.model[3].x - middle.x : b.model[3].z - middle.z;
            // Which axis counts as sideways swaps with the lift's direction, so the checks below
            // hold for both layouts.
            const float offSide = alongX ? b.model[3].z - middle.z : b.model[3].x - middle.x;
            EXPECT_NEAR(offLength, 0.0f, 1e-3f) << "the strip's middle";
            EXPECT_NEAR(std::fabs(offSide), 0.4f, 1e-3f) << "either side of the lift";
            EXPECT_NEAR(b.model[3].y, L.y + 1.024f, 1e-3f) << "on the lift's top";
        }
        EXPECT_EQ(strips, 2);
    }
    EXPECT_GT(alongZ, 0) << "a chamber whose lift lies along z";
    EXPECT_GT(acrossX, 0) << "a chamber whose lift lies along x";
}

// A portal that throws the player past a grill is no walk through it: the
// crossing hands its exit to the chamber run, whose sweep then starts there.
TEST(ChamberDevices, APortalExitPastAGrillKeepsThePortalsOpen)
{
    DeviceRig rig(14);
    const crucible::Region& g = crucible::chamber(14).grills[0];
    const glm::vec3 before(g.lo.x - 0.6f, 65.0f, 0.0f), after(g.lo.x + 1.6f, 65.0f, 0.0f);
    for (const bool crossed : {false, true}) {
        SCOPED_TRACE(crossed ? "through a portal" : "walked");
        // applyPortalCrossing works on a whole WorldSession, so the refs here take its player and
        // active world, while the dimension table, inventory and level remain the rig's.
        auto w = std::make_unique<WorldSession>();
        ActiveWorldRefs refs{rig.table, w->player, rig.inventory, rig.level, rig.events, w->activeWorld};
        refs.pairs = &rig.pairs;
        refs.announce = rig.refs.announce;
        refs.sound = rig.refs.sound;
        refs.soundAt = rig.refs.soundAt;
        w->activeWorld.run.chamber = 14;
        PortalPair& gun = rig.pairs[0];
        // Opened again in each pass, because the walked case ends with the portal closed.
        gun.p[0].open = 1;
        gun.p[0].dim = static_cast<int32_t>(DimId::Crucible);
        w->player.pos = before;
        w->player.onGround = true;
        // Without a crossing the sweep starts here, before the grill, and ends at the position set
        // next, beyond it.
        w->activeWorld.run.lastPlayerPos = before;
        w->player.pos = after; // where the move left the body
        if (crossed) {
            Physics::PortalMotion m;
            m.exit = 1;
            ASSERT_TRUE(applyPortalCrossing(*w, m, [&rig] { return rig.table; }, false));
        }
        // Called directly because rig.frame() would use the rig's own player and run, not the
        // session's.
        chamberDevices(refs, 14, rig.now, 0.05f);
        EXPECT_EQ(static_cast<bool>(gun.p[0].open), crossed);
    }
}

// A turret aims at the subject's chest while it stands, and at the middle of
// its body while it clings to a coated ceiling or wall, wherever its feet are.
TEST(ChamberDevices, ATurretAimsAtTheBodyOfASubjectOnGel)
{
    int k = 0;
    while (k < 24 && crucible::chamber(k).turrets.empty())
        ++k;
    ASSERT_LT(k, 24) << "a chamber with turrets";
    const crucible::Turret& spot = crucible::chamber(k).turrets[0];
    const glm::vec3 facing = facingDir(spot.yaw);
    // The facing turned a quarter in the horizontal plane: its dot product with facing is 0, so
    // this up vector points out of a wall to the side.
    const glm::vec3 side(-facing.z, 0.0f, facing.x);
    struct Case {
        const char* name;
        bool gel;
        glm::vec3 up;
    };
    const Case cases[] = {
        {"standing", false, {0.0f, 1.0f, 0.0f}},
        {"hanging from a ceiling", true, {0.0f, -1.0f, 0.0f}},
        {"clinging to a side wall", true, side},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceRig rig(k);
        Entity& turret = rig.mobs().spawn(EntityType::CrucibleTurret, spot.pos);
        turret.yaw = spot.yaw;
        const uint32_t id = turret.netId;
        rig.mobs().flushPending();
        // The body takes the same cells in every case: its middle 0.9 above the floor.
        const glm::vec3 feet = spot.pos + facing * 4.0f;
        // Half the body's height above the feet. The gel cases keep this point fixed and move the
        // feet around it.
        const glm::vec3 middle = feet + glm::vec3(0.0f, rig.player.size.y * 0.5f, 0.0f);
        rig.stand(feet);
        const glm::vec3 aim = c.gel ? middle : feet + glm::vec3(0.0f, 1.35f, 0.0f);
        if (c.gel) {
            rig.player.gelWalking = true;
            rig.player.gelUp = c.up;
            // The feet lie half a body from the middle, against up. For a ceiling, up is (0, -1,
            // 0), which puts them 0.9 above the middle.
            rig.player.pos = middle - c.up * (rig.player.size.y * 0.5f);
        }
        rig.frame();
        const Entity* t = rig.mobs().entityByNetId(id);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(laserLocked(t->cosmeticColor));
        // The muzzle sits 0.26 forward and 0.92 up. At about 3.74 blocks the chest at 1.35 is some
        // 6.6 degrees above it and the body's middle nearly level, so the 0.999 limit, about 2.6
        // degrees, tells the two aims apart.
        const glm::vec3 muzzle = spot.pos + 0.26f * facing + glm::vec3(0.0f, 0.92f, 0.0f);
        EXPECT_GT(glm::dot(laserDir(t->cosmeticColor), glm::normalize(aim - muzzle)), 0.999f);
    }
}

// A hosting game's guests in the chamber the host's player tests: each that
// plays presses a switch and holds a closing door as the player does; a
// socket still takes only cubes.
TEST(ChamberDevices, AGuestInTheHostsChamberPressesSwitchesAndHoldsADoorway)
{
    DeviceRig rig(0);
    const crucible::Chamber& c0 = crucible::chamber(0);
    rig.frame();
    ASSERT_EQ(rig.at(c0.doors[0].lo), BlockId::CrucibleDoor);
    // The host's player stays at the chamber's start, so the press can come from the guest alone.
    rig.refs.guestBodies = {GuestBody{onCell(c0.buttons[0].pos)}};
    rig.frame();
    EXPECT_EQ(rig.state.run.pressedButtons, 1u) << "the guest's feet on the switch";
    EXPECT_EQ(rig.at(c0.doors[0].lo), BlockId::Air);
    // The guest steps into the doorway as the switch is let go.
    rig.refs.guestBodies = {GuestBody{glm::vec3(c0.doors[0].lo) + glm::vec3(0.5f, 0.0f, 0.5f)}};
    rig.frame();
    // The switch is up again, so the open door below is due to the guest's body and not to a held
    // button.
    EXPECT_EQ(rig.state.run.pressedButtons, 0u);
    EXPECT_EQ(rig.at(c0.doors[0].lo), BlockId::Air) << "the door waits for the guest in its way";
    // An empty list means no guest is present, and the door closes in the next frame.
    rig.refs.guestBodies.clear();
    rig.frame();
    EXPECT_EQ(rig.at(c0.doors[0].lo), BlockId::CrucibleDoor);

    DeviceRig socket(8);
    const crucible::Chamber& c8 = crucible::chamber(8);
    socket.refs.guestBodies = {GuestBody{onCell(c8.buttons[0].pos)}};
    socket.frame();
    EXPECT_EQ(socket.state.run.pressedButtons, 0u) << "a socket ignores a guest too";
}

// A turret of the host player's chamber goes after a guest there as after the
// player: a living guest in front is locked on and shot (the hit goes to that
// guest, never to the player), one out of the damage modes is no subject, one
// brushing its back knocks it over; the player in sight comes first.
TEST(ChamberDevices, ATurretLocksOnALivingGuestInFrontAndFallsToOneBehind)
{
    int k = 0;
    while (k < 24 && crucible::chamber(k).turrets.empty())
        ++k;
    ASSERT_LT(k, 24) << "a chamber with turrets";
    const crucible::Turret& spot = crucible::chamber(k).turrets[0];
    struct Case {
        const char* name;
        bool living;
        float along;       // where the guest stands along the turret's facing
        float playerAlong; // and the player; far behind: out of its sight
        bool locked, guestShot, playerShot, knocked;
    };
    // A distance of -30 puts the player far behind the turret, out of sight and out of touch, so
    // the first three rows depend on the guest alone. In the last row both stand in front.
    const Case cases[] = {
        {"a guest in front", true, 4.0f, -30.0f, true, true, false, false},
        {"a creative guest is no subject", false, 4.0f, -30.0f, false, false, false, false},
        {"a guest brushing its back", true, -0.5f, -30.0f, false, false, false, true},
        {"the player in front comes first", true, 5.0f, 4.0f, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceRig rig(k);
        Entity& turret = rig.mobs().spawn(EntityType::CrucibleTurret, spot.pos);
        turret.yaw = spot.yaw;
        const uint32_t id = turret.netId;
        int playerHits = 0;
        std::vector<uint8_t> guestHits;
        rig.mobs().onPlayerHurt = [&playerHits](float, const glm::vec3&) { ++playerHits; };
        // The callback receives the id of the guest that was hit, so the test can tell who was
        // shot and not just that a shot fell.
        rig.refs.hurtGuest = [&guestHits](uint8_t who, float, const glm::vec3&) { guestHits.push_back(who); };
        GuestBody guest{spot.pos + facingDir(spot.yaw) * c.along};
        guest.id = 7;
        guest.living = c.living;
        rig.refs.guestBodies = {guest};
        rig.stand(spot.pos + facingDir(spot.yaw) * c.playerAlong);
        rig.mobs().flushPending();
        for (int i = 0; i < 40; ++i) // two seconds: past the 1.1 s lock
            rig.frame();
        const Entity* t = rig.mobs().entityByNetId(id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(laserLocked(t->cosmeticColor), c.locked);
        EXPECT_EQ(!guestHits.empty(), c.guestShot);
        // The count of id 7 equals the number of hits exactly when no other id was hit; with no
        // hits both are 0, so this also holds for the rows without a shot.
        EXPECT_EQ(std::count(guestHits.begin(), guestHits.end(), 7), static_cast<long>(guestHits.size()));
        EXPECT_EQ(playerHits > 0, c.playerShot);
        EXPECT_EQ(t->cosmeticColor == 0, c.knocked);
    }
    // Of two guests in sight, the nearer is the one shot.
    DeviceRig rig(k);
    Entity& turret = rig.mobs().spawn(EntityType::CrucibleTurret, spot.pos);
    turret.yaw = spot.yaw;
    std::vector<uint8_t> guestHits;
    rig.refs.hurtGuest = [&guestHits](uint8_t who, float, const glm::vec3&) { guestHits.push_back(who); };
    // Both guests stand on the turret's facing line at 3 and 6 blocks, so distance is what
    // separates them.
    GuestBody nearer{spot.pos + facingDir(spot.yaw) * 3.0f}, farther{spot.pos + facingDir(spot.yaw) * 6.0f};
    nearer.id = 8;
    farther.id = 9;
    nearer.living = farther.living = true;
    rig.refs.guestBodies = {nearer, farther};
    rig.stand(spot.pos - facingDir(spot.yaw) * 30.0f);
    rig.mobs().flushPending();
    for (int i = 0; i < 40; ++i)
        rig.frame();
    // Needed before the comparison below, which an empty list would satisfy without a single shot.
    ASSERT_FALSE(guestHits.empty());
    EXPECT_EQ(std::count(guestHits.begin(), guestHits.end(), 8), static_cast<long>(guestHits.size()));
}

// A link to a timed door shows its clock face and no trail of dots; the other
// links show one dot per point past their first two.
TEST(ChamberDevices, TimedLinksShowAClockInPlaceOfTheirDots)
{
    int timedLinks = 0;
    size_t allDots = 0;
    for (int k = 0; k < crucible::kChambers; ++k) {
        DeviceRig rig(k); // builds the chambers the links are routed through
        size_t dots = 0;
        for (const crucible::SignalLink& l : crucible::signalLinks(k)) {
            // Counts only timed links long enough to have shown dots. For shorter ones, missing
            // dots would prove nothing about the clock.
            timedLinks += l.timed && l.dots.size() > 2;
            // A link of 7 points shows 5 dots. The min guards the unsigned subtraction: one point
            // gives 1 - 1 = 0, where 1 - 2 would wrap to a huge number.
            if (!l.timed)
                dots += l.dots.size() - std::min<size_t>(l.dots.size(), 2);
        }
        allDots += dots;
        std::vector<MobRenderer::GlowBox> boxes;
        chamberGlowBoxes(boxes, rig.refs, k, rig.creatures());
        const auto axis = [](const MobRenderer::GlowBox& b, int i) { return glm::length(glm::vec3(b.model[i])); };
        // A dot is recognised by its face of 0.17 by 0.17, so the boxes of lifts, signs and other
        // devices stay out of the count.
        const size_t shown = static_cast<size_t>(std::count_if(boxes.begin(), boxes.end(), [&](const auto& b) {
            return std::fabs(axis(b, 0) - 0.17f) < 1e-4f && std::fabs(axis(b, 1) - 0.17f) < 1e-4f;
        }));
        EXPECT_EQ(shown, dots) << "chamber " << k;
    }
    // These totals make sure that both kinds of link occurred; otherwise comparing 0 with 0 in
    // each chamber would pass.
    EXPECT_GT(timedLinks, 0);
    EXPECT_GT(allDots, 0u);
}
