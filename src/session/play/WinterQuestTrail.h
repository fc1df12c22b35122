#pragma once

// The local player's trail use of the winter quest's clues and characters: a
// joined game asks the host, else the world takes it. Main thread only.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct WorldSession;

namespace net {
class Client;
}

// The use of a clue block at cell, or of Winter or the lost pet (entity: its
// id); true when the use was taken. A joined game's client asks its host.
bool useWinterStop(WorldSession& w, net::Client* client, uint8_t stop, const glm::ivec3& cell, uint32_t entity);

} // namespace tevak2
