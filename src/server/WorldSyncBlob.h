#pragma once

// What the host sends a guest of its dimension beyond the chunks when the guest
// arrives. Main thread only.

#include <cstdint>
#include <vector>

namespace tevak2 {

class Dimension;

// The blob for one dimension: its seed, the pocket's genome inputs, no chunk
// records, every container and every grave.
std::vector<uint8_t> worldSyncBlobOf(const Dimension& d);

} // namespace tevak2
