#pragma once

// The chunk record: a chunk's blocks, states and chisels as bytes, kept in the
// region files and sent to a joining client. The region files below the network
// use it too, so it lives beside the chunk rather than with the network records.

// The record's writer and reader are RegionManager::serializeChunk and
// RegionManager::deserializeChunk.

#include "world/RegionManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tevak2 {

// The bytes are a record exactly as serializeChunk writes one: version 2 or 3,
// sixteen sections whose runs cover every cell, chisel volumes that decode, and
// nothing after. Readers stepping past damage use it to tell a record from noise;
// examined, when given, receives how many bytes it looked at before it knew.
bool chunkRecordWellFormed(const uint8_t* bytes, size_t size, size_t* examined = nullptr);

} // namespace tevak2
