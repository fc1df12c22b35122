#pragma once

// The tech scanner's findings as the world pass shows them. Declared with no
// effect until the machines land: the scanner is never active.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

struct TechScanNode {
    glm::ivec3 cell{0};
    uint8_t kind = 0;
    bool flag = false;
    int32_t count = 0;
    int32_t capacity = 0;
};

struct TechScanState {
    bool active = false;
    std::vector<TechScanNode> nodes;
    std::vector<glm::ivec3> firstCells;  // shown as nodes of kind 4
    std::vector<glm::ivec3> secondCells; // shown as nodes of kind 3
};

namespace TechScan {
inline glm::vec4 nodeColor(const TechScanNode&)
{
    return glm::vec4(1.0f);
}
} // namespace TechScan

} // namespace tevak2
