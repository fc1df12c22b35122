#pragma once

// The host's snapshot of what moves in a dimension, and the client's reading of
// a received tornado with every field a damaged or hostile packet could make
// harmful put back in range. Main thread only.

#include "net/MobState.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <vector>

namespace tevak2 {

class Dimension;
struct Entity;
struct TornadoState;

// Every entity type below 157 is replicated but the props and primed explosives.
bool replicatedType(uint8_t type);
// The surface code of a normal: 1/2 along +x/-x, 5/6 along +z/-z, 0/3 up/down.
uint8_t surfaceCode(const glm::vec3& n);
net::MobState mobStateOf(const Entity& e, DimId dim);

// The chosen snapshot of the dimension's entities around the focus positions.
std::vector<net::MobState> collectReplicatedMobs(Dimension& d, DimId dim, const std::vector<glm::vec3>& focus);

TornadoState fromNetTornado(const net::TornadoState& t);

} // namespace tevak2
