#pragma once

// The tick that reloads chunks of the active world. Declared with no effect
// until the chunk reload lands.

namespace tevak2 {

struct Session;

void chunkReloadTick(Session&, double now);

} // namespace tevak2
