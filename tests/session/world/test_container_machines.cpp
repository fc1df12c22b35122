// Power plants and campfires run from their containers.

#include "support/Items.h"
#include "entity/EntityManager.h"
#include "server/ContainerMachines.h"
#include "entity/Player.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "net/SessionRecords.h"
#include "session/netplay/ClientStep.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

using namespace tevak2;

namespace {

using test::stackOf;

// Runs power plants and campfires on the slots of a container at kAt, in small superflat
// dimensions built for each test. A test puts a block and its slots there, runs one step by hand
// or the whole tickContainerMachines, then reads back the slots, the block, the effects and what
// the rig's callbacks recorded. The cell lies in chunk (0, 0), the one chunk these worlds insert,
// so block and container meet at the same position.
constexpr glm::ivec3 kAt{4, 10, 4};

// Owns one world with a machine block and records what the machines report. The members lean on
// each other: refs is built from dimensions, state and player, so it is declared after them, and
// the callbacks capture this, so a rig has to stay where it was built.
struct MachineRig {
    std::array<std::unique_ptr<Dimension>, kDimCount> dimensions;
    ContainerMachineState state;
    Player player;
    ContainerView view;
    std::vector<int> unlocked;
    std::vector<uint8_t> radiated;
    std::vector<net::AdminAction> doses;
    std::vector<glm::ivec3> edits;
    ContainerMachineRefs refs{dimensions, state, DimId::Overworld, player};

    explicit MachineRig(BlockId block)
    {
        ItemRegistry::init();
        Crafting::init();
        dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        // The chunk goes in before setBlock, so that the cell has a chunk to be written to.
        auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
        chunk->setState(Chunk::State::Generated);
        dim().world.insertChunk(chunk);
        dim().world.setBlock(kAt.x, kAt.y, kAt.z, block);
        // Three blocks from the block's corner is near enough for a dose: PowerPlantCases expects
        // the effect on this player without moving it.
        player.pos = glm::vec3(kAt) + glm::vec3(3.0f, 0.0f, 0.0f);
        refs.view = &view;
        refs.unlock = [this](int a) { unlocked.push_back(a); };
        refs.sendRadiation = [this](uint8_t id, const net::AdminAction& dose) {
            radiated.push_back(id);
            doses.push_back(dose);
        };
        refs.blockEdited = [this](Dimension&, const glm::ivec3& p, BlockId) { edits.push_back(p); };
    }
    Dimension& dim() { return *dimensions[0]; }
    ContainerStore::Slots& slots() { return *dim().containers.get(kAt); }
    size_t drops(ItemId id)
    {
        // Fresh drops wait in the pending list, so without the flush the loop would miss what the
        // last pass dropped. The result counts entities, not the items in their stacks.
        dim().entities->flushPending();
        size_t n = 0;
        for (const Entity& e : dim().entities->entities())
            n += e.type == EntityType::DroppedItem && e.item.id == id ? 1 : 0;
        return n;
    }
    void plantPass()
    {
        PowerPlantPass pass{dim(), refs};
        // Each container is stepped whatever block stands there. Turning down a cell that is no
        // plant is up to powerPlantStep, which the Stone case relies on.
        dim().containers.forEachMut([&](const glm::ivec3& p, ContainerStore::Slots& s) { powerPlantStep(pass, p, s); });
    }
};

} // namespace

