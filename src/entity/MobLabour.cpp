/*
 * Lets some mobs gather loot, craft gear at a table and edit blocks, all around the stack
 * inventory each entity carries. Looting steers a mob towards a dropped item; the craft station
 * tick decides whether the stock is worth a visit, finds or places a table, walks there and runs
 * the crafting, which turns stacks into tools and armour. Block edits check the cell, set it and
 * read it back before they announce the change through the callbacks. The tick methods return true
 * when they have taken over the mob's movement for this update.
 */
#include "entity/EntityManager.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace detail;

namespace {

constexpr size_t kMaxStacks = 16;
constexpr int kStackLimit = 64;

const ItemId kPlanks = itemOfBlock(BlockId::Planks);
const ItemId kCobblestone = itemOfBlock(BlockId::Cobblestone);
const ItemId kStone = itemOfBlock(BlockId::Stone);
const ItemId kCraftingTable = itemOfBlock(BlockId::CraftingTable);

// The ten log blocks in ascending number; a log's item has the block's number.
constexpr ItemId kLogItems[] = {8, 9, 10, 76, 78, 96, 100, 125, 235, 237};

// A tool kind's items from best to worst tier: diamond, iron, stone, wood.
struct ToolRecipe {
    // The index is the tier number that tierMaterial and spendTierMaterial switch on, so the order
    // must match theirs.
    ItemId tiers[4];
    int material;
    int sticks;
};
constexpr ToolRecipe kSwords = {{items::DiamondSword, items::IronSword, items::StoneSword, items::WoodSword}, 2, 1};
constexpr ToolRecipe kPickaxes = {
    {items::DiamondPickaxe, items::IronPickaxe, items::StonePickaxe, items::WoodPickaxe}, 3, 2};
constexpr ToolRecipe kAxes = {{items::DiamondAxe, items::IronAxe, items::StoneAxe, items::WoodAxe}, 3, 2};
constexpr ToolRecipe kShovels = {
    {items::DiamondShovel, items::IronShovel, items::StoneShovel, items::WoodShovel}, 1, 2};

// Armour slot pieces by material: diamond, iron, leather; and the material each needs.
struct ArmourPiece {
    ItemId byMaterial[3];
    int material;
};
// Rows follow the slot order of equipArmor: helmet, chest, legs, boots. A full set costs 5 + 8 + 7
// + 4 = 24 of one material.
constexpr ArmourPiece kArmour[4] = {
    {{items::DiamondHelmet, items::IronHelmet, items::LeatherHelmet}, 5},
    {{items::DiamondChest, items::IronChest, items::LeatherChestplate}, 8},
    {{items::DiamondLegs, items::IronLeggings, items::LeatherLeggings}, 7},
    {{items::DiamondBoots, items::IronBoots, items::LeatherBoots}, 4},
};
// Runs parallel to ArmourPiece::byMaterial; changing the order of one without the other would
// charge the wrong material.
constexpr ItemId kArmourMaterials[3] = {items::Diamond, items::IronIngot, items::Leather};

bool isCraftingMob(EntityType t)
{
    return t == EntityType::Zombie || t == EntityType::Skeleton || t == EntityType::Secondman ||
           t == EntityType::Zuvovoz;
}

// The hand is checked apart from the stacks, because equipMain is a bare item id and need not be
// in the inventory.
bool holdsOrCarries(const Entity& e, ItemId id)
{
    return e.equipMain == id || EntityManager::countMobItem(e, id) > 0;
}

// For the stone tier cobblestone and stone add up, so 2 cobblestone and 1 stone are enough for a
// pickaxe. Unlisted tiers count as wood.
int tierMaterial(const Entity& e, int tier)
{
    switch (tier) {
    case 0:
        return EntityManager::countMobItem(e, items::Diamond);
    case 1:
        return EntityManager::countMobItem(e, items::IronIngot);
    case 2:
        return EntityManager::countMobItem(e, kCobblestone) + EntityManager::countMobItem(e, kStone);
    default:
        return EntityManager::countMobItem(e, kPlanks);
    }
}

// Expects the caller to have checked tierMaterial first, since removal takes what it finds and
// reports no shortage.
void spendTierMaterial(Entity& e, int tier, int n)
{
    switch (tier) {
    case 0:
        EntityManager::removeMobItem(e, items::Diamond, n);
        break;
    case 1:
        EntityManager::removeMobItem(e, items::IronIngot, n);
        break;
    case 2: {
        // Cobblestone goes first and stone covers the rest: with n = 3 and 2 cobblestone, 2
        // cobblestone and 1 stone are spent.
        const int cobble = std::min(n, EntityManager::countMobItem(e, kCobblestone));
        EntityManager::removeMobItem(e, kCobblestone, cobble);
        EntityManager::removeMobItem(e, kStone, n - cobble);
        break;
    }
    default:
        EntityManager::removeMobItem(e, kPlanks, n);
        break;
    }
}

// Crafts at most one tool of the kind: the best tier the mob can afford and does
// not already hold or carry at that tier or better.
void craftTool(Entity& e, const ToolRecipe& recipe)
{
    for (int tier = 0; tier < 4; ++tier) {
        // This test comes before the cost, going from the best tier down. A mob with an iron
        // pickaxe stops at tier 1 and never makes a stone one, while a mob with a stone one can
        // still move up to iron.
        if (holdsOrCarries(e, recipe.tiers[tier]))
            return;
        // Too little material means trying the next worse tier, not giving up.
        if (tierMaterial(e, tier) < recipe.material || EntityManager::countMobItem(e, items::Stick) < recipe.sticks)
            continue;
        spendTierMaterial(e, tier, recipe.material);
        EntityManager::removeMobItem(e, items::Stick, recipe.sticks);
        EntityManager::addMobItem(e, recipe.tiers[tier], 1);
        return;
    }
}

// Fills the empty slots in order and puts each piece straight on, without passing it through the
// inventory. With 9 iron ingots and bare slots, the helmet takes 5, chest and legs cost more than
// the 4 left, and the boots take those 4.
void craftArmour(Entity& e)
{
    for (int slot = 0; slot < 4; ++slot) {
        if (e.equipArmor[static_cast<size_t>(slot)] != ITEM_NONE)
            continue;
        for (int m = 0; m < 3; ++m) {
            if (EntityManager::countMobItem(e, kArmourMaterials[m]) < kArmour[slot].material)
                continue;
            EntityManager::removeMobItem(e, kArmourMaterials[m], kArmour[slot].material);
            e.equipArmor[static_cast<size_t>(slot)] = kArmour[slot].byMaterial[m];
            break;
        }
    }
}

// The first owned sword in tier order is the candidate. It replaces the held item only if it deals
// more damage, so a stronger weapon outside this list stays in hand.
void takeBestSword(Entity& e)
{
    ItemId candidate = ITEM_NONE;
    for (const ItemId sword : kSwords.tiers) {
        if (holdsOrCarries(e, sword)) {
            candidate = sword;
            break;
        }
    }
    if (candidate == ITEM_NONE)
        return;
    if (e.equipMain == ITEM_NONE ||
        ItemRegistry::get(candidate).attackDamage > ItemRegistry::get(e.equipMain).attackDamage)
        e.equipMain = candidate;
}

// The shift rounds down for negative cells too: x = 17 lies in chunk 1 and x = -1 in chunk -1,
// where a division by 16 would give 0.
ChunkPos chunkOfCell(const glm::ivec3& c) { return {c.x >> 4, c.z >> 4}; }

// Turns the mob along the horizontal part of its wish.
void faceMotion(Entity& e)
{
    // A mob that wants to stand still keeps its old heading, since a near-zero wish has no useful
    // direction.
    if (horizontalLength(e.wishDir) > 0.01f)
        e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
}

} // namespace

