// The mob table's kill drops name real items with rolls that can happen, and
// the look columns the renderer reads.

#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemRegistry.h"
#include "entity/MobData.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace tevak2 {

// Holds the mob table to its promises through mobDef() alone. The first test walks the kinds below
// COUNT and checks their drops against the item registry, so the registries are set up before the
// loop. The second compares the drawing columns of chosen rows with expected values, then gathers
// the tripMorph places to prove that they count up from 0 and follow a fixed order.
TEST(MobTable, EveryDropIsARealItemWithARollThatCanHappen)
{
    BlockRegistry::init();
    ItemRegistry::init();
    int drops = 0;
    for (int k = 0; k < static_cast<int>(EntityType::COUNT); ++k) {
        const MobDef& def = mobDef(static_cast<EntityType>(k));
        for (const MobDef::Drop& d : def.drops) {
            const std::string where = "kind " + std::to_string(k) + " item " + std::to_string(d.id);
            // An ASSERT, because the next line looks the item up by this id; an id past the
            // registry ends the test instead.
            ASSERT_LT(d.id, ItemRegistry::count()) << where;
            const ItemDef& item = ItemRegistry::get(d.id);
            EXPECT_TRUE(item.name != nullptr && item.name[0] != '\0') << where;
            EXPECT_NE(d.id, itemOfBlock(BlockId::Air)) << where;
            EXPECT_LE(0, d.minN) << where;
            EXPECT_LE(d.minN, d.maxN) << where;
            // Together with the two checks above, a drop of 0-2 passes but one of 0-0 fails, since
            // it could never give anything.
            EXPECT_GT(d.maxN, 0) << where;
            EXPECT_GT(d.chance, 0.0f) << where;
            EXPECT_LE(d.chance, 1.0f) << where;
            ++drops;
        }
    }
    // Rows whose drop lists came out empty would go through the loop unchecked, so the tally has
    // to stay above 200.
    EXPECT_GT(drops, 200);
}

TEST(MobTable, LooksOfTheRowsTheRendererReads)
{
    using L = MobLookFlag;
    using E = EntityType;
    struct Case {
        E kind;
        uint32_t flags;
        float lightFloor;
        MobMotion motion;
        uint8_t skin;
    };
    // The last case asks for COUNT itself, one past the last kind, and expects no flags and plain
    // motion.
    const Case cases[] = {
        {E::Cow, L::Grazes, 0.0f, MobMotion::Plain, 0},
        {E::Fowl, L::Grazes | L::Pecks, 0.58f, MobMotion::Plain, 0},
        {E::Rabbit, L::Grazes | L::Hops, 0.0f, MobMotion::Plain, 0},
        {E::Bird, L::Flaps | L::OwnPoses | L::BirdSpecies, 0.0f, MobMotion::Wingbeat, 0},
        {E::EmberMoth, L::Flaps | L::OwnPoses, 0.88f, MobMotion::Flutter, 0},
        {E::Buffalo, L::OwnPoses | L::GrowsWithBox, 0.0f, MobMotion::Charger, 0},
        {E::HomeroomRaider, L::OwnPoses, 0.0f, MobMotion::Plain, 1},
        {E::LegacyOhioMob, L::OwnPoses | L::Sticks, 0.0f, MobMotion::Plain, 0},
        {E::Kith68, L::Frosts, 0.0f, MobMotion::Plain, 0},
        {E::XpOrb, 0, 0.0f, MobMotion::Plain, 0},
        {E::PrimedTnt, L::Loose, 0.0f, MobMotion::Plain, 0},
        {E::CrucibleProp, L::Prop, 0.0f, MobMotion::Plain, 0},
        {E::COUNT, 0, 0.0f, MobMotion::Plain, 0},
    };
    for (const Case& c : cases) {
        const MobDrawing& d = mobDef(c.kind).drawing;
        const int k = static_cast<int>(c.kind);
        EXPECT_EQ(d.flags, c.flags) << k;
        EXPECT_EQ(d.lightFloor, c.lightFloor) << k;
        EXPECT_EQ(d.motion, c.motion) << k;
        EXPECT_EQ(d.skin, c.skin) << k;
    }
    // The trip draws a place at random, so the places run 0.. without a gap or a repeat.
    std::set<int> places;
    int marked = 0;
    for (int k = 0; k < static_cast<int>(E::COUNT); ++k) {
        if (k == static_cast<int>(E::LegacyOhioMob))
            continue;
        const MobDef& def = mobDef(static_cast<E>(k));
        EXPECT_FALSE((def.drawing.flags & L::Loose) != 0 && (def.drawing.flags & L::Prop) != 0) << k;
        if (def.tripMorph >= 0) {
            places.insert(def.tripMorph);
            ++marked;
        }
    }
    // The set swallows repeats while marked counts them, so equal sizes rule out a repeat; a first
    // of 0 and a last of marked - 1 then rule out a gap. Places 0, 1, 3 would give marked 3 but a
    // last of 3, not 2. The ASSERT keeps begin() and rbegin() off an empty set.
    ASSERT_GT(marked, 0);
    EXPECT_EQ(places.size(), static_cast<size_t>(marked));
    EXPECT_EQ(*places.begin(), 0);
    EXPECT_EQ(*places.rbegin(), marked - 1);
    // The trip's kinds, in its order: farm animals, the village pair, then the hostile and odd ones.
    const E order[] = {E::Cow,      E::Pig,      E::Sheep,  E::Chicken,   E::Villager,  E::ToskoCube,
                       E::Zombie,   E::Skeleton, E::Blastling, E::Spider, E::Secondman, E::GurgleToilet};
    ASSERT_EQ(marked, static_cast<int>(std::size(order)));
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(mobDef(order[i]).tripMorph, static_cast<int>(i)) << i;
}

} // namespace tevak2
