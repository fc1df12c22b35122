#include "server/GuestMoves.h"

#include "server/VehicleStates.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "collision/LiquidGun.h"
#include "collision/Physics.h"
#include "dimension/Dimension.h"
#include "dimension/PortalArrival.h"
#include "dimension/ScatlingSystem.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/sidemodes/BusDrive.h"
#include "game/sidemodes/Cars.h"
#include "game/storms/CataclysmSystem.h"
#include "game/storms/TornadoSystem.h"
#include "net/Host.h"
#include "player/PlayerController.h"
#include "server/GameplayRequests.h"
#include "server/GuestChecks.h"
#include "server/HostWorld.h"
#include "server/PortalDimensions.h"
#include "server/PortalPreviews.h"
#include "server/SurvivalItems.h"
#include "server/WorldSession.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/dynamics/Cataclysm.h"
#include "world/dynamics/Tornado.h"
#include "world/themed/SecondContent.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace tevak2 {

namespace {

// The body's straight way is sampled this finely; a block is 1 wide.
constexpr float kPathStep = 0.25f;
// The body as the way is judged: inset so that touching and float noise are no
// contact, and its feet raised so that a step climbed between two inputs is no wall.
constexpr float kSideInset = 0.1f;
constexpr float kStepLift = 0.6f;
constexpr float kTopInset = 0.1f;
// The walking body: 0.6 wide, 1.8 tall standing and 0.8 crawling, times the
// world's body scale (a pocket's genome gives 0.45 to 1.75).
constexpr glm::vec3 kStandingBody{0.6f, 1.8f, 0.6f};
constexpr float kCrawlShare = 0.8f / 1.8f;
constexpr float kSmallestScale = 0.45f;
constexpr float kLargestScale = 1.75f;
// A body this close above a block stands on it; adhesion gel this close holds it.
constexpr float kGroundReach = net::kGroundTouch;
constexpr float kGelReach = 0.6f;
// How far below the lower end of a move the ground is looked for, and how finely.
constexpr float kGapSearch = 8.0f;
constexpr float kGapStep = 0.25f;
// A body caught in a block leaves it for the nearest free place: no farther
// than this in one input, and through no other solid cell on the way.
constexpr float kEscapeReach = 2.0f;
// An air jump's upward speed at a jump scale of 1 (the walking moveset's).
constexpr float kAirJumpSpeed = 9.0f;
// A rider or driver sits this close to what the host has it on.
constexpr float kMountReach = 6.0f;
constexpr int kMaxPathSamples = 512;
// A line of sight is sampled this finely; a target's box points are inset this much.
constexpr float kSightStep = 0.1f;
constexpr float kSightInset = 0.05f;
// Eyes sit at this share of the body's height, and lower when it crouches.
constexpr float kEyeShare = 0.9f;
constexpr float kCrouchEyeShare = 1.45f / 1.8f;
// How far the host's view of a guest that places a block may trail it.
constexpr float kFaceTrail = 0.6f;
// The box of a player struck: a standing body of the usual size.
constexpr glm::vec3 kPlayerBox{0.6f, 1.8f, 0.6f};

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

// The cells a box overlaps, as an inclusive range.
struct CellRange {
    glm::ivec3 lo{0}, hi{-1};
    bool holds(const glm::ivec3& c) const
    {
        return c.x >= lo.x && c.x <= hi.x && c.y >= lo.y && c.y <= hi.y && c.z >= lo.z && c.z <= hi.z;
    }
};

CellRange cellsOf(const AABB& b)
{
    // Strict overlap: a box ending on a cell border does not reach into it.
    const auto last = [](float v) { return static_cast<int>(std::ceil(v)) - 1; };
    return {cellOf(b.min), glm::ivec3(last(b.max.x), last(b.max.y), last(b.max.z))};
}

// Whether the box collides with a solid cell outside `own`.
bool collidesBeyond(const Physics::MoveContext& ctx, const AABB& box, const CellRange& own)
{
    const CellRange cells = cellsOf(box);
    for (int x = cells.lo.x; x <= cells.hi.x; ++x)
        for (int y = cells.lo.y; y <= cells.hi.y; ++y)
            for (int z = cells.lo.z; z <= cells.hi.z; ++z) {
                const glm::ivec3 c(x, y, z);
                if (own.holds(c))
                    continue;
                const glm::vec3 cell(c);
                const AABB part{glm::max(box.min, cell), glm::min(box.max, cell + glm::vec3(1.0f))};
                if (Physics::boxCollides(ctx, part))
                    return true;
            }
    return false;
}

// Whether the body's straight way from a to b stays out of solid cells other than `own`.
bool wayFree(const Physics::MoveContext& ctx, const glm::vec3& a, const glm::vec3& b, const glm::vec3& size,
             const CellRange& own = {})
{
    const float length = glm::distance(a, b);
    const int samples = std::clamp(static_cast<int>(std::ceil(length / kPathStep)), 1, kMaxPathSamples);
    for (int i = 1; i <= samples; ++i)
        if (collidesBeyond(ctx, wayBox(glm::mix(a, b, static_cast<float>(i) / static_cast<float>(samples)), size),
                           own))
            return false;
    return true;
}

// Ground under the body's footprint within `below` of its feet.
bool groundWithin(const Physics::MoveContext& ctx, const glm::vec3& feet, const glm::vec3& size, float below)
{
    AABB under = AABB::fromFeet(feet, size);
    under.min.y = feet.y - below;
    under.max.y = feet.y + 0.05f;
    return Physics::boxCollides(ctx, under);
}

bool adhesionGelNear(const World& world, const glm::vec3& feet, const glm::vec3& size)
{
    AABB around = AABB::fromFeet(feet, size);
    around.min -= glm::vec3(kGelReach);
    around.max += glm::vec3(kGelReach);
    const CellRange cells = cellsOf(around);
    const BlockId adhesion = static_cast<BlockId>(kFirstGelBlockId + static_cast<uint16_t>(GelKind::Adhesion));
    for (int x = cells.lo.x; x <= cells.hi.x; ++x)
        for (int y = cells.lo.y; y <= cells.hi.y; ++y)
            for (int z = cells.lo.z; z <= cells.hi.z; ++z)
                if (world.getBlock(x, y, z) == adhesion)
                    return true;
    return false;
}

// Ground below, fluid at the body or adhesion gel beside it. A bare wall is
// nothing to hold to: no walking move climbs one.
bool supportedAt(const Physics::MoveContext& ctx, const glm::vec3& feet, const glm::vec3& size)
{
    return Physics::boxInLiquid(ctx.world, feet, size) || groundWithin(ctx, feet, size, kGroundReach) ||
           adhesionGelNear(ctx.world, feet, size);
}

float groundGapBelow(const Physics::MoveContext& ctx, const glm::vec3& feet, const glm::vec3& size)
{
    for (float gap = kGapStep; gap <= kGapSearch; gap += kGapStep)
        if (groundWithin(ctx, feet, size, gap))
            return gap;
    return net::MoveWorldCheck::kNoGround;
}

// The vehicle the host has this guest at the wheel of, near where it states itself.
bool drivesFor(const WorldSession& w, uint8_t player, uint32_t vehicle, const glm::vec3& at)
{
    if (vehicle == kBusVehicleId && w.bus.active && w.bus.driver == player)
        return glm::distance(w.bus.pos, at) <= kMountReach;
    for (const Car& car : w.cars)
        if (static_cast<uint32_t>(car.id) == vehicle && car.driver == player)
            return glm::distance(car.pos, at) <= kMountReach;
    return false;
}

// The mount the host lets this guest ride (its ride table), near where it states itself.
bool ridesFor(const WorldSession& w, const Dimension& d, const net::PlayerState& to)
{
    const auto ride = w.hostPlayers.rides.find(to.id);
    if (to.ridingMob == 0 || ride == w.hostPlayers.rides.end() || ride->second.dim != to.dimension ||
        ride->second.netId != to.ridingMob || !d.entities)
        return false;
    const Entity* mount = d.entities->entityByNetId(to.ridingMob);
    return mount != nullptr && mount->alive && glm::distance(mount->pos, to.pos) <= kMountReach;
}

// A storm's wind lifts and flings a body on its own.
bool windBorne(const Dimension& d, const glm::vec3& feet)
{
    const glm::vec3 body = feet + glm::vec3(0.0f, 0.9f, 0.0f);
    if (d.tornado && sampleTornadoWind(d.tornado->state(), body).affected)
        return true;
    if (!d.cataclysm)
        return false;
    for (const CataclysmForce& f : {d.cataclysm->hurricaneForce(), d.cataclysm->tsunamiForce(),
                                    d.cataclysm->earthquakeForce()})
        if (sampleCataclysmForce(f, body, 1.0f).affected)
            return true;
    return false;
}

// A sea geyser under either end throws the body up: its launch starts there.
bool thrownByGeyser(const Dimension& d, const glm::vec3& from, const glm::vec3& to)
{
    return d.scatling && (ScatlingSystem::geyserUnder(d.world, from) || ScatlingSystem::geyserUnder(d.world, to));
}

// Whether the straight line from a to b passes no block's collision box, the
// cells of both ends aside (an eye pressed to a block, a target half in one).
bool lineClear(const World& world, const glm::vec3& a, const glm::vec3& b)
{
    const float length = glm::distance(a, b);
    const int steps = std::clamp(static_cast<int>(std::ceil(length / kSightStep)), 1, kMaxPathSamples);
    const glm::ivec3 first = cellOf(a), last = cellOf(b);
    for (int i = 1; i < steps; ++i) {
        const glm::vec3 p = glm::mix(a, b, static_cast<float>(i) / static_cast<float>(steps));
        const glm::ivec3 c = cellOf(p);
        if (c == first || c == last)
            continue;
        AABB boxes[Physics::kMaxBlockBoxes];
        const int n = Physics::blockCollisionBoxes(world.getBlock(c.x, c.y, c.z), world.getBlockState(c.x, c.y, c.z),
                                                   c, boxes);
        for (int k = 0; k < n; ++k)
            if (glm::all(glm::greaterThan(p, boxes[k].min)) && glm::all(glm::lessThan(p, boxes[k].max)))
                return false;
    }
    return true;
}

// Points of a box a strike could land on: its centre, corners and faces' middles, inset.
std::vector<glm::vec3> boxPoints(const AABB& box)
{
    const glm::vec3 lo = box.min + glm::vec3(kSightInset), hi = glm::max(lo, box.max - glm::vec3(kSightInset));
    std::vector<glm::vec3> out;
    for (float fx : {0.0f, 0.5f, 1.0f})
        for (float fy : {0.0f, 0.5f, 1.0f})
            for (float fz : {0.0f, 0.5f, 1.0f})
                out.push_back(glm::mix(lo, hi, glm::vec3(fx, fy, fz)));
    return out;
}

// Whether any eye the guest may have (standing, crouching, crawling) sees any of the points.
bool seesAny(const World& world, const net::PlayerState& guest, const std::vector<glm::vec3>& points,
             float bodyScale)
{
    const float height = walkingBodySize(bodyScale).y / kCrawlShare;
    for (const float eye : {height * kEyeShare, height * kCrawlShare * kEyeShare})
        for (const glm::vec3& p : points)
            if (lineClear(world, guest.pos + glm::vec3(0.0f, eye, 0.0f), p))
                return true;
    return false;
}

// An opening's support cells as unit boxes, at most room of them.
int supportBoxes(const PortalOpening& o, AABB* out, int room)
{
    const int n = std::min({static_cast<int>(o.supportCount), PortalOpening::kMaxSupports, room});
    for (int k = 0; k < n; ++k)
        out[k] = AABB{glm::vec3(o.supports[k]), glm::vec3(o.supports[k]) + glm::vec3(1.0f)};
    return std::max(n, 0);
}

GuestPull pullOf(const Dimension& d)
{
    GuestPull pull = guestPull(d.id);
    if (d.id == DimId::JorvPocket)
        if (const std::shared_ptr<const JorvGenome> genome = d.generator().jorvGenome()) {
            pull.gravity = genome->env.gravity;
            pull.jump = genome->env.jumpStrength;
            pull.bodyScale = genome->env.playerScale;
        }
    return pull;
}

// What the items it claims give a walking body in the air, as the walking step
// has them: the charm in the offhand hovers and jumps again in mid-air, the
// balloon jumps again, the glider, the plume and the floating boots fall
// slowly. The offhand counts for nothing while the hand holds the dislocator,
// and an item the guest's pack does not hold gives nothing.
void claimFlight(net::MoveWorldCheck& out, const net::PlayerState& s, const std::function<bool(uint16_t)>& holds)
{
    const auto claims = [&holds](uint16_t item) { return item != ITEM_NONE && holds(item); };
    const uint16_t off = s.held == items::CervicalDislocator ? ITEM_NONE : s.offhand;
    const float g = out.fallPull;
    const auto slower = [&out](float pull, float speed) {
        out.fallPull = std::min(out.fallPull, std::max(pull, 0.0f));
        out.fallSpeed = std::min(out.fallSpeed, speed);
    };
    if (claims(off)) {
        if (off == items::CharmOfTheShinyHeart) {
            out.climbRate = out.airJumpRate;
            slower(0.0f, 0.0f);
        } else if (off == items::Kith73Balloon) {
            out.climbRate = out.airJumpRate;
        } else if (off == items::CloudGlider) {
            slower(g - 28.0f, 1.35f);
        } else if (off == items::GildedPlume) {
            slower(g - 14.0f, 2.8f);
        }
    }
    if (s.boots == items::FloatingFoxBoots && claims(s.boots))
        slower(g - 24.0f, 2.2f);
}

// The levitation a place gives a body's feet: a levitation block under them
// five seconds, a geyser of The Second two.
float levitationAt(const Dimension& d, const glm::vec3& feet)
{
    float seconds = 0.0f;
    if (!finiteVec(feet))
        return seconds;
    const glm::ivec3 under = cellOf(feet - glm::vec3(0.0f, 0.2f, 0.0f));
    if (d.world.getBlock(under.x, under.y, under.z) == BlockId::LevitationBlock)
        seconds = 5.0f;
    if (d.id == DimId::Second && (SecondContent::hazardAt(d.seed, feet).flags & 4u) != 0)
        seconds = std::max(seconds, 2.0f);
    return seconds;
}

// How far below its feet a falling body is looked after, at most.
constexpr int kLandingSearch = 64;
// How far a joiner is put aside from another player standing where it joins.
constexpr int kAsideReach = 3;

} // namespace

