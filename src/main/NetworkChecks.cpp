/*
 * Runs a fluid replication check from a connected client: it has the server build a stone basin by
 * chat commands, pours water in and watches the result in the client's world. The step function is
 * called once per frame and moves a stored phase from Build through WaitBasin and Count to Done,
 * doing a little work each time and never blocking. All progress lives in the session's
 * fluidCheck, where negative times mean not yet started. Steps answer 0 to carry on, 1 for a pass
 * and -1 for a failure, and networkChecks turns the last two into the end of the run.
 */
#include "main/NetworkChecks.h"

#include "block/BlockId.h"
#include "main/GameLoop.h"
#include "main/Startup.h"
#include "main/Streaming.h"
#include "net/Session.h"
#include "world/Dimension.h"
#include "world/World.h"

#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

constexpr double kFluidTimeLimit = 30.0;
constexpr double kSettleLimit = 5.0;
// The water must stay settled this long without a break before the check passes.
constexpr double kSettleHold = 1.0;
constexpr int32_t kBasinUnits = 432; // 27 cells of 16 units
// The inner floor has 7 x 7 = 49 cells, so up to nine may be dry.
constexpr int32_t kWetFloorCells = 40;

enum FluidPhase : int32_t { Build = 0, WaitBasin = 1, Count = 2, Done = 3 };

bool sendFill(net::Client& c, const glm::ivec3& base, const glm::ivec3& a, const glm::ivec3& b, const char* block)
{
    // The client only asks; nothing here writes blocks to the local world. A false result means
    // the line could not be sent, and callers end the check with -1.
    return c.sendChat(fillCommandLine(base, a, b, block));
}

// The cell as expected, or a waiting line at most every 3 s once 3 s have passed.
bool expectCell(Session& s, const World& world, const glm::ivec3& cell, BlockId expected, double now)
{
    FluidNetCheck& q = s.play.fluidCheck;
    const BlockId got = world.getBlock(cell.x, cell.y, cell.z);
    if (got == expected)
        return true;
    // A mismatch is not a failure, only a reason to look again next frame. The overall time limit
    // ends a wait that never succeeds.
    if (now - q.startTime > 3.0 && now - q.lastWaitLine > 3.0) {
        std::fprintf(stderr, "[info]  fluid network QA: waiting cell (%d,%d,%d), expected=%d received=%d\n", cell.x,
                     cell.y, cell.z, static_cast<int>(expected), static_cast<int>(got));
        q.lastWaitLine = now;
    }
    return false;
}

BlockId expectedBasinBlock(const glm::ivec3& base, const glm::ivec3& cell)
{
    // Meant for cells within the basin's 9 x 9 footprint: the whole layer dy = 0 counts as stone,
    // even beyond the rim. Relative to the base, (4, 1, 0) is rim and so stone, while (0, 1, 0)
    // and (4, 2, 0) are air.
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
    // Returns -1 so that a caller can report and fail in one statement.
    std::fprintf(stderr, "[error] %s\n", line);
    return -1;
}

int32_t build(Session& s, net::Client& c, double now)
{
    FluidNetCheck& q = s.play.fluidCheck;
    const glm::vec3 sync = c.worldSyncPosition();
    q.base = glm::ivec3(static_cast<int>(std::floor(sync.x - 3.5f)), static_cast<int>(std::floor(sync.y)),
                        static_cast<int>(std::floor(sync.z - 3.5f)));
    // One floor slab, then the rim one block high. The two sides along z run from -3 to 3 because
    // the rows along x already hold the corners.
    static const glm::ivec3 kRims[5][2] = {{{-4, 0, -4}, {4, 0, 4}},
                                            {{-4, 1, -4}, {4, 1, -4}},
                                            {{-4, 1, 4}, {4, 1, 4}},
                                            {{-4, 1, -3}, {-4, 1, 3}},
                                            {{4, 1, -3}, {4, 1, 3}}};
    for (const auto& r : kRims)
        if (!sendFill(c, q.base, r[0], r[1], "stone"))
            return -1;
    Player& p = s.player;
    // The player hovers outside the rim and above it, flying with no velocity, so that the body
    // neither falls nor stands in the water's way.
    p.mode = GameMode::Creative;
    p.flying = true;
    p.vel = glm::vec3(0.0f);
    p.pos = glm::vec3(q.base) + glm::vec3(5.5f, 8.0f, 6.5f);
    p.syncCamera();
    p.camera.lookAt(glm::vec3(q.base) + glm::vec3(0.5f, 1.0f, 0.5f));
    // Reached only when all five fills were sent.
    q.phase = WaitBasin;
    static_cast<void>(now);
    return 0;
}

