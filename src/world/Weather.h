#pragma once

// The weather spell and the time of day. Declared with no effect until world
// dynamics land: a dry sky and a clock that stands still.

namespace tevak2 {

class Weather {
public:
    // Advances the spell and, unless frozen, the time of day.
    void update(float dt, bool freezeTime) {}
    bool isNight() const { return timeOfDay < 0.23f || timeOfDay > 0.77f; }

    float dayLength = 1200.0f; // seconds
    float timeOfDay = 0.5f;    // 0..1, 0.5 noon
    float rainIntensity = 0.0f; // the rain level, 0..1
    bool raining = false;
    float changeTimer = 0.0f; // seconds to the next change of the spell
};

} // namespace tevak2
