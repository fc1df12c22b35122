// Chest loot rolled from a kind and a seed: the same chest every time, only the
// kind's own items in their count ranges, the fixed-slot kinds' layouts, the
// elemental dungeon chests, the Zodazed school lockers and the treasure lists.

#include "block/BlockId.h"
#include "block/ItemRegistry.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootRows.h"
#include "world/structures/LootTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tevak2;

namespace {

// Counts stacks, not distinct items: two stacks of bread in different slots count as two.
int filledSlots(const LootTable::Chest& c)
{
    int n = 0;
    for (const ItemStack& s : c)
        n += s.empty() ? 0 : 1;
    return n;
}

// An empty stack is skipped before its id is looked at, so an id left in an empty slot is no
// match.
bool holdsItem(const LootTable::Chest& c, ItemId id)
{
    for (const ItemStack& s : c)
        if (!s.empty() && s.id == id)
            return true;
    return false;
}

// Every stack a roll places: only id and count set, the rest default.
bool plainStacks(const LootTable::Chest& c)
{
    // Each stack is compared with a default one that has received only its id and count, so a
    // difference in another compared field shows up. An empty slot is held to the untouched
    // default.
    for (const ItemStack& s : c) {
        ItemStack bare;
        if (!s.empty()) {
            bare.id = s.id;
            bare.count = s.count;
        }
        if (!(s == bare))
            return false;
    }
    return true;
}

// What the table test needs to know about a kind beyond its rows.
struct LootExtraRule {
    LootKind kind;
    std::map<ItemId, std::pair<int, int>> extras; // item -> count range of its guaranteed stack
    // Number of guaranteed stacks. It must agree with the size of extras, since it goes into the
    // cap on filled slots.
    int extraCount;
    // Upper limit for the picks from the table. A steel mill chest may fill at most 2 extras + 9
    // picks + 1 bonus = 12 slots.
    int maxPicks;
};

// The guaranteed stacks of the table kinds that have them and the most picks.
const LootExtraRule kLootExtraRules[] = {
    {LootKind::SteelMillChest, {{items::FireAnt, {1, 1}}, {itemOfBlock(BlockId::InfernoBrick), {4, 4}}}, 2, 9},
    {LootKind::FarmersMarketChest, {{items::SweetPotatoSeeds, {1, 3}}, {items::GarlicSeeds, {1, 2}}}, 2, 8},
    {LootKind::StrongholdChest, {{items::EyeOfTheSecond, {1, 3}}, {items::SecondPearl, {3, 7}}}, 2, 12},
    {LootKind::SecondVaultChest, {{items::RoyalSecondRelic, {1, 1}}, {items::SecondCompass, {1, 1}}}, 2, 16},
    {LootKind::BisonStadiumChest, {{items::CoffeeCup, {2, 2}}, {items::Book, {1, 1}}}, 2, 8},
    {LootKind::DungeonChest, {}, 0, 8},
    {LootKind::JadeCityChest, {}, 0, 10},
    {LootKind::CloudRuinChest, {}, 0, 8},
};

} // namespace

TEST(LootRolls, SameKindAndSeedGiveTheSameChestAndNeighboursDiffer)
{
    // Starts at 1 because kind 0 gives an empty chest, which would fail the check for at least one
    // filled slot.
    for (int k = 1; k < kLootKindCount; ++k) {
        const auto kind = static_cast<LootKind>(k);
        int differing = 0;
        for (uint32_t seed : {1u, 77u, 0xDEADBEEFu, 123456789u}) {
            const LootTable::Chest a = LootTable::roll(kind, seed);
            EXPECT_EQ(a, LootTable::roll(kind, seed)) << "kind " << k;
            EXPECT_GE(filledSlots(a), 1) << "kind " << k << " seed " << seed;
            EXPECT_TRUE(plainStacks(a)) << "kind " << k;
            differing += a == LootTable::roll(kind, seed + 1) ? 0 : 1;
        }
        // A data center chest is fixed but for its bonus.
        if (kind != LootKind::DataCenterChest) {
            // Three of the four seed pairs must differ, which leaves room for one pair of
            // neighbours that happen to roll alike.
            EXPECT_GE(differing, 3) << "kind " << k << ": a seed one apart gives another chest";
        }
    }
}

TEST(LootRolls, KindsOutsideTheVocabularyAreEmpty)
{
    for (uint8_t k : {0, 33, 200, 255})
        EXPECT_EQ(filledSlots(LootTable::roll(static_cast<LootKind>(k), 99)), 0) << int(k);
    // Element 10 is left out on purpose, as it is the rainbow dungeon and does roll a chest. The
    // first index past it is 11.
    for (int32_t e : {11, -1, 1000})
        EXPECT_EQ(filledSlots(LootTable::rollDungeonElement(e, 99)), 0) << e;
}

