#pragma once

// The tech scanner and its findings as the world pass shows them. Declared
// with no effect until the machines land: the scanner is never active and no
// item counts as technology yet.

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

class TechScan {
public:
    // Takes the item id as an int; false for no item and retired items.
    static bool isTechItem(int /*item*/) { return false; }
    static glm::vec4 nodeColor(const TechScanNode&) { return glm::vec4(1.0f); }
};

} // namespace tevak2
