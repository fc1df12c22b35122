// The level record's per-dimension state put back into a new dimension: which
// saved mobs come back and how, the own-state rule, graves, vaults, and a saved
// level that restores into a dimension created later by the table.

#include "support/Items.h"
#include "support/TempDir.h"

#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "server/DimensionRestore.h"
#include "server/DimensionTable.h"
#include "level/LevelData.h"
#include "level/LevelFile.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

// Hands the caller sole ownership of a new superflat dimension. The tests that loop over cases
// call it once per turn, so no container, grave, mob or vault from an earlier case can be counted
// in a later one.
std::unique_ptr<Dimension> makeDim(DimId id)
{
    return std::make_unique<Dimension>(id, 99u, "", false, GenMode::Superflat, SuperflatConfig{});
}

// Sets only the dimension, kind, health and position; a test that needs more writes the fields
// itself, and the rest keep the defaults of SavedMob. The kind is the raw saved byte and not an
// EntityType, so a table can also hold numbers that name no kind. The fixed position is the one
// WhichSavedMobsComeBack expects back.
LevelData::SavedMob mob(uint8_t type, float health, int32_t dim = 0)
{
    LevelData::SavedMob m;
    m.dim = dim;
    m.type = type;
    m.health = health;
    m.x = 4.5f;
    m.y = 5.0f;
    m.z = -2.5f;
    return m;
}

using test::stackOf;

// Copies the entities out of the live list and then the pending one, so a restored mob is found
// whichever list it waits in. Nothing is filtered or sorted: the tests index the result in the
// order the mobs were saved.
std::vector<Entity> liveOf(const Dimension& d)
{
    std::vector<Entity> out;
    for (const auto* list : {&d.entities->entities(), &d.entities->pending()})
        for (const Entity& e : *list)
            out.push_back(e);
    return out;
}

} // namespace

TEST(DimensionRestore, WhichSavedMobsComeBack)
{
    // Read from the mob table so that the capping case follows a change of the cow's health: a
    // saved maximum plus 50 must come back as the maximum itself.
    const float cowMax = mobDef(EntityType::Cow).maxHealth;
    struct Case {
        const char* what;
        LevelData::SavedMob saved;
        bool back;
        float health;
    };
    // The health column counts only where back is true. The case with no number matters because
    // NaN compares false with everything, so a rule written as "refuse when health is zero or
    // less" would let that mob through.
    const Case cases[] = {
        {"a cow", mob(0, 3.0f), true, 3.0f},
        {"health above the kind's maximum is capped", mob(0, cowMax + 50.0f), true, cowMax},
        {"no health left", mob(0, 0.0f), false, 0.0f},
        {"health below zero", mob(0, -4.0f), false, 0.0f},
        {"health that is not a number", mob(0, std::nanf("")), false, 0.0f},
        {"the boss kind", mob(83, 5.0f), false, 0.0f},
        {"an arrow", mob(29, 5.0f), false, 0.0f},
        {"an orb", mob(34, 5.0f), false, 0.0f},
        {"kind 129", mob(129, 5.0f), false, 0.0f},
        {"kind 136", mob(136, 5.0f), false, 0.0f},
        {"kind 141", mob(141, 5.0f), false, 0.0f},
        {"kind 151", mob(151, 5.0f), false, 0.0f},
        {"kind 153", mob(153, 5.0f), false, 0.0f},
        {"kind 156", mob(156, 5.0f), false, 0.0f},
        {"no such kind", mob(157, 5.0f), false, 0.0f},
        {"another dimension's mob", mob(0, 5.0f, 1), false, 0.0f},
    };
    for (const Case& c : cases) {
        // One dimension and one saved mob per case, so the live count is exactly 1 or 0.
        auto d = makeDim(DimId::Overworld);
        LevelData level;
        level.mobs = {c.saved};
        restoreMobs(level, *d);
        const std::vector<Entity> live = liveOf(*d);
        // Has to be fatal: the checks below read live[0], which does not exist when a mob that
        // should return was refused.
        ASSERT_EQ(live.size(), c.back ? 1u : 0u) << c.what;
        if (c.back) {
            EXPECT_EQ(live[0].health, c.health) << c.what;
            EXPECT_EQ(live[0].pos, glm::vec3(4.5f, 5.0f, -2.5f)) << c.what;
        }
    }
}

