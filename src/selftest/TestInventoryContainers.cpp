// What a broken container spills (by block kind and through an explosion),
// and LOOT ALL / DUMP ALL as operations and as the chest view's buttons.
#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/InvOps.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "render/HudRenderer.h"
#include "settings/Settings.h"
#include "selftest/InventoryScreenTestAccess.h"
#include "selftest/SelfTest.h"
#include "ui/InventoryScreen.h"
#include "world/ContainerStore.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/machines/AutomationVaultStore.h"
#include "world/machines/MachineSimulation.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tevak2 {

namespace {

using TransferSlots = ContainerStore::Slots;

// Set before containerTransfers runs its registry inits, so itemOfBlock has to give the right id
// without them.
const ItemId kTransferStone = itemOfBlock(BlockId::Stone);

// The explosion totals below depend on these counts: 3 diamonds, 64 stone and 1 coal. The stacks
// sit far apart, so a loop that stops early loses at least one of them.
TransferSlots transferChest()
{
    TransferSlots s{};
    s[0] = ItemStack(items::Diamond, 3);
    s[13] = ItemStack(kTransferStone, 64);
    s[26] = ItemStack(items::Coal, 1);
    return s;
}

// Only slots 0 to 2 should spill, 5 + 3 + 2 = 10 items. Slots 3 to 5 also look like stone stacks,
// so a spill that walks the whole array gives six stacks and a far larger total.
TransferSlots transferMachine()
{
    TransferSlots s{};
    s[0] = ItemStack(itemOfBlock(BlockId::IronOre), 5);
    s[1] = ItemStack(items::Coal, 3);
    s[2] = ItemStack(items::IronIngot, 2);
    s[3] = ItemStack(kTransferStone, 520);
    s[4] = ItemStack(kTransferStone, 800);
    s[5] = ItemStack(kTransferStone, 118);
    return s;
}

int transferTotal(const std::vector<ItemStack>& stacks)
{
    int n = 0;
    for (const ItemStack& s : stacks)
        n += s.count;
    return n;
}

int transferInChest(const TransferSlots& slots, ItemId id)
{
    int n = 0;
    for (const ItemStack& s : slots)
        n += s.id == id ? s.count : 0;
    return n;
}

// breakDrops needs only a block kind and the slots, so these cases run without a world or a store.
// The kind decides which slots count as items.
void transferSpillsByKind()
{
    const TransferSlots chest = transferChest();
    CHECK(MachineSimulation::breakDrops(BlockId::Chest, chest).size() == 3);
    CHECK(MachineSimulation::breakDrops(BlockId::ElementalChest, chest).size() == 3);
    const TransferSlots machine = transferMachine();
    for (BlockId kind : {BlockId::Furnace, BlockId::MarbleFurnace, BlockId::Distiller, BlockId::PowerPlant}) {
        const std::vector<ItemStack> drops = MachineSimulation::breakDrops(kind, machine);
        CHECK(drops.size() == 3);
        CHECK(transferTotal(drops) == 10);
    }
    // Slot 3 is a real item here, unlike in the furnace kinds above, so the foundry needs its own
    // rule. The ingots and the bucket spill; the stone in slots 25 and 26 must not, which leaves
    // two stacks.
    TransferSlots foundry{};
    foundry[0] = ItemStack(items::NeodymiumIngot, 3);
    foundry[3] = ItemStack(items::LavaBucket, 1);
    foundry[25] = ItemStack(kTransferStone, 24);
    foundry[26] = ItemStack(kTransferStone, 60);
    CHECK(MachineSimulation::breakDrops(BlockId::MetalFoundry, foundry).size() == 2);
    // A kind that holds no container spills nothing even when handed filled slots, and a container
    // with empty slots gives an empty list, not empty stacks.
    CHECK(MachineSimulation::breakDrops(BlockId::Stone, chest).empty());
    CHECK(MachineSimulation::breakDrops(BlockId::Furnace, TransferSlots{}).empty());
}

// The explosion, its drops, and the container store after it.
void transferExplosion()
{
    // A stone slab of 7 x 7 x 3 blocks that the containers are set into.
    World world;
    for (int y = 60; y <= 62; ++y)
        for (int z = -3; z <= 3; ++z)
            for (int x = -3; x <= 3; ++x)
                world.setBlock(x, y, z, BlockId::Stone);
    // The first three lie at the blast centre or one block from it. The centre of farChest is 3, 1
    // and 3 blocks away along the axes, about 4.4 in all, so it must survive.
    const glm::ivec3 chestAt{0, 62, 0}, furnaceAt{1, 62, 0}, fireAt{0, 62, 1}, farChest{3, 61, 3};
    world.setBlock(chestAt.x, chestAt.y, chestAt.z, BlockId::Chest);
    world.setBlock(furnaceAt.x, furnaceAt.y, furnaceAt.z, BlockId::Furnace);
    world.setBlock(fireAt.x, fireAt.y, fireAt.z, BlockId::CampfireLit);
    world.setBlock(farChest.x, farChest.y, farChest.z, BlockId::Chest);

    ContainerStore containers;
    containers.at(chestAt) = transferChest();
    // Filled before the next call to at(), so it does not matter whether adding an entry moves the
    // earlier ones.
    TransferSlots& furnace = containers.at(furnaceAt);
    furnace[0] = ItemStack(itemOfBlock(BlockId::IronOre), 5);
    furnace[1] = ItemStack(items::Coal, 3);
    furnace[3] = ItemStack(kTransferStone, 520);
    // The campfire's item is in slot 1. The 300 stone in slot 0 must stay out of the drops, or the
    // stone total below would exceed the chest's 64.
    TransferSlots& fire = containers.at(fireAt);
    fire[0] = ItemStack(kTransferStone, 300);
    fire[1] = ItemStack(items::Diamond, 1);
    containers.at(farChest) = transferChest();
    AutomationVaultStore vaults;

    auto em = std::make_unique<EntityManager>(world, 1234u, DimId::Overworld);
    int spilled = 0;
    // Uses the block kind it is passed and does not read the world, so it does not depend on
    // whether the block is already gone. It captures locals by reference and is valid only while
    // this function runs.
    const std::function<void(const glm::ivec3&, BlockId, uint8_t)> spillContents =
        [&](const glm::ivec3& pos, BlockId block, uint8_t) {
            for (const ItemStack& st : MachineSimulation::takeBrokenContents(block, pos, containers, &vaults)) {
                // Half a block is added on each axis to start the drop at the block's centre, at
                // rest.
                em->spawnDrop(glm::vec3(pos) + glm::vec3(0.5f), st, glm::vec3(0.0f));
                ++spilled;
            }
        };
    em->onBlockBlasted = spillContents;
    em->explode({0.5f, 62.5f, 0.5f}, 2.2f);
    for (const glm::ivec3& p : {chestAt, furnaceAt, fireAt})
        CHECK(world.getBlock(p.x, p.y, p.z) == BlockId::Air);
    for (const glm::ivec3& p : {chestAt, furnaceAt, fireAt})
        CHECK(containers.get(p) == nullptr);
    CHECK(world.getBlock(farChest.x, farChest.y, farChest.z) == BlockId::Chest);
    CHECK(containers.get(farChest) != nullptr);
    // Counts stacks, not items: 3 from the chest, 2 from the furnace (ore and coal) and 1 from the
    // campfire.
    CHECK(spilled == 6);

    // About 57 blocks from the blast, so the update below should not let this player collect the
    // drops before they are counted.
    Player far;
    far.pos = {40.5f, 70.0f, 40.5f};
    Inventory empty;
    em->update(far, empty, 0.05f, 1.0, false, true, false, {}, 0.3f);
    // Summed by item id, so the checks hold whether or not equal drops merge into one entity.
    std::map<ItemId, int> dropped;
    for (const Entity& e : em->entities())
        if (e.type == EntityType::ItemDrop && e.alive)
            dropped[e.item.id] += e.item.count;
    // 3 from the chest and 1 from the campfire; the coal below is 1 from the chest and 3 from the
    // furnace. Exactly 64 stone also shows that the blasted slab dropped none.
    CHECK(dropped[items::Diamond] == 4);
    CHECK(dropped[kTransferStone] == 64);
    CHECK(dropped[items::Coal] == 4);
    CHECK(dropped[itemOfBlock(BlockId::IronOre)] == 5);
    // The lookups above insert their own keys if missing, so this fails only on an extra item,
    // such as a dropped chest or furnace block.
    CHECK(dropped.size() == 4);

    // A new chest on the same spot must not inherit the old contents.
    world.setBlock(chestAt.x, chestAt.y, chestAt.z, BlockId::Chest);
    CHECK(containers.get(chestAt) == nullptr);

    CHECK(MachineSimulation::holdsContainer(BlockId::Chest));
    CHECK(MachineSimulation::holdsContainer(BlockId::CombustionChamber));
    CHECK(MachineSimulation::holdsContainer(BlockId::MachineManagementHub));
    CHECK(!MachineSimulation::holdsContainer(BlockId::Stone));

    // Asking with a kind that holds no container must return nothing and also leave the stored
    // entry in place.
    containers.at(chestAt) = transferChest();
    CHECK(MachineSimulation::takeBrokenContents(BlockId::Stone, chestAt, containers, &vaults).empty());
    CHECK(containers.get(chestAt) != nullptr);

    TransferSlots fuelSlots{};
    // A combustion chamber spills its slot 1. The world still has a chest at farChest, so the
    // result follows from the kind passed in, and taking the contents removes the entry.
    fuelSlots[1] = ItemStack(items::Coal, 9);
    containers.at(farChest) = fuelSlots;
    const std::vector<ItemStack> fuel =
        MachineSimulation::takeBrokenContents(BlockId::CombustionChamber, farChest, containers, &vaults);
    CHECK(fuel.size() == 1 && fuel[0].count == 9);
    CHECK(containers.get(farChest) == nullptr);
}

void transferOperations()
{
    auto inv = std::make_unique<Inventory>();
    TransferSlots chest{};
    chest[0] = ItemStack(items::Diamond, 7);
    chest[5] = ItemStack(kTransferStone, 64);
    // The cage carries data beyond id and count, which a move that rebuilds the stack from those
    // two would lose.
    ItemStack cage(ItemRegistry::byName("caged_animal"), 1);
    cage.caged.type = static_cast<uint8_t>(EntityType::Cow);
    cage.caged.familyId = 77;
    chest[9] = cage;
    // The return value is the number of items moved, 7 + 64 + 1 = 72, not the number of stacks.
    CHECK(ContainerOps::lootAll(*inv, chest.data(), 27) == 72);
    for (const ItemStack& st : chest)
        CHECK(st.empty());
    CHECK(inv->count(items::Diamond) == 7 && inv->count(kTransferStone) == 64);
    const bool cageKept = std::any_of(inv->storage().begin(), inv->storage().end(), [&](const ItemStack& st) {
        return st.id == cage.id && st.caged.familyId == 77;
    });
    CHECK(cageKept);

    inv->clearAll();
    // The coal is put straight into slot 0, the rest into storage, and the iron is marked as a
    // favorite. Only the 10 diamonds may move.
    inv->slot(0) = ItemStack(items::Coal, 5);
    inv->addToStorage(items::Diamond, 10);
    inv->addToStorage(items::IronIngot, 4);
    inv->toggleFavorite(items::IronIngot);
    chest = TransferSlots{};
    CHECK(ContainerOps::dumpAll(*inv, chest.data(), 27) == 10);
    CHECK(inv->count(items::Diamond) == 0);
    CHECK(inv->count(items::IronIngot) == 4);
    CHECK(inv->slot(0).id == items::Coal && inv->slot(0).count == 5);
    const int inChest = transferInChest(chest, items::Diamond);
    CHECK(inChest == 10);

    // With a full stack of coal in each chest slot there is no room, so the dump must report 0 and
    // leave the stone where it was.
    inv->clearAll();
    for (ItemStack& st : chest)
        st = ItemStack(items::Coal, InvOps::maxStackOf(items::Coal));
    inv->addToStorage(kTransferStone, 100);
    CHECK(ContainerOps::dumpAll(*inv, chest.data(), 27) == 0);
    CHECK(inv->count(kTransferStone) == 100);
}

} // namespace

