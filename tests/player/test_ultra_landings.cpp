// Which Ultra landings are safe: a plain fall hurts, while a fall into water, a dash or a slam
// does not.

#include "block/BlockRegistry.h"
#include "entity/Player.h"
#include "player/UltraMoveset.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace tevak2 {
namespace {

TEST(UltraLandings, EachWayOfComingDownIsSafeOrNotAsItShouldBe)
{
    BlockRegistry::init();
    World world;
    auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            for (int y = 56; y <= 63; ++y)
                chunk->setBlock(x, y, z, BlockId::Stone);
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 4; ++x)
            for (int y = 64; y <= 65; ++y)
                chunk->setBlock(x, y, z, BlockId::Water);
    chunk->setState(Chunk::State::Stitched);
    world.insertChunk(chunk);

    struct Case {
        const char* what;
        bool water;  // over the pool in the corner
        bool slam;   // crouch pressed high in the air
        bool dash;   // dash pressed just above the ground
        bool safe;
    };
    const Case cases[] = {
        {"plain fall", false, false, false, false},
        {"into water", true, false, false, true},
        {"slam", false, true, false, true},
        {"dash", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player p;
        p.mode = GameMode::Ultra;
        p.pos = c.water ? glm::vec3(1.5f, 72.0f, 1.5f) : glm::vec3(8.5f, 72.0f, 8.5f);
        p.onGround = false;
        p.refreshBodyShape();
        UltraMoveset u;
        u.onGround = false;
        u.peakY = p.pos.y;
        UltraStepOut landing;
        for (int i = 0; i < 300 && !landing.landed; ++i) {
            UltraInput in;
            in.move = c.dash ? glm::vec2(0.0f, 1.0f) : glm::vec2(0.0f);
            in.crouchPressed = in.crouchHeld = c.slam && i == 2;
            in.dashPressed = c.dash && p.pos.y < 65.0f && p.vel.y < 0.0f && u.action != UltraAction::Dash;
            landing = u.update(p, world, in, 1.0f / 60.0f, 30.0f);
        }
        ASSERT_TRUE(landing.landed);
        if (!c.water) { // water takes the fall as the body enters it
            EXPECT_GT(landing.fallDistance, 3.5f);
        }
        EXPECT_EQ(landing.landSafe, c.safe) << ultraActionName(u.action);
    }
}

} // namespace
} // namespace tevak2
