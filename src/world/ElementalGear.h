#pragma once

// Elemental gear of the dungeon runs. Declared with no effect until elemental
// gear lands: no item counts as an elemental tool and area sizes stay put.

#include <cstdint>

namespace tevak2 {

class ElementalGear {
public:
    static bool isElementalTool(uint16_t item) { return false; }
    static int32_t stepAoeSize(int32_t size, int32_t step) { return size; }
};

} // namespace tevak2
