// The test-chamber run: departure lifts from chamber to chamber and the trip
// home after the last, the way in from a lift pad, containment, the pedestal's
// loan and its reclaim, intro lines, the fixed pair of a chamber, the props
// every chamber keeps, and the line for hitting its walls. The wing is a small
// layout of the tests' own: chamber k spans x 96k..96k+95, y 60..90, z -12..12.

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "server/ActiveWorld.h"
#include "server/ChamberRun.h"
#include "player/PlayerController.h"
#include "entity/Player.h"
#include "server/WorldEvents.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "level/LevelData.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tevak2;
using testsupport::fillCells;

namespace {

constexpr int kPitch = 96;
// Lives outside ChamberRig because testPlace is a plain function with no rig to ask. The rig's
// constructor sets it back to -1, so a test that wants a limit must set it after building its rig.
int gPlacementsLeft = -1; // -1: every placement fits

// The range check comes before the cast, since truncation would turn -0.5 into chamber 0. Inside
// the range, x = 200 gives 200 / 96 = 2, and x = 2304 is already past the last chamber and gives
// -1.
int testChamberAtX(double x)
{
    return x >= 0.0 && x < 24.0 * kPitch ? static_cast<int>(x) / kPitch : -1;
}

// Knows nothing of dimensions or floors: the home spawn at (0.5, 64, 0.5) also reads as chamber 0,
// and a body sunk to y 62 still reads as being in its chamber. Telling those apart is left to the
// active dimension and to testContained.
int testChamberAt(const glm::vec3& p)
{
    return p.y >= 60.0f && p.y < 90.0f && std::fabs(p.z) <= 12.0f ? testChamberAtX(p.x) : -1;
}

// The table is built on the first call and lives until the program ends, so returned references
// stay valid. The index is clamped: asking for the chamber after 23 gives 23 again.
const crucible::Chamber& testChamber(int k)
{
    static const std::array<crucible::Chamber, 24> kChambers = [] {
        std::array<crucible::Chamber, 24> a{};
        for (int i = 0; i < 24; ++i) {
            crucible::Chamber& c = a[static_cast<size_t>(i)];
            const int x0 = kPitch * i;
            c.lo = {x0, 60, -12};
            c.hi = {x0 + kPitch - 1, 89, 12};
            c.start = glm::vec3(x0 + 4.5f, 65.0f, 0.5f);
            c.startYaw = 10.0f * static_cast<float>(i);
            c.lift = {x0 + 40, 64, 0};
            c.overseer = glm::vec3(x0 + 10.5f, 70.0f, 6.5f);
        }
        // The flag tells the two cubes apart: the plain one of chamber 0 has variant bit 0 clear,
        // the one of chamber 5 is greeted with the buddy cube's line.
        a[0].droppers = {{glm::vec3(6.5f, 67.0f, 3.5f), false}};
        a[5].droppers = {{glm::vec3(5 * kPitch + 6.5f, 67.0f, 3.5f), true}};
        a[3].hasPedestal = true;
        a[4].hasPedestal = true;
        // A pedestal whose device is switched off, so the loan test can show that the pedestal
        // alone is not enough.
        a[4].deviceAvailable = false;
        a[1].hasFixedPortals = true;
        // Wall cell and outward face. The two walls stand at z -10 and z 10 and face each other
        // across the chamber; the rig's constructor puts real panels in these cells, without which
        // testPlace would refuse both.
        a[1].fixedPortals[0] = {{kPitch + 20, 65, -10}, {0, 0, 1}};
        a[1].fixedPortals[1] = {{kPitch + 30, 65, 10}, {0, 0, -1}};
        a[6].turrets = {{glm::vec3(6 * kPitch + 8.5f, 65.0f, 2.5f), 45.0f},
                        {glm::vec3(6 * kPitch + 8.5f, 65.0f, -2.5f), 135.0f}};
        return a;
    }();
    return kChambers[static_cast<size_t>(std::clamp(k, 0, 23))];
}

// The body's feet and head must stay within its chamber, above the floor.
bool testContained(const World&, const glm::vec3& feet, const glm::vec3& size, bool ignoreBlocks)
{
    // Sinking below the floor does not change the chamber the feet read as, so the floor is tested
    // apart from it. The 1e-4 lets a body resting at 65 pass in spite of rounding.
    const int k = testChamberAt(feet);
    // The head must be in the same chamber as the feet. A body 1.8 tall with its feet at 88 ends
    // at 89.8 and is inside; a head at exactly 90 fails, because the lookup excludes that height.
    return k >= 0 && feet.y >= 65.0f - 1e-4f && feet.y + size.y <= 90.0f &&
           testChamberAt(feet + glm::vec3(0.0f, size.y, 0.0f)) == k;
}

// Stands in for the real placement with just two ways to fail: a bad surface, or the allowance in
// gPlacementsLeft used up. On either one the caller's opening is left unwritten.
PortalPlacement testPlace(PortalOpening& out, int dim, const glm::ivec3& cell, const glm::ivec3& face,
                          const glm::vec3& hit, const glm::vec3& aim, const PortalSurface& surface,
                          const glm::vec3& up, PortalPlacementMode mode)
{
    // The wall cell must be able to hold an opening and the cell in front of it must be clear.
    // This is checked first, so a bad surface does not use up an allowed placement.
    if (!surface.holdsPortal(surface.context, cell) || !surface.isClear(surface.context, cell + face))
        return PortalPlacement::BadSurface;
    if (gPlacementsLeft == 0)
        return PortalPlacement::NoRoom;
    // With an allowance of 1 the first opening fits and brings it to 0, and the second is turned
    // down with NoRoom. A negative value is never counted down, so it means no limit.
    if (gPlacementsLeft > 0)
        --gPlacementsLeft;
    out = PortalOpening{};
    out.open = 1;
    out.dim = dim;
    out.center = hit;
    // The shot travels into the wall, so its reverse points out of it: an aim of (0, 0, 1) gives
    // the normal (0, 0, -1).
    out.normal = -aim;
    return PortalPlacement::Placed;
}

// A whole game around the update under test, with callbacks that record what they were asked.
// Member order matters, since table and refs are built from members declared above them. The
// callbacks capture this, so a rig must stay where it was constructed.
struct ChamberRig {
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    DimensionTable table{slots, runs, level, 7u, "", GenMode::Overworld, superflat, DimId::Crucible, false, {}, {}};
    Player player;
    Inventory inventory;
    WorldEvents events;
    Input input;
    ActiveWorldState state;
    std::array<PortalPair, 9> pairs{};
    ActiveWorldRefs refs{table, player, inventory, level, events, state};
    // Every attempt is recorded, the refused ones too, so its size counts tries and not arrivals.
    std::vector<std::pair<DimId, glm::vec3>> travels;
    std::vector<DimId> refusedDims;
    std::vector<std::pair<int, glm::vec3>> asks; // a joined game's asks for the host's placement
    std::vector<int> sounds, lines;
    bool announcerTakes = true;
    bool warmUpReady = true;
    int saves = 0, holeUpdates = 0, walksEnded = 0;
    // The update writes the cooldown back through its argument. The clock starts at 10 so that
    // times left at 0, such as bannerUntil and busyUntil, already lie in the past.
    double cooldown = 0.0, now = 10.0;

