#include "server/GuestTravel.h"

#include "block/BlockRegistry.h"
#include "collision/Physics.h"
#include "dimension/Dimension.h"
#include "dimension/PortalArrival.h"
#include "server/GuestChecks.h"
#include "util/AABB.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

constexpr uint8_t kOverworld = dimByte(DimId::Overworld);
constexpr uint8_t kInferno = dimByte(DimId::Inferno);
constexpr uint8_t kJade = dimByte(DimId::Jade);
constexpr uint8_t kSky = dimByte(DimId::Skyblock);
constexpr uint8_t kArk = dimByte(DimId::NoahsArk);
constexpr uint8_t kFractal = dimByte(DimId::Fractal);
constexpr uint8_t kDungeon = dimByte(DimId::Dungeon);
constexpr uint8_t kZodazed = dimByte(DimId::Zodazed);
constexpr uint8_t kPocket = dimByte(DimId::JorvPocket);
constexpr uint8_t kSecond = dimByte(DimId::Second);
constexpr uint8_t kCrucible = dimByte(DimId::Crucible);
constexpr uint8_t kLatte = dimByte(DimId::Latte);
constexpr size_t kMostFooting = 255;
// How far beside the guest's feet a portal sheet it walked into may be.
constexpr float kPortalReach = 1.5f;


// Positions no world can hold: the transport refuses them too.
bool placeable(const glm::vec3& p)
{
    return finiteVec(p) && std::fabs(p.x) <= 3e7f && std::fabs(p.z) <= 3e7f && std::fabs(p.y) <= 4096.0f;
}

} // namespace

const JorvReturn* zodazedWayBack(const net::InWorldTravel& r, const HostTravelState& t)
{
    if (r.spawn || r.fromDimension != kZodazed || r.target == kLatte)
        return nullptr;
    const auto it = t.zodazedReturns.find(r.clientId);
    return it != t.zodazedReturns.end() ? &it->second : nullptr;
}

const JorvReturn* latteWayBack(const net::InWorldTravel& r, const HostTravelState& t)
{
    if (r.spawn || r.fromDimension != kLatte || r.target == kLatte)
        return nullptr;
    const auto it = t.latteReturns.find(r.clientId);
    return it != t.latteReturns.end() ? &it->second : nullptr;
}

bool travelRefused(const net::InWorldTravel& r, bool arkUnlocked, bool jadeBound)
{
    if (r.fromDimension >= kDimCount || r.target >= kDimCount || !finiteVec(r.position) || r.footing.size() > kMostFooting)
        return true;
    const bool exit = r.spawn;
    // Jade holds a player only while the world is bound to it, as it holds the
    // host's own player: the request names no cause the host could believe.
    if (!exit && jadeBound && r.fromDimension == kJade && r.target != kJade)
        return true;
    if (!exit && r.fromDimension == kDungeon)
        return true;
    if (r.target == kDungeon || r.target == kSky)
        return true;
    return r.target == kArk && !arkUnlocked;
}

BlockId portalBlockOfTrip(uint8_t fromDim, uint8_t toDim)
{
    const auto either = [fromDim, toDim](DimId d) { return (fromDim == dimByte(d)) != (toDim == dimByte(d)); };
    if (either(DimId::Inferno))
        return BlockId::InfernoPortal;
    if (either(DimId::Second))
        return BlockId::SecondPortal;
    // The islands' gate stands in the Zodazed: a trip between the two is by it.
    if (either(DimId::Latte))
        return BlockId::CirrusPortal;
    if (either(DimId::Zodazed))
        return BlockId::ZodazedPortal;
    return BlockId::Air;
}

bool standsAtPortal(const World& world, BlockId portal, const glm::vec3& feet)
{
    if (!finiteVec(feet))
        return false;
    // The body's cells and one around them: a step into the sheet takes the trip.
    const glm::ivec3 lo = cellOf(feet - glm::vec3(kPortalReach, 1.0f, kPortalReach));
    const glm::ivec3 hi = cellOf(feet + glm::vec3(kPortalReach, 2.0f, kPortalReach));
    for (int x = lo.x; x <= hi.x; ++x)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z)
                if (world.getBlock(x, y, z) == portal)
                    return true;
    return false;
}

bool tripStartsAtItsPortal(const World& world, const net::InWorldTravel& r, const glm::vec3& feet)
{
    const BlockId portal = portalBlockOfTrip(r.fromDimension, r.target);
    if (r.spawn || r.portal || portal == BlockId::Air)
        return true;
    return standsAtPortal(world, portal, feet);
}

uint8_t travelTarget(const net::InWorldTravel& r, const HostTravelState& t, bool jadeBound)
{
    if (r.spawn)
        return r.fromDimension == kDungeon || (jadeBound && r.fromDimension == kJade) ? kJade : kOverworld;
    if (const JorvReturn* back = zodazedWayBack(r, t))
        return back->dim;
    if (const JorvReturn* back = latteWayBack(r, t))
        return back->dim;
    if (r.fromDimension == kFractal)
        if (const auto it = t.fractalReturns.find(r.clientId); it != t.fractalReturns.end())
            return it->second.dim;
    return r.target;
}

