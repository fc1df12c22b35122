/*
 * Writes a pocket's stores, entities and airborne fluid to the state.dat in its folder, then opens
 * that folder again and checks what a second Dimension brings back. Pockets are opened through
 * pocketIn, and each one is destroyed before the next opens on the same folder, so what the later
 * one holds has come from disk. The address decides the outcome: the whole file, or a single
 * parcel in it, may belong to another pocket. Each test works in a temporary folder of its own and
 * removes it at the end.
 */
#include "support/TempDir.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "level/LevelData.h"
#include "entity/EntityManager.h"
#include "world/dynamics/Fluid.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace tevak2;

namespace {

// The address is both the dimension's seed and the input of the genome roll, so the same folder
// and address given twice ask for the same pocket.
std::unique_ptr<Dimension> pocketIn(const std::string& folder, uint32_t address)
{
    const JorvGenome g = jorvGenomeRoll(address, JorvBias{});
    return std::make_unique<Dimension>(DimId::JorvPocket, address, folder, true, GenMode::Overworld,
                                       SuperflatConfig{}, &g);
}

} // namespace

TEST(JorvStateFile, PocketStoresComeBackOnlyForTheirOwnSeed)
{
    BlockRegistry::init();
    ItemRegistry::init();
    namespace fs = std::filesystem;
    const fs::path root = testsupport::freshTempDir("tevak2_jorv_state");
    // The test never makes this folder itself; opening or saving the pocket has to, or the check
    // for state.dat fails.
    const std::string folder = (root / "DIM-JORV-00001234").string();
    const glm::ivec3 chestAt{3, 70, -2}, graveAt{5, 71, 5}, hub{-4, 66, 8}, machine{-5, 66, 8};
    FluidParcel parcel;
    parcel.volume = 4;
    parcel.pos = {1.5f, 90.0f, 2.5f};
    parcel.vel = {0.5f, 2.0f, 0.0f};
    parcel.age = 0.75f;
    {
        auto d = pocketIn(folder, 0x1234u);
        ContainerStore::Slots slots{};
        slots[4] = {static_cast<uint16_t>(BlockId::Dirt), 7};
        d->containers.set(chestAt, slots);
        d->graves.set(graveAt, {{static_cast<uint16_t>(BlockId::Stone), 3}});
        // 40000 is above 32767, so a count squeezed into a signed 16-bit field would not come back
        // whole.
        d->automationVaults.setEntries(hub, {{static_cast<uint16_t>(BlockId::Sand), 40000}});
        d->automationVaults.setOrder(hub, machine, 2, 9, true);
        Entity& cow = d->entities->spawn(EntityType::Cow, {8.5f, 75.0f, 8.5f});
        cow.tamed = true;
        cow.leashed = true;
        cow.inventory = {{static_cast<uint16_t>(BlockId::Gravel), 1}};
        // Spawned only so that the save has a boss to leave out; the count after reopening must be
        // 0.
        d->entities->spawn(EntityType::Zorvek, {9.5f, 75.0f, 9.5f});
        ASSERT_TRUE(d->fluid->launch(parcel, d->fluid->lastTickTime()));
        ASSERT_TRUE(d->saveJorvState());
    }
    ASSERT_TRUE(fs::is_regular_file(folder + "/state.dat"));
    auto back = pocketIn(folder, 0x1234u);
    EXPECT_TRUE(back->jorvStateRestored);
    EXPECT_TRUE(back->flyingFluidRestored);
    const ContainerStore::Slots* chest = back->containers.get(chestAt);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ((*chest)[4].count, 7);
    ASSERT_NE(back->graves.get(graveAt), nullptr);
    EXPECT_EQ(back->automationVaults.count(hub, static_cast<uint16_t>(BlockId::Sand)), 40000);
    const auto orders = back->automationVaults.controls(hub);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].amount, 9);
    EXPECT_TRUE(orders[0].repeating);
    ASSERT_EQ(back->fluid->parcels().size(), 1u);
    EXPECT_EQ(back->fluid->parcels().front().pos, parcel.pos);
    EXPECT_EQ(back->fluid->parcels().front().volume, 4);
    int cows = 0, zorveks = 0;
    // A restored entity may sit in the live list or still wait in the pending one, so both are
    // counted; a cow present in both would make two and fail.
    for (const std::vector<Entity>* list : {&back->entities->entities(), &back->entities->pending()})
        for (const Entity& e : *list) {
            zorveks += e.type == EntityType::Zorvek;
            if (e.type == EntityType::Cow) {
                ++cows;
                EXPECT_TRUE(e.tamed);
                ASSERT_EQ(e.inventory.size(), 1u);
                EXPECT_EQ(e.inventory[0].id, static_cast<uint16_t>(BlockId::Gravel));
            }
        }
    EXPECT_EQ(cows, 1);
    EXPECT_EQ(zorveks, 0) << "the boss returns through its own encounter";
    back.reset();

    // Another address in the same folder reads a foreign file: nothing comes back.
    auto other = pocketIn(folder, 0x9999u);
    EXPECT_FALSE(other->jorvStateRestored);
    EXPECT_EQ(other->containers.get(chestAt), nullptr);
    other.reset();
    fs::remove_all(root);
}

