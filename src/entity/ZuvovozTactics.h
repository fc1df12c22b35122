#pragma once

// The odd-card boss's first phase: it mirrors the player's stats and picks
// one of eight tactics from the situation (pure functions); the shared brain
// frame hands the boss over to EntityManager::tickZuvovozPhaseOne.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class EntityManager;
struct Entity;
struct Player;

enum class ZuvovozTactic : uint8_t {
    Sword = 0,
    Shotgun = 1,
    Flank = 2,
    Cover = 3,
    Trap = 4,
    Breach = 5,
    Pillar = 6,
    Drive = 7,
};

struct ZuvovozStats {
    float maxHealth = 20.0f;
    float sprintSpeed = 5.94f; // blocks per second
    float attackMultiplier = 1.0f;
    float miningMultiplier = 1.0f;
    int32_t defensePoints = 0;
};

struct ZuvovozSituation {
    float distance = 0.0f;   // horizontal, boss to player
    float heightDiff = 0.0f; // player feet y minus boss feet y
    float playerSpeed = 0.0f;
    float bossSpeed = 0.0f;
    float healthFraction = 1.0f;
    bool seesPlayer = false;
    bool stuck = false;
    bool hasBlocks = false;
    uint8_t lastTactic = 2;
    float closingSpeed = 0.0f; // negative while the player moves away
    float playerHealthFraction = 1.0f;
    bool playerAirborne = false;
    float unseenTime = 0.0f;
    bool driveReady = true;
    float bodyScale = 1.0f;
};

inline constexpr float kZuvovozBodyScale = 2.25f;

inline bool zuvovozIsDriving(uint8_t variant) { return (variant & 0x80) != 0; }

ZuvovozStats mirrorZuvovozStats(const Player& player);
ZuvovozTactic chooseZuvovozTactic(const ZuvovozSituation& s);
ZuvovozTactic chooseZuvovozTactic(float distance, float heightDiff, float playerSpeed, float bossSpeed,
                                  float healthFraction, bool seesPlayer, bool stuck, bool hasBlocks);
glm::vec3 zuvovozShotgunAim(const glm::vec3& muzzle, const glm::vec3& target, const glm::vec3& targetVel);
glm::vec3 zuvovozPursuitPoint(const glm::vec3& from, const glm::vec3& target, const glm::vec3& targetVel, float speed,
                              float maxLead);
glm::ivec3 zuvovozEscapeBlock(const glm::vec3& playerPos, const glm::vec3& playerVel, const glm::vec3& toPlayer);
int zuvovozFlankSign(const glm::vec3& toPlayer, const glm::vec3& facing);

} // namespace tevak2
