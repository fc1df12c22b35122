#include "game/storms/AsteroidSystem.h"

#include "block/BlockRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "util/Numeric.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/dynamics/FireSystem.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

AsteroidSystem::AsteroidSystem(World& world, EntityManager& entities, FireSystem& fire, uint32_t seed)
    : m_world(world), m_entities(entities), m_fire(fire), m_rng(seed <= 1 ? 1u : seed)
{
}

uint32_t AsteroidSystem::random()
{
    m_rng = xorshift32(m_rng);
    return m_rng;
}

bool AsteroidSystem::canBreak(BlockId block)
{
    const BlockDef& d = BlockRegistry::get(block);
    return block != BlockId::Air && !d.liquid && d.hardness >= 0.0f && EntityManager::canMobMineBlock(block);
}

bool AsteroidSystem::loaded(int x, int z) const
{
    // A placeholder's air is no land: magma laid in it would sink into the
    // land made under it.
    return m_world.landLoaded({x >> 4, z >> 4});
}

int AsteroidSystem::surfaceY(int x, int z) const
{
    if (!loaded(x, z))
        return -1;
    for (int y = 254; y >= 1; --y)
        if (m_world.isSolid(x, y, z))
            return y;
    return -1;
}

bool AsteroidSystem::selectLoadedTarget(const glm::vec3& around, glm::vec3& out)
{
    for (int i = 0; i < 32; ++i) {
        const float theta = static_cast<float>(random() % 6284u) * 0.001f;
        const float d = static_cast<float>(random() % 25u + 18u);
        const int x = floorToInt(around.x + std::cos(theta) * d);
        const int z = floorToInt(around.z + std::sin(theta) * d);
        const int y = surfaceY(x, z);
        if (y > 2) {
            out = glm::vec3(static_cast<float>(x) + 0.5f, static_cast<float>(y + 1), static_cast<float>(z) + 0.5f);
            return true;
        }
    }
    const int x = floorToInt(around.x);
    const int z = floorToInt(around.z);
    const int y = surfaceY(x, z);
    if (y < 3)
        return false;
    out = glm::vec3(static_cast<float>(x) + 0.5f, static_cast<float>(y + 1), static_cast<float>(z) + 0.5f);
    return true;
}

bool AsteroidSystem::forceStart(const glm::vec3& around, float fallSeconds)
{
    glm::vec3 target;
    if (!selectLoadedTarget(around, target))
        return false;
    m_crater.clear();
    m_state.phase = Phase::Warning;
    m_state.target = target;
    m_state.position = target + glm::vec3(-26.0f, 78.0f, 18.0f);
    m_fallSeconds = std::isfinite(fallSeconds) ? std::max(fallSeconds, 0.0f) : 0.0f;
    m_state.secondsRemaining = m_fallSeconds;
    ++m_state.eventCounter;
    m_trailClock = 0.0f;
    if (onPhase)
        onPhase(Phase::Warning, target);
    return true;
}

int AsteroidSystem::tick(double now, float dt, const glm::vec3& focus, Player* player)
{
    const float step = std::isfinite(dt) ? std::clamp(dt, 0.0f, 0.1f) : 0.0f;
    switch (m_state.phase) {
    case Phase::Idle:
        m_countdown -= step;
        if (m_countdown <= 0.0f)
            forceStart(focus, 6.0f);
        return 0;
    case Phase::Warning: {
        m_state.secondsRemaining = std::max(m_state.secondsRemaining - step, 0.0f);
        const float f = m_fallSeconds > 0.0f ? m_state.secondsRemaining / m_fallSeconds : 0.0f;
        m_state.position = m_state.target + glm::vec3(-26.0f * f, 78.0f * f, 18.0f * f);
        m_trailClock += step;
        if (m_trailClock >= 0.08f) {
            m_trailClock = 0.0f;
            if (onEffect)
                onEffect(m_state.position, 0);
        }
        if (m_state.secondsRemaining <= 0.0f)
            return beginImpact(now, player);
        return 0;
    }
    case Phase::Impact: {
        int edits = drainCrater(now);
        m_state.secondsRemaining = std::max(m_state.secondsRemaining - step, 0.0f);
        if (m_crater.empty())
            edits += finishImpact(now);
        return edits;
    }
    }
    return 0;
}

