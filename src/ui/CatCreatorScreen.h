#pragma once

// The cat creator block's panel: load one yarn block into the block's slot,
// type a hologram colour, pick a combat style and submit. Creating the cat is
// the caller's callback; the screen only moves yarn and edits its own fields.

#include "ui/TextEdit.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <string>

struct GLFWwindow;

namespace tevak2 {

class Inventory;
struct Input;
struct ItemStack;
class HudRenderer;
class Texture;

class CatCreatorScreen {
public:
    // Colour 0xRRGGBBFF and whether the cat fights at range; true when created.
    using CreateCat = std::function<bool(uint32_t colour, bool ranged)>;

    bool active = false;
    uint8_t combatStyle = 0; // 0 melee, 1 ranged
    bool colorFocused = false;
    ItemStack* slot = nullptr;       // the block's slot, not owned
    Inventory* inventory = nullptr;  // not owned
    CreateCat onCreate;
    std::string colorText = "#66F7FF";
    TextEdit colorEdit{7, 7};
    std::string message;

    bool isOpen() const { return active; }
    void open(ItemStack* blockSlot, Inventory* playerInventory, CreateCat create);
    void close();
    // Six hex digits, optionally after one '#'; out is left alone on failure.
    static bool parseHexColor(const std::string& text, uint32_t& out);
    // Bit 0: typed characters or a yarn box click; bit 1: characters removed or edited.
    int update(Input& input, GLFWwindow* window, glm::vec2 mouse, glm::vec2 hudSize);
    void render(HudRenderer& hud, const Texture& items) const;
};

} // namespace tevak2
