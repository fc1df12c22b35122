#pragma once

// The plain state record of one player body: position, view, body shape, game
// mode, health, hunger, air, effects, levelled stats and attributes. The local
// player belongs to main; a host builds more as stand-ins for remote players.
// Copied by value. Main thread only.

#include "entity/ActiveEffect.h"
#include "entity/Camera.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {

enum class GameMode : int32_t {
    Survival = 0,
    Creative = 1,
    Adventure = 2,
    Spectator = 3,
    Scare = 4,
    DaloQuorrin = 5,
    Sol = 6,
    SolQuorrin = 7,
    Ultra = 8,
    Terra = 9,
};

inline constexpr int kGameModeCount = 10;

// The mode a stored or received number names; fallback for any number outside the ten.
constexpr GameMode gameModeFrom(int value, GameMode fallback)
{
    return value >= 0 && value < kGameModeCount ? static_cast<GameMode>(value) : fallback;
}

// "SURVIVAL", "DALO QUORRIN", ...; "UNKNOWN" for values outside the ten modes.
const char* gmName(GameMode mode);
// The word of the game-mode command ("survival", "daloquorrin", ...); "" outside the ten.
const char* gmCommandWord(GameMode mode);
// Damage, hunger, air and fall damage apply: every mode but Creative and Spectator.
constexpr bool gmSurvivalRules(GameMode m)
{
    const int v = static_cast<int>(m);
    return v == 0 || v == 2 || (v >= 4 && v <= 9);
}
// The half-size bodies: value with bit 1 cleared is 5 (DaloQuorrin, SolQuorrin).
constexpr bool gmHalfSize(GameMode m) { return (static_cast<int>(m) & ~2) == 5; }
constexpr bool gmIsSol(GameMode m) { return m == GameMode::Sol || m == GameMode::SolQuorrin; }
constexpr bool gmIsUltra(GameMode m) { return m == GameMode::Ultra; }
constexpr bool gmIsTerra(GameMode m) { return m == GameMode::Terra; }
// The modes that move the body with a moveset of their own.
constexpr bool gmHasMoveset(GameMode m) { return gmIsSol(m) || gmIsUltra(m) || gmIsTerra(m); }

enum class Difficulty : uint8_t {
    Peaceful = 0,
    Easy = 1,
    Normal = 2,
    Hard = 3,
    Nightmare = 4,
};

inline constexpr int kDifficultyCount = 5;

// "PEACEFUL" .. "NIGHTMARE"; "UNKNOWN" beyond.
constexpr const char* difficultyName(Difficulty d)
{
    constexpr const char* kNames[kDifficultyCount] = {"PEACEFUL", "EASY", "NORMAL", "HARD", "NIGHTMARE"};
    const auto i = static_cast<uint8_t>(d);
    return i < kDifficultyCount ? kNames[i] : "UNKNOWN";
}

// The HUD and command name ("MAZE POISON", ...); "" beyond the table.
const char* effectName(EffectType type);

enum class StatKind : int32_t {
    Attack = 0,
    Defense = 1,
    Speed = 2,
    Health = 3,
    Mining = 4,
};

inline constexpr int kStatMaxLevel = 180;

struct PlayerStat {
    int32_t level = 0;
    float xp = 0.0f;

    bool operator==(const PlayerStat&) const = default;
};

enum class AttributeId : uint8_t {
    Scale = 0,
    Width = 1,
    Height = 2,
    BlockReach = 3,
    EntityReach = 4,
    Gravity = 5,
    MovementSpeed = 6,
    JumpStrength = 7,
    StepHeight = 8,
    MaxHealth = 9,
    FallDamage = 10,
    KnockbackResistance = 11,
    BreakSpeed = 12,
    PlaceSpeed = 13,
    COUNT = 14,
};

inline constexpr int kAttributeCount = 14;

struct AttributeDef {
    const char* name; // the command and level-file key
    float def;
    float min;
    float max;
    const char* description;
};

