// The kill rewards' no-op body until they land.

#include "game/progression/MobKillProgress.h"

namespace tevak2 {

void handleMobKill(EntityType, const glm::vec3&, int) {}

} // namespace tevak2