glm::vec3 walkingBodySize(float bodyScale)
{
    const float s = std::isfinite(bodyScale) ? std::clamp(bodyScale, kSmallestScale, kLargestScale) : 1.0f;
    return kStandingBody * glm::vec3(1.0f, kCrawlShare, 1.0f) * s;
}

GuestPull guestPull(DimId dim)
{
    return GuestPull{PlayerController::gravityAcceleration(dim), 1.0f};
}

net::MoveWorldCheck judgeWalkingMove(const World& world, DimId dim, const net::PlayerState& from,
                                     const net::PlayerState& to, std::span<const AABB> holes)
{
    return judgeWalkingMove(world, guestPull(dim), from, to, holes);
}

net::MoveWorldCheck judgeWalkingMove(const World& world, const GuestPull& pull, const net::PlayerState& from,
                                     const net::PlayerState& to, std::span<const AABB> holes)
{
    net::MoveWorldCheck out;
    // A pull that is no number, or none, is judged as the heaviest any world has.
    const double g = std::isfinite(pull.gravity) && pull.gravity > 1.0f ? pull.gravity : 42.0;
    const float jump = std::isfinite(pull.jump) ? std::clamp(pull.jump, 0.0f, 8.0f) : 1.0f;
    out.launchRise = static_cast<float>(net::kMoveSpeed * net::kMoveSpeed / (2.0 * g));
    out.launchSeconds = net::kMoveSpeed / g;
    // Nothing claimed holds the body up: it falls by the world's pull to the cap.
    out.airJumpRate = kAirJumpSpeed * std::max(jump, 1.0f);
    out.climbRate = 0.0f;
    out.fallPull = static_cast<float>(g);
    out.fallSpeed = static_cast<float>(net::kMoveSpeed);
    const float length = glm::distance(from.pos, to.pos);
    if (!std::isfinite(length))
        return out;
    const int samples = std::clamp(static_cast<int>(std::ceil(length / kPathStep)), 1, kMaxPathSamples);
    for (int i = 0; i <= samples; ++i)
        if (!loadedAt(world, glm::mix(from.pos, to.pos, static_cast<float>(i) / static_cast<float>(samples))))
            return out;
    World::ReadScope scope(world);
    const Physics::MoveContext ctx(world, holes.data(), static_cast<int>(holes.size()));
    const glm::vec3 size = walkingBodySize(pull.bodyScale);
    const glm::vec3 a = from.pos, b = to.pos;
    const AABB start = wayBox(a, size);
    if (Physics::boxCollides(ctx, start)) {
        // A body caught in a block (one placed or fallen on it) stays or leaves
        // it for the nearest free place, through no other solid cell.
        if (length > kEscapeReach || !wayFree(ctx, a, b, size, cellsOf(start))) {
            out.refusal = net::MoveRefusal::OutOfItsCell;
            return out;
        }
    } else {
        // The straight way, or across then down (off a ledge), or up then
        // across (onto one), must be free.
        const glm::vec3 across(b.x, a.y, b.z), rise(a.x, b.y, a.z);
        const bool free = wayFree(ctx, a, b, size) ||
                          (wayFree(ctx, a, across, size) && wayFree(ctx, across, b, size)) ||
                          (wayFree(ctx, a, rise, size) && wayFree(ctx, rise, b, size));
        if (!free) {
            out.refusal = net::MoveRefusal::ThroughSolid;
            return out;
        }
    }
    out.supported = supportedAt(ctx, b, size);
    if (!out.supported)
        out.groundGap = groundGapBelow(ctx, a.y < b.y ? a : b, size);
    return out;
}

