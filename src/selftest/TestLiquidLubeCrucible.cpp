/*
 * Checks gel coats, slippery movement, portal routing, recipes, mobs, voice clips, puzzle
 * chambers, the journal and the atlas by building small worlds in memory and asserting on what the
 * game code does to them. The entry point at the bottom initialises the block and item registries,
 * then runs the checks one after another. Movement checks share a scripted walker that drives the
 * real player controller at a fixed 60 steps per second, while gel checks step blobs by hand
 * through a world and, where needed, a fake portal router. The checks build their own worlds and
 * state, so a failure in one does not feed the next.
 */
#include "selftest/Suites.h"

#include "audio/SoundBank.h"
#include "world/SoundId.h"
#include "audio/Tevak8dosLines.h"
#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/Tile.h"
#include "collision/LiquidGun.h"
#include "collision/PortalOpening.h"
#include "crafting/Crafting.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/portalguns/GelBlobs.h"
#include "game/portalguns/PortalPlacement.h"
#include "game/progression/AdventureJournal.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "player/PlayerController.h"
#include "render/AtlasBuilder.h"
#include "selftest/CrucibleWorlds.h"
#include "selftest/EntityFixture.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "settings/Settings.h"
#include "util/Paths.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vector_relational.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// A player with everything its controller needs, ready to be stepped by hand. The controller keeps
// pointers to the sibling members, so a walker must stay where it was built. The controller is
// declared last and is therefore destroyed first, while the objects it points to still exist.
struct LubeWalker {
    Player player;
    Inventory inventory;
    Settings settings;
    Input input;
    std::unique_ptr<PlayerController> controller;

    LubeWalker(World& world, GameMode mode, const glm::vec3& feet, const glm::vec3& target)
    {
        player.mode = mode;
        selftest::placePlayer(player, feet);
        player.onGround = true;
        // The view is aimed after the player is placed, because the direction depends on where the
        // camera stands. Callers pass targets at y 65.62 for feet at 64, which makes the gaze
        // level and W push straight along the floor.
        player.camera.lookAt(target);
        controller = std::make_unique<PlayerController>(player);
        controller->world = &world;
        controller->inventory = &inventory;
        controller->settings = &settings;
    }
    void step(double now)
    {
        // The input frame has to open before the controller reads it, and both get the same time.
        // The step length is fixed at 1/60 s, so results do not depend on how fast the test runs.
        input.beginFrame(now);
        controller->update(input, 1.0 / 60.0, true, now, 0.12f);
    }
};

// Marks the chunks over the area generated, so the body does not wait on them.
void lubeChunksReady(World& world, int x0, int z0, int x1, int z1)
{
    // The shift rounds down for negative coordinates too: blocks -12 to 39 give chunks -1 to 2. A
    // chunk that does not exist is skipped, so callers place their blocks first and call this
    // afterwards.
    for (int cz = z0 >> 4; cz <= (z1 >> 4); ++cz)
        for (int cx = x0 >> 4; cx <= (x1 >> 4); ++cx)
            if (const std::shared_ptr<Chunk> c = world.getChunk({cx, cz}))
                c->setState(Chunk::State::Generated);
}

// Walks along +x with W held and returns the horizontal speed after the given time. Lubrication
// can come from gel on the floor or from the armour coat, so the callers can test the two sources
// apart.
float walkSpeedAfter(bool lubed, float armour, float seconds)
{
    World world;
    for (int z = 0; z <= 8; ++z)
        for (int x = 0; x <= 259; ++x) {
            world.setBlock(x, 63, z, BlockId::Stone);
            // Gel occupies the cell above the stone, the same cell as the walker's feet, because a
            // coat is a thin non-solid block and not a change to the floor block itself.
            if (lubed)
                world.setBlockWithState(x, 64, z, BlockId::LubricantGel, 0);
        }
    lubeChunksReady(world, 0, 0, 259, 8);
    LubeWalker w(world, GameMode::Survival, {2.5f, 64.0f, 4.5f}, {200.0f, 65.62f, 4.5f});
    // Coat and flag are both set by hand, with the flag derived from the same threshold constant
    // the game uses. The callers rely on 0.5 counting as slippery and 0.15 not.
    w.player.lubricantCoat = armour;
    w.player.lubricated = armour > kArmourLubricatedAbove;
    w.input.scripted.keys[87] = 1;
    // Three seconds become 180 steps. The strip is 260 blocks long so that a fast walker still has
    // floor under it at the end.
    const int n = static_cast<int>(seconds * 60.0f);
    for (int i = 1; i <= n; ++i)
        w.step(i / 60.0);
    // Vertical speed is left out, so a small hop or fall cannot pass for walking speed.
    return std::sqrt(w.player.vel.x * w.player.vel.x + w.player.vel.z * w.player.vel.z);
}

