// No-op bodies of the cat creator until the feature screens land.

#include "ui/CatCreatorScreen.h"

namespace tevak2 {

bool CatCreatorScreen::isOpen() const
{
    return false;
}

void CatCreatorScreen::open(const ItemStack& held, Inventory& inventory) {}

void CatCreatorScreen::close() {}

int CatCreatorScreen::update(Input& input, GLFWwindow* window, glm::vec2 pointer, glm::vec2 screenSize)
{
    return 0;
}

void CatCreatorScreen::render(HudRenderer& hud, const Texture& items) {}

} // namespace tevak2
