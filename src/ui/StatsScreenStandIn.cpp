// No-op bodies of the stats screen until the feature screens land.

#include "ui/StatsScreen.h"

namespace tevak2 {

bool StatsScreen::isOpen() const
{
    return false;
}

void StatsScreen::open() {}

void StatsScreen::close() {}

void StatsScreen::render(HudRenderer& hud, Player& player, const std::string& hint) {}

} // namespace tevak2