int AsteroidSystem::beginImpact(double now, Player* player)
{
    m_state.phase = Phase::Impact;
    m_state.position = m_state.target;
    m_state.secondsRemaining = 2.0f;
    const int X = floorToInt(m_state.target.x);
    const int Y = floorToInt(m_state.target.y) - 1;
    const int Z = floorToInt(m_state.target.z);
    m_crater.clear();
    for (int n = 4; n >= -5; --n)
        for (int i = -7; i <= 7; ++i)
            for (int j = -7; j <= 7; ++j)
                if (static_cast<float>((n + 1) * (n + 1)) / 30.0f + static_cast<float>(i * i + j * j) / 49.0f <= 1.0f)
                    m_crater.push_back({X + j, Y + n, Z + i});
    if (player && static_cast<int>(player->mode) < kGameModeCount && gmSurvivalRules(player->mode))
        m_entities.blast(*player, m_state.target, 14.0f, 28.0f, 17.0f, false);
    if (onPhase)
        onPhase(Phase::Impact, m_state.target);
    if (onEffect)
        onEffect(m_state.target, 1);
    return drainCrater(now);
}

void AsteroidSystem::setCell(const glm::ivec3& cell, BlockId block, double now)
{
    const BlockId old = m_world.getBlock(cell.x, cell.y, cell.z);
    m_world.setBlockWithState(cell.x, cell.y, cell.z, block, 0);
    Lighting::editLight(m_world, cell.x, cell.y, cell.z, old, block);
    if (block == BlockId::Air)
        m_fire.scheduleAround(cell, now);
    if (onBlockChanged)
        onBlockChanged(cell, block, 0);
}

int AsteroidSystem::drainCrater(double now)
{
    int removed = 0;
    while (removed < kFrameBlockBudget && !m_crater.empty()) {
        const glm::ivec3 c = m_crater.front();
        m_crater.pop_front();
        if (c.y < 1 || c.y > 255 || !loaded(c.x, c.z) || !canBreak(m_world.getBlock(c.x, c.y, c.z)) ||
            m_world.editRefused(c.x, c.y, c.z))
            continue;
        setCell(c, BlockId::Air, now);
        ++removed;
    }
    return removed;
}

int AsteroidSystem::finishImpact(double now)
{
    int set = 0;
    const int X = floorToInt(m_state.target.x);
    const int Y = floorToInt(m_state.target.y);
    const int Z = floorToInt(m_state.target.z);
    static constexpr int kMagmaOffsets[5][2] = {{0, 0}, {2, 1}, {-2, -1}, {1, -2}, {-1, 2}};
    if (Y >= 6) {
        for (const auto& o : kMagmaOffsets) {
            const glm::ivec3 c{X + o[0], Y - 5, Z + o[1]};
            if (!loaded(c.x, c.z) || m_world.editRefused(c.x, c.y, c.z))
                continue;
            const BlockId b = m_world.getBlock(c.x, c.y, c.z);
            if (b != BlockId::Air && !canBreak(b))
                continue;
            setCell(c, BlockId::Magma, now);
            ++set;
            const glm::ivec3 up = c + glm::ivec3(0, 1, 0);
            if (up.y <= 255 && m_world.getBlock(up.x, up.y, up.z) == BlockId::Air) {
                setCell(up, BlockId::Fire, now);
                m_fire.schedule(up, now);
                ++set;
            }
        }
    }
    m_state.phase = Phase::Idle;
    m_state.secondsRemaining = 0.0f;
    m_countdown = static_cast<float>(random() % 151u) + 150.0f;
    return set;
}

} // namespace tevak2
