// A guest's uses of the dungeon gates, the locked elemental chest and the sewer
// machines, as the host judges them: what is written, echoed, refunded or
// granted, and which moves of the guest the host asks for.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "server/GuestEdits.h"
#include "support/GuestEditRig.h"
#include "net/Host.h"
#include "entity/Player.h"
#include "dimension/Dimension.h"
#include "level/LevelData.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/VoroRadeveve.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Plays one guest's use of a dungeon gate, locked chest or sewer machine through the host's
// judging and compares the whole result with a table. HostUse supplies the small world and a reach
// whose hooks write down what the host asked for instead of doing it. A case sets the block, the
// held item and the run or campaign state, calls run(), then reads the returned outcome together
// with the recorded calls. State that must stay untouched after a refusal is checked beside the
// outcome, so a refusal that still paid, moved or counted something fails.
constexpr uint8_t kGuest = 3;

// One guest's use of a block at (0, 64, 0), with every reach of the host
// recorded instead of carried out.
struct HostUse : GuestUse {
    VoroRadeveve runs;
    std::map<uint8_t, uint32_t> runOfClient;
    LevelData level;
    ScriptedReach reach;
    std::vector<std::string> calls; // the host's moves and broadcasts, in order

    // The reach keeps plain pointers to members of this object and its hooks capture this, so a
    // HostUse has to stay where it was built. A copy would go on reading and recording into the
    // first one.
    HostUse(DimId where, BlockId block, uint8_t state, ItemId held) : GuestUse(where, block, state, held)
    {
        hostReach = &reach;
        edit.clientId = kGuest;
        reach.dungeons = &runs;
        reach.runOfClient = &runOfClient;
        reach.level = &level;
        // The pump and the pedestal act only while the host's own player is in this dimension, so
        // the sewer cases start from one where they can act. The "host elsewhere" rows override
        // it.
        reach.localDim = DimId::Poop;
        // The same small world is handed back whatever dimension is asked for. The number written
        // into calls is what shows which one the host wanted.
        reach.dimensionFor = [this](DimId id) {
            calls.push_back("dimension " + std::to_string(static_cast<int>(id)));
            return dim.get();
        };
        reach.setClientGroup = [this](uint8_t c, uint32_t g) {
            calls.push_back("group " + std::to_string(c) + " " + std::to_string(g));
        };
        // Answering true lets the host go on as if the move had happened, so any later step would
        // be recorded too. The target position is not recorded.
        reach.transitionClient = [this](uint8_t c, DimId id, const glm::vec3&) {
            calls.push_back("move " + std::to_string(c) + " " + std::to_string(static_cast<int>(id)));
            return true;
        };
        reach.broadcastContainer = [this](DimId, const glm::ivec3&, const std::array<ItemStack, 27>&, uint8_t kind) {
            calls.push_back("container " + std::to_string(kind));
        };
        reach.leaveRun = [this](uint8_t c) { calls.push_back("leave " + std::to_string(c)); };
    }
    // A dungeon gate's container: a stone in slot 0 and the stored elen.
    void gate(ItemId stone, int64_t elen)
    {
        // The stone sits in slot 0 while the elen is spread over slots 25 and 26, so writing the
        // amount does not disturb the stone.
        ContainerStore::Slots slots{};
        slots[0] = ItemStack(stone, 1);
        PowerGrid::setElen(slots, elen);
        dim->containers.set({0, 64, 0}, slots);
    }
    // The container is dereferenced without a test, so gate() must have run first. The case
    // without a container skips this call for that reason.
    int32_t gateElen() { return PowerGrid::elen(*dim->containers.get({0, 64, 0})); }
};

// A refusal means the use was recognised, the real block is echoed to the guest, and nothing is
// written or granted. The refund is left out because a refused key or trophy may still be handed
// back, and the callers check that apart.
bool refused(const ScriptedOutcome& o)
{
    return o.matched && o.echo && !o.write && o.grants.empty();
}

