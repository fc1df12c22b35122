/*
 * Checks the text rows mobInspectorLines builds from a hand-made Entity, first in the client form
 * and then in the host form. Client rows are compared by index, so their order is held. Host rows
 * are looked up by their whole text, so their order is left open.
 */
#include "session/hud/MobInspector.h"

#include "block/EntityType.h"
#include "entity/Entity.h"
#include "entity/EntityKinds.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tevak2;

namespace {

// Exact match, spacing included: a row that only contains the text counts as missing.
bool inspectorHas(const std::vector<std::string>& rows, const std::string& row)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

} // namespace

TEST(MobInspector, AClientSeesOnlyItsSnapshot)
{
    Entity e;
    e.type = EntityType::Cow;
    e.pos = {1.5f, 64.0f, -2.25f};
    const std::vector<std::string> rows = mobInspectorLines(e, true);
    // Stops the test on a wrong count, because rows[3] below would read past the end of a shorter
    // vector.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "POS 1.50 64.00 -2.25   VEL 0.00 0.00 0.00");
    EXPECT_EQ(rows[1], "CLIENT RENDER SNAPSHOT");
    EXPECT_EQ(rows[3], "INSPECT THIS MOB ON THE HOST FOR FULL AI DETAILS");
}

TEST(MobInspector, HostRowsNameTargetPathStateAndFamily)
{
    Entity cow;
    cow.type = EntityType::Cow;
    cow.onGround = true;
    cow.tamed = true;
    cow.familyId = 7;
    cow.steroidStacks = 1;
    std::vector<std::string> rows = mobInspectorLines(cow, false);
    EXPECT_TRUE(inspectorHas(rows, "TARGET WANDER / HOME / FAMILY"));
    EXPECT_TRUE(inspectorHas(rows, "PATH 0 / 0   GOAL NONE   REPATH 0.00"));
    EXPECT_TRUE(inspectorHas(rows, "STATE TAMED GROUND"));
    EXPECT_TRUE(inspectorHas(rows, "LINEAGE STERILE"));
    // Ties the row to isCageableAnimal in both directions, so it must be absent for a kind that is
    // not cageable.
    EXPECT_EQ(isCageableAnimal(cow.type), inspectorHas(rows, "TRAITS EPHEDRINE 100  MANURE 100"));

    Entity z;
    z.type = EntityType::Zombie;
    z.angry = true;
    z.pathGoal = {4, 65, -9};
    z.path.resize(3);
    // The index is printed as stored, not counted from one: index 1 of 3 nodes reads 1 / 3.
    z.pathIndex = 1;
    rows = mobInspectorLines(z, false);
    EXPECT_TRUE(inspectorHas(rows, "TARGET PLAYER / LAST KNOWN POSITION"));
    EXPECT_TRUE(inspectorHas(rows, "PATH 1 / 3   GOAL 4 65 -9   REPATH 0.00"));
    EXPECT_TRUE(inspectorHas(rows, "STATE ANGRY AIR"));
    EXPECT_TRUE(inspectorHas(rows, "FAMILY NONE FOR THIS SPECIES"));
    // The zombie is still angry, yet a loot target gives the item drop row.
    z.lootTargetNetId = 42;
    EXPECT_TRUE(inspectorHas(mobInspectorLines(z, false), "TARGET ITEM DROP #42"));
}
