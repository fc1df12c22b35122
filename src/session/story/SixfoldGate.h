#pragma once

// The client's side of the six-shard gate: the joined client's escrow and
// receipts, the story's references for the world's gate step (the pointer's
// stack, saving and travel), the boss's kill handler and what a notable kill
// shows. Main thread only.

#include "block/EntityType.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace tevak2 {

struct StoryRefs;

// Shard counts of the inventory, by socket.
std::array<uint32_t, 6> gateWallet(const StoryRefs& s);

// The offering of the held shard at socket n.
void gateOffering(StoryRefs& s, int socket);
// Once per frame while a world runs; active is false on the death screen.
void gateUpdate(StoryRefs& s, double now, bool active);
// The altar's start of the final fight; whether it started.
bool gateEncounterStart(StoryRefs& s, bool forceUnlock);
// Records a won fight; retried by the update while a save fails.
void gateVictorySave(StoryRefs& s);
// A notable death in the player's dimension; killer 0 the local player,
// negative no player, positive a remote one.
void handleMobKill(StoryRefs& s, EntityType type, const glm::vec3& pos, int killer);
// A death in the Ark while the fight runs: the boss's records the victory,
// any other is a notable death.
void gateFightKill(StoryRefs& s, EntityType type, const glm::vec3& at, int killer);

} // namespace tevak2
