#pragma once

// The villager trade screen. Declared with no effect until the feature
// screens land: it never opens.

#include <glm/vec2.hpp>

#include <cstdint>

namespace tevak2 {

class HudRenderer;
class Inventory;
class Texture;

class VillagerTradeScreen {
public:
    // One pass of the open screen; true when a trade completed.
    bool update(glm::vec2 pointer, glm::vec2 screen, bool leftClick, Inventory& inventory);
    bool isOpen() const;
    // Opens the trades of one villager (its family id, else its net id) at the
    // village's reputation and prosperity.
    void open(uint32_t villager, int32_t reputation, int32_t prosperity);
    void close();
    // The village project of the screen's villager, -1 for none.
    int32_t project() const;
    void render(HudRenderer& hud, const Texture& items);
};

} // namespace tevak2
