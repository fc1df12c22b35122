// The no-op bodies of the Scatling sea until the sea system lands.

#include "world/themed/ScatlingSystem.h"

namespace tevak2 {

ScatlingSystem::ScatlingSystem(World& world, EntityManager& entities, const WorldGen& gen, uint32_t seed) {}

void ScatlingSystem::tick(double now, float dt, Player& player, Inventory& inventory) {}

void ScatlingSystem::setCampaign(const ScatlingCampaignState& campaign) {}

} // namespace tevak2
