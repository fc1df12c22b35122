#pragma once

// Shared pieces of the host's gameplay-request checks.

#include "server/GameplayAnswers.h"
#include "server/GuestChecks.h"

#include <glm/vec3.hpp>

#include <cmath>
#include <cstdint>

namespace tevak2::gameplay {

inline constexpr uint8_t kCreativeMode = 1;
inline constexpr uint8_t kSpectatorMode = 3;

inline bool finiteNum(float v)
{
    return std::isfinite(v);
}
using tevak2::cellOf;
using tevak2::finiteVec;

// Kinds 2 to 10 and 13 to 20; mode is the sender's (10 and above already folded to 2).
void answerEntityAction(const net::GameplayRequest& r, const GameplaySender& sender, const GameplayWorld& world,
                        uint8_t mode, net::GameplayResult& out, const char** why);

} // namespace tevak2::gameplay

namespace tevak2 {

// The world's answer, or the tables' when it has none.
bool senderCouldHold(const GameplayWorld& world, uint16_t item);

} // namespace tevak2::gameplay