TEST(LootRolls, TableKindsHoldOnlyTheirRowsExtrasAndTheBonus)
{
    for (const LootExtraRule& rule : kLootExtraRules) {
        const LootRows table = kindLootRows(rule.kind);
        ASSERT_GT(table.count, 0u);
        for (uint32_t seed = 0; seed < 300; ++seed) {
            const LootTable::Chest c = LootTable::roll(rule.kind, seed * 2654435761u);
            // A cap and not an exact number, because a pick that lands on a full slot is lost. The
            // final 1 is the bonus stack.
            EXPECT_LE(filledSlots(c), rule.extraCount + rule.maxPicks + 1);
            std::map<ItemId, int> extrasSeen;
            for (const ItemStack& s : c) {
                if (s.empty())
                    continue;
                // Chicken stars in stacks of 2 to 6 are the bonus and are allowed whatever the
                // table holds.
                bool fits = s.id == items::ChickenStar && s.count >= 2 && s.count <= 6;
                for (size_t i = 0; i < table.count; ++i)
                    fits = fits || (table.rows[i].item == s.id && s.count >= table.rows[i].minCount &&
                                    s.count <= table.rows[i].maxCount);
                // Extras have ranges of their own, which can differ from the item's table row. In
                // a stronghold chest the table gives 2 to 6 second pearls and the extra 3 to 7: a
                // stack of 7 fits only as the extra, a stack of 2 only as a pick.
                if (auto it = rule.extras.find(s.id); it != rule.extras.end())
                    if (s.count >= it->second.first && s.count <= it->second.second) {
                        fits = true;
                        ++extrasSeen[s.id];
                    }
                EXPECT_TRUE(fits) << "kind " << int(rule.kind) << " item " << s.id << " x" << s.count;
            }
            // At least one and not exactly one, since a table pick of the same item may also fall
            // within the extra's range.
            for (const auto& [item, range] : rule.extras)
                EXPECT_GE(extrasSeen[item], 1) << "kind " << int(rule.kind) << " lacks its extra " << item;
        }
    }
}

TEST(LootRolls, ASeedEqualToTheStreamSaltStillRollsAWholeChest)
{
    // A stream left at zero would draw zeros forever: one stack in slot 0 and
    // every later pick lost on that full slot.
    const LootTable::Chest c = LootTable::roll(LootKind::DungeonChest, 0x00100712u);
    int nonBonus = 0;
    // Chicken stars are left out because the single stack of a stuck stream plus a bonus would
    // also make two.
    for (const ItemStack& s : c)
        nonBonus += !s.empty() && s.id != items::ChickenStar ? 1 : 0;
    EXPECT_GE(nonBonus, 2);
    EXPECT_GE(filledSlots(LootTable::roll(LootKind::FirehouseChest, 0xF12E405Eu)), 1);
}

TEST(LootRolls, FixedSlotKindsKeepTheirLayout)
{
    int bonusSeen = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        const LootTable::Chest data = LootTable::roll(LootKind::DataCenterChest, seed);
        // Compares the whole stack, so the count must be exactly one. The only other stack allowed
        // is the bonus, which makes a chest with two filled slots a chest with a bonus.
        EXPECT_EQ(data[13], ItemStack(items::Clampy, 1));
        EXPECT_LE(filledSlots(data), 2);
        bonusSeen += filledSlots(data) == 2 ? 1 : 0;

        const LootTable::Chest fire = LootTable::roll(LootKind::FirehouseChest, seed);
        EXPECT_EQ(fire[13].id, items::SmokedBrisket);
        EXPECT_TRUE(fire[13].count >= 2 && fire[13].count <= 4);

        const LootTable::Chest locker = LootTable::roll(LootKind::ZodazedLocker, seed);
        // Lockers get no bonus, unlike the data center chests above.
        EXPECT_FALSE(holdsItem(locker, items::ChickenStar));
        EXPECT_EQ(locker[4].id, items::IronIngot);
        EXPECT_EQ(locker[11].id, items::Bread);
        EXPECT_EQ(locker[15].id, items::LapisDust);
        EXPECT_EQ(locker[22].id, itemOfBlock(BlockId::ZodazedFall));
        EXPECT_TRUE(locker[22].count >= 4 && locker[22].count <= 8);

        const LootTable::Chest fortress = LootTable::roll(LootKind::ZodazedFortress, seed);
        EXPECT_TRUE(fortress[24].id == items::Diamond || fortress[24].id == items::GoldIngot);
        EXPECT_EQ(LootTable::roll(LootKind::BoymoderShrineChest, seed)[13],
                  ItemStack(items::HomeroomRaidActivator, 1));
    }
    // About 35 in 100 chests carry the bonus.
    EXPECT_GT(bonusSeen, 100);
    // Of 400 chests about 140 should have the bonus, with a standard deviation near 9.5. The two
    // limits therefore lie about four deviations away on either side.
    EXPECT_LT(bonusSeen, 180);
}