// Walks along +x onto a six-block repulsion pad and returns how far above the floor the feet rise
// from then on. With runUp 160, lubricant covers x 2 to 163, the pad x 164 to 169, and plain stone
// runs on to 223. With runUp 0 the pad lies at x 4 to 9 with dry stone before it. A walker that
// does not reach the pad yields 0 for both height and speed.
float repulsionPeak(GameMode mode, int runUp, bool sneak, float* speedOut)
{
    World world;
    if (runUp >= -63) {
        for (int z = 0; z <= 8; ++z)
            for (int x = 0; x <= runUp + 63; ++x) {
                world.setBlock(x, 63, z, BlockId::Stone);
                // The pad is tested first. The runUp test in the other branch keeps the short
                // course dry; without it x 2 and 3 would get lubricant and the walk-on case would
                // no longer be a plain walk.
                if (x >= runUp + 4 && x < runUp + 10)
                    world.setBlockWithState(x, 64, z, BlockId::GelRepulsion, 0);
                else if (x >= 2 && x < runUp + 4 && runUp != 0)
                    world.setBlockWithState(x, 64, z, BlockId::LubricantGel, 0);
            }
        lubeChunksReady(world, 0, 0, runUp + 63, 8);
    }
    LubeWalker w(world, mode, {2.5f, 64.0f, 4.5f}, {400.0f, 65.62f, 4.5f});
    w.input.scripted.keys[87] = 1;
    if (sneak)
        w.input.scripted.keys[340] = 1;
    float peak = 64.0f;
    float speed = 0.0f;
    bool arrived = false;
    // Allows at most 14 seconds, enough for the long run-up; the loop normally ends earlier, once
    // the walker is well past the pad.
    for (int i = 1; i <= 840; ++i) {
        w.step(i / 60.0);
        // Until the pad's near edge is reached, nothing is measured, so height changes on the
        // run-up do not count. The speed is sampled once, on the first step at or past that edge,
        // before the bounce can alter it much.
        if (!arrived) {
            if (w.player.pos.x < runUp + 4)
                continue;
            speed = std::sqrt(w.player.vel.x * w.player.vel.x + w.player.vel.z * w.player.vel.z);
            arrived = true;
        }
        peak = std::max(peak, w.player.pos.y);
        // Stops while there is still floor ahead, which ends nine blocks further on, so falling
        // off the end does not enter the result.
        if (w.player.pos.x > runUp + 54)
            break;
    }
    if (speedOut != nullptr)
        *speedOut = speed;
    return peak - 64.0f;
}

// True when a step passes the plane x = 10 in the +x direction. A step ending exactly on 10 counts
// and one starting there does not, so a single pass cannot be counted twice.
bool lubeCrossesTen(const glm::vec3& from, const glm::vec3& to)
{
    return from.x < 10.0f && to.x >= 10.0f;
}

// Stands in for a portal pair that turns things around: what crosses x = 10 comes out at x = 20
// with x and z reversed. A velocity of (21, 0, 0) becomes (-21, 0, 0), and since the plane reacts
// to +x motion alone, the blob is not routed a second time on its way back.
const GelPortalRouter turnRouter = [](const glm::vec3& from, const glm::vec3& to, glm::vec3& pos, glm::mat3& rot) {
    if (!lubeCrossesTen(from, to))
        return GelPortalResult::None;
    pos = {20.0f, to.y, to.z};
    rot = glm::mat3(glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, -1));
    return GelPortalResult::Routed;
};

// Puts the blob back one block before the plane with its direction unchanged, so it crosses again
// and again. This is the endless loop that the hop limit must end.
const GelPortalRouter loopRouter = [](const glm::vec3& from, const glm::vec3& to, glm::vec3& pos, glm::mat3& rot) {
    if (!lubeCrossesTen(from, to))
        return GelPortalResult::None;
    pos = {9.0f, to.y, to.z};
    rot = glm::mat3(1.0f);
    return GelPortalResult::Routed;
};

// Reports the blob as absorbed and leaves the exit position and rotation untouched, as there is no
// exit.
const GelPortalRouter swallowRouter = [](const glm::vec3& from, const glm::vec3& to, glm::vec3&, glm::mat3&) {
    return lubeCrossesTen(from, to) ? GelPortalResult::Absorbed : GelPortalResult::None;
};

// Fills in the fields of a main blob that has not yet passed a portal. Gravity is 16 and life 3
// seconds, figures the flight distances in the tests below depend on.
GelBlob lubeBlob(const glm::vec3& pos, const glm::vec3& vel, GelKind kind, uint8_t mode)
{
    GelBlob b;
    b.pos = pos;
    b.vel = vel;
    b.gel = kind;
    b.life = 3.0f;
    b.mode = mode;
    b.radius = 0.13f;
    b.gravity = 16.0f;
    b.maxSpeed = 0.0f;
    b.droplet = false;
    b.portalHops = 0;
    return b;
}