    ChamberRig()
    {
        testsupport::initBlockTables();
        // An earlier test may have left a limit behind in this global.
        gPlacementsLeft = -1;
        World& home = getOrCreateDimension(table, DimId::Overworld, false)->world;
        fillCells(home, {-4, 63, -4}, {4, 63, 4}, BlockId::Stone);
        testsupport::markGenerated(home);
        World& w = wing();
        // Only the chambers that the tests stand in get a floor and a lift. The floor is filled
        // first because the lift replaces one of its cells, at x0 + 40; the other way round it
        // would be buried.
        for (int k : {0, 1, 2, 3, 4, 5, 6, 22, 23}) {
            const int x0 = k * kPitch;
            fillCells(w, {x0, 64, -2}, {x0 + 44, 64, 2}, BlockId::CrucibleMetal);
            const glm::ivec3 lift = testChamber(k).lift;
            w.setBlock(lift.x, lift.y, lift.z, BlockId::CrucibleLift);
        }
        // Chamber 1's fixed pair needs a surface to open on; these are the only two wall cells the
        // constructor builds.
        for (int i = 0; i < 2; ++i) {
            const glm::ivec3 cell = testChamber(1).fixedPortals[i].wall;
            w.setBlock(cell.x, cell.y, cell.z, BlockId::CruciblePanel);
        }
        testsupport::markGenerated(w);

        inventory.collectToHotbar = true;
        refs.pairs = &pairs;
        refs.input = &input;
        refs.layout.chamberAt = testChamberAt;
        refs.layout.chamberAtX = testChamberAtX;
        refs.layout.chamber = testChamber;
        refs.layout.bodyContained = testContained;
        refs.layout.placePortal = testPlace;
        refs.windowTimer = [this] { return now; };
        // The attempt is noted before the refusal check, and only an accepted trip changes the
        // dimension and the position. A refusal therefore leaves the player exactly where it was.
        refs.travel = [this](DimId d, const glm::vec3& p) {
            travels.emplace_back(d, p);
            if (std::find(refusedDims.begin(), refusedDims.end(), d) != refusedDims.end())
                return false;
            table.activeDim = d;
            player.pos = p;
            return true;
        };
        // The line is logged even when the announcer turns it down, so with announcerTakes false a
        // line that is retried each frame shows up once per frame.
        refs.announce = [this](int line, bool) {
            lines.push_back(line);
            return announcerTakes;
        };
        refs.sound = [this](int id, float) { sounds.push_back(id); };
        refs.soundAt = [this](int id, const glm::vec3&, float) { sounds.push_back(id); };
        refs.warmUp = [this](const glm::vec3&) { return warmUpReady; };
        // Counts the save and reports success: the incremented count is above zero from the first
        // call on.
        refs.save = [this] { return ++saves > 0; };
        refs.home = [] { return glm::vec3(0.5f, 64.0f, 0.5f); };
        refs.updateHoles = [this] { ++holeUpdates; };
        refs.endQaWalk = [this] { ++walksEnded; };
        // Accepts the ask but does not move the player, as if the host had not answered yet.
        refs.askPlacement = [this](int c, const glm::vec3& at) {
            asks.emplace_back(c, at);
            return true;
        };
        standAt(testChamber(0).start);
    }
    // The chat lines the update told, in order.
    std::vector<std::string> said() const
    {
        // Hides the member of the same name, which holds the announcer's line numbers rather than
        // chat text.
        std::vector<std::string> lines;
        for (const WorldEvent& e : events.pending)
            if (e.kind == WorldEventKind::Chat)
                lines.push_back(e.text);
        return lines;
    }
    World& wing() { return getOrCreateDimension(table, DimId::Crucible, false)->world; }
    // Unlike wing(), this does not create the dimension; it relies on the constructor having done
    // so.
    EntityManager& wingMobs() { return *slots[static_cast<size_t>(DimId::Crucible)]->entities; }
    // No physics runs in frame(), so the ground contact has to be set by hand.
    void standAt(const glm::vec3& p)
    {
        player.pos = p;
        player.onGround = true;
    }
    void standOnLift(int k)
    {
        const glm::ivec3 c = testChamber(k).lift;
        // The middle of the lift's top face: the cell at y 64 is stood on at y 65.
        standAt(glm::vec3(c.x + 0.5f, c.y + 1.0f, c.z + 0.5f));
    }
    // The cooldown runs down before the update, so one set during a frame is still whole when that
    // frame ends. The clock moves on last, which means r.now is already one step past the time the
    // update saw.
    void frame(float dt = 0.05f)
    {
        cooldown = std::max(cooldown - dt, 0.0);
        updateActiveWorld(refs, now, dt, cooldown);
        now += dt;
    }
    void frames(int n, float dt = 0.05f)
    {
        for (int i = 0; i < n; ++i)
            frame(dt);
    }
    // Adds the entities still waiting in the pending list, so a prop spawned in the frame just run
    // is counted whether or not it has been moved over.
    int count(EntityType t)
    {
        int n = 0;
        for (const Entity& e : wingMobs().entities())
            n += e.alive && e.type == t;
        for (const Entity& e : wingMobs().pending())
            n += e.alive && e.type == t;
        return n;
    }
};

} // namespace

