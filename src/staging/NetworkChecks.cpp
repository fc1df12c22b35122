#include "staging/NetworkChecks.h"

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "game/portalguns/PortalGun.h"
#include "server/DimensionTable.h"
#include "session/run/TravelWiring.h"
#include "session/travel/PortalCrossing.h"
#include "session/travel/SessionPortals.h"
#include "server/PortalSurface.h"
#include "collision/Physics.h"
#include "session/Session.h"
#include "session/world/Streaming.h"
#include "net/Client.h"
#include "dimension/Dimension.h"
#include "world/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

constexpr double kFluidTimeLimit = 30.0;
constexpr double kSettleLimit = 5.0;
constexpr double kSettleHold = 1.0;
constexpr int32_t kBasinUnits = 432; // 27 cells of 16 units
constexpr int32_t kWetFloorCells = 40;
constexpr int32_t kBasinFills = 6;
constexpr double kGuestCommandSpacing = 0.6; // the host's 0.5 s gap between one guest's commands, and a margin

enum FluidPhase : int32_t { Build = 0, WaitBasin = 1, Count = 2, Done = 3 };

// The host keeps a guest's mode and corrects any other the guest states, so a
// body held up by its own game's Creative alone falls: the checks ask the host.
constexpr const char* kCreativeLine = "/gamemode creative @s";

glm::ivec3 checkBase(const net::Client& c)
{
    const glm::vec3 sync = c.worldSyncPosition();
    return glm::ivec3(static_cast<int>(std::floor(sync.x - 3.5f)), static_cast<int>(std::floor(sync.y)),
                      static_cast<int>(std::floor(sync.z - 3.5f)));
}

// Whether the host has answered the mode line: it ran it (the line was echoed
// and the half second the host keeps between one guest's commands is over)
// and the mode it gives is Creative.
bool creativeGranted(Session& s, net::Client& c, double now, double& echoedAt)
{
    return guestCommandDue(c.pendingChatCount(), now, echoedAt) && s.world.player.mode == GameMode::Creative;
}

bool sendFillCommand(net::Client& c, const glm::ivec3& base, const glm::ivec3& a, const glm::ivec3& b, const char* block)
{
    return c.sendChat(fillCommandLine(base, a, b, block));
}

// The cell as expected, or a waiting line at most every 3 s once 3 s have passed.
bool expectCell(Session& s, const World& world, const glm::ivec3& cell, BlockId expected, double now)
{
    FluidNetCheck& q = s.play.fluidCheck;
    const BlockId got = world.getBlock(cell.x, cell.y, cell.z);
    if (got == expected)
        return true;
    if (now - q.startTime > 3.0 && now - q.lastWaitLine > 3.0) {
        std::fprintf(stderr, "[info]  fluid network QA: waiting cell (%d,%d,%d), expected=%d received=%d\n", cell.x,
                     cell.y, cell.z, static_cast<int>(expected), static_cast<int>(got));
        q.lastWaitLine = now;
    }
    return false;
}

BlockId expectedBasinBlock(const glm::ivec3& base, const glm::ivec3& cell)
{
    const int dx = cell.x - base.x, dz = cell.z - base.z, dy = cell.y - base.y;
    if (dy == 0)
        return BlockId::Stone;
    const bool edgeRow = dz == -4 || dz == 4;
    const bool edgeColumn = dx == -4 || dx == 4;
    if (dy == 1 && (edgeRow || edgeColumn))
        return BlockId::Stone;
    return BlockId::Air;
}

int32_t fail(const char* line)
{
    std::fprintf(stderr, "[error] %s\n", line);
    return -1;
}

