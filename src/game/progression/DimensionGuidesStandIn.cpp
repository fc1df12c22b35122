// The themed worlds' guide no-op bodies until those guides land.

#include "game/progression/DimensionGuides.h"

namespace tevak2 {

GuideObjective latteGuide(unsigned int, unsigned int)
{
    return {};
}

GuideObjective revavAriGuide(WorldGen&, unsigned int, const glm::vec3&, int, glm::ivec2&)
{
    return {};
}

} // namespace tevak2
