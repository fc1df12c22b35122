// No-op bodies of the villager trade screen until the feature screens land.

#include "ui/VillagerTradeScreen.h"

namespace tevak2 {

bool VillagerTradeScreen::update(glm::vec2 pointer, glm::vec2 screen, bool leftClick, Inventory& inventory)
{
    return false;
}

bool VillagerTradeScreen::isOpen() const
{
    return false;
}

void VillagerTradeScreen::open(uint32_t villager, int32_t reputation, int32_t prosperity) {}

void VillagerTradeScreen::close() {}

int32_t VillagerTradeScreen::project() const
{
    return -1;
}

void VillagerTradeScreen::render(HudRenderer& hud, const Texture& items) {}

} // namespace tevak2