TEST(LootRolls, RainbowDungeonChestsRollOneOfTheTenElements)
{
    for (uint32_t seed : {0u, 5u, 0xA11E10u, 987654321u, 0xFFFFFFFFu}) {
        // Repeats the expected choice of element. Seed 0 leaves 0x00A11E10, which is 10558992, so
        // element 2; seed 5 gives 10558997, so element 7. The remainder is taken while the value
        // is unsigned, so it cannot be negative. The chest is then rolled with the unchanged seed.
        const int element = static_cast<int>((seed ^ (seed >> 16) ^ 0x00A11E10u) % 10);
        EXPECT_EQ(LootTable::rollDungeonElement(10, seed), LootTable::rollDungeonElement(element, seed)) << seed;
    }
    for (int e = 0; e < 10; ++e) {
        const LootRows rows = elementLootRows(e);
        ASSERT_EQ(rows.count, 8u);
        // Everything an element chest may hold: the bonus, the element's heart tool and, added
        // below, its eight rows. Only ids are checked here, not counts.
        std::set<ItemId> allowed{items::ChickenStar, elementDungeonTool(e)};
        for (size_t i = 0; i < rows.count; ++i)
            allowed.insert(rows.rows[i].item);
        for (uint32_t seed = 0; seed < 40; ++seed) {
            const LootTable::Chest c = LootTable::rollDungeonElement(e, seed * 7919u);
            EXPECT_GE(filledSlots(c), 1);
            EXPECT_LE(filledSlots(c), 10);
            for (const ItemStack& s : c)
                EXPECT_TRUE(s.empty() || allowed.count(s.id) == 1) << "element " << e << " item " << s.id;
        }
    }
}

TEST(LootRolls, ChickenStarTreasureByTier)
{
    const std::vector<ItemStack> tier0 = LootTable::chickenStarsTreasure(0);
    ASSERT_EQ(tier0.size(), 3u);
    EXPECT_EQ(tier0[0], ItemStack(items::CloudGlider, 4));
    EXPECT_EQ(tier0[2], ItemStack(items::ChickenStar, 4));
    EXPECT_EQ(LootTable::chickenStarsTreasure(1)[1], ItemStack(items::AzuriteGemstone, 10));
    // Tier 3 repeats the tier 2 list; from 4 upwards nothing is given, as the loop below checks.
    EXPECT_EQ(LootTable::chickenStarsTreasure(3), LootTable::chickenStarsTreasure(2));
    EXPECT_EQ(LootTable::chickenStarsTreasure(2).size(), 4u);
    for (uint8_t claimed : {4, 5, 7, 0xFF})
        EXPECT_TRUE(LootTable::chickenStarsTreasure(claimed).empty()) << int(claimed);
}

TEST(LootRolls, ZodazedSchoolLockerRows)
{
    SuperflatConfig flat;
    WorldGen gen(4242u, GenMode::Zodazed, flat);
    int cx = 0, cz = 0;
    bool found = false;
    // Probes up to 64 places along z = 0, 64 blocks apart, and stops at the first school so that
    // cx and cz keep its centre.
    for (int x = 0; x < 4096 && !found; x += 64)
        found = gen.zodazedSchoolCenterAt(x, 0, cx, cz);
    // Without a centre the offsets below would be measured from a meaningless point, so the test
    // stops here.
    ASSERT_TRUE(found);
    struct LockerCase {
        // dx and dz are offsets from the school's centre, while y is an absolute height.
        int dx, y, dz;
        uint8_t state;
        bool natural;
    };
    // With state 0 the position decides: offsets 3, 6, 24 and -18 pass at dz 3 or -3 and height 63
    // or 64, while 2 and 7 fall between lockers and 42 lies too far out. State bits override the
    // position: 0x80 makes even a far-off block natural, 0x40 makes a well-placed one not natural,
    // and with both set 0x40 wins.
    const LockerCase cases[] = {
        {3, 63, 3, 0, true},       {3, 64, -3, 0, true},     {6, 63, 3, 0, true},
        {7, 63, 3, 0, false},      {2, 63, 3, 0, false},     {3, 62, 3, 0, false},
        {3, 65, 3, 0, false},      {3, 63, 2, 0, false},     {3, 63, 4, 0, false},
        {42, 63, 3, 0, false},     {-42, 63, 3, 0, false},   {24, 63, 3, 0, true},
        {-18, 63, -3, 0, true},    {3, 63, 3, 0x40, false},  {0, 10, 0, 0x80, true},
        {0, 10, 0, 0xC0, false},
    };
    for (const LockerCase& c : cases)
        EXPECT_EQ(LootTable::naturalZodazedLocker(gen, {cx + c.dx, c.y, cz + c.dz}, c.state), c.natural)
            << c.dx << "," << c.y << "," << c.dz << " state " << int(c.state);

    // Uses the same world seed and the position of the first accepted case, so only the generator
    // mode can turn the answer to false.
    WorldGen overworld(4242u, GenMode::Overworld, flat);
    EXPECT_FALSE(LootTable::naturalZodazedLocker(overworld, {cx + 3, 63, cz + 3}, 0));
}
