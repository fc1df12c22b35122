#pragma once

// The game's bodies of the player controller's hooks around the local player:
// the landing bounce sound, portal frames, picking and hitting entities, using
// blocks and items on them, the creative pick, the tier viewer, eating, the
// rush puff and the Sol grab, carry and throw. Declared with no effect until
// they land: nothing is picked, grabbed or handled, and no hook consumes a press.

#include "block/BlockId.h"
#include "player/PlayerController.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct Session;

inline void impactBody(Session&, float /*speed*/) {}
inline void portalFrameUseBody(Session&, const glm::ivec3& /*cell*/, int32_t /*kind*/) {}
inline int32_t pickEntityBody(Session&, const glm::vec3& /*eye*/, const glm::vec3& /*dir*/, float /*reach*/)
{
    return -1;
}
inline bool useBlockBody(Session&, const glm::ivec3& /*cell*/, BlockId /*block*/)
{
    return false;
}
inline void creativePickBody(Session&, int32_t /*entity*/) {}
inline bool openTierViewerBody(Session&, BlockId /*block*/)
{
    return false;
}
inline bool useItemBody(Session&, int32_t /*entity*/)
{
    return false;
}
inline void attackEntityBody(Session&, int32_t /*entity*/, float /*damage*/, const glm::vec3& /*knockback*/,
                             bool /*critical*/, bool /*sweep*/)
{
}
inline PlayerController::SolGrabTarget solGrabTargetBody(Session&, const glm::vec3& /*origin*/,
                                                         const glm::vec3& /*dir*/, float /*reach*/)
{
    return {};
}
inline uint32_t solGrabBody(Session&, int32_t /*entity*/)
{
    return 0;
}
inline bool solCarryBody(Session&, uint32_t /*netId*/, const glm::vec3& /*hands*/, float /*facingYaw*/)
{
    return false;
}
inline void solReleaseBody(Session&, uint32_t /*netId*/, const glm::vec3& /*vel*/, bool /*thrown*/) {}
inline void blockSmashedBody(Session&, const glm::ivec3& /*cell*/, BlockId /*block*/, uint8_t /*state*/) {}
inline void blockThrownBody(Session&, const glm::vec3& /*from*/, const glm::vec3& /*vel*/, BlockId /*block*/) {}
inline void puffBody(Session&) {}
inline void ateBody(Session&, uint16_t /*item*/) {}

} // namespace tevak2
