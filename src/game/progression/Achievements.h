#pragma once

// The achievement table, the unlocked set over two words of the level, and the
// one unlock hook every part of the game calls.

#include <cstdint>
#include <functional>
#include <string>

namespace tevak2 {

enum class AchievementId : uint8_t {
    RevavAriGun = 0,
    BreakingGround = 1,
    Timber = 2,
    FirstBlood = 10,
    TheSecond = 15,
    UltimateGoal = 30,
    SecondSight = 35,
    SecondDepth = 42,
    Firestarter = 44,
    StormChaser = 45,
    SolRun = 49,
    Exit7A = 64,
};

inline constexpr int kAchievementTotal = 65;
inline constexpr uint16_t kAchievementNoTile = 240;

struct AchievementDef {
    const char* title = "";
    const char* description = "";
    uint16_t iconItem = 0;
    uint16_t iconTile = kAchievementNoTile;
};

// No bounds check: ids run 0 to 64.
const AchievementDef& achievementDef(int id);
inline const AchievementDef& achievementDef(AchievementId id)
{
    return achievementDef(static_cast<int>(id));
}

bool hasAchievement(uint64_t bits, AchievementId id);
bool hasAchievement(uint64_t bits, uint64_t bitsHigh, AchievementId id);
// "IT'S-A ME" (49) is never counted.
int achievementsUnlocked(uint64_t bits);
int achievementsUnlocked(uint64_t bits, uint64_t bitsHigh);

// "[ACHIEVEMENT] TITLE - description"
std::string achievementChatLine(int id);

// What the unlock hook writes to and announces through; the main loop binds its
// world's words, chat, sound and window clock for the length of a run.
struct AchievementWorld {
    uint64_t* bits = nullptr;
    uint64_t* bitsHigh = nullptr;
    std::function<void(const std::string&)> chat;
    std::function<void()> sound;
    std::function<double()> clock;
};
void bindAchievementWorld(AchievementWorld world);
void unbindAchievementWorld();

// Binds for the life of the guard.
class AchievementBinding {
public:
    explicit AchievementBinding(AchievementWorld world) { bindAchievementWorld(std::move(world)); }
    ~AchievementBinding() { unbindAchievementWorld(); }
    AchievementBinding(const AchievementBinding&) = delete;
    AchievementBinding& operator=(const AchievementBinding&) = delete;
};

// The unlock hook: once per world, and nothing while the setting is off or no
// world is bound.
void unlockAchievement(int id);
// The "Achievements" setting.
void setAchievementNotifier(bool enabled);

inline constexpr double kAchievementToastSeconds = 5.5;

// The toast of the achievement unlocked last: id -1 while nothing unlocked.
struct AchievementToast {
    int id = -1;
    float timeLeft = 0.0f;
};
AchievementToast achievementToast();

} // namespace tevak2