// Adds all n items or none. Free room in matching stacks is summed before anything changes, so a
// refusal leaves the inventory as it was. A count of zero or less succeeds without effect.
bool EntityManager::addMobItem(Entity& e, uint16_t item, int n)
{
    if (item == ITEM_NONE)
        return false;
    if (n <= 0)
        return true;
    int room = 0;
    for (const ItemStack& s : e.inventory) {
        if (s.id == item && s.count < kStackLimit)
            room += kStackLimit - s.count;
    }
    // A new stack is needed only if the old ones cannot take everything. Adding 10 to a lone stack
    // of 60 finds room for 4; the other 6 need a new stack, which is refused at 16 stacks.
    if (room < n && e.inventory.size() >= kMaxStacks)
        return false;
    int left = n;
    for (ItemStack& s : e.inventory) {
        if (left == 0)
            break;
        if (s.id != item || s.count >= kStackLimit)
            continue;
        const int put = std::min(left, kStackLimit - s.count);
        s.count += put;
        left -= put;
    }
    if (left > 0)
        e.inventory.emplace_back(item, left);
    return true;
}

int EntityManager::countMobItem(const Entity& e, uint16_t item)
{
    int n = 0;
    for (const ItemStack& s : e.inventory) {
        if (s.id == item)
            n += s.count;
    }
    return n;
}

