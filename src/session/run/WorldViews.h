#pragma once

// The client session's side of opening, creating and saving a world: the
// references the world steps take over the session's records, and the view
// state of the client that goes with the world being replaced. Main thread only.

#include "server/WorldFiles.h"

namespace tevak2 {

struct Session;
struct PlayState;
class VisibilityGraph;
struct WorldPassContext;
struct InventoryHandOff;
struct PouchState;
struct HostStepState;
struct ActiveWorldState;

// The world steps' references over the session, with the client's hooks set;
// the steps' joined flag follows the session's client.
WorldRefs worldRefs(Session& s, WorldStepState& state);

// Per-chunk tables of the render pass and the creature screens' pointers into
// the entity managers of the dimensions about to go.
void forgetChunkViews(VisibilityGraph& visibility, WorldPassContext& pass, InventoryHandOff& handOff, PouchState& pouch);

// The mushroom trip ends with its world and in the menus: no trip, its look
// neutral, the chat's made-up lines gone. A trip the command line asked for is
// the world reset's to start again.
void resetTripState(Session& s);

// The record of a portal crossing and the pocket crossing's pause start afresh.
void resetCrossingRecord(PlayState& play);

// A joined game's tables, the portal previews and the chamber run of the world
// a reset replaces start afresh.
void resetClientWorldTables(HostStepState& host, ActiveWorldState& active);

// The chunks a joined game asked for and those previews brought are dropped;
// chunks already received stay.
void dropRequestedChunkTables(HostStepState& host);

} // namespace tevak2
