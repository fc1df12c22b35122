#pragma once

// The text form of a superflat world's layers, bottom first:
// "bedrock:1,dirt:3,grass:1".

#include "world/gen/WorldGen.h"

#include <string>
#include <vector>

namespace tevak2 {

// Never fails: unknown, non-block or empty entries are skipped, layers stop at
// 256, and no layer at all gives the default layers. A biome of 66 or more is 2.
SuperflatConfig parseSuperflatConfig(const std::string& text, int biome);

std::string serializeSuperflatLayers(const std::vector<SuperflatLayer>& layers);

} // namespace tevak2
