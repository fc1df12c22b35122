// The inventory's canonical storage and the stack and container operations.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "inventory/InvOps.h"
#include "inventory/Inventory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Exercises the inventory's slot storage first, then the InvOps moves between a held stack and
// slots, then the ContainerOps transfers to and from a chest array. Slots 0 to 8 are the hotbar,
// and index 9 onwards looks into the sorted storage list, so many checks read storage results
// through slot(9) and up. The fixture fills the registries before each test body and hands it an
// empty inventory. Stack moves are also driven from a table of before and after states, while
// caged animals and chests have tests of their own.
const ItemId kDirt = itemOfBlock(BlockId::Dirt);
const ItemId kStone = itemOfBlock(BlockId::Stone);

// GoogleTest builds a new fixture object for each TEST_F, so stock left by one test can't reach
// another. The inv member is constructed before SetUp runs, hence ahead of these two init calls.
class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BlockRegistry::init();
        ItemRegistry::init();
    }
    Inventory inv;
};

// The family number tells one animal from another. Health 0.5 and body size 170 are set here so
// the sorting test can check that they survive being stored.
ItemStack caged(uint32_t family)
{
    ItemStack s(items::AnimalCage, 1);
    s.caged.type = 0;
    s.caged.familyId = family;
    s.caged.health = 0.5f;
    s.caged.traits.bodySize = 170;
    return s;
}

// Each add returns what didn't fit. With nine full hotbar stacks, 10000 stone becomes 4096, 4096
// and 1808 in storage. Thirty swords then bring it to 33 entries, which need two pages of 27. A
// missing item is refused whole, and a negative amount comes back unchanged.
TEST_F(InventoryTest, AFullHotbarSpillsIntoStorageAndNothingIsRefused)
{
    for (int i = 0; i < Inventory::kHotbarSize; ++i)
        inv.slot(i) = ItemStack(kStone, Inventory::maxStackFor(kStone));
    EXPECT_EQ(inv.addCollected(kStone, 10000), 0);
    EXPECT_EQ(inv.count(kStone), 9 * 4096 + 10000);
    EXPECT_EQ(inv.slot(9).count, 4096);
    EXPECT_EQ(inv.slot(10).count, 4096);
    EXPECT_EQ(inv.slot(11).count, 10000 - 8192);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(inv.addCollected(items::IronSword, 1), 0); // unstackable: one entry each
    EXPECT_EQ(inv.storageUsedSlots(), 3 + 30);
    EXPECT_EQ(inv.storagePageCount(), 2);
    EXPECT_EQ(inv.addCollected(caged(7)), 0);
    EXPECT_EQ(inv.count(items::AnimalCage), 1);
    EXPECT_EQ(inv.add(ITEM_NONE, 5), 5);
    EXPECT_EQ(inv.add(kDirt, 0), 0);
    EXPECT_EQ(inv.add(kDirt, -3), -3);
}

// The second add shows the filling order: 4100 dirt gives 6 to hotbar slot 3, then 3996 to the
// stack of 100 in slot 9, and the last 98 start slot 10.
TEST_F(InventoryTest, AddTopsUpTheHotbarButNeverFillsEmptySlots)
{
    EXPECT_EQ(inv.add(kDirt, 100), 0);
    EXPECT_TRUE(inv.slot(0).empty());
    EXPECT_EQ(inv.slot(9).count, 100);
    EXPECT_TRUE(inv.slot(10).empty());
    inv.slot(3) = ItemStack(kDirt, 4090);
    inv.add(kDirt, 4100);
    EXPECT_EQ(inv.slot(3).count, 4096);
    EXPECT_EQ(inv.slot(9).count, 4096);
    EXPECT_EQ(inv.slot(10).count, 100 + 4100 - 6 - 4096);

    // The flag steers addCollected. While it is set, ten dirt go to the empty hotbar slot 0
    // although storage already holds a part stack of dirt.
    Inventory fresh;
    fresh.collectToHotbar = false;
    fresh.addCollected(kDirt, 10);
    EXPECT_TRUE(fresh.slot(0).empty());
    EXPECT_EQ(fresh.slot(9).count, 10);
    fresh.collectToHotbar = true;
    fresh.addCollected(kDirt, 10);
    EXPECT_EQ(fresh.slot(0).count, 10);
}