TEST(JorvStateFile, UnmakeableFolderFailsTheSave)
{
    namespace fs = std::filesystem;
    const fs::path root = testsupport::freshTempDir("tevak2_jorv_state_block");
    // A plain file stands where the pocket's parent folder would have to be, so no directory can
    // be made below it. The temporary stream closes at the end of the statement.
    std::ofstream(root / "file") << "x";
    auto d = pocketIn((root / "file" / "pocket").string(), 0x77u);
    EXPECT_FALSE(d->saveJorvState());
    d->statePath.clear(); // no second report on destruction
    d.reset();
    fs::remove_all(root);
}

// Each airborne parcel carries its pocket's address, and only parcels of this
// pocket come back; files written before the address was stored carry 0.
TEST(JorvStateFile, AirborneParcelsKeepTheirPocketsAddress)
{
    BlockRegistry::init();
    ItemRegistry::init();
    namespace fs = std::filesystem;
    const fs::path root = testsupport::freshTempDir("tevak2_jorv_state_parcels");
    const std::string folder = (root / "DIM-JORV-00004321").string();
    FluidParcel parcel;
    parcel.volume = 4;
    parcel.pos = {1.5f, 90.0f, 2.5f};
    parcel.vel = {0.5f, 2.0f, 0.0f};
    parcel.age = 0.75f;
    {
        auto d = pocketIn(folder, 0x4321u);
        ASSERT_TRUE(d->fluid->launch(parcel, d->fluid->lastTickTime()));
        ASSERT_TRUE(d->saveJorvState());
    }
    // The file is read directly because a reopened pocket would show the parcel but not the
    // address stored with it.
    LevelData written;
    ASSERT_TRUE(loadLevel(folder + "/state.dat", written));
    ASSERT_EQ(written.flyingFluids.size(), 1u);
    EXPECT_EQ(written.flyingFluids[0].instance, 0x4321u);

    const uint32_t pocket = static_cast<uint32_t>(DimId::JorvPocket);
    struct Row {
        uint32_t word;
        size_t relaunched;
    };
    for (const Row& row : {Row{0x4321u, 1}, Row{0x9999u, 0}, Row{0u, 1}}) {
        LevelData l;
        // Seed and dimension match the pocket in every row, so the file itself is accepted and the
        // parcel's own word alone decides whether it flies again.
        l.seed = 0x4321u;
        l.activeDim = static_cast<int32_t>(pocket);
        l.flyingFluids.push_back({pocket, row.word, parcel});
        ASSERT_TRUE(saveLevel(folder + "/state.dat", l));
        auto back = pocketIn(folder, 0x4321u);
        // True even in the 0x9999 row, where no parcel returns: the flag does not mean that a
        // parcel was relaunched.
        EXPECT_TRUE(back->flyingFluidRestored);
        EXPECT_EQ(back->fluid->parcels().size(), row.relaunched) << "word " << row.word;
        back->statePath.clear();
    }
    fs::remove_all(root);
}