AABB standingBodyBox(const glm::vec3& feet, float bodyScale)
{
    return AABB::fromFeet(feet, walkingBodySize(bodyScale) / glm::vec3(1.0f, kCrawlShare, 1.0f));
}

std::optional<glm::vec3> landingBelow(const World& world, const glm::vec3& feet, float bodyScale)
{
    if (!finiteVec(feet) || !loadedAt(world, feet))
        return std::nullopt;
    const AABB body = AABB::fromFeet(feet, walkingBodySize(bodyScale));
    const CellRange columns = cellsOf(body);
    for (int y = static_cast<int>(std::floor(feet.y)), n = 0; n <= kLandingSearch; --y, ++n) {
        float top = -std::numeric_limits<float>::infinity();
        for (int x = columns.lo.x; x <= columns.hi.x; ++x)
            for (int z = columns.lo.z; z <= columns.hi.z; ++z) {
                const BlockId b = world.getBlock(x, y, z);
                if (BlockRegistry::get(b).liquid)
                    top = std::max(top, std::min(static_cast<float>(y) + 1.0f, feet.y));
                AABB boxes[Physics::kMaxBlockBoxes];
                const int count = Physics::blockCollisionBoxes(b, world.getBlockState(x, y, z), {x, y, z}, boxes);
                for (int k = 0; k < count; ++k) {
                    const AABB& box = boxes[k];
                    const bool under = box.min.x < body.max.x && box.max.x > body.min.x && box.min.z < body.max.z &&
                                       box.max.z > body.min.z;
                    if (under && box.max.y <= feet.y + 1e-3f)
                        top = std::max(top, box.max.y);
                }
            }
        if (std::isfinite(top))
            return glm::vec3(feet.x, top, feet.z);
    }
    // Nothing under it that far: it has fallen at least that far.
    return glm::vec3(feet.x, feet.y - static_cast<float>(kLandingSearch), feet.z);
}

