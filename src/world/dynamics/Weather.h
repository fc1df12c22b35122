#pragma once

// The clock of day and night and the rain: clear and rainy spells at random, a
// smoothed rain level, lightning flashes in heavy rain, and the sky lighting of
// a frame made from them. One per running game, common to every dimension.

#include "world/SkyParams.h"

#include <cstdint>

namespace tevak2 {

class Weather {
public:
    // Advances the spell and, unless frozen, the time of day. A joined game
    // rolls no spells or strikes of its own: its host's come with the host's clock.
    void update(float dt, bool freezeTime, bool ownSpells = true);
    // The sky of the current time, rain and flash, before any dimension's own.
    SkyParams params() const;
    // The sky light of params() is below 0.35.
    bool isNight() const;
    // One uniform draw in 0..1.
    float frand();

    float time() const { return timeOfDay; }
    float rainLevel() const { return rainIntensity; }

    float dayLength = 1200.0f;  // seconds
    float timeOfDay = 0.3f;     // 0..1: 0 midnight, 0.25 sunrise, 0.5 noon, 0.75 sunset
    float changeTimer = 60.0f;  // seconds to the next change of the spell
    bool raining = false;
    float rainIntensity = 0.0f; // the smoothed rain level, 0..1
    float flash = 0.0f;         // lightning brightness, 0..1
    uint32_t rng = 0x51ED2B3Fu; // xorshift state
};

} // namespace tevak2
