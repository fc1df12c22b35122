// The block and item tables against their rows: names in order, the block
// columns, the stack sizes and Jade-native gear, and what each food gives.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "selftest/RegistryFigures.h"

#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// The ids of a list such as "0, 15-16, 25"; a malformed list gives no ids.
std::vector<int> idsOf(const char* list)
{
    // An empty list never enters the loop and gives an empty vector. For "0, 15-16, 25" the passes
    // add 0, then 15 and 16, then 25.
    std::vector<int> ids;
    const char* p = list;
    while (*p != '\0') {
        char* end = nullptr;
        const long first = std::strtol(p, &end, 10);
        // strtol leaves end at its starting point when it finds no number. Without this exit the
        // loop would never move on. Ids gathered earlier are dropped too, so "3, x" gives no ids
        // rather than just 3.
        if (end == p)
            return {};
        long last = first;
        p = end;
        // The second number is read from just past the dash, which keeps strtol from taking the
        // dash as a minus sign. A single id keeps last equal to first, so the loop below adds it
        // once; a range written backwards adds nothing.
        if (*p == '-') {
            last = std::strtol(p + 1, &end, 10);
            p = end;
        }
        for (long id = first; id <= last; ++id)
            ids.push_back(static_cast<int>(id));
        // Commas and spaces are skipped in any mix, so a trailing separator ends the list cleanly
        // instead of counting as malformed.
        while (*p == ',' || *p == ' ')
            ++p;
    }
    return ids;
}

// Splits the text at spaces. Runs of spaces, and spaces at either end, give no empty words, so a
// word's place in the result can serve as an id.
std::vector<std::string> wordsOf(const char* text)
{
    std::vector<std::string> words;
    std::string word;
    // The loop has no end condition because the terminating zero must go through the body as well:
    // it closes the last word, which no space follows.
    for (const char* p = text;; ++p) {
        if (*p == ' ' || *p == '\0') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            if (*p == '\0')
                break;
        } else {
            word += *p;
        }
    }
    return words;
}

// Every id of the list, and only those, has the flag.
template <class Flag>
bool flagHeldBy(const char* list, bool held, Flag flag)
{
    // A bitset makes repeated ids harmless here. A malformed list leaves it empty, and then no
    // block may count as an exception to !held.
    std::bitset<kBlockCount> listed;
    for (const int id : idsOf(list))
        if (id >= 0 && id < kBlockCount)
            listed.set(static_cast<size_t>(id));
    for (int id = 0; id < kBlockCount; ++id)
        if (flag(BlockRegistry::get(static_cast<BlockId>(id))) != (listed.test(static_cast<size_t>(id)) == held)) {
            std::fprintf(stderr, "block %d differs from its row\n", id);
            return false;
        }
    return true;
}

// Every id takes the value of the group that lists it, unlisted ids `rest` (or,
// with no rest, every id must be listed exactly once).
template <class Column>
bool columnMatches(const registryfigures::ValueIds* groups, size_t count, const float* rest, Column column)
{
    // seen counts how many groups name each id, and want holds the value expected of it. Both are
    // filled before the table is read, so the order of the groups doesn't matter unless an id is
    // listed twice, and that fails below.
    std::array<int, kBlockCount> seen{};
    std::array<float, kBlockCount> want{};
    want.fill(rest != nullptr ? *rest : 0.0f);
    for (size_t g = 0; g < count; ++g)
        for (const int id : idsOf(groups[g].ids)) {
            // Unlike flagHeldBy, an id outside the table fails the whole column. This exit and the
            // one for wrong counts print nothing; only a differing value names its block.
            if (id < 0 || id >= kBlockCount)
                return false;
            ++seen[static_cast<size_t>(id)];
            want[static_cast<size_t>(id)] = groups[g].value;
        }
    for (int id = 0; id < kBlockCount; ++id) {
        const size_t i = static_cast<size_t>(id);
        // With a rest value an id may be listed once or not at all. Without one, a count of 0 is a
        // gap and a count of 2 an overlap, and both fail, so a new block must be added to a group.
        if (seen[i] > 1 || (rest == nullptr && seen[i] != 1))
            return false;
        if (std::fabs(column(BlockRegistry::get(static_cast<BlockId>(id))) - want[i]) > 1e-4f) {
            std::fprintf(stderr, "block %d has %g, its row %g\n", id,
                         static_cast<double>(column(BlockRegistry::get(static_cast<BlockId>(id)))),
                         static_cast<double>(want[i]));
            return false;
        }
    }
    return true;
}

} // namespace

