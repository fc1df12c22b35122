#pragma once

// The dealership's security warning and the player's answer to it: pay for the
// car, steal it anyway, or back away. Main thread only.

#include "session/state/PlayState.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct StoryRefs;

enum class HeistAnswer { None, Accept, Pay, Decline };

struct HeistKeys {
    bool accept = false;
    bool decline = false;
    bool pay = false;
};

// The answer the keys give: accept first, then pay (a car only), then decline.
HeistAnswer heistAnswer(const HeistWarning& warning, const HeistKeys& keys);

// Raises the warning unless one is pending or the world's heist lock is on;
// true when it was raised.
bool raiseHeistWarning(HeistWarning& warning, uint8_t target, int32_t slot, const glm::ivec3& block, double now,
                       bool lockOn);

// Escape before the screens: a pending warning is dropped as if declined, with
// the back tone; false when none was pending.
bool backAwayFromHeistWarning(StoryRefs& s);

// The answer step of the input phase; true while a warning took the pass.
bool heistWarningStep(StoryRefs& s);

} // namespace tevak2