// Pins the length of a departure from both sides: in chamber 0 it is not done at 0.5 s and is done
// at 1.0 s, while the last chamber's is not done at 2.0 s and is done at 2.3 s.
TEST(ChamberRun, LiftDepartureTimesOnePerChamber)
{
    struct Step {
        int chamber;
        float dt;
        bool started, ready;
        float progress;
    };
    const Step steps[] = {
        {0, 0.0f, true, false, 0.0f},   {0, 0.5f, false, false, 0.0f}, {-1, 0.0f, false, false, 0.0f},
        {0, 0.0f, true, false, 0.0f},   {0, 1.0f, false, true, 0.0f},  {0, 5.0f, false, true, 1.0f},
        {23, 0.0f, true, false, 0.0f},  {23, 2.0f, false, false, 0.0f}, {23, 0.3f, false, true, 0.0f},
    };
    // One lift goes through all the rows, so each row builds on the one before. The -1 row drops
    // the half second gathered in chamber 0, and the next row has to report a new start.
    crucible::LiftDeparture lift;
    for (const Step& s : steps) {
        EXPECT_EQ(lift.update(s.chamber, s.dt), s.started) << s.chamber << " " << s.dt;
        EXPECT_EQ(lift.ready(), s.ready) << s.chamber << " " << s.dt;
    }
    EXPECT_FLOAT_EQ(lift.progress(), 1.0f) << "progress is capped";
    EXPECT_FLOAT_EQ(lift.elapsed, 2.3f) << "time stops adding once the departure is done";
}

TEST(ChamberRun, TripHomeStops)
{
    const glm::vec3 spawn(0.5f, 64.0f, 0.5f), away(40.0f, 70.0f, -3.0f);
    struct Case {
        bool valid;
        int dim;
        glm::vec3 feet;
        std::vector<int> dims;
    };
    // Without a valid return point the only stop is the spawn. A return point 0.3 off the spawn on
    // two axes is merged with it, a distant one in the same dimension is kept as a stop of its
    // own, and one inside the wing itself (14) is dropped, being no way out.
    const Case cases[] = {
        {false, 3, away, {0}},
        {true, 3, away, {3, 0}},
        {true, 0, spawn + glm::vec3(0.3f, 0.0f, 0.3f), {0}},
        {true, 0, away, {0, 0}},
        {true, 14, away, {0}},
    };
    for (const Case& c : cases) {
        const auto stops = crucible::exitRoute(c.valid, c.dim, c.feet, 0, spawn, 14);
        std::vector<int> dims;
        for (const auto& s : stops)
            dims.push_back(s.dim);
        EXPECT_EQ(dims, c.dims) << c.valid << " " << c.dim;
        // The comparisons and ors bind before the question mark. Just the merged row expects its
        // own feet back: there the single stop keeps the return point's position instead of the
        // spawn's.
        EXPECT_EQ(stops.back().feet, dims.size() == 2 || c.dim != 0 || !c.valid ? spawn : c.feet);
    }
}

TEST(ChamberRun, IntroLineOfEachChamber)
{
    // From chamber 6 on the sampled lines are the chamber plus 8: 6 gives 14, 15 gives 23 and 23
    // gives 31. The earlier chambers follow no such step, so each has its own row.
    const std::pair<int, int> rows[] = {{1, 2}, {2, 13}, {3, 3}, {4, 4}, {5, 5}, {6, 14}, {15, 23}, {23, 31}};
    for (const auto& [c, line] : rows)
        EXPECT_EQ(chamberIntroLine(c, true), line) << c;
    EXPECT_EQ(chamberIntroLine(0, false), 0);
    EXPECT_EQ(chamberIntroLine(0, true), 1);
}

