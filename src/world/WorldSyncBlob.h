#pragma once

// The world a host hands a guest on joining or travelling: settings, pocket
// genomes and biases, container and vault data. Declared with no effect until
// the world sync lands: the blob is empty and applying one changes nothing.

#include <cstdint>
#include <vector>

namespace tevak2 {

class Dimension;
struct LevelData;

inline std::vector<uint8_t> worldSyncBlobOf(const Dimension&)
{
    return {};
}

// False when the blob could not be applied.
inline bool applyWorldSyncBlob(const std::vector<uint8_t>& blob, LevelData& level)
{
    return false;
}

} // namespace tevak2
