/*
 * Runs the scheduled side of the flow. Writing a cell with setFluid changes the world and its
 * light, notes the edit and queues the water and lava cells around it; tick takes the due cells
 * from the queue and hands them to the cell rules. updateQueue_ orders cells by due time while
 * scheduled_ holds the same cells to catch duplicates, so both must change together. Edits made
 * during a tick are gathered and reported at its end.
 */
#include "world/dynamics/Fluid.h"

#include "world/dynamics/FluidCells.h"

#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/WorldClock.h"

#include <chrono>

namespace tevak2 {

namespace {

constexpr int kFluidPopLimit = 8192;

Fluid::PosKey fluidCoreKey(const glm::ivec3& c) { return {c.x, c.y, c.z}; }

double fluidElapsedMs(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

size_t Fluid::PosKeyHash::operator()(const PosKey& k) const
{
    const uint64_t x = static_cast<uint32_t>(k.x);
    const uint64_t y = static_cast<uint32_t>(k.y);
    const uint64_t z = static_cast<uint32_t>(k.z);
    uint64_t h = (x * 0x9E3779B185EBCA87ull) ^ (z * 0x165667B19E3779F9ull) ^ (y * 0xC2B2AE3D27D4EB4Full);
    h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
    return static_cast<size_t>(h ^ (h >> 33));
}

Fluid::Fluid(World& world) : world_(world) {}

int Fluid::volumeOfState(BlockId fluid, uint8_t state)
{
    const int full = fullVolume(fluid);
    if (state == 0 || state == 255)
        return full;
    // The state counts the units missing from a full cell: water with state 5 holds 16 - 5 = 11,
    // and an oversized state such as 20 still reads as 1 unit.
    return std::clamp(full - static_cast<int>(state), 1, full);
}

uint8_t Fluid::stateForVolume(BlockId fluid, int volume)
{
    const int full = fullVolume(fluid);
    // Zero units also gives 0, the state of a full cell, so a caller must turn an empty cell into
    // air first, as setVolume does.
    if (volume >= full || volume <= 0)
        return 0;
    return static_cast<uint8_t>(std::clamp(full - volume, 1, full - 1));
}

void Fluid::setGravity(float g)
{
    if (!std::isfinite(g))
        gravity_ = 24.0f;
    else
        gravity_ = std::clamp(g, 0.0f, 100.0f);
}

bool hasLoadedChunk(const World& world, const glm::ivec3& cell)
{
    // A placeholder's air is no land: what flowed into it would be laid over
    // the land made under it.
    return world.landLoaded({cell.x >> 4, cell.z >> 4});
}

int volumeAt(const World& world, const glm::ivec3& cell, BlockId fluid)
{
    if (cell.y < 0 || cell.y > 255 || world.getBlock(cell.x, cell.y, cell.z) != fluid)
        return 0;
    return Fluid::volumeOfState(fluid, world.getBlockState(cell.x, cell.y, cell.z));
}

void Fluid::enqueue(const glm::ivec3& cell, double due)
{
    if (cell.y < 0 || cell.y > 255 || !hasLoadedChunk(world_, cell))
        return;
    // A cell waits in the queue at most once and keeps its first due time, even when a later call
    // asks for an earlier one.
    if (!scheduled_.insert(fluidCoreKey(cell)).second)
        return;
    updateQueue_.push({cell, due});
}

void Fluid::scheduleAround(const glm::ivec3& cell, double wallTime) { scheduleAroundAt(cell, wallTime + WorldClock::get().offset); }

void Fluid::scheduleAroundAt(const glm::ivec3& cell, double t)
{
    for (const glm::ivec3& d : kDirs7) {
        const glm::ivec3 c = cell + d;
        if (c.y < 0 || c.y > 255)
            continue;
        const BlockId b = world_.getBlock(c.x, c.y, c.z);
        if (b == BlockId::Water)
            enqueue(c, t + 0.025);
        else if (b == BlockId::Lava)
            enqueue(c, t + 0.65);
    }
}

void Fluid::setFluid(const glm::ivec3& cell, BlockId block, uint8_t state, double t)
{
    if (cell.y < 0 || cell.y > 255 || !hasLoadedChunk(world_, cell))
        return;
    const BlockId old = world_.getBlock(cell.x, cell.y, cell.z);
    const uint8_t oldState = world_.getBlockState(cell.x, cell.y, cell.z);
    if (!isFluid(block))
        state = 0;
    // A write that changes nothing stops here: it costs no edit and wakes no neighbours, so
    // settled fluid can come to rest.
    if (block == old && state == oldState)
        return;
    world_.setFluidCell(cell.x, cell.y, cell.z, block, state);
    if (!isFluid(block))
        cellMotions_.erase(fluidCoreKey(cell));
    ++edits_;
    if (onEdit) {
        // Within a tick only the last state of a cell is kept, so several writes to it become one
        // onEdit call.
        if (batching_)
            pendingEdits_[fluidCoreKey(cell)] = {block, state};
        else
            onEdit(cell, block, state);
    }
    Lighting::editLight(world_, cell.x, cell.y, cell.z, old, block);
    scheduleAroundAt(cell, t);
}

void Fluid::setVolume(const glm::ivec3& cell, BlockId fluid, int volume, double t)
{
    if (volume <= 0)
        setFluid(cell, BlockId::Air, 0, t);
    else
        setFluid(cell, fluid, stateForVolume(fluid, volume), t);
}

void Fluid::flushEdits()
{
    // Cleared before the loop so that a write made from inside onEdit is reported directly instead
    // of growing the map being walked.
    batching_ = false;
    if (!pendingEdits_.empty() && onEdit)
        for (const auto& [k, v] : pendingEdits_)
            onEdit(glm::ivec3(k.x, k.y, k.z), v.first, v.second);
    pendingEdits_.clear();
}

std::vector<glm::ivec3> Fluid::scheduledCells() const
{
    std::vector<glm::ivec3> out;
    out.reserve(scheduled_.size());
    for (const PosKey& k : scheduled_)
        out.emplace_back(k.x, k.y, k.z);
    return out;
}

float Fluid::headSpeed(float gravity, float head)
{
    const float g2 = gravity > 0.0f ? 2.0f * gravity : 0.0f;
    return std::min(std::sqrt(g2 * std::max(head - 0.5f, 0.5f)), kMaxSpeed);
}

float Fluid::sprayRand()
{
    uint32_t x = sprayState_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    sprayState_ = x;
    return static_cast<float>(x & 0xFFFFu) / 65535.0f;
}

Fluid::Stats Fluid::tick(double wallTime, double budgetMs)
{
    edits_ = 0;
    portalTransfers_ = 0;
    currentLaunches_ = 0;
    jetCells_.clear();
    const double now = wallTime + WorldClock::get().offset;
    lastTickTime_ = now;
    // Runs ahead of the early return, so whirlpools still fade when nothing flows.
    updateDrains(now);
    if (updateQueue_.empty() && parcels_.empty())
        return {};
    World::ReadScope scope(world_);
    batching_ = true;
    const auto start = std::chrono::steady_clock::now();
    const double budget = std::max(budgetMs, 0.05);
    // Parcels are given half the time; start was taken before them, so what they use counts
    // against the cell updates too.
    advanceParcels(now, budget * 0.5);
    Stats st;
    while (true) {
        if (edits_ > kEditBudget - 1 || st.popped >= kFluidPopLimit)
            break;
        if (updateQueue_.empty()) {
            updateQueue_ = decltype(updateQueue_)();
            scheduled_ = decltype(scheduled_)();
            cellMotions_ = decltype(cellMotions_)();
            break;
        }
        if (updateQueue_.top().due > now)
            break;
        // The time limit applies only after the first update, so the queue still moves when the
        // parcels have used up the budget.
        if (st.updates > 0 && fluidElapsedMs(start) >= budget)
            break;
        const Update u = updateQueue_.top();
        updateQueue_.pop();
        // Removed before the rules run, so that they can queue this same cell again.
        scheduled_.erase(fluidCoreKey(u.pos));
        ++st.popped;
        // Updates in unloaded chunks are dropped but still count as popped, which bounds a tick
        // that meets many of them.
        if (hasLoadedChunk(world_, u.pos)) {
            handle(u, now);
            ++st.updates;
        }
        if (st.updates >= kUpdateBudget)
            break;
    }
    flushEdits();
    st.edits = edits_;
    st.portalTransfers = portalTransfers_;
    st.currentLaunches = currentLaunches_;
    st.elapsedMs = fluidElapsedMs(start);
    st.behind = !updateQueue_.empty() && updateQueue_.top().due <= now;
    return st;
}

} // namespace tevak2
