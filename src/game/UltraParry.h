#pragma once

// The game's side of an Ultra parry: which shot in flight a punch catches,
// and sending it back the way the player looks.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

struct Entity;

// The nearest living arrow, projectile or fireball within range that the
// punch's cone catches; -1 for none.
int32_t parryProjectile(const std::vector<Entity>& entities, const glm::vec3& eye, const glm::vec3& look, float range);
// Turns a caught shot along dir at no less than 22 blocks/s and disowns it,
// so it no longer counts as the shot of whoever fired it; false for anything
// that is not a living shot in the list.
bool deflectProjectile(std::vector<Entity>& entities, int32_t index, const glm::vec3& dir);

} // namespace tevak2