std::optional<glm::vec3> travelArrival(const net::InWorldTravel& r, uint8_t target, const HostTravelState& t,
                                       const std::function<int(int x, int z)>& terrainHeight)
{
    const bool exit = r.spawn;
    auto ground = [&](int x, int z) { return static_cast<float>(terrainHeight ? terrainHeight(x, z) : 64); };
    if (r.pocketFlag != 0)
        return finiteVec(r.arrival) ? std::optional<glm::vec3>(r.arrival) : std::nullopt;
    // A run's way out is by the gate it was entered from, which only the
    // host's run table knows: the host places that exit itself.
    if (exit && r.fromDimension == kDungeon)
        return std::nullopt;
    if (exit && target == kJade) {
        const int x = static_cast<int>(std::floor(r.position.x)), z = static_cast<int>(std::floor(r.position.z));
        return glm::vec3(r.position.x, ground(x, z) + 1.0f, r.position.z);
    }
    if (exit && target == kOverworld)
        return glm::vec3(0.5f, ground(0, 0) + 1.0f, 0.5f);
    if (const JorvReturn* back = zodazedWayBack(r, t))
        return back->pos;
    if (const JorvReturn* back = latteWayBack(r, t))
        return back->pos;
    if (!exit && r.fromDimension == kFractal)
        if (const auto it = t.fractalReturns.find(r.clientId); it != t.fractalReturns.end())
            return it->second.pos;
    // Back out of the Inferno by the frame the guest came in through, as the
    // host's own player goes back: its landing is looked for around that frame.
    if (!exit && r.fromDimension == kInferno)
        if (const auto it = t.infernoReturns.find(r.clientId); it != t.infernoReturns.end() && it->second.dim == target)
            return it->second.pos;
    if (r.fromDimension == kPocket)
        if (const auto it = t.pocketReturns.find(r.clientId); it != t.pocketReturns.end() && it->second.dim == target)
            return it->second.pos;
    // Out of the test wing home to where the guest stepped in, a landing looked
    // for there as for a player alone.
    if (!exit && r.fromDimension == kCrucible)
        if (const auto it = t.wingReturns.find(r.clientId); it != t.wingReturns.end() && it->second.dim == target)
            return it->second.pos;
    const float y = target == kInferno ? 80.0f : target == kFractal ? 32.0f : target == kPocket ? 116.0f : 86.0f;
    float scale = 1.0f;
    if (r.fromDimension == kOverworld && target == kInferno)
        scale = 0.125f;
    else if (r.fromDimension == kInferno && target == kOverworld)
        scale = 8.0f;
    return glm::vec3(r.position.x * scale, y, r.position.z * scale);
}

glm::vec3 respawnStand(const World& world, const glm::vec3& arrival)
{
    constexpr int kStandRadius = 8;
    constexpr int kStandReach = 48;
    const Portal::SafeArrival stand = Portal::findSafeArrival(world, arrival, kStandRadius, kStandReach, -1);
    return stand.found ? glm::vec3(stand.feet) + glm::vec3(0.5f, 0.0f, 0.5f) : arrival;
}

bool arrivalLandsByScan(const net::InWorldTravel& r, uint8_t target, const HostTravelState& t)
{
    if (r.spawn || r.pocketFlag != 0)
        return false;
    // The islands' way back is raised over their gate: its landing is looked
    // for in that column, as a player alone gets it.
    if (latteWayBack(r, t) != nullptr)
        return true;
    // Those that build or keep their own arrival, and those that take no search.
    for (const uint8_t own : {kInferno, kArk, kFractal, kCrucible, kZodazed, kPocket, kSecond, kDungeon})
        if (target == own || (own == kArk && r.fromDimension == kArk))
            return false;
    // A stored way back is a place the guest stood.
    if (zodazedWayBack(r, t) != nullptr)
        return false;
    if (r.fromDimension == kFractal && t.fractalReturns.count(r.clientId) != 0)
        return false;
    if (r.fromDimension == kPocket)
        if (const auto it = t.pocketReturns.find(r.clientId); it != t.pocketReturns.end() && it->second.dim == target)
            return false;
    return true;
}

glm::vec3 guestLanding(const World& world, const glm::vec3& arrival, bool infernoReturn, int groundHeight)
{
    const int x = static_cast<int>(std::floor(arrival.x)), z = static_cast<int>(std::floor(arrival.z));
    if (infernoReturn) {
        const Portal::SafeArrival a = Portal::findSafeArrival(world, arrival, 16, 96, -1);
        if (a.found)
            return glm::vec3(a.feet) + glm::vec3(0.5f, 0.0f, 0.5f);
    }
    const int feet = Portal::columnLandingFeet(world, x, z, arrival.y);
    if (feet >= 0)
        return glm::vec3(static_cast<float>(x) + 0.5f, static_cast<float>(feet), static_cast<float>(z) + 0.5f);
    // Ground far below or above the set height: stand on the terrain there.
    return respawnStand(world, glm::vec3(static_cast<float>(x) + 0.5f, static_cast<float>(groundHeight + 1),
                                         static_cast<float>(z) + 0.5f));
}


bool arrivalTerrainReady(const Dimension& d, const glm::vec3& at)
{
    if (!finiteVec(at))
        return false;
    const int cx = static_cast<int>(std::floor(at.x)) >> 4, cz = static_cast<int>(std::floor(at.z)) >> 4;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            const auto c = d.world.getChunk(ChunkPos{cx + dx, cz + dz});
            if (!c || c->state() < Chunk::State::Generated)
                return false;
        }
    return true;
}

bool pocketArrivalReady(const Dimension& d, const net::InWorldTravel& r)
{
    if (!placeable(r.arrival) || r.footing.size() > kMostFooting || !arrivalTerrainReady(d, r.arrival))
        return false;
    for (const glm::ivec3& cell : r.footing)
        if (!BlockRegistry::get(d.world.getBlock(cell.x, cell.y, cell.z)).solid)
            return false;
    const glm::vec3 q = r.arrival;
    const AABB box{glm::vec3(q.x - 0.3f, q.y, q.z - 0.3f), glm::vec3(q.x + 0.3f, q.y + 1.8f, q.z + 0.3f)};
    return !Physics::boxCollides(Physics::MoveContext(d.world), box);
}

} // namespace tevak2
