// The achievements' no-op bodies until progression lands.

#include "game/progression/Achievements.h"

namespace tevak2 {

void unlockAchievement(int id) {}

void setAchievementNotifier(bool enabled) {}

AchievementDef achievementDef(int id)
{
    return {};
}

AchievementToast achievementToast()
{
    return {};
}

} // namespace tevak2
