/*
 * Refuses every travel by returning false, leaving session and player untouched.
 */
#include "main/DimensionTravel.h"

namespace tevak2 {

bool travelToDimension(Session&, DimId, const glm::vec3&, bool, int32_t, bool)
{
    return false;
}

} // namespace tevak2
