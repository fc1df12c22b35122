// The no-op bodies of the disasters' force fields until world dynamics land.

#include "world/dynamics/Cataclysm.h"

namespace tevak2 {

CataclysmSample sampleCataclysmForce(const CataclysmForce& force, const glm::vec3& point, float weight)
{
    return {};
}

} // namespace tevak2
