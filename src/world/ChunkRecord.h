#pragma once

// The chunk record: a chunk's blocks, states and chisels as bytes, kept in the
// region files and sent to a joining client. The region files below the network
// use it too, so it lives beside the chunk rather than with the network records.

#include <cstdint>
#include <vector>

namespace tevak2 {

class Chunk;

// No lock is taken: the caller keeps the chunk from being edited meanwhile.
std::vector<uint8_t> serializeChunk(const Chunk& chunk);
// Replaces the chunk's blocks, states and chisels by the record's; does not mark
// it dirty. No lock is taken: the caller owns the chunk privately or holds its
// lock exclusively.
void deserializeChunk(Chunk& chunk, const std::vector<uint8_t>& bytes);

} // namespace tevak2
