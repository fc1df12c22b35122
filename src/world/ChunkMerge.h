#pragma once

// Two saves of one chunk put together over the terrain both began from, so a
// world that went back and forth between builds keeps what each changed.

#include <cstdint>
#include <vector>

namespace tevak2 {

class Chunk;

struct ChunkMerge {
    std::vector<uint8_t> record; // the chunk record of the merged chunk
    // The terrain with the earlier save's value in each cell both changed
    // differently; empty when none did.
    std::vector<uint8_t> setAside;
    int conflicts = 0; // cells both saves changed, each in its own way
};

// A cell (block, state and carved volume) that only one save changed from
// base takes that change; one both changed alike takes it; one both changed
// differently keeps the later save's value and sets the earlier's aside over
// ground (base when none is given: the terrain). No lock is taken: the chunks
// are the caller's own.
ChunkMerge mergeChunkSaves(const Chunk& base, const std::vector<uint8_t>& earlier, const std::vector<uint8_t>& later,
                           const Chunk* ground = nullptr);

// The cells of a set-aside record that differ from the terrain: what putting it
// back would change.
int cellsApartFrom(const Chunk& base, const std::vector<uint8_t>& record);

} // namespace tevak2