// Creative from the host first; then the player hovers above the basin, and
// once an input has told the host so, one fill per due pass: the stone floor
// and rim, then the inside emptied, as the ground around the spawn need not be
// flat. The floor takes the cell the player stood in: built before the host
// has heard of the move, it would hold the body in stone and refuse the move.
int32_t build(Session& s, net::Client& c, double now)
{
    FluidNetCheck& q = s.play.fluidCheck;
    static const struct {
        glm::ivec3 a, b;
        const char* block;
    } kFills[kBasinFills] = {
        {{-4, 0, -4}, {4, 0, 4}, "stone"},  // the floor
        {{-4, 1, -4}, {4, 1, -4}, "stone"}, // the rim, four sides
        {{-4, 1, 4}, {4, 1, 4}, "stone"},
        {{-4, 1, -3}, {-4, 1, 3}, "stone"},
        {{4, 1, -3}, {4, 1, 3}, "stone"},
        {{-3, 1, -3}, {3, 8, 3}, "air"}, // the inside
    };
    if (!q.modeAsked) {
        q.base = checkBase(c);
        if (!c.sendChat(kCreativeLine))
            return -1;
        q.modeAsked = true;
        q.echoedAt = -1.0;
        return 0;
    }
    if (!q.placed) {
        if (!creativeGranted(s, c, now, q.echoedAt))
            return 0;
        Player& p = s.world.player;
        p.flying = true;
        p.vel = glm::vec3(0.0f);
        p.pos = glm::vec3(q.base) + glm::vec3(5.5f, 8.0f, 6.5f);
        p.syncCamera();
        p.camera.lookAt(glm::vec3(q.base) + glm::vec3(0.5f, 1.0f, 0.5f));
        q.placed = true;
        q.placedInput = c.inputsSent();
        return 0;
    }
    if (c.inputsSent() == q.placedInput)
        return 0;
    if (q.fillsSent > 0 && !guestCommandDue(c.pendingChatCount(), now, q.echoedAt))
        return 0;
    const auto& f = kFills[q.fillsSent];
    if (!sendFillCommand(c, q.base, f.a, f.b, f.block))
        return -1;
    q.echoedAt = -1.0;
    if (++q.fillsSent == kBasinFills)
        q.phase = WaitBasin;
    return 0;
}

int32_t waitBasin(Session& s, net::Client& c, const World& world, double now)
{
    FluidNetCheck& q = s.play.fluidCheck;
    for (int z = -4; z <= 4; ++z)
        for (int x = -4; x <= 4; ++x) {
            const bool edgeRow = z == -4 || z == 4;
            const int top = edgeRow ? 1 : (x == -4 || x == 4 ? 1 : 8);
            for (int y = 0; y <= top; ++y) {
                const glm::ivec3 cell = q.base + glm::ivec3(x, y, z);
                if (!expectCell(s, world, cell, expectedBasinBlock(q.base, cell), now))
                    return 0;
            }
        }
    if (!guestCommandDue(c.pendingChatCount(), now, q.echoedAt))
        return 0;
    if (!sendFillCommand(c, q.base, {-1, 4, -1}, {1, 6, 1}, "water"))
        return -1;
    q.fillTime = now;
    q.phase = Count;
    return 0;
}

int32_t count(Session& s, const World& world, double now)
{
    FluidNetCheck& q = s.play.fluidCheck;
    const BasinWater w = basinWater(world, q.base);
    if (w.total != kBasinUnits || w.floor != kBasinUnits || w.visible < kWetFloorCells) {
        q.settleTime = -1.0;
        return 0;
    }
    if (q.settleTime < 0.0) {
        q.settleTime = now;
        std::fprintf(stderr, "[info]  fluid network QA: 432 units reached basin in %.3fs, %d visible cells\n",
                     now - q.fillTime, w.visible);
        if (now - q.fillTime > kSettleLimit)
            return fail("fluid network QA: replication exceeded five seconds");
    }
    if (now - q.settleTime < kSettleHold)
        return 0;
    q.phase = Done;
    std::fprintf(stderr, "[info]  fluid network QA: PASS complete conserved volume, spread and stable delivery\n");
    return 1;
}

// The portal check

constexpr double kPortalTimeLimit = 60.0;
constexpr double kApproachDelay = 0.4;
constexpr int kCheckPair = 8; // the pair the check keeps for itself
enum PortalPhase : int32_t { Fixture = 0, Ready = 1, Walk = 2, Waiting = 3, Passed = 4 };

PortalOpening& checkOpening(Session& s, int side)
{
    return s.world.portalGun.pairs[kCheckPair].p[side];
}

// Pockets behind the openings are loaded, unused ones dropped.
void refreshPortalLinks(Session& s)
{
    TravelRefs travel = travelRefs(s);
    keepPortalDimensionsLoaded(travel);
}

// The chunks behind an opening are loaded in its dimension.
bool openingChunksReady(Session& s, const PortalOpening& o)
{
    const size_t slot = static_cast<size_t>(o.dim);
    const Dimension* d = slot < s.world.dimensions.size() ? s.world.dimensions[slot].get() : nullptr;
    if (d == nullptr)
        return false;
    const glm::vec3 behind = o.center - o.normal;
    return d->world.getChunk({static_cast<int32_t>(std::floor(behind.x)) >> 4,
                              static_cast<int32_t>(std::floor(behind.z)) >> 4}) != nullptr;
}