// No explicit sort is called before the first checks, so add and toggleFavorite must themselves
// leave storage ordered. Stepping up goes Gold, Diamond, Platinum and back to Gold. An item that
// isn't a favourite stays at None when stepped.
TEST_F(InventoryTest, StorageSortsByFavouriteThenNameAndKeepsAnimalsApart)
{
    inv.add(kDirt, 5);
    inv.add(items::Diamond, 5);
    inv.add(items::Apple, 5);
    auto names = [this] {
        std::string s;
        for (int i = 9; i < 12; ++i)
            s += std::string(ItemRegistry::get(inv.slot(i).id).name) + " ";
        return s;
    };
    EXPECT_EQ(names(), "apple diamond dirt ");
    inv.toggleFavorite(kDirt);
    EXPECT_EQ(inv.slot(9).id, kDirt);
    EXPECT_EQ(inv.favoriteTier(kDirt), Inventory::FavoriteTier::Gold);
    EXPECT_EQ(inv.cycleFavoriteTier(kDirt, 1), Inventory::FavoriteTier::Diamond);
    EXPECT_EQ(inv.cycleFavoriteTier(kDirt, 1), Inventory::FavoriteTier::Platinum);
    EXPECT_EQ(inv.cycleFavoriteTier(kDirt, 1), Inventory::FavoriteTier::Gold);
    EXPECT_EQ(inv.cycleFavoriteTier(kDirt, -1), Inventory::FavoriteTier::Platinum);
    EXPECT_EQ(inv.cycleFavoriteTier(items::Apple, 1), Inventory::FavoriteTier::None);
    inv.toggleFavorite(kDirt);
    EXPECT_EQ(names(), "apple diamond dirt ");

    // addToStorage bypasses the hotbar while addCollected may use it, so family 11 is found in
    // storage and family 12 in slot 0.
    inv.addToStorage(caged(11));
    inv.addCollected(caged(12));
    inv.normalizeStorage();
    std::vector<uint32_t> families;
    for (const ItemStack* s : inv.storagePointers()) {
        if (s->hasCagedAnimal()) {
            families.push_back(s->caged.familyId);
            EXPECT_EQ(s->caged.traits.bodySize, 170);
            EXPECT_FLOAT_EQ(s->caged.health, 0.5f);
        }
    }
    // The second went to the first empty hotbar slot.
    EXPECT_EQ(families, (std::vector<uint32_t>{11}));
    EXPECT_EQ(inv.slot(0).caged.familyId, 12u);

    // Entries with no item or with tier None are dropped on loading and don't become favourites.
    inv.loadFavorites(std::vector<std::pair<ItemId, Inventory::FavoriteTier>>{
        {ITEM_NONE, Inventory::FavoriteTier::Gold}, {items::Apple, Inventory::FavoriteTier::None}});
    EXPECT_TRUE(inv.favorites().empty());
}

