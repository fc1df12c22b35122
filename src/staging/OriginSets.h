#pragma once

// The small sets that struct-path captures build at the origin: the Jade
// multiblock guide, the decor and workshop rooms, the slab and stairs shapes,
// the climate birds, the oriel with its herd and the newer cast. Main thread only.

namespace tevak2 {

class WorldGen;
struct Session;

// The set that the --struct text names; false when it names none.
bool stageOriginSet(Session& s, const WorldGen& gen);

} // namespace tevak2
