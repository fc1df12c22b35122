/*
 * Runs the foundry's tick on plain arrays of 27 slots and checks what it takes and gives. Slots 0
 * and 1 hold the inputs, slot 2 the product, slot 3 the fuel item, and the count in slot 26 is the
 * fuel store. A bucket of fuel adds 20 to the store, and each product takes 40 ticks and one unit.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/machines/MetalFoundry.h"

#include <array>

namespace tevak2 {

namespace {

ItemStack foundryStack(ItemId id, int count) { return ItemStack(id, count); }


} // namespace

void testMetalFoundry()
{
    selftest::describe("Metal Foundry");
    BlockRegistry::init();
    ItemRegistry::init();
    std::array<ItemStack, 27> s{};
    s[0] = foundryStack(559, 2);
    s[1] = foundryStack(560, 2);
    s[3] = foundryStack(574, 1);
    // The first 39 ticks return false; the fortieth returns true and delivers the ingot.
    for (int t = 0; t < 39; ++t)
        CHECK(!MetalFoundry::tick(s));
    CHECK(s[26].count==20);
    CHECK(s[3].id==items::Bucket);
    CHECK(s[2].empty());
    CHECK(MetalFoundry::tick(s));
    CHECK(s[2].id==items::MagneticDilbyIngot&&s[2].count==1);
    CHECK(s[26].count==19);
    CHECK(s[0].count==1&&s[1].count==1);
    for (int t = 0; t < 40; ++t)
        MetalFoundry::tick(s);
    CHECK(s[2].count==2&&s[26].count==18&&s[0].empty()&&s[1].empty());

    std::array<ItemStack, 27> capped{};
    capped[3] = foundryStack(574, 1);
    // At a count of 100 the store takes no more, so the bucket must stay full.
    capped[26] = foundryStack(1, 100);
    MetalFoundry::tick(capped);
    CHECK(capped[26].count==100&&capped[3].id==items::LavaBucket);

    std::array<ItemStack, 27> steel{};
    steel[0] = foundryStack(449, 8);
    steel[1] = foundryStack(451, 2);
    steel[3] = foundryStack(574, 1);
    for (int t = 0; t < 40; ++t)
        MetalFoundry::tick(steel);
    CHECK(steel[2].id==items::SteelIngot&&steel[2].count==1);
    // One ingot uses four of slot 0 and one of slot 1, so 8 and 2 become 4 and 1.
    CHECK(steel[0].count==4&&steel[1].count==1);

}

} // namespace tevak2
