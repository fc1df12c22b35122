#pragma once

// The local player's travel between dimensions: the rules that refuse a travel,
// a client's request to its host, the switch itself with its warm-up and landing
// search, the return gateways some dimensions build, and the rollback that puts
// everything back when a step after the switch fails. One blocking call on the
// main thread; the travel screen keeps the window and the network served.

#include "game/progression/ArkProgression.h"
#include "server/DimensionTable.h"
#include "server/TravelStatus.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tevak2 {

class PlayerController;
class World;
struct LevelData;
struct Player;
struct WorldEvents;
enum class BlockId : uint16_t;

// What one travel reads and changes. The hooks are optional.
struct DimensionTravelRefs {
    DimensionTravelRefs(DimensionTable& t, DimId& active, LevelData& l, Player& p, PlayerController* c,
                        WorldEvents& ev, TravelState& travelState)
        : dims(t), activeDim(active), level(l), player(p), controller(c), events(ev), travel(travelState)
    {
    }

    DimensionTable& dims; // its active id follows the switch
    DimId& activeDim;
    LevelData& level;
    Player& player;
    PlayerController* controller = nullptr;
    WorldEvents& events; // the travel's chat lines
    TravelState& travel;
    double now = 0.0;
    bool client = false; // a joined game: travel is asked of the host
    // The client's request to its host; false when it could not be queued.
    std::function<bool(DimId)> requestTravel;
    // A client following its host forgets the old dimension's chunk bookkeeping.
    std::function<void(bool silent)> resetClientChunks;
    std::function<bool(float progress, const char* status)> drawScreen;
    std::function<bool(const glm::vec3&)> warmUp; // of the current dimension
    std::function<void()> refusalSound;
    std::function<void()> music;
    std::function<void(int)> achievement;
    std::function<void(DimId, const glm::ivec3&, BlockId)> recordEdit;
    std::function<void()> freshJourney; // the Fractal journey starts over
    std::function<void()> endMushroomTrip;
    // The six-shard gate: opened; the search for its return site in the Ark; the
    // progression written to the world folder (false: not written).
    std::function<bool()> arkUnlocked;
    std::function<ArkProgression::Site(Dimension&)> locateArkReturn;
    std::function<bool(const ArkProgression::State&)> saveArkProgression;
    // The Scatling sea's arrival dock is stamped where it is missing.
    std::function<void()> ensureScatlingDock;
};

// Moves the local player to the target dimension at pos. followHost: a client
// applies its host's decision; silent: the caller holds an exact, safe position
// (no screen, no saving, no warm-up, no landing search). True when the player is
// now there (a client: when the request went out).
bool travelToDimension(DimensionTravelRefs& r, DimId target, glm::vec3 pos, bool followHost,
                       JadeTravel::Cause cause, bool silent);

// What an arrival builds and says, the same for the host's own player and for
// the guests it lands.
// Where an arrival goes instead: into the test wing outside any chamber, to
// chamber 0's start; onto the Latte islands over no island, to their centre.
glm::vec3 redirectedArrival(DimId target, const glm::vec3& pos, uint32_t worldSeed);
// The Second's landing floor under column (s, q): a 5 x 5 obsidian square at
// y 62 with air at 63 to 65 above it, relit; the cells written. Its feet stand at 63.
constexpr int kSecondLandingFeet = 63;
std::vector<glm::ivec3> buildSecondLandingFloor(World& world, int s, int q);
// A Jade gate two cells east of a landing at c, unless one stands near it or
// that cell takes none: the cell placed.
std::optional<glm::ivec3> placeJadeGateBeside(World& world, const glm::ivec3& c);
extern const char* const kJadeGateLine;
extern const char* const kZodazedReturnLine;
// The four lines of a wash-up on the Scatling sea's dock.
const std::vector<std::string>& scatlingArrivalLines();

} // namespace tevak2
