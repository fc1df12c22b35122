/*
 * Carries block changes of the local player's world outward: a helper changes or marks the world,
 * then recordBlockEdit passes the result to the host's records, the client's request, or neither.
 * recordBlockEdit never writes the block itself. Apart from applyChiselStroke, which is handed its
 * dimension, the helpers look up the current one on each call and do nothing when there is none.
 */
#include "server/WorldEdits.h"

#include "entity/EntityManager.h"
#include "net/Client.h"
#include "net/Host.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "world/themed/SchoolDoor.h"

namespace tevak2 {

namespace {

ChunkPos chunkOf(const glm::ivec3& cell)
{
    // The shift rounds towards negative infinity, so x = -1 lands in chunk -1 and x = -17 in chunk
    // -2; dividing by 16 would put -1 in chunk 0.
    return {cell.x >> 4, cell.z >> 4};
}

} // namespace

void WorldEdits::recordBlockEdit(DimId dim, const glm::ivec3& cell, BlockId block, uint8_t state, uint32_t group) const
{
    // Read at the time of the call, so this overload has to run before the stack is used up.
    const ItemId held = inventory ? inventory->slot(inventory->selectedHotbar()).id : ITEM_NONE;
    recordBlockEdit(dim, cell, block, state, group, held);
}

void WorldEdits::recordBlockEdit(DimId dim, const glm::ivec3& cell, BlockId block, uint8_t state, uint32_t group,
                                 ItemId madeWith) const
{
    const auto id = static_cast<uint16_t>(block);
    if (net::Host* h = host ? host() : nullptr) {
        if (dim == DimId::JorvPocket) {
            // A pocket's edits go to the players of that pocket only.
            if (group == 0) {
                // Group 0 means the caller named no pocket; the current dimension's seed then
                // serves as the group.
                const Dimension* d = currentDimension ? currentDimension() : nullptr;
                group = d ? d->seed : 0;
            }
            h->recordEditForDungeonGroup(group, cell.x, cell.y, cell.z, id, state, static_cast<uint8_t>(dim));
        } else if (dim == DimId::Dungeon) {
            // Unlike a pocket edit, a dungeon edit whose group is still 0 after this lookup is not
            // recorded at all.
            if (group == 0 && dungeonGroup)
                group = dungeonGroup();
            if (group != 0)
                h->recordEditForDungeonGroup(group, cell.x, cell.y, cell.z, id, state, static_cast<uint8_t>(dim));
        } else {
            h->recordEdit(static_cast<uint8_t>(dim), cell.x, cell.y, cell.z, id, state);
        }
    }
    if (net::Client* c = client ? client() : nullptr) {
        const auto mode = static_cast<uint8_t>(player ? player->mode : GameMode::Survival);
        c->requestEdit(cell.x, cell.y, cell.z, id, state, madeWith, mode);
    }
}

void WorldEdits::queueRelightAt(const glm::ivec3& cell) const
{
    if (Dimension* d = currentDimension ? currentDimension() : nullptr)
        d->world.queueRelight(chunkOf(cell));
}

void WorldEdits::remeshChunk(ChunkPos chunk) const
{
    if (Dimension* d = currentDimension ? currentDimension() : nullptr)
        d->cm->markUrgentRemesh(chunk);
}

Chisel::StrokeResult WorldEdits::applyChiselStroke(Dimension& dimension, DimId dim, const Chisel::Target& target,
                                                   BlockId material, bool allowNewMaterial) const
{
    const Chisel::StrokeResult r = Chisel::stroke(dimension.world, target, material, allowNewMaterial);
    // A stroke that changed nothing must not cost a relight and a remesh or reach the other
    // players.
    if (!r.applied)
        return r;
    // Uses the dimension passed in, since queueRelightAt would mark the player's current one.
    dimension.world.queueRelight(chunkOf(target.cell));
    dimension.cm->markUrgentRemesh(chunkOf(target.cell));
    // A client's strokes travel as gameplay requests instead.
    if (hosting())
        recordBlockEdit(dim, target.cell, r.became, r.state, 0);
    return r;
}

bool WorldEdits::setSchoolDoorOpen(const glm::ivec3& cell, bool open) const
{
    Dimension* d = currentDimension ? currentDimension() : nullptr;
    if (!d)
        return false;
    const DimId dim = currentDim ? currentDim() : d->id;
    // The callback records and relights each cell that setOpen reports; group 0 leaves
    // recordBlockEdit to find the pocket or dungeon.
    return SchoolDoor::setOpen(d->world, cell, open, [&](const glm::ivec3& c, BlockId block, uint8_t state) {
        recordBlockEdit(dim, c, block, state, 0);
        queueRelightAt(c);
    });
}

void WorldEdits::clearGateCell(const glm::ivec3& cell) const
{
    Dimension* d = currentDimension ? currentDimension() : nullptr;
    // A cell that is already air ends here, so repeated calls send no further edits.
    if (!d || d->world.getBlock(cell.x, cell.y, cell.z) == BlockId::Air)
        return;
    d->world.setBlock(cell.x, cell.y, cell.z, BlockId::Air);
    d->world.queueRelight(chunkOf(cell));
    recordBlockEdit(currentDim ? currentDim() : d->id, cell, BlockId::Air, 0, 0);
}

void WorldEdits::dropItemAtBlock(const glm::ivec3& cell, ItemId item) const
{
    Dimension* d = currentDimension ? currentDimension() : nullptr;
    // Centred on the block and just above its top: cell (4, 64, -3) drops at (4.5, 65.1, -2.5).
    if (d && d->entities)
        d->entities->spawnDrop(glm::vec3(cell) + glm::vec3(0.5f, 1.1f, 0.5f), item, 1);
}

void consumeHeldItem(GameMode mode, Inventory& inventory)
{
    if (mode == GameMode::Creative)
        return;
    ItemStack& held = inventory.slot(inventory.selectedHotbar());
    // The last item resets the whole slot instead of leaving an id with count 0; a stack of 3 just
    // becomes 2.
    if (held.count <= 1)
        held = ItemStack{};
    else
        --held.count;
}

} // namespace tevak2
