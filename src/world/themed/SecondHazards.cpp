#include "world/themed/SecondContent.h"

namespace tevak2::SecondContent {

// The zones and features the hazards belong to are not placed yet.
HazardSample hazardAt(uint32_t, const glm::vec3&)
{
    return {};
}

} // namespace tevak2::SecondContent
