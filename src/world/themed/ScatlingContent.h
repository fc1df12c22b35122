#pragma once

#include <cstdint>

namespace tevak2 {

enum class Biome : uint8_t;

// Content of the Scatling world (GenMode::Poop).
namespace ScatlingContent {

// The biome of a column of the Scatling world; pure.
Biome biomeAt(uint32_t seed, int x, int z);

} // namespace ScatlingContent
} // namespace tevak2