glm::vec3 freeStandingPlace(const World& world, const glm::vec3& feet, float bodyScale, std::span<const AABB> bodies)
{
    if (!finiteVec(feet) || !loadedAt(world, feet))
        return feet;
    const auto clear = [&](const glm::vec3& at) {
        AABB body = standingBodyBox(at, bodyScale);
        body.min += glm::vec3(0.01f);
        body.max -= glm::vec3(0.01f);
        if (Physics::boxCollides(world, body))
            return false;
        return std::none_of(bodies.begin(), bodies.end(), [&body](const AABB& b) { return b.intersects(body); });
    };
    if (clear(feet))
        return feet;
    // Beside another player who stands there: the nearest step aside that is
    // as well held up as the place itself.
    const glm::vec3 size = walkingBodySize(bodyScale);
    const Physics::MoveContext ctx(world);
    const bool held = supportedAt(ctx, feet, size);
    for (int d = 1; d <= kAsideReach; ++d)
        for (int dy : {0, 1, -1})
            for (const glm::ivec2 step : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1),
                                          glm::ivec2(1, 1), glm::ivec2(-1, 1), glm::ivec2(1, -1), glm::ivec2(-1, -1)}) {
                const glm::vec3 at = feet + glm::vec3(static_cast<float>(step.x * d), static_cast<float>(dy),
                                                      static_cast<float>(step.y * d));
                if (clear(at) && (!held || supportedAt(ctx, at, size)))
                    return at;
            }
    const Portal::SafeArrival a = Portal::findSafeArrival(world, feet, 16, 64, -1);
    return a.found ? glm::vec3(a.feet) + glm::vec3(0.5f, 0.0f, 0.5f) : feet;
}

