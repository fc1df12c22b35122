#pragma once

// The client's half of the active dimension's step, around the world's
// (server/DimensionDynamics.h): a joined game's forces from its host's storms,
// the camera shake, the ambient particles and the engine loop.

namespace tevak2 {

struct Session;

void activeDimensionDynamics(Session& s);

} // namespace tevak2
