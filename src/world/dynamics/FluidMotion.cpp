/*
 * Works out how moving water carries bodies, from velocities remembered per cell, whirlpools over
 * holes and the slope of the water itself. Poured units reported to noteDrain gather in a
 * whirlpool's drained total; updateDrains, run at the start of each tick, turns that total into a
 * smoothed flow and retires weak whirlpools. pushAt then combines flow, remembered velocities and
 * airborne jets without changing them. Remembered velocities lapse after a quarter second, so
 * whatever sets them must keep doing so while the motion lasts.
 */
#include "world/dynamics/Fluid.h"

#include "block/BlockRegistry.h"
#include "block/ZodazedFlow.h"
#include "world/World.h"
#include "world/dynamics/FluidCells.h"

#include <glm/geometric.hpp>

namespace tevak2 {

namespace {

constexpr size_t kFluidMotionCap = 8192;
constexpr size_t kFluidDrainCap = 16;

Fluid::PosKey fluidMotionKey(const glm::ivec3& c) { return {c.x, c.y, c.z}; }

bool motionSolid(const World& w, const glm::ivec3& c) { return BlockRegistry::get(w.getBlock(c.x, c.y, c.z)).solid; }

} // namespace

void Fluid::addDrain(const FluidDrain& d)
{
    if (drains_.size() < kFluidDrainCap)
        drains_.push_back(d);
}

void Fluid::setCellVelocity(const glm::ivec3& cell, glm::vec3 velocity, double now)
{
    // Dropping the whole map when it is full costs little, because entries older than 0.25 seconds
    // are ignored anyway.
    if (cellMotions_.size() > kFluidMotionCap - 1)
        cellMotions_.clear();
    const float len = glm::length(velocity);
    if (len > kMaxSpeed)
        velocity *= kMaxSpeed / len;
    cellMotions_[fluidMotionKey(cell)] = {velocity, now};
}

glm::vec3 Fluid::cellVelocity(const glm::ivec3& cell, double now) const
{
    const auto it = cellMotions_.find(fluidMotionKey(cell));
    if (it == cellMotions_.end() || now - it->second.time > 0.25)
        return glm::vec3(0.0f);
    return it->second.velocity;
}

glm::vec3 Fluid::currentVelocity(const World& world, const glm::vec3& position)
{
    const glm::ivec3 base(glm::floor(position));
    glm::vec3 best(0.0f);
    float best2 = 0.0f;
    for (const glm::ivec3& d : kDirs7) {
        const glm::ivec3 c = base + d;
        if (c.y < 0 || c.y > 255)
            continue;
        const BlockId b = world.getBlock(c.x, c.y, c.z);
        float speed = 0.0f;
        if (b == BlockId::ZodazedFall)
            speed = 8.0f;
        else if (b == BlockId::CompactZodazedFall)
            speed = 32.0f;
        else
            continue;
        const glm::vec3 v = ZodazedFlow::direction(world.getBlockState(c.x, c.y, c.z)) * speed;
        const float l2 = glm::dot(v, v);
        if (l2 > best2) {
            best = v;
            best2 = l2;
        }
    }
    return best;
}

// top is the height above cell of the first block that is not this fluid. Looking at the two
// layers beneath it lets the surface dip by one block, and at least six of the eight ring columns
// must match, so a narrow shaft does not count.
bool Fluid::largeBodyAbove(const glm::ivec3& cell, int top, BlockId fluid) const
{
    static constexpr glm::ivec2 kRing[8] = {{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {2, 2}, {2, -2}, {-2, 2}, {-2, -2}};
    int count = 0;
    for (const glm::ivec2& o : kRing) {
        const int x = cell.x + o.x;
        const int z = cell.z + o.y;
        if (world_.getBlock(x, cell.y + top - 1, z) == fluid || world_.getBlock(x, cell.y + top - 2, z) == fluid)
            ++count;
    }
    return count > 5;
}

void Fluid::noteDrain(const glm::ivec3& cell, int units, double now, bool portalMouth)
{
    if (units <= 0)
        return;
    const glm::vec3 c = glm::vec3(cell) + glm::vec3(0.5f);
    for (FluidDrain& d : drains_) {
        // A pour within 3 blocks along x and z feeds the existing whirlpool, so a hole several
        // cells wide does not start one per cell.
        if (std::fabs(d.pos.x - c.x) <= 3.0f && std::fabs(d.pos.z - c.z) <= 3.0f && c.y <= d.surfaceY + 1.0f &&
            c.y >= d.pos.y - 6.0f) {
            d.drained += static_cast<float>(units);
            d.lastDrain = now;
            return;
        }
    }
    if (drains_.size() >= kFluidDrainCap)
        return;
    auto water = [&](int dx, int dy, int dz) {
        return world_.getBlock(cell.x + dx, cell.y + dy, cell.z + dz) == BlockId::Water;
    };
    if (!water(0, 0, 0))
        return;
    if (!portalMouth) {
        // Two or more water cells beside the cell below mean there is no narrow hole here; a
        // portal mouth skips this test.
        const int wet = (water(1, -1, 0) ? 1 : 0) + (water(-1, -1, 0) ? 1 : 0) + (water(0, -1, 1) ? 1 : 0) +
                        (water(0, -1, -1) ? 1 : 0);
        if (wet > 1)
            return;
    }
    if (!water(0, 1, 0) || !water(0, 2, 0))
        return;
    // Cells 1 and 2 above are known to be water, so the search starts at 3. If cell 5 is the first
    // without water, top is 5 and the surface sits at cell.y + 5; 64 means no end was found.
    int top = 64;
    for (int k = 3; k <= 63; ++k)
        if (!water(0, k, 0)) {
            top = k;
            break;
        }
    if (!largeBodyAbove(cell, top, BlockId::Water))
        return;
    FluidDrain d;
    d.pos = c;
    d.surfaceY = static_cast<float>(cell.y + top);
    d.flow = 0.0f;
    const uint32_t h = (static_cast<uint32_t>(cell.x) * 67u) ^ (static_cast<uint32_t>(cell.z) * 65u);
    d.rotation = (h & 0x80u) ? 1.0f : -1.0f;
    d.lastDrain = now;
    d.drained = static_cast<float>(units);
    d.born = now;
    drains_.push_back(d);
}

void Fluid::updateDrains(double now)
{
    const double dt = std::clamp(now - lastDrainUpdate_, 0.0, 0.25);
    lastDrainUpdate_ = now;
    if (drains_.empty())
        return;
    // Smoothing with a 0.6 second time constant: for dt 0.05, k is about 0.08, so 10 units drained
    // into a new whirlpool make a rate of 200 and a flow of about 16.
    const float k = 1.0f - std::exp(static_cast<float>(-dt / 0.6));
    for (FluidDrain& d : drains_) {
        if (dt > 0.0) {
            d.flow += (d.drained / static_cast<float>(dt) - d.flow) * k;
            d.drained = 0.0f;
        }
        const glm::ivec3 mouth(glm::floor(d.pos));
        int deepest = 0;
        auto probe = [&](int x, int z) {
            // The count may start up to two cells above the mouth, so a gap right over the hole
            // does not hide the water; start 1 with 4 water cells gives a height of 5.
            for (int start = 0; start < 3; ++start) {
                if (world_.getBlock(x, mouth.y + start, z) != BlockId::Water)
                    continue;
                int n = 0;
                while (n < 64 && world_.getBlock(x, mouth.y + start + n, z) == BlockId::Water)
                    ++n;
                deepest = std::max(deepest, start + n);
                return;
            }
        };
        for (int o : {0, 2, -2, 4, -4}) {
            probe(mouth.x + o, mouth.z);
            probe(mouth.x, mouth.z + o);
        }
        if (deepest > 0)
            d.surfaceY = static_cast<float>(mouth.y + deepest);
    }
    std::erase_if(drains_, [now](const FluidDrain& d) {
        // A new whirlpool has two seconds to reach a flow of 24, the same threshold below which
        // pushAt ignores it.
        return (d.flow < 1.0f && now - d.lastDrain > 2.0) || (now - d.born > 2.0 && d.flow < 24.0f);
    });
}

FluidPush Fluid::pushAt(const glm::vec3& feet, const glm::vec3& size, double now) const
{
    FluidPush out;
    const int x0 = static_cast<int>(std::floor(feet.x - size.x / 2));
    const int x1 = static_cast<int>(std::floor(feet.x + size.x / 2));
    const int z0 = static_cast<int>(std::floor(feet.z - size.z / 2));
    const int z1 = static_cast<int>(std::floor(feet.z + size.z / 2));
    // The 0.05 margins keep a body that barely touches a cell from counting it: feet at 64.0 and a
    // height of 1.8 cover y 64 and 65.
    const int y0 = static_cast<int>(std::floor(feet.y + 0.05f));
    const int y1 = static_cast<int>(std::floor(feet.y + std::max(size.y - 0.05f, 0.1f)));
    if (!(x1 >= x0 && z1 >= z0 && y1 >= y0))
        return out;
    const long cells = static_cast<long>(x1 - x0 + 1) * (z1 - z0 + 1) * (y1 - y0 + 1);
    if (cells > 48)
        return out;
    glm::vec3 momentum(0.0f);
    float jetVolume = 0.0f;
    glm::vec3 flowSum(0.0f);
    int wet = 0;
    int all = 0;
    for (int y = y0; y <= y1; ++y)
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                ++all;
                const glm::ivec3 c(x, y, z);
                const auto jet = jetCells_.find(fluidMotionKey(c));
                if (jet != jetCells_.end()) {
                    momentum += jet->second.momentum;
                    jetVolume += jet->second.volume;
                }
                if (world_.getBlock(x, y, z) != BlockId::Water)
                    continue;
                ++wet;
                const int u = volumeAt(world_, c, BlockId::Water);
                float gx = 0.0f;
                float gz = 0.0f;
                for (const glm::ivec3& d : kDirs4) {
                    const glm::ivec3 n = c + d;
                    const BlockId nb = world_.getBlock(n.x, n.y, n.z);
                    float toward = 0.0f;
                    if (nb == BlockId::Water) {
                        // A fuller cell pushes toward an emptier one: 16 units beside 12 give
                        // 0.25, which the scaling below turns into 1.3 blocks per second. A
                        // combined slope of 0.5 or more reaches the full 2.6.
                        toward = static_cast<float>(u - volumeAt(world_, n, BlockId::Water)) / 16.0f;
                    } else if (!isFluid(nb) && !BlockRegistry::get(nb).solid) {
                        const glm::ivec3 under = n + glm::ivec3(0, -1, 0);
                        if (!motionSolid(world_, under) &&
                            world_.getBlock(under.x, under.y, under.z) != BlockId::Water)
                            toward = 1.0f;
                    }
                    gx += toward * static_cast<float>(d.x);
                    gz += toward * static_cast<float>(d.z);
                }
                const float mLen = std::sqrt(gx * gx + gz * gz);
                if (mLen > 0.001f) {
                    const float scale = std::min(2.0f * mLen, 1.0f) * 2.6f / mLen;
                    gx *= scale;
                    gz *= scale;
                } else {
                    gx = gz = 0.0f;
                }
                const glm::ivec3 below = c + glm::ivec3(0, -1, 0);
                const BlockId bb = world_.getBlock(below.x, below.y, below.z);
                float down = 0.0f;
                if (world_.getBlockState(x, y, z) == 255 ||
                    (bb == BlockId::Water && volumeAt(world_, below, BlockId::Water) < 16 && u > 14) ||
                    (!BlockRegistry::get(bb).solid && !isFluid(bb)))
                    down = -5.0f;
                const glm::vec3 level(gx, down, gz);
                // The faster of the two is used rather than their sum, so the same motion is not
                // counted twice.
                const glm::vec3 remembered = cellVelocity(c, now);
                flowSum += glm::dot(remembered, remembered) > glm::dot(level, level) ? remembered : level;
            }
    if (jetVolume > 0.0f) {
        // Set before the return for dry bodies below, so airborne fluid also pushes a body that
        // stands in no water.
        out.jet = momentum / jetVolume;
        out.jetCoverage = std::clamp(jetVolume / 16.0f, 0.0f, 1.0f);
    }
    if (wet == 0)
        return out;
    out.drag = static_cast<float>(wet) / static_cast<float>(all);
    // Averaged over the wet cells only; how much of the body is under water is carried by drag
    // alone.
    out.current = flowSum / static_cast<float>(wet);
    if (riverCurrent) {
        const glm::vec2 r = riverCurrent(static_cast<int32_t>(std::floor(feet.x)), static_cast<int32_t>(std::floor(feet.z)));
        out.current.x += r.x;
        out.current.z += r.y;
    }
    for (const FluidDrain& d : drains_) {
        if (d.flow < 24.0f)
            continue;
        const float r = d.radius();
        const float s = d.strength();
        const float h = feet.y + size.y / 2;
        const float dx = feet.x - d.pos.x;
        const float dz = feet.z - d.pos.z;
        const float dist = std::sqrt(dx * dx + dz * dz);
        if (!(dist < r && h <= d.surfaceY + 0.6f && h >= d.pos.y - 1.5f))
            continue;
        const float core = std::max(0.18f * r, 0.8f);
        // Swirl grows linearly to s at the edge of the core and then falls off with distance: with
        // s 4 and core 1.8 it is 2 at both 0.9 and 3.6. The fade takes it to zero over the outer
        // 30 percent of the radius.
        float swirl = dist < core ? s * dist / core : s * core / dist;
        const float fade = std::clamp(1.0f - (dist - 0.7f * r) / (0.3f * r), 0.0f, 1.0f);
        swirl *= fade;
        const float ux = dist > 0.001f ? dx / dist : 0.0f;
        const float uz = dist > 0.001f ? dz / dist : 0.0f;
        const float inward = fade * (0.25f * s * (1.0f - dist / r) + 0.45f * swirl);
        // Sinking peaks at the centre with 1.1 * s in total; past 2.5 cores only the weaker term
        // remains, which ends at the rim.
        const float sink = dist < 2.5f * core ? 0.85f * (1.0f - dist / (2.5f * core)) : 0.0f;
        // With rotation 1 a body on the +x side is carried toward +z; -1 reverses it.
        out.current.x += -ux * inward - d.rotation * uz * swirl;
        out.current.z += -uz * inward + d.rotation * ux * swirl;
        out.current.y -= s * (sink + 0.25f * (1.0f - dist / r));
    }
    // The river and overlapping whirlpools add up, so the total is capped; the jet is not
    // included.
    const float len = glm::length(out.current);
    if (len > 14.0f)
        out.current *= 14.0f / len;
    return out;
}

} // namespace tevak2
