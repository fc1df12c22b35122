// The player controller falling into a floor opening and out of a wall one
// comes out the same every time on the same world: nothing of one run (a
// moveset's state, the lent holes, the motion record) is left to the next.
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "collision/Physics.h"
#include "collision/PortalMotion.h"
#include "entity/Player.h"
#include "game/portalguns/PortalArsenal.h"
#include "game/portalguns/PortalGun.h"
#include "game/portalguns/PortalPlacement.h"
#include "input/Input.h"
#include "player/PlayerController.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

using namespace tevak2;

namespace {

// Builds a small stone room with a pair of portal openings, one in the floor and one in a wall,
// and drops a player through it again and again. SetUp places both openings and prepares the
// chunks; travel then simulates eight frames with a fresh player and controller and returns a
// TravelOutcome. Of the fixture's state, only the world, the openings and their holes are shared
// between runs, so two outcomes that differ point to something carried over.
bool solidCubeWall(const void* c, const glm::ivec3& p)
{
    const BlockDef& b = BlockRegistry::get(static_cast<const World*>(c)->getBlock(p.x, p.y, p.z));
    return b.shape == BlockShape::Cube && b.solid && b.opaque && !b.liquid;
}

// Wider than the reverse of solidCubeWall: a solid block that is no opaque full cube fails both
// tests. The context must be a World, since both callbacks cast it back unchecked.
bool openCell(const void* c, const glm::ivec3& p)
{
    return !BlockRegistry::get(static_cast<const World*>(c)->getBlock(p.x, p.y, p.z)).solid;
}

struct TravelOutcome {
    int traversals = 0;
    float exitSpeed = 0.0f;
    glm::vec3 pos{0.0f};
    bool everInsideBlocks = false;
};

class PortalControllerRepeats : public ::testing::Test {
protected:
    void SetUp() override
    {
        BlockRegistry::init();
        ItemRegistry::init();
        // A floor at 63 over a second one at 62, and a wall at z 10.
        for (int x = -4; x <= 4; ++x) {
            for (int z = 0; z <= 12; ++z) {
                w.setBlock(x, 63, z, BlockId::Stone);
                w.setBlock(x, 62, z, BlockId::Stone);
            }
            for (int y = 64; y <= 70; ++y)
                w.setBlock(x, y, 10, BlockId::Stone);
        }
        const PortalSurface surf{solidCubeWall, openCell, &w};
        // A refused placement ends SetUp here, and GoogleTest then skips the test body, so travel
        // never runs with an unplaced opening.
        ASSERT_EQ(placePortal(blue, 0, {0, 65, 10}, {0, 0, -1}, {0.5f, 65.7f, 10.0f}, {0, 0, 1}, surf),
                  PortalPlacement::Placed);
        ASSERT_EQ(placePortal(orange, 0, {-2, 63, 4}, {0, 1, 0}, {-1.5f, 64.0f, 4.5f}, {0, 0, 1}, surf),
                  PortalPlacement::Placed);
        home.gun[0].p[0] = blue;
        home.gun[0].p[1] = orange;
        // Same order as the gun's pair, blue then orange. The vector must not be resized while
        // travel runs, since its MoveContext is given the raw data pointer.
        holes = {portalHole(blue), portalHole(orange)};
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx)
                w.getOrCreateChunk(ChunkPos{cx, cz})->setState(Chunk::State::Stitched);
    }

    TravelOutcome travel(GameMode mode, float gravity)
    {
        Player p;
        p.mode = mode;
        p.flying = mode == GameMode::Creative;
        p.gravityScale = gravity;
        // The feet start 0.05 above the floor opening. At a speed of 32, one frame of 1/60 s
        // covers about 0.53, enough to cross the opening's plane in the first step.
        p.pos = orange.center + glm::vec3(0, 0.05f, 0);
        p.vel = {0, -32, 0};
        PlayerController controller(p);
        controller.world = &w;
        controller.dimension = DimId::Overworld;
        controller.portalHoles = &holes;
        if (p.flying)
            controller.launchPortalMomentum(p.vel);
        Input input;
        // Collision with both holes cut out, so a body passing through an opening does not count
        // as inside blocks.
        const Physics::MoveContext carved(w, holes.data(), static_cast<int>(holes.size()));
        TravelOutcome out;
        for (int m = 0; m < 8; ++m) {
            // A new record each frame, so an exit found in one frame is not counted again in the
            // next.
            Physics::PortalMotion motion;
            motion.openings = home.gun.data();
            motion.body = &p.pos;
            motion.dimension = static_cast<int>(DimId::Overworld);
            motion.look = p.camera.front();
            controller.portalMotion = &motion;
            controller.update(input, 1.0 / 60.0, true, 100.0 + m / 60.0, 0.12f);
            // The record dies at the end of this loop pass, so the controller must drop its
            // address first.
            controller.portalMotion = nullptr;
            if (motion.exit >= 0) {
                controller.launchPortalMomentum(p.vel);
                p.fallDamageNegated = true;
                ++out.traversals;
                // Speed along the wall opening's normal, -z: the downward 32 has to come out as
                // horizontal speed.
                out.exitSpeed = glm::dot(p.vel, blue.normal);
            }
            out.everInsideBlocks = out.everInsideBlocks || Physics::boxCollides(carved, AABB::fromFeet(p.pos, p.size));
        }
        out.pos = p.pos;
        return out;
    }

    World w;
    PortalOpening blue, orange;
    PortalArsenal home;
    std::vector<AABB> holes;
};

} // namespace

TEST_F(PortalControllerRepeats, FifteenRunsOfEveryMovesetAndGravityComeOutAlike)
{
    for (const GameMode mode :
         {GameMode::Survival, GameMode::Creative, GameMode::Sol, GameMode::Ultra, GameMode::Terra})
        for (const float gravity : {0.2f, 1.0f, 1.6f}) {
            const TravelOutcome first = travel(mode, gravity);
            EXPECT_EQ(first.traversals, 1) << static_cast<int>(mode) << " " << gravity;
            EXPECT_GE(first.exitSpeed, 31.9f) << static_cast<int>(mode) << " " << gravity;
            EXPECT_FALSE(first.everInsideBlocks) << static_cast<int>(mode) << " " << gravity;
            // The first run is the reference; the 14 after it are compared with exact float
            // equality, because a tolerance would hide a small leftover.
            for (int run = 1; run < 15; ++run) {
                const TravelOutcome again = travel(mode, gravity);
                EXPECT_EQ(again.traversals, first.traversals) << static_cast<int>(mode) << " run " << run;
                EXPECT_EQ(again.exitSpeed, first.exitSpeed) << static_cast<int>(mode) << " run " << run;
                EXPECT_EQ(again.pos, first.pos) << static_cast<int>(mode) << " run " << run;
                EXPECT_FALSE(again.everInsideBlocks) << static_cast<int>(mode) << " run " << run;
            }
        }
}
