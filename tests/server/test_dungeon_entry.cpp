// A player at a charged Jade dungeon gate: the first use opens a run and pays
// for it from the gate, the next joins that run for free while the gate still
// holds its charge, and a gate with too little elen lets nobody in.

#include "support/TempDir.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "net/Host.h"
#include "server/GuestEdits.h"
#include "server/DimensionWiring.h"
#include "server/WorldSession.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/PowerGrid.h"
#include "world/Chunk.h"
#include "world/machines/VoroRadeveve.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using namespace tevak2;

// The steps share one session and build on each other: the charge left by the opening is what the
// next call is judged by, so they can't be reordered or split without setting the gate up again.
TEST(DungeonEntry, ChargedGateOpensThenJoinsItsRun)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_dungeon_entry");
    auto w = std::make_unique<WorldSession>();
    w->worldFolder = dir.string();
    w->dungeons.setFolder((dir / "fluid-dungeons").string());
    w->activeDim = DimId::Jade;
    // The client's view comes in through the one hook, once per dimension made.
    std::vector<std::pair<DimId, bool>> attached;
    // Records only the dimension id and the run flag, in call order; the last argument is ignored.
    w->attachView = [&](Dimension&, DimId id, bool run, uint32_t) { attached.emplace_back(id, run); };
    Dimension* jade = getOrCreateDimension(*w, DimId::Jade, false);
    ASSERT_NE(jade, nullptr);
    const glm::ivec3 gate{4, 70, -3}, poorGate{20, 70, -3};
    for (const glm::ivec3& g : {gate, poorGate})
        jade->containers.at(g)[0] = ItemStack(items::FireGeode, 1);
    // Held by reference, so each later reading of the charge shows what openDungeonRun left in the
    // container itself.
    ContainerStore::Slots& slots = jade->containers.at(gate);
    PowerGrid::addElen(slots, 1500000, JadeMachines::elenCapacity(BlockId::DungeonGate));
    // One below the 1000000 that an opening takes, so this gate tests the edge of the price.
    PowerGrid::addElen(jade->containers.at(poorGate), 999999, JadeMachines::elenCapacity(BlockId::DungeonGate));

    const uint32_t run = openDungeonRun(*w, gate);
    ASSERT_NE(run, 0u);
    // 1500000 put in, less the price of 1000000, leaves 500000.
    EXPECT_EQ(PowerGrid::elen(slots), 500000) << "the run is paid from the gate";
    ASSERT_TRUE(w->dimensionRuns.dungeonRun);
    EXPECT_EQ(w->dimensionRuns.dungeonGroup, run);
    EXPECT_EQ(w->dimensionRuns.dungeonRun, w->dungeons.dimensionForRun(run));
    EXPECT_EQ(w->dimensionRuns.dungeonRun->id, DimId::Dungeon);
    // The vectors are compared whole, so a missing, extra or reordered attach fails the test. The
    // dungeon id appears twice and only the flag tells the two apart.
    const std::vector<std::pair<DimId, bool>> views{{DimId::Jade, false}, {DimId::Dungeon, false}, {DimId::Dungeon, true}};
    EXPECT_EQ(attached, views) << "the gate's dimension, the maze's slot, then the run's own dimension";

    // The run is still open here, yet 500000 is under the price: joining is free but still needs a
    // gate holding the full 1000000.
    EXPECT_EQ(openDungeonRun(*w, gate), 0u) << "the gate the opening drained lets nobody in";
    // Brings the gate to exactly 500000 + 500000 = 1000000, which shows that the threshold itself
    // is enough.
    PowerGrid::addElen(slots, 500000, JadeMachines::elenCapacity(BlockId::DungeonGate));
    EXPECT_EQ(openDungeonRun(*w, gate), run) << "the open run is joined";
    EXPECT_EQ(PowerGrid::elen(slots), 1000000) << "joining costs nothing";
    EXPECT_EQ(attached.size(), views.size()) << "a joined run is not attached again";
    EXPECT_EQ(w->dungeons.activeRuns(), 1u);

    EXPECT_EQ(openDungeonRun(*w, poorGate), 0u);
    // This position never had a geode or any elen put in its container, unlike the two gates
    // above.
    EXPECT_EQ(openDungeonRun(*w, {40, 70, -3}), 0u) << "no gate there";
    EXPECT_EQ(w->dungeons.activeRuns(), 1u);
    // The session goes first, so nothing it does while being destroyed can use or recreate the
    // folder after it is removed.
    w.reset();
    std::filesystem::remove_all(dir);
}

namespace {

// A guest's use of a Jade gate as the host judges it, with a maze to open runs
// in and a host that lets every guest travel.
struct GuestGateRig {
    std::filesystem::path dir = testsupport::freshTempDir("tevak2_guest_gate");
    Dimension jade{DimId::Jade, 9u, "", false, GenMode::Superflat, SuperflatConfig{}};
    Dimension maze{DimId::Dungeon, 9u, "", false, GenMode::Dungeon, SuperflatConfig{}};
    VoroRadeveve dungeons;
    std::map<uint8_t, uint32_t> runOfClient;
    std::vector<uint8_t> entered;
    ScriptedReach reach;
    const glm::ivec3 gate{0, 64, 0};

