/*
 * Turns a death into a grave and judges where the player may wake. Burying copies the carried
 * stacks, lets the cell search pick a spot, places the stone, files the items under that same
 * cell, then queues the relight and records the edit. The anchor test only reads the world.
 */
#include "server/DeathPlaces.h"

#include "server/WorldSession.h"
#include "dimension/Dimension.h"
#include "world/World.h"
#include "world/machines/Campfire.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace tevak2 {

const char* const kSpawnAnchorGoneLine = "[SPAWN] Your bed/campfire is unavailable. Returning to world spawn.";

const char* spawnWakeLine(bool bed)
{
    return bed ? "[SPAWN] You wake at your bed." : "[SPAWN] You wake beside your campfire.";
}

glm::ivec3 graveCellNear(const World& world, const glm::ivec3& at)
{
    for (int r = 0; r <= 2; ++r) {
        // Heights are tried inside each ring, so a free cell two below in the same column beats a
        // neighbour at the same level.
        for (int dy : {1, 0, -1, -2}) {
            // The clamp keeps y + 1 at 254 or lower; an at.y of -5 makes all four tries use y = 1.
            const int y = std::clamp(at.y + dy, 1, 253);
            for (int dz = -r; dz <= r; ++dz) {
                for (int dx = -r; dx <= r; ++dx) {
                    // Only the rim of the square is new at each radius: 8 columns for r = 1, 16
                    // for r = 2.
                    if (std::max(std::abs(dx), std::abs(dz)) != r)
                        continue;
                    const int x = at.x + dx, z = at.z + dz;
                    if (!world.isSolid(x, y, z) && !world.isSolid(x, y + 1, z))
                        return {x, y, z};
                }
            }
        }
    }
    return at;
}

bool spawnAnchorUsable(const World& world, const glm::ivec3& a, bool& bed)
{
    // Cleared first, so each early return, the campfire's included, leaves it false.
    bed = false;
    if (world.isSolid(a.x, a.y + 1, a.z) || world.isSolid(a.x, a.y + 2, a.z))
        return false;
    const BlockId block = world.getBlock(a.x, a.y, a.z);
    if (Campfire::isSpawnAnchor(block))
        return true;
    if (block != BlockId::Bed)
        return false;
    const uint8_t state = world.getBlockState(a.x, a.y, a.z);
    // Bit 8 marks the head half; only the foot serves as an anchor.
    if ((state & 8) != 0)
        return false;
    // Bits 1 and 2 hold the facing. A foot state of 2 gives facing 1, so the head must lie at x -
    // 1 with a state such as 10: bit 8 set and the same facing.
    const int facing = (state >> 1) & 3;
    static constexpr int kHeadDx[4] = {0, -1, 0, 1};
    static constexpr int kHeadDz[4] = {1, 0, -1, 0};
    const int hx = a.x + kHeadDx[facing], hz = a.z + kHeadDz[facing];
    const uint8_t head = world.getBlockState(hx, a.y, hz);
    bed = world.getBlock(hx, a.y, hz) == BlockId::Bed && (head & 8) != 0 && ((head >> 1) & 3) == facing;
    return bed;
}

void buryInventoryInGrave(WorldSession& w, Dimension* d)
{
    Inventory& inv = w.inventory;
    std::vector<ItemStack> items;
    // Skips blank slots, so an inventory of nothing but blanks leaves the list empty and places no
    // stone.
    const auto take = [&items](const ItemStack& st) {
        if (st.count > 0 && st.id != ITEM_NONE)
            items.push_back(st);
    };
    for (int i = 0; i < Inventory::kHotbarSize; ++i)
        take(inv.slot(i));
    for (const ItemStack& st : inv.storage())
        take(st);
    for (int a = 0; a < 4; ++a)
        take(inv.armor(a));
    take(inv.offhand());
    take(inv.booty());
    take(inv.compass());
    if (!items.empty() && d != nullptr) {
        // A plain cast rounds toward zero: x = -0.5 would land in cell 0 instead of -1.
        const glm::ivec3 at(static_cast<int>(std::floor(w.player.pos.x)), static_cast<int>(std::floor(w.player.pos.y)),
                            static_cast<int>(std::floor(w.player.pos.z)));
        const glm::ivec3 cell = graveCellNear(d->world, at);
        d->world.setBlock(cell.x, cell.y, cell.z, BlockId::Gravestone);
        d->graves.set(cell, std::move(items));
        w.edits.queueRelightAt(cell);
        w.edits.recordBlockEdit(d->id, cell, BlockId::Gravestone, 0, 0);
    }
    // Outside the branch, so the inventory ends empty on every path; the grave holds its own
    // copies by then.
    inv.clearAll();
    inv.selected = 0;
}

} // namespace tevak2