// Takes up to n items across as many stacks as needed and does not say how many it found, so
// callers that need the full amount count first.
void EntityManager::removeMobItem(Entity& e, uint16_t item, int n)
{
    for (ItemStack& s : e.inventory) {
        if (n <= 0)
            break;
        if (s.id != item)
            continue;
        const int take = std::min(n, s.count);
        s.count -= take;
        n -= take;
    }
    // Emptied stacks go after the loop, which keeps its iteration valid, and they stop counting
    // towards kMaxStacks.
    std::erase_if(e.inventory, [](const ItemStack& s) { return s.count <= 0 || s.id == ITEM_NONE; });
}

// Picks the tool kind from the block's sound material and puts the best owned tool of that kind in
// hand. Other materials, or having no such tool, lead to the sword list below.
void EntityManager::autoEquipBestToolForBlock(Entity& e, BlockId block)
{
    ToolType kind = ToolType::None;
    switch (BlockRegistry::get(block).sfxMaterial) {
    case SfxMaterial::Grass:
    case SfxMaterial::Dirt:
    case SfxMaterial::Sand:
    case SfxMaterial::Gravel:
        kind = ToolType::Shovel;
        break;
    case SfxMaterial::Stone:
        kind = ToolType::Pickaxe;
        break;
    case SfxMaterial::Wood:
        kind = ToolType::Axe;
        break;
    default:
        break;
    }
    if (kind != ToolType::None) {
        ItemId best = ITEM_NONE;
        int bestRank = -1;
        // Ids below kBlockCount belong to blocks and are skipped.
        for (int id = kBlockCount; id < ItemRegistry::count(); ++id) {
            const ItemDef& def = ItemRegistry::get(static_cast<ItemId>(id));
            // With equal tiers the lowest id wins, because a later item must rank strictly higher.
            // The inventory search comes after this cheaper test.
            if (def.tool != kind || toolTierRank(def.toolTier) <= bestRank)
                continue;
            if (!holdsOrCarries(e, static_cast<ItemId>(id)))
                continue;
            best = static_cast<ItemId>(id);
            bestRank = toolTierRank(def.toolTier);
        }
        if (best != ITEM_NONE) {
            e.equipMain = best;
            return;
        }
    }
    constexpr ItemId kFallback[] = {items::SteelSword, items::DiamondSword, items::IronSword, items::StoneSword,
                                    items::WoodSword};
    e.equipMain = ITEM_NONE;
    for (const ItemId sword : kFallback) {
        if (holdsOrCarries(e, sword)) {
            e.equipMain = sword;
            return;
        }
    }
}

// Works on the stock in fixed steps: logs to planks, planks to sticks, then either a table or
// gear. One call uses at most one log of each kind, so a large pile is worked off over several
// calls.
void EntityManager::tryMobCrafting(Entity& e, bool atStation)
{
    for (const ItemId log : kLogItems) {
        if (countMobItem(e, log) < 1)
            continue;
        removeMobItem(e, log, 1);
        addMobItem(e, kPlanks, 4);
    }
    // Sticks are made only while 3 or fewer are left, which keeps most planks for other recipes.
    if (countMobItem(e, kPlanks) >= 2 && countMobItem(e, items::Stick) <= 3) {
        removeMobItem(e, kPlanks, 2);
        addMobItem(e, items::Stick, 4);
    }
    if (!atStation) {
        // Starting with one log and no sticks, the first call ends with 2 planks and 4 sticks, too
        // few planks for a table. Another log makes 6 planks, the sticks are left alone, and the
        // table takes 4.
        if (countMobItem(e, kPlanks) >= 4 && countMobItem(e, kCraftingTable) == 0 && !e.hasCraftStation) {
            removeMobItem(e, kPlanks, 4);
            addMobItem(e, kCraftingTable, 1);
        }
        return;
    }
    // The order is a priority, as all recipes draw on the same stock: a sword may use up the iron
    // a pickaxe would need. Choosing the sword comes last so that a fresh one is considered.
    craftTool(e, kSwords);
    craftTool(e, kPickaxes);
    craftTool(e, kAxes);
    craftTool(e, kShovels);
    craftArmour(e);
    takeBestSword(e);
}

