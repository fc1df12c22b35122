#pragma once

// The pocket gun's tuning wheel. Declared with no effect until the pocket
// worlds land: it never opens.

#include <glm/vec2.hpp>

#include "game/JorvSample.h"

#include <cstdint>
#include <vector>

namespace tevak2 {

class Inventory;

// 1 take, 2 remove, 3 clear; entry: the wheel's entry index.
struct JorvWheelResult {
    int32_t action = 0;
    int32_t entry = -1;
    bool closed = false;
};

class JorvTuningWheel {
public:
    bool isOpen() const { return false; }
    void open(const std::vector<JorvSample>& samples, Inventory& inventory, double now) {}
    void close() {}
    JorvWheelResult update(bool leftClick, bool rightClick, bool held, bool pressed, glm::vec2 pointer,
                           glm::vec2 screen, double now)
    {
        return {};
    }
};

} // namespace tevak2