// Works through InventoryScreenTestAccess because it reads the screen's own state, such as views_
// and cursor_. The registries come first, since transferOperations looks up an item by name.
void InventoryScreenTestAccess::containerTransfers()
{
    selftest::describe("container break spills + LOOT ALL / DUMP ALL");
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    transferSpillsByKind();
    transferExplosion();
    transferOperations();

    auto inventory = std::make_unique<Inventory>();
    Settings settings;
    auto screen = std::make_unique<InventoryScreen>(*inventory, settings);
    HudRenderer hud;
    hud.begin(1280, 720, 0, 0);
    TransferSlots slots{};
    slots[3] = ItemStack(items::Diamond, 4);
    // Rects hold x, y, width and height, so {100, 50, 80, 20} is clicked at (140, 60). A fresh
    // Input has no previous button state, which makes each call a new press.
    const auto clickCentre = [&](const glm::vec4& r, double now) {
        Input in;
        in.mouseNow[0] = 1;
        screen->update(in, hud, {r.x + r.z / 2, r.y + r.w / 2}, now);
    };

    // The screen works on these slots directly, so the checks below can read the result from the
    // array.
    screen->openChest(slots.data());
    screen->buildLayout(hud);
    glm::vec4 loot{0.0f}, dump{0.0f};
    CHECK(screen->containerButtonRects(loot, dump));
    // The y axis points down, so the smallest y among the first 27 views is the top edge of the
    // chest grid. Both buttons must end above it.
    float chestTop = 1e9f;
    for (size_t i = 0; i < std::min<size_t>(27, screen->views_.size()); ++i)
        chestTop = std::min(chestTop, screen->views_[i].y);
    CHECK(loot.y + loot.w <= chestTop && dump.y + dump.w <= chestTop);
    CHECK(loot.x + loot.z <= dump.x);

    clickCentre(loot, 1.0);
    CHECK(slots[3].empty());
    CHECK(inventory->count(items::Diamond) == 4);
    // The button press must not also pick up a stack.
    CHECK(screen->cursor_.empty());

    screen->containerButtonRects(loot, dump);
    clickCentre(dump, 2.0);
    CHECK(inventory->count(items::Diamond) == 0);
    // Checks the sum over the chest, so the diamonds may land in a different slot from the one
    // they left.
    CHECK(transferInChest(slots, items::Diamond) == 4);

    ItemStack pouch;
    screen->openPouch(&pouch);
    screen->buildLayout(hud);
    CHECK(!screen->containerButtonRects(loot, dump));
    // The pouch is declared after the screen and destroyed before it, so the screen is closed
    // while the pointer it was given is still valid.
    screen->close();
}

} // namespace tevak2
