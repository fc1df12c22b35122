/*
 * Runs lit charges from ignition to detonation and passes world edits on to the installed
 * callbacks. ignite swaps a charge block for an entity plus an Active record; update counts the
 * record's fuse down, follows the entity and calls detonate at zero. adoptOrphans rebuilds records
 * for primed entities that have none, using the fuse that update keeps mirrored in the entity's
 * variant. Booms wait in a second list until their delay runs out, then feed the camera shake and
 * onBoom.
 */
#include "game/explosives/TntSystem.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "world/World.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tevak2 {

namespace {

constexpr float kOrphanScanSeconds = 0.5f;
constexpr float kShakeDecayPerSecond = 1.6f;

// Charges are left out, so turning a charge block into air when it is lit does not report it as
// destroyed.
bool tntCountsDestroyed(BlockId b) { return b != BlockId::Air && !TntSystem::isTnt(b); }

struct TntCellHash {
    size_t operator()(const glm::ivec3& c) const
    {
        return (static_cast<size_t>(static_cast<uint32_t>(c.x)) * 73856093u) ^
               (static_cast<size_t>(static_cast<uint32_t>(c.y)) * 19349663u) ^
               (static_cast<size_t>(static_cast<uint32_t>(c.z)) * 83492791u);
    }
};

} // namespace

TntSystem::TntSystem(World& world, EntityManager& entities) : world_(world), entities_(entities) {}

// Looks the entity up by id on each call instead of keeping a pointer. A dead entity or one of
// another type gives null, and the charge then burns on at its last known centre.
Entity* TntSystem::chargeEntity(const Active& charge) const
{
    if (charge.entityId == 0)
        return nullptr;
    Entity* e = entities_.entityByNetId(charge.entityId);
    return e != nullptr && e->alive && e->type == EntityType::PrimedTnt ? e : nullptr;
}

bool TntSystem::alreadyActive(const glm::ivec3& cell) const
{
    return std::any_of(actives_.begin(), actives_.end(), [&](const Active& a) { return a.cell == cell; });
}

glm::vec3 TntSystem::chargeCenter(size_t index) const
{
    return index < actives_.size() ? actives_[index].center : glm::vec3(0.0f);
}

bool TntSystem::ignite(const glm::ivec3& cell, float fuse)
{
    if (cell.y < 0 || cell.y > 255)
        return false;
    const BlockId b = world_.getBlock(cell.x, cell.y, cell.z);
    // Must come before the edit below, which removes the block that both the test and the spec
    // lookup depend on.
    if (!isTnt(b) || alreadyActive(cell))
        return false;
    const TntSpec& s = spec(b);
    edit(cell, BlockId::Air);
    // Written as a negated comparison so that NaN also takes the kind's own fuse. Zero is kept and
    // goes off on the next update.
    if (!(fuse >= 0.0f))
        fuse = s.fuseSeconds;
    // The running ignition count is mixed in, so lighting the same cell twice gives different
    // seeds.
    const uint32_t seed = lowbias32((static_cast<uint32_t>(cell.z) * 83492791u) ^ ignitions_ ^
                                       (static_cast<uint32_t>(cell.x) * 73856093u) ^
                                       (static_cast<uint32_t>(cell.y) * 19349663u));
    ++ignitions_;
    Active a;
    a.cell = cell;
    a.block = b;
    a.fuse = fuse;
    a.blinkTimer = 0.0f;
    a.seed = seed;
    a.center = glm::vec3(cell) + glm::vec3(0.5f);
    a.entityId = entities_.spawnPrimedTnt(glm::vec3(cell.x + 0.5f, cell.y + 0.01f, cell.z + 0.5f), b, fuse);
    actives_.push_back(a);
    if (onFuseTick)
        onFuseTick(a.center, s.tint());
    return true;
}

void TntSystem::update(Player& player, float dt)
{
    orphanTimer_ -= dt;
    // The timer starts at zero, so the first update scans at once. Adoption runs before the fuse
    // loop, so adopted charges burn in the same step.
    if (orphanTimer_ <= 0.0f) {
        orphanTimer_ = kOrphanScanSeconds;
        adoptOrphans();
    }
    for (size_t i = 0; i < actives_.size();) {
        Active& a = actives_[i];
        a.fuse -= dt;
        a.blinkTimer -= dt;
        if (Entity* e = chargeEntity(a)) {
            a.center = e->pos + glm::vec3(0.0f, e->size.y / 2.0f, 0.0f);
            // Stores the remaining fuse in steps of 0.05 s, so 3.5 s becomes 70. The byte tops out
            // at 255, which is 12.75 s; adoptOrphans reads it back with the same step.
            e->variant = static_cast<uint8_t>(std::clamp(std::round(a.fuse / 0.05f), 0.0f, 255.0f));
        }
        if (a.fuse <= 0.0f) {
            // Copied and erased before detonating, because the erase invalidates the reference and
            // detonation may light further charges, which can reallocate the vector. The index
            // stays put, as the next charge has moved into this slot.
            const Active charge = a;
            actives_.erase(actives_.begin() + static_cast<std::ptrdiff_t>(i));
            detonate(player, charge);
            continue;
        }
        if (a.blinkTimer <= 0.0f) {
            // Ticks quicken as the fuse shortens: 0.42 s apart at 3.5 s or more, 0.12 s at 1 s
            // left, and never closer than 0.08 s.
            a.blinkTimer = std::clamp(a.fuse * 0.12f, 0.08f, 0.42f);
            if (onFuseTick)
                onFuseTick(a.center, spec(a.block).tint());
        }
        ++i;
    }
    for (size_t i = 0; i < booms_.size();) {
        PendingBoom& b = booms_[i];
        b.delay -= dt;
        if (b.delay <= 0.0f) {
            const PendingBoom boom = b;
            booms_.erase(booms_.begin() + static_cast<std::ptrdiff_t>(i));
            // Overlapping booms take the strongest shake instead of adding up. It then fades
            // linearly, so a shake of 0.8 is gone after half a second.
            cameraShake_ = std::max(cameraShake_, boom.shake);
            if (onBoom)
                onBoom(boom.pos, boom.power, boom.distance);
            continue;
        }
        ++i;
    }
    cameraShake_ = std::max(cameraShake_ - kShakeDecayPerSecond * dt, 0.0f);
}