// The stage the openings rest on, built by the host as the spawn's ground need
// hold neither a wall nor a floor: ground, a wall to the north and the room
// before it, over the cells x -6..2, y -1..5, z -9..5 of the base.
constexpr int kStageFills = 3;
const struct {
    glm::ivec3 a, b;
    const char* block;
} kStage[kStageFills] = {
    {{-6, -1, -9}, {2, -1, 5}, "stone"}, // the ground
    {{-6, 0, -9}, {2, 5, -7}, "stone"},  // the wall
    {{-6, 0, -6}, {2, 5, 5}, "air"},     // the room before it
};

// Asks the host for Creative, whose flight holds the body out of a floor
// opening while a crossing is answered, then sends the next fill once the host
// has taken the last line; true once the stage shows in this game's world.
bool buildStage(Session& s, net::Client& c, double now, bool& failed)
{
    PortalNetCheck& q = s.play.portalCheck;
    failed = false;
    if (!q.modeAsked) {
        q.base = checkBase(c);
        failed = !c.sendChat(kCreativeLine);
        q.modeAsked = true;
        q.echoedAt = -1.0;
        return false;
    }
    if (q.fillsSent < kStageFills) {
        if (q.fillsSent == 0 ? !creativeGranted(s, c, now, q.echoedAt)
                             : !guestCommandDue(c.pendingChatCount(), now, q.echoedAt))
            return false;
        const auto& f = kStage[q.fillsSent];
        if (!sendFillCommand(c, q.base, f.a, f.b, f.block)) {
            failed = true;
            return false;
        }
        q.echoedAt = -1.0;
        ++q.fillsSent;
        return false;
    }
    const Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return false;
    for (int z = -9; z <= 5; ++z)
        for (int y = -1; y <= 5; ++y)
            for (int x = -6; x <= 2; ++x)
                if (!portalStageCellRight(d->world, q.base, q.base + glm::ivec3(x, y, z)))
                    return false;
    return true;
}

// Phase 0: a wall opening and a floor opening near the synced position.
int32_t placeFixture(Session& s, net::Client& c, const Dimension& d, double now)
{
    bool failed = false;
    if (!buildStage(s, c, now, failed))
        return failed ? -1 : 0;
    const glm::ivec3 base = s.play.portalCheck.base;
    PortalSurfaceContext surface;
    surface.world = &d.world;
    surface.anywhere = s.play.portalAnywhere;
    surface.panelOnly = d.id == DimId::Crucible;
    const struct {
        glm::ivec3 cell, normal;
    } kPlaces[2] = {{base + glm::ivec3(-2, 1, -7), {0, 0, 1}}, {base + glm::ivec3(-3, -1, 3), {0, 1, 0}}};
    for (int side = 0; side < 2; ++side) {
        const glm::vec3 n(kPlaces[side].normal);
        const glm::vec3 centre = glm::vec3(kPlaces[side].cell) + glm::vec3(0.5f) + 0.5f * n + glm::vec3(0.0f, 0.6f, 0.0f);
        if (placePortal(checkOpening(s, side), static_cast<int32_t>(d.id), kPlaces[side].cell, kPlaces[side].normal,
                        centre, -n, portalSurfaceOf(surface), glm::vec3(0.0f, 1.0f, 0.0f),
                        PortalPlacementMode::Free) != PortalPlacement::Placed)
            return 0; // tried again next pass
    }
    for (int side = 0; side < 2; ++side) {
        checkOpening(s, side).openT = 1.0f;
        checkOpening(s, side).address = dimensionInstanceId(s.world.dimensionRuns, d);
    }
    s.world.inventory.slot(0) = ItemStack(items::PortalGun, 1);
    s.world.inventory.selected = 0;
    refreshPortalLinks(s);
    s.play.portalCheck.phase = Ready;
    std::fprintf(stderr, "[info]  portal network QA: live fixture ready at (%d,%d,%d)\n", base.x, base.y, base.z);
    return 0;
}

