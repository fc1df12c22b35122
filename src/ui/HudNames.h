#pragma once

// Colours and texts the HUD's own panels share.

#include "block/BlockId.h"

#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tevak2 {

// The label colour of an ore in the vein survey.
glm::vec4 oreLabelColor(BlockId block);

// Seconds played as hours, minutes and seconds ("01:02:05"); hours may pass two
// digits, and a negative time reads as none.
std::string fmtPlaytime(float seconds);

// The upper-case name of a biome number; "UNKNOWN" for unused and outside numbers.
std::string biomeName(int biome);
// The upper-case name of a dimension id; "UNKNOWN" for those without one.
std::string dimensionDisplayName(uint8_t dim);
// "SLIM " or "CLASSIC " and the first four hash bytes in upper-case hex.
std::string skinCellText(const std::array<uint8_t, 16>& hash, bool slim);
// "3x STONE, 12x DIRT"; "none" for an empty list.
std::string formatBlockCounts(const std::vector<std::pair<BlockId, int>>& counts);
// The opaque swatch colour of a block: fixed for the common ground blocks,
// hashed from the id for the rest.
glm::vec4 blockThumbColor(BlockId block);

} // namespace tevak2
