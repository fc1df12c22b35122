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

struct PlayRefs;

void impactBody(PlayRefs&, float /*speed*/);
void portalFrameUseBody(PlayRefs&, const glm::ivec3& /*cell*/, int32_t /*kind*/);
int32_t pickEntityBody(PlayRefs&, const glm::vec3& /*eye*/, const glm::vec3& /*dir*/, float /*reach*/);
bool useBlockBody(PlayRefs&, const glm::ivec3& /*cell*/, BlockId /*block*/);
void creativePickBody(PlayRefs&, int32_t /*entity*/);
bool openTierViewerBody(PlayRefs&, BlockId /*block*/);
bool useItemBody(PlayRefs&, int32_t /*entity*/);
void attackEntityBody(PlayRefs&, int32_t /*entity*/, float /*damage*/, const glm::vec3& /*knockback*/, bool /*critical*/,
                      bool /*sweep*/);
PlayerController::SolGrabTarget solGrabTargetBody(PlayRefs&, const glm::vec3& /*origin*/, const glm::vec3& /*dir*/,
                                                  float /*reach*/);
uint32_t solGrabBody(PlayRefs&, int32_t /*entity*/);
bool solCarryBody(PlayRefs&, uint32_t /*netId*/, const glm::vec3& /*hands*/, float /*facingYaw*/);
void solReleaseBody(PlayRefs&, uint32_t /*netId*/, const glm::vec3& /*vel*/, bool /*thrown*/);
void blockSmashedBody(PlayRefs&, const glm::ivec3& /*cell*/, BlockId /*block*/, uint8_t /*state*/);
void blockThrownBody(PlayRefs&, const glm::vec3& /*from*/, const glm::vec3& /*vel*/, BlockId /*block*/);
void puffBody(PlayRefs&);
// The end of a sword rush: a punch sound and a camera shake of at least 0.35.
void onControllerShake(PlayRefs&);
void ateBody(PlayRefs&, uint16_t /*item*/);

} // namespace tevak2