// remove returns how many it took: 4 from the hotbar and 3 from storage give 7 although 10 were
// asked for. An emptied slot must also lose its item id.
TEST_F(InventoryTest, RemoveSwapSlotsAndTheSpareStack)
{
    inv.slot(0) = ItemStack(kDirt, 4);
    inv.addToStorage(kDirt, 3);
    EXPECT_EQ(inv.remove(kDirt, 10), 7);
    EXPECT_EQ(inv.count(kDirt), 0);
    EXPECT_TRUE(inv.slot(0).empty());
    EXPECT_EQ(inv.slot(0).id, ITEM_NONE);

    // An index outside the slots yields a stack that reads empty again on the next call, so the
    // nine dirt written to it are not kept.
    inv.slot(41) = ItemStack(kDirt, 9);
    EXPECT_TRUE(inv.slot(41).empty());
    EXPECT_TRUE(inv.slot(-1).empty());
    EXPECT_FALSE(inv.removeOne(41));
    // storageSlot grows the list to reach index 40, making 41 entries. Normalising shrinks it to
    // one page of 27 and moves the dirt to the front, which is why removeOne(9) finds it.
    inv.storageSlot(40) = ItemStack(kDirt, 2);
    EXPECT_EQ(inv.storage().size(), 41u);
    inv.normalizeStorage();
    EXPECT_EQ(inv.storage().size(), 27u);
    EXPECT_TRUE(inv.removeOne(9));
    EXPECT_EQ(inv.count(kDirt), 1);

    // The lock depends on the selected hotbar item. It hides the offhand from usableOffhand but
    // leaves the three bread in place, and they are usable again once slot 5 is selected.
    inv.slot(4) = ItemStack(items::CervicalDislocator, 1);
    inv.offhand() = ItemStack(items::Bread, 3);
    inv.selected = 4;
    EXPECT_TRUE(inv.offhandLocked());
    EXPECT_TRUE(inv.usableOffhand().empty());
    EXPECT_EQ(inv.offhand().count, 3);
    inv.selected = 5;
    EXPECT_FALSE(inv.offhandLocked());
    EXPECT_EQ(inv.usableOffhand().id, items::Bread);

    // The booty and compass slots stand outside count, yet clearAll empties them. The selected
    // hotbar index survives the clearing.
    inv.booty() = ItemStack(items::WobbleToy, 1);
    inv.compass() = ItemStack(items::Compass, 1);
    EXPECT_EQ(inv.count(items::WobbleToy), 0);
    const int32_t selected = inv.selected;
    inv.clearAll();
    EXPECT_TRUE(inv.booty().empty());
    EXPECT_TRUE(inv.compass().empty());
    EXPECT_EQ(inv.selected, selected);
    EXPECT_TRUE(Inventory::isCompassItem(items::SecondCompass));
    EXPECT_FALSE(Inventory::isCompassItem(items::Bread));
}

// The piece already held is not duplicated, so six of the seven arrive. The flag passed by
// reference is set on the first call and makes the second add nothing.
TEST_F(InventoryTest, TetrominoStarterSetArrivesOnce)
{
    const ItemId t = static_cast<ItemId>(items::SoftbodyTetrominoFirst + 2);
    inv.slot(0) = ItemStack(t, 1);
    bool granted = false;
    inv.grantTetrominoStarterSet(granted);
    EXPECT_TRUE(granted);
    EXPECT_EQ(inv.storageUsedSlots(), 6);
    EXPECT_EQ(inv.count(t), 1);
    inv.grantTetrominoStarterSet(granted);
    EXPECT_EQ(inv.storageUsedSlots(), 6);
}

// Shapes 1 to 7 map to consecutive item ids, ending at SoftbodyL. An item outside that run gives
// shape 0, and a shape number outside it gives the ball.
TEST(SoftbodyPieces, ShapesMapBothWays)
{
    for (uint8_t shape = 1; shape <= 7; ++shape) {
        EXPECT_EQ(softbodyItemShape(softbodyItemForShape(shape)), shape);
        EXPECT_EQ(softbodyItemForShape(shape), static_cast<ItemId>(items::SoftbodyTetrominoFirst + shape - 1));
    }
    EXPECT_EQ(softbodyItemShape(items::SoftbodyL), 7);
    for (const ItemId other : {items::SoftbodyBall, items::Bread, static_cast<ItemId>(items::SoftbodyL + 1)})
        EXPECT_EQ(softbodyItemShape(other), 0);
    for (const uint8_t bad : {0, 8, 255})
        EXPECT_EQ(softbodyItemForShape(bad), items::SoftbodyBall);
}

