#pragma once

// The cat creator. Declared with no effect until the feature screens land:
// it never opens.

#include <glm/vec2.hpp>

struct GLFWwindow;

namespace tevak2 {

class Inventory;
struct Input;
struct ItemStack;
class HudRenderer;
class Texture;

class CatCreatorScreen {
public:
    bool isOpen() const;
    // Opens on the held stack and the inventory; it never opens until the cats land.
    void open(const ItemStack& held, Inventory& inventory);
    void close();
    // One pass of the screen's input; bit 0 a tick, bit 1 the closing chime.
    int update(Input& input, GLFWwindow* window, glm::vec2 pointer, glm::vec2 screenSize);
    void render(HudRenderer& hud, const Texture& items);
};

} // namespace tevak2
