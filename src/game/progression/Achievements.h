#pragma once

// Achievements. Declared with no effect until progression lands.

#include <string>

namespace tevak2 {

void unlockAchievement(int id);
// Whether an unlock shows its toast and chat line.
void setAchievementNotifier(bool enabled);

struct AchievementDef {
    std::string title;
    std::string description;
    int icon = 240; // an item, or the generic tile 240
};
AchievementDef achievementDef(int id);

// The toast of the achievement unlocked last: none while nothing unlocks.
struct AchievementToast {
    int id = -1;
    float timeLeft = 0.0f;
};
AchievementToast achievementToast();

} // namespace tevak2