    GuestGateRig()
    {
        BlockRegistry::init();
        dungeons.setFolder((dir / "fluid-dungeons").string());
        // The gate at x 0, z 0 lies in this chunk, which has to be in the world before the block
        // is set.
        auto c = std::make_shared<Chunk>(ChunkPos{0, 0});
        c->setState(Chunk::State::Stitched);
        jade.world.insertChunk(c);
        jade.world.setBlock(gate.x, gate.y, gate.z, BlockId::DungeonGate);
        jade.containers.at(gate)[0] = ItemStack(items::FireGeode, 1);
        // reach points at this rig's own members and its lambdas capture this, so a rig must stay
        // where it was built and not be copied or moved.
        reach.dungeons = &dungeons;
        reach.runOfClient = &runOfClient;
        reach.dimensionFor = [this](DimId id) { return id == DimId::Dungeon ? &maze : nullptr; };
        // Stands in for the host's transition: it accepts every client and moves nobody, leaving
        // entered as the record of who was let through.
        reach.transitionClient = [this](uint8_t client, DimId, const glm::vec3&) {
            entered.push_back(client);
            return true;
        };
    }
    ~GuestGateRig() { std::filesystem::remove_all(dir); }

    ContainerStore::Slots& slots() { return jade.containers.at(gate); }

    ScriptedOutcome use(uint8_t client)
    {
        net::ClientEdit edit;
        edit.clientId = client;
        edit.dimension = static_cast<uint8_t>(DimId::Jade);
        edit.x = gate.x, edit.y = gate.y, edit.z = gate.z;
        edit.block = static_cast<uint16_t>(BlockId::DungeonGate);
        edit.state = 0x80;
        edit.heldItem = ITEM_NONE;
        const glm::vec3 eye(0.5f, 66.0f, 2.5f);
        // e is given the address of the local eye, so it must be used before this method returns.
        ScriptedEdit e{edit, jade, GameMode::Survival, &eye};
        // From the eye to the gate's centre is (0, -1.5, -2), giving a squared distance of 2.25 +
        // 4 = 6.25, or 2.5 blocks.
        const glm::vec3 off = glm::vec3(gate) + glm::vec3(0.5f) - eye;
        e.distance2 = glm::dot(off, off);
        e.current = BlockId::DungeonGate;
        e.replicatedHeld = ITEM_NONE;
        e.senderPos = eye - glm::vec3(0.0f, 1.62f, 0.0f);
        e.reach = &reach;
        return scriptedInteraction(e);
    }
};

} // namespace

TEST(DungeonEntry, GuestEntersOnlyAtAChargedGate)
{
    const int32_t cap = static_cast<int32_t>(JadeMachines::elenCapacity(BlockId::DungeonGate));
    struct Case {
        const char* what;
        bool runOpen;     // another guest already opened the gate's run
        int32_t elen;     // the gate's charge when this guest uses it
        bool enters;
        int32_t elenAfter;
    };
    const Case cases[] = {
        {"a charged gate opens a run and pays for it", false, 1500000, true, 500000},
        {"a charged gate lets the guest join its run for free", true, 1000000, true, 1000000},
        {"a gate drained by the opening lets nobody else in", true, 500000, false, 500000},
        {"a gate short of the charge opens nothing", false, 999999, false, 999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case, so no charge, open run or recorded entry carries over to the
        // next.
        GuestGateRig r;
        if (c.runOpen) {
            // Opened directly on dungeons and not through the gate, so no elen is taken and the
            // case's charge is exactly what guest 2 finds.
            ASSERT_TRUE(r.dungeons.create(r.maze, r.gate, items::FireGeode, 1u).ok);
            r.runOfClient[1] = r.dungeons.runForSourceGate(r.gate)->id;
        }
        PowerGrid::addElen(r.slots(), c.elen, cap);
        const ScriptedOutcome o = r.use(2);
        // Expected for refusals too: a gate that lets nobody in still counts as handling the use.
        EXPECT_TRUE(o.matched);
        // Equal only when guest 2 was moved exactly once and nobody else was.
        EXPECT_EQ(r.entered == std::vector<uint8_t>{2}, c.enters);
        EXPECT_EQ(r.runOfClient.count(2) == 1, c.enters) << "the host counts the guest inside only when it entered";
        EXPECT_EQ(PowerGrid::elen(r.slots()), c.elenAfter);
        // The condition groups as (runOpen || enters): a join leaves the count at 1, a refusal at
        // an open run also leaves 1, and only the gate short of its first opening gives 0.
        EXPECT_EQ(r.dungeons.activeRuns(), c.runOpen || c.enters ? 1u : 0u);
    }
}
