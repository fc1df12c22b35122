#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/World.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace tevak2 {

namespace {

// 1500 calls with a 1 ms rest after each: about 1.5 s for the chunk. Under a
// sanitizer generation runs many times slower, and the bound grows with it.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr int kPristineStreamCalls = 30000;
#else
constexpr int kPristineStreamCalls = 1500;
#endif

} // namespace

// A joined client answered with a pristine notice makes the chunk itself from
// the seed: its own streaming must produce terrain under the player.
void testNetDistributedTerrainGeneration()
{
    selftest::describe("net clients generate pristine terrain locally");
    World world;
    {
        ChunkManager cm(world, 13579, static_cast<GenMode>(0), 1, SuperflatConfig{});
        const glm::vec3 pos(0.5f, 80.0f, 0.5f);
        for (int i = 0; i < kPristineStreamCalls && !world.getChunk({0, 0}); ++i) {
            cm.update(pos, 1, 32);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }

        const std::shared_ptr<Chunk> center = world.getChunk({0, 0});
        if (!center)
            std::printf("  distributed terrain diagnostic: %s\n", cm.meshDiag({0, 0}, pos, 1).c_str());
        CHECK(center != nullptr);

        bool hasTerrain = false;
        for (int y = 0; center && y < 256 && !hasTerrain; ++y) {
            for (int z = 0; z < 16 && !hasTerrain; ++z) {
                for (int x = 0; x < 16 && !hasTerrain; ++x)
                    hasTerrain = center->getBlock(x, y, z) != BlockId::Air;
            }
        }
        CHECK(hasTerrain);
    }
}

} // namespace tevak2
