/*
 * Works out what else changes in the world when a block is broken, from the block and state that
 * stood there before. Control runs through one function: container spilling comes first and
 * applies most widely, then host and creative breaks leave, and the rest adds drops, clears the
 * respawn anchor and takes away a paired half. The helpers share the break context, and a removed
 * half is both written to the world and reported through its callback.
 */
#include "server/HostBreakEffects.h"

#include "entity/EntityManager.h"
#include "server/BlockDrops.h"
#include "dimension/Dimension.h"
#include "level/LevelData.h"
#include "server/HostWorld.h"
#include "server/WorldEvents.h"

namespace tevak2 {

namespace {

glm::vec3 centreOf(const glm::ivec3& c)
{
    return glm::vec3(c) + glm::vec3(0.5f);
}

// Clears the anchor when it is this dimension's and this cell.
void clearAnchorAt(HostBreakContext& ctx, const glm::ivec3& cell, const char* line)
{
    LevelData& l = ctx.level;
    // The dimension is compared as well as the cell, since the same coordinates exist in other
    // dimensions.
    if (!l.campfireSpawnValid || l.campfireSpawnDim != static_cast<int32_t>(ctx.dimId) ||
        glm::ivec3(l.campfireSpawnX, l.campfireSpawnY, l.campfireSpawnZ) != cell)
        return;
    l.campfireSpawnValid = false;
    if (ctx.events != nullptr)
        ctx.events->say(line);
}

void removeOtherHalf(HostBreakContext& ctx, const glm::ivec3& other, BlockId block)
{
    World& w = ctx.dim.world;
    // When the partner cell holds something else, nothing is written or recorded.
    if (w.getBlock(other.x, other.y, other.z) != block)
        return;
    writeEdit(ctx.dim, other.x, other.y, other.z, BlockId::Air, 0, 0.0);
    if (ctx.recordRemoval)
        ctx.recordRemoval(other, BlockId::Air, 0);
}

void bedHalves(HostBreakContext& ctx, const glm::ivec3& cell, uint8_t oldState)
{
    static constexpr glm::ivec3 kStep[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    // Bits 1 and 2 pick the step from head to foot, bit 3 marks the head. State 10 is a head with
    // step (1, 0, 0), so its foot lies at x + 1; state 2 is that foot, and its head lies at x - 1.
    const glm::ivec3 o = kStep[(oldState >> 1) & 3];
    const bool head = (oldState & 8) != 0;
    const glm::ivec3 foot = head ? cell + o : cell;
    const glm::ivec3 other = head ? foot : cell - o;
    removeOtherHalf(ctx, other, BlockId::Bed);
    // The anchor is matched against the foot cell, whichever half was broken.
    clearAnchorAt(ctx, foot, "[SPAWN] Bed spawn cleared.");
}

void graveItems(HostBreakContext& ctx, const glm::ivec3& cell)
{
    std::vector<ItemStack>* grave = ctx.dim.graves.get(cell);
    if (grave == nullptr)
        return;
    if (ctx.dim.entities)
        for (const ItemStack& s : *grave)
            if (!s.empty())
                ctx.dim.entities->spawnDrop(centreOf(cell) + glm::vec3(0.0f, 0.35f, 0.0f), s, glm::vec3(0.0f));
    // The loop above reads the stacks through the grave's pointer, so the entry is erased only
    // afterwards.
    ctx.dim.graves.erase(cell);
}

} // namespace

void applyClientEditEffects(HostBreakContext& ctx, const ClientBreak& edit, BlockId oldBlock, uint8_t oldState)
{
    const glm::ivec3 cell = edit.cell;
    const bool remote = edit.playerId != 0;
    const bool creative = edit.gameMode == 1;
    if (remote || oldBlock == BlockId::ZodazedSchoolLocker)
        spillContainer(ctx.dim, cell, oldBlock, oldState, true, ctx.worldSeed);
    // A guest's creative break has spilled its container by now but yields nothing further.
    if (!remote || creative)
        return;
    EntityManager* em = ctx.dim.entities.get();
    if (oldBlock == BlockId::Secondcloud && em != nullptr)
        em->spawn(static_cast<EntityType>(22), glm::vec3(cell) + glm::vec3(0.5f, 0.1f, 0.5f));
    if (oldBlock == BlockId::Gravestone)
        graveItems(ctx, cell);
    if (em != nullptr)
        for (const BlockDrop& d : blockDrops(oldBlock, oldState, edit.tool, ctx.rng))
            em->spawnDrop(centreOf(cell), d.item, d.count);
    if (const ItemId forage = forageDrop(ctx.dim, cell, oldBlock); forage != ITEM_NONE && em != nullptr)
        em->spawnDrop(centreOf(cell) + glm::vec3(0.0f, 0.25f, 0.0f), forage, 1);
    if (oldBlock == BlockId::Campfire || oldBlock == BlockId::CampfireLit)
        clearAnchorAt(ctx, cell, "[SPAWN] Campfire spawn cleared.");
    if (oldBlock == BlockId::Bed)
        bedHalves(ctx, cell, oldState);
    if (oldBlock == BlockId::ZodazedSchoolDoor) {
        // Bit 3 marks the upper half: state 8 at y 64 looks to y 63, state 0 to y 65.
        const glm::ivec3 other = cell + glm::ivec3(0, (oldState & 8) != 0 ? -1 : 1, 0);
        removeOtherHalf(ctx, other, BlockId::ZodazedSchoolDoor);
    }
}

} // namespace tevak2
