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
    StoneAge = 3,
    ArmedAndDangerous = 4,
    Crafty = 5,
    IronAge = 6,
    Diamonds = 7,
    SuitedUp = 8,
    NighUntouchable = 9,
    FirstBlood = 10,
    GurgleSlayer = 11,
    BonAppetit = 12,
    GameOver = 13,
    TerribleFate = 14,
    TheSecond = 15,
    RevavAriTravel = 16,
    RadiationSickness = 17,
    GoingCritical = 18,
    BlankRoom = 19,
    WheelsOnTheBus = 20,
    SticksAndStones = 21,
    GoneFishing = 22,
    LanParty = 23,
    PocketCartographer = 24,
    SiliconIsland = 25,
    AcidRainHoliday = 26,
    BigRedHat = 27,
    RiverRunner = 28,
    Sixfold = 29,
    UltimateGoal = 30,
    ReadyForAnything = 31,
    Starstruck = 32,
    LevitationWalk = 33,
    FinalHand = 34,
    SecondSight = 35,
    VoidBotanist = 36,
    Stargazer = 37,
    LibraryCard = 38,
    Bridgewalker = 39,
    RoyalTreasure = 40,
    AirSealed = 41,
    SecondDepth = 42,
    StayInCharacter = 43,
    Firestarter = 44,
    StormChaser = 45,
    IceToMeetYou = 46,
    ThisIsFine = 47,
    MakesMeGag = 48,
    SolRun = 49,
    TopSpeed = 50,
    ExtraLife = 51,
    OnTheGrid = 52,
    CrackedIt = 53,
    SkateOrDie = 54,
    GrandTheftCar = 55,
    LockAndLoad = 56,
    Jadebound = 57,
    NylonHillclimber = 58,
    JadeCityExplorer = 59,
    OreSurveyor = 60,
    DungeonDelver = 61,
    Gatewright = 62,
    GoldwoodArtisan = 63,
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