void TntSystem::adoptOrphans()
{
    for (const Entity& e : entities_.entities()) {
        if (!e.alive || e.type != EntityType::PrimedTnt)
            continue;
        const uint32_t id = e.netId;
        if (std::any_of(actives_.begin(), actives_.end(), [id](const Active& a) { return a.entityId == id; }))
            continue;
        const BlockId carried = blockOfItem(e.itemId);
        Active a;
        a.block = isTnt(carried) ? carried : BlockId::Tnt;
        a.seed = lowbias32(ignitions_ ^ (id * 0x9E3779B9u));
        ++ignitions_;
        // At least half a second is left, so an entity whose variant reads 0 does not go off in
        // the step that adopts it.
        a.fuse = std::max(static_cast<float>(e.variant) * 0.05f, 0.5f);
        a.center = e.pos + glm::vec3(0.0f, e.size.y / 2.0f, 0.0f);
        // The height comes from the centre, not the feet: a charge one block tall resting at y
        // 63.99 has its centre at 64.49 and so belongs to cell 64.
        a.cell = glm::ivec3(static_cast<int>(std::floor(e.pos.x)), static_cast<int>(std::floor(a.center.y)),
                            static_cast<int>(std::floor(e.pos.z)));
        a.entityId = id;
        actives_.push_back(a);
    }
}

void TntSystem::cancelAll()
{
    // The entities have to die along with the records, or the next orphan scan would adopt them
    // and start their fuses again.
    for (const Active& a : actives_)
        if (Entity* e = chargeEntity(a))
            e->alive = false;
    actives_.clear();
    booms_.clear();
}

void TntSystem::edit(const glm::ivec3& cell, BlockId id)
{
    if (cell.y < 0 || cell.y > 255)
        return;
    const BlockId old = world_.getBlock(cell.x, cell.y, cell.z);
    if (old == id)
        return;
    const uint8_t oldState = world_.getBlockState(cell.x, cell.y, cell.z);
    world_.setBlock(cell.x, cell.y, cell.z, id);
    if (onBlockChanged)
        onBlockChanged(cell, id);
    if (onEdits)
        onEdits({TntBlockEdit{cell, id, false}});
    if (tntCountsDestroyed(old) && onBlockDestroyed)
        onBlockDestroyed(cell, old, oldState, false);
}

void TntSystem::editBatch(const std::vector<TntBlockEdit>& edits)
{
    if (edits.empty())
        return;
    struct Before {
        BlockId block;
        uint8_t state;
        bool yields;
    };
    std::unordered_map<glm::ivec3, Before, TntCellHash> before;
    // Old blocks and states are captured before the write, since they can't be read afterwards. If
    // a cell is listed twice, the last entry's yields flag holds.
    if (onBlockDestroyed)
        for (const TntBlockEdit& e : edits)
            if (e.pos.y >= 0 && e.pos.y <= 255)
                before[e.pos] = {world_.getBlock(e.pos.x, e.pos.y, e.pos.z),
                                 world_.getBlockState(e.pos.x, e.pos.y, e.pos.z), e.yields};
    std::vector<World::BlockChange> changes;
    changes.reserve(edits.size());
    for (const TntBlockEdit& e : edits)
        changes.push_back({e.pos.x, e.pos.y, e.pos.z, e.block, 0});
    const World::BlockBatchResult done = world_.setBlocks(changes, false);
    if (done.changes.empty())
        return;
    std::vector<TntBlockEdit> changed;
    changed.reserve(done.changes.size());
    // Callbacks get what the world reports as changed, not what was asked for. The yields flag is
    // false here; the real one comes from the captured map.
    for (const World::BlockChange& c : done.changes)
        changed.push_back({glm::ivec3(c.x, c.y, c.z), c.id, false});
    if (onEdits)
        onEdits(changed);
    if (onBlockChanged)
        for (const TntBlockEdit& e : changed)
            onBlockChanged(e.pos, e.block);
    if (onBlockDestroyed)
        for (const TntBlockEdit& e : changed) {
            const auto it = before.find(e.pos);
            if (it != before.end() && tntCountsDestroyed(it->second.block))
                onBlockDestroyed(e.pos, it->second.block, it->second.state, it->second.yields);
        }
}

} // namespace tevak2
