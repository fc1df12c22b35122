/*
 * Carries loose parcels of fluid through the air from the moment they leave a cell or caller until
 * they pour into cells again. Launches go through launchAt, which checks a parcel and appends it
 * to parcels_. advanceParcels takes parcels from the front of that queue, moves each with
 * advanceParcel and puts the survivors at the back. A flight that is stopped goes to settle, which
 * pours what fits and leaves the rest in the parcel. A cell gives up its fluid only after its
 * parcel has been accepted.
 */
#include "world/dynamics/Fluid.h"

#include "block/BlockRegistry.h"
#include "world/World.h"
#include "world/WorldClock.h"
#include "world/dynamics/FluidCells.h"

#include <glm/geometric.hpp>

#include <chrono>

namespace tevak2 {

namespace {

bool parcelCellSolid(const World& w, const glm::ivec3& c)
{
    return BlockRegistry::get(w.getBlock(c.x, c.y, c.z)).solid;
}

// Floors before the cast, so x = -0.3 falls in cell -1; a plain cast would truncate to 0.
glm::ivec3 parcelCell(const glm::vec3& p) { return glm::ivec3(glm::floor(p)); }

} // namespace

bool Fluid::launchAt(FluidParcel parcel, double t)
{
    if (!validParcel(parcel) || parcels_.size() >= kMaxParcels)
        return false;
    const glm::ivec3 c = parcelCell(parcel.pos);
    // Solidity can be tested only within heights 0 to 255 of a loaded chunk; a parcel anywhere
    // else is accepted without this test.
    if (c.y >= 0 && c.y <= 255 && hasLoadedChunk(world_, c) && parcelCellSolid(world_, c))
        return false;
    parcel.simTime = t;
    parcels_.push_back(parcel);
    return true;
}

bool Fluid::launch(const FluidParcel& parcel, double wallTime) { return launchAt(parcel, wallTime + WorldClock::get().offset); }

bool Fluid::liftCell(const glm::ivec3& cell, glm::vec3 velocity, double wallTime)
{
    const double t = wallTime + WorldClock::get().offset;
    if (cell.y < 0 || cell.y > 255 || !hasLoadedChunk(world_, cell))
        return false;
    const BlockId b = world_.getBlock(cell.x, cell.y, cell.z);
    if (!isFluid(b))
        return false;
    FluidParcel p;
    p.fluid = b;
    p.volume = volumeAt(world_, cell, b);
    p.pos = glm::vec3(cell) + glm::vec3(0.5f);
    p.vel = velocity;
    // Launch first, clear after: a refused parcel leaves the cell as it was, so no fluid is lost.
    if (!launchAt(p, t))
        return false;
    setFluid(cell, BlockId::Air, 0, t);
    return true;
}

int32_t Fluid::airborneVolume(BlockId fluid) const
{
    int32_t units = 0;
    for (const FluidParcel& p : parcels_)
        units += p.fluid == fluid ? p.volume : 0;
    return units;
}

void Fluid::addJet(const FluidParcel& p)
{
    const glm::ivec3 c = parcelCell(p.pos);
    JetCell& j = jetCells_[{c.x, c.y, c.z}];
    // Weighted by volume, so dividing momentum by volume gives the mean velocity of the parcels in
    // the cell.
    j.momentum += p.vel * static_cast<float>(p.volume);
    j.volume += static_cast<float>(p.volume);
}

void Fluid::advanceParcels(double now, double budgetMs)
{
    const auto start = std::chrono::steady_clock::now();
    // The count is fixed before the loop, so splashes queued at the back during this call wait for
    // the next one.
    const size_t n = parcels_.size();
    for (size_t i = 0; i < n && !parcels_.empty(); ++i) {
        // The first parcel skips the budget test, so each call moves at least one even when the
        // budget is already spent.
        if (i > 0) {
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (edits_ > kEditBudget - 1 || ms >= budgetMs)
                return; // the rest stay at the front, first in line next tick
        }
        FluidParcel p = parcels_.front();
        parcels_.pop_front();
        if (advanceParcel(p, now)) {
            addJet(p);
            parcels_.push_back(p);
        }
    }
}

bool Fluid::advanceParcel(FluidParcel& p, double now)
{
    // Lost time is dropped, not caught up: a parcel 0.2 s behind moves 0.05 s, yet simTime still
    // jumps to now. A parcel waiting in an unloaded chunk therefore does not leap when the chunk
    // returns.
    const float dt = static_cast<float>(std::clamp(now - p.simTime, 0.0, 0.05));
    p.simTime = now;
    const glm::ivec3 here = parcelCell(p.pos);
    if (!hasLoadedChunk(world_, here) || dt == 0.0f)
        return true;
    if (p.pos.y < 0.0f)
        return false;
    glm::vec3 a(0.0f, -gravity_, 0.0f);
    if (windAt)
        a += windAt(p.pos);
    const glm::vec3 c = currentVelocity(world_, p.pos);
    if (c != glm::vec3(0.0f)) {
        const float k = glm::length(c) > 16.0f ? 18.0f : 6.0f;
        // Exponential approach to the current: over 0.05 s a slow current closes about 26% of the
        // velocity gap, one faster than 16 about 59%.
        p.vel += (c - p.vel) * (1.0f - std::exp(-k * dt));
    }
    const glm::vec3 d = p.vel * dt + a * (dt * dt * 0.5f);
    p.vel += a * dt;
    const float speed = glm::length(p.vel);
    if (speed > kMaxSpeed)
        p.vel *= kMaxSpeed / speed;
    p.age += dt;
    // Steps are at most 0.2 long so that cells are not skipped: a move of 0.5 takes 3 steps. The
    // minimum of 1 keeps the division below defined when the parcel is at rest.
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(d) / 0.2f)));
    const glm::vec3 step = d / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        const glm::vec3 q = p.pos + step;
        // One advance adds at most 0.05 to age, so a parcel that starts at age 0 ignores portals
        // and fluid cells on its first advance.
        if (p.age > 0.055f && parcelPortal) {
            FluidPortalRoute route;
            if (parcelPortal(p.pos, q, route) && route.target != nullptr) {
                FluidParcel moved;
                moved.fluid = p.fluid;
                moved.volume = p.volume;
                moved.pos = route.pos;
                moved.vel = route.basis * p.vel;
                if (route.target->launchAt(moved, now)) {
                    ++portalTransfers_;
                    return false;
                }
                // The target refused the parcel, so it settles on this side with its volume
                // intact.
                break;
            }
        }
        const glm::ivec3 qc = parcelCell(q);
        if (qc.y < 0)
            return false;
        if (qc.y > 255) {
            p.vel.y = std::min(p.vel.y, 0.0f);
            return true;
        }
        if (!hasLoadedChunk(world_, qc))
            return true;
        const BlockId b = world_.getBlock(qc.x, qc.y, qc.z);
        if (BlockRegistry::get(b).solid) {
            const float s = glm::length(p.vel);
            // This parcel is already off the queue, so the 3 reserves room for two splashes and
            // its own return. A volume of 7 gives two splashes of 2 and keeps 3; a refused splash
            // leaves its share here.
            if (p.fluid == BlockId::Water && s >= 9.0f && p.volume > 5 && parcels_.size() + 3 <= kMaxParcels) {
                const int each = p.volume / 3;
                for (int k = 0; k < 2; ++k) {
                    const float theta = 6.2831853f * sprayRand();
                    const float h = 0.22f + 0.12f * sprayRand();
                    const float v = 0.18f + 0.1f * sprayRand();
                    FluidParcel splash;
                    splash.fluid = p.fluid;
                    splash.volume = each;
                    splash.pos = p.pos + glm::vec3(0.0f, 0.12f, 0.0f);
                    splash.vel = glm::vec3(s * h * std::cos(theta), s * v, s * h * std::sin(theta));
                    if (p.volume - each >= 1 && launchAt(splash, now))
                        p.volume -= each;
                }
            }
            break;
        }
        if (isFluid(b) && p.age > 0.055f) {
            if (b == p.fluid) {
                p.pos = q;
                break;
            }
            if (p.fluid == BlockId::Lava) {
                setFluid(qc, p.volume < 4 ? BlockId::Cobblestone : BlockId::Obsidian, 0, now);
                return false;
            }
            const uint8_t st = world_.getBlockState(qc.x, qc.y, qc.z);
            setFluid(qc, st == 0 || st == 255 ? BlockId::Obsidian : BlockId::Cobblestone, 0, now);
            break;
        }
        p.pos = q;
        if (i + 1 == steps)
            return true;
    }
    // Reached only by a break above. Whatever cannot be poured stays in the parcel, which stops
    // and tries again on a later advance.
    if (settle(p, now))
        return false;
    p.vel = glm::vec3(0.0f);
    return true;
}

