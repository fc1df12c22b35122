/*
 * Places portal openings on a small stone stage and sends bodies, fluids, rays and camera views
 * through them. The openings made by the placement step are handed on to the travel and geometry
 * steps, together with the same world, so placement has to run first. Travel is tested at two
 * levels: single moves with a motion record, and a full player controller that keeps its speed
 * over several frames. Momentum and the shader source are checked on their own.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "block/Tile.h"
#include "collision/Physics.h"
#include "collision/PortalMotion.h"
#include "crafting/Crafting.h"
#include "entity/Entity.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "game/portalguns/PortalArsenal.h"
#include "game/portalguns/PortalFluid.h"
#include "game/portalguns/PortalGun.h"
#include "game/portalguns/PortalPlacement.h"
#include "input/Input.h"
#include "player/PlayerController.h"
#include "player/Raycast.h"
#include "util/Paths.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Wall test handed to placement as a plain function; the void pointer must be the World stored in
// the same PortalSurface. Glass on the stage is turned down through this test.
bool solidCubeWall(const void* c, const glm::ivec3& p)
{
    const BlockDef& b = BlockRegistry::get(static_cast<const World*>(c)->getBlock(p.x, p.y, p.z));
    return b.shape == BlockShape::Cube && b.solid && b.opaque && !b.liquid;
}

// Asks just for a cell that isn't solid, so a liquid in front of the wall doesn't block an
// opening.
bool openCell(const void* c, const glm::ivec3& p)
{
    return !BlockRegistry::get(static_cast<const World*>(c)->getBlock(p.x, p.y, p.z)).solid;
}

// Together with alwaysOpen this makes a surface that takes any block but air, which shows that the
// refusals come from these functions and not from placePortal itself.
bool anyBlockWall(const void* c, const glm::ivec3& p)
{
    return static_cast<const World*>(c)->getBlock(p.x, p.y, p.z) != BlockId::Air;
}

bool alwaysOpen(const void*, const glm::ivec3&)
{
    return true;
}

float gunDist(const glm::vec3& a, const glm::vec3& b)
{
    return glm::length(a - b);
}

// The w of 1 lets the matrix move the point.
glm::vec3 gunPoint(const glm::mat4& m, const glm::vec3& p)
{
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// With w at 0 the translation drops out and the vector is only turned, as a direction must be.
glm::vec3 gunDir(const glm::mat4& m, const glm::vec3& d)
{
    return glm::vec3(m * glm::vec4(d, 0.0f));
}

// A fresh Input holds no pressed keys, so a change of speed comes from the controller and not from
// steering.
void gunControllerStep(PlayerController& c)
{
    Input input;
    c.update(input, 1.0 / 60.0, true, 100.0, 0.12f);
}

// A body leaving a portal keeps its momentum in every moveset.
void portalGunMomentum()
{
    {
        World world;
        world.setBlock(0, 0, 0, BlockId::Stone);
        Player p;
        p.mode = GameMode::Creative;
        // Flying in Creative has no fall, so all three parts of the speed must come through the
        // step unchanged.
        p.flying = true;
        Inventory inventory;
        PlayerController controller(p);
        controller.world = &world;
        controller.inventory = &inventory;
        for (const glm::vec3 velocity : {glm::vec3(0, 20, 0), glm::vec3(24, 8, -6)}) {
            // Position and speed are set again for the second velocity, because the step before
            // has moved the player.
            p.pos = {0.5f, 100.0f, 0.5f};
            p.vel = velocity;
            controller.launchPortalMomentum(p.vel);
            CHECK(controller.hasPortalMomentum());
            gunControllerStep(controller);
            CHECK(gunDist(p.vel, velocity) < 0.001f);
        }
    }
    for (const GameMode mode : {GameMode::Survival, GameMode::Sol, GameMode::Ultra, GameMode::Terra}) {
        World world;
        world.setBlock(0, 0, 0, BlockId::Stone);
        // The controller stands still over columns that aren't ready, so the chunks around the
        // player are marked as stitched first.
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx)
                world.getOrCreateChunk(ChunkPos{cx, cz})->setState(Chunk::State::Stitched);
        auto p = std::make_unique<Player>();
        p->mode = mode;
        p->pos = {0.5f, 100.0f, 0.5f};
        p->vel = {24.0f, 8.0f, -6.0f};
        Inventory inventory;
        PlayerController controller(*p);
        controller.world = &world;
        controller.inventory = &inventory;
        controller.launchPortalMomentum(p->vel);
        gunControllerStep(controller);
        CHECK(std::fabs(p->vel.x - 24.0f) < 0.01f && std::fabs(p->vel.z + 6.0f) < 0.01f);
        // Gravity is at work in these modes: one frame may take up to 1 from the upward 8, while
        // the sideways speed must stay.
        CHECK(p->vel.y > 7.0f && p->vel.y < 8.0f);
        // Proves that the body really moved: 24/60 = 0.4 puts x at 0.9, and -6/60 = -0.1 puts z at
        // 0.4.
        CHECK(p->pos.x > 0.8f && p->pos.z < 0.45f);
    }
}

// The openings that later steps reuse: blue and low lie on the wall, orange and angled on the
// floor.
struct GunOpenings {
    PortalOpening blue, orange, low, angled;
};

// Openings fitted on the faces of the placement world.
void portalGunPlacement(World& w, GunOpenings& out)
{
    // The floor top is y 64 and the wall face looking towards -z is at z = 10, with its upper edge
    // at y 71. One glass block in the wall serves as a bad surface.
    for (int x = -4; x <= 4; ++x) {
        for (int z = 0; z <= 12; ++z)
            w.setBlock(x, 63, z, BlockId::Stone);
        for (int y = 64; y <= 70; ++y)
            w.setBlock(x, y, 10, BlockId::Stone);
    }
    w.setBlock(3, 65, 10, BlockId::Glass);
    const PortalSurface surf{solidCubeWall, openCell, &w};
    const PortalSurface anywhereSurf{anyBlockWall, alwaysOpen, &w};
    const glm::vec3 wallHit(0.5f, 65.7f, 10.0f);
    const glm::ivec3 wallFace(0, 0, -1);
    const glm::vec3 into(0, 0, 1);

    PortalOpening& blue = out.blue;
    // A hit at y 65.7 takes three cells of one column, 64 to 66. The centre stays at the hit point
    // and isn't moved to a block middle.
    CHECK(placePortal(blue, 0, {0, 65, 10}, wallFace, wallHit, into, surf) == PortalPlacement::Placed);
    CHECK(blue.open);
    CHECK(blue.cellLow == glm::ivec3(0, 64, 10));
    CHECK(blue.cellHigh == glm::ivec3(0, 66, 10));
    CHECK(blue.supportCount == 3);
    CHECK(blue.up == glm::vec3(0, 1, 0));
    CHECK(gunDist(blue.center, wallHit) < 1e-4f);
    CHECK(std::fabs(blue.center.z - 10.0f) < 1e-4f);
    CHECK(std::fabs(glm::dot(blue.right, blue.up)) < 1e-5f);
    CHECK(std::fabs(glm::dot(blue.right, blue.normal)) < 1e-5f);

    PortalOpening& low = out.low;
    // Half a block lower the opening still touches the same three cells, so the cells alone don't
    // tell where its centre is.
    CHECK(placePortal(low, 0, {0, 65, 10}, wallFace, {0.5f, 65.2f, 10.0f}, into, surf) == PortalPlacement::Placed);
    CHECK(low.cellLow == glm::ivec3(0, 64, 10));
    CHECK(low.cellHigh == glm::ivec3(0, 66, 10));
    CHECK(std::fabs(low.center.y - 65.2f) < 1e-4f);

    PortalOpening fizzle;
    // Refused twice for different reasons: the first block is glass, the second cell is empty. The
    // glass spot is accepted once the looser surface is used.
    CHECK(placePortal(fizzle, 0, {3, 65, 10}, wallFace, {3.5f, 65.7f, 10.0f}, into, surf) == PortalPlacement::BadSurface);
    CHECK(placePortal(fizzle, 0, {0, 68, 4}, wallFace, {0.5f, 68.5f, 4.0f}, into, surf) == PortalPlacement::BadSurface);
    CHECK(placePortal(fizzle, 0, {3, 65, 10}, wallFace, {3.5f, 65.7f, 10.0f}, into, anywhereSurf) ==
          PortalPlacement::Placed);
    CHECK(gunDist(fizzle.center, {3.5f, 65.7f, 10.0f}) < 1e-4f);

    PortalOpening nudged;
    // An opening at y 70.9 would stick out over the wall edge at 71. Placement pushes it down by
    // one block to 69.9, where it fits in cells 68 to 70.
    CHECK(placePortal(nudged, 0, {-2, 70, 10}, wallFace, {-1.5f, 70.9f, 10.0f}, into, surf) == PortalPlacement::Placed);
    CHECK(nudged.cellHigh == glm::ivec3(-2, 70, 10));
    CHECK(nudged.cellLow == glm::ivec3(-2, 68, 10));
    CHECK(std::fabs(nudged.center.y - 69.9f) < 1e-3f);

    PortalOpening& orange = out.orange;
    // On a floor the normal is already up, so the opening's own up axis follows the viewing
    // direction, here +z, and its three cells lie along z.
    CHECK(placePortal(orange, 0, {-2, 63, 4}, {0, 1, 0}, {-1.5f, 64.0f, 4.5f}, into, surf) == PortalPlacement::Placed);
    CHECK(orange.normal == glm::vec3(0, 1, 0));
    CHECK(orange.up == glm::vec3(0, 0, 1));
    CHECK(std::fabs(orange.center.y - 64.0f) < 1e-4f);
    CHECK(orange.cellLow == glm::ivec3(-2, 63, 3));
    CHECK(orange.cellHigh == glm::ivec3(-2, 63, 5));
    CHECK(orange.supportCount == 3);
    CHECK(!portalsOverlap(blue, orange));

    PortalOpening onSeam;
    // A hit right on the seam at x = 1 needs both columns: 2 columns of 3 cells make 6 supports.
    CHECK(placePortal(onSeam, 0, {0, 65, 10}, wallFace, {1.0f, 65.7f, 10.0f}, into, surf) == PortalPlacement::Placed);
    CHECK(onSeam.cellLow.x == 0 && onSeam.cellHigh.x == 1);
    CHECK(onSeam.supportCount == 6);

    PortalOpening adjacentFree, adjacentSnapped;
    // In free mode the centre stays at x 1.08, just 0.58 from blue, and they overlap. Snapping
    // moves it to the middle of the next column at 1.5, one full block away, where both fit side
    // by side.
    CHECK(placePortal(adjacentFree, 0, {1, 65, 10}, wallFace, {1.08f, 65.7f, 10.0f}, into, surf, {0, 1, 0},
                      PortalPlacementMode::Free) == PortalPlacement::Placed);
    CHECK(portalsOverlap(blue, adjacentFree));
    CHECK(placePortal(adjacentSnapped, 0, {1, 65, 10}, wallFace, {1.08f, 65.7f, 10.0f}, into, surf, {0, 1, 0},
                      PortalPlacementMode::BlockSnap) == PortalPlacement::Placed);
    CHECK(std::fabs(adjacentSnapped.center.x - 1.5f) < 1e-4f);
    CHECK(std::fabs(adjacentSnapped.center.y - 66.0f) < 1e-4f);
    CHECK(!portalsOverlap(blue, adjacentSnapped));

    PortalOpening oppositeFace;
    // Same blocks but the far face at z = 11: openings back to back don't count as overlapping.
    CHECK(placePortal(oppositeFace, 0, {0, 65, 10}, {0, 0, 1}, {0.5f, 65.7f, 11.0f}, {0, 0, -1}, surf) ==
          PortalPlacement::Placed);
    CHECK(!portalsOverlap(blue, oppositeFace));

    PortalOpening& angled = out.angled;
    // Looking straight down gives no direction along the floor, so the slanted up hint decides how
    // the opening is turned.
    CHECK(placePortal(angled, 0, {0, 63, 5}, {0, 1, 0}, {0.5f, 64.0f, 5.5f}, {0, -1, 0}, surf,
                      glm::normalize(glm::vec3(1, 0, 1))) == PortalPlacement::Placed);
    CHECK(std::fabs(angled.up.x) > 0.2f && std::fabs(angled.up.z) > 0.2f);
    CHECK(gunDist(angled.center, {0.5f, 64.0f, 5.5f}) < 1e-4f);
}

// A body moved once with a motion record over the pair table.
struct GunMove {
    // After a move, exit holds the index of the opening the body came out of, or -1 if it went
    // through none.
    Physics::PortalMotion motion;
    MoveResult contacts;
};

// Moves the body once; pos and velocity are changed in place. The record keeps a pointer to the
// caller's pos, so the returned motion mustn't outlive that variable.
GunMove gunMoveBody(const World& w, const PortalPair* table, const std::vector<AABB>& holes, glm::vec3& pos,
                    const glm::vec3& size, glm::vec3& velocity, const glm::vec3& delta, const glm::vec3& look)
{
    GunMove m;
    m.motion.openings = table;
    m.motion.body = &pos;
    m.motion.dimension = 0;
    m.motion.look = look;
    // An empty list is passed as a null pointer with count zero, meaning no carved holes.
    const Physics::MoveContext ctx(w, holes.empty() ? nullptr : holes.data(), static_cast<int>(holes.size()),
                                   &m.motion);
    m.contacts = Physics::moveEntity(ctx, pos, size, velocity, delta);
    return m;
}

// Half the size of the 0.6 by 1.8 by 0.6 body along the normal: 0.3 in front of a wall, 0.9 over a
// floor. At this distance from the plane the box just touches it.
float gunRadius(const glm::vec3& n)
{
    return std::fabs(n.x) * 0.3f + std::fabs(n.y) * 0.9f + std::fabs(n.z) * 0.3f;
}

// One run: the controller falls into the floor opening at 32 blocks/s
// and leaves the wall opening once, keeping the speed along its normal.
void portalGunControllerTravels(World& w, const PortalArsenal& home, const std::vector<AABB>& holes,
                                const GunOpenings& o, GameMode mode, float gravity)
{
    Player p;
    p.mode = mode;
    p.flying = mode == GameMode::Creative;
    p.gravityScale = gravity;
    p.pos = o.orange.center + glm::vec3(0, 0.05f, 0);
    p.vel = {0, -32, 0};
    PlayerController controller(p);
    controller.world = &w;
    controller.dimension = DimId::Overworld;
    controller.portalHoles = &holes;
    if (p.flying)
        controller.launchPortalMomentum(p.vel);
    Input input;
    const Physics::MoveContext carved(w, holes.data(), static_cast<int>(holes.size()));
    int traversals = 0;
    float exitSpeed = 0.0f;
    for (int m = 0; m < 8; ++m) {
        // A new record in each frame starts with no exit, so a crossing is counted in the frame
        // where it happens and not again later.
        Physics::PortalMotion motion;
        motion.openings = home.gun.data();
        motion.body = &p.pos;
        motion.dimension = static_cast<int>(DimId::Overworld);
        motion.look = p.camera.front();
        controller.portalMotion = &motion;
        controller.update(input, 1.0 / 60.0, true, 100.0 + m / 60.0, 0.12f);
        // The record dies at the end of this loop pass, so the controller mustn't keep its
        // address.
        controller.portalMotion = nullptr;
        if (motion.exit >= 0) {
            // The turned speed has to be registered again after the crossing, as the next frames
            // are required to keep 98 percent of it.
            controller.launchPortalMomentum(p.vel);
            p.fallDamageNegated = true;
            ++traversals;
            exitSpeed = glm::dot(p.vel, o.blue.normal);
            CHECK(exitSpeed >= 31.9f);
        } else if (traversals > 0) {
            CHECK(glm::dot(p.vel, o.blue.normal) > exitSpeed * 0.98f);
        }
        CHECK(!Physics::boxCollides(carved, AABB::fromFeet(p.pos, p.size)));
    }
    // Exactly one trip in eight frames: none would mean the fall was stopped, two that the body
    // was pulled back in.
    CHECK(traversals == 1);
}

// Linking, carving and travel through a pair (the move context carries the
// holes and the record, in place of process-wide settings).
void portalGunLinking(World& w, const GunOpenings& o)
{
    const glm::vec3 size(0.6f, 1.8f, 0.6f);
    PortalPair pair;
    pair.p[0] = o.blue;
    pair.p[1] = o.orange;
    CHECK(pair.linked());
    PortalPair distant = pair;
    // Ends in different dimensions still count as linked, and each one carves collision in its own
    // dimension.
    distant.p[1].dim = 12;
    CHECK(distant.linked());
    CHECK(portalCarvesCollision(distant, distant.p[0], 0));
    CHECK(portalCarvesCollision(distant, distant.p[1], 12));

    PortalArsenal zodazed;
    zodazed.gun[0] = pair;
    zodazed.gun[0].p[0].dim = 12;
    {
        glm::vec3 feet = o.orange.center + glm::vec3(0, 0.2f, 0);
        const glm::vec3 old = feet;
        glm::vec3 velocity(0, -30, 0);
        const GunMove m = gunMoveBody(w, zodazed.gun.data(), {}, feet, size, velocity, {0, -1.2f, 0}, {0, -1, 0});
        // For a link into another dimension the move doesn't carry the body across. It reports the
        // destination, place and speed in the record, and the feet stay near the old spot in this
        // world, at most the 1.2 of the step away.
        CHECK(m.motion.destinationDimension == 12);
        CHECK(gunDist(feet, old) <= 1.201f && std::fabs(feet.z - o.orange.center.z) < 0.001f);
        CHECK(glm::length(m.motion.destinationVelocity) >= 29.9f);
        CHECK(gunDist(m.motion.destinationPosition, o.blue.center) < 3.0f);
    }
    // Adds a second layer below the floor, so the floor opening has stone under its own cells for
    // the tests that follow.
    for (int x = -4; x <= 4; ++x)
        for (int z = 0; z <= 12; ++z)
            w.setBlock(x, 62, z, BlockId::Stone);
    const std::vector<AABB> holes = {portalHole(o.blue), portalHole(o.orange)};
    PortalArsenal home;
    home.gun[0] = pair;
    const glm::vec3 steeredLook = glm::normalize(glm::vec3(0.3f, -1.0f, 0.2f));
    {
        glm::vec3 pos = o.orange.center + glm::vec3(0, 0.1f, 0);
        glm::vec3 velocity(0, -60, 0);
        // Moves 60/30 = 2 blocks at once, more than the body's height, so entry and exit must both
        // be solved inside one call.
        const GunMove m = gunMoveBody(w, home.gun.data(), holes, pos, size, velocity, velocity / 30.0f, {0, -1, 0});
        CHECK(m.motion.exit == 0);
        CHECK(glm::dot(velocity, o.blue.normal) > 59.9f);
        // The record's rotation must turn an arbitrary slanted look just as the link matrix does,
        // not merely the straight one.
        CHECK(gunDist(m.motion.rotation * steeredLook, gunDir(portalLink(o.orange, o.blue), steeredLook)) < 0.001f);
        CHECK(!Physics::boxCollides(w, AABB::fromFeet(pos, size)));
    }
    {
        // The other way round, from wall to floor. The body stands upright at the exit, so its
        // centre has to be lifted clear of the floor before the feet, 0.9 below, are tested.
        const PortalTraveller tr{o.blue.center, -32.0f * o.blue.normal, -o.blue.normal};
        const PortalTraveller floorExit = portalTravelBody(o.blue, o.orange, tr, size);
        CHECK(!Physics::boxCollides(w, AABB::fromFeet(floorExit.center - glm::vec3(0, 0.9f, 0), size)));
    }
    for (const float speed : {4.3f, 32.0f, 60.0f})
        for (const float rate : {15.0f, 30.0f, 60.0f, 144.0f})
            for (int entry = 0; entry < 2; ++entry) {
                const PortalOpening& from = pair.p[entry];
                const PortalOpening& to = pair.p[1 - entry];
                const float radius = gunRadius(from.normal);
                // Starts 0.01 short of touching the opening, for both directions of travel.
                glm::vec3 pos = from.center + from.normal * (radius + 0.01f) - glm::vec3(0, 0.9f, 0);
                glm::vec3 velocity = -from.normal * speed;
                bool straddled = false;
                GunMove m;
                // The limit is ample: the slowest case, 4.3 blocks per second at 144 steps, covers
                // about 6 blocks in 200 steps.
                for (int k = 0; k < 200; ++k) {
                    m = gunMoveBody(w, home.gun.data(), {}, pos, size, velocity, velocity / rate, -from.normal);
                    if (m.motion.exit >= 0)
                        break;
                    straddled = straddled || portalStraddling(from, pos + glm::vec3(0, 0.9f, 0), size);
                }
                CHECK(m.motion.exit == 1 - entry);
                // A body must be seen halfway through the plane, unless one step is longer than
                // its radius: 60/15 = 4 blocks jumps over that stage, while 4.3/144 = 0.03 can't.
                CHECK(straddled || speed / rate > radius);
                CHECK(gunDist(velocity, to.normal * speed) < 0.001f);
                // The blocks around the openings mustn't register as floor or wall, because a
                // contact would cost speed or allow a jump.
                CHECK(!m.contacts.onGround && !m.contacts.hitX && !m.contacts.hitY && !m.contacts.hitZ);
                const Physics::MoveContext carved(w, holes.data(), static_cast<int>(holes.size()));
                CHECK(!Physics::boxCollides(carved, AABB::fromFeet(pos, size)));
                CHECK(portalFacing(to, pos + glm::vec3(0, 0.9f, 0)) >= 0.0f);
            }
    {
        glm::vec3 pos = o.blue.center + o.blue.normal * 0.03f - glm::vec3(0, 0.9f, 0);
        glm::vec3 velocity = o.blue.normal * -4.3f;
        // The centre starts 0.03 in front and moves 0.06, so it ends 0.03 past the plane and must
        // appear 0.03 in front of orange. The body isn't pushed fully out, which would be seen as
        // a jump.
        const GunMove m =
            gunMoveBody(w, home.gun.data(), {}, pos, size, velocity, o.blue.normal * -0.06f, -o.blue.normal);
        const float out = portalFacing(o.orange, pos + glm::vec3(0, 0.9f, 0));
        CHECK(m.motion.exit == 1);
        CHECK(out > 0.02f && out < 0.04f);
        CHECK(portalStraddling(o.orange, pos + glm::vec3(0, 0.9f, 0), size));
        CHECK(out < gunRadius(o.blue.normal));
    }
    for (const float side : {1.0f, -1.5f}) {
        const glm::vec3 centre = o.blue.center + o.blue.right * side;
        glm::vec3 pos = centre - glm::vec3(0, 0.9f, 0);
        // Slides along the wall face towards the opening. The speed has no part along the normal,
        // so even passing the middle of the opening must not count as going in.
        glm::vec3 velocity = glm::normalize(o.blue.center - centre) * 8.0f;
        const GunMove m = gunMoveBody(w, home.gun.data(), holes, pos, size, velocity, velocity * 0.2f, {0, 0, 1});
        CHECK(m.motion.exit == -1);
    }
    float tBody = 0.0f;
    // The path stops right on the plane, 0.49 from the middle, which must not yet be a crossing.
    CHECK(!portalBodyCrossed(o.blue, o.blue.center + 0.31f * o.blue.normal + 0.49f * o.blue.right,
                             o.blue.center + 0.49f * o.blue.right, size, tBody, 0.0f));
    // The controller stands still over a column that is not generated yet.
    for (int cz = -1; cz <= 1; ++cz)
        for (int cx = -1; cx <= 1; ++cx)
            w.getOrCreateChunk(ChunkPos{cx, cz})->setState(Chunk::State::Stitched);
    for (const GameMode mode :
         {GameMode::Survival, GameMode::Creative, GameMode::Sol, GameMode::Ultra, GameMode::Terra})
        for (const float gravity : {0.2f, 1.0f, 1.6f})
            portalGunControllerTravels(w, home, holes, o, mode, gravity);
    {
        // Lowers the wall opening until its lower part meets the ground, the tight case for a body
        // that leaves near that edge.
        PortalOpening groundWall = o.blue;
        groundWall.center.y = 65.0f;
        // Enters 0.65 away from the middle of the floor opening. The exit point has to be
        // corrected so that the feet don't land in the ground, and the speed must stay whole.
        const PortalTraveller edgeExit = portalTravelBody(
            o.orange, groundWall, {o.orange.center + 0.65f * o.orange.up, {0, -32, 0}, {0, -1, 0}}, size);
        CHECK(!Physics::boxCollides(w, AABB::fromFeet(edgeExit.center - glm::vec3(0, 0.9f, 0), size)));
        CHECK(glm::dot(edgeExit.vel, groundWall.normal) > 31.9f);
        home.gun[0].p[0] = groundWall;
        // Feet at 65 - 0.999 = 64.001, a hair over the floor, with the front of the body 0.01 from
        // the wall.
        glm::vec3 pos = groundWall.center + groundWall.normal * 0.31f + glm::vec3(0, -0.999f, 0);
        glm::vec3 velocity(0.0f);
        Physics::PortalMotion motion;
        motion.openings = home.gun.data();
        motion.body = &pos;
        motion.look = -groundWall.normal;
        for (int k = 0; k < 30 && motion.exit < 0; ++k) {
            // Set again for each step like a walking player under light gravity, since contact
            // with the floor may have stopped the downward part.
            velocity = groundWall.normal * -4.3f + glm::vec3(0, -0.5f, 0);
            // No holes: the carried body opens the cells behind the wall opening itself.
            const Physics::MoveContext ctx(w, nullptr, 0, &motion);
            Physics::moveEntity(ctx, pos, size, velocity, velocity / 60.0f);
        }
        CHECK(motion.exit == 1);
        // Walking into the wall comes out of the floor, so the forward 4.3 has become upward
        // speed.
        CHECK(velocity.y > 4.29f);
        // The shared table gets its first pair back before the later tests use it.
        home.gun[0] = pair;
    }
    for (int a = 0; a < 6; ++a) {
        static const glm::vec3 kExitNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        const glm::vec3 n = kExitNormals[a];
        // Small, normal and large bodies leave through each of the six facings; the large one is
        // 3.15 tall and still has to come out clear of the stone.
        for (const float scale : {0.45f, 1.0f, 1.75f}) {
            World terrain;
            PortalArsenal table;
            table.gun[0].p[0] = o.orange;
            PortalOpening& exit = table.gun[0].p[1];
            const glm::vec3 u0 = std::fabs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            exit.open = 1;
            exit.center = {20, 80, 20};
            exit.normal = n;
            // Tilts the opening by about 19 degrees in its own plane, so an exit that works just
            // for upright openings is caught.
            exit.up = glm::normalize(u0 + 0.35f * glm::cross(u0, n));
            exit.right = glm::cross(exit.up, n);
            // Fills the half behind the exit with stone. For a normal of +x, cell i = -1 has its
            // middle at -0.5 and is filled, while i = 0 stays free, which puts the face exactly at
            // x = 20.
            for (int i = -3; i <= 3; ++i)
                for (int j = -3; j <= 3; ++j)
                    for (int k = -3; k <= 3; ++k)
                        if (glm::dot(n, glm::vec3(i, j, k) + glm::vec3(0.5f)) < 0.0f)
                            terrain.setBlock(20 + i, 80 + j, 20 + k, BlockId::Stone);
            const glm::vec3 bodySize = size * scale;
            glm::vec3 pos = o.orange.center + glm::vec3(0, 0.01f, 0);
            glm::vec3 velocity(0, -60, 0);
            const GunMove m =
                gunMoveBody(terrain, table.gun.data(), {}, pos, bodySize, velocity, velocity / 30.0f, {0, -1, 0});
            CHECK(m.motion.exit == 1);
            CHECK(gunDist(velocity, n * 60.0f) < 0.001f);
            CHECK(!m.contacts.hitX && !m.contacts.hitY && !m.contacts.hitZ);
            CHECK(!Physics::boxCollides(terrain, AABB::fromFeet(pos, bodySize)));
        }
    }
    {
        // Has just the three blocks behind blue, so the body can run into the side of the carved
        // column. A hole must open from the front alone: the body stops at x 1.3, its half width
        // from the face at 1.
        World panel;
        for (int y = 64; y <= 66; ++y)
            panel.setBlock(0, y, 10, BlockId::Stone);
        glm::vec3 pos(1.8f, 64.8f, 10.5f);
        glm::vec3 velocity(-8, 0, 0);
        const GunMove m = gunMoveBody(panel, home.gun.data(), holes, pos, size, velocity, velocity * 0.2f, {-1, 0, 0});
        const auto& sideContact = m.contacts;
        CHECK(m.motion.exit == -1 && sideContact.hitX);
        CHECK(pos.x >= 1.3f && velocity.x == 0.0f);
        CHECK(!Physics::boxCollides(panel, AABB::fromFeet(pos, size)));
    }
}

// Slots, fluids, link geometry, mobs, views, the ring, the item and its
// recipes.
void portalGunGeometry(World& w, const GunOpenings& o)
{
    PortalPair pair;
    pair.p[0] = o.blue;
    pair.p[1] = o.orange;
    PortalArsenal arsenal;
    // Slots are separate pairs, so filling slot 4 must leave slot 0 linked as it was.
    arsenal.forSlot(0) = pair;
    arsenal.forSlot(4).p[0] = o.low;
    arsenal.forSlot(4).p[1] = o.angled;
    CHECK(arsenal.forSlot(0).linked() && arsenal.forSlot(4).linked());
    CHECK(kPortalSurfaceLift == 0.014f);

    // The cell right in front of blue: half a block along -z from z = 10 gives 9.5, so cell (0,
    // 65, 9).
    const glm::ivec3 fluidSource(glm::floor(o.blue.center + 0.5f * o.blue.normal));
    glm::ivec3 fluidExit(0);
    CHECK(portalFluidDestination(pair, 0, fluidSource, fluidExit));
    CHECK(portalFacing(o.orange, glm::vec3(fluidExit) + glm::vec3(0.5f)) > 0.0f);
    // The same source cell leads nowhere when asked for the other end, or when moved 8 cells to
    // the side.
    CHECK(!portalFluidDestination(pair, 1, fluidSource, fluidExit));
    CHECK(!portalFluidDestination(pair, 0, fluidSource + glm::ivec3(8, 0, 0), fluidExit));
    const PortalOpening onTop = o.blue;
    CHECK(portalsOverlap(onTop, o.blue));

    // The link takes the middle of one opening to the other and turns going in into coming out. It
    // keeps lengths, so 0.3 blocks remain 0.3.
    const glm::mat4 link = portalLink(o.blue, o.orange);
    CHECK(gunDist(gunPoint(link, o.blue.center), o.orange.center) < 1e-3f);
    CHECK(gunDist(gunDir(link, -o.blue.normal), o.orange.normal) < 1e-4f);
    const glm::vec3 a = gunPoint(link, o.blue.center + 0.3f * o.blue.right + 0.4f * o.blue.up);
    const glm::vec3 b = gunPoint(link, o.blue.center + 0.4f * o.blue.up);
    CHECK(std::fabs(gunDist(a, b) - 0.3f) < 1e-3f);

    const glm::vec3 front = o.blue.center + 0.4f * o.blue.normal;
    const glm::vec3 behind = o.blue.center - 0.4f * o.blue.normal;
    float t = 0.0f;
    // The path of 0.8 blocks meets the plane in its middle, so t is about 0.5. From back to front,
    // or 4 blocks to the side, there is no crossing.
    CHECK(portalCrossed(o.blue, front, behind, t));
    CHECK(t > 0.4f && t < 0.6f);
    CHECK(!portalCrossed(o.blue, behind, front, t));
    CHECK(!portalCrossed(o.blue, front + 4.0f * o.blue.right, behind + 4.0f * o.blue.right, t));
    CHECK(portalContains(o.blue, o.blue.center, 0.0f));
    CHECK(!portalContains(o.blue, o.blue.center + 1.4f * o.blue.up, 0.0f));

    const PortalTraveller out = portalTravel(o.blue, o.orange, {o.blue.center, -14.0f * o.blue.normal, -o.blue.normal},
                                             0.02f);
    CHECK(std::fabs(glm::length(out.vel) - 14.0f) < 1e-3f);
    CHECK(glm::dot(glm::normalize(out.vel), o.orange.normal) > 0.99f);
    CHECK(glm::dot(out.look, o.orange.normal) > 0.99f);
    CHECK(portalFacing(o.orange, out.center) > 0.0f);
    const PortalTraveller flung = portalTravel(o.orange, o.blue, {o.orange.center, {0, -32, 0}, {0, -1, 0}}, 0.02f);
    CHECK(std::fabs(glm::length(flung.vel) - 32.0f) < 1e-3f);
    CHECK(glm::dot(glm::normalize(flung.vel), o.blue.normal) > 0.99f);

    float yaw = 0.0f, pitch = 0.0f;
    // Fixes the angle convention for leaving players: +z is yaw 90 and straight up is pitch 90.
    portalLookAngles({0, 0, 1}, yaw, pitch);
    CHECK(std::fabs(yaw - 90.0f) < 1e-3f);
    CHECK(std::fabs(pitch) < 1e-3f);
    portalLookAngles({0, 1, 0}, yaw, pitch);
    CHECK(std::fabs(pitch - 90.0f) < 1e-3f);

    // Whole cells are opened, not the oval: one wide, three high and one deep, starting at the
    // wall face.
    const AABB hole = portalHole(o.blue);
    CHECK(hole.min == glm::vec3(0, 64, 10));
    CHECK(hole.max == glm::vec3(1, 67, 11));
    const AABB body{{0.2f, 65.0f, 10.1f}, {0.8f, 66.8f, 10.6f}};
    World other;
    other.setBlock(0, 65, 10, BlockId::Stone);
    CHECK(Physics::boxCollides(w, body));
    Physics::MoveContext carvedW(w);
    carvedW.setPortalHoles(&w, &hole, 1);
    CHECK(!Physics::boxCollides(carvedW, body));
    // The holes lent for w open nothing in another world, even when handed to its context.
    Physics::MoveContext carvedOther(other);
    carvedOther.setPortalHoles(&w, &hole, 1);
    CHECK(Physics::boxCollides(carvedOther, body));
    // Handing over no holes closes the wall again in the same context.
    carvedW.setPortalHoles(&w, nullptr, 0);
    CHECK(Physics::boxCollides(carvedW, body));

    std::vector<Entity> targets(1);
    targets[0].type = EntityType::Buffalo;
    targets[0].alive = true;
    targets[0].netId = 77;
    targets[0].pos = {0, 64, 0};
    targets[0].size = {3, 3, 3};
    // The body is 3 wide around x = 0, so the ray coming from +x should meet its side at 1.5 and
    // return a normal that points back at the shooter.
    const EntityRayHit mobHit = raycastEntitySurface(targets, {5, 65.5f, 0}, {-1, 0, 0}, 10.0f);
    CHECK(mobHit.hit && mobHit.netId == 77 && mobHit.normal.x > 0.9f);
    PortalOpening mobPortal, smallMobPortal;
    CHECK(placePortalOnEntity(mobPortal, 0, 77, targets[0].pos, targets[0].size, mobHit.point,
                              glm::vec3(mobHit.normal), {-1, 0, 0}) == PortalPlacement::Placed);
    // An opening on a mob hangs on its net id and has no supporting blocks; a body of 0.8 by 1.2
    // is too small to hold one.
    CHECK(mobPortal.anchorEntity == 77 && mobPortal.supportCount == 0);
    CHECK(placePortalOnEntity(smallMobPortal, 0, 78, {0, 64, 0}, {0.8f, 1.2f, 0.8f}, {0.4f, 64.6f, 0}, {1, 0, 0},
                              {-1, 0, 0}) == PortalPlacement::NoRoom);

    const glm::vec3 eye = o.blue.center + 3.0f * o.blue.normal + glm::vec3(0.4f, 0.2f, 0.0f);
    const glm::mat4 view = glm::lookAt(eye, o.blue.center, glm::vec3(0, 1, 0));
    const glm::mat4 proj = glm::perspective(1.2217305f, 16.0f / 9.0f, 0.05f, 1200.0f);
    // Read from right to left: a point near orange is first taken back to the blue side, then seen
    // by the normal camera. It acts like a camera behind the orange opening, which the next check
    // confirms.
    const glm::mat4 mirrored = view * glm::inverse(link);
    CHECK(portalFacing(o.orange, gunPoint(link, eye)) < 0.0f);
    const glm::mat4 oblique = portalObliqueProjection(proj, mirrored, portalClipPlane(o.orange));
    // Beyond the near plane: the oblique one on the portal for the world, the
    // plain one for the player's own body drawn at the exit.
    const auto clipped = [&oblique, &mirrored](const glm::vec3& point) {
        const glm::vec4 c = oblique * mirrored * glm::vec4(point, 1.0f);
        // OpenGL clips what lies before the near plane, where z is less than -w.
        return c.z < -c.w;
    };
    const auto bodyClipped = [&proj, &mirrored](const glm::vec3& point) {
        const glm::vec4 c = proj * mirrored * glm::vec4(point, 1.0f);
        return c.z < -c.w;
    };
    CHECK(clipped(o.orange.center - 2.0f * o.orange.normal));
    CHECK(!clipped(o.orange.center + 2.0f * o.orange.normal));
    int worldClippedCorners = 0;
    for (const float ca : {-1.0f, 1.0f})
        for (const float cb : {-1.0f, 1.0f})
            for (const float cc : {-1.0f, 1.0f}) {
                const glm::vec3 corner =
                    o.orange.center + 0.3f * ca * o.orange.right + 0.9f * cb * o.orange.up + 0.35f * cc * o.orange.normal;
                CHECK(!bodyClipped(corner));
                worldClippedCorners += clipped(corner) ? 1 : 0;
            }
    // The corners reach 0.35 to both sides of the portal plane. The world view must cut some but
    // not all of them, while the plain projection keeps the whole body.
    CHECK(worldClippedCorners > 0 && worldClippedCorners < 8);
    // GLM stores columns, so the skipped index 2 is the depth row. Only depth may differ,
    // otherwise the view through the portal would shift on screen.
    for (int i = 0; i < 4; ++i) {
        CHECK(oblique[i][0] == proj[i][0]);
        CHECK(oblique[i][1] == proj[i][1]);
        CHECK(oblique[i][3] == proj[i][3]);
    }

    glm::vec3 ring[16];
    // Ring points lie within the oval and float 0.014 in front of the wall, so the edge isn't
    // drawn in the same plane as the blocks.
    portalOvalRing(o.blue, 16, ring, 1.0f);
    for (const glm::vec3& p : ring) {
        CHECK(portalContains(o.blue, p, 1e-3f));
        CHECK(std::fabs(portalFacing(o.blue, p) - kPortalSurfaceLift) < 1e-4f);
    }

    const ItemDef& gun = ItemRegistry::get(items::PortalGun);
    CHECK(gun.maxStack == 1);
    CHECK(gun.icon == static_cast<uint16_t>(Tile::IconPortalGun));
    CHECK(std::string(gun.name) == "portal_gun");
    // The plain gun must not come out of any recipe. The other one needs a single recipe at the
    // forge that holds both the gun and the fluid, so the two flags are gathered anew for each
    // recipe.
    bool portalRecipe = false, jorvForged = false;
    for (const Recipe& r : Crafting::recipes()) {
        portalRecipe = portalRecipe || r.out.id == items::PortalGun;
        if (r.out.id == items::JorvsPortalGun && r.out.count == 1 && r.station == Station::InfernoForge) {
            bool hasGun = false, hasFluid = false;
            for (const Ingredient& in : r.in) {
                hasGun = hasGun || in.id == items::PortalGun;
                hasFluid = hasFluid || std::string(ItemRegistry::get(in.id).name) == "portal_fluid";
            }
            jorvForged = jorvForged || (hasGun && hasFluid);
        }
    }
    CHECK(!portalRecipe && jorvForged);
    CHECK(PortalOpening::kMaxSupports == 12);
    CHECK(kMaxGelPortalHops == 6);
    CHECK(kMaxGelBlobs == 420);
    CHECK(static_cast<int>(PortalPlacement::NoRoom) == 3);
    CHECK(static_cast<int>(PortalColor::Orange) == 1);
    CHECK(static_cast<int>(HeldGun::RevavAri) == 3);
}

// This build has only the OpenGL back end: its portal fragment source must
// declare the view texture under the name the renderer binds to slot 0.
void portalGunShaderBinding()
{
    // A file that can't be opened reads as empty text, so the search fails and the check reports
    // it.
    std::ifstream in(paths::shaderPath("portal.frag"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CHECK(text.find("uniform sampler2D uView;") != std::string::npos);
}

} // namespace

// Both registries are filled before the first world is used. Linking later adds stone below the
// floor and marks chunks as ready in the shared world, so the geometry step sees those changes
// too.
void testPortalGun()
{
    selftest::describe("portal gun: placement, linking, travel, carving");
    BlockRegistry::init();
    ItemRegistry::init();
    portalGunMomentum();
    World w;
    GunOpenings openings;
    portalGunPlacement(w, openings);
    portalGunLinking(w, openings);
    portalGunGeometry(w, openings);
    portalGunShaderBinding();
}

} // namespace tevak2