TEST(ContainerMachines, PowerPlantCases)
{
    const ItemStack rod = stackOf(items::UraniumRod, 1);
    const ItemStack beef = stackOf(items::RawBeef, 3);
    struct Case {
        const char* what;
        BlockId block;
        ItemStack input, fuel, output;
        ItemStack inputAfter, outputAfter;
        size_t waste;
        bool radiation;
    };
    // Radiation follows the rod, waste follows a finished item. With 3 beef and 5 cooked in the
    // output, a pass leaves 2 and 6 and drops one waste. With a full output stack all three slots
    // stay as they were, yet the player is still dosed.
    const Case cases[] = {
        {"runs", BlockId::PowerPlant, beef, rod, {}, stackOf(items::RawBeef, 2), stackOf(items::CookedBeef, 1), 1, true},
        {"adds to its output", BlockId::PowerPlant, beef, rod, stackOf(items::CookedBeef, 5), stackOf(items::RawBeef, 2),
         stackOf(items::CookedBeef, 6), 1, true},
        {"last input item", BlockId::PowerPlant, stackOf(items::RawBeef, 1), rod, {}, {},
         stackOf(items::CookedBeef, 1), 1, true},
        {"no rod", BlockId::PowerPlant, beef, stackOf(items::Stick, 1), {}, beef, {}, 0, false},
        {"nothing to smelt", BlockId::PowerPlant, stackOf(items::Stick, 4), rod, {}, stackOf(items::Stick, 4), {}, 0,
         true},
        {"other output", BlockId::PowerPlant, beef, rod, stackOf(items::Stick, 1), beef, stackOf(items::Stick, 1), 0,
         true},
        {"full output", BlockId::PowerPlant, beef, rod, stackOf(items::CookedBeef, ItemRegistry::get(items::CookedBeef).maxStack),
         beef, stackOf(items::CookedBeef, ItemRegistry::get(items::CookedBeef).maxStack), 0, true},
        {"not a power plant any more", BlockId::Stone, beef, rod, {}, beef, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MachineRig rig(c.block);
        ContainerStore::Slots slots{};
        // Slot 0 is the input, slot 1 the fuel and slot 2 the output.
        slots[0] = c.input;
        slots[1] = c.fuel;
        slots[2] = c.output;
        rig.dim().containers.set(kAt, slots);
        // The view is open on this very cell, so a pass that makes something has to copy the
        // container's slots into it and mark it dirty. A pass that only radiates leaves it
        // unmarked.
        rig.view.open = true;
        rig.view.pos = kAt;
        rig.plantPass();
        EXPECT_TRUE(rig.slots()[0] == c.inputAfter);
        EXPECT_TRUE(rig.slots()[1] == c.fuel); // the rod is never used up
        EXPECT_TRUE(rig.slots()[2] == c.outputAfter);
        EXPECT_EQ(rig.drops(items::NuclearWaste), c.waste);
        EXPECT_EQ(rig.player.hasEffect(EffectType::Cancer), c.radiation);
        EXPECT_EQ(rig.view.dirty, c.waste > 0); // the open screen sees what was made
        if (c.waste > 0) {
            EXPECT_TRUE(rig.view.slots == rig.slots());
        }
        // A rod in a plant reports one unlock even when nothing is smelted, so the full output
        // case counts one as well.
        EXPECT_EQ(rig.unlocked.size(), c.fuel == rod && c.block == BlockId::PowerPlant ? 1u : 0u);
    }
}

TEST(ContainerMachines, RadiationReachesNearPlayersOnlyAndRemotesEveryEightSeconds)
{
    MachineRig rig(BlockId::PowerPlant);
    ContainerStore::Slots slots{};
    slots[1] = stackOf(items::UraniumRod, 1);
    rig.dim().containers.set(kAt, slots);
    rig.player.pos = glm::vec3(kAt) + glm::vec3(8.6f, 0.5f, 0.5f); // 8.1 from the centre
    rig.refs.hosting = true;
    // Player 7 is half a block from the centre on each axis, about 0.87 away. Player 8 is in the
    // right world but too far off, and player 9 has the plant's coordinates in another dimension.
    rig.refs.remotes = {{7, DimId::Overworld, glm::vec3(kAt) + glm::vec3(1.0f), &rig.dim()},
                        {8, DimId::Overworld, glm::vec3(kAt) + glm::vec3(30.0f), &rig.dim()},
                        {9, DimId::Inferno, glm::vec3(kAt), nullptr}};
    // The first dose goes out at 0.0, and 0.25 and 7.9 fall inside the eight seconds. 8.0 is
    // exactly on the limit and sends again, and 8.25 comes too soon after that, which makes two
    // sends. The time of the last send has to outlive the pass, as plantPass builds a new one for
    // each call.
    for (double t : {0.0, 0.25, 7.9, 8.0, 8.25}) {
        rig.refs.clock = t;
        rig.plantPass();
    }
    EXPECT_FALSE(rig.player.hasEffect(EffectType::Cancer));
    EXPECT_EQ(rig.radiated, (std::vector<uint8_t>{7, 7}));
}

// The guest's game applies the host's action to its own player: it must take
// what the host's player standing there takes.
TEST(ContainerMachines, AGuestBesideAPlantTakesTheLocalPlayersDose)
{
    MachineRig rig(BlockId::PowerPlant);
    ContainerStore::Slots slots{};
    slots[1] = stackOf(items::UraniumRod, 1);
    rig.dim().containers.set(kAt, slots);
    rig.refs.hosting = true;
    rig.refs.remotes = {{7, DimId::Overworld, glm::vec3(kAt) + glm::vec3(1.0f), &rig.dim()}};
    // One pass doses both players: rig.player gets the effect directly, player 7 gets it as an
    // AdminAction through sendRadiation, which the rig keeps in doses.
    rig.plantPass();
    ASSERT_EQ(rig.player.effects.size(), 1u);
    ASSERT_EQ(rig.doses.size(), 1u);

    Player guest;
    // Cleared so that the one effect found afterwards can only come from the action.
    guest.effects.clear();
    Inventory inventory;
    applyAdminAction(guest, inventory, rig.doses[0]);
    ASSERT_EQ(guest.effects.size(), 1u);
    // The guest is measured against the host's own effect and not against fixed numbers, so a
    // change to the dose on one path alone fails here.
    const ActiveEffect& local = rig.player.effects[0];
    const ActiveEffect& remote = guest.effects[0];
    EXPECT_EQ(remote.type, EffectType::Cancer);
    EXPECT_EQ(remote.type, local.type);
    EXPECT_FLOAT_EQ(remote.timeLeft, local.timeLeft);
    EXPECT_EQ(remote.amplifier, local.amplifier);
}

// Runs and pockets share their dimension number: a plant reaches only the
// players standing in its own world.
TEST(ContainerMachines, RadiationStaysInThePlantsOwnWorld)
{
    MachineRig rig(BlockId::Stone);
    // Both pockets get the same DimId, number, rod and cell; they differ only in the block at kAt.
    const auto pocketWith = [](BlockId block) {
        auto d = std::make_unique<Dimension>(DimId::JorvPocket, 13, "", false, GenMode::Superflat, SuperflatConfig{});
        auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
        chunk->setState(Chunk::State::Generated);
        d->world.insertChunk(chunk);
        d->world.setBlock(kAt.x, kAt.y, kAt.z, block);
        ContainerStore::Slots slots{};
        slots[1] = stackOf(items::UraniumRod, 1);
        d->containers.set(kAt, slots);
        return d;
    };
    const std::unique_ptr<Dimension> withPlant = pocketWith(BlockId::PowerPlant);
    const std::unique_ptr<Dimension> other = pocketWith(BlockId::Stone);
    const glm::vec3 beside = glm::vec3(kAt) + glm::vec3(1.0f);
    // These refs borrow the rig's state, player and recorder but put the local player into the
    // pocket without the plant. The id matches both pockets, so only the current pointer can tell
    // them apart.
    ContainerMachineRefs refs{rig.dimensions, rig.state, DimId::JorvPocket, rig.player};
    refs.current = other.get();
    refs.hosting = true;
    refs.sendRadiation = rig.refs.sendRadiation;
    // Same id and same place for both guests. The world pointer alone decides that 8 is dosed and
    // 7 is not.
    refs.remotes = {{7, DimId::JorvPocket, beside, other.get()}, {8, DimId::JorvPocket, beside, withPlant.get()}};
    rig.player.pos = beside;
    PowerPlantPass pass{*withPlant, refs};
    withPlant->containers.forEachMut([&](const glm::ivec3& p, ContainerStore::Slots& s) { powerPlantStep(pass, p, s); });
    EXPECT_FALSE(rig.player.hasEffect(EffectType::Cancer)) << "the local player stands in another pocket";
    EXPECT_EQ(rig.radiated, (std::vector<uint8_t>{8}));
}

TEST(ContainerMachines, CampfireBurnsOutAndGoesDark)
{
    struct Case {
        int fuel, seconds;
        bool burntOut;
        int fuelAfter;
        bool otherStack;
    };
    // A stick burns for one second: 10 with 2 seconds leave 8, while 3 with 5 seconds stop at 0
    // and do not go below it.
    const Case cases[] = {
        {3, 5, true, 0, false}, // out in this pass; nothing left: the container goes
        {3, 3, true, 0, true},  // out, but a cooking slot keeps the container
        {10, 2, false, 8, false},
    };
    for (const Case& c : cases) {
        // Puts both inputs into one number for the failure text: fuel 10 with 2 seconds reads as
        // 1002.
        SCOPED_TRACE(c.fuel * 100 + c.seconds);
        MachineRig rig(BlockId::CampfireLit);
        ContainerStore::Slots slots{};
        slots[0] = stackOf(items::Stick, c.fuel);
        if (c.otherStack)
            slots[1] = stackOf(items::RawBeef, 1);
        rig.dim().containers.set(kAt, slots);
        CampfirePass pass{rig.dim().world, c.seconds, {}, {}};
        rig.dim().containers.forEachMut([&](const glm::ivec3& p, ContainerStore::Slots& s) { campfireStep(pass, p, s); });
        // campfireStep gets the world but neither refs nor the container store, so reporting the
        // edit and taking away an emptied container are left to this call. It has to follow the
        // loop, which also keeps entries from vanishing while forEachMut walks them.
        finishCampfirePass(rig.refs, rig.dim(), pass);
        EXPECT_EQ(pass.burntOut.size(), c.burntOut ? 1u : 0u);
        EXPECT_EQ(rig.dim().world.getBlock(kAt.x, kAt.y, kAt.z), c.burntOut ? BlockId::Campfire : BlockId::CampfireLit);
        EXPECT_EQ(rig.edits.size(), c.burntOut ? 1u : 0u);
        const ContainerStore::Slots* left = rig.dim().containers.get(kAt);
        if (c.burntOut && !c.otherStack) {
            EXPECT_EQ(left, nullptr);
        } else {
            ASSERT_NE(left, nullptr);
            EXPECT_EQ((*left)[0].count, c.fuelAfter);
        }
    }
}

TEST(ContainerMachines, PassClocks)
{
    ContainerMachineState s;
    // Whole seconds are handed out and the rest is carried: 2.7 gives 2 and keeps 0.7, then 0.2
    // makes 0.9, still short, and 0.1 more completes the next second.
    EXPECT_EQ(takeCampfireSeconds(s, 2.7f), 2);
    EXPECT_NEAR(s.campfireClock, 0.7f, 1e-5f);
    EXPECT_EQ(takeCampfireSeconds(s, 0.2f), 0);
    EXPECT_EQ(takeCampfireSeconds(s, 0.1f), 1);

    // A long frame runs one pass and keeps at most half a second.
    EXPECT_TRUE(takePowerPlantPass(s, 3.0f));
    // The 3.0 is cut to 0.5, and the pass uses up 0.25 of it. The 0.25 left pays for one more pass
    // even with no time added; from zero, steps of 0.1 need three calls to get past 0.25.
    EXPECT_FLOAT_EQ(s.plantClock, 0.25f);
    EXPECT_TRUE(takePowerPlantPass(s, 0.0f));
    EXPECT_FALSE(takePowerPlantPass(s, 0.1f));
    EXPECT_FALSE(takePowerPlantPass(s, 0.1f));
    EXPECT_TRUE(takePowerPlantPass(s, 0.1f));

    // A client runs neither.
    MachineRig rig(BlockId::CampfireLit);
    ContainerStore::Slots slots{};
    slots[0] = stackOf(items::Stick, 1);
    rig.dim().containers.set(kAt, slots);
    rig.refs.joined = true;
    // Five seconds are more than the single stick lasts, so a block that stays lit shows that
    // joined stopped the tick. The same call with joined off then burns it out.
    tickContainerMachines(rig.refs, 5.0f);
    EXPECT_EQ(rig.dim().world.getBlock(kAt.x, kAt.y, kAt.z), BlockId::CampfireLit);
    rig.refs.joined = false;
    tickContainerMachines(rig.refs, 5.0f);
    EXPECT_EQ(rig.dim().world.getBlock(kAt.x, kAt.y, kAt.z), BlockId::Campfire);
}

TEST(ContainerMachines, CampfireOfARunBesideTheSlotsBurns)
{
    // The player is in a dungeon run, which no slot holds: its campfires burn.
    MachineRig rig(BlockId::CampfireLit);
    ContainerStore::Slots slots{};
    slots[0] = stackOf(items::Stick, 1);
    rig.dim().containers.set(kAt, slots);
    // Moving the world out leaves slot 0 empty, so refs.current is the one way left for the tick
    // to reach it. From here on rig.dim() would dereference a null pointer.
    std::unique_ptr<Dimension> overworld = std::move(rig.dimensions[0]);
    ContainerMachineRefs refs{rig.dimensions, rig.state, DimId::Dungeon, rig.player};
    refs.current = overworld.get();
    tickContainerMachines(refs, 2.0f);
    EXPECT_EQ(overworld->world.getBlock(kAt.x, kAt.y, kAt.z), BlockId::Campfire);
}

// A power plant runs in the world a player stands in, wherever that world is
// held: the host's own run beside the slots, a guest's run; the maze's own slot,
// where nobody stands, stays still.
TEST(ContainerMachines, PowerPlantsRunWhereAPlayerStandsWhateverHoldsTheWorld)
{
    struct Case {
        const char* what;
        bool hostInRun; // else a guest is, with the host in the overworld
    };
    const Case cases[] = {{"the host in a dungeon run", true}, {"a guest alone in its dungeon run", false}};
    // The maze and the run are built alike and both are ready to cook, so only the place where a
    // player stands can make their results differ.
    const auto plantWorld = [] {
        auto d = std::make_unique<Dimension>(DimId::Dungeon, 10, "", false, GenMode::Superflat, SuperflatConfig{});
        auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
        chunk->setState(Chunk::State::Generated);
        d->world.insertChunk(chunk);
        d->world.setBlock(kAt.x, kAt.y, kAt.z, BlockId::PowerPlant);
        ContainerStore::Slots slots{};
        slots[0] = stackOf(items::RawBeef, 3);
        slots[1] = stackOf(items::UraniumRod, 1);
        d->containers.set(kAt, slots);
        return d;
    };
    const auto cooked = [](Dimension& d) { return (*d.containers.get(kAt))[2].id == items::CookedBeef; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MachineRig rig(BlockId::Stone);
        rig.dimensions[static_cast<size_t>(DimId::Dungeon)] = plantWorld();
        Dimension& maze = *rig.dimensions[static_cast<size_t>(DimId::Dungeon)];
        const std::unique_ptr<Dimension> run = plantWorld();
        ContainerMachineRefs refs{rig.dimensions, rig.state, c.hostInRun ? DimId::Dungeon : DimId::Overworld, rig.player};
        if (c.hostInRun) {
            refs.current = run.get();
        } else {
            refs.hosting = true;
            // Twenty blocks is beyond the reach of the radiation, so this also shows that a plant
            // runs for a player anywhere in its world, not just for one beside it.
            refs.remotes = {{7, DimId::Dungeon, glm::vec3(kAt) + glm::vec3(20.0f, 0.0f, 0.0f), run.get()}};
            refs.guestWorlds = {run.get()};
        }
        // 0.3 is enough for one plant pass of 0.25.
        tickContainerMachines(refs, 0.3f);
        EXPECT_TRUE(cooked(*run)) << "the run the player stands in";
        EXPECT_FALSE(cooked(maze)) << "the maze's slot";
    }
}