// The whole block and item tables against their rows: sizes, names in order,
// and each column of the block table.
TEST(RegistryFigures, TheWholeBlockAndItemTablesAgreeWithTheirRows)
{
    BlockRegistry::init();
    ItemRegistry::init();
    using namespace registryfigures;
    EXPECT_TRUE(kBlockCount == 448);
    EXPECT_TRUE(items::Count == 979);
    const std::vector<std::string> blockNames = wordsOf(kBlockNames);
    EXPECT_TRUE(blockNames.size() == 448);
    int namesAgreeing = 0;
    // Word i must be the name of block i, so a name inserted or dropped in the middle shifts all
    // the later ones. The second bound keeps a list that is too long from reading past the block
    // table; the size check above reports that case.
    for (size_t i = 0; i < blockNames.size() && i < static_cast<size_t>(kBlockCount); ++i)
        namesAgreeing += blockNames[i] == BlockRegistry::get(static_cast<BlockId>(i)).name ? 1 : 0;
    // Matches are counted, so a short list can't pass by running out early: the total must still
    // reach 448.
    EXPECT_TRUE(namesAgreeing == 448);
    const std::vector<std::string> itemNames = wordsOf(kItemNames);
    // Items past the blocks have the ids 448 to 978, which makes 979 - 448 = 531 names. Word 0
    // belongs to id 448.
    EXPECT_TRUE(itemNames.size() == 531);
    int itemsAgreeing = 0;
    for (size_t i = 0; i < itemNames.size(); ++i) {
        const int id = kBlockCount + static_cast<int>(i);
        // The range test comes first, so get is never called with an id past the last item.
        itemsAgreeing += id < items::Count && itemNames[i] == ItemRegistry::get(static_cast<ItemId>(id)).name ? 1 : 0;
    }
    EXPECT_TRUE(itemsAgreeing == 531);

    // Solid, opaque and selectable are listed by their exceptions and so pass false; liquid,
    // replaceable and oriented are listed by their holders and pass true.
    EXPECT_TRUE(flagHeldBy(kNotSolid, false, [](const BlockDef& b) { return b.solid; }));
    EXPECT_TRUE(flagHeldBy(kNotOpaque, false, [](const BlockDef& b) { return b.opaque; }));
    EXPECT_TRUE(flagHeldBy(kLiquid, true, [](const BlockDef& b) { return b.liquid; }));
    EXPECT_TRUE(flagHeldBy(kReplaceable, true, [](const BlockDef& b) { return b.replaceable; }));
    EXPECT_TRUE(flagHeldBy(kNotSelectable, false, [](const BlockDef& b) { return b.selectable; }));
    EXPECT_TRUE(flagHeldBy(kOriented, true, [](const BlockDef& b) { return b.oriented; }));
    // Blocks in no group must have the value 0. Hardness passes nullptr instead, so there each
    // block needs a row of its own.
    const float none = 0.0f;
    EXPECT_TRUE(columnMatches(kLightEmission, kLightEmissionCount, &none,
                              [](const BlockDef& b) { return static_cast<float>(b.lightEmission); }));
    EXPECT_TRUE(columnMatches(kFlammability, kFlammabilityCount, &none,
                              [](const BlockDef& b) { return static_cast<float>(b.flammability); }));
    EXPECT_TRUE(columnMatches(kHardness, kHardnessCount, nullptr, [](const BlockDef& b) { return b.hardness; }));
    EXPECT_TRUE(BlockRegistry::get(BlockId::Obsidian).hardness == 50.0f);
}

// Stacks come in a few sizes, and a tool, weapon, armour piece or heart never
// stacks; only the dungeon-ready gear mines inside a dungeon.
TEST(RegistryFigures, StacksComeInKnownSizesGearNeverStacksAndOnlyDungeonGearIsJadeNative)
{
    BlockRegistry::init();
    ItemRegistry::init();
    bool sizesKnown = true;
    bool singles = true;
    // The scan starts past the blocks, so the items that stand for blocks aren't held to these
    // stack sizes.
    for (int id = kBlockCount; id < ItemRegistry::count(); ++id) {
        const ItemDef& d = ItemRegistry::get(static_cast<ItemId>(id));
        const int m = d.maxStack;
        sizesKnown &= m == 0 || m == 1 || m == 16 || m == 64 || m == 256 || m == 4096;
        // Any one of the three marks an item as gear. The damage limit is strict: an item with
        // exactly 3 isn't gear by damage alone.
        const bool gear = d.tool != ToolType::None || d.armorSlot != 0 || d.attackDamage > 3.0f;
        // This reads as "if gear, then at most 1", so a maxStack of 0 passes as well.
        singles &= !gear || m <= 1;
    }
    EXPECT_TRUE(sizesKnown);
    EXPECT_TRUE(singles);
    // The loop relies on the ten hearts, and likewise the ten geodes, having consecutive ids.
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(ItemRegistry::get(static_cast<ItemId>(items::FireHeart + k)).maxStack == 1);
        EXPECT_TRUE(ItemRegistry::get(static_cast<ItemId>(items::FireGeode + k)).maxStack == 64);
    }
    for (ItemId native : {items::FirePickaxe, items::IceShovel, items::DuskSword, items::FoxbladeSword,
                          items::LunarTrinityGift, items::JadeSpade})
        EXPECT_TRUE(ItemRegistry::get(native).jadeNative);
    // k - 1 runs from 1 to 9, so these are the nine ids right after FirePickaxe, which itself had
    // to be native above.
    for (int k = 2; k <= 10; ++k)
        EXPECT_TRUE(!ItemRegistry::get(static_cast<ItemId>(items::FirePickaxe + k - 1)).jadeNative);
    for (ItemId foreign : {items::FloatiteAxe, items::JorvsPortalGun, items::GoldenHelmet, items::DiamondPickaxe,
                           items::DiamondSword})
        EXPECT_TRUE(!ItemRegistry::get(foreign).jadeNative);
}