// The row of an attribute; the scale row for COUNT and beyond.
const AttributeDef& attributeDef(AttributeId id);

// The fourteen attribute values in AttributeId order.
struct PlayerAttributes {
    std::array<float, kAttributeCount> v{1, 1, 1, 1, 1, 1, 1, 1, 1, 20, 1, 0, 1, 1};

    float get(AttributeId id) const
    {
        const auto i = static_cast<size_t>(id);
        return i < v.size() ? v[i] : 1.0f;
    }
    // Stores the value clamped to the attribute's range; false, and nothing
    // stored, for a value that is not finite or an id beyond the table.
    bool set(AttributeId id, float value);
    bool isDefault() const;
    void reset();
    bool operator==(const PlayerAttributes&) const = default;
};

// What took the player's health last, so a death can name it; Other leaves
// the cause to the body's state and the mobs around it.
// Command: health taken by a kill command, which no creature nearby dealt.
enum class HarmKind : uint8_t { Other, Fall, Drowning, Burning, Fire, Lava, Starfall, Command, Starving };

struct Player {
    // Mirrored by the Ultra moveset for its HUD every frame.
    struct UltraHud {
        float style = 0.0f;
        int32_t dashCharges = 3;
        float slamStorage = 0.0f;
    };

    glm::vec3 pos{0.5f, 80.0f, 0.5f}; // feet
    glm::vec3 vel{0.0f};
    Camera camera;                // camera.pos follows eyePos
    glm::vec3 size{0.6f, 1.8f, 0.6f};
    float eyeHeight = 1.62f;
    bool onGround = false;
    bool inLiquid = false;
    bool flying = false;
    bool sneaking = false; // also while sliding and crawling
    bool sprinting = false;
    bool sliding = false;
    bool crawling = false;
    float speedScale = 1.0f;
    float gravityScale = 1.0f; // of the current world
    float jumpScale = 1.0f;    // of the current world
    float danger = 0.0f;       // how threatened the player is; the score's third ambience value reads it
    float worldScale = 1.0f;   // body size factor of the current world
    PlayerAttributes attributes;
    float heldSpeedScale = 1.0f;
    bool sprintAllowed = true;
    bool foodHeals = true;
    bool blocking = false;
    bool riding = false;
    glm::vec3 rideVelocity{0.0f};
    glm::vec3 rideUp{0.0f, 1.0f, 0.0f};
    bool gelWalking = false;
    glm::vec3 gelUp{0.0f, 1.0f, 0.0f};
    bool rideJump = false;
    // The movement axes (x right, y forward) and jump key of this step, which a
    // joined game sends along so that the host steers a mount it gave alike.
    glm::vec2 moveInput{0.0f};
    bool jumpInput = false;
    bool fullbright = false;
    bool ragdolled = false;
    glm::vec3 ragdollEye{0.0f};
    glm::vec3 ragdollFront{0.0f, 0.0f, -1.0f};
    glm::vec3 ragdollUp{0.0f, 1.0f, 0.0f};
    GameMode mode = GameMode::Survival;
    Difficulty difficulty = Difficulty::Normal;
    float health = 20.0f;
    float maxHealth = 20.0f;
    float maxHealthPenalty = 0.0f; // while a curse lasts
    float hunger = 20.0f;
    float maxHunger = 20.0f;
    float saturation = 5.0f;
    float fallStartY = 0.0f;
    bool noFallDamage = false;      // set every frame from boots and gliding items
    bool fallDamageNegated = false; // the next landing only
    int32_t xp = 0;
    float hungerTimer = 0.0f;
    float healTimer = 0.0f;
    float air = 10.0f;
    float maxAir = 10.0f;
    float drownTimer = 0.0f;
    float hurtTime = 0.0f; // while positive walking eases toward the wish, so knockback carries
    glm::vec3 hitFrom{0.0f}; // where the last blow came from
    float hitFromTime = 0.0f; // seconds the HUD still points at it
    float invulnTime = 0.0f;
    float zorvekGrabTime = 0.0f;
    float burnTime = 0.0f;
    HarmKind lastHarm = HarmKind::Other;
    float tornadoWindTime = 0.0f;
    float windResistance = 1.0f;
    float lubricantCoat = 0.0f;
    bool lubricated = false;
    float speedBoostTime = 0.0f;
    float bigSpeedBoostTime = 0.0f;
    float attackScale = 1.0f;
    float attackSpeedScale = 1.0f;
    float maxHealthBonus = 0.0f;
    float dodgeTime = 0.0f;
    float stunTime = 0.0f;
    float shockTimer = 2.0f;
    float moonCurseBlend = 0.0f;
    float sunCurseBlend = 0.0f;
    float rageTime = 0.0f;
    uint8_t rageLevel = 0;
    bool rageHold = false;
    uint8_t airJumps = 0;
    bool taillessJumpActive = false;
    int32_t foxfireBonus = 0; // kills during this Foxfire; each hit adds twice this
    float driftTime = 0.0f;
    int32_t solLives = 4;
    int32_t solKills = 0;
    float terraSpeed = 0.0f;
    UltraHud ultraHud;
    PlayerStat attackStat;
    PlayerStat defenseStat;
    PlayerStat speedStat;
    PlayerStat healthStat;
    PlayerStat miningStat;
    std::vector<ActiveEffect> effects;
    bool secondVoidRecovery = false;
    bool leftButtonTool = false; // a held tool takes the left button: the controller does not mine with it
    bool inVehicle = false;      // sitting in a car or driving the bus
    uint8_t portalHold = 0;      // set by other systems: the body does not move through portals
    // The moon charge that a shiny moon crystal fills; the progression owns it.
    bool moonChargeActive = false;
    float moonCharge = 0.0f;
    float moonChargeMax = 0.0f;

