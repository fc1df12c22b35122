/*
 * Runs the same 49 chunk positions through one Jade generator twice, reading its solve count after
 * each run. Equal counts mean the second run added no solves. The order matters: each count must
 * be read before the next run starts, or the two runs could not be told apart.
 */
#include "selftest/JadeStreamingChecks.h"

#include "selftest/SelfTest.h"

#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace tevak2 {

namespace {

void generateJadeSquare(const WorldGen& gen)
{
    // Both bounds are inclusive, giving 7 x 7 = 49 chunks.
    for (int z = -3; z <= 3; ++z)
        for (int x = -3; x <= 3; ++x) {
            auto chunk = std::make_unique<Chunk>(ChunkPos{x, z});
            gen.generateChunk(*chunk);
        }
}

} // namespace

void checkJadeChunkStreaming()
{
    auto gen = std::make_unique<WorldGen>(1582633121u, GenMode::Jade);
    const auto firstStart = std::chrono::steady_clock::now();
    generateJadeSquare(*gen);
    const unsigned long long firstSolves = gen->debugJadeElectricSolveCount();
    const auto secondStart = std::chrono::steady_clock::now();
    generateJadeSquare(*gen);
    const unsigned long long secondSolves = gen->debugJadeElectricSolveCount();
    const auto end = std::chrono::steady_clock::now();
    std::printf("[selftest] Jade 7x7 chunks: first %.2f ms, repeat %.2f ms, cave solves %llu\n",
                std::chrono::duration<double, std::milli>(secondStart - firstStart).count(),
                std::chrono::duration<double, std::milli>(end - secondStart).count(), firstSolves);
    CHECK(firstSolves > 0);
    // The limit covers the whole square: one solve per chunk, 49, passes, while two per chunk, 98,
    // fails.
    CHECK(firstSolves <= 64);
    CHECK(secondSolves == firstSolves);
}

} // namespace tevak2
