#pragma once

// The chunk record: a chunk's blocks, states and chisels as bytes, kept in the
// region files and sent to a joining client. The region files below the network
// use it too, so it lives beside the chunk rather than with the network records.

#include <cstddef>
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
// The bytes are a record exactly as serializeChunk writes one: version 2 or 3,
// sixteen sections whose runs cover every cell, chisel volumes that decode, and
// nothing after. Readers stepping past damage use it to tell a record from noise;
// examined, when given, receives how many bytes it looked at before it knew.
bool chunkRecordWellFormed(const uint8_t* bytes, size_t size, size_t* examined = nullptr);

} // namespace tevak2
