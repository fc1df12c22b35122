#pragma once

// The flora sweep: visits the loaded chunks around the players one at a time,
// each once per kSweepSeconds whatever the frame rate, so turf spreads and
// decays, plants that lost their footing pop, bare grass slowly regrows cover,
// and crops and saplings grow. It only reads the world; its changes go to a
// Flora::TickOutput the game applies. Main thread only.

#include "world/ChunkPos.h"
#include "world/dynamics/Flora.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tevak2 {

class Chunk;

class FloraSystem {
public:
    static constexpr float kSweepSeconds = 7.0f;
    static constexpr int kMaxChunksPerTick = 6;

    uint32_t rng = 0x51F10A17u; // xorshift32; each random decision takes one step
    std::vector<ChunkPos> queue; // the chunks of the current sweep, shuffled
    size_t cursor = 0;           // the next chunk of queue
    float credit = 0.0f;         // fractional chunk budget carried between ticks, at most 6

    // The owner's starting state for a world seed.
    static uint32_t seedFor(uint32_t worldSeed);

    void tick(const World& world, const std::vector<ChunkPos>& anchors, int radius, float dt,
              const Flora::BiomeAt& biomeAt, Flora::TickOutput& out);
    // One chunk's surface band now; also forces a pass.
    void sweepChunk(const World& world, const Chunk& chunk, const Flora::BiomeAt& biomeAt, Flora::TickOutput& out);
    // The rules for one cell at chunk-local x, z.
    void visit(const World& world, const Chunk& chunk, int lx, int y, int lz, BlockId block,
               const Flora::BiomeAt& biomeAt, Flora::TickOutput& out);
    size_t queued() const { return queue.size() - cursor; }

private:
    uint32_t step();
    void rebuild(const std::vector<ChunkPos>& anchors, int radius);
    void visitGrowing(const World& world, const glm::ivec3& cell, BlockId block, Flora::TickOutput& out);
    void visitPlant(const World& world, const glm::ivec3& cell, BlockId block, Flora::TickOutput& out);
    void visitTurf(const World& world, const glm::ivec3& cell, BlockId block, const Flora::BiomeAt& biomeAt,
                   Flora::TickOutput& out);
};

} // namespace tevak2