// Every stack operation on small fixtures: the slots before, the operation,
// and the slots after. Item 'd' is dirt (limit 4096), 's' stone, 'b' a bow
// (limit 1); a count of 0 is an empty slot.
TEST_F(InventoryTest, StackOperationsTable)
{
    struct S {
        char item;
        int count;
    };
    // Letters other than 'd' and 's' mean a bow. A zero count drops the letter and gives a default
    // stack.
    auto make = [](S s) {
        if (s.count == 0)
            return ItemStack();
        const ItemId id = s.item == 'd' ? kDirt : s.item == 's' ? kStone : items::Bow;
        return ItemStack(id, s.count);
    };
    using Op = std::function<void(ItemStack& held, std::vector<ItemStack>& slots)>;
    // The pointers refer into the vector passed in, so an operation must not resize it while it
    // uses them.
    auto list = [](std::vector<ItemStack>& v) {
        std::vector<ItemStack*> out;
        for (ItemStack& s : v)
            out.push_back(&s);
        return out;
    };
    struct Case {
        const char* name;
        S held;
        std::vector<S> slots;
        Op op;
        S heldAfter;
        std::vector<S> slotsAfter;
    };
    // Three cases worth tracing: collect skips the full stack at first, takes 50 and then 46 of
    // the 80 to reach 4096, and leaves 34. An even spread of 10 over three fitting slots gives 3
    // each and keeps 1 held. When 2 are spread over three slots the share would be zero, so single
    // items go out until none are left.
    const std::vector<Case> cases = {
        {"placeAll merges", {'d', 5}, {{'d', 5}}, [](ItemStack& h, auto& v) { InvOps::placeAll(v[0], h); }, {'d', 0}, {{'d', 10}}},
        {"placeAll caps", {'d', 12}, {{'d', 4090}}, [](ItemStack& h, auto& v) { InvOps::placeAll(v[0], h); }, {'d', 6}, {{'d', 4096}}},
        {"placeAll swaps", {'d', 3}, {{'s', 7}}, [](ItemStack& h, auto& v) { InvOps::placeAll(v[0], h); }, {'s', 7}, {{'d', 3}}},
        {"placeAll bows one", {'b', 3}, {{'b', 0}}, [](ItemStack& h, auto& v) { InvOps::placeAll(v[0], h); }, {'b', 2}, {{'b', 1}}},
        {"placeOne onto other", {'d', 3}, {{'s', 1}}, [](ItemStack& h, auto& v) { InvOps::placeOne(v[0], h); }, {'d', 3}, {{'s', 1}}},
        {"placeOne at limit", {'d', 3}, {{'d', 4096}}, [](ItemStack& h, auto& v) { InvOps::placeOne(v[0], h); }, {'d', 3}, {{'d', 4096}}},
        {"placeOne last", {'d', 1}, {{'d', 0}}, [](ItemStack& h, auto& v) { InvOps::placeOne(v[0], h); }, {'d', 0}, {{'d', 1}}},
        {"grabHalf odd", {'d', 0}, {{'d', 5}}, [](ItemStack& h, auto& v) { InvOps::grabHalf(v[0], h); }, {'d', 3}, {{'d', 2}}},
        {"grabHalf one", {'d', 0}, {{'d', 1}}, [](ItemStack& h, auto& v) { InvOps::grabHalf(v[0], h); }, {'d', 1}, {{'d', 0}}},
        {"collect partial first", {'d', 4000}, {{'d', 4096}, {'d', 50}, {'d', 80}}, [&](ItemStack& h, auto& v) { InvOps::collect(h, list(v)); }, {'d', 4096}, {{'d', 4096}, {'d', 0}, {'d', 34}}},
        {"collect other items stay", {'d', 1}, {{'s', 9}, {'d', 2}}, [&](ItemStack& h, auto& v) { InvOps::collect(h, list(v)); }, {'d', 3}, {{'s', 9}, {'d', 0}}},
        {"moveInto three limits", {'b', 3}, {{'b', 0}, {'b', 0}}, [&](ItemStack& h, auto& v) { InvOps::moveInto(h, list(v)); }, {'b', 1}, {{'b', 1}, {'b', 1}}},
        {"moveInto tops up first", {'d', 10}, {{'d', 0}, {'d', 4090}}, [&](ItemStack& h, auto& v) { InvOps::moveInto(h, list(v)); }, {'d', 0}, {{'d', 4}, {'d', 4096}}},
        {"distribute even", {'d', 10}, {{'d', 0}, {'s', 4}, {'d', 1}, {'d', 0}}, [&](ItemStack& h, auto& v) { InvOps::distribute(h, list(v), true); }, {'d', 1}, {{'d', 3}, {'s', 4}, {'d', 4}, {'d', 3}}},
        {"distribute one each", {'d', 2}, {{'d', 0}, {'d', 0}, {'d', 0}}, [&](ItemStack& h, auto& v) { InvOps::distribute(h, list(v), false); }, {'d', 0}, {{'d', 1}, {'d', 1}, {'d', 0}}},
        {"distribute few over many", {'d', 2}, {{'d', 0}, {'d', 0}, {'d', 0}}, [&](ItemStack& h, auto& v) { InvOps::distribute(h, list(v), true); }, {'d', 0}, {{'d', 1}, {'d', 1}, {'d', 0}}},
        {"empty held does nothing", {'d', 0}, {{'d', 5}}, [&](ItemStack& h, auto& v) { InvOps::placeAll(v[0], h); InvOps::placeOne(v[0], h); InvOps::distribute(h, list(v), true); }, {'d', 0}, {{'d', 5}}},
    };
    for (const Case& c : cases) {
        ItemStack held = make(c.held);
        std::vector<ItemStack> slots;
        for (S s : c.slots)
            slots.push_back(make(s));
        c.op(held, slots);
        EXPECT_EQ(held.count, c.heldAfter.count) << c.name;
        // A stack that reaches zero must carry ITEM_NONE, so one that kept its old id fails here.
        const ItemId heldId = c.heldAfter.count > 0 ? make(c.heldAfter).id : ITEM_NONE;
        EXPECT_EQ(held.id, heldId) << c.name;
        ASSERT_EQ(slots.size(), c.slotsAfter.size()) << c.name;
        for (size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(slots[i].count, c.slotsAfter[i].count) << c.name << " slot " << i;
            const ItemId id = c.slotsAfter[i].count > 0 ? make(c.slotsAfter[i]).id : ITEM_NONE;
            EXPECT_EQ(slots[i].id, id) << c.name << " slot " << i;
        }
    }
}

