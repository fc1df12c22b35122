#pragma once

// The stages of the host step that keep the guests' copies of the world: what
// moves in each world, the world's shared state, the world sync of a guest that
// arrives, the chunks guests ask for, and the shots and animal requests they
// send. Each checks the sender's replicated state. Main thread only.

#include "net/PlayerState.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

struct ChunkServeCache;
class Dimension;
class VoroRadeveve;
struct HostPlayers;
struct WorldSession;

namespace net {
class Host;
}

// The dimension a guest's request for an id acts in; none for an id past the table.
using GuestWorlds = std::function<Dimension*(uint8_t client, uint8_t dim)>;

// A guest's own dungeon run or pocket for those ids (never a shared one made for
// a forged id), else the shared dimension.
Dimension* guestDimension(const HostPlayers& players, const VoroRadeveve& runs, uint8_t client, uint8_t dim,
                          const std::function<Dimension*(DimId)>& shared);

// The biome at the world spawn, found once per session while the session's
// byte is still unset (255), so every player list can name it.
void publishSpawnBiome(WorldSession& w, net::Host& h);

// Mobs around the players of each world, its tornado and cataclysm, the
// overworld's vehicles, and each guest's own run and pocket; only when the
// host's snapshot clock is due.
void publishSnapshots(WorldSession& w, net::Host& h);

// Where the mobs of a shared world's snapshots are chosen around: the host's
// player first when it stands in that world (a dedicated host has none), then
// every guest there, in the host's list order.
std::vector<glm::vec3> dimensionFocus(const WorldSession& w, DimId dim, const std::vector<net::PlayerState>& states);

// Where the mobs of a dungeon run's snapshots are chosen around: the host's
// player first when it stands in that run, then every guest of the run that
// stands in it, in the host's list order, so that guests sharing a run each see
// the mobs around the others too.
std::vector<glm::vec3> dungeonRunFocus(const WorldSession& w, uint32_t run, const std::vector<net::PlayerState>& states);

// Whether the host keeps this pocket as the one that guest stands in.
bool inPocket(const HostPlayers& players, uint8_t guest, const Dimension& pocket);

// Where the mobs of a pocket's snapshots are chosen around: the host's player
// first when it stands in that pocket, then every guest in it, in the host's
// list order; guests who share a pocket each see the mobs around the others.
std::vector<glm::vec3> pocketFocus(WorldSession& w, const Dimension& pocket, const std::vector<net::PlayerState>& states);

// The seed (the local player's world, or its own pocket or run: current gives
// that dimension), time, rain, story, rules and quest state the guests see.
void replicateWorldState(WorldSession& w, net::Host& h, const std::function<const Dimension*()>& current);

// Guests that joined get the world of the dimension they stand in.
void startWorldSyncs(WorldSession& w, net::Host& h, const GuestWorlds& worlds);

void serveChunks(net::Host& h, ChunkServeCache& cache, const GuestWorlds& worlds);

// A guest's shot, from where the guest stands in the world it names.
void fireProjectiles(net::Host& h, const std::vector<net::PlayerState>& states, const GuestWorlds& worlds);

// Cage captures and releases, animal feeds and phone answers near the sender.
void answerAnimals(WorldSession& w, net::Host& h, const std::vector<net::PlayerState>& states,
                   const GuestWorlds& worlds);

} // namespace tevak2
