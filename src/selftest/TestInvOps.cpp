/*
 * Checks offhand swaps, the stack operations behind clicking and dragging, and the separate booty
 * slot. Most stack cases sit right at the 4096 limit, so a lost or doubled item shows in the
 * counts.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "inventory/InvOps.h"
#include "inventory/Inventory.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <vector>

namespace tevak2 {

void testInvOps()
{
    selftest::describe("inventory ops");
    BlockRegistry::init();
    ItemRegistry::init();
    const ItemId S = itemOfBlock(BlockId::Stone);
    const ItemId D = itemOfBlock(BlockId::Dirt);

    Inventory inv;
    inv.slot(0) = ItemStack(S, 12);
    inv.offhand() = ItemStack(D, 3);
    inv.selected = 0;
    CHECK(inv.swapSelectedWithOffhand());
    CHECK(inv.slot(0).id == D && inv.slot(0).count == 3 && inv.offhand().id == S && inv.offhand().count == 12);
    // Slot 1 is empty, so this swap is a plain move out of the offhand.
    inv.selected = 1;
    CHECK(inv.swapSelectedWithOffhand());
    CHECK(inv.slot(1).id == S && inv.slot(1).count == 12 && inv.offhand().empty());
    // Swapping two empty stacks reports nothing; the hotbar and offhand indices hold.
    inv.selected = 2;
    CHECK(!inv.swapSelectedWithOffhand());
    CHECK(inv.count(S) == 12 && inv.count(D) == 3);
    CHECK(Inventory::ARMOR_BASE == 36 && Inventory::OFFHAND == 40);
    CHECK(ItemRegistry::get(S).maxStack == 4096);

    ItemStack cur(S, 6);
    ItemStack slot(S, 4);
    InvOps::placeAll(slot, cur);
    CHECK(slot.count == 10 && cur.empty());
    // Only 4 of the 10 fit, and 6 stay on the cursor. A full slot takes nothing from either call.
    slot = ItemStack(S, 4092);
    cur = ItemStack(S, 10);
    InvOps::placeAll(slot, cur);
    CHECK(slot.count == 4096 && cur.count == 6);
    CHECK(InvOps::maxStackOf(S) == 4096);
    slot = ItemStack(S, 4096);
    cur = ItemStack(S, 3);
    InvOps::placeOne(slot, cur);
    InvOps::placeAll(slot, cur);
    CHECK(slot.count == 4096 && cur.count == 3);

    cur = ItemStack(S, 1);
    ItemStack a(S, 10);
    ItemStack b(S, 5);
    ItemStack c;
    // 1 + 10 + 5 = 16; the empty stack in the list is harmless.
    InvOps::collect(cur, {&a, &b, &c});
    CHECK(cur.count == 16 && a.empty() && b.empty());
    // The cursor has room for 4095, all taken from the first stack, which keeps 1. The second is
    // not touched.
    cur = ItemStack(S, 1);
    a = ItemStack(S, 4096);
    b = ItemStack(S, 4096);
    InvOps::collect(cur, {&a, &b});
    CHECK(cur.count == 4096 && a.count == 1 && b.count == 4096);

    // The partial stack takes 4 and the empty one the remaining 16.
    ItemStack from(S, 20);
    ItemStack d1(S, 4092);
    ItemStack d0;
    InvOps::moveInto(from, {&d1, &d0});
    CHECK(d1.count == 4096 && d0.count == 16 && from.empty());

    a = ItemStack();
    b = ItemStack();
    c = ItemStack();
    // With true the stack is shared evenly: 7 over 3 gives 2 each and leaves 1. With false each
    // slot gets one, so 5 leaves 2.
    cur = ItemStack(S, 7);
    InvOps::distribute(cur, {&a, &b, &c}, true);
    CHECK(a.count == 2 && b.count == 2 && c.count == 2 && cur.count == 1);
    a = ItemStack();
    b = ItemStack();
    c = ItemStack();
    cur = ItemStack(S, 5);
    InvOps::distribute(cur, {&a, &b, &c}, false);
    CHECK(a.count == 1 && b.count == 1 && c.count == 1 && cur.count == 2);

    // The booty slot lies outside the armour and offhand slots and is not included in count, yet
    // clearAll empties it.
    Inventory fresh;
    CHECK(fresh.booty().empty() && fresh.slot(Inventory::ARMOR_BASE).empty());
    fresh.booty() = ItemStack(items::WobbleToy, 1);
    CHECK(fresh.wearingBooty());
    CHECK(fresh.booty().id == items::WobbleToy);
    CHECK(fresh.slot(Inventory::ARMOR_BASE).empty() && fresh.slot(Inventory::OFFHAND).empty() &&
          fresh.count(items::WobbleToy) == 0);
    fresh.clearAll();
    CHECK(fresh.booty().empty() && !fresh.wearingBooty());
}

} // namespace tevak2
