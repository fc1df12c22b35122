// The winter quest's no-op bodies until the quest lands.

#include "game/progression/WinterQuest.h"

namespace tevak2 {

std::optional<glm::ivec3> WinterQuest::siteAt(const World&, const State&, uint8_t /*stop*/, const glm::vec3& /*near*/)
{
    return std::nullopt;
}

bool WinterQuest::ready(const World&, const glm::ivec3&)
{
    return false;
}

void onWinterQuestStage(uint8_t /*stage*/, bool /*finished*/) {}

bool winterQuestStop(Dimension&, uint8_t /*stop*/, const glm::vec3& /*at*/, Entity* /*by*/, bool /*remote*/)
{
    return false;
}

} // namespace tevak2
