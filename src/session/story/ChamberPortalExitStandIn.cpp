// The chamber exit's no-op body until the test chambers land.

#include "session/story/ChamberPortalExit.h"

namespace tevak2 {

void setChamberLastPortalExit(const glm::vec3& /*feet*/) {}

} // namespace tevak2
