#pragma once

// Which mobs fit into one snapshot: mobs carrying items first, then fair passes
// that give every focus position its nearest dropped item in turn (up to a
// quarter of the budget), then its nearest mob, then the same for the other
// dropped items, storm debris last, each class within its budget. Any thread.

#include "net/MobState.h"

#include <vector>

namespace tevak2::net {

std::vector<MobState> selectReplicatedMobs(const std::vector<MobState>& mobs, const std::vector<glm::vec3>& focus);
// Without focus: the first mobs of each class in list order.
std::vector<MobState> selectReplicatedMobs(const std::vector<MobState>& mobs);

} // namespace tevak2::net
