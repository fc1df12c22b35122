// The no-op body of the sewer pipe network until it lands.

#include "session/sim/PipeNetwork.h"

namespace tevak2 {

PipeDestination pipeNetworkDestination(Dimension* dimension, const LevelData& level, const glm::vec3& from)
{
    return {};
}

} // namespace tevak2