// Terrain the host has still to confirm around the player: chunk requests in
// flight, or chunks a crossing kept from the far side's preview that the
// client step has still to fetch in full.
bool terrainAwaited(Session& s, net::Client& c)
{
    if (c.chunkRequestsPending())
        return true;
    const ChunkPos at{static_cast<int32_t>(std::floor(s.world.player.pos.x)) >> 4,
                      static_cast<int32_t>(std::floor(s.world.player.pos.z)) >> 4};
    const int32_t ring = std::max(0, std::min(Settings::fullRenderCap(), s.settings.renderDistance)) + 1;
    for (const ChunkPos& k : s.hostState.client.book.revalidateChunks)
        if (std::max(std::abs(k.x - at.x), std::abs(k.z - at.z)) <= ring)
            return true;
    return false;
}

// Phase 3: the host's answer to the last crossing. 1 when the check passed;
// otherwise 0 with the phase at 1 for the next approach, or -1.
int32_t hostAnswer(Session& s, net::Client& c, bool& approach)
{
    PortalNetCheck& q = s.play.portalCheck;
    approach = false;
    // Held where it came out while the host answers and its terrain comes in:
    // a body thrown up out of the floor opening would fall back through it.
    s.world.player.vel = glm::vec3(0.0f);
    s.world.player.flying = true;
    if (c.portalRequestPending())
        return 0;
    if (static_cast<int32_t>(s.world.activeDim) != q.expectedDim) {
        std::fprintf(stderr, "[error] portal network QA: host rejected crossing %d\n", q.crossings);
        return -1;
    }
    if (terrainAwaited(s, c))
        return 0;
    ++q.crossings;
    std::fprintf(stderr,
                 "[info]  portal network QA: crossing %d accepted, dimension=%d, loading=%d, terrain revalidated\n",
                 q.crossings, static_cast<int>(s.world.activeDim), s.frame.gameState == GameState::Loading ? 1 : 0);
    if (q.crossings == 2) {
        // From here the partner lies in another world, four blocks higher.
        PortalOpening moved = checkOpening(s, 0);
        const glm::ivec3 up(0, 4, 0);
        moved.center += glm::vec3(up);
        moved.cellLow += up;
        moved.cellHigh += up;
        for (int i = 0; i < moved.supportCount && i < PortalOpening::kMaxSupports; ++i)
            moved.supports[i] += up;
        moved.dim = static_cast<int32_t>(DimId::Zodazed);
        checkOpening(s, 1) = moved;
        refreshPortalLinks(s);
    }
    if (q.crossings >= 6) {
        q.phase = Passed;
        s.world.player.camera.lookAt(checkOpening(s, 0).center);
        std::fprintf(stderr, "[info]  portal network QA: PASS same-world and four cross-world crossings, momentum "
                             "preserved, no loading overlay\n");
        return 1;
    }
    q.phase = Ready;
    approach = true;
    return 0;
}

// A body comes out of an opening once its centre has passed it, so it still
// straddles the blocks the exit rests on: those are open to it, as they are to
// every move of the body through the pair.
bool arrivalBlocked(const World& world, const PortalOpening& exit, const AABB& body)
{
    std::array<AABB, PortalOpening::kMaxSupports> wall{};
    const int cells = std::min<int>(exit.supportCount, PortalOpening::kMaxSupports);
    for (int k = 0; k < cells; ++k)
        wall[static_cast<size_t>(k)] = {glm::vec3(exit.supports[k]), glm::vec3(exit.supports[k]) + glm::vec3(1.0f)};
    Physics::MoveContext ctx(world);
    ctx.setPortalHoles(&world, wall.data(), cells);
    return Physics::boxCollides(ctx, body);
}