// Each case starts a departure on the lift, changes one thing after the first frame, and then runs
// on long enough for the lift to finish. What happens to the player in between decides whether the
// move takes place.
TEST(ChamberRun, DepartureLiftMovesToTheNextChamber)
{
    enum class Then { Stay, StepOff, LeaveChamber, Die, Spectate, Client };
    struct Case {
        const char* name;
        int chamber;
        Then then;
        bool warmUp;
        bool moves;
    };
    const Case cases[] = {
        {"ride", 2, Then::Stay, true, true},
        {"stepping off in the chamber keeps it", 2, Then::StepOff, true, true},
        {"leaving the chamber cancels it", 2, Then::LeaveChamber, true, false},
        {"the dead do not ride", 0, Then::Die, true, false},
        {"nor spectators", 0, Then::Spectate, true, false},
        {"chunks not ready: wait", 5, Then::Stay, false, false},
        {"a client asks the host to move it and does not raise its progress", 2, Then::Client, true, true},
    };
    for (const Case& c : cases) {
        ChamberRig r;
        r.level.crucibleChamberReached = static_cast<uint8_t>(c.chamber);
        r.standOnLift(c.chamber);
        r.warmUpReady = c.warmUp;
        // Motion and gel walking are given on purpose, so that finding them cleared further down
        // proves the move did it.
        r.player.vel = glm::vec3(1.0f, -2.0f, 0.0f);
        r.player.gelWalking = true;
        r.frame();
        EXPECT_EQ(r.state.run.lift.chamber, c.chamber) << c.name;
        EXPECT_EQ(r.sounds.front(), 148) << c.name;
        switch (c.then) {
        case Then::Stay:
            break;
        case Then::StepOff:
            // Three blocks back from x0 + 40.5 is x0 + 37.5: off the lift's cell but still on the
            // chamber's floor.
            r.player.pos.x -= 3.0f;
            break;
        case Then::LeaveChamber:
            r.player.pos = testChamber(c.chamber - 1).start; // back the way the player came
            break;
        case Then::Die:
            r.player.health = 0.0f;
            break;
        case Then::Spectate:
            r.player.mode = GameMode::Spectator;
            break;
        case Then::Client:
            // Set only after the first frame, so the departure itself began as it does for a host.
            r.refs.client = true;
            break;
        }
        // 30 frames of 0.05 s are 1.5 s, enough for these chambers' lifts to finish and for a few
        // frames to follow the move.
        r.frames(30);
        const glm::vec3 next = testChamber(c.chamber + 1).start;
        // A joined game's body goes only where the host places it.
        const bool client = c.then == Then::Client;
        EXPECT_EQ(r.player.pos == next, c.moves && !client) << c.name;
        using Ask = std::pair<int, glm::vec3>;
        const std::vector<Ask> asked = client ? std::vector<Ask>{{c.chamber, next}} : std::vector<Ask>{};
        EXPECT_EQ(r.asks, asked) << c.name;
        const bool raises = c.moves && !client;
        EXPECT_EQ(r.level.crucibleChamberReached, raises ? c.chamber + 1 : c.chamber) << c.name;
        // The client saves once as well, although neither its body nor its progress has moved.
        EXPECT_EQ(r.saves, c.moves ? 1 : 0) << c.name;
        if (client) {
            // Cleared only once the host places it: no banner, no whoosh, no
            // turn and no new safe spot while it has not answered.
            EXPECT_EQ(r.state.run.clearedChamber, -1) << c.name;
            EXPECT_EQ(r.state.run.bannerUntil, 0.0) << c.name;
            EXPECT_EQ(std::count(r.sounds.begin(), r.sounds.end(), 85), 0) << c.name;
            EXPECT_NE(r.state.lastSafeSpot, next) << c.name;
            EXPECT_EQ(r.state.run.liftAsked, c.chamber) << c.name;
            // Plays the host's answer by hand. This call does what the ask held back: it clears
            // the pending ask, starts the banner, turns the view and arms containment at the new
            // start.
            chamberLiftTaken(r.state, r.player, testChamber(c.chamber + 1), r.now);
            EXPECT_EQ(r.state.run.liftAsked, -1);
            EXPECT_EQ(r.state.run.clearedChamber, c.chamber);
            EXPECT_NEAR(r.state.run.bannerUntil - r.now, 1.85, 1e-9);
            EXPECT_FLOAT_EQ(r.player.camera.yaw, testChamber(c.chamber + 1).startYaw);
            EXPECT_EQ(r.state.lastSafeSpot, next);
            EXPECT_TRUE(r.state.containmentArmed);
        }
        if (!c.moves || client)
            continue;
        EXPECT_EQ(r.player.vel, glm::vec3(0.0f)) << c.name;
        EXPECT_FLOAT_EQ(r.player.fallStartY, next.y);
        EXPECT_FALSE(r.player.gelWalking);
        EXPECT_FLOAT_EQ(r.player.camera.yaw, testChamber(c.chamber + 1).startYaw);
        EXPECT_EQ(r.player.camera.pos, r.player.eyePos());
        EXPECT_EQ(r.state.lastSafeSpot, next);
        EXPECT_TRUE(r.state.containmentArmed);
        EXPECT_EQ(r.state.run.clearedChamber, c.chamber);
        // The move came some frames before the end of the run, so part of the banner's 1.85 s is
        // gone. The wide tolerance accepts whatever is left, from 0.25 s up.
        EXPECT_NEAR(r.state.run.bannerUntil - r.now, 1.85, 1.6) << "set when the lift finished";
        EXPECT_EQ(r.walksEnded, 1);
        EXPECT_EQ(std::count(r.sounds.begin(), r.sounds.end(), 85), 1) << c.name;
        EXPECT_EQ(r.state.run.chamber, c.chamber + 1) << "the lookup follows the move";
    }
}

// A lift that finishes while the chunks are not ready must try again later, not be lost. The retry
// is held back by the cooldown, even if the chunks become ready sooner.
TEST(ChamberRun, ReadyLiftWaitsForWarmUpAndCooldown)
{
    ChamberRig r;
    r.standOnLift(2);
    r.warmUpReady = false;
    // 1.25 s: the lift finishes on the way, finds the chunks not ready and sets the cooldown. The
    // bounds below would fail if each later frame set it afresh or if it were never set.
    r.frames(25);
    ASSERT_TRUE(r.state.run.lift.ready());
    EXPECT_GT(r.cooldown, 1.5) << "the finished lift set the cooldown once";
    EXPECT_LT(r.cooldown, 2.0);
    r.warmUpReady = true;
    r.frames(5);
    EXPECT_NE(r.player.pos, testChamber(3).start) << "the cooldown still runs";
    // Less than 2 s of cooldown was left before the previous 0.25 s, so these 2 s outlast the
    // remainder.
    r.frames(40);
    EXPECT_EQ(r.player.pos, testChamber(3).start);
    EXPECT_EQ(r.state.run.lift.chamber, -1) << "standing at the start is no ride";
}