TEST(DimensionRestore, SavedValuesAndLeadsComeBack)
{
    auto d = makeDim(DimId::Overworld);
    LevelData level;
    LevelData::SavedMob cow = mob(0, 4.0f);
    // 1 | 128 is 129, bits 0 and 7. The tamed and grandparent checks below each depend on one of
    // the two.
    cow.flags = 1 | 128; // tamed, grandparent
    cow.leashed = true;
    cow.yaw = 33.0f;
    cow.familyId = 44;
    cow.familyGeneration = 3;
    cow.homePos = {1.0f, 2.0f, 3.0f};
    cow.manureTimer = 12.0f;
    // Of three saved stacks one survives: the empty one and the bread with a count of 0 are
    // dropped, so the two apples move up to index 0.
    cow.inventory = {stackOf(items::Apple, 2), ItemStack{}, stackOf(items::Bread, 0)};
    // Kind 16 lies outside the set listed at the end of this test, so the saved lead has to be
    // dropped while the mob itself still comes back.
    LevelData::SavedMob zombie = mob(16, 4.0f);
    zombie.leashed = true; // not a kind that keeps a lead
    level.mobs = {cow, zombie};
    restoreMobs(level, *d);
    const std::vector<Entity> live = liveOf(*d);
    ASSERT_EQ(live.size(), 2u);
    const Entity& c = live[0];
    EXPECT_TRUE(c.tamed);
    EXPECT_TRUE(c.grandparent);
    EXPECT_TRUE(c.leashed);
    EXPECT_EQ(c.yaw, 33.0f);
    EXPECT_EQ(c.familyId, 44u);
    EXPECT_EQ(c.familyGeneration, 3);
    EXPECT_EQ(c.homePos, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(c.manureTimer, 12.0f);
    ASSERT_EQ(c.inventory.size(), 1u) << "only stacks that hold something";
    EXPECT_EQ(c.inventory[0].id, items::Apple);
    EXPECT_FALSE(live[1].leashed);

    // Goes through each kind number up to 156, the last one before 157, which
    // WhichSavedMobsComeBack treats as no such kind. A new kind needs this bound and the list
    // below looked at together.
    for (int t = 0; t <= 156; ++t) {
        const auto k = static_cast<uint8_t>(t);
        // The set is written out again here, apart from the function under test, so a change to
        // either one shows up. Kind 1 is listed through t <= 3, while 4, 5 and 16 fall between the
        // ranges.
        const bool listed = t <= 3 || (t >= 6 && t <= 9) || t == 13 || (t >= 39 && t <= 73) || t == 76 || t == 77 ||
                            t == 97 || t == 99 || t == 113 || (t >= 132 && t <= 135);
        EXPECT_EQ(keepsLeadOnRestore(k), listed) << t;
    }
}

TEST(DimensionRestore, RiderFindsTheNearestCube)
{
    // A dimension where both kinds may live.
    int dim = -1;
    // Takes the lowest dimension that admits both kinds. A fixed one would make the test fail for
    // the wrong reason if the rules on where they may live changed.
    for (int i = 0; i < kDimCount && dim < 0; ++i)
        if (EntityManager::canExistInDimension(EntityType::Secondman, static_cast<DimId>(i)) &&
            EntityManager::canExistInDimension(EntityType::ToskoCube, static_cast<DimId>(i)))
            dim = i;
    // With no such dimension, dim would still be -1, and the casts below would turn that into a
    // meaningless id.
    ASSERT_GE(dim, 0);
    struct Case {
        const char* what;
        float nearX, farX; // cubes along x from the rider at 0
        bool linked;
        int which; // 0 the near cube, 1 the far one
    };
    // The reach includes its end: 4.0 links and 4.5 does not. In the first case the second cube
    // saved, at 1.5, wins over the first at 3.0, so distance decides and not the order in the
    // record.
    const Case cases[] = {
        {"the nearer of two", 3.0f, 1.5f, true, 1},
        {"exactly at reach", 4.0f, 9.0f, true, 0},
        {"none within reach", 4.5f, 9.0f, false, 0},
    };
    for (const Case& c : cases) {
        auto d = makeDim(static_cast<DimId>(dim));
        LevelData level;
        LevelData::SavedMob rider = mob(22, 5.0f, dim);
        rider.x = 0.0f;
        rider.flags = 16;
        LevelData::SavedMob a = mob(6, 5.0f, dim);
        a.x = c.nearX;
        // Rider and cubes share y and z, so the distance between them is the difference in x
        // alone.
        a.y = rider.y;
        LevelData::SavedMob b = a;
        b.x = c.farX;
        // When the rider's entry is read, neither cube has been restored yet, so the link can only
        // be found once the cubes exist too.
        level.mobs = {rider, a, b}; // the rider before its cube
        restoreMobs(level, *d);
        const std::vector<Entity> live = liveOf(*d);
        ASSERT_EQ(live.size(), 3u) << c.what;
        // live holds the rider and then the two cubes in saved order, so the expected cube is at 1
        // + which: index 2 in the first case. A rider without a cube in reach must keep 0.
        const uint32_t expected = c.linked ? live[1 + c.which].netId : 0u;
        EXPECT_EQ(live[0].vehicleNetId, expected) << c.what;
    }
}

// Restores one record twice, into a dimension that brought its own state and into one that did
// not. With the flag set, the chest, grave, mob and vault in the record are passed over; pollution
// is taken from the record either way.
TEST(DimensionRestore, OwnStateKeepsAllButPollution)
{
    LevelData level;
    level.chests.push_back({0, 1, 2, 3, {}});
    level.graves.push_back({0, 4, 5, 6, {stackOf(items::Apple, 1)}});
    level.pollution.push_back({0, 2, -3, 50});
    level.automationVaults.push_back({0, 7, 8, 9, {{items::Diamond, 3}}});
    level.mobs.push_back(mob(0, 5.0f));
    // Both turns read the same level, so the restore must leave the record as it found it.
    for (const bool own : {false, true}) {
        auto d = makeDim(DimId::Overworld);
        d->jorvStateRestored = own;
        d->pollution.setPoints({9, 9}, 7); // cleared by the restore in both cases
        restoreDimensionState(level, *d);
        EXPECT_EQ(d->containers.get({1, 2, 3}) != nullptr, !own);
        EXPECT_EQ(d->graves.exists({4, 5, 6}), !own);
        EXPECT_EQ(liveOf(*d).size(), own ? 0u : 1u);
        int vaults = 0;
        d->automationVaults.forEach([&](const glm::ivec3&, const auto&) { ++vaults; });
        EXPECT_EQ(vaults, own ? 0 : 1);
        EXPECT_EQ(d->pollution.points({2, -3}), 50);
        EXPECT_EQ(d->pollution.points({9, 9}), 0);
    }
}

TEST(DimensionRestore, ContainersAndGravesRestoreOnTheirOwn)
{
    LevelData level;
    level.chests.push_back({0, 1, 2, 3, {}});
    level.chests.back().slots[4] = stackOf(items::Apple, 2);
    // It has the same coordinates as the chest above but no apples. If the dimension were ignored,
    // this later, empty chest could replace the one checked below.
    level.chests.push_back({4, 1, 2, 3, {}}); // another dimension's
    level.graves.push_back({0, 4, 5, 6, {stackOf(items::Bread, 1)}});
    auto d = makeDim(DimId::Overworld);
    restoreContainers(level, *d);
    const ContainerStore::Slots* chest = d->containers.get({1, 2, 3});
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ((*chest)[4].id, items::Apple);
    EXPECT_FALSE(d->graves.exists({4, 5, 6})) << "graves are their own step";
    restoreGraves(level, *d);
    EXPECT_TRUE(d->graves.exists({4, 5, 6}));
}

TEST(DimensionRestore, GravesAndVaultsKeepOnlyWhatHoldsSomething)
{
    auto d = makeDim(DimId::Overworld);
    d->automationVaults.setEntries({0, 0, 0}, {{items::Apple, 1}}); // gone: the store starts empty
    LevelData level;
    // An empty stack and a count of 0 both hold nothing, so after filtering no stack is left and
    // no grave may be made.
    level.graves.push_back({0, 1, 1, 1, {ItemStack{}, stackOf(items::Apple, 0)}});
    level.graves.push_back({0, 2, 2, 2, {ItemStack{}, stackOf(items::Bread, 3)}});
    const uint64_t huge = std::numeric_limits<uint64_t>::max();
    // Two of four entries survive: the one without an item and the one with a count of 0 go. The
    // record counts in unsigned 64 bits and the store in signed, so the largest saved count must
    // be held at the signed maximum; converted directly it would turn into -1.
    level.automationVaults.push_back(
        {0, 5, 6, 7, {{ITEM_NONE, 9}, {items::Diamond, 0}, {items::IronIngot, huge}, {items::Apple, 4}}});
    LevelData::SavedMachineControl first, second, other;
    first.hubX = 5, first.hubY = 6, first.hubZ = 7, first.name = "one", first.flags = 5;
    other.hubX = 1, other.name = "elsewhere";
    second = first;
    second.name = "two";
    level.machineControls = {first, other, second};
    // This copy of "one" comes last and names the same hub and machine, so if its dimension were
    // ignored it would win over "two" below.
    level.machineControls.push_back(first);
    level.machineControls.back().dim = 3; // another dimension's
    restoreDimensionState(level, *d);

    EXPECT_FALSE(d->graves.exists({1, 1, 1})) << "nothing left in it";
    const std::vector<ItemStack>* grave = d->graves.get({2, 2, 2});
    ASSERT_NE(grave, nullptr);
    ASSERT_EQ(grave->size(), 1u);
    EXPECT_EQ((*grave)[0].id, items::Bread);

    std::vector<AutomationVaultStore::Entry> entries;
    int vaults = 0;
    // Hubs with orders but no items keep a vault of their own; count the stocked ones.
    d->automationVaults.forEach([&](const glm::ivec3&, const std::vector<AutomationVaultStore::Entry>& e) {
        if (e.empty())
            return;
        ++vaults;
        entries = e;
    });
    EXPECT_EQ(vaults, 1);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].item, items::IronIngot);
    EXPECT_EQ(entries[0].count, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(entries[1].count, 4);
    // Both saved orders name the same machine: a hub keeps one order per
    // machine, the later one.
    const auto orders = d->automationVaults.controls({5, 6, 7});
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].name, "two");
    // second copied the flags of first. 5 is 1 + 4, so bits 0 and 2 are set and bit 1 is clear,
    // which comes back as configured and repeating but not active.
    EXPECT_TRUE(orders[0].configured && !orders[0].active && orders[0].repeating);
    // other sets only hubX, so its hub is at (1, 0, 0). It holds an order and no items, which is
    // why the count of stocked vaults above leaves it out.
    EXPECT_EQ(d->automationVaults.controls({1, 0, 0}).size(), 1u);
}