// The partner in the other world is first a copy of the wall opening moved
// four up; once that world's chunks are here, it goes down onto the ground of
// its column as a floor opening, for the host opens no opening over nothing.
void settleFarOpening(Session& s, PortalOpening& o)
{
    const size_t slot = static_cast<size_t>(o.dim);
    const Dimension* far = slot < s.world.dimensions.size() ? s.world.dimensions[slot].get() : nullptr;
    if (far == nullptr || o.supportCount == 0)
        return;
    PortalSurfaceContext surface;
    surface.world = &far->world;
    surface.anywhere = s.play.portalAnywhere;
    surface.panelOnly = far->id == DimId::Crucible;
    const glm::ivec3 rest = o.supports[0];
    if (isPortalSurfaceCell(surface, rest))
        return;
    const glm::ivec3 up(0, 1, 0);
    for (int y = rest.y; y > rest.y - 64; --y) {
        const glm::ivec3 cell(rest.x, y, rest.z);
        if (!isPortalSurfaceCell(surface, cell) || !isOpenCell(surface, cell + up) || !isOpenCell(surface, cell + 2 * up))
            continue;
        const glm::vec3 n(up);
        const glm::vec3 centre = glm::vec3(cell) + glm::vec3(0.5f) + 0.5f * n + glm::vec3(0.0f, 0.6f, 0.0f);
        PortalOpening placed;
        if (placePortal(placed, o.dim, cell, up, centre, -n, portalSurfaceOf(surface), glm::vec3(0.0f, 1.0f, 0.0f),
                        PortalPlacementMode::Free) != PortalPlacement::Placed)
            return;
        placed.openT = 1.0f;
        placed.address = dimensionInstanceId(s.world.dimensionRuns, *far);
        o = placed;
        refreshPortalLinks(s);
        return;
    }
}

// Phases 1 and 2: stand before the entry, wait until both sides are ready,
// then walk through at 12 blocks a second and check the crossing at once.
int32_t approach(Session& s, net::Client& c, Dimension& d, double now)
{
    PortalNetCheck& q = s.play.portalCheck;
    const int entryIndex = q.crossings % 2;
    if (q.phase == Ready && openingChunksReady(s, checkOpening(s, 1)))
        settleFarOpening(s, checkOpening(s, 1));
    const PortalOpening entry = checkOpening(s, entryIndex);
    const PortalOpening exit = checkOpening(s, 1 - entryIndex);
    if (entry.dim != static_cast<int32_t>(d.id)) {
        std::fprintf(stderr, "[error] portal network QA: wrong approach dimension\n");
        return -1;
    }
    Player& p = s.world.player;
    const glm::vec3 n = entry.normal, c0 = entry.center, size = p.size;
    const float e = std::abs(n.x) * size.x * 0.5f + std::abs(n.y) * size.y * 0.5f + std::abs(n.z) * size.z * 0.5f;
    p.pos = glm::vec3(c0.x + (e + 0.04f) * n.x, c0.y + (e + 0.04f) * n.y - size.y * 0.5f, c0.z + (e + 0.04f) * n.z);
    p.vel = glm::vec3(0.0f);
    p.syncCamera();
    p.camera.lookAt(c0 - n);
    if (q.phase == Ready) {
        if (openingChunksReady(s, entry) && openingChunksReady(s, exit) && c.portalPrepared(entry, exit)) {
            q.readyTime = now;
            q.phase = Walk;
        }
        return 0;
    }
    if (now - q.readyTime < kApproachDelay)
        return 0;
    p.vel = -12.0f * n;
    const glm::vec3 expected = transformDir(portalLink(entry, exit), p.camera.front());
    Physics::PortalMotion& m = s.play.motion;
    resetPortalMotion(m);
    m.openings = s.world.portalGun.pairs.data();
    m.body = &p.pos;
    m.dimension = static_cast<int>(d.id);
    m.instance = d.id == DimId::JorvPocket ? static_cast<int32_t>(d.seed) : 0;
    m.look = p.camera.front();
    Physics::moveEntity(Physics::MoveContext(d.world, nullptr, 0, &m), p.pos, size, p.vel, -n * (e + 0.16f));
    const bool crossed = m.exit >= 0;
    TravelRefs travel = travelRefs(s);
    applyPortalCrossing(travel);
    const Dimension* now_ = currentDimension(s.world);
    const bool sameWorld = entry.dim == static_cast<int32_t>(s.world.activeDim) && entry.address == exit.address;
    const bool loading = s.frame.gameState == GameState::Loading;
    const bool passed = crossed && static_cast<int32_t>(s.world.activeDim) == exit.dim && !loading &&
                        (sameWorld || terrainAwaited(s, c)) && glm::dot(p.vel, exit.normal) >= 11.9f &&
                        glm::dot(p.camera.front(), expected) >= 0.999f && now_ != nullptr &&
                        !arrivalBlocked(now_->world, exit, AABB::fromFeet(p.pos, size));
    if (!passed) {
        std::fprintf(stderr, "[error] portal network QA: immediate crossing failed, crossed=%d dim=%d loading=%d\n",
                     crossed ? 1 : 0, static_cast<int>(s.world.activeDim), loading ? 1 : 0);
        return -1;
    }
    q.expectedDim = exit.dim;
    q.phase = Waiting;
    return 0;
}

} // namespace