// The last lift leaves the wing by the stops of the exit route, one after the other until one
// accepts. Completion, the gun and the finale line all depend on an accepted trip.
TEST(ChamberRun, FinaleSendsThePlayerHomeWithTheGun)
{
    struct Case {
        const char* name;
        bool returnValid;
        uint8_t returnDim;
        std::vector<DimId> refused;
        bool gunInOffhand;
        size_t tries;
        bool done;
        bool client = false;
    };
    const Case cases[] = {
        {"spawn", false, 0, {}, false, 1, true},
        {"return point first", true, 1, {}, false, 1, true},
        {"return refused: spawn", true, 1, {DimId::Inferno}, true, 2, true},
        {"every stop refused", true, 1, {DimId::Inferno, DimId::Overworld}, false, 2, false},
        {"a client is given nothing", false, 0, {}, false, 1, true, true},
    };
    for (const Case& c : cases) {
        ChamberRig r;
        r.level.crucibleReturnValid = c.returnValid;
        r.level.crucibleReturnDim = c.returnDim;
        r.level.crucibleReturnPoint = glm::vec3(3.5f, 70.0f, 3.5f);
        // The loan is marked as out although only one case holds a gun, so the gun found at the
        // end has to come from the finale itself.
        r.level.crucibleLoanerOut = true;
        r.refusedDims = c.refused;
        r.refs.client = c.client;
        if (c.gunInOffhand)
            r.inventory.offhand() = ItemStack(items::PortalGun, 1);
        // An opening inside the last chamber, at x 2238, left for the finale to close.
        r.pairs[4].p[0].open = 1;
        r.pairs[4].p[0].dim = 14;
        r.pairs[4].p[0].center = glm::vec3(23 * kPitch + 30.0f, 66.0f, 0.0f);
        r.standOnLift(23);
        // The last lift takes longer than the others. These frames add up to 2.2 s at most and
        // must not travel; the four after them carry it past 2.3 s.
        r.frames(44);
        EXPECT_TRUE(r.travels.empty()) << c.name << ": 2.25 s on the last lift";
        r.frames(4);
        EXPECT_EQ(r.travels.size(), c.tries) << c.name;
        EXPECT_EQ(r.level.crucibleComplete, c.done) << c.name;
        EXPECT_EQ(r.saves, c.done ? 1 : 0) << c.name;
        // With every stop refused the player is still in the wing, so the run must remain as it
        // was, ready for another try.
        if (!c.done) {
            EXPECT_EQ(r.table.activeDim, DimId::Crucible);
            EXPECT_TRUE(r.level.crucibleLoanerOut) << "a refused trip changes nothing";
            continue;
        }
        EXPECT_FALSE(r.level.crucibleReturnValid);
        // A client's copy of the progress is not raised, though it does get the completed mark.
        EXPECT_EQ(r.level.crucibleChamberReached, c.client ? 0 : 23) << c.name;
        EXPECT_FALSE(r.level.crucibleLoanerOut);
        EXPECT_NE(r.level.journalSignals & kSignalAllTestsCleared, 0u);
        // The count leaves out the offhand, so 0 in that case means the gun held there was noticed
        // and no other was added.
        EXPECT_EQ(r.inventory.count(items::PortalGun), c.gunInOffhand || c.client ? 0 : 1)
            << c.name << ": never a second gun";
        EXPECT_FALSE(r.pairs[4].p[0].open) << "the last chamber's openings close";
        EXPECT_EQ(r.state.run.clearedChamber, 23);
        ASSERT_FALSE(r.lines.empty());
        EXPECT_EQ(r.lines.back(), 12) << c.name << ": the finale line is spoken at home";
        EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), 12), 1);
        EXPECT_EQ(r.state.run.queuedLine, -1);
        EXPECT_EQ(std::count(r.sounds.begin(), r.sounds.end(), 149), 1);
    }
}

TEST(ChamberRun, LiftPadEntersAtTheRightChamber)
{
    struct Case {
        bool complete;
        uint8_t reached;
        int target;
    };
    // A finished run starts over at chamber 0 whatever was reached. Otherwise the progress picks
    // the chamber, and a value past the end, such as 40, is held to 23.
    const Case cases[] = {{true, 17, 0}, {false, 5, 5}, {false, 40, 23}, {false, 0, 0}};
    for (const Case& c : cases) {
        ChamberRig r;
        r.table.activeDim = DimId::Overworld;
        World& home = r.slots[0]->world;
        // One cell of the home floor becomes a lift; standing at y 64 puts the player on top of
        // it.
        home.setBlock(0, 63, 0, BlockId::CrucibleLift);
        r.standAt(glm::vec3(0.5f, 64.0f, 0.5f));
        r.level.crucibleComplete = c.complete;
        r.level.crucibleChamberReached = c.reached;
        // Leftovers of an earlier visit, which the entry has to wipe.
        r.state.run.introPlayed = 0xff;
        r.state.run.linesPlayed = 1;
        r.state.run.queuedLine = 5;
        // The chamber's stages run in the same frame as the entry. A line accepted there could
        // mark itself as played and hide whether the reset happened.
        r.announcerTakes = false;
        r.frame();
        ASSERT_EQ(r.travels.size(), 1u);
        EXPECT_EQ(r.travels[0].second, testChamber(c.target).start) << int(c.reached);
        EXPECT_FLOAT_EQ(r.player.camera.yaw, testChamber(c.target).startYaw);
        EXPECT_EQ(r.state.run.introPlayed, 0u) << "a full reset on entry";
        EXPECT_EQ(r.state.run.linesPlayed, 0u);
        EXPECT_EQ(r.state.run.chamber, c.target) << "the following stages run in the wing";
    }
}