    glm::vec3 eyePos() const;
    void syncCamera() { camera.pos = eyePos(); }

    // worldScale x scale attribute, halved in the half-size modes.
    float modeScale() const;
    float modeEyeHeight(bool sneakingPose) const;
    glm::vec3 modeBodySize() const;
    void refreshBodyShape() { size = modeBodySize(); }
    // Turns a wanted body size into width and height attributes.
    void adoptBodyShape(const glm::vec3& wanted);
    glm::vec3 bodyShape() const;

    void addEffect(EffectType type, float seconds, int32_t amplifier);
    void startFoxfire(float seconds);
    void refreshFoxfire();
    // Counts a kill while Foxfire lasts; true from the fourth kill on.
    bool creditFoxfireKill();
    float foxfireDamageBonus() const;
    void clearEffects();
    void clearEffectsExceptCurse();
    bool hasEffect(EffectType type) const;
    int32_t effectAmplifier(EffectType type) const;

    void gainStat(StatKind kind, float amount);
    void applyStatBonuses();
    PlayerStat& stat(StatKind kind);
    const PlayerStat& stat(StatKind kind) const;

    float damageFromBase(float base) const;
    float damageScaleForBase(float base) const;
    float movementSpeedMultiplier(bool withSpeedStat) const;
    float speedMultiplier() const;
    float attackMultiplier() const;
    float miningMultiplier() const;
    int32_t naturalDefensePoints() const;

    float reachDistance() const;
    float entityReachScale() const { return attributes.get(AttributeId::EntityReach); }
    float gravityMultiplier() const { return gravityScale * attributes.get(AttributeId::Gravity); }
    float movementScale() const { return modeScale() * attributes.get(AttributeId::MovementSpeed); }
    float jumpVelocityScale() const;
    float stepHeightScale() const { return modeScale() * attributes.get(AttributeId::StepHeight); }
    float knockbackTaken() const { return 1.0f - attributes.get(AttributeId::KnockbackResistance); }

    // The factors shared by the movement rules: boost timers, Speed effect, rage.
    float boostFactor() const;
    float speedEffectFactor() const;
    float rageSpeedFactor() const;
};

} // namespace tevak2