// A rough estimate from totals that spares the walk when the stock is plainly too small. It
// matches no single recipe, so a visit need not produce anything.
bool EntityManager::mobNeedsCraftStation(const Entity& e)
{
    const int toolStuff = countMobItem(e, items::Diamond) + countMobItem(e, items::IronIngot) +
                          countMobItem(e, kCobblestone) + countMobItem(e, kStone) + countMobItem(e, kPlanks);
    if (countMobItem(e, items::Stick) >= 1 && toolStuff > 1)
        return true;
    const int armourStuff =
        countMobItem(e, items::Diamond) + countMobItem(e, items::IronIngot) + countMobItem(e, items::Leather);
    const bool slotFree = std::find(e.equipArmor.begin(), e.equipArmor.end(), ITEM_NONE) != e.equipArmor.end();
    // Four is the price of boots, the cheapest piece in kArmour.
    return armourStuff >= 4 && slotFree;
}

// Works in two phases: with a target it walks there, without one it scans for the nearest drop now
// and then. Picking the item up is not done here.
bool EntityManager::tickMobLooting(Entity& e, float dt)
{
    if (!isCraftingMob(e.type) || e.inventory.size() >= kMaxStacks)
        return false;
    // Net id 0 stands for no target. The drop is looked up again on each call, because it may have
    // been taken since the last one.
    if (e.lootTargetNetId != 0) {
        const Entity* target = entityByNetId(e.lootTargetNetId);
        // The chase limit of 22 is wider than the 16 of the scan, so a target chosen near the edge
        // is not lost at the first step away from it.
        if (target != nullptr && target->alive && target->type == EntityType::DroppedItem &&
            glm::distance(target->pos, e.pos) <= 22.0f) {
            e.wishDir = pathFollowWish(e, target->pos, mobDef(e.type).moveSpeed * 0.9f, dt, 0.0f);
            faceMotion(e);
            return true;
        }
        e.lootTargetNetId = 0;
    }
    if (e.lootScanCd > 0.0f)
        return false;
    // The random part keeps mobs from all scanning in the same update.
    e.lootScanCd = 1.0f + uniform();
    // Serves as both the search radius and the nearest distance so far.
    float best = 16.0f;
    for (const Entity& d : entities_) {
        if (!d.alive || d.type != EntityType::DroppedItem || d.pickupDelay > 0.0f || d.debris ||
            d.itemId == ITEM_NONE || d.item.hasCagedAnimal())
            continue;
        const float dist = glm::distance(d.pos, e.pos);
        if (dist < best) {
            best = dist;
            e.lootTargetNetId = d.netId;
        }
    }
    // A scan only records the target; walking starts with the next call.
    return false;
}

// Scans a box two layers up and down and keeps the nearest table inside the radius, measured from
// the cell centre. When none is found, out is left untouched, so callers must test the result
// first.
bool EntityManager::findCraftStationNear(const glm::vec3& pos, float radius, glm::ivec3& out) const
{
    const int r = static_cast<int>(std::ceil(radius));
    if (r < 0)
        return false;
    const glm::ivec3 c = cellOf(pos);
    // Kept squared to match d2, which saves a square root per table.
    float best = radius * radius;
    bool found = false;
    for (int y = c.y - 2; y <= c.y + 2; ++y) {
        if (y < 0 || y > 255)
            continue;
        for (int z = c.z - r; z <= c.z + r; ++z) {
            for (int x = c.x - r; x <= c.x + r; ++x) {
                if (world_.getBlock(x, y, z) != BlockId::CraftingTable)
                    continue;
                const glm::vec3 d = glm::vec3(x + 0.5f, y + 0.5f, z + 0.5f) - pos;
                const float d2 = glm::dot(d, d);
                if (d2 < best) {
                    best = d2;
                    out = glm::ivec3(x, y, z);
                    found = true;
                }
            }
        }
    }
    return found;
}