// Returns true once the whole volume is placed. On false part of it may already have been poured,
// and p.volume holds the remainder.
bool Fluid::settle(FluidParcel& p, double now)
{
    const glm::ivec3 base = parcelCell(p.pos);
    const int full = fullVolume(p.fluid);
    auto pour = [&](const glm::ivec3& c) {
        const int have = volumeAt(world_, c, p.fluid);
        const int put = std::min(full - have, p.volume);
        setVolume(c, p.fluid, have + put, now);
        p.volume -= put;
        return p.volume <= 0;
    };
    // Only the first receiving cell is used, even if it cannot take everything.
    for (const glm::ivec3& d : kDirs7)
        if (canReceive(world_, base + d, p.fluid))
            return pour(base + d);
    if (world_.getBlock(base.x, base.y, base.z) != p.fluid)
        return false;
    // The parcel is inside a body of its own fluid with no room nearby, so climb at most 64 cells
    // to its surface and fill the top cell, then the one above.
    glm::ivec3 top = base;
    for (int i = 0; i < 64 && top.y < 255; ++i) {
        const glm::ivec3 up = top + glm::ivec3(0, 1, 0);
        if (world_.getBlock(up.x, up.y, up.z) != p.fluid)
            break;
        top = up;
    }
    if (canReceive(world_, top, p.fluid) && pour(top))
        return true;
    const glm::ivec3 above = top + glm::ivec3(0, 1, 0);
    if (canReceive(world_, above, p.fluid) && pour(above))
        return true;
    return false;
}

} // namespace tevak2
