#pragma once

// The crafting viewer. Declared with no effect until the crafting screens land:
// it never opens.

struct GLFWwindow;

namespace tevak2 {

class HudRenderer;
struct Input;
class Texture;

class CraftingViewerScreen {
public:
    void open();
    // Opens on the block and tool page instead of the recipes.
    void openTierViewer();
    bool isOpen() const;
    void close();
    // Bit 0: the step sound; bit 1: the close sound.
    int update(Input& input, GLFWwindow* window);
    void page(int delta);
    void render(HudRenderer& hud, const Texture& items);
};

} // namespace tevak2