// Runs one step of the table errand per call: check that the known table still stands, find or
// place one, walk to it, craft. False leaves the mob free for other behaviour.
bool EntityManager::tickMobCraftStation(Entity& e, const Player& player, float dt)
{
    if (!isCraftingMob(e.type))
        return false;
    // The table may have been broken since it was remembered.
    if (e.hasCraftStation &&
        world_.getBlock(e.craftStation.x, e.craftStation.y, e.craftStation.z) != BlockId::CraftingTable)
        e.hasCraftStation = false;
    if (!mobNeedsCraftStation(e))
        return false;

    if (!e.hasCraftStation) {
        glm::ivec3 found;
        if (findCraftStationNear(e.pos, 8.0f, found)) {
            e.hasCraftStation = true;
            e.craftStation = found;
        } else {
            if (e.actionCd > 0.0f)
                return false;
            // Without a table item the mob tries to make one from its own planks, and gives up for
            // now if that fails.
            if (countMobItem(e, kCraftingTable) == 0) {
                tryMobCrafting(e, false);
                if (countMobItem(e, kCraftingTable) == 0)
                    return false;
            }
            // The small lift absorbs feet that rest a hair below a block edge: 63.97 becomes 64.02
            // and yields cell 64, not 63.
            const int y = floorInt(e.pos.y + 0.05f);
            const int x0 = floorInt(e.pos.x);
            const int z0 = floorInt(e.pos.z);
            if (y - 1 < 0 || y - 1 > 255) {
                e.actionCd = 0.8f;
                return false;
            }
            // The four straight neighbours are tried before the diagonals.
            const glm::ivec2 offsets[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
            for (const glm::ivec2 o : offsets) {
                const glm::ivec3 spot(x0 + o.x, y, z0 + o.y);
                // A solid floor is required first, so a table is not placed over a gap; the
                // placing itself runs only after that.
                if (!world_.isSolid(spot.x, y - 1, spot.z) || !tryMobPlaceBlock(e, player, spot, BlockId::CraftingTable))
                    continue;
                // The item is spent only once the block stands, so a refused spot costs nothing.
                removeMobItem(e, kCraftingTable, 1);
                e.hasCraftStation = true;
                e.craftStation = spot;
                e.actionCd = 1.2f;
                e.wishDir = glm::vec3(0.0f);
                return true;
            }
            // No spot took the table; the pause avoids trying all eight again on the next call.
            e.actionCd = 0.8f;
            return false;
        }
    }

    const glm::vec3 table(e.craftStation.x + 0.5f, static_cast<float>(e.craftStation.y), e.craftStation.z + 0.5f);
    const float d = horizontalDistance(table, e.pos);
    if (d > 2.2f) {
        e.wishDir = pathFollowWish(e, table, mobDef(e.type).moveSpeed * 0.85f, dt, 0.0f);
        faceMotion(e);
        // With no path, no replanning pending and more than 12 blocks to go, the table counts as
        // out of reach. Forgetting it lets the next call search afresh near the mob.
        if (e.path.empty() && e.repathTimer <= 0.0f && d > 12.0f)
            e.hasCraftStation = false;
        return true;
    }
    e.wishDir = glm::vec3(0.0f);
    e.yaw = yawOf(table.x - e.pos.x, table.z - e.pos.z);
    if (e.craftCd <= 0.0f) {
        e.craftCd = 0.6f;
        tryMobCrafting(e, true);
    }
    return true;
}

// Tells a tree from a placed log by looking for leaves within six cells above. A log at 64 under
// logs up to 67 and a leaf at 68 counts; a post with air on top and no leaves beside that air does
// not.
bool EntityManager::isStandingTree(const glm::ivec3& p) const
{
    if (!isTreeLog(world_.getBlock(p.x, p.y, p.z)))
        return false;
    for (int y = p.y + 1; y <= p.y + 6; ++y) {
        if (y > 255)
            return false;
        const BlockId b = world_.getBlock(p.x, y, p.z);
        if (isTreeLeaf(b))
            return true;
        if (isTreeLog(b))
            continue;
        // The trunk has ended without a leaf on top, so leaves beside this cell are the last
        // chance.
        for (const glm::ivec2 d : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
            if (isTreeLeaf(world_.getBlock(p.x + d.x, y, p.z + d.y)))
                return true;
        }
        return false;
    }
    return false;
}

bool EntityManager::chunkReady(const glm::ivec3& cell) const
{
    const std::shared_ptr<Chunk> chunk = world_.getChunk(chunkOfCell(cell));
    // Compares enum values, so it relies on the states being declared in the order a chunk passes
    // through them.
    return chunk && static_cast<uint8_t>(chunk->state()) >= static_cast<uint8_t>(Chunk::State::Generated);
}

// Returns true only when the block is really gone. Relighting, the callbacks and the drop all wait
// for that, so a refused edit has no side effects.
bool EntityManager::tryMobBreakBlock(const glm::ivec3& cell, bool dropItem)
{
    if (cell.y < 0 || cell.y > 255 || !chunkReady(cell))
        return false;
    const BlockId old = world_.getBlock(cell.x, cell.y, cell.z);
    if (!canMobMineBlock(old))
        return false;
    world_.setBlock(cell.x, cell.y, cell.z, BlockId::Air);
    // A cell the world's edit guard protects keeps its block: nothing was broken.
    if (world_.getBlock(cell.x, cell.y, cell.z) != BlockId::Air)
        return false;
    world_.queueRelight(chunkOfCell(cell));
    if (onChunkEdited)
        onChunkEdited(chunkOfCell(cell));
    if (onMobBrokeBlock)
        onMobBrokeBlock(cell, old);
    if (dropItem)
        spawnDrop(glm::vec3(cell) + glm::vec3(0.5f), itemOfBlock(old), 1, glm::vec3(0.0f));
    return true;
}

// Checks the cell first, then that a solid block would not enclose anybody, then places it. Blocks
// that are not solid skip the body tests.
bool EntityManager::tryMobPlaceBlock(Entity& mob, const Player& player, const glm::ivec3& cell, BlockId block)
{
    if (cell.y < 0 || cell.y > 255 || !canMobPlaceBlock(block) || !chunkReady(cell))
        return false;
    const BlockDef& there = BlockRegistry::get(world_.getBlock(cell.x, cell.y, cell.z));
    // Liquid is refused first, even where the block definition calls it replaceable.
    if (there.liquid || !(there.shape == BlockShape::Empty || there.replaceable))
        return false;
    bool lift = false;
    if (BlockRegistry::get(block).solid) {
        const AABB cube{glm::vec3(cell), glm::vec3(cell) + glm::vec3(1.0f)};
        if (cube.intersects(AABB::fromFeet(player.pos, player.size)))
            return false;
        // Whoever the mob acts against, no player is shut in: the local one as it
        // stood at this update, and every joined player's body.
        if (!anchors_.empty() && cube.intersects(AABB::fromFeet(anchors_[0].pos, localSize_)))
            return false;
        // Starts at 1 because anchor 0 is the local player, tested just above with its own size.
        for (size_t i = 1; i < anchors_.size(); ++i)
            if (cube.intersects(guestBodyAt(anchors_[i].pos, anchors_[i].gameMode)))
                return false;
        for (const Entity& o : entities_) {
            if (&o != &mob && o.alive && isMobType(o.type) && cube.intersects(bodyBox(o)))
                return false;
        }
        if (cube.intersects(bodyBox(mob))) {
            // A rising mob may pillar up: the block goes under its feet.
            if (mob.vel.y <= 0.1f || static_cast<float>(cell.y + 1) > mob.pos.y + 0.15f)
                return false;
            // With the cell at 64 the block's top is 65. A rising mob at 64.9 qualifies, as 65 is
            // within 0.15 above its feet; one at 64.8 does not.
            lift = true;
        }
    }
    world_.setBlock(cell.x, cell.y, cell.z, block);
    if (world_.getBlock(cell.x, cell.y, cell.z) != block)
        return false;
    // Moves the feet just above the new block, after it is known to stand, so the mob does not end
    // up stuck inside it.
    if (lift)
        mob.pos.y = std::max(mob.pos.y, static_cast<float>(cell.y + 1) + 0.001f);
    world_.queueRelight(chunkOfCell(cell));
    if (onChunkEdited)
        onChunkEdited(chunkOfCell(cell));
    if (onMobPlacedBlock)
        onMobPlacedBlock(cell, block);
    return true;
}

} // namespace tevak2
