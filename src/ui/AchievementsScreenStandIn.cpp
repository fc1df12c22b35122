// No-op bodies of the achievements screen until the feature screens land.

#include "ui/AchievementsScreen.h"

namespace tevak2 {

bool AchievementsScreen::isOpen() const
{
    return false;
}

void AchievementsScreen::open(int32_t page) {}

void AchievementsScreen::close() {}

void AchievementsScreen::previousPage() {}

void AchievementsScreen::nextPage() {}

void AchievementsScreen::render(HudRenderer& hud, const Texture& blocks, uint64_t bits, uint64_t bitsHigh,
                                const std::string& hint)
{
}

} // namespace tevak2