// The gun is either lent, which sets the flag and is undone on leaving the wing, or given for good
// once the run is complete. A gun the player already had is neither marked as lent nor taken away.
TEST(ChamberRun, PedestalLendsTheGunAndLeavingTakesItBack)
{
    struct Case {
        const char* name;
        int chamber;
        bool client, complete, holds;
        int guns;
        bool lent;
    };
    const Case cases[] = {
        {"pedestal lends", 3, false, false, false, 1, true},
        {"after completion it gives for good", 3, false, true, false, 1, false},
        {"no pedestal", 2, false, false, false, 0, false},
        {"pedestal without the device", 4, false, false, false, 0, false},
        {"a client never grants", 3, true, false, false, 0, false},
        {"already holding one", 3, false, false, true, 1, false},
    };
    for (const Case& c : cases) {
        ChamberRig r;
        r.refs.client = c.client;
        if (c.holds)
            r.inventory.add(items::PortalGun, 1);
        r.level.crucibleComplete = c.complete;
        // The start is near enough: the layout gives the pedestal no position, so being in its
        // chamber is what brings the gun.
        r.standAt(testChamber(c.chamber).start);
        r.frame();
        r.frame();
        EXPECT_EQ(r.inventory.count(items::PortalGun), c.guns) << c.name;
        EXPECT_EQ(r.level.crucibleLoanerOut, c.lent) << c.name;
        EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), 32), c.lent ? 1 : 0) << c.name;

        r.travels.clear();
        // Only the dimension changes. The position still reads as a chamber, so the reclaim and
        // the final chamber of -1 must come from having left the wing.
        r.table.activeDim = DimId::Overworld;
        r.frame();
        r.frame();
        EXPECT_EQ(r.inventory.count(items::PortalGun), c.lent || c.guns == 0 ? 0 : 1) << c.name;
        // The single chat line belongs to the reclaim; cases with nothing lent say nothing.
        EXPECT_EQ(r.said().size(), c.lent ? 1u : 0u) << c.name;
        EXPECT_FALSE(r.level.crucibleLoanerOut);
        EXPECT_EQ(r.state.run.chamber, -1);
    }
}

// A frame spent inside records the safe spot and arms the containment. A later frame outside puts
// the body back there, unless it is dead, a spectator, not armed, or a client that has to ask.
TEST(ChamberRun, ContainmentReturnsToTheLastSafeSpot)
{
    const glm::vec3 inside(2 * kPitch + 10.5f, 65.0f, 0.5f);
    // Feet at y 62 still read as chamber 2, so it is the floor rule of testContained that finds
    // the player outside.
    const glm::vec3 below = inside - glm::vec3(0.0f, 3.0f, 0.0f);
    const glm::vec3 further = inside + glm::vec3(2.0f, 0.0f, 0.0f);
    const glm::vec3 underCeiling(2 * kPitch + 10.5f, 88.0f, 0.5f);
    struct Case {
        const char* name;
        bool armed, gelWalking, spectator;
        glm::vec3 to;
        bool snapped;
        glm::vec3 safeAfter;
        bool dead = false;
        bool client = false;
    };
    const Case cases[] = {
        {"fell out", true, false, false, below, true, inside},
        {"a dead body is left where it fell", true, false, false, below, false, inside, true},
        {"not armed yet", false, false, false, below, false, inside},
        {"a spectator roams", true, false, true, below, false, inside},
        {"standing under the ceiling is inside", true, false, false, underCeiling, false, underCeiling},
        {"gel walking does not move the spot", true, true, false, further, false, inside},
        {"gel walking out ends the grip", true, true, false, below, true, inside},
        {"a joined game asks the host to put it back and holds still", true, false, false, below, false, inside,
         false, true},
    };
    for (const Case& c : cases) {
        ChamberRig r;
        r.standAt(inside);
        r.frame();
        ASSERT_TRUE(r.state.containmentArmed) << c.name;
        EXPECT_EQ(r.state.lastSafeSpot, inside);
        // Overrides what the first frame set, giving the unarmed case a recorded spot that it must
        // not use yet.
        r.state.containmentArmed = c.armed;
        r.player.gelWalking = c.gelWalking;
        if (c.spectator)
            r.player.mode = GameMode::Spectator;
        if (c.dead)
            r.player.health = 0.0f;
        r.refs.client = c.client;
        r.player.pos = c.to;
        r.player.vel = glm::vec3(0.0f, -9.0f, 0.0f);
        r.frame();
        EXPECT_EQ(r.player.pos == inside, c.snapped) << c.name;
        EXPECT_EQ(r.state.lastSafeSpot, c.safeAfter) << c.name;
        EXPECT_EQ(r.asks.size(), c.client ? 1u : 0u) << c.name;
        if (c.client) {
            ASSERT_EQ(r.asks.size(), 1u) << c.name;
            // The -1 marks a plain put-back; an ask made by a lift carries the chamber it leaves.
            EXPECT_EQ(r.asks.front(), std::make_pair(-1, inside));
            EXPECT_EQ(r.player.vel, glm::vec3(0.0f));
            // A quarter of a second passes without a new ask, and the 20 frames after it bring
            // exactly one, so the wait between asks lies above 0.25 s and is not short enough to
            // fit twice into the run.
            r.frames(5);
            EXPECT_EQ(r.asks.size(), 1u) << "asked once while the host answers";
            r.frames(20);
            EXPECT_EQ(r.asks.size(), 2u) << "unanswered, asked again";
        }
        if (c.snapped) {
            EXPECT_EQ(r.player.vel, glm::vec3(0.0f)) << c.name;
            EXPECT_FALSE(r.player.gelWalking);
            EXPECT_FLOAT_EQ(r.player.fallStartY, inside.y);
            EXPECT_EQ(r.state.run.lastPlayerPos, inside);
        }
    }
}

