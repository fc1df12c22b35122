#include "server/GuestMoves.h"

#include "collision/Physics.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/sidemodes/BusDrive.h"
#include "game/sidemodes/Cars.h"
#include "net/Host.h"
#include "player/PlayerController.h"
#include "server/GameplayRequests.h"
#include "server/WorldSession.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// The body's straight way is sampled this finely; a block is 1 wide.
constexpr float kPathStep = 0.25f;
// The body as the way is judged: inset so that touching and float noise are no
// contact, and its feet raised so that a step climbed between two inputs is no wall.
constexpr float kSideInset = 0.1f;
constexpr float kStepLift = 0.6f;
constexpr float kTopInset = 0.1f;
// The guest may crawl (0.8 of its 1.8 standing height), and no claimed shape
// makes it smaller than a half-scale crawling body.
constexpr float kCrawlShare = 0.8f / 1.8f;
constexpr glm::vec3 kSmallestBody{0.3f, 0.4f, 0.3f};
constexpr glm::vec3 kLargestBody{4.0f, 8.0f, 4.0f};
// A body this close to a block below, beside or above it has something to push off.
constexpr float kSupportReach = 0.3f;
constexpr float kGroundReach = 0.6f;
constexpr float kMountReach = 6.0f;
constexpr uint32_t kBusId = 1;
constexpr int kMaxPathSamples = 512;

bool loadedAt(const World& world, const glm::vec3& p)
{
    const auto c = world.getChunk(ChunkPos{static_cast<int32_t>(std::floor(p.x)) >> 4,
                                           static_cast<int32_t>(std::floor(p.z)) >> 4});
    return c != nullptr;
}

AABB wayBox(const glm::vec3& feet, const glm::vec3& size)
{
    AABB b = AABB::fromFeet(feet, size);
    b.min += glm::vec3(kSideInset, std::min(kStepLift, size.y * 0.4f), kSideInset);
    b.max -= glm::vec3(kSideInset, std::min(kTopInset, size.y * 0.1f), kSideInset);
    return b;
}

// Whether the body's straight way from a to b stays out of solid cells.
bool wayFree(const World& world, const glm::vec3& a, const glm::vec3& b, const glm::vec3& size)
{
    const float length = glm::distance(a, b);
    const int samples = std::clamp(static_cast<int>(std::ceil(length / kPathStep)), 1, kMaxPathSamples);
    for (int i = 1; i <= samples; ++i)
        if (Physics::boxCollides(world, wayBox(glm::mix(a, b, static_cast<float>(i) / static_cast<float>(samples)), size)))
            return false;
    return true;
}

bool supportedAt(const World& world, const glm::vec3& feet, const glm::vec3& size)
{
    if (Physics::boxInLiquid(world, feet, size))
        return true;
    AABB around = AABB::fromFeet(feet, size);
    around.min -= glm::vec3(kSupportReach, kGroundReach, kSupportReach);
    around.max += glm::vec3(kSupportReach, kSupportReach, kSupportReach);
    return Physics::boxCollides(world, around);
}

glm::vec3 bodySizeOf(const net::PlayerState& s)
{
    // No shape (or NaN) stands for the standing body; the clamp below caps the rest.
    const glm::vec3 shape = s.bodyShape;
    const bool stated = shape.x > 0.0f && shape.y > 0.0f && shape.z > 0.0f;
    net::PlayerState body;
    body.bodyShape = stated ? shape : glm::vec3(1.0f);
    const glm::vec3 size = body.bodySize() * glm::vec3(1.0f, kCrawlShare, 1.0f);
    return glm::clamp(size, kSmallestBody, kLargestBody);
}

// Whether the host has this guest at the wheel of the vehicle its controls name.
bool drivesFor(const WorldSession& w, uint8_t player, uint32_t vehicle)
{
    if (vehicle == kBusId && w.bus.active && w.bus.driver == player)
        return true;
    for (const Car& car : w.cars)
        if (car.id == vehicle && car.driver == player)
            return true;
    return false;
}

} // namespace

net::MoveWorldCheck judgeWalkingMove(const World& world, DimId dim, const net::PlayerState& from,
                                     const net::PlayerState& to)
{
    net::MoveWorldCheck out;
    const float g = PlayerController::gravityAcceleration(dim);
    out.launchRise = static_cast<float>(net::kMoveSpeed * net::kMoveSpeed / (2.0 * g));
    out.launchSeconds = net::kMoveSpeed / g;
    const float length = glm::distance(from.pos, to.pos);
    if (!std::isfinite(length))
        return out;
    const int samples = std::clamp(static_cast<int>(std::ceil(length / kPathStep)), 1, kMaxPathSamples);
    for (int i = 0; i <= samples; ++i)
        if (!loadedAt(world, glm::mix(from.pos, to.pos, static_cast<float>(i) / static_cast<float>(samples))))
            return out;
    World::ReadScope scope(world);
    const glm::vec3 size = bodySizeOf(to);
    const glm::vec3 a = from.pos, b = to.pos;
    // A body already caught in a block (one placed or fallen on it) may leave by
    // any way; otherwise the straight way, or across then down (off a ledge), or
    // up then across (onto one), must be free.
    const bool caught = Physics::boxCollides(world, wayBox(a, size));
    const glm::vec3 across(b.x, a.y, b.z), rise(a.x, b.y, a.z);
    const bool free = caught ? !Physics::boxCollides(world, wayBox(b, size))
                             : wayFree(world, a, b, size) || (wayFree(world, a, across, size) && wayFree(world, across, b, size)) ||
                                   (wayFree(world, a, rise, size) && wayFree(world, rise, b, size));
    if (!free) {
        out.refusal = net::MoveRefusal::ThroughSolid;
        return out;
    }
    out.supported = supportedAt(world, b, size);
    return out;
}

void installGuestMoveCheck(WorldSession& w)
{
    if (!w.host)
        return;
    WorldSession* session = &w;
    w.host->moveCheck = [session](const net::PlayerState& from, const net::PlayerState& to, uint8_t mode,
                                  uint32_t vehicle) {
        net::MoveWorldCheck taken;
        const bool walking = mode == static_cast<uint8_t>(GameMode::Survival) ||
                             mode == static_cast<uint8_t>(GameMode::Adventure);
        if (!walking || to.dimension >= kDimCount || (vehicle != 0 && drivesFor(*session, to.playerId, vehicle)))
            return taken;
        Dimension* d = requestDimension(*session, to.playerId, to.dimension);
        if (d == nullptr)
            return taken;
        // A mount is believed only where the host has it.
        if (to.ridingMob != 0 && d->entities)
            if (const Entity* mount = d->entities->entityByNetId(to.ridingMob))
                if (mount->alive && glm::distance(mount->pos, to.pos) <= kMountReach)
                    return taken;
        return judgeWalkingMove(d->world, static_cast<DimId>(to.dimension), from, to);
    };
}

} // namespace tevak2