// A cage moves with its animal data, not just as an item id. Looting returns items rather than
// stacks, 1 cage plus 40 dirt making 41, and the cage is looked for in storage although the hotbar
// has room.
TEST_F(InventoryTest, AnimalsTravelWholeThroughEveryMove)
{
    ItemStack held = caged(21);
    ItemStack slot;
    InvOps::placeOne(slot, held);
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(slot.caged.familyId, 21u);

    ItemStack chest[27];
    chest[0] = caged(22);
    chest[1] = ItemStack(kDirt, 40);
    EXPECT_EQ(ContainerOps::lootAll(inv, chest, 27), 41);
    for (const ItemStack& s : chest)
        EXPECT_TRUE(s.empty());
    bool found = false;
    for (const ItemStack& s : inv.storage())
        found = found || (s.hasCagedAnimal() && s.caged.familyId == 22u);
    EXPECT_TRUE(found);
    EXPECT_EQ(ContainerOps::lootAll(inv, chest, 0), 0);
}

// Only the ten diamonds leave: coal sits in the hotbar and the ingots are a favourite. Against a
// chest full of stone nothing moves and the three new diamonds stay in storage.
TEST_F(InventoryTest, DumpAllLeavesHotbarAndFavourites)
{
    inv.slot(0) = ItemStack(items::Coal, 5);
    inv.addToStorage(items::Diamond, 10);
    inv.addToStorage(items::IronIngot, 4);
    inv.toggleFavorite(items::IronIngot);
    ItemStack chest[27];
    EXPECT_EQ(ContainerOps::dumpAll(inv, chest, 27), 10);
    EXPECT_EQ(chest[0].id, items::Diamond);
    EXPECT_EQ(inv.count(items::IronIngot), 4);
    EXPECT_EQ(inv.count(items::Coal), 5);
    EXPECT_EQ(inv.count(items::Diamond), 0);

    ItemStack full[27];
    for (ItemStack& s : full)
        s = ItemStack(kStone, 4096);
    inv.addToStorage(items::Diamond, 3);
    EXPECT_EQ(ContainerOps::dumpAll(inv, full, 27), 0);
    EXPECT_EQ(inv.count(items::Diamond), 3);
}

} // namespace
} // namespace tevak2