// A level written to disk and read back restores into the Inferno when the
// table first creates it with the restore flag, and only then.
TEST(DimensionRestore, SavedLevelRestoresIntoADimensionCreatedLater)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_dimrestore");
    LevelData saved;
    LevelData::Chest chest{1, 10, 40, -3, {}};
    chest.slots[4] = stackOf(items::Diamond, 6);
    // The first number of each entry is its dimension: 1 for the Inferno here, 0 for the
    // overworld. Only the entries with 1 may reach the Inferno created below.
    saved.chests = {chest, LevelData::Chest{0, 1, 1, 1, {}}};
    saved.pollution = {{1, 0, 0, 30}};
    LevelData::SavedMob pig = mob(1, 2.0f, 1);
    saved.mobs = {pig};
    ASSERT_TRUE(saveLevel((dir / "level.dat").string(), saved));

    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    ASSERT_TRUE(loadLevel((dir / "level.dat").string(), level));
    SuperflatConfig flat;
    DimensionTable t{slots, runs, level, 7u, (dir / "world").string(), GenMode::Overworld, flat, DimId::Overworld,
                     false, {}, {}};
    // Looks the new dimension up in slots, so it may run only once the slot is filled. It holds
    // level and slots by reference, and both must outlive the last use of the table.
    t.restore = [&](DimId id) { restoreDimensionState(level, *slots[static_cast<size_t>(id)]); };

    Dimension* inferno = getOrCreateDimension(t, DimId::Inferno, true);
    const ContainerStore::Slots* back = inferno->containers.get({10, 40, -3});
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE((*back)[4] == stackOf(items::Diamond, 6));
    EXPECT_EQ(inferno->containers.get({1, 1, 1}), nullptr) << "the overworld's chest stays in the record";
    EXPECT_EQ(inferno->pollution.points({0, 0}), 30);
    // Asks the rule itself where a pig may live, so the expected count follows that rule instead
    // of fixing an answer here.
    const bool pigsInInferno = EntityManager::canExistInDimension(EntityType::Pig, DimId::Inferno);
    EXPECT_EQ(liveOf(*inferno).size(), pigsInInferno ? 1u : 0u);

    Dimension* second = getOrCreateDimension(t, DimId::Second, false);
    EXPECT_EQ(second->pollution.points({0, 0}), 0);
    EXPECT_EQ(level.chests.size(), 2u) << "the record keeps every entry for later";
    fs::remove_all(dir);
}