int guestPortalHoles(WorldSession& w, Dimension& d, uint8_t player, AABB* out)
{
    if (!w.host)
        return 0;
    const std::optional<net::GuestPortalPair> pair = w.host->portalPairOf(player);
    if (!pair)
        return 0;
    int count = 0;
    const PortalOpening* sides[2] = {&pair->entrance, &pair->exit};
    for (int i = 0; i < 2; ++i) {
        const PortalOpening& o = *sides[i];
        if (!openingInDimension(o, d, w.dimensionRuns) || o.anchorEntity != 0)
            continue;
        // As the guest's physics: a hole only where the partner leads somewhere
        // the guest holds, here or behind a look through the host sent it.
        if (!pair->armed && !openingInDimension(*sides[1 - i], d, w.dimensionRuns))
            continue;
        if (openingOnItsBlocks(d, o))
            count += supportBoxes(o, out + count, kMaxGuestHoles - count);
    }
    return count;
}

bool guestSees(const World& world, const net::PlayerState& guest, const AABB* target, const glm::vec3& point,
               float bodyScale)
{
    if (!finiteVec(guest.pos) || !finiteVec(point))
        return false;
    return seesAny(world, guest, target != nullptr ? boxPoints(*target) : std::vector<glm::vec3>{point}, bodyScale);
}

