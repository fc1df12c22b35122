#pragma once

// Status effects, shared by entities and the player: the player's record
// includes this header rather than keeping a list of its own.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

enum class EffectType : uint8_t {
    Cancer = 0,
    Poison = 1,
    Regen = 2,
    Speed = 3,
    Strength = 4,
    Resistance = 5,
    Levitation = 6,
    Nutrition = 7,
    MazePoison = 8,
    DungeonWater = 9,
    DungeonThunder = 10,
    DungeonLeaf = 11,
    DungeonMoon = 12,
    DungeonSun = 13,
    DungeonShiny = 14,
    DungeonDusk = 15,
    DungeonDawn = 16,
    DungeonIce = 17,
    DungeonFire = 18,
    Foxfire = 19,
    RabbitCurse = 20,
};

inline constexpr int kEffectTypeCount = 21;

struct ActiveEffect {
    EffectType type = EffectType::Cancer;
    float timeLeft = 0.0f; // 1e9: until cleared
    int32_t amplifier = 0; // the strength is amplifier + 1
    float tickClock = 0.0f; // seconds gathered toward the next periodic action
};

// Refreshes the effect of that type (longer time, stronger amplifier win) in
// place, or appends a new one.
void addEffect(std::vector<ActiveEffect>& effects, EffectType type, float seconds, int32_t amplifier);

// The tint colour of an effect; white for values beyond the table.
void effectColor(EffectType type, float& r, float& g, float& b);

} // namespace tevak2
