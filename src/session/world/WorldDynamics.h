#pragma once

// The client's half of the active dimension's step, around the world's
// (server/DimensionDynamics.h): the camera shake, the ambient particles and the
// engine loop.

#include <vector>

namespace tevak2 {

class Dimension;
struct ClientWorldRefs;
struct TornadoState;

// Before the world's step of the active dimension: the camera shake starts from the input's and
// stale remote players go.
void beforeActiveDimension(ClientWorldRefs& s);
// After it: the ambient effects of the frame's tornadoes, drains and openings,
// the particles and bullet holes age, and the engine loop stops once idle.
void afterActiveDimension(ClientWorldRefs& s, Dimension& d, const std::vector<TornadoState>& tornadoes);

} // namespace tevak2
