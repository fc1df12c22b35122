#pragma once

// The pocket gun's tuning wheel. Declared with no effect until the pocket
// worlds land: it never opens.

#include <glm/vec2.hpp>

#include "game/portalguns/JorvSample.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class HudRenderer;
class Inventory;
class Texture;

// 1 take, 2 remove, 3 clear; entry: the wheel's entry index.
struct JorvWheelResult {
    int32_t action = 0;
    int32_t entry = -1;
    bool closed = false;
};

class JorvTuningWheel {
public:
    // One sector: an inventory block not yet sampled, or a sample of the gun.
    struct Entry {
        bool fromInventory = false;
        int sample = -1; // index into the gun's samples; -1 for inventory entries
        uint16_t block = 0;
        uint8_t weight = 0;
        std::string label;
    };

    int hovered = -1; // the entry under the pointer, -1 none, -2 the centre

    bool isOpen() const;
    void open(const std::vector<JorvSample>& samples, Inventory& inventory, double now);
    void close();
    JorvWheelResult update(bool leftClick, bool rightClick, bool held, bool pressed, glm::vec2 pointer,
                           glm::vec2 screen, double now);
    const std::vector<Entry>& entries() const { return m_entries; }
    void render(HudRenderer& hud, const Texture& items, const std::string& tuning, const std::string& hover);

private:
    std::vector<Entry> m_entries;
};

} // namespace tevak2