// The pair borrows the highest slot that holds no gun and whose pair is not in use, and it must
// open whole or not at all. Leaving the chamber gives the slot back.
TEST(ChamberRun, FixedPairOpensInAFreeSlotAndClosesBehindChamberOne)
{
    struct Case {
        const char* name;
        int gunsFromSlot8; // hotbar slots 8, 7, ... holding guns
        bool pairsLinked;
        // With 1 the first opening fits and the second does not; the expected slot of -1 shows
        // that half a pair is not kept.
        int placements;
        int slot; // -1 none
        bool gunTakesItOver;
    };
    const Case cases[] = {
        {"highest free slot", 0, false, -1, 8, false},
        {"past the guns", 2, false, -1, 6, false},
        {"every slot has a gun", 9, false, -1, -1, false},
        {"every pair open", 0, true, -1, -1, false},
        {"second opening does not fit", 0, false, 1, -1, false},
        {"a gun in its slot keeps it", 0, false, -1, 8, true},
    };
    for (const Case& c : cases) {
        ChamberRig r;
        for (int i = 0; i < c.gunsFromSlot8; ++i)
            r.inventory.slot(8 - i) = ItemStack(items::PortalGun, 1);
        if (c.pairsLinked) {
            for (PortalPair& p : r.pairs)
                p.p[0].open = p.p[1].open = 1;
        }
        // Must follow the rig, whose constructor resets the limit.
        gPlacementsLeft = c.placements;
        r.standAt(testChamber(1).start);
        r.frame();
        EXPECT_EQ(r.state.run.fixedPairSlot, c.slot) << c.name;
        if (c.slot < 0)
            continue;
        // A reference into the rig's own array, so the check after leaving the chamber sees
        // whether the openings were closed.
        const PortalPair& pair = r.pairs[static_cast<size_t>(c.slot)];
        EXPECT_TRUE(pair.linked()) << c.name;
        // From the wall cell (116, 65, -10) facing +z: the middle of the cell in x, its top edge
        // in y, and its front plane at z -9.
        EXPECT_EQ(pair.p[0].center, glm::vec3(kPitch + 20.5f, 66.0f, -9.0f));
        EXPECT_EQ(pair.p[1].normal, glm::vec3(0.0f, 0.0f, -1.0f));
        r.frame();
        EXPECT_EQ(r.holeUpdates, 1) << "placed once";
        // The slot's pair now belongs to this gun. Leaving must forget the slot yet leave the
        // openings linked, or the gun would lose them.
        if (c.gunTakesItOver)
            r.inventory.slot(c.slot) = ItemStack(items::PortalGun, 1);
        r.standAt(testChamber(2).start);
        r.frame();
        EXPECT_EQ(r.state.run.fixedPairSlot, -1) << c.name;
        EXPECT_EQ(pair.linked(), c.gunTakesItOver) << c.name;
    }
}

// An intro needs a free announcer, no queued line ahead of it and, in chamber 3, a gun in the
// inventory. It counts as played only once the announcer takes it, and until then it is asked for
// again.
TEST(ChamberRun, IntroLinesWaitForTheirTurn)
{
    ChamberRig r;
    r.frame();
    EXPECT_EQ(r.lines, std::vector<int>{0}) << "the wake line first";
    EXPECT_EQ(r.state.run.introPlayed, 0u);
    r.state.run.linesPlayed |= 1u; // the announcer's record of the wake line
    // One second of speech: the first 10 frames cover half of it, and the next 15 run past its
    // end.
    r.state.run.busyUntil = r.now + 1.0;
    r.frames(10);
    EXPECT_EQ(r.lines.size(), 1u) << "busy";
    r.frames(15);
    EXPECT_EQ(r.lines, (std::vector<int>{0, 1}));
    EXPECT_EQ(r.state.run.introPlayed, 1u);
    r.frames(3);
    EXPECT_EQ(r.lines.size(), 2u) << "once";

    r.announcerTakes = false;
    r.standAt(testChamber(2).start);
    r.frames(3);
    EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), 13), 3) << "asked until it starts";
    // Bit 2 belongs to chamber 2. A refused intro must leave it clear, or the line would be lost.
    EXPECT_EQ(r.state.run.introPlayed & 4u, 0u);

    r.announcerTakes = true;
    r.lines.clear();
    r.standAt(testChamber(4).start);
    r.state.run.queuedLine = 20; // a held-back line keeps the intro waiting
    r.state.run.busyUntil = r.now + 100.0;
    r.frames(2);
    EXPECT_TRUE(r.lines.empty());
    r.state.run.busyUntil = 0.0;
    // Once the announcer is free, both lines go out in a single frame, the queued one first.
    r.frame();
    EXPECT_EQ(r.lines, (std::vector<int>{20, 4})) << "the queued line, then the intro";

    r.lines.clear();
    r.refs.client = true; // no pedestal loan: chamber 3 waits for the gun
    r.standAt(testChamber(3).start);
    r.frames(3);
    EXPECT_TRUE(r.lines.empty());
    r.inventory.add(items::PortalGun, 1);
    r.frame();
    EXPECT_EQ(r.lines, std::vector<int>{3});
}