bool guestSeesFace(const World& world, const glm::vec3& feet, float bodyScale, const glm::ivec3& cell,
                   const glm::ivec3& face)
{
    if (!finiteVec(feet))
        return false;
    const glm::vec3 n(face);
    // The face's middle and near its corners, a hair out into the cell it faces.
    const glm::vec3 middle = glm::vec3(cell) + glm::vec3(0.5f) + n * (0.5f + kSightInset);
    const int axis = face.x != 0 ? 0 : face.y != 0 ? 1 : 2;
    std::vector<glm::vec3> points{middle};
    for (const float u : {-0.4f, 0.4f})
        for (const float v : {-0.4f, 0.4f}) {
            glm::vec3 p = middle;
            p[(axis + 1) % 3] += u;
            p[(axis + 2) % 3] += v;
            points.push_back(p);
        }
    const float height = walkingBodySize(bodyScale).y / kCrawlShare;
    const float plane = glm::dot(glm::vec3(cell) + glm::vec3(0.5f) + n * 0.5f, n);
    for (const glm::vec3& step : {glm::vec3(0.0f), glm::vec3(kFaceTrail, 0.0f, 0.0f), glm::vec3(-kFaceTrail, 0.0f, 0.0f),
                                  glm::vec3(0.0f, 0.0f, kFaceTrail), glm::vec3(0.0f, 0.0f, -kFaceTrail)})
        for (const float share : {kEyeShare, kCrouchEyeShare, kCrawlShare * kEyeShare}) {
            const glm::vec3 eye = feet + step + glm::vec3(0.0f, height * share, 0.0f);
            if (glm::dot(eye, n) < plane)
                continue;
            for (const glm::vec3& p : points)
                if (lineClear(world, eye, p))
                    return true;
        }
    return false;
}

