// No-op bodies of the crafting viewer until the crafting screens land.

#include "ui/CraftingViewerScreen.h"

namespace tevak2 {

void CraftingViewerScreen::open() {}

void CraftingViewerScreen::openTierViewer() {}

bool CraftingViewerScreen::isOpen() const
{
    return false;
}

void CraftingViewerScreen::close() {}

int CraftingViewerScreen::update(Input& input, GLFWwindow* window)
{
    return 0;
}

void CraftingViewerScreen::page(int delta) {}

void CraftingViewerScreen::render(HudRenderer& hud, const Texture& items) {}

} // namespace tevak2
