/*
 * Checks campfire cooking and its recipe lookups against plain item slot arrays, without a world.
 * Food goes in through addFood, and tickCooking then advances it by a number of seconds and
 * returns the items that finished. Progress is kept in the same slot array as the food, so the
 * array carries the whole state from one call to the next. The block and crafting tables are set
 * up before the lookups.
 */
#include "block/BlockRegistry.h"
#include "crafting/Crafting.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/machines/Campfire.h"

#include <array>

namespace tevak2 {

void testCampfireCooking()
{
    selftest::describe("campfire cooking");
    BlockRegistry::init();
    Crafting::init();
    CHECK(Campfire::isCampfireBlock(BlockId::Campfire));
    CHECK(Campfire::isCampfireBlock(BlockId::CampfireLit));
    CHECK(!Campfire::isCampfireBlock(BlockId::Furnace));
    CHECK(Campfire::isSpawnAnchor(BlockId::CampfireLit));
    CHECK(!Campfire::isSpawnAnchor(BlockId::Campfire));
    CHECK(Campfire::cookResult(items::RawFish) == (ItemId)items::CookedFish);
    CHECK(Campfire::cookResult(items::RawBeef) == (ItemId)items::CookedBeef);
    CHECK(Campfire::cookResult(items::RawPorkchop) == (ItemId)items::CookedPorkchop);
    CHECK(Campfire::cookResult(items::GubbyMeat) == (ItemId)items::CookedGubbyMeat);
    CHECK(Campfire::cookResult(items::Ephedrine) == (ItemId)items::Amphetamine);
    CHECK(Campfire::cookResult(items::Apple) == ITEM_NONE);
    // Distilling and smelting are separate lookups: the same input has a distilling result but no
    // smelting result.
    CHECK(Crafting::getDistillResult(items::EphedrineInfusedAnimalUrine) == (ItemId)items::Ephedrine);
    CHECK(Crafting::getDistillResult(items::Ephedrine) == ITEM_NONE);
    CHECK(Crafting::getSmeltResult(items::EphedrineInfusedAnimalUrine) == ITEM_NONE);

    std::array<ItemStack, 27> slots{};
    CHECK(Campfire::addFood(slots, items::RawBeef));
    CHECK(slots[Campfire::kFoodSlotBase].id == (ItemId)items::RawBeef);
    CHECK(slots[Campfire::kFoodSlotBase].count == 1);
    CHECK(Campfire::hasFood(slots));
    const std::vector<ItemId> early = Campfire::tickCooking(slots, 9);
    CHECK(early.empty());
    // Elapsed seconds are stored as the stack count of a progress slot. Nine seconds leave the
    // count one short of kCookSeconds, so nothing is returned yet.
    CHECK(slots[Campfire::kProgressSlotBase].count == Campfire::kCookSeconds - 1);
    const std::vector<ItemId> cooked = Campfire::tickCooking(slots, 1);
    CHECK(cooked.size() == 1 && cooked[0] == (ItemId)items::CookedBeef);
    // Finishing must clear both the food slot and its progress; a leftover count would give the
    // next food in that slot a head start.
    CHECK(slots[Campfire::kFoodSlotBase].empty());
    CHECK(slots[Campfire::kProgressSlotBase].empty());

    std::array<ItemStack, 27> full{};
    CHECK(Campfire::addFood(full, items::RawFish));
    CHECK(Campfire::addFood(full, items::RawFish));
    CHECK(Campfire::addFood(full, items::RawFish));
    CHECK(Campfire::addFood(full, items::RawFish));
    // Four pieces fill the fire even though the array has 27 slots, so the fifth is refused.
    CHECK(!Campfire::addFood(full, items::RawFish));

    std::array<ItemStack, 27> chemistry{};
    CHECK(Campfire::addFood(chemistry, items::Ephedrine));
    // One call of ten seconds must finish the food just as nine plus one did above.
    const std::vector<ItemId> amphetamine = Campfire::tickCooking(chemistry, 10);
    CHECK(amphetamine.size() == 1 && amphetamine[0] == (ItemId)items::Amphetamine);
}

} // namespace tevak2