void installGuestSightCheck(WorldSession& w)
{
    if (!w.host)
        return;
    WorldSession* session = &w;
    w.host->sightCheck = [session](const net::PlayerState& guest, uint8_t mode, uint32_t mob, const glm::vec3& at,
                                   bool body) {
        const bool walking = mode == static_cast<uint8_t>(GameMode::Survival) ||
                             mode == static_cast<uint8_t>(GameMode::Adventure);
        if (!walking || guest.dimension >= kDimCount)
            return true;
        Dimension* d = requestDimension(*session, guest.id, guest.dimension);
        if (d == nullptr)
            return false;
        const float scale = pullOf(*d).bodyScale;
        if (mob != 0) {
            const Entity* e = d->entities ? d->entities->entityByNetId(mob) : nullptr;
            if (e == nullptr)
                return false;
            const AABB box = AABB::fromFeet(e->pos, e->size);
            return guestSees(d->world, guest, &box, e->pos, scale);
        }
        if (body) {
            const AABB box = AABB::fromFeet(at, kPlayerBox);
            return guestSees(d->world, guest, &box, at, scale);
        }
        return guestSees(d->world, guest, nullptr, at, scale);
    };
}

void installGuestMoveCheck(WorldSession& w, std::function<uint32_t(uint8_t player, ItemId item)> packCount)
{
    if (!w.host)
        return;
    WorldSession* session = &w;
    if (!packCount)
        packCount = [session](uint8_t player, ItemId item) {
            return session->host ? session->host->givenCount(player, item) : 0u;
        };
    w.host->mountCheck = [session](uint8_t player, uint8_t dim, uint32_t mob) {
        const auto ride = session->hostPlayers.rides.find(player);
        return ride != session->hostPlayers.rides.end() && ride->second.dim == dim && ride->second.netId == mob;
    };
    w.host->moveCheck = [session, packCount](const net::PlayerState& from, const net::PlayerState& to, uint8_t mode,
                                             uint32_t vehicle) {
        net::MoveWorldCheck taken;
        const bool walking = mode == static_cast<uint8_t>(GameMode::Survival) ||
                             mode == static_cast<uint8_t>(GameMode::Adventure);
        if (!walking || to.dimension >= kDimCount)
            return taken;
        if (vehicle != 0 && drivesFor(*session, to.id, vehicle, to.pos))
            return taken;
        Dimension* d = requestDimension(*session, to.id, to.dimension);
        if (d == nullptr)
            return taken;
        if (ridesFor(*session, *d, to))
            return taken;
        AABB holes[kMaxGuestHoles];
        const int holeCount = guestPortalHoles(*session, *d, to.id, holes);
        const std::span<const AABB> open(holes, static_cast<size_t>(holeCount));
        net::MoveWorldCheck judged = judgeWalkingMove(d->world, pullOf(*d), from, to, open);
        if (judged.refusal == net::MoveRefusal::None && !judged.supported &&
            (windBorne(*d, to.pos) || thrownByGeyser(*d, from.pos, to.pos)))
            judged.supported = true;
        claimFlight(judged, to, [&packCount, player = to.id, mode](uint16_t item) {
            return guestPackHolds(mode, item, packCount(player, item) > 0);
        });
        judged.levitation = std::max(levitationAt(*d, to.pos), levitationAt(*d, from.pos));
        return judged;
    };
    w.host->landingBelow = [session](const net::PlayerState& at) -> std::optional<glm::vec3> {
        if (at.dimension >= kDimCount)
            return std::nullopt;
        Dimension* d = requestDimension(*session, at.id, at.dimension);
        if (d == nullptr)
            return std::nullopt;
        return landingBelow(d->world, at.pos, pullOf(*d).bodyScale);
    };
    w.host->freePlace = [session](uint8_t dim, const glm::vec3& at) {
        const Dimension* d = dim < kDimCount ? session->dimensions[dim].get() : nullptr;
        if (d == nullptr)
            return at;
        // The players there: the host's own (not a dedicated host's) and its guests.
        std::vector<AABB> players;
        if (!session->args.dedicated && session->activeDim == d->id)
            players.push_back(AABB::fromFeet(session->player.pos, session->player.size));
        if (session->host)
            for (const net::PlayerState& p : session->host->clientStates())
                if (p.dimension == dim && finiteVec(p.pos))
                    players.push_back(standingBodyBox(p.pos, pullOf(*d).bodyScale));
        return freeStandingPlace(d->world, at, pullOf(*d).bodyScale, players);
    };
}

} // namespace tevak2
