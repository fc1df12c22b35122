#pragma once

// The behaviour states that the boiler bot and the buffalo keep in their
// variant, for the renderer and the lights.

#include "block/EntityType.h"

#include <cstdint>

namespace tevak2 {

enum class BoilerBotState : uint8_t {
    Idle = 0,
    Walking = 1,
    Flying = 2,
    Hovering = 3,
    Shooting = 4,
    Breaching = 5,
};

enum class BuffaloState : uint8_t {
    Standing = 0,
    Walking = 1,
    Flying = 2,
    Laser = 3,
    Stomp = 4,
    Roaming = 5,
};

// The state a variant holds; Idle or Standing for any other kind or a value above 5.
inline BoilerBotState boilerBotState(EntityType type, uint8_t variant)
{
    return type == EntityType::BoilerBot && variant <= 5 ? static_cast<BoilerBotState>(variant) : BoilerBotState::Idle;
}

inline BuffaloState buffaloState(EntityType type, uint8_t variant)
{
    return type == EntityType::Buffalo && variant <= 5 ? static_cast<BuffaloState>(variant) : BuffaloState::Standing;
}

} // namespace tevak2
