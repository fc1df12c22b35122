// Experience orbs, flying blocks and lit explosives.

#include "entity/EntityManager.h"

#include "entity/Player.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tevak2 {

namespace {

// The cap counts blocks in flight, both live and pending. Tornado debris and blast ejecta check
// it, while a direct spawnThrownBlock call does not, though its block still counts towards it.
constexpr int kFlyingBlockCap = 128;

bool isThrowableBlock(BlockId block)
{
    const int n = static_cast<int>(block);
    return n > 0 && n < 448;
}

// Keeps the direction and scales only what is too long: length 200 with cap 120 is multiplied by
// 0.6. A zero vector fails the test, so nothing is divided by zero.
glm::vec3 capLength(const glm::vec3& v, float cap)
{
    const float len = glm::length(v);
    return len > cap ? v * (cap / len) : v;
}

} // namespace

void EntityManager::spawnXp(const glm::vec3& pos, int amount)
{
    if (amount <= 0)
        return;
    Entity e = makeMob(EntityType::XpOrb, pos);
    e.xpValue = amount;
    e.pickupDelay = 0.4f;
    // Two separate statements fix the order of the rolls; as constructor arguments they could be
    // evaluated in either order.
    const float u1 = uniform();
    const float u2 = uniform();
    e.vel = glm::vec3(u1 - 0.5f, 2.5f, u2 - 0.5f);
    pending_.push_back(std::move(e));
}

// The result's anchor is 0 for the host's player, otherwise an index into anchors_. With nobody
// alive the default OrbTaker comes back, which stepLooseThing tells apart by its anchor.
EntityManager::OrbTaker EntityManager::nearestOrbTaker(const Entity& orb, const Player& player) const
{
    OrbTaker best;
    float nearest = std::numeric_limits<float>::infinity();
    if (player.health > 0.0f) {
        best = {0, player.eyePos(), player.pos + glm::vec3(0.0f, 0.8f, 0.0f)};
        nearest = glm::length(orb.pos - best.eye);
    }
    // The remote players where the host last heard of them, with the body the
    // mode gives them.
    for (size_t i = 1; i < anchors_.size(); ++i) {
        const ActivityAnchor& a = anchors_[i];
        if (a.playerId < 1 || a.playerId > 255 || !(a.health > 0.0f))
            continue;
        const float s = (a.gameMode == 5 || a.gameMode == 7) ? 0.5f : 1.0f;
        const glm::vec3 eye = a.pos + glm::vec3(0.0f, 1.62f * s, 0.0f);
        const float d = glm::length(orb.pos - eye);
        // The strict comparison leaves a tie with the earlier candidate, so the host's player wins
        // over an equally near remote one.
        if (d < nearest) {
            nearest = d;
            best = {static_cast<int>(i), eye, a.pos + glm::vec3(0.0f, 0.8f, 0.0f)};
        }
    }
    return best;
}

int EntityManager::tornadoDebrisCount() const
{
    int n = 0;
    // New debris waits in pending_ first, so counting entities_ alone would let a burst within one
    // step pass the cap.
    for (const std::vector<Entity>* list : {&entities_, &pending_}) {
        for (const Entity& e : *list)
            n += (e.alive && e.debris) ? 1 : 0;
    }
    return n;
}

void EntityManager::spawnTornadoDebris(const glm::vec3& pos, BlockId block, const glm::vec3& vel)
{
    if (!isThrowableBlock(block) || tornadoDebrisCount() >= kFlyingBlockCap)
        return;
    Entity e = makeMob(EntityType::DroppedItem, pos);
    e.itemId = itemOfBlock(block);
    e.itemCount = 1;
    e.pickupDelay = 1.0f;
    e.vel = capLength(vel, 60.0f);
    e.debris = true;
    e.debrisLife = 16.0f + 8.0f * uniform();
    e.stunTime = 0.2f;
    pending_.push_back(std::move(e));
}

void EntityManager::spawnThrownBlock(const glm::vec3& pos, const glm::vec3& vel, BlockId block, uint8_t ownerPlayer)
{
    if (!isThrowableBlock(block))
        return;
    Entity e = makeMob(EntityType::DroppedItem, pos);
    e.itemId = itemOfBlock(block);
    e.itemCount = 1;
    e.ownerPlayer = ownerPlayer;
    e.pickupDelay = 0.6f;
    e.vel = capLength(vel, 120.0f);
    e.debris = true;
    e.thrownBlock = true;
    e.debrisLife = 45.0f;
    pending_.push_back(std::move(e));
}

void EntityManager::spawnBlastEjecta(const glm::vec3& pos, BlockId block, const glm::vec3& vel)
{
    if (tornadoDebrisCount() < kFlyingBlockCap)
        spawnThrownBlock(pos, vel, block, 0);
}

uint32_t EntityManager::spawnPrimedTnt(const glm::vec3& pos, BlockId block, float fuseSeconds)
{
    Entity& e = spawn(EntityType::PrimedTnt, pos);
    e.itemId = itemOfBlock(block);
    e.itemCount = 1;
    const float ticks = std::round(fuseSeconds / 0.05f);
    // The fuse travels in variant as steps of 0.05 s: 4 s becomes 80, and anything above 12.75 s
    // stays at 255. Clamping comes before the cast because converting an out-of-range float to an
    // integer is undefined; a non-finite fuse becomes 0.
    e.variant = static_cast<uint8_t>(std::clamp(std::isfinite(ticks) ? ticks : 0.0f, 0.0f, 255.0f));
    const float u1 = uniform();
    const float u2 = uniform();
    e.vel = glm::vec3((u1 - 0.5f) * 0.4f, 2.0f, (u2 - 0.5f) * 0.4f);
    return e.netId;
}

} // namespace tevak2
