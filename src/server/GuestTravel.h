#pragma once

// The host's rules for its guests' trips between dimensions: which trips are
// refused, which dimension and arrival point a trip gets, and when it waits for
// terrain. Main thread only.

#include "block/BlockId.h"
#include "net/Host.h"
#include "server/HostState.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <optional>

namespace tevak2 {

class Dimension;
class World;

// Trips the host never carries out: a plain trip out of Jade while the world is
// bound to it, a plain trip out of a dungeon run, any trip into a dungeon run or
// the sky world, the ark while it is locked, and dimension ids past the table.
bool travelRefused(const net::InWorldTravel& r, bool arkUnlocked, bool jadeBound);

// The portal block a plain trip between these two dimensions starts from
// (into or out of the Inferno, The Second, the Zodazed and the Latte islands);
// Air for trips that start from no block.
BlockId portalBlockOfTrip(uint8_t fromDim, uint8_t toDim);

// Whether a body standing at feet is in or beside a sheet of that portal block.
bool standsAtPortal(const World& world, BlockId portal, const glm::vec3& feet);

// Whether a plain trip asked by a guest standing at feet starts where one can:
// a trip that starts from a portal block needs one at the guest's body.
bool tripStartsAtItsPortal(const World& world, const net::InWorldTravel& r, const glm::vec3& feet);

// The guest's way back out of the Zodazed, which its return portal follows
// (the Latte gate standing in it leads on to the islands instead).
const JorvReturn* zodazedWayBack(const net::InWorldTravel& r, const HostTravelState& t);
// The guest's way back out of the Latte islands, which a plain trip out of
// them follows; none when it came in some other way.
const JorvReturn* latteWayBack(const net::InWorldTravel& r, const HostTravelState& t);

// The dimension a trip goes to: an exit from a dungeon run, or from Jade while
// the world is bound to it, goes back to Jade, any other exit to the overworld;
// a plain trip out of the Zodazed (but into the Latte islands, by their gate
// there), the Latte islands or the Fractal follows its stored return.
uint8_t travelTarget(const net::InWorldTravel& r, const HostTravelState& t, bool jadeBound);

// The arrival of a trip that needs no structure and no pocket check (out of
// the Inferno back to the world it was entered from: the place it was entered
// from, where a landing is then looked for). None for
// an exit from a dungeon run: that lands by the run's gate, which the host's
// run table gives (the host's travel step places it). terrainHeight is the
// target's ground height at a column.
std::optional<glm::vec3> travelArrival(const net::InWorldTravel& r, uint8_t target, const HostTravelState& t,
                                       const std::function<int(int x, int z)>& terrainHeight);

// Whether a trip's arrival is the bare point of the request (its x and z, a set
// height) that a landing must still be found for, as a player travelling alone
// gets one: not an exit, a pocket trip, a way back the host stored, nor a
// dimension that builds, keeps or takes its arrival as given.
bool arrivalLandsByScan(const net::InWorldTravel& r, uint8_t target, const HostTravelState& t);

// The landing for such an arrival: back from the Inferno the nearest safe
// standing place within 16 columns, else (and for every other dimension) two
// free cells over a floor in the arrival's column; with neither, a standing
// place near the terrain's height there (groundHeight, the generator's). Only
// loaded chunks are read.
glm::vec3 guestLanding(const World& world, const glm::vec3& arrival, bool infernoReturn, int groundHeight);

// Where a guest coming back to spawn stands: the nearest cell to the arrival
// with solid ground under it and two open cells free of fluid and fire above;
// the arrival itself when no such cell is within reach.
glm::vec3 respawnStand(const World& world, const glm::vec3& arrival);

// Whether the 3 x 3 chunks around a point of the dimension are generated.
bool arrivalTerrainReady(const Dimension& d, const glm::vec3& at);

// A trip with a given arrival inside a pocket: the terrain around it is there,
// every footing cell is solid and the body's box is free.
bool pocketArrivalReady(const Dimension& d, const net::InWorldTravel& r);

} // namespace tevak2
