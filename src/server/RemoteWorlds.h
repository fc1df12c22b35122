#pragma once

// The host runs the worlds that only guests stand in: each such dimension is
// stepped around a stand-in player built from a guest's replicated state, and
// what would have happened to that stand-in (hurts, pickups, loot) goes to the
// guest over the network. Main thread only.

#include "net/PlayerState.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tevak2 {

namespace net {
class Host;
} // namespace net
class EntityManager;
class Inventory;
struct ItemStack;
struct Player;
class Dimension;
struct RemoteRide;
struct HostTravelState;
struct WorldSession;

// Mobs may go after a player, a guest or the local one, who plays a mode with
// damage (not Creative, Spectator or the flee mode) and still lives.
bool remoteTargetable(uint8_t gameMode, float health);

// A guest's hand as its pack decides it: an item the pack does not hold (out
// of Creative) is an empty hand, so no claimed magnet reaches for a drop.
uint16_t packedHand(const net::Host& h, const net::PlayerState& guest);
// A guest's head alike: a helmet counts only while the pack holds one.
uint16_t packedHead(const net::Host& h, const net::PlayerState& guest);
// Both, for each guest.
std::vector<net::PlayerState> packedHands(const net::Host& h, std::vector<net::PlayerState> guests);

// One frame of a guest's ride: the mount follows the guest's replicated input;
// false (the ride ends) when the mount is gone, dead or cannot be ridden.
bool stepRemoteRide(EntityManager& em, const net::PlayerState& rider, const RemoteRide& ride, float dt);

// At most one dropped stack a frame goes to a guest standing by it; the stack
// is granted and the drop removed. False when none was in reach, or the guest
// lies dead.
bool remotePickup(EntityManager& em, const net::PlayerState& who, const std::function<void(const ItemStack&)>& grant);

// Each guest's ride, then at most one pickup, in the order of the list; the
// host's own world runs this for its guests as well. A guest lying dead rides
// nothing: its ride ends.
void remoteRidesAndPickups(WorldSession& w, Dimension& d, const std::vector<net::PlayerState>& guests, float dt);

// The stand-in players and their inventories, one per dimension, made when first needed.
struct RemoteStandIns {
    RemoteStandIns();
    ~RemoteStandIns();
    RemoteStandIns(RemoteStandIns&&) noexcept;
    RemoteStandIns& operator=(RemoteStandIns&&) noexcept;
    Player& player(int dim);
    Inventory& inventory(int dim);
    // Seconds to the next look at the islands' cage for the guests there.
    float latteCageWait = 0.0f;

private:
    std::array<std::unique_ptr<Player>, 15> players_;
    std::array<std::unique_ptr<Inventory>, 15> inventories_;
};

// Every shared dimension other than the host player's and the pockets that has
// guests in it, stepped once around its first guest.
void simulateRemoteDimensions(WorldSession& w, RemoteStandIns& standIns, float dt);
// The guests' own pockets: an occupied pocket is stepped, an abandoned one is
// saved and let go.
void simulateRemotePockets(WorldSession& w, const HostTravelState& travel, float dt);
// Every dungeon run guests are in, but the one the host player is in, stepped
// around its first guest as a shared dimension is.
void simulateDungeonRuns(WorldSession& w, float dt);

} // namespace tevak2
