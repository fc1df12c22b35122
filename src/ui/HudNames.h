#pragma once

// Colours and texts the HUD's own panels share.

#include "block/BlockId.h"

#include <glm/vec4.hpp>

#include <string>

namespace tevak2 {

// The label colour of an ore in the vein survey.
glm::vec4 oreLabelColor(BlockId block);

// Seconds played as hours, minutes and seconds ("01:02:05"); hours may pass two
// digits, and a negative time reads as none.
std::string fmtPlaytime(float seconds);

} // namespace tevak2