TEST(GuestDungeonRules, StonesKeysAndTheElenTheyCost)
{
    // Element 0 is a real element, the fire one here, so "no element" has to be -1. A key costs 0
    // and has no stone element, and a stone has no key element, so neither passes for the other.
    struct Row {
        ItemId item;
        int stoneElement, cost, keyElement;
    };
    const Row rows[] = {
        {items::FireGeode, 0, 1000000, -1},
        {items::IceGeode, 9, 1000000, -1},
        {items::RainbowStone, 10, 10000000, -1},
        {items::FireDungeonKey, -1, 0, 0},
        {items::IceDungeonKey, -1, 0, 9},
        {items::FireHeart, -1, 0, -1},
        {ITEM_NONE, -1, 0, -1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(VoroRadeveve::elementForStone(r.item), r.stoneElement) << r.item;
        EXPECT_EQ(VoroRadeveve::elenCostForStone(r.item), r.cost) << r.item;
        EXPECT_EQ(VoroRadeveve::elementForKey(r.item), r.keyElement) << r.item;
    }
}

TEST(GuestDungeonRules, ElenIsKeptInTwoSlots)
{
    ContainerStore::Slots slots{};
    EXPECT_EQ(PowerGrid::elen(slots), 0) << "a new container";
    // Slot 25 holds the amount below 30,000 and slot 26 the number of whole 30,000s: 123,456 is 4
    // x 30,000 + 3,456.
    PowerGrid::setElen(slots, 123456);
    EXPECT_EQ(slots[25].count, 3456);
    EXPECT_EQ(slots[26].count, 4);
    EXPECT_NE(slots[25].id, ITEM_NONE);
    EXPECT_EQ(PowerGrid::elen(slots), 123456);
    // The return value is the signed change really made, not the one asked for. Taking 1,000,000
    // from 123,456 reports -123,456 and leaves 0.
    EXPECT_EQ(PowerGrid::addElen(slots, -1000000), -123456) << "only what is there is taken";
    EXPECT_EQ(PowerGrid::elen(slots), 0);

    ContainerStore::Slots empty{};
    EXPECT_EQ(PowerGrid::addElen(empty, 50, 30), 30) << "up to the cap";
    EXPECT_EQ(PowerGrid::addElen(empty, 50, 30), 0);
    ContainerStore::Slots over{};
    PowerGrid::setElen(over, 500);
    // A store already over the cap is cut from 500 to 100, yet the call reports 0. The return
    // value alone therefore does not prove that the stored amount stayed the same.
    EXPECT_EQ(PowerGrid::addElen(over, 0, 100), 0) << "the cut to the cap is no change";
    EXPECT_EQ(PowerGrid::elen(over), 100);

    PowerGrid::setElen(slots, 2000000000);
    EXPECT_EQ(PowerGrid::elen(slots), PowerGrid::kMaxElen);
    PowerGrid::setElen(slots, -5);
    EXPECT_EQ(PowerGrid::elen(slots), 0);
    // Counts outside the range are clamped slot by slot on reading: 40,000 reads as 29,999 and -3
    // as 0, which gives 29,999 + 0 x 30,000.
    slots[25].count = 40000;
    slots[26].count = -3;
    EXPECT_EQ(PowerGrid::elen(slots), 29999) << "each slot reads as 0 to 29,999";
}

// Every way a Jade gate refuses leaves the gate's elen, the guest's run and
// its place alone.
TEST(GuestDungeonRules, JadeGateRefusals)
{
    struct Case {
        const char* name;
        bool container;
        ItemId stone;
        int64_t elen;
        GameMode mode;
        bool asksForTheMaze; // got past the gate's own checks
    };
    // The two price rows are one elen short, 999,999 of 1,000,000 and 9,999,999 of 10,000,000. The
    // last row holds the exact price, so it passes the gate's own checks and is refused only when
    // no run opens.
    const Case cases[] = {
        {"no container", false, items::FireGeode, 0, GameMode::Survival, false},
        {"no stone", true, ITEM_NONE, 2000000, GameMode::Survival, false},
        {"a key is no stone", true, items::FireDungeonKey, 2000000, GameMode::Survival, false},
        {"too little elen", true, items::FireGeode, 999999, GameMode::Survival, false},
        {"rainbow costs ten million", true, items::RainbowStone, 9999999, GameMode::Survival, false},
        {"a Spectator", true, items::FireGeode, 2000000, GameMode::Spectator, false},
        {"no run opens", true, items::FireGeode, 1000000, GameMode::Survival, true},
    };
    for (const Case& c : cases) {
        HostUse u(DimId::Jade, BlockId::DungeonGate, 0, ITEM_NONE);
        if (c.container)
            u.gate(c.stone, c.elen);
        const ScriptedOutcome o = u.run(c.mode);
        EXPECT_TRUE(refused(o)) << c.name;
        EXPECT_EQ(o.refund, ITEM_NONE) << c.name;
        // Comparing the whole list also rules out a group change, a move or a container broadcast.
        // A lone "dimension 10" means the host got as far as asking for the dungeon's world and
        // stopped there.
        const std::vector<std::string> expected =
            c.asksForTheMaze ? std::vector<std::string>{"dimension 10"} : std::vector<std::string>{};
        EXPECT_EQ(u.calls, expected) << c.name;
        EXPECT_TRUE(u.runOfClient.empty()) << c.name;
        if (c.container) {
            EXPECT_EQ(u.gateElen(), c.elen) << c.name << ": nothing is paid without a run";
        }
    }
}

TEST(GuestDungeonRules, ExitGateWithoutItsRunIsEchoed)
{
    HostUse u(DimId::Dungeon, BlockId::DungeonGate, 0, ITEM_NONE);
    // The guest is listed in run 7, but the run store holds no such run. Being listed is not
    // enough to leave by the gate, and the listing has to survive the refusal.
    u.runOfClient[kGuest] = 7;
    EXPECT_TRUE(refused(u.run()));
    EXPECT_TRUE(u.calls.empty()) << "no move and no leaving without the run's exit gate";
    EXPECT_EQ(u.runOfClient.at(kGuest), 7u);
}

TEST(GuestDungeonRules, LockedChestGivesBackOnlyAKey)
{
    struct Case {
        ItemId held;
        ItemId refund;
    };
    const Case cases[] = {
        {items::FireDungeonKey, items::FireDungeonKey},
        {items::IceDungeonKey, items::IceDungeonKey},
        {items::FireGeode, ITEM_NONE},
        {ITEM_NONE, ITEM_NONE},
    };
    for (const Case& c : cases) {
        HostUse u(DimId::Dungeon, BlockId::LockedElementalChest, 0, c.held);
        const ScriptedOutcome o = u.run();
        EXPECT_TRUE(refused(o)) << c.held;
        EXPECT_EQ(o.refund, c.refund) << c.held;
        EXPECT_EQ(u.dim->world.getBlock(0, 64, 0), BlockId::LockedElementalChest);
    }
    HostUse far(DimId::Dungeon, BlockId::LockedElementalChest, 0, items::MoonDungeonKey);
    // The eye is more than 8 blocks from the chest, so the use fails on reach before the key
    // matters. The refund must be made on that path as well, or a guest would lose a key by
    // clicking from too far.
    far.eye = glm::vec3(0.5f, 66.0f, 9.0f);
    EXPECT_EQ(far.run().refund, items::MoonDungeonKey) << "out of reach: the key comes back too";
}

TEST(GuestSewerRules, PipeTerminalWithoutALandmarkOnlyEchoes)
{
    HostUse u(DimId::Poop, BlockId::SewerPipeTerminal, 0, ITEM_NONE);
    EXPECT_TRUE(refused(u.run()));
    EXPECT_TRUE(u.calls.empty());
}

TEST(GuestSewerRules, PurifierWaitsForTheCampaign)
{
    HostUse u(DimId::Poop, BlockId::GrandPurifier, 0, items::ClogHeart);
    // The two halves reach a refusal by different ways: first the choice is already made, then the
    // reset campaign is not ready for one. Both have to return the heart and leave the choice as
    // it was.
    u.level.scatlingCampaign.greatClogDefeated = true;
    u.level.scatlingCampaign.purifierChoice = static_cast<uint8_t>(PurifierChoice::Restore);
    const ScriptedOutcome done = u.run();
    EXPECT_TRUE(refused(done)) << "already restored";
    EXPECT_EQ(done.refund, items::ClogHeart);
    u.level.scatlingCampaign = {};
    const ScriptedOutcome early = u.run();
    EXPECT_TRUE(refused(early)) << "the purifier is not ready";
    EXPECT_EQ(early.refund, items::ClogHeart);
    EXPECT_EQ(u.level.scatlingCampaign.purifierChoice, 0);
    u.edit.heldItem = items::PreFlushRelic;
    EXPECT_EQ(u.run().refund, ITEM_NONE) << "only the trophy is handed back";
}

TEST(GuestSewerRules, PumpAndPedestalActOnceForTheCampaign)
{
    struct Case {
        const char* name;
        BlockId block;
        uint8_t state;      // in the world
        uint8_t requested;  // without the use flag
        GameMode mode;
        DimId local;        // the host's own player
        uint16_t reputation;
        bool acts;
        uint16_t pumps, reputationAfter;
        uint8_t relics;
    };
    // Reputation stops at 999: a pump adds 10, so 995 ends at 999, and a pedestal adds 12, so 990
    // does too. A Spectator is refused at the pump but may document the pedestal, which is why
    // that row acts.
    const Case cases[] = {
        {"pump", BlockId::PumpStation, 0, 0, GameMode::Survival, DimId::Poop, 0, true, 1, 10, 0},
        {"pump near the cap", BlockId::PumpStation, 0, 0, GameMode::Survival, DimId::Poop, 995, true, 1, 999, 0},
        {"pump already holding", BlockId::PumpStation, 1, 1, GameMode::Survival, DimId::Poop, 0, false, 0, 0, 0},
        {"pump state mismatch", BlockId::PumpStation, 0, 1, GameMode::Survival, DimId::Poop, 0, false, 0, 0, 0},
        {"pump by a Spectator", BlockId::PumpStation, 0, 0, GameMode::Spectator, DimId::Poop, 0, false, 0, 0, 0},
        {"pump, host elsewhere", BlockId::PumpStation, 0, 0, GameMode::Survival, DimId::Jade, 0, false, 0, 0, 0},
        {"pedestal", BlockId::PreFlushPedestal, 0, 0, GameMode::Survival, DimId::Poop, 990, true, 0, 999, 1},
        {"pedestal by a Spectator", BlockId::PreFlushPedestal, 0, 0, GameMode::Spectator, DimId::Poop, 0, true, 0, 12, 1},
        {"pedestal documented", BlockId::PreFlushPedestal, 1, 1, GameMode::Survival, DimId::Poop, 0, false, 0, 0, 0},
        {"pedestal, host elsewhere", BlockId::PreFlushPedestal, 0, 0, GameMode::Survival, DimId::Overworld, 0, false,
         0, 0, 0},
    };
    for (const Case& c : cases) {
        HostUse u(DimId::Poop, c.block, c.state, ITEM_NONE);
        // The guest's state byte carries the use flag 0x40 on top of the state it believes the
        // block has. The rest must match the world: a request of 1 against a stored 0 is refused.
        u.edit.state = static_cast<uint8_t>(c.requested | 0x40);
        u.reach.localDim = c.local;
        u.level.scatlingCampaign.reputation = c.reputation;
        const ScriptedOutcome o = u.run(c.mode);
        const ScatlingCampaignState& camp = u.level.scatlingCampaign;
        if (c.acts) {
            EXPECT_TRUE(o.matched && o.write && !o.echo) << c.name;
            EXPECT_EQ(o.block, c.block) << c.name;
            EXPECT_EQ(o.state, 1) << c.name;
        } else {
            EXPECT_TRUE(refused(o)) << c.name;
        }
        EXPECT_EQ(camp.pumpsRepaired, c.pumps) << c.name;
        // A refused row compares with the reputation it started from, so its reputationAfter
        // column is not read.
        EXPECT_EQ(camp.reputation, c.acts ? c.reputationAfter : c.reputation) << c.name;
        EXPECT_EQ(camp.relicsRecovered, c.relics) << c.name;
        const bool relic = o.grants.size() == 1 && o.grants[0] == std::pair<ItemId, int32_t>{items::PreFlushRelic, 1};
        EXPECT_EQ(relic, c.block == BlockId::PreFlushPedestal && c.acts) << c.name;
    }
    HostUse full(DimId::Poop, BlockId::PreFlushPedestal, 0, ITEM_NONE);
    // The counter is one byte wide, so adding 1 to 255 without a stop would wrap to 0. The use
    // itself still succeeds.
    full.level.scatlingCampaign.relicsRecovered = 255;
    EXPECT_TRUE(full.run().write);
    EXPECT_EQ(full.level.scatlingCampaign.relicsRecovered, 255) << "the relic counter saturates";
    HostUse alone(DimId::Poop, BlockId::PumpStation, 0, ITEM_NONE);
    alone.reach.level = nullptr;
    EXPECT_TRUE(refused(alone.run())) << "no campaign to count in";
}

} // namespace
} // namespace tevak2
