#pragma once

// The six-shard gate's state machine: its per-pass step, the offering of shards,
// the arrivals at its sites and the start of the Ark encounter. Declared with no
// effect until the gate progression lands: no offering, receipt or encounter
// happens.

#include "game/progression/ArkProgression.h"

#include <cstdint>

namespace tevak2 {

// alive: false while the player is dead.
void gateStep(double now, bool alive);

// The offering of the held shard at socket k and the start of the Ark encounter
// (true when it started; creative: the encounter costs no shards).
void offerShardAtSocket(int socket);
bool startArkEncounter(bool creative);

// A traveller arrived at a gate site of the target dimension (frameMissing: the
// Ark's return gate has no frame block).
void onGateSiteArrival(int target, bool frameMissing);

// Starts the Ark gate's encounter for a player (0 this machine's, else a
// guest's id); whether it started.
bool startGateEncounter(ArkProgression::State&, uint8_t /*player*/);

} // namespace tevak2
