/*
 * Stamps the Scatling dock again when its terminal block is gone and makes sure a trader stands
 * near the arrival point. restoreScatlingDock picks the dimension and reports the changed blocks
 * to the host's edit record; restoreScatlingDockIn does the work on a given world.
 */
#include "session/sim/ScatlingDock.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Host.h"
#include "session/Session.h"
#include "session/world/Streaming.h"
#include "world/ChunkManager.h"
#include "world/structures/ScatlingLandmarks.h"

#include <glm/geometric.hpp>

#include <vector>

namespace tevak2 {

namespace {

constexpr BlockId kDockTerminal = static_cast<BlockId>(209);
constexpr float kDockTraderReach = 12.0f;

void bringDockTrader(EntityManager& entities)
{
    const glm::vec3 a = Structures::scatlingDockArrival();
    // A living trader within 12 blocks of the arrival point is enough. The new one is placed about
    // 3.6 blocks away, so the next call finds it and adds no second.
    for (const Entity& e : entities.entities())
        if (e.alive && e.type == EntityType::ScatlingTrader && glm::length(e.pos - a) <= kDockTraderReach)
            return;
    Entity& trader = entities.spawn(EntityType::ScatlingTrader, a + glm::vec3(3.0f, 0.0f, -2.0f));
    trader.homePos = a;
    trader.homeRadius = 4.0f;
}

} // namespace

// Returns the blocks really changed, empty when the terminal stood. The entity store and the chunk
// manager may be null; their parts are then skipped.
std::vector<World::BlockChange> restoreScatlingDockIn(World& world, EntityManager* entities, ChunkManager* cm)
{
    std::vector<World::BlockChange> applied;
    const glm::ivec3 t = Structures::scatlingDockTerminal();
    // The terminal stands for the whole dock: while it is in place, other missing blocks are not
    // put back.
    if (world.getBlock(t.x, t.y, t.z) != kDockTerminal) {
        std::vector<World::BlockChange> changes;
        Structures::stampScatlingDock(
            [&changes](int x, int y, int z, BlockId b) { changes.push_back({x, y, z, b, 0}); });
        // Forced: the edit guard and the Ark's protected blocks do not hold a restore back.
        World::BlockBatchResult done = world.setBlocks(changes, true);
        for (const ChunkPos& c : done.chunks) {
            world.queueRelight(c);
            if (cm)
                cm->markUrgentRemesh(c);
        }
        world.processRelights(64);
        applied = std::move(done.changes);
    }
    if (entities)
        bringDockTrader(*entities);
    return applied;
}

void restoreScatlingDock(Session& s)
{
    // A client leaves the dock alone and waits for its host's edits.
    if (s.world.activeDim != DimId::Poop || s.frame.client)
        return;
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    const std::vector<World::BlockChange> changes = restoreScatlingDockIn(d->world, d->entities.get(), d->cm.get());
    if (s.world.host)
        for (const World::BlockChange& c : changes)
            s.world.host->recordEdit(static_cast<uint8_t>(DimId::Poop), c.x, c.y, c.z, static_cast<uint16_t>(c.id),
                                     c.state);
}

} // namespace tevak2