// Cubes and the Tevak8dos are checked again and again and replaced when missing, while turrets are
// issued once per visit and stay gone if destroyed.
TEST(ChamberRun, PropsArePutBackWhereTheyAreMissing)
{
    ChamberRig r;
    r.frame();
    EXPECT_EQ(r.count(EntityType::Tevak8dos), 1);
    ASSERT_EQ(r.count(EntityType::CrucibleCube), 1);
    EXPECT_TRUE(r.state.run.cubeIssued[0]);
    EXPECT_EQ(std::count(r.sounds.begin(), r.sounds.end(), 61), 1);
    // Two seconds, long enough for the props to be checked again: the same span brings the
    // replacement cube further down.
    r.frames(40);
    EXPECT_EQ(r.count(EntityType::Tevak8dos), 1) << "present ones are kept";
    EXPECT_EQ(r.count(EntityType::CrucibleCube), 1);

    // Looks the cube up afresh on each use, because spawning can move the entities in memory and
    // leave a kept reference dangling. It returns the first live one.
    auto cube = [&]() -> Entity& {
        for (Entity& e : r.wingMobs().mutableEntities())
            if (e.alive && e.type == EntityType::CrucibleCube)
                return e;
        // Gives the failing path something valid to return, since the lambda must hand back a
        // reference.
        static Entity none;
        ADD_FAILURE() << "no cube";
        return none;
    };
    EXPECT_EQ(cube().homePos, testChamber(0).droppers[0].pos);
    EXPECT_EQ(cube().variant & 1u, 0u);
    cube().pos.x = 3 * kPitch + 5.0f; // carried off into another chamber
    cube().heldByPlayer = true;
    r.frames(40);
    EXPECT_EQ(r.count(EntityType::CrucibleCube), 1) << "a held cube counts";
    cube().heldByPlayer = false;
    r.frames(40);
    // The cube left in chamber 3 is still alive, so the total is two: the old one and its
    // replacement.
    EXPECT_EQ(r.count(EntityType::CrucibleCube), 2) << "a cube left elsewhere is replaced";

    r.lines.clear();
    r.standAt(testChamber(5).start);
    r.frame();
    EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), 10), 1) << "the buddy cube's line";

    r.standAt(testChamber(6).start);
    r.frame();
    EXPECT_EQ(r.count(EntityType::CrucibleTurret), 2);
    // One bit per chamber, here bit 6, remembers that the turrets were placed. This is why killing
    // them does not bring them back.
    EXPECT_NE(r.state.run.turretsIssued & (1u << 6), 0u);
    for (Entity& e : r.wingMobs().mutableEntities())
        if (e.type == EntityType::CrucibleTurret)
            e.alive = false;
    r.frames(40);
    EXPECT_EQ(r.count(EntityType::CrucibleTurret), 0) << "turrets are placed once per visit";
    // A frame in another chamber ends the visit, which allows the turrets to be placed anew on
    // return.
    r.standAt(testChamber(5).start);
    r.frame();
    r.standAt(testChamber(6).start);
    r.frame();
    EXPECT_EQ(r.count(EntityType::CrucibleTurret), 2) << "a new visit places them again";

    ChamberRig client;
    client.refs.client = true;
    client.frames(40);
    EXPECT_EQ(client.count(EntityType::Tevak8dos) + client.count(EntityType::CrucibleCube), 0)
        << "a client spawns nothing";
}

TEST(ChamberRun, SwingingAtAWallGetsALine)
{
    const ItemId kStone = static_cast<ItemId>(BlockId::Stone);
    struct Case {
        ItemId held;
        bool button;
        bool facingWall;
        bool line;
    };
    const Case cases[] = {
        {kStone, true, true, true},  {items::PortalGun, true, true, false}, {items::LiquidDispersalGun, true, true, false},
        {kStone, false, true, false}, {kStone, true, false, false},
    };
    for (const Case& c : cases) {
        ChamberRig r;
        r.announcerTakes = false; // intro lines stay out of the way
        r.inventory.slot(r.inventory.selectedHotbar()) = ItemStack(c.held, 1);
        const glm::vec3 at = testChamber(2).start;
        r.standAt(at);
        // The wall goes at x 198 for a player at 196.5, covering y 65 to 67, so the level view
        // along +x meets it.
        if (c.facingWall)
            fillCells(r.wing(), {int(at.x) + 2, 65, -2}, {int(at.x) + 2, 67, 2}, BlockId::CruciblePanel);
        r.player.camera.yaw = 0.0f; // along +x
        r.player.camera.pitch = 0.0f;
        r.input.mouseNow[0] = c.button ? 1 : 0;
        r.frame();
        EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), 8) > 0, c.line) << int(c.held) << c.button;
    }
}

namespace tevak2 {

// A player knocked flat who falls out of a chamber is put back on its last
// safe spot and stays there: the lying body does not drag it back.
TEST(ChamberRun, ALyingPlayerPutBackOnItsSafeSpotStaysThere)
{
    const glm::vec3 inside(2 * kPitch + 10.5f, 65.0f, 0.5f);
    ChamberRig r;
    PlayerController controller(r.player);
    controller.ragdollMode = 1;
    controller.world = &r.wing();
    // Gives the update a way to the controller, so putting the player back can also deal with the
    // lying body.
    r.refs.controller = &controller;
    r.standAt(inside);
    r.frame();
    ASSERT_TRUE(r.state.containmentArmed);
    Input in;
    // The controller runs on a clock of its own, apart from the rig's now, which frame() advances.
    double now = 0.0;
    ASSERT_TRUE(controller.triggerRagdoll(glm::vec3(0.0f, 6.0f, 9.0f), true));
    // A third of a second lets the thrown body travel, so its place differs from the safe spot
    // before the player is put back.
    for (int i = 0; i < 20; ++i)
        controller.update(in, 1.0 / 60.0, false, now += 1.0 / 60.0, 0.1f);
    r.player.pos = inside - glm::vec3(0.0f, 3.0f, 0.0f);
    r.frame();
    ASSERT_EQ(r.player.pos, inside) << "put back";
    // Half a second more of the controller: a body still lying at its old place would pull the
    // player away during these steps.
    for (int i = 0; i < 30; ++i)
        controller.update(in, 1.0 / 60.0, false, now += 1.0 / 60.0, 0.1f);
    EXPECT_FALSE(r.player.ragdolled);
    // Measured level only, so settling in height does not matter, and up to one block of drift is
    // allowed.
    EXPECT_LT(glm::distance(glm::vec2(r.player.pos.x, r.player.pos.z), glm::vec2(inside.x, inside.z)), 1.0f)
        << "at (" << r.player.pos.x << ", " << r.player.pos.y << ", " << r.player.pos.z << ")";
}

} // namespace tevak2