int32_t portalNetworkQaStep(Session& s, double now)
{
    PortalNetCheck& q = s.play.portalCheck;
    net::Client* c = s.frame.client.get();
    if (!s.world.args.portalNetCheck || q.phase == Passed || c == nullptr || !c->connected() ||
        s.frame.gameState == GameState::Loading)
        return 0;
    s.modeGuide.open = false;
    if (q.startTime < 0.0)
        q.startTime = now;
    if (now - q.startTime > kPortalTimeLimit) {
        std::fprintf(stderr, "[error] portal network QA: timed out at phase %d crossing %d\n", q.phase, q.crossings);
        return -1;
    }
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return 0;
    if (q.phase == Fixture) {
        if (placeFixture(s, *c, *d, now) < 0)
            return -1;
        if (q.phase == Fixture)
            return 0;
    } else if (q.phase == Waiting) {
        bool next = false;
        const int32_t r = hostAnswer(s, *c, next);
        if (r != 0 || !next)
            return r;
        d = currentDimension(s.world);
        if (d == nullptr)
            return 0;
    }
    return approach(s, *c, *d, now);
}

bool guestCommandDue(size_t pendingChats, double now, double& echoedAt)
{
    if (pendingChats > 0) {
        echoedAt = -1.0;
        return false;
    }
    if (echoedAt < 0.0)
        echoedAt = now;
    return now - echoedAt >= kGuestCommandSpacing;
}

std::string fillCommandLine(const glm::ivec3& base, const glm::ivec3& a, const glm::ivec3& b, const std::string& block)
{
    const glm::ivec3 p = base + a, q = base + b;
    return "/fill " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + " " +
           std::to_string(q.x) + " " + std::to_string(q.y) + " " + std::to_string(q.z) + " " + block;
}

bool basinCellRight(const World& world, const glm::ivec3& base, const glm::ivec3& cell)
{
    return world.getBlock(cell.x, cell.y, cell.z) == expectedBasinBlock(base, cell);
}

bool portalStageCellRight(const World& world, const glm::ivec3& base, const glm::ivec3& cell)
{
    const bool stone = cell.y == base.y - 1 || cell.z <= base.z - 7;
    return world.getBlock(cell.x, cell.y, cell.z) == (stone ? BlockId::Stone : BlockId::Air);
}

BasinWater basinWater(const World& world, const glm::ivec3& base)
{
    BasinWater w;
    for (int z = -3; z <= 3; ++z)
        for (int x = -3; x <= 3; ++x)
            for (int y = 1; y <= 8; ++y) {
                const glm::ivec3 c = base + glm::ivec3(x, y, z);
                if (world.getBlock(c.x, c.y, c.z) != BlockId::Water)
                    continue;
                const uint8_t state = world.getBlockState(c.x, c.y, c.z);
                const int32_t units = state == 255 ? 16 : 16 - state;
                w.total += units;
                if (y == 1) {
                    w.floor += units;
                    ++w.visible;
                }
            }
    return w;
}

int32_t fluidNetworkQaStep(Session& s, double now)
{
    FluidNetCheck& q = s.play.fluidCheck;
    net::Client* c = s.frame.client.get();
    if (!s.world.args.fluidNetCheck || q.phase == Done || c == nullptr || !c->connected() ||
        s.frame.gameState == GameState::Loading)
        return 0;
    s.modeGuide.open = false;
    if (q.startTime < 0.0)
        q.startTime = now;
    if (now - q.startTime > kFluidTimeLimit) {
        std::fprintf(stderr, "[error] fluid network QA: timed out at phase %d base=(%d,%d,%d)\n", q.phase, q.base.x,
                     q.base.y, q.base.z);
        return -1;
    }
    const Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return 0;
    switch (q.phase) {
    case Build: return build(s, *c, now);
    case WaitBasin: return waitBasin(s, *c, d->world, now);
    case Count: return count(s, d->world, now);
    default: return 0;
    }
}

void networkChecks(Session& s)
{
    for (int32_t (*check)(Session&, double) : {portalNetworkQaStep, fluidNetworkQaStep}) {
        const int32_t r = check(s, s.world.now);
        if (r < 0) {
            endRunAtOnce(s.frame, 1);
            return;
        }
        if (r > 0)
            s.world.args.frames = s.frame.frameCounter + 3;
    }
}

} // namespace tevak2
