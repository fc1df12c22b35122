/*
 * Generates a 7 x 7 square of Jade chunks twice through one generator and compares its count of
 * electric cave solves after each pass. The chunks themselves are thrown away, so an unchanged
 * count shows that the generator reused its own results. Both passes are timed for the printed
 * line, but no check depends on the times.
 */
#include "selftest/JadeChunkStreamingChecks.h"

#include "selftest/SelfTest.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace tevak2 {

namespace {

void jadeStreamPass(const WorldGen& gen)
{
    for (int z = -3; z <= 3; ++z)
        for (int x = -3; x <= 3; ++x) {
            // Each chunk dies at the end of its step, so the second pass starts from blank chunks.
            auto c = std::make_unique<Chunk>(ChunkPos{x, z});
            gen.generateChunk(*c);
        }
}

} // namespace

void checkJadeChunkStreaming()
{
    using JadeStreamClock = std::chrono::steady_clock;
    auto gen = std::make_unique<WorldGen>(1582633121u, GenMode::Jade, SuperflatConfig{});
    const JadeStreamClock::time_point t0 = JadeStreamClock::now();
    jadeStreamPass(*gen);
    const uint64_t firstSolves = gen->debugJadeElectricSolveCount();
    const JadeStreamClock::time_point t1 = JadeStreamClock::now();
    jadeStreamPass(*gen);
    const uint64_t secondSolves = gen->debugJadeElectricSolveCount();
    const JadeStreamClock::time_point t2 = JadeStreamClock::now();
    const auto ms = [](JadeStreamClock::duration d) {
        return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count()) / 1e6;
    };
    std::printf("[selftest] Jade 7x7 chunks: first %.2f ms, repeat %.2f ms, cave solves %llu\n", ms(t1 - t0),
                ms(t2 - t1), static_cast<unsigned long long>(firstSolves));
    // Without this, a square with no caves would satisfy the equality below as 0 == 0.
    CHECK(firstSolves > 0);
    CHECK(firstSolves <= 64);
    CHECK(secondSolves == firstSolves);
}

} // namespace tevak2
