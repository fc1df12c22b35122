#pragma once

// The host's side of a session as far as the world goes: one edit written into a
// dimension with its lighting and fluid side effects (shared with the client),
// the edits recorded for the clients, loot credited to a remote player in
// pieces, and the host's memory of its players. Main thread only.

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "net/PlayerState.h"
#include "server/GuestCarries.h"
#include "server/GuestContainers.h"
#include "server/GuestFelling.h"
#include "server/GuestMining.h"
#include "server/GuestRefusals.h"
#include "server/ReturningGuests.h"
#include "world/ChunkPos.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <random>
#include <unordered_set>
#include <vector>

namespace tevak2 {

class Dimension;
class EntityManager;
class VoroRadeveve;
class WorldGen;
class World;
struct LevelData;
struct PlayerSkin;
struct WorldSession;

namespace net {
class Host;
class InterpBuffer;
struct PlayerSkinData;
struct RemotePlayer;
}

// One block edit into a dimension: fluid cells through the fluid path, any other
// block with its lighting, the power grid and the rescheduling of fluid and fire
// around it. The host's edits and the client's replayed ones both go through it.
void writeEdit(Dimension& dim, int x, int y, int z, BlockId block, uint8_t state, double t);

// The pieces (at most 65535 each) a count of loot is sent in; none for count <= 0.
std::vector<uint16_t> lootPieces(int64_t count);

// The host's outgoing edit logs and grants, as functions so that the glue can be
// driven by a fake; hostSink binds them to a real host.
struct HostSink {
    std::function<void(DimId, const glm::ivec3&, BlockId, uint8_t)> recordEdit;
    std::function<void(uint8_t player, DimId, const glm::ivec3&, BlockId, uint8_t)> recordEditForClient;
    std::function<void(uint32_t group, const glm::ivec3&, BlockId, uint8_t, DimId)> recordEditForGroup;
    std::function<void(uint8_t player, ItemId, uint16_t count)> sendLoot;
    std::function<void(uint8_t player, ItemId, uint16_t count)> sendRefund; // not counted into the pack
    std::function<void(uint8_t player, float amount, const glm::vec3& source, uint8_t kind)> sendHurt;
};
HostSink hostSink(net::Host& host);

// An edit recorded for the clients that must see it: a dungeon edit for the
// editing player alone, a pocket edit for the pocket's clients, others for the
// dimension. pocketInstance: the active pocket's address.
void replicateEdit(const HostSink& sink, uint8_t editor, uint32_t pocketInstance, DimId dim, const glm::ivec3& cell,
                   BlockId block, uint8_t state);
// A refused edit: the host's own content of the cell, back to the editor alone;
// nobody else saw the request, so nobody else needs the answer.
void revertClientEdit(const HostSink& sink, uint8_t editor, DimId dim, const glm::ivec3& cell, BlockId hostBlock,
                      uint8_t hostState);
// Loot for a remote player in pieces; nothing for no player, no item or no count.
void creditLoot(const HostSink* sink, uint8_t player, ItemId item, int64_t count);
// What the manager's step credited to remote players goes to them: the items
// of their kills, each kill itself (with its experience, also none) for their
// own games to reward, and the stacks they picked up.
void sendCredits(net::Host& h, EntityManager& em);

// Players joining and leaving

struct DungeonRunInfo {
    uint32_t number = 0;
    glm::vec3 entry{0.0f}; // where a player enters the run
    glm::ivec3 source{0};  // the cell the run was started from
};

// What a remote player rides: the mob's dimension and net id.
struct RemoteRide {
    uint8_t dim = 0;
    uint32_t netId = 0;
};

// The host's memory of players across their connections.
struct HostPlayers {
    struct Rejoin {
        uint32_t run = 0;
        glm::ivec3 source{0};
        std::optional<net::Key32> account{}; // a leaver who proved one comes back only with it
    };
    std::map<std::string, Rejoin> pendingDungeonRejoins; // by player name
    std::map<uint8_t, uint32_t> dungeonGroupOfPlayer;     // connected players in a run
    std::map<uint8_t, RemoteRide> rides;
    std::map<uint8_t, std::shared_ptr<Dimension>> pockets; // remote players' pocket worlds
    GuestFellings fellings;                                // the trees guests are felling
    GuestMining mining;                                    // how long guests could have mined
    GuestContainers containers;                            // the container each guest has open
    GuestCarries carries;                                  // what guests in a Sol mode hold over their heads
    GuestRefusalLog refusals;                              // what the host refused its guests
    GuestRecords guests;                                   // guests with an account, across joins
    std::map<uint8_t, ReturningGuest> returning;           // joined guests held for their place
    double guestsNotedAt = -100.0;
};

// What joining and leaving reach of the game and the host.
struct HostRoster {
    std::function<void(const std::string&)> say;       // the local chat
    std::function<void(const std::string&)> broadcast; // every client's chat
    std::function<std::optional<DungeonRunInfo>(uint32_t run)> findRun;
    std::function<void(uint8_t player, uint32_t run)> setClientDungeonGroup;
    std::function<void(uint8_t player, DimId, const glm::vec3&)> transitionClient;
    std::function<void(uint8_t player)> forget; // the player's cached skin and ride
    // The host's knowledge of a guest: the account it proved, where it stands
    // now and what it was given; holding its welcome, and giving back what an
    // earlier session gave; the clocks (seconds of the game, seconds since 1970).
    std::function<std::optional<net::Key32>(uint8_t player)> accountOf;
    std::function<std::optional<net::PlayerState>(uint8_t player)> stateOf;
    std::function<std::vector<uint16_t>(uint8_t player)> givenOf;
    std::function<std::map<uint16_t, uint32_t>(uint8_t player)> heldOf; // by the host's count
    std::function<void(uint8_t player)> holdWelcome;
    std::function<void(uint8_t player, const std::vector<uint16_t>&)> giveBack;
    std::function<void(uint8_t player, const std::map<uint16_t, uint32_t>&)> giveBackHeld;
    std::function<double()> now;
    std::function<int64_t()> wallClock;
};

// "<name> joined the game"; a player who left during a dungeon run goes back into
// it, or to the Jade world at the run's source cell when the run has ended; a
// guest whose account the host knows gets back the items the host gave it and,
// with a place kept, waits unwelcomed to be put there (placeReturningGuests).
void onPlayerJoined(HostPlayers& players, const HostRoster& roster, uint8_t id, const std::string& name);
// "<name> left the game"; a player in a running dungeon is remembered by name
// (and by its account when it proved one); a guest with an account is noted
// where it was last seen.
void onPlayerLeft(HostPlayers& players, const HostRoster& roster, uint8_t id, const std::string& name);

// Configuring a host

// The hosting player as the clients see them.
struct HostProfile {
    std::string name, pronouns, politics;
    uint8_t gameMode = 0; // the hosting player's current mode
};

struct HostCallbacks {
    std::function<void(uint8_t, const std::string&)> joined, left, chatLine;
};
// Replaces the host's callbacks, sends the profile and skin, and sets the session
// information to {spawn biome 255, the host player's mode}; true when that
// changed (the roster is then marked dirty and sent again).
bool configureHost(net::Host& host, const HostProfile& profile, const net::PlayerSkinData& skin,
                   const HostCallbacks& callbacks);
// The same for the world's host: its players' joins and leaves go to the
// world's memory of them, and those and chat lines to the world's events.
void configureHost(WorldSession& w, net::Host* host, const HostProfile& profile, const net::PlayerSkinData& skin);

// Acting for remote players

// The remote players of the local player's dimension into the interpolation
// buffer (keyed by player id); players not heard from for 1.5 s drop out.
void feedRemotePlayers(net::InterpBuffer& buffer, const std::vector<net::RemotePlayer>& players, DimId here,
                       double now);

// The editing player's eye: its latest feet position the host holds in the
// edit's dimension raised by 1.62 times the body-height scale; none without an entry.
std::optional<glm::vec3> clientEyePosition(const std::vector<net::PlayerState>& players, uint8_t player, DimId dim,
                                           float heightScale);

// Moves a remote player's companions between dimensions; a ridden mob's new
// net id and dimension are kept in the player's ride.
void moveCompanions(HostPlayers& players, uint8_t player, EntityManager& from, EntityManager& to, DimId toDim,
                    const glm::vec3& fromPos, const glm::vec3& toPos);

// The dimension a remote player uses for an id: their dungeon run's or their
// pocket where they have one, else the shared dimension (created when missing).
Dimension* dimensionForRemotePlayer(const HostPlayers& players, const VoroRadeveve& runs, uint8_t player, DimId dim,
                                    const std::function<Dimension*(DimId)>& shared);

// Hooks of a dimension the host updates around a remote player: hurts, curses and
// backlash go to that player (or the player named) over the network.
void bindRemotePlayerHurts(EntityManager& em, uint8_t player, const HostSink& sink);
// A remote player's pocket: its edits and its mobs' block changes go to the
// pocket's players (the mobs' changes wake fluid and fire first).
void bindRemotePocket(Dimension& pocket, const HostSink& sink, const std::function<double()>& clock);

// Probes of remote players' vehicles on the overworld: the ground under a point
// (from yHint + 4 down to yHint - 10, else the terrain height) and solidity.
float vehicleGroundHeight(const World& world, const WorldGen& gen, int x, int z, int yHint);
bool vehicleSolidAt(const World& world, int x, int y, int z);

} // namespace tevak2
