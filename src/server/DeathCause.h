#pragma once

// The line a death prints: what most likely took the last of the player's
// health, read from the body and the creatures around it at the moment of
// death. Main thread only.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

struct Entity;
struct Player;
enum class EntityType : uint8_t;

// The kind that dealt a blow at source: the living mob nearest it within
// reach, or the mob whose shot lies there; COUNT when there is none.
EntityType strikerAt(const std::vector<Entity>& list, const glm::vec3& source);

// "[DEATH] ..." for the hurt that took the last health when it names itself
// (a fall, drowning, fire, lava, a starfall pulse); otherwise in this order of
// causes: no air left, burning, a mob at the body, hunger at zero, a poison or
// curse, else a plain death.
std::string deathCauseLine(const Player& p, const std::vector<Entity>& nearby);

} // namespace tevak2
