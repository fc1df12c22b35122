#include "block/BlockRegistry.h"
#include "world/World.h"
#include "world/dynamics/BlastPhysics.h"
#include "world/dynamics/Weather.h"

#include <gtest/gtest.h>

using namespace tevak2;

// The weather's draws are the xorshift32 stream (13, 17, 5) of its state,
// each the low 16 bits over 65535.
TEST(Weather, DrawsFollowTheXorshiftStream)
{
    Weather w;
    w.rng = 1;
    const uint32_t low[] = {8225, 1537, 43205, 39247};
    for (uint32_t expected : low)
        EXPECT_FLOAT_EQ(w.frand(), static_cast<float>(expected) / 65535.0f);
    EXPECT_EQ(w.rng, 307599695u);
}

// A body in the open is fully exposed to a blast, also when the blast goes off
// at the very middle of its box.
TEST(BlastPhysics, ABodyInTheOpenIsFullyExposed)
{
    BlockRegistry::init();
    World w;
    w.setBlock(0, 40, 0, BlockId::Stone); // loads the chunk
    const glm::vec3 centres[] = {{0.5f, 64.5f, 0.5f}, {3.0f, 64.5f, 0.5f}};
    for (const glm::vec3& body : centres) {
        const glm::vec3 half(0.3f, 0.9f, 0.3f);
        EXPECT_FLOAT_EQ(BlastPhysics::exposure(w, {0.5f, 64.5f, 0.5f}, body - half, body + half), 1.0f) << body.x;
    }
}

// A sight line exactly along a cell edge steps through the cell above before
// the cell beside: an x and y crossing at the same distance takes y first.
TEST(BlastPhysics, ASightLineAlongAnEdgeStepsUpFirst)
{
    BlockRegistry::init();
    struct Case {
        glm::ivec3 stone;
        float exposure;
    };
    const Case cases[] = {{{0, 65, 0}, 0.0f}, {{1, 64, 0}, 1.0f}, {{0, 63, 0}, 1.0f}};
    const glm::vec3 point(1.5f, 65.5f, 0.5f);
    for (const Case& c : cases) {
        World w;
        w.setBlock(c.stone.x, c.stone.y, c.stone.z, BlockId::Stone);
        EXPECT_FLOAT_EQ(BlastPhysics::exposure(w, {0.5f, 64.5f, 0.5f}, point, point), c.exposure)
            << c.stone.x << "," << c.stone.y;
    }
}
