/*
 * Runs asteroid strikes as a cycle of waiting, falling and cratering, advanced by tick. forceStart
 * picks a target and begins the fall; when its time is up, beginImpact queues the crater cells,
 * and later steps drain that queue within a block budget. Once the queue is empty, finishImpact
 * lays magma and fire and sets the next wait. Block changes go through setCell, which keeps light,
 * fire and the change hook in step with the world.
 */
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

// Zero would hold xorshift at zero for good, so seeds 0 and 1 both start at 1.
AsteroidSystem::AsteroidSystem(World& world, EntityManager& entities, FireSystem& fire, uint32_t seed)
    : world_(world), entities_(entities), fire_(fire), rng_(seed <= 1 ? 1u : seed)
{
}

uint32_t AsteroidSystem::random()
{
    rng_ = xorshift32(rng_);
    return rng_;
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
    return world_.landLoaded({x >> 4, z >> 4});
}

int AsteroidSystem::surfaceY(int x, int z) const
{
    if (!loaded(x, z))
        return -1;
    for (int y = 254; y >= 1; --y)
        if (world_.isSolid(x, y, z))
            return y;
    return -1;
}

// Tries 32 random spots 18 to 42 blocks away, then the column under around itself. A surface below
// y 3 is refused, and out is written only on success.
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
    crater_.clear();
    state_.phase = Phase::Warning;
    state_.target = target;
    state_.position = target + glm::vec3(-26.0f, 78.0f, 18.0f);
    // A negative or non-finite time becomes 0, which makes the rock land on the next tick.
    fallSeconds_ = std::isfinite(fallSeconds) ? std::max(fallSeconds, 0.0f) : 0.0f;
    state_.secondsRemaining = fallSeconds_;
    ++state_.eventCounter;
    trailClock_ = 0.0f;
    if (onPhase)
        onPhase(Phase::Warning, target);
    return true;
}

int AsteroidSystem::tick(double now, float dt, const glm::vec3& focus, Player* player)
{
    // The cap of 0.1 keeps one long frame from skipping much of the fall, and a non-finite dt
    // counts as no time.
    const float step = std::isfinite(dt) ? std::clamp(dt, 0.0f, 0.1f) : 0.0f;
    switch (state_.phase) {
    case Phase::Idle:
        countdown_ -= step;
        // If no target is found the countdown stays at or below zero, so the search repeats every
        // step until one is.
        if (countdown_ <= 0.0f)
            forceStart(focus, 6.0f);
        return 0;
    case Phase::Warning: {
        state_.secondsRemaining = std::max(state_.secondsRemaining - step, 0.0f);
        // The fraction of the fall left, which scales the same offset forceStart uses: halfway
        // down the rock is at (-13, 39, 9) from the target.
        const float f = fallSeconds_ > 0.0f ? state_.secondsRemaining / fallSeconds_ : 0.0f;
        state_.position = state_.target + glm::vec3(-26.0f * f, 78.0f * f, 18.0f * f);
        trailClock_ += step;
        if (trailClock_ >= 0.08f) {
            trailClock_ = 0.0f;
            if (onEffect)
                onEffect(state_.position, 0);
        }
        // The first crater pass is reported through the hook only: a falling step changes nothing itself.
        if (state_.secondsRemaining <= 0.0f)
            beginImpact(now, player);
        return 0;
    }
    case Phase::Impact: {
        const int edits = drainCrater(now);
        state_.secondsRemaining = std::max(state_.secondsRemaining - step, 0.0f);
        // The strike ends when the queue is empty, whatever time is left on secondsRemaining.
        if (crater_.empty())
            finishImpact(now);
        return edits;
    }
    }
    return 0;
}

