#pragma once

// The test-chamber run inside the per-frame update of the surroundings: lift
// pads into the wing and from chamber to chamber, the finale that sends the
// player home, containment, the chamber lookup, the portal-gun loan and its
// reclaim, the announcer's intro lines, the fixed portal pairs, the props every
// chamber needs and the line for hitting its walls. Main thread only.

#include "server/ActiveWorld.h"

namespace tevak2 {

// Announcer lines the run asks for.
enum class ChamberLine : int {
    Wake = 0,
    Chamber0 = 1,
    Chamber1 = 2,
    Chamber2 = 3,
    Chamber3 = 4,
    Chamber4 = 5,
    Unbreakable = 8,
    Cube = 10,
    Finale = 12,
    Timed = 13,
    Loan = 32,
};

// The intro line of chamber c (0 to 23); chamber 0 speaks the wake line first.
int chamberIntroLine(int c, bool wakePlayed);

// Lift pads in any dimension: into the wing outside it, the departure lift of
// the chamber inside it.
void chamberLiftPads(ActiveWorldRefs& r, float dt, double& liftCooldown);
// The lift of the chamber asked for (`run.liftAsked`) carried out at `next`'s
// start: cleared, its banner from `timer`, the player facing the new chamber.
// A joined game's answer from the host; the lift itself alone.
void chamberLiftTaken(ActiveWorldState& s, Player& p, const crucible::Chamber& next, double timer);
// A line held back while another played, spoken once the announcer is free.
void chamberQueuedLine(ActiveWorldRefs& r, double now);
// Outside the wing: the fixed pair goes, and a lent gun is taken back.
void chamberLeaveWing(ActiveWorldRefs& r);
// In the wing: back to the last safe spot when the body left the chambers.
void chamberContainment(ActiveWorldRefs& r, double now);
// In the wing: the chamber that holds the player (-1 none); a change starts the
// chamber's devices over.
int chamberLookup(ActiveWorldRefs& r);
// In chamber c: the loan, the intro line, the fixed pair and the props.
void chamberFrame(ActiveWorldRefs& r, int c, double now, float dt);
// In chamber c for a body that is not the local player's (a guest's, run by its
// host): the chamber clock and the props; no loan, line or fixed pair.
void chamberPropsFrame(ActiveWorldRefs& r, int c, double now, float dt);
// In chamber c, last: swinging at a wall with anything but a gun gets a line.
void chamberWallLine(ActiveWorldRefs& r);

} // namespace tevak2
