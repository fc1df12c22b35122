// A mob saved while on a lead comes back on it only when it is a kind a lead
// can hold; any other kind loads free, so an old save cannot tie up a mob that
// the lead rules would never let the player attach.

#include "block/EntityType.h"
#include "entity/EntityKinds.h"
#include "level/SavedMobRecord.h"

#include <gtest/gtest.h>

#include <set>

using namespace tevak2;

TEST(SavedMobLead, OnlyTheLeashableKindsComeBackOnTheirLead)
{
    std::set<int> leashable{0, 1, 2, 3, 6, 7, 8, 9, 13, 76, 77, 97, 99, 113, 132, 133, 134, 135};
    for (int t = 39; t <= 73; ++t)
        leashable.insert(t);
    for (int t = 0; t <= 255; ++t) {
        const bool expected = leashable.count(t) != 0;
        EXPECT_EQ(keepsLeadOnRestore(static_cast<uint8_t>(t)), expected) << "type " << t;
        // 25 is a retired kind that reads the tosko cube's row.
        if (t < 157 && t != 25)
            EXPECT_EQ(isLeashableAnimal(static_cast<EntityType>(t)), expected) << "type " << t;
    }
}