// What eating each food gives: hunger, health, saturation and eating time.
TEST(RegistryFigures, EachFoodsHungerHealthSaturationAndEatingTime)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Food {
        int id, food, health;
        float saturation, eatSeconds;
    };
    // The columns are item id, hunger, health, saturation and seconds. Item 705, for example,
    // gives 20 hunger, 20 health and 24 saturation in 0.22 s. Only ids with a row are compared, so
    // a new food needs one to be covered.
    const Food foods[] = {
        {478, 4, 16, 2.4f, 0.4f}, {479, 5, 15, 6.0f, 0.4f}, {489, 4, 16, 0.8f, 0.4f}, {490, 2, 18, 3.2f, 0.4f},
        {512, 2, 18, 1.2f, 0.4f}, {513, 3, 17, 1.8f, 0.4f}, {514, 3, 17, 1.8f, 0.4f}, {515, 6, 14, 9.6f, 0.4f},
        {518, 8, 12, 12.8f, 0.4f}, {519, 8, 12, 12.8f, 0.4f}, {520, 10, 10, 15.0f, 0.4f}, {521, 9, 11, 12.0f, 0.4f},
        {525, 2, 18, 1.2f, 0.4f}, {526, 6, 14, 9.6f, 0.4f}, {529, 3, 17, 3.0f, 0.22f}, {535, 4, 16, 2.4f, 0.4f},
        {540, 4, 0, 2.4f, 0.6f}, {541, 7, 13, 8.4f, 0.4f}, {544, 2, 12, 2.0f, 0.4f}, {545, 4, 20, 7.2f, 0.55f},
        {546, 5, 14, 7.0f, 0.4f}, {554, 3, 8, 3.6f, 0.4f}, {573, 9, 16, 14.0f, 0.4f}, {581, 2, 18, 1.2f, 0.4f},
        {671, 5, 4, 4.8f, 0.45f}, {672, 12, 6, 18.0f, 0.65f}, {687, 5, 1, 6.0f, 0.4f}, {690, 3, 2, 1.2f, 0.75f},
        {692, 0, 0, 0.0f, 0.35f}, {696, 3, 0, 2.0f, 0.45f}, {697, 1, 0, 0.4f, 0.65f}, {700, 5, 2, 5.0f, 0.4f},
        {705, 20, 20, 24.0f, 0.22f}, {707, 5, 4, 6.0f, 0.4f}, {709, 2, 2, 4.0f, 0.35f}, {713, 1, 20, 0.0f, 0.2f},
        {717, 20, 20, 20.0f, 0.55f}, {723, 7, 13, 9.0f, 0.4f}, {724, 8, 12, 11.0f, 0.4f}, {725, 4, 16, 5.0f, 0.4f},
        {734, 10, 5, 14.0f, 0.4f}, {889, 7, 3, 9.0f, 0.55f}, {936, 5, 3, 5.0f, 0.65f}, {958, 6, 2, 7.2f, 0.5f},
    };
    for (const Food& f : foods) {
        const ItemDef& d = ItemRegistry::get(static_cast<ItemId>(f.id));
        // Whole numbers must match exactly; the two floats may differ by less than 0.0001.
        EXPECT_TRUE(d.foodPoints == f.food && d.healthPoints == f.health);
        EXPECT_TRUE(std::fabs(d.saturation - f.saturation) < 1e-4f && std::fabs(d.eatSeconds - f.eatSeconds) < 1e-4f);
    }
}

} // namespace tevak2
