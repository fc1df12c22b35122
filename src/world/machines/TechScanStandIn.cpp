// The no-op bodies of the tech scanner until the machines land.

#include "world/machines/TechScan.h"

namespace tevak2 {

std::vector<TechScanNode> TechScan::scan(const World&, const ContainerStore&, const glm::ivec3& /*player*/,
                                         const glm::ivec3& /*target*/)
{
    return {};
}

bool TechScan::isTechBlock(BlockId) { return false; }

TechScan::BoreResult TechScan::bore(const World&, const glm::ivec3&) { return {}; }

std::vector<glm::ivec3> TechScan::reservoirBlob(const World&, const glm::ivec3&, int /*limit*/) { return {}; }

bool TechScan::isTechItem(int /*item*/) { return false; }

glm::vec4 TechScan::nodeColor(const TechScanNode&) { return glm::vec4(1.0f); }

} // namespace tevak2
