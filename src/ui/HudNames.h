#pragma once

// Colours the HUD's own panels share.

#include "block/BlockId.h"

#include <glm/vec4.hpp>

namespace tevak2 {

// The label colour of an ore in the vein survey.
glm::vec4 oreLabelColor(BlockId block);

} // namespace tevak2
