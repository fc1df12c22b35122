/*
 * Decides how a fluid cell moves when its scheduled update comes due. handle first hardens lava
 * that meets water, then tries the portal, current, link and downward rules in that order, and
 * levels the cell with its neighbours if none of them acted. A rule that returns false has left
 * the cell's volume unchanged, so the volume read once in handle stays valid for the next. Rules
 * that move fluid add to one place what they take from another and enqueue cells that may still
 * have to move.
 */
#include "world/dynamics/Fluid.h"

#include "block/BlockRegistry.h"
#include "world/World.h"
#include "world/dynamics/FluidCells.h"

#include <glm/geometric.hpp>

namespace tevak2 {

namespace {

BlockId fluidRuleBlock(const World& w, const glm::ivec3& c) { return w.getBlock(c.x, c.y, c.z); }

bool fullFluidState(uint8_t state) { return state == 0 || state == 255; }

// Heights 0..255 in a loaded chunk.
bool fluidRuleInside(const World& w, const glm::ivec3& c)
{
    return c.y >= 0 && c.y <= 255 && hasLoadedChunk(w, c);
}

} // namespace

// A cell of the same fluid receives until it is full, and the other fluid is refused, since their
// contact is handled as a reaction. Air and replaceable blocks that are not solid count as empty
// room.
bool canReceive(const World& world, const glm::ivec3& cell, BlockId fluid)
{
    if (!fluidRuleInside(world, cell))
        return false;
    const BlockId b = fluidRuleBlock(world, cell);
    if (b == fluid)
        return volumeAt(world, cell, fluid) < Fluid::fullVolume(fluid);
    if (Fluid::isFluid(b))
        return false;
    const BlockDef& def = BlockRegistry::get(b);
    if (def.isAir())
        return true;
    return def.replaceable && !def.solid;
}

// Breadth-first search for the nearest cell with room below it, so the first hit is the shortest.
// The start counts as 1 and is not tested itself: a drop beside it gives 2, the farthest reported
// is 4, and 1000 means none was found.
int downhillDistance(const World& world, const glm::ivec3& start, BlockId fluid)
{
    struct Node {
        glm::ivec3 pos;
        int depth;
    };
    Node queue[64];
    int head = 0;
    int tail = 0;
    glm::ivec3 visited[64];
    int nVisited = 0;
    auto seen = [&](const glm::ivec3& c) {
        for (int i = 0; i < nVisited; ++i)
            if (visited[i] == c)
                return true;
        return false;
    };
    queue[tail++] = {start, 1};
    visited[nVisited++] = start;
    while (head < tail) {
        const Node n = queue[head++];
        if (n.depth >= 4)
            continue;
        for (const glm::ivec3& d : kDirs4) {
            const glm::ivec3 c = n.pos + d;
            if (!canReceive(world, c, fluid) || seen(c))
                continue;
            if (canReceive(world, c + glm::ivec3(0, -1, 0), fluid))
                return n.depth + 1;
            // Both arrays hold 64 entries; the checks drop further cells instead of writing past
            // the end.
            if (nVisited < 64)
                visited[nVisited++] = c;
            if (tail < 64)
                queue[tail++] = {c, n.depth + 1};
        }
    }
    return 1000;
}

// Adds up the fluid from this cell upward, stopping at the first cell without it, after 64 cells
// or at height 255.
int Fluid::columnUnits(const glm::ivec3& cell, BlockId fluid) const
{
    int sum = 0;
    for (int i = 0; i < 64 && cell.y + i <= 255; ++i) {
        const int v = volumeAt(world_, cell + glm::ivec3(0, i, 0), fluid);
        if (v == 0)
            break;
        sum += v;
    }
    return sum;
}

int Fluid::waterHead(const glm::ivec3& cell, BlockId fluid, int limit) const
{
    // The cell itself counts as 1 without being looked at; the final min matters only for a limit
    // below 1.
    int h = 1;
    while (h < limit && cell.y + h <= 255 && fluidRuleBlock(world_, cell + glm::ivec3(0, h, 0)) == fluid)
        ++h;
    return std::min(h, limit);
}

// The highest fluid level in 13 columns up to three cells away, in volume units above the floor of
// this cell.
int Fluid::headAround(const glm::ivec3& cell, BlockId fluid) const
{
    static constexpr glm::ivec2 kColumns[13] = {{0, 0},  {1, 0},  {-1, 0}, {0, 1},  {0, -1}, {2, 0}, {-2, 0},
                                                {0, 2},  {0, -2}, {3, 0},  {-3, 0}, {0, 3},  {0, -3}};
    const int full = fullVolume(fluid);
    int best = 0;
    for (const glm::ivec2& o : kColumns) {
        for (int bonus = 0; bonus < 3; ++bonus) {
            const glm::ivec3 c(cell.x + o.x, cell.y + bonus, cell.z + o.y);
            if (c.y > 255 || fluidRuleBlock(world_, c) != fluid)
                continue;
            // The gap under a raised column counts as if filled: fluid starting two cells up with
            // 5 units scores 5 plus two full cells. Only the lowest fluid cell found in a column
            // is used.
            best = std::max(best, columnUnits(c, fluid) + bonus * full);
            break;
        }
    }
    return best;
}

int Fluid::mouthHead(const glm::ivec3& cell, BlockId fluid) const
{
    // An unloaded exit counts as dry, so it gives no back pressure.
    return hasLoadedChunk(world_, cell) ? headAround(cell, fluid) : 0;
}

void Fluid::handle(const Update& update, double now)
{
    const glm::ivec3 cell = update.pos;
    // The cell may have changed since the update was queued, so its block is read again here.
    const BlockId b = fluidRuleBlock(world_, cell);
    if (!isFluid(b))
        return;
    if (cell.y < 1) {
        setFluid(cell, BlockId::Air, 0, now);
        return;
    }
    const bool water = b == BlockId::Water;
    const int m = volumeAt(world_, cell, b);
    // Weaker gravity slows the flow: at 24 the scale is 1 and water waits 0.025 s, at 6 it is 2
    // and water waits 0.05 s. The inner max keeps zero gravity from dividing by zero.
    const float timeScale = std::clamp(std::sqrt(24.0f / std::max(gravity_, 1.0f)), 0.5f, 4.0f);
    const float delay = (water ? 0.025f : 0.65f) * timeScale;

    if (water) {
        for (const glm::ivec3& d : kDirs4) {
            const glm::ivec3 n = cell + d;
            if (fluidRuleBlock(world_, n) == BlockId::Lava) {
                const bool full = fullFluidState(world_.getBlockState(n.x, n.y, n.z));
                setFluid(n, full ? BlockId::Obsidian : BlockId::Cobblestone, 0, now);
                // One lava neighbour hardens per update, and the water does not flow in that same
                // update.
                return;
            }
        }
    } else {
        // Lava checks above and beside itself; water lying on top of lava is also handled from the
        // water's side in pourDown.
        bool wet = fluidRuleBlock(world_, cell + glm::ivec3(0, 1, 0)) == BlockId::Water;
        for (const glm::ivec3& d : kDirs4)
            wet = wet || fluidRuleBlock(world_, cell + d) == BlockId::Water;
        if (wet) {
            setFluid(cell, m >= 4 ? BlockId::Obsidian : BlockId::Cobblestone, 0, now);
            return;
        }
    }
    if (pourPortal(cell, b, m, now, delay))
        return;
    if (pourCurrent(cell, b, m, now, delay))
        return;
    if (pourLink(cell, b, m, now, delay))
        return;
    if (pourDown(cell, b, m, now, delay))
        return;
    levelOut(cell, b, m, now, delay);
}

bool Fluid::pourPortal(const glm::ivec3& cell, BlockId b, int m, double now, float delay)
{
    if (!cellPortal)
        return false;
    FluidPortalRoute route;
    if (!cellPortal(cell, route) || route.target == nullptr)
        return false;
    const int full = fullVolume(b);
    const int hHere = headAround(cell, b);
    const glm::ivec3 exit(glm::floor(route.pos + route.exitNormal * 0.35f));
    const int hThere = route.target->mouthHead(exit, b);
    const int d = hHere - hThere;
    // A dry exit needs a lead of one unit, a wet one a lead of a full cell. Otherwise the cell
    // looks again in 0.25 s and the other rules get their turn now.
    if (d < 1 || (hThere > 0 && d < full)) {
        enqueue(cell, now + 0.25);
        return false;
    }
    const glm::vec3 vel = cellVelocity(cell, now);
    const float s = std::sqrt(static_cast<float>(m) / full) * headSpeed(gravity_, static_cast<float>(d) / full);
    // Raises the speed into the portal to s but does not slow fluid that is already faster. With a
    // unit normal and s = 3, a speed of 1 inward gets a push of 2, while a speed of 5 gets none.
    const float push = std::max(s + glm::dot(route.entryNormal, vel), 0.0f);
    glm::vec3 v = vel - route.entryNormal * push;
    const float e = glm::length(v);
    if (e > kMaxSpeed)
        v *= kMaxSpeed / e;
    // Faster water sends more at once: a speed of 20 asks for half a full cell, within 4 units and
    // one full cell. Lava goes one unit at a time.
    const int want = b == BlockId::Water ? std::clamp(static_cast<int>(std::round(e * 0.025f * full)), 4, full) : 1;
    const int amount = std::min(want, m);
    glm::vec3 out = route.basis * v;
    const float outLen = glm::length(out);
    if (b == BlockId::Water && outLen > 2.0f) {
        const glm::vec3 u = out / outLen;
        // Picks an axis well away from the jet's direction, since the cross product of nearly
        // parallel vectors could not be normalized. The jet is then tilted at random about its
        // direction and keeps its speed.
        const glm::vec3 a0 = std::fabs(u.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 a = glm::normalize(glm::cross(u, a0));
        const glm::vec3 c = glm::cross(a, u);
        const float theta = 6.2831853f * sprayRand();
        const float k = 0.035f + 0.075f * sprayRand();
        out = glm::normalize(u + k * (a * std::cos(theta) + c * std::sin(theta))) * outLen;
    }
    FluidParcel p;
    p.fluid = b;
    p.volume = amount;
    p.pos = route.pos;
    p.vel = out;
    // The cell is drained only after the far side accepts the parcel, so a full queue there costs
    // no fluid.
    if (!route.target->launchAt(p, now))
        return false;
    ++portalTransfers_;
    setVolume(cell, b, m - amount, now);
    if (b == BlockId::Water && hHere >= 48)
        noteDrain(cell, amount, now, true);
    if (want < m)
        enqueue(cell, now + delay);
    return true;
}

bool Fluid::pourCurrent(const glm::ivec3& cell, BlockId b, int m, double now, float delay)
{
    const glm::vec3 centre = glm::vec3(cell) + glm::vec3(0.5f);
    const glm::vec3 c = currentVelocity(world_, centre);
    if (c == glm::vec3(0.0f))
        return false;
    // A current strips the cell a little at a time, each piece leaving as a parcel at the
    // current's own velocity.
    const int amount = std::min(b == BlockId::Water ? 4 : 1, m);
    FluidParcel p;
    p.fluid = b;
    p.volume = amount;
    p.pos = centre;
    p.vel = c;
    if (!launchAt(p, now))
        return false;
    ++currentLaunches_;
    setVolume(cell, b, m - amount, now);
    if (amount < m)
        enqueue(cell, now + delay);
    return true;
}

bool Fluid::pourLink(const glm::ivec3& cell, BlockId b, int m, double now, float delay)
{
    if (!cellLink)
        return false;
    glm::ivec3 out(0);
    if (!cellLink(cell, out) || out == cell || !fluidRuleInside(world_, out))
        return false;
    const BlockId there = fluidRuleBlock(world_, out);
    if (b == BlockId::Lava && there == BlockId::Water) {
        setFluid(cell, m < 4 ? BlockId::Cobblestone : BlockId::Obsidian, 0, now);
        return true;
    }
    if (b == BlockId::Water && there == BlockId::Lava) {
        setFluid(out, volumeAt(world_, out, BlockId::Lava) < 4 ? BlockId::Cobblestone : BlockId::Obsidian, 0, now);
        return true;
    }
    if (!canReceive(world_, out, b))
        return false;
    const int d = volumeAt(world_, out, b);
    // A difference of one unit is left alone, or the two ends would pass it back and forth without
    // end.
    if (m - d <= 1)
        return false;
    // Moves half the difference: 7 here and 2 there moves 2, leaving 5 and 4.
    const int t = std::min((m - d) / 2, fullVolume(b) - d);
    if (t <= 0)
        return false;
    ++portalTransfers_;
    setVolume(out, b, d + t, now);
    setVolume(cell, b, m - t, now);
    enqueue(out, now + delay);
    if (t < m)
        enqueue(cell, now + delay);
    return true;
}

bool Fluid::pourDown(const glm::ivec3& cell, BlockId b, int m, double now, float delay)
{
    const glm::ivec3 below = cell + glm::ivec3(0, -1, 0);
    if (b == BlockId::Water && fluidRuleBlock(world_, below) == BlockId::Lava) {
        const bool full = fullFluidState(world_.getBlockState(below.x, below.y, below.z));
        setFluid(below, full ? BlockId::Obsidian : BlockId::Cobblestone, 0, now);
        return true;
    }
    // Without downward gravity nothing falls; the negated test also turns away a NaN.
    if (!(gravity_ > 0.0f) || !canReceive(world_, below, b))
        return false;
    const int full = fullVolume(b);
    const int t = volumeAt(world_, below, b);
    const int amt = std::min(full - t, m);
    if (amt <= 0)
        return false;
    const glm::vec3 vel = cellVelocity(cell, now);
    const float fall = std::max(-vel.y, 0.0f);
    // Speed after falling one more block, from v² + 2g: from rest at gravity 24 it is about 6.9.
    // The cap of 4096 limits it to 64.
    const float vy = -std::sqrt(std::min(fall * fall + 2.0f * gravity_, 4096.0f));
    if (b == BlockId::Water && t == 0 && fluidRuleBlock(world_, cell + glm::ivec3(0, 1, 0)) == BlockId::Water) {
        int wetSides = 0;
        for (const glm::ivec3& d : kDirs4)
            wetSides += fluidRuleBlock(world_, cell + d) == BlockId::Water ? 1 : 0;
        if (wetSides > 1)
            noteDrain(cell, amt, now, false);
    }
    setVolume(below, b, t + amt, now);
    setVolume(cell, b, m - amt, now);
    setCellVelocity(below, glm::vec3(vel.x, vy, vel.z), now);
    enqueue(below, now + delay);
    if (amt < m)
        enqueue(cell, now + delay);
    return true;
}

// Shares fluid with the side cells nearest to a drop, or with all lower ones when no drop is
// found, since they then tie at 1000.
void Fluid::levelOut(const glm::ivec3& cell, BlockId b, int m, double now, float delay)
{
    if (m < 2)
        return;
    struct Cand {
        glm::ivec3 pos;
        int volume;
        int dist;
    };
    Cand cands[4];
    int n = 0;
    for (const glm::ivec3& d : kDirs4) {
        const glm::ivec3 c = cell + d;
        if (!canReceive(world_, c, b))
            continue;
        const int v = volumeAt(world_, c, b);
        // Neighbours less than two units lower are skipped, as sharing with them alone would not
        // bring the levels closer.
        if (m - v < 2)
            continue;
        int dist = 1;
        // With 257 or more updates waiting the search is skipped, and such neighbours count as
        // distance 1, like those with room below.
        if (scheduled_.size() < 257 && !canReceive(world_, c + glm::ivec3(0, -1, 0), b))
            dist = downhillDistance(world_, c, b);
        cands[n++] = {c, v, dist};
    }
    if (n == 0)
        return;
    int best = 1000;
    for (int i = 0; i < n; ++i)
        best = std::min(best, cands[i].dist);
    int total = m;
    int k = 1;
    for (int i = 0; i < n; ++i)
        if (cands[i].dist == best) {
            total += cands[i].volume;
            ++k;
        }
    // Whole units only, with the remainder going first to this cell and then to the neighbours in
    // order. With 7 here and neighbours of 0 and 3, 10 units over 3 cells give 4, 3 and 3.
    const int avg = total / k;
    int rem = total - avg * k;
    int mine = avg;
    if (rem > 0) {
        ++mine;
        --rem;
    }
    if (mine != m)
        setVolume(cell, b, mine, now);
    const int full = fullVolume(b);
    for (int i = 0; i < n; ++i) {
        if (cands[i].dist != best)
            continue;
        int nv = avg;
        if (rem > 0) {
            ++nv;
            --rem;
        }
        const int old = cands[i].volume;
        if (nv != old) {
            setVolume(cands[i].pos, b, nv, now);
            // A neighbour can also lose fluid when a lower one shares the pool: 8 here with 6, 0
            // and 0 averages 3. Only a gain sets a velocity, pointing away from this cell.
            if (nv > old) {
                const float speed = std::clamp(static_cast<float>(nv - old) / full * 10.0f, 0.5f, 3.5f);
                setCellVelocity(cands[i].pos, glm::vec3(cands[i].pos - cell) * speed, now);
            }
        }
        enqueue(cands[i].pos, now + delay);
    }
    if (mine > 1)
        enqueue(cell, now + delay);
}

} // namespace tevak2
