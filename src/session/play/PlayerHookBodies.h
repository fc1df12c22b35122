#pragma once

// The game's bodies of the player controller's hooks around the local player:
// the landing bounce sound, portal frames, picking and hitting entities, using
// blocks and items on them, the creative pick, the tier viewer, eating, the
// rush puff and the Sol grab, carry and throw. They act on the active
// dimension; a joined game asks its host wherever shared state would change.
// Main thread only.

#include "block/BlockId.h"
#include "player/PlayerController.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct Session;

void impactBody(Session&, float /*speed*/);
void portalFrameUseBody(Session&, const glm::ivec3& /*cell*/, int32_t /*kind*/);
int32_t pickEntityBody(Session&, const glm::vec3& /*eye*/, const glm::vec3& /*dir*/, float /*reach*/);
bool useBlockBody(Session&, const glm::ivec3& /*cell*/, BlockId /*block*/);
void creativePickBody(Session&, int32_t /*entity*/);
bool openTierViewerBody(Session&, BlockId /*block*/);
bool useItemBody(Session&, int32_t /*entity*/);
void attackEntityBody(Session&, int32_t /*entity*/, float /*damage*/, const glm::vec3& /*knockback*/, bool /*critical*/,
                      bool /*sweep*/);
PlayerController::SolGrabTarget solGrabTargetBody(Session&, const glm::vec3& /*origin*/, const glm::vec3& /*dir*/,
                                                  float /*reach*/);
uint32_t solGrabBody(Session&, int32_t /*entity*/);
bool solCarryBody(Session&, uint32_t /*netId*/, const glm::vec3& /*hands*/, float /*facingYaw*/);
void solReleaseBody(Session&, uint32_t /*netId*/, const glm::vec3& /*vel*/, bool /*thrown*/);
void blockSmashedBody(Session&, const glm::ivec3& /*cell*/, BlockId /*block*/, uint8_t /*state*/);
void blockThrownBody(Session&, const glm::vec3& /*from*/, const glm::vec3& /*vel*/, BlockId /*block*/);
void puffBody(Session&);
// The end of a sword rush: a punch sound and a camera shake of at least 0.35.
void onControllerShake(Session&);
void ateBody(Session&, uint16_t /*item*/);

} // namespace tevak2
