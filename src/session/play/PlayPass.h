#pragma once

// The small play-state steps that run each pass after the menu dispatch and
// before the input phase, while the player is in the world: the mode guide's
// toggle and dismissal, the armour's day and night factors, and the Jade
// pollution's limits and warning. The rules over plain values are free
// functions.

#include "block/ItemRegistry.h"
#include "session/state/PlayState.h"
#include "world/ChunkPos.h"
#include "world/DimId.h"

#include <cstdint>

namespace tevak2 {

class World;
struct PlayRefs;
enum class GameMode : int32_t;

// Escape before the menus, in every state: a pause resumes, an overlay of play
// closes. True when it took the press.
bool earlyEscape(PlayRefs& s);
// The steps of a playing pass after the menus: the mode guide, the held
// notice, the shore's gift, the mushroom trip, the armour and the pollution.
void playPass(PlayRefs& s);
// A notice held back at world entry goes to the chat, as its newest line, once
// the mode guide no longer covers it.
void releaseHeldNotice(PlayRefs& s);

// Rules over plain values

// Whether the world part of a pass runs (portal previews, world input, host,
// client and world step).
struct SimulationGate {
    int32_t state = 0; // GameState
    bool networked = false;   // hosting or joined
    bool capture = false;     // a run with a screenshot path
    bool liveCapture = false; // a capture option that needs the world to run
    bool bossIntro = false;
};
bool simulationRuns(const SimulationGate& g);

struct ArmourFactors {
    float damage = 1.0f;      // outgoing damage
    float day = 1.0f;         // daytime strength
    float bonusHealth = 0.0f; // added to the maximum health
};
// legs, chest: the worn items; eyeLight: the light at the eye, 0..15.
ArmourFactors armourFactors(ItemId legs, ItemId chest, float timeOfDay, int32_t eyeLight, bool dawnCurse,
                            bool duskCurse);

// The standing height the trip's phantoms take at a column near the player: the
// first free cell above a solid one, from 13 above the player's feet down to 26
// below; the player's own height when there is none.
float tripGroundHeight(const World& world, float playerY, float x, float z);

// Whether entering this place in phase 3 poisons and warns: a new dimension or
// chunk, or a rise from a lower phase, in the modes that take damage.
bool pollutionWarns(const PlayPassState& last, int32_t phase, DimId dim, ChunkPos chunk, GameMode mode);

} // namespace tevak2
