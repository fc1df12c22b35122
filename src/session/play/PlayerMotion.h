#pragma once

// The player's own simulation step at the end of the input phase: portal
// openings grow open, the movement runs with the portal record lent to the
// physics, the crossing is completed, the body is pushed out of portal walls,
// the blocks under the feet act, and The Second's hazards push, lift and hurt.

#include "world/themed/SecondContent.h"

#include <array>
#include <vector>

namespace tevak2 {

struct AABB;
class Dimension;
struct DimensionRuns;
struct Entity;
struct PortalOpening;
struct PortalPair;
struct Player;
struct PlayRefs;

// One pass of the player's motion; with blankInput the controller reads no
// keys or pointer (a screen or the chat has the input).
void playerMotionStep(PlayRefs& s, bool blankInput);

// An opening a body may walk through or come out of, seen from the world
// `here`: open, in a known world, and, in the same kind of world as here or in
// the dungeon, in this instance (another pocket excepted: pockets are kept).
bool openingUsable(const PortalOpening& o, const Dimension& here, const DimensionRuns& runs);
// Clears every pair with an opening that is not usable from `here`.
void clearUnusablePairs(std::array<PortalPair, 9>& pairs, const Dimension& here, const DimensionRuns& runs);

// Whether the player's moves go through linked openings this pass: travel
// allowed, not Spectator, not riding or in a vehicle, and no portal hold.
bool carriedThroughPortals(const Player& p, bool travelAllowed);

// Every open opening's progress grows by dt / 0.22, up to 1.
void growPortalOpenings(std::array<PortalPair, 9>& pairs, float dt);

// What a hazard sample of The Second did this pass.
struct HazardOutcome {
    bool harmed = false; // one point of damage was dealt
    bool lifted = false;
    bool mended = false;
};

// Pushes, lifts, slows, hurts and mends the player for one pass. Harm comes at
// most once every 2 s (lastHarm is its time) and only where survival rules
// apply and the player is not immune.
HazardOutcome applySecondHazard(Player& p, const SecondContent::HazardSample& h, double now, float dt,
                                double& lastHarm, bool immune);
// Whether a pulse's hurt this pass is told in the chat: the first of a spell,
// then one every 30 s while they keep hurting (lastTold is the time of the last).
bool starfallHurtTold(bool harmed, double now, double& lastTold);
inline constexpr const char* kStarfallHurtLine = "[THE SECOND] Starfall pulses hurt here. Leave the lumenite patches.";

// A dash hits the first living mob whose box overlaps the body's, passing
// over the companions that wait unseen (kinds 67, 68 and 77 with variant 255);
// -1 when none does.
int32_t dashHitIndex(const std::vector<Entity>& entities, const AABB& body);

// The companions that wait unseen (kinds 67, 68 and 77 with variant 255):
// rays and dashes pass over them.
bool hiddenCompanion(const Entity& e);

// The dash timer runs down by dt (not below 0); true while a dash that has
// not hit yet may still hit something this pass.
bool dashMayHit(float& timer, bool hit, float dt);

} // namespace tevak2