void lubeCoatsAndBlobs()
{
    static const glm::ivec3 kLubeDirs[6] = {{0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
    for (const glm::ivec3& d : kLubeDirs) {
        const uint8_t st = gelStateForDir(d);
        // Packing a direction into the block state and reading it back must give the same
        // direction, for the six faces a coat can cling to.
        CHECK(gelDir(st) == d);
        glm::vec3 lo, hi;
        gelCoatBox(st, lo, hi);
        const glm::vec3 e = hi - lo;
        // The thinnest side of the box must be the gel thickness, whichever axis the coat faces.
        // The comparison is exact, so the box has to be built without rounding error.
        CHECK(std::min({e.x, e.y, e.z}) == kGelThickness);
    }
    for (int id = 409; id <= 413; ++id) {
        const BlockDef& b = BlockRegistry::get(static_cast<BlockId>(id));
        CHECK(!b.solid && !b.selectable && b.replaceable && b.shape == BlockShape::Furniture);
    }

    auto a = std::make_unique<World>();
    for (int z = -6; z <= 6; ++z)
        for (int x = -6; x <= 6; ++x)
            a->setBlock(x, 10, z, BlockId::Stone);
    a->setBlock(0, 10, 3, static_cast<BlockId>(14));
    std::vector<GelSplat> splats;
    gelSplatCells(*a, {0, 10, 0}, {0, 1, 0}, GelKind::Lubricant, 7, splats);
    bool flat = true, centre = false;
    // A splat on the top of the slab must stay in the layer above it, face the floor, and include
    // the cell right over the one that was hit.
    for (const GelSplat& s : splats) {
        flat = flat && s.cell.y == 11 && gelOnFloor(s.state);
        centre = centre || s.cell == glm::ivec3(0, 11, 0);
    }
    CHECK(flat);
    CHECK(centre);
    CHECK(splats.size() <= 9);

    // The list is reused, so the cells from the direct call must go; what is left later is written
    // into the world as the falling blob's coat.
    splats.clear();
    std::vector<LiquidSplash> splashes;
    {
        LiquidGunState gun;
        // Starts three blocks above the floor at 21 blocks per second, so it lands in under ten
        // steps. The 90-step bound further down leaves the rest of the time for the droplets to
        // settle.
        gun.blobs.push_back(lubeBlob({0.5f, 14, 0.5f}, {0, -21, 0}, GelKind::Repulsion, 0));
        int steps = 0, peakDroplets = 0;
        bool onlyDroplets = true;
        while (!gun.blobs.empty() && steps < 120) {
            stepGelBlobs(gun, *a, 1.0f / 60.0f, 99, splats, &splashes, nullptr);
            ++steps;
            int droplets = 0;
            for (const GelBlob& b : gun.blobs) {
                droplets += b.droplet ? 1 : 0;
                // Once a splash has been recorded the main blob has landed, so whatever is still
                // in flight must be a droplet.
                if (!splashes.empty())
                    onlyDroplets = onlyDroplets && b.droplet;
            }
            peakDroplets = std::max(peakDroplets, droplets);
        }
        CHECK(onlyDroplets);
        CHECK(gun.blobs.empty() && !splats.empty() && steps < 90);
        CHECK(peakDroplets >= 3 && peakDroplets <= 8);
        int big = 0;
        bool upAndPropulsion = true;
        for (const LiquidSplash& s : splashes) {
            upAndPropulsion = upAndPropulsion && s.normal == glm::vec3(0, 1, 0) && s.mode == 0;
            big += s.big ? 1 : 0;
        }
        CHECK(upAndPropulsion);
        // The main blob makes the one big splash; the droplets it throws off may add small ones.
        CHECK(big == 1);
    }
    {
        LiquidGunState gun;
        // A blob without gel that is marked visual only must splash, carrying its own mode, but
        // leave nothing to write into the world.
        GelBlob water = lubeBlob({0.5f, 14, 0.5f}, {0, -21, 0}, GelKind::None, 5);
        water.visualOnly = true;
        gun.blobs.push_back(water);
        std::vector<GelSplat> wetSplats;
        std::vector<LiquidSplash> wetSplashes;
        for (int k = 0; k < 120 && !gun.blobs.empty(); ++k)
            stepGelBlobs(gun, *a, 1.0f / 60.0f, 5, wetSplats, &wetSplashes, nullptr);
        CHECK(wetSplats.empty());
        CHECK(!wetSplashes.empty() && wetSplashes[0].mode == 5);
    }
    // Splats are a list of wanted changes; here they are written into the world so that the
    // contact query can find them. A splat without a gel kind clears the cell to air, the others
    // map their kind to a block id by offset from the first gel block.
    for (const GelSplat& s : splats)
        a->setBlockWithState(s.cell.x, s.cell.y, s.cell.z,
                             s.kind == GelKind::None ? BlockId::Air
                                                     : static_cast<BlockId>(kFirstGelBlockId + static_cast<int>(s.kind)),
                             s.state);
    CHECK(gelContactAt(*a, {0.5f, 11, 0.5f}, 0.3f, 1.8f).floor == GelKind::Repulsion);
    CHECK(gelCoatable(*a, {0, 10, 3}));
    CHECK(!gelCoatable(*a, {0, 12, 0}));
    for (int y = 11; y <= 13; ++y)
        a->setBlock(2, y, 0, BlockId::Stone);
    // The coat sits in the cell beside the stone column and clings to its +x side. The body at x
    // 1.7 with half-width 0.3 reaches exactly x 2.0, the column's face, so it should report a wall
    // in direction +x.
    a->setBlockWithState(1, 11, 0, BlockId::AdhesionGel, 3);
    const GelContact wall = gelContactAt(*a, {1.7f, 11, 0.5f}, 0.3f, 1.8f);
    CHECK(wall.wall == GelKind::Adhesion && wall.wallDir == glm::ivec3(1, 0, 0));
}

// Compares speeds and bounce heights against a plain walk measured in the same run, so most limits
// are ratios that survive a change to the base walking speed.
void lubeMovement()
{
    const float walk = walkSpeedAfter(false, 0.0f, 3.0f);
    // Two durations on the same floor show that speed is still building after two seconds, instead
    // of jumping to its top value at once.
    const float lube2 = walkSpeedAfter(true, 0.0f, 2.0f);
    const float lube4 = walkSpeedAfter(true, 0.0f, 4.0f);
    const float slick4 = walkSpeedAfter(false, 0.5f, 4.0f);
    // A coat of 0.15 is meant to stay below the slippery threshold, so its speed must match the
    // plain walk to within half a block per second.
    const float mild4 = walkSpeedAfter(false, 0.15f, 4.0f);
    std::printf("[selftest] lube speeds: walk %.2f, lube 2s %.2f, lube 4s %.2f, slick armour %.2f, 15%% armour %.2f\n",
                walk, lube2, lube4, slick4, mild4);
    CHECK(walk > 3.5f && walk < 5.0f);
    CHECK(lube4 > lube2 && lube4 > 2.0f * walk);
    CHECK(slick4 > 2.0f * walk);
    CHECK(std::fabs(mild4 - walk) < 0.5f);

    float walkOnSpeed = 0.0f, lubeSpeed = 0.0f, terraLubeSpeed = 0.0f;
    const float walkOn = repulsionPeak(GameMode::Survival, 0, false, &walkOnSpeed);
    const float lubeFling = repulsionPeak(GameMode::Survival, 160, false, &lubeSpeed);
    // Sneaking onto the pad must suppress the bounce; the 0.6 limit further down leaves room for a
    // small step but not for a launch.
    const float held = repulsionPeak(GameMode::Survival, 0, true, nullptr);
    const float terraWalkOn = repulsionPeak(GameMode::Terra, 0, false, nullptr);
    const float terraFling = repulsionPeak(GameMode::Terra, 160, false, &terraLubeSpeed);
    std::printf("[selftest] repulsion peaks: walk-on %.1f (%.1f b/s), off lube %.1f (%.1f b/s), sneaking %.1f, terra "
                "walk-on %.1f, terra off lube %.1f (%.1f b/s)\n",
                walkOn, walkOnSpeed, lubeFling, lubeSpeed, held, terraWalkOn, terraFling, terraLubeSpeed);
    CHECK(walkOn > 2.5f);
    CHECK(lubeSpeed > 2.0f * walkOnSpeed);
    CHECK(lubeFling > 2.5f * walkOn);
    CHECK(held < 0.6f);
    CHECK(terraWalkOn > 2.5f);
    CHECK(terraLubeSpeed > 9.0f && terraFling > 1.5f * terraWalkOn);
}

// Checks that bouncing in place does not drift or count as portal momentum, that the player can
// steer during and after a bounce or portal launch, and that standing on adhesion gel leaves the
// view alone.
void lubePadAndMomentum()
{
    World b;
    for (int z = -12; z <= 11; ++z)
        for (int x = -12; x <= 39; ++x)
            b.setBlock(x, 63, z, BlockId::Stone);
    for (int z = -3; z <= 3; ++z)
        for (int x = -3; x <= 3; ++x)
            b.setBlockWithState(x, 64, z, BlockId::GelRepulsion, 0);
    lubeChunksReady(b, -12, -12, 39, 11);
    LubeWalker w(b, GameMode::Survival, {0.5f, 64, 0.5f}, {400, 65.62f, 0.5f});
    float peak = 64.0f;
    // For three seconds no key is held, so the height has to come from the pad alone and the
    // walker should stay near its starting point.
    for (int i = 0; i < 180; ++i) {
        w.step(i / 60.0);
        peak = std::max(peak, w.player.pos.y);
    }
    CHECK(peak > 66.0f);
    CHECK(std::fabs(w.player.pos.x - 0.5f) < 0.5f);
    CHECK(!w.controller->hasPortalMomentum());
    // Holding W must carry the bouncing walker off the pad, whose edge is at x 4. The step counter
    // goes on from 180, so the clock does not run backwards.
    w.input.scripted.keys[87] = 1;
    for (int i = 180; i < 420; ++i)
        w.step(i / 60.0);
    std::printf("[selftest] bounce-pad walk-off: x %.1f after 4 s holding W\n", w.player.pos.x);
    CHECK(w.player.pos.x > 8.0f);

    // A second player is set up by hand in mid-air above the same floor. It borrows the walker's
    // input, so W is still held down for it, and the walker has to outlive it.
    Player p2;
    p2.mode = GameMode::Survival;
    p2.pos = {20.5f, 70, 0.5f};
    p2.camera.pos = {20.5f, 71.62f, 0.5f};
    p2.camera.lookAt({400, 71.62f, 0.5f});
    PlayerController c2(p2);
    c2.world = &b;
    c2.inventory = &w.inventory;
    c2.settings = &w.settings;
    p2.vel = {0, 3.2f, 0};
    p2.onGround = false;
    // A launch straight up has no sideways speed to preserve, so it must not start portal
    // momentum. With momentum in force, W would have less hold on the player than the next check
    // demands.
    c2.launchPortalMomentum(p2.vel);
    CHECK(!c2.hasPortalMomentum());
    for (int k = 0; k < 18; ++k) {
        const double now = 7.0 + k / 60.0;
        w.input.beginFrame(now);
        c2.update(w.input, 1.0 / 60.0, true, now, 0.12f);
    }
    CHECK(p2.vel.x > 4.0f);
    // Put back in the air with 2 blocks per second of backward speed, which does count as
    // momentum. W must still turn that into more than 3 forward within 0.3 seconds.
    p2.pos = {20.5f, 74, 0.5f};
    p2.vel = {-2, 3.2f, 0};
    p2.onGround = false;
    c2.launchPortalMomentum(p2.vel);
    CHECK(c2.hasPortalMomentum());
    for (int k = 0; k < 18; ++k) {
        // Starts at about 7.333 s, after the previous loop's last frame at about 7.283 s, so the
        // shared input still sees time moving forward.
        const double now = 22.0 / 3.0 + k / 60.0;
        w.input.beginFrame(now);
        c2.update(w.input, 1.0 / 60.0, true, now, 0.12f);
    }
    CHECK(p2.vel.x > 3.0f);

    World c;
    for (int z = 0; z <= 8; ++z)
        for (int x = 0; x <= 8; ++x) {
            c.setBlock(x, 63, z, BlockId::Stone);
            c.setBlockWithState(x, 64, z, BlockId::AdhesionGel, 0);
        }
    lubeChunksReady(c, 0, 0, 8, 8);
    LubeWalker h(c, GameMode::Survival, {2.5f, 64, 4.5f}, {2.5f, 65.62f, 40});
    // The angles are kept from before the first step. Four seconds on floor gel must change
    // neither yaw nor pitch and add no roll.
    const float yaw = h.player.camera.yaw, pitch = h.player.camera.pitch;
    for (int i = 1; i <= 240; ++i)
        h.step(i / 60.0);
    CHECK(std::fabs(h.player.camera.yaw - yaw) < 1e-4f && std::fabs(h.player.camera.pitch - pitch) < 1e-4f);
    CHECK(std::fabs(h.player.camera.viewRollDeg) < 1e-4f);
}

// Sends blobs through the three fake routers, with the plane at x = 10 standing for a portal.
void lubeGelPortals()
{
    World d;
    for (int z = -4; z <= 4; ++z)
        for (int x = -4; x <= 30; ++x)
            d.setBlock(x, 0, z, BlockId::Stone);
    {
        LiquidGunState gun;
        // At 21 blocks per second the plane is reached after about 0.45 s. Gravity 16 has by then
        // lowered the blob from y 3 to roughly 1.3, still above the floor's top at 1, so it meets
        // the portal before the ground.
        gun.blobs.push_back(lubeBlob({0.5f, 3, 0.5f}, {21, 0, 0}, GelKind::Propulsion, 0));
        std::vector<GelSplat> splats;
        bool turned = true, seen = false;
        for (int k = 0; k < 60 && !gun.blobs.empty(); ++k) {
            stepGelBlobs(gun, d, 1.0f / 60.0f, 3, splats, nullptr, &turnRouter);
            // The blob can only be past x 15 by coming out of the exit at 20. Droplets are left
            // out because they fly off in directions of their own, and the seen flag keeps the
            // check from passing when nothing came through.
            for (const GelBlob& b : gun.blobs)
                if (!b.droplet && b.pos.x > 15.0f) {
                    seen = true;
                    turned = turned && b.vel.x < 0.0f && b.portalHops == 1;
                }
        }
        CHECK(turned && seen);
    }
    {
        LiquidGunState gun;
        gun.blobs.push_back(lubeBlob({8.5f, 3, 0.5f}, {21, 0, 0}, GelKind::Propulsion, 0));
        std::vector<GelSplat> splats;
        int hops = 0;
        for (int k = 0; k < 120 && !gun.blobs.empty(); ++k) {
            stepGelBlobs(gun, d, 1.0f / 60.0f, 4, splats, nullptr, &loopRouter);
            // The highest count is remembered, since the blob may be gone when the loop ends. It
            // must equal the limit exactly: lower means the loop was cut short, higher that the
            // limit was not kept.
            for (const GelBlob& b : gun.blobs)
                hops = std::max<int>(hops, b.portalHops);
        }
        CHECK(hops == kMaxGelPortalHops);
    }
    {
        LiquidGunState gun;
        gun.blobs.push_back(lubeBlob({8.5f, 3, 0.5f}, {21, 0, 0}, GelKind::Propulsion, 0));
        std::vector<GelSplat> splats;
        // Moving 0.35 blocks a step, the blob is at 9.9 after four steps and would be at 10.25
        // after five, so the fifth step is the one that crosses. Absorption must remove it without
        // leaving a splat or droplets.
        for (int k = 0; k < 5; ++k)
            stepGelBlobs(gun, d, 1.0f / 60.0f, 5, splats, nullptr, &swallowRouter);
        CHECK(gun.blobs.empty() && splats.empty());
    }
}


// Returns the first recipe that makes the item, or null when there is none.
const Recipe* lubeRecipeFor(ItemId out)
{
    for (const Recipe& r : Crafting::recipes())
        if (r.out.id == out)
            return &r;
    return nullptr;
}

// True when the item's first recipe contains the listed ingredients. Extra ingredients and their
// amounts are not looked at, and an item without a recipe fails.
bool lubeRecipeNeeds(ItemId out, std::initializer_list<ItemId> ins)
{
    const Recipe* r = lubeRecipeFor(out);
    if (r == nullptr)
        return false;
    for (const ItemId want : ins) {
        const bool found = std::any_of(r->in.begin(), r->in.end(), [want](const Ingredient& g) { return g.id == want; });
        if (!found)
            return false;
    }
    return true;
}

void lubeRecipes()
{
    CHECK(lubeRecipeNeeds(items::PigFat, {items::RawPorkchop}));
    CHECK(lubeRecipeNeeds(items::Lye, {items::Charcoal, items::WaterBucket}));
    CHECK(lubeRecipeNeeds(items::Soap, {items::PigFat, items::Lye}));
    CHECK(lubeRecipeNeeds(items::Lubricant, {items::Slimeball}));
    CHECK(lubeRecipeNeeds(items::LiquidDispersalGun, {items::IronIngot}));
    CHECK(lubeRecipeNeeds(itemOfBlock(BlockId::CrucibleLift), {items::IronIngot}));
    CHECK(lubeRecipeNeeds(items::WeightedCube, {items::IronIngot}));
    CHECK(lubeRecipeNeeds(items::LiminalLatte, {items::MilkBucket}));
    // These two items must have no recipe at all, so a null result is the pass here.
    CHECK(lubeRecipeFor(items::MistwoodPickaxe) == nullptr);
    CHECK(lubeRecipeFor(itemOfBlock(BlockId::CirrusIncubator)) == nullptr);
    CHECK(ItemRegistry::get(items::LiminalLatte).foodPoints > 0);
    CHECK(ItemRegistry::get(items::Soap).foodPoints == 0);
    CHECK(ItemRegistry::get(items::PigFat).foodPoints == 0);
}

// Lays a square floor at y 10 centred on the origin, which is why the mobs and players of these
// checks stand at y 11.
void lubeLatteFloor(World& world, BlockId block, int half)
{
    selftest::fillCells(world, {-half, 10, -half}, {half, 10, half}, block);
    lubeChunksReady(world, -half, -half, half, half);
}

Player lubeLattePlayer(const glm::vec3& feet)
{
    Player p;
    selftest::placePlayer(p, feet);
    p.onGround = true;
    return p;
}

int lubeBreadOf(const std::vector<ItemStack>& stacks)
{
    int n = 0;
    for (const ItemStack& s : stacks)
        if (s.id == items::Bread)
            n += s.count;
    return n;
}

// The boss fight runs with a player nobody can hurt: only the minions are counted.
void silentHook(float, const glm::vec3&) {}

// Covers a mob that takes bread from the player and gives it back as loot, and a boss that brings
// in two kinds of minion.
void lubeLatteMobs()
{
    {
        World e;
        lubeLatteFloor(e, static_cast<BlockId>(375), 8);
        EntityManager em(e, 64124u, DimId::Latte);
        em.spawn(EntityType::Vezava, {1.0f, 11.0f, 0.5f});
        Player p = lubeLattePlayer({0.5f, 11.0f, 0.5f});
        Inventory inv;
        inv.add(items::Bread, 24);
        inv.add(items::Apple, 3);
        inv.add(items::IronIngot, 5);
        // Stops at the first change in the bread count, or after four seconds. The full 16 pieces,
        // from 24 down to 8, must therefore go within one step, while the other items stay
        // untouched.
        for (int i = 0; i < 240 && inv.count(items::Bread) == 24; ++i)
            selftest::stepEntities(em, p, inv, 1.0f / 60.0f, i / 60.0, false);
        CHECK(inv.count(items::Bread) == 8);
        CHECK(inv.count(items::Apple) == 3 && inv.count(items::IronIngot) == 5);
        CHECK(!em.entities().empty() && lubeBreadOf(em.entities()[0].inventory) == 16);
        // A blow far above its health kills the mob and names player 7 as the one responsible. The
        // stolen bread must then come out as loot credited to that player.
        em.damageEntity(0, 1000.0f, {1.0f, 0.0f, 0.0f}, false, 7);
        int credited = 0;
        for (const EntityManager::CreditedLoot& row : em.drainCreditedLoot())
            if (row.player == 7 && row.item == items::Bread)
                credited += row.count;
        CHECK(credited == 16);
    }
    {
        World f;
        lubeLatteFloor(f, static_cast<BlockId>(387), 20);
        EntityManager em(f, 50414u, DimId::Latte);
        em.onPlayerHurt = silentHook;
        em.spawn(EntityType::Vantosh, {0.5f, 11.0f, 0.5f});
        Player p = lubeLattePlayer({8.5f, 11.0f, 0.5f});
        Inventory inv;
        for (int i = 0; i < 300; ++i)
            selftest::stepEntities(em, p, inv, 1.0f / 60.0f, i / 60.0, false);
        int furries = 0, objects = 0;
        for (const Entity& m : em.entities()) {
            // The variant is checked for dead minions as well, but only living ones count towards
            // the totals.
            if (m.type == EntityType::VantoshFurry) {
                CHECK(m.variant < 5);
                furries += m.alive ? 1 : 0;
            } else if (m.type == EntityType::VantoshObject) {
                CHECK(m.variant < 6);
                objects += m.alive ? 1 : 0;
            }
        }
        CHECK(furries >= 2);
        CHECK(objects >= 1);
    }
    CHECK(isBossMob(EntityType::Vantosh));
    CHECK(isHostile(EntityType::VantoshFurry) && isHostile(EntityType::VantoshObject));
    CHECK(isPassive(EntityType::CoffinRabbit) && isHostile(EntityType::Vezava));
}

// Every line speaks with its synthesised clip until the recordings, which the
// build makes, replace them; a missing or undecodable recording fails. The whole
// bank is generated as the game does, so a line its generation leaves out is caught.
void lubeVoiceLines()
{
    constexpr int kLubeVoiceRate = 22050;
    SoundBank bank;
    bank.generate(kLubeVoiceRate);
    for (int i = 0; i < kTevak8dosLineCount; ++i) {
        const Tevak8dosLineText& line = tevak8dosLine(static_cast<Tevak8dosLine>(i));
        // Voice lines take consecutive sound ids from 89 on, in the order of the line enum.
        // Comparing the name with the line's file catches an entry inserted or moved in one list
        // but not the other.
        const auto id = static_cast<SoundId>(89 + i);
        CHECK(std::strcmp(SoundBank::name(id), line.file) == 0);
        CHECK(!bank.get(id).pcm.empty());
        CHECK(tevak8dosWordCount(line.text) > 3);
        const std::string recording = paths::assetPath(std::string("sounds/") + line.file + ".mp3");
        // With an error code the file query returns false on failure instead of throwing, so a
        // missing recording is printed and the remaining lines are still checked.
        std::error_code ec;
        const bool shipped = std::filesystem::is_regular_file(recording, ec);
        if (!shipped)
            std::printf("[selftest] voice recording missing: %s\n", recording.c_str());
        CHECK(shipped);
    }
    // Loading the recordings replaces the synthesised clips, so it has to come after the checks on
    // the generated ones.
    CHECK(bank.loadOverrides(paths::assetPath("sounds"), kLubeVoiceRate) >= kTevak8dosLineCount);
    // Sample count divided by rate gives seconds: 11.9 s at 22050 is about 262,395 samples. A
    // length in this range shows that the recording really took the synthesised clip's place.
    const float shippedWake = static_cast<float>(bank.get(SoundId::Tevak8dosWake).pcm.size()) / kLubeVoiceRate;
    CHECK(std::fabs(shippedWake - 11.9f) < 0.6f);
}

bool lubeSolidAt(const World& w, const glm::ivec3& c) { return w.isSolid(c.x, c.y, c.z); }

// Floods the chamber's open space from the feet; false at the first cell that
// is not strictly inside its box.
bool lubeChamberSealed(const World& w, const crucible::Chamber& c, const glm::ivec3& feet)
{
    static const glm::ivec3 kLubeSteps[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Both corners belong to the box, hence the extra one in each direction.
    const glm::ivec3 span = c.hi - c.lo + 1;
    std::vector<uint8_t> seen(static_cast<size_t>(span.x) * span.y * span.z, 0);
    std::vector<glm::ivec3> todo{feet};
    int visited = 0;
    // The cell limit bounds the work; a flood that reaches it without leaving the box counts as
    // sealed.
    while (!todo.empty() && visited < 40000) {
        const glm::ivec3 p = todo.back();
        todo.pop_back();
        // This test must come before the index is worked out, as a cell outside the box would
        // address memory beyond the array. Reaching the outermost layer already counts as an
        // escape, so that layer has to be solid wherever the flood could touch it.
        if (!(glm::all(glm::greaterThan(p, c.lo)) && glm::all(glm::lessThan(p, c.hi)))) {
            std::printf("[selftest] !escaped at %d %d %d\n", p.x, p.y, p.z);
            return false;
        }
        const glm::ivec3 l = p - c.lo;
        // Cells are stored x first, then z, then y. With a span of (4, 3, 5), the local cell (1,
        // 2, 3) lands at (2 * 5 + 3) * 4 + 1 = 53 of 60.
        uint8_t& mark = seen[(static_cast<size_t>(l.y) * span.z + l.z) * span.x + l.x];
        // Cells are marked when taken off the stack, not when pushed, so the same cell can be
        // waiting several times; the repeats are dropped here.
        if (mark != 0)
            continue;
        mark = 1;
        ++visited;
        for (const glm::ivec3& d : kLubeSteps)
            if (!lubeSolidAt(w, p + d))
                todo.push_back(p + d);
    }
    return true;
}

// Compares one chamber's description with the blocks the generator really placed, so that the two
// cannot drift apart unnoticed.
void lubeChamberCells(const World& w, int k)
{
    const crucible::Chamber& c = crucible::chamber(k);
    const glm::ivec3 feet = glm::ivec3(glm::floor(c.start));
    const glm::ivec3 up(0, 1, 0);
    auto holds = [&w](const glm::ivec3& p, BlockId b) { return w.getBlock(p.x, p.y, p.z) == b; };
    CHECK(crucible::chamberAt(c.start) == k);
    // The start needs solid ground and two open cells above it, room for a standing player.
    CHECK(lubeSolidAt(w, feet - up) && !lubeSolidAt(w, feet) && !lubeSolidAt(w, feet + up));
    CHECK(holds(c.lift, BlockId::CrucibleLift) && !lubeSolidAt(w, c.lift + up) && !lubeSolidAt(w, c.lift + 2 * up));
    CHECK(crucible::chamberAt(c.overseer) == k);
    for (const crucible::Button& b : c.buttons)
        CHECK(holds(b.pos, BlockId::CrucibleButton));
    const int buttons = static_cast<int>(c.buttons.size());
    for (const crucible::Door& d : c.doors) {
        CHECK(holds(d.lo, BlockId::CrucibleDoor) && holds(d.hi, BlockId::CrucibleDoor));
        // A door holds a bit mask of buttons, one bit per button. With three buttons, mask 5
        // passes because 5 >> 3 is 0, while mask 8 names a fourth button and fails. An empty mask
        // fails too.
        CHECK(d.buttons != 0 && (d.buttons >> buttons) == 0);
    }
    // A platform names its button by index, unlike the doors, so the limit is a plain comparison.
    for (const crucible::Platform& p : c.platforms)
        CHECK(p.button < buttons);
    // Chamber k must stay inside its own stretch of the x axis, from two blocks before its slot to
    // 95 after.
    CHECK(c.lo.x >= k * crucible::kChamberPitch - 2 && c.hi.x <= k * crucible::kChamberPitch + 95);
    if (c.hasPedestal)
        CHECK(holds(c.pedestal, BlockId::CruciblePedestal));
    if (c.hasFixedPortals)
        for (const crucible::FixedPortal& f : c.fixedPortals) {
            // A fixed portal is two blocks tall: both wall cells must be panels, and both cells in
            // front of them must be open.
            CHECK(holds(f.wall, BlockId::CruciblePanel) && holds(f.wall + up, BlockId::CruciblePanel));
            CHECK(!lubeSolidAt(w, f.wall + f.normal) && !lubeSolidAt(w, f.wall + f.normal + up));
        }
    const bool escaped = !lubeChamberSealed(w, c, feet);
    CHECK(!escaped);
}

void lubeChambers()
{
    auto gen = std::make_unique<WorldGen>(0x41504552u, GenMode::Crucible, SuperflatConfig{});
    auto world = std::make_unique<World>();
    for (int k = 0; k < crucible::kChambers; ++k) {
        const crucible::Chamber& c = crucible::chamber(k);
        // Chunks are generated just where a chamber's box reaches. Boxes may share a chunk, so one
        // that already exists is left as it is.
        for (int cz = c.lo.z >> 4; cz <= c.hi.z >> 4; ++cz)
            for (int cx = c.lo.x >> 4; cx <= c.hi.x >> 4; ++cx)
                if (!world->getChunk({cx, cz})) {
                    const std::shared_ptr<Chunk> chunk = world->getOrCreateChunk({cx, cz});
                    gen->generateChunk(*chunk);
                }
    }
    CHECK(gen->biomeAt(10, 0) == Biome::CrucibleLabs);
    for (int k = 0; k < crucible::kChambers; ++k)
        lubeChamberCells(*world, k);

    // The surface is given the address of this pointer, not the world's own, so the variable has
    // to live as long as the surface is used.
    const World* chamberWorld = world.get();
    const PortalSurface panels{panelWall, openCell, &chamberWorld};
    const crucible::Chamber& one = crucible::chamber(1);
    for (const crucible::FixedPortal& f : one.fixedPortals) {
        PortalOpening opening;
        const glm::vec3 n(f.normal);
        // The hit point is the middle of the two-block panel, on its front face. For a wall at (5,
        // 67, -7) facing +z it is (5.5, 68, -6), and the shot travels against the normal.
        const glm::vec3 hit = glm::vec3(f.wall) + glm::vec3(0.5f, 1.0f, 0.5f) + 0.5f * n;
        CHECK(placePortal(opening, static_cast<int>(DimId::Crucible), f.wall, f.normal, hit, -n, panels,
                          {0, 1, 0}, PortalPlacementMode::BlockSnap) == PortalPlacement::Placed);
    }
    const glm::ivec3 metal(one.lo.x + 6, 67, -6);
    CHECK(world->getBlock(metal.x, metal.y, metal.z) == BlockId::CrucibleMetal);
    PortalOpening onMetal;
    // The aim is as good as for the panels and the placement mode is the free one, so a refusal
    // points to the metal itself.
    CHECK(placePortal(onMetal, static_cast<int>(DimId::Crucible), metal, {0, 0, 1},
                      glm::vec3(metal) + glm::vec3(0.5f, 0.5f, 1.0f), {0, 0, -1}, panels, {0, 1, 0},
                      PortalPlacementMode::Free) != PortalPlacement::Placed);
    for (int m = 0; m <= 2; ++m)
        CHECK(!PlayerController::canBreakInMode(static_cast<GameMode>(m), BlockId::CruciblePanel,
                                                items::DiamondPickaxe, DimId::Crucible, false));
    // The same block and tool must work in another dimension, which shows that the refusals above
    // come from the dimension and not from the block.
    CHECK(PlayerController::canBreakInMode(GameMode::Survival, BlockId::CruciblePanel, items::DiamondPickaxe,
                                           DimId::Overworld, false));
}

// Drives quests 63 to 75 to completion, then checks that the journal's high words and the armour
// coat survive a save and load.
void lubeJournalAndLevel()
{
    AdventureJournalState state;
    state.completed = 1ull << 18;
    state.signals = 0x1FF00000u;
    AdventureContext ctx;
    ctx.carriesCompass = true;
    ctx.achievements = 100;
    ctx.dimension = static_cast<int32_t>(DimId::Latte);
    ctx.materials[items::LiquidDispersalGun] = 1;
    ctx.materials[items::PigFat] = 3;
    ctx.materials[items::Lye] = 1;
    ctx.materials[items::Soap] = 1;
    updateAdventureJournal(state, ctx);
    // A context holds one dimension at a time, so the journal is updated twice; progress from the
    // first visit stays in the state.
    ctx.dimension = static_cast<int32_t>(DimId::Crucible);
    updateAdventureJournal(state, ctx);
    for (int q = 63; q <= 75; ++q)
        CHECK(adventureQuestComplete(state, static_cast<AdventureQuest>(q)));
    // The quest numbers run past 63, the last bit of one 64-bit mask, so part of the progress has
    // to land in the second word.
    CHECK(state.completedHi != 0);

    ScratchFolder scratch("tevak2_latte_journal");
    const std::string path = scratch.path + "/tevak2_latte_journal_lube.dat";
    LevelData d;
    d.journalCompletedHi = state.completedHi;
    d.journalObservedHi = state.observedHi;
    d.armorLube = 0.37f;
    CHECK(saveLevel(path, d));
    // The file is read into a fresh object, so matching values can only have come from disk.
    LevelData back;
    CHECK(loadLevel(path, back));
    CHECK(back.journalCompletedHi == d.journalCompletedHi && back.journalObservedHi == d.journalObservedHi);
    CHECK(std::fabs(back.armorLube - 0.37f) < 1e-6f);
}

// Checks that the atlas has a layer for each tile, that block tiles stay below the chunk layer
// limit, and that two ranges of tiles are really drawn.
void lubeAtlasLayers()
{
    constexpr int kChunkLayerLimit = 2048;
    int size = 0, layers = 0;
    const std::vector<uint8_t> px = AtlasBuilder::buildPixels(size, layers);
    CHECK(layers == kTileCount);
    for (int id = 1; id < BlockRegistry::count(); ++id)
        for (const uint16_t tile : BlockRegistry::get(static_cast<BlockId>(id)).tiles)
            CHECK(tile < kChunkLayerLimit);
    auto opaquePixels = [&](int layer) {
        int n = 0;
        const size_t base = static_cast<size_t>(layer) * size * size;
        // Pixels take four bytes with alpha last, and layers follow one another. With size 16,
        // layer 2 starts at pixel 512 and its first alpha is byte 2051. The extra bound keeps the
        // read inside the buffer if it is shorter than expected.
        for (size_t k = 0; k < static_cast<size_t>(size) * size && (base + k) * 4 + 3 < px.size(); ++k)
            n += px[(base + k) * 4 + 3] != 0 ? 1 : 0;
        return n;
    };
    for (int t = 1024; t <= 1068 && t < layers; ++t) {
        const int opaque = opaquePixels(t);
        // This range needs more than a dozen visible pixels, so a nearly blank tile fails; the
        // range below asks for just one.
        CHECK(opaque > 12);
    }
    for (int t = 875; t <= 923 && t < layers; ++t) {
        const int opaque = opaquePixels(t);
        CHECK(opaque > 0);
    }
}

} // namespace

// Initialises both registries first, because the checks look up block and item definitions from
// the start.
void testLiquidLubeCrucible()
{
    selftest::describe("Liquid Dispersal gels, lubricated armour, soap, Vezava, Crucible chambers");
    BlockRegistry::init();
    ItemRegistry::init();
    lubeCoatsAndBlobs();
    lubeMovement();
    lubePadAndMomentum();
    lubeGelPortals();
    lubeRecipes();
    lubeLatteMobs();
    lubeVoiceLines();
    lubeChambers();
    lubeJournalAndLevel();
    lubeAtlasLayers();
}

} // namespace tevak2