int AsteroidSystem::beginImpact(double now, Player* player)
{
    state_.phase = Phase::Impact;
    state_.position = state_.target;
    state_.secondsRemaining = 2.0f;
    const int X = floorToInt(state_.target.x);
    // The target lies on top of the struck block, so this is the block itself.
    const int Y = floorToInt(state_.target.y) - 1;
    const int Z = floorToInt(state_.target.z);
    crater_.clear();
    // Layers are queued from the top down, so the crater opens downwards as it drains. The
    // ellipsoid is centred one below the struck block: layer -1 reaches 7 blocks out, while layer
    // 4 keeps 1 - 25/30 of 49, a radius of about 2.8.
    for (int n = 4; n >= -5; --n)
        for (int i = -7; i <= 7; ++i)
            for (int j = -7; j <= 7; ++j)
                if (static_cast<float>((n + 1) * (n + 1)) / 30.0f + static_cast<float>(i * i + j * j) / 49.0f <= 1.0f)
                    crater_.push_back({X + j, Y + n, Z + i});
    // The mode is checked against kGameModeCount before gmSurvivalRules sees it.
    if (player && static_cast<int>(player->mode) < kGameModeCount && gmSurvivalRules(player->mode))
        entities_.blast(*player, state_.target, 14.0f, 28.0f, 17.0f, false);
    if (onPhase)
        onPhase(Phase::Impact, state_.target);
    if (onEffect)
        onEffect(state_.target, 1);
    return drainCrater(now);
}

void AsteroidSystem::setCell(const glm::ivec3& cell, BlockId block, double now)
{
    // Read before the write, because the light update needs both the old and the new block.
    const BlockId old = world_.getBlock(cell.x, cell.y, cell.z);
    world_.setBlockWithState(cell.x, cell.y, cell.z, block, 0);
    Lighting::editLight(world_, cell.x, cell.y, cell.z, old, block);
    if (block == BlockId::Air)
        fire_.scheduleAround(cell, now);
    if (onBlockChanged)
        onBlockChanged(cell, block, 0);
}

int AsteroidSystem::drainCrater(double now)
{
    int removed = 0;
    while (removed < kFrameBlockBudget && !crater_.empty()) {
        const glm::ivec3 c = crater_.front();
        crater_.pop_front();
        // Height and loading are tested before the block is read. Skipped cells leave the queue
        // without using up the budget.
        if (c.y < 1 || c.y > 255 || !loaded(c.x, c.z) || !canBreak(world_.getBlock(c.x, c.y, c.z)) ||
            world_.editRefused(c.x, c.y, c.z))
            continue;
        setCell(c, BlockId::Air, now);
        ++removed;
    }
    return removed;
}

void AsteroidSystem::finishImpact(double now)
{
    const int X = floorToInt(state_.target.x);
    const int Y = floorToInt(state_.target.y);
    const int Z = floorToInt(state_.target.z);
    static constexpr int kMagmaOffsets[5][2] = {{0, 0}, {2, 1}, {-2, -1}, {1, -2}, {-1, 2}};
    // Keeps the magma at y 1 or higher: a target at y 6 puts it at y 1.
    if (Y >= 6) {
        for (const auto& o : kMagmaOffsets) {
            const glm::ivec3 c{X + o[0], Y - 5, Z + o[1]};
            if (!loaded(c.x, c.z) || world_.editRefused(c.x, c.y, c.z))
                continue;
            const BlockId b = world_.getBlock(c.x, c.y, c.z);
            // Air is let through separately, since canBreak refuses it and the crater has just
            // hollowed this space.
            if (b != BlockId::Air && !canBreak(b))
                continue;
            setCell(c, BlockId::Magma, now);
            const glm::ivec3 up = c + glm::ivec3(0, 1, 0);
            // Tested after the magma is laid, so fire goes only into an empty cell above it.
            if (up.y <= 255 && world_.getBlock(up.x, up.y, up.z) == BlockId::Air) {
                setCell(up, BlockId::Fire, now);
                fire_.schedule(up, now);
            }
        }
    }
    state_.phase = Phase::Idle;
    state_.secondsRemaining = 0.0f;
    // The next strike waits 150 to 300 seconds.
    countdown_ = static_cast<float>(random() % 151u) + 150.0f;
}

} // namespace tevak2
