#pragma once

// The Zodazed falls ("zodazed_fall" 344 and "compact_zodazed_fall" 358): the
// state % 6 of a fall is the way its current runs, in kFallFaces order: down,
// up, north, south, west, east. One home for the names, tiles and vectors, so
// the mesher, the held item, the atlas names and the fluid agree.

#include "block/BlockId.h"
#include "block/FaceSteps.h"
#include "block/Tile.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <iterator>

namespace tevak2::ZodazedFlow {

inline constexpr const char* directionName[] = {"Down", "Up", "North", "South", "West", "East"};
static_assert(std::size(directionName) == kFaceCount);

// The block-atlas tiles of each direction: the fall, and the compact fall.
inline constexpr Tile normal[] = {Tile::ZodazedFall,      Tile::ZodazedFallUp,   Tile::ZodazedFallNorth,
                                  Tile::ZodazedFallSouth, Tile::ZodazedFallWest, Tile::ZodazedFallEast};
inline constexpr Tile compact[] = {Tile::CompactZodazedFall,      Tile::CompactZodazedFallUp,
                                   Tile::CompactZodazedFallNorth, Tile::CompactZodazedFallSouth,
                                   Tile::CompactZodazedFallWest,  Tile::CompactZodazedFallEast};
static_assert(std::size(normal) == kFaceCount && std::size(compact) == kFaceCount);

// The tile of a fall block for its state; any block but the compact fall reads
// the normal table.
constexpr uint16_t tile(BlockId id, uint8_t state)
{
    return tileIndex((id == BlockId::CompactZodazedFall ? compact : normal)[state % 6]);
}

// The unit vector of a direction index, taken mod 6.
inline glm::vec3 direction(uint8_t index)
{
    return glm::vec3(faceStep(kFallFaces[index % 6]));
}

} // namespace tevak2::ZodazedFlow