int32_t waitBasin(Session& s, net::Client& c, const World& world, double now)
{
    FluidNetCheck& q = s.play.fluidCheck;
    for (int z = -4; z <= 4; ++z)
        for (int x = -4; x <= 4; ++x) {
            const bool edgeRow = z == -4 || z == 4;
            // Rim columns are checked up to their stone at y = 1, inner columns up to y = 8. That
            // takes in the space at y = 4 to 6 where the water will appear, so leftover blocks or
            // old water there hold the check back.
            const int top = edgeRow ? 1 : (x == -4 || x == 4 ? 1 : 8);
            for (int y = 0; y <= top; ++y) {
                const glm::ivec3 cell = q.base + glm::ivec3(x, y, z);
                if (!expectCell(s, world, cell, expectedBasinBlock(q.base, cell), now))
                    return 0;
            }
        }
    // A cube of 3 x 3 x 3 = 27 cells at 16 units each is the 432 that count expects. It is poured
    // only once the basin has arrived whole, since water let out earlier could run off.
    if (!sendFill(c, q.base, {-1, 4, -1}, {1, 6, 1}, "water"))
        return -1;
    q.fillTime = now;
    q.phase = Count;
    return 0;
}

int32_t count(Session& s, const World& world, double now)
{
    FluidNetCheck& q = s.play.fluidCheck;
    const BasinWater w = basinWater(world, q.base);
    // Total and floor must both be 432: nothing lost or doubled, and nothing still above the floor
    // layer. Any frame that misses this clears settleTime, so the hold starts over.
    if (w.total != kBasinUnits || w.floor != kBasinUnits || w.visible < kWetFloorCells) {
        q.settleTime = -1.0;
        return 0;
    }
    if (q.settleTime < 0.0) {
        q.settleTime = now;
        std::fprintf(stderr, "[info]  fluid network QA: 432 units reached basin in %.3fs, %d visible cells\n",
                     now - q.fillTime, w.visible);
        // The limit is tested each time the water settles anew. Settling at 4.8 s passes this
        // test, but losing that state and regaining it at 5.2 s fails.
        if (now - q.fillTime > kSettleLimit)
            return fail("fluid network QA: replication exceeded five seconds");
    }
    if (now - q.settleTime < kSettleHold)
        return 0;
    q.phase = Done;
    std::fprintf(stderr, "[info]  fluid network QA: PASS\n");
    return 1;
}

} // namespace

std::string fillCommandLine(const glm::ivec3& base, const glm::ivec3& a, const glm::ivec3& b, const std::string& block)
{
    // The corners are offsets from the base. Base (10, 64, -5) with (-1, 4, -1) and (1, 6, 1)
    // gives "/fill 9 68 -6 11 70 -4" and the block name.
    const glm::ivec3 p = base + a, q = base + b;
    return "/fill " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + " " +
           std::to_string(q.x) + " " + std::to_string(q.y) + " " + std::to_string(q.z) + " " + block;
}

bool basinCellRight(const World& world, const glm::ivec3& base, const glm::ivec3& cell)
{
    return world.getBlock(cell.x, cell.y, cell.z) == expectedBasinBlock(base, cell);
}

BasinWater basinWater(const World& world, const glm::ivec3& base)
{
    BasinWater w;
    // Only the inside of the rim is scanned, so water that has escaped is missing from the total
    // and shows up as a shortfall.
    for (int z = -3; z <= 3; ++z)
        for (int x = -3; x <= 3; ++x)
            for (int y = 1; y <= 8; ++y) {
                const glm::ivec3 c = base + glm::ivec3(x, y, z);
                if (world.getBlock(c.x, c.y, c.z) != BlockId::Water)
                    continue;
                const uint8_t state = world.getBlockState(c.x, c.y, c.z);
                // The state is how much a cell lacks: 0 is a full 16 units and 10 leaves 6. State
                // 255 also counts as full and must be caught before the subtraction.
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
    // The clock has not started while these hold, so connecting and loading do not use up the 30
    // seconds. Done is among them, so a pass is reported once.
    if (!s.args.fluidNetCheck || q.phase == Done || c == nullptr || !c->connected() ||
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
    const Dimension* d = activeDimension(s);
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
    // The portal check of a joined game arrives with the transport's portal preparation.
    const int32_t r = fluidNetworkQaStep(s, s.frame.now);
    // A failure ends the run at once with exit code 1. A pass instead sets the frame count to
    // three past the current frame.
    if (r < 0) {
        endRunAtOnce(s, 1);
    } else if (r > 0) {
        s.args.frames = s.frame.frameCounter + 3;
    }
}

} // namespace tevak2
