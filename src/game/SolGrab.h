#pragma once

// Which creature a Sol grab takes: how far and how squarely it must be aimed
// at, and how long each kind tolerates being carried.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace tevak2 {

enum class EntityType : uint8_t;

// Seconds a kind puts up with being carried: 5 for bosses, 30 for hostile
// creatures, 0 (no limit) for the rest.
float mobGrabHoldSeconds(EntityType type);
// Birds are caught from further away and in a wider cone.
float mobGrabReach(EntityType type, float reach);
float mobGrabAimCos(EntityType type);
// What the chat says when the kind is taken up; empty for one carried without limit.
std::string solGrabLine(EntityType type);
// The distance from the chest to the creature's middle; negative when it is
// beyond reach or off the horizontal aim.
float grabTargetDistance(const glm::vec3& chest, const glm::vec3& dir, const glm::vec3& feet, const glm::vec3& size,
                         float reach, float aimCos = 0.64f);

} // namespace tevak2
