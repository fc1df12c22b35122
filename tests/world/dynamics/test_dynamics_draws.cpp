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
