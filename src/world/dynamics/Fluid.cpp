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

Fluid::Fluid(World& world) : m_world(world) {}

int Fluid::volumeOfState(BlockId fluid, uint8_t state)
{
    const int full = fullVolume(fluid);
    if (state == 0 || state == 255)
        return full;
    return std::clamp(full - static_cast<int>(state), 1, full);
}

uint8_t Fluid::stateForVolume(BlockId fluid, int volume)
{
    const int full = fullVolume(fluid);
    if (volume >= full || volume <= 0)
        return 0;
    return static_cast<uint8_t>(std::clamp(full - volume, 1, full - 1));
}

void Fluid::setGravity(float g)
{
    if (!std::isfinite(g))
        m_gravity = 24.0f;
    else
        m_gravity = std::clamp(g, 0.0f, 100.0f);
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
    if (cell.y < 0 || cell.y > 255 || !hasLoadedChunk(m_world, cell))
        return;
    if (!m_scheduled.insert(fluidCoreKey(cell)).second)
        return;
    m_updateQueue.push({cell, due});
}

void Fluid::scheduleAround(const glm::ivec3& cell, double wallTime) { scheduleAroundAt(cell, wallTime + WorldClock::get().offset); }

void Fluid::scheduleAroundAt(const glm::ivec3& cell, double t)
{
    for (const glm::ivec3& d : kDirs7) {
        const glm::ivec3 c = cell + d;
        if (c.y < 0 || c.y > 255)
            continue;
        const BlockId b = m_world.getBlock(c.x, c.y, c.z);
        if (b == BlockId::Water)
            enqueue(c, t + 0.025);
        else if (b == BlockId::Lava)
            enqueue(c, t + 0.65);
    }
}

void Fluid::setFluid(const glm::ivec3& cell, BlockId block, uint8_t state, double t)
{
    if (cell.y < 0 || cell.y > 255 || !hasLoadedChunk(m_world, cell))
        return;
    const BlockId old = m_world.getBlock(cell.x, cell.y, cell.z);
    const uint8_t oldState = m_world.getBlockState(cell.x, cell.y, cell.z);
    if (!isFluid(block))
        state = 0;
    if (block == old && state == oldState)
        return;
    m_world.setFluidCell(cell.x, cell.y, cell.z, block, state);
    if (!isFluid(block))
        m_cellMotions.erase(fluidCoreKey(cell));
    ++m_edits;
    if (onEdit) {
        if (m_batching)
            m_pendingEdits[fluidCoreKey(cell)] = {block, state};
        else
            onEdit(cell, block, state);
    }
    Lighting::editLight(m_world, cell.x, cell.y, cell.z, old, block);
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
    m_batching = false;
    if (!m_pendingEdits.empty() && onEdit)
        for (const auto& [k, v] : m_pendingEdits)
            onEdit(glm::ivec3(k.x, k.y, k.z), v.first, v.second);
    m_pendingEdits.clear();
}

std::vector<glm::ivec3> Fluid::scheduledCells() const
{
    std::vector<glm::ivec3> out;
    out.reserve(m_scheduled.size());
    for (const PosKey& k : m_scheduled)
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
    uint32_t x = m_sprayState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_sprayState = x;
    return static_cast<float>(x & 0xFFFFu) / 65535.0f;
}

Fluid::Stats Fluid::tick(double wallTime, double budgetMs)
{
    m_edits = 0;
    m_portalTransfers = 0;
    m_currentLaunches = 0;
    m_jetCells.clear();
    const double now = wallTime + WorldClock::get().offset;
    m_lastTickTime = now;
    updateDrains(now);
    if (m_updateQueue.empty() && m_parcels.empty())
        return {};
    World::ReadScope scope(m_world);
    m_batching = true;
    const auto start = std::chrono::steady_clock::now();
    const double budget = std::max(budgetMs, 0.05);
    advanceParcels(now, budget * 0.5);
    Stats st;
    while (true) {
        if (m_edits > kEditBudget - 1 || st.popped >= kFluidPopLimit)
            break;
        if (m_updateQueue.empty()) {
            m_updateQueue = decltype(m_updateQueue)();
            m_scheduled = decltype(m_scheduled)();
            m_cellMotions = decltype(m_cellMotions)();
            break;
        }
        if (m_updateQueue.top().due > now)
            break;
        if (st.updates > 0 && fluidElapsedMs(start) >= budget)
            break;
        const Update u = m_updateQueue.top();
        m_updateQueue.pop();
        m_scheduled.erase(fluidCoreKey(u.pos));
        ++st.popped;
        if (hasLoadedChunk(m_world, u.pos)) {
            handle(u, now);
            ++st.updates;
        }
        if (st.updates >= kUpdateBudget)
            break;
    }
    flushEdits();
    st.edits = m_edits;
    st.portalTransfers = m_portalTransfers;
    st.currentLaunches = m_currentLaunches;
    st.elapsedMs = fluidElapsedMs(start);
    st.behind = !m_updateQueue.empty() && m_updateQueue.top().due <= now;
    return st;
}

} // namespace tevak2
