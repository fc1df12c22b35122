// The main loop's gate steps on a bare session: offerings charged exactly once,
// a shard on the pointer counted, a victory that waits for a save, the extra
// lives of notable kills, and a hosted fight that a living guest in the arena
// holds (against a real guest on loopback).

#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "dimension/ProgressionLandmarks.h"
#include "game/progression/Achievements.h"
#include "game/progression/ZorvekRitual.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/DimensionTable.h"
#include "server/DimensionWiring.h"
#include "session/Session.h"
#include "session/run/StoryWiring.h"
#include "session/run/WorldEventDrain.h"
#include "session/story/SixfoldGate.h"
#include "support/TempDir.h"
#include "support/TempHome.h"
#include "ui/Chat.h"
#include "ui/InventoryScreen.h"
#include "world/gen/ChunkGenCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace tevak2;

namespace {

// A single-player session with its world folder in a scratch directory.
struct GateRig {
    std::filesystem::path dir = testsupport::freshTempDir("sixfold-gate");
    std::unique_ptr<Session> s = std::make_unique<Session>();
    StoryRefs story = storyRefs(*s);
    std::unique_ptr<AchievementBinding> bound;
    GateRig()
    {
        s->world.worldFolder = dir.string();
        s->world.worldState.savingEnabled = true;
        s->world.travel.arkOfferingsReady = true;
        s->world.level.progression.world = 77;
        s->world.level.progression.gateway = {true, {0, 70, 0}};
        AchievementWorld w;
        w.bits = &s->world.level.achievements;
        w.bitsHigh = &s->world.level.achievementsHigh;
        w.chat = [](const std::string&) {};
        w.clock = [] { return 0.0; };
        bound = std::make_unique<AchievementBinding>(std::move(w));
    }
    ~GateRig() { std::filesystem::remove_all(dir); }
    std::string last() const
    {
        drainWorldEvents(*s);
        return s->chat.transcript().empty() ? "" : s->chat.transcript().back();
    }
    int shards(int n) const { return s->world.inventory.count(ArkProgression::shards()[static_cast<size_t>(n)]); }
    void give(int n) { s->world.inventory.addToStorage(ArkProgression::shards()[static_cast<size_t>(n)], 1); }
    // Saves fail while the world folder is a regular file.
    void breakSaving()
    {
        s->world.worldFolder = (dir / "plain-file").string();
        std::ofstream(s->world.worldFolder) << "x";
    }
};

} // namespace

TEST(SixfoldGate, AnOfferingIsSavedThenChargedOnce)
{
    GateRig r;
    r.give(0);
    r.give(0);
    gateOffering(r.story, 0);
    EXPECT_EQ(r.last(), "[GATE] Overworld offering saved.");
    EXPECT_EQ(r.shards(0), 1);
    ArkProgression::State onDisk;
    ASSERT_TRUE(ArkProgression::load((r.dir / "progression.dat").string(), onDisk));
    EXPECT_EQ(onDisk.deposited, 1);
    EXPECT_EQ(onDisk.localPaid, 1);

    gateOffering(r.story, 0);
    EXPECT_EQ(r.last(), "[GATE] Overworld is already offered. Nothing was charged.");
    EXPECT_EQ(r.shards(0), 1);
}

TEST(SixfoldGate, AShardHeldOnThePointerCountsAndIsCharged)
{
    GateRig r;
    r.s->inventoryScreen = std::make_unique<InventoryScreen>(r.s->world.inventory, r.s->settings);
    ItemStack& held = r.s->inventoryScreen->cursorStack();
    held = ItemStack(ArkProgression::shards()[2], 1);
    EXPECT_EQ(gateWallet(r.story)[2], 1u);
    gateOffering(r.story, 2);
    EXPECT_EQ(r.s->world.level.progression.deposited, 1 << 2);
    EXPECT_TRUE(held.empty()) << "the last one leaves the pointer empty";
    // With shards in the inventory too, those go first.
    held = ItemStack(ArkProgression::shards()[3], 2);
    r.give(3);
    gateOffering(r.story, 3);
    EXPECT_EQ(r.shards(3), 0);
    EXPECT_EQ(held.count, 2);
}

TEST(SixfoldGate, RefusedOfferingsChargeNothing)
{
    struct Case {
        const char* why;
        bool ready;
        bool saving;
        bool shard;
        const char* line;
    };
    const Case cases[] = {
        {"not loaded", false, true, true, "[GATE] Waiting for saved offerings to load. Nothing was charged."},
        {"no shard", true, true, false, "[GATE] This socket needs the Inferno shard."},
        {"save fails", true, false, true, "[GATE] Could not save the offering. Nothing was charged."},
    };
    for (const Case& c : cases) {
        GateRig r;
        r.s->world.travel.arkOfferingsReady = c.ready;
        if (!c.saving)
            r.breakSaving();
        if (c.shard)
            r.give(1);
        gateOffering(r.story, 1);
        EXPECT_EQ(r.last(), c.line) << c.why;
        EXPECT_EQ(r.shards(1), c.shard ? 1 : 0) << c.why;
        EXPECT_EQ(r.s->world.level.progression.deposited, 0) << c.why;
    }
    GateRig r;
    gateOffering(r.story, 6);
    EXPECT_EQ(r.last(), "") << "no such socket";
}

TEST(SixfoldGate, TheSixthOfferingOpensThePassage)
{
    GateRig r;
    for (int n = 0; n < 6; ++n) {
        r.give(n);
        gateOffering(r.story, n);
    }
    EXPECT_EQ(r.last(), "[GATE] Vantosh offering saved. The passage is open.");
    EXPECT_TRUE(ArkProgression::unlocked(r.s->world.level.progression));
    EXPECT_EQ(r.s->world.level.progression.localPaid, 63);
}

TEST(SixfoldGate, VictoryWaitsForASuccessfulSave)
{
    GateRig r;
    r.s->world.level.progression.deposited = 63;
    ASSERT_TRUE(ArkProgression::beginEncounter(r.s->world.level.progression));
    const std::string folder = r.s->world.worldFolder;
    r.breakSaving();
    gateVictorySave(r.story);
    gateVictorySave(r.story);
    drainWorldEvents(*r.s);
    const auto lines = r.s->chat.transcript();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "[ARK] Victory is awaiting a successful save. Retrying automatically."),
              1);
    EXPECT_TRUE(r.s->world.story.gate.victoryPending);
    EXPECT_EQ(r.s->world.level.progression.encounter, static_cast<uint8_t>(ArkProgression::Encounter::Active));

    r.s->world.worldFolder = folder;
    gateVictorySave(r.story);
    EXPECT_FALSE(r.s->world.story.gate.victoryPending);
    EXPECT_EQ(r.s->world.level.progression.encounter, static_cast<uint8_t>(ArkProgression::Encounter::Complete));
    EXPECT_TRUE((r.s->world.level.achievements >> 34) & 1u);
}

// The kill handler the altar leaves in the Ark: the boss's death wins the
// fight wherever the player stands; any other death there is an ordinary one.
TEST(SixfoldGate, TheArkBossDeathWinsTheFight)
{
    GateRig r;
    r.s->world.level.progression.deposited = 63;
    ASSERT_TRUE(gateEncounterStart(r.story, false));
    Dimension* ark = r.s->world.dimensions[static_cast<size_t>(DimId::NoahsArk)].get();
    ASSERT_TRUE(ark != nullptr && ark->entities && ark->entities->onMobKilled);
    const auto encounter = [&r] { return r.s->world.level.progression.encounter; };
    ASSERT_NE(r.s->world.activeDim, DimId::NoahsArk);

    ark->entities->onMobKilled(EntityType::Zombie, {1.0f, 64.0f, 1.0f}, 0);
    EXPECT_EQ(encounter(), static_cast<uint8_t>(ArkProgression::Encounter::Active));
    EXPECT_TRUE((r.s->world.level.achievements >> 10) & 1u) << "an ordinary kill still counts";

    constexpr uint32_t kSleepyStarDown = 1u << 16;
    ark->entities->onMobKilled(EntityType::SleepyStar, {1.0f, 64.0f, 1.0f}, 3);
    EXPECT_NE(r.s->world.level.journalSignals & kSleepyStarDown, 0u) << "a guest's kill counts in the world";

    ark->entities->onMobKilled(EntityType::Zuvovoz, {4.0f, 65.0f, 6.0f}, -1);
    EXPECT_EQ(encounter(), static_cast<uint8_t>(ArkProgression::Encounter::Complete));
    EXPECT_EQ(r.s->world.story.bossDefeatPos, glm::vec3(4.0f, 65.0f, 6.0f));
}

// With the Ark's own kill handler, not the altar's (a boss the world made, a
// fight the altar did not start in this run), the boss's death wins the fight
// all the same, whoever fells it and wherever the host's player stands, and
// the victory is saved once.
TEST(SixfoldGate, TheArkBossDeathWinsTheFightWhoeverFellsIt)
{
    struct Case {
        const char* who;
        int killer;
        DimId hostIn;
    };
    const Case cases[] = {
        {"the host's player, in the Ark", 0, DimId::NoahsArk},
        {"a guest, the host in the Ark", 3, DimId::NoahsArk},
        {"a guest, the host in the overworld", 3, DimId::Overworld},
        {"the world, the host in the overworld", -1, DimId::Overworld},
    };
    const glm::vec3 fell(4.0f, 65.0f, 6.0f);
    const auto complete = static_cast<uint8_t>(ArkProgression::Encounter::Complete);
    for (const Case& c : cases) {
        GateRig r;
        WorldSession& w = r.s->world;
        // The player's side of a kill, as the game wires it.
        w.playerDimensionKill = [&r](EntityType type, const glm::vec3& at, int killer) {
            handleMobKill(r.story, type, at, killer);
        };
        w.level.progression.deposited = 63;
        ASSERT_TRUE(ArkProgression::beginEncounter(w.level.progression));
        Dimension* ark = getOrCreateDimension(w, DimId::NoahsArk, true);
        ASSERT_TRUE(ark != nullptr && ark->entities);
        wireDimension(w, DimId::NoahsArk);
        w.activeDim = c.hostIn;
        const uint32_t revision = w.level.progression.revision;

        ark->entities->onMobKilled(EntityType::Zuvovoz, fell, c.killer);
        EXPECT_EQ(w.level.progression.encounter, complete) << c.who;
        EXPECT_EQ(w.level.progression.revision, revision + 1) << c.who << ": saved once";
        ArkProgression::State onDisk;
        ASSERT_TRUE(ArkProgression::load((r.dir / "progression.dat").string(), onDisk)) << c.who;
        EXPECT_EQ(onDisk.encounter, complete) << c.who;
        EXPECT_EQ(w.story.bossDefeatPos, fell) << c.who;
        EXPECT_EQ(w.story.bossDefeatEvent, c.hostIn == DimId::NoahsArk) << c.who << ": the homecoming is for the Ark";
        EXPECT_TRUE((w.level.achievements >> 34) & 1u) << c.who;
    }
}

TEST(SixfoldGate, SolKillsEarnLivesUpToNinetyNine)
{
    struct Case {
        int lives;
        int kills;
        EntityType type;
        int livesAfter;
    };
    const Case cases[] = {
        {4, 0, EntityType::Cow, 4},        // the first kill of five
        {4, 4, EntityType::Cow, 5},        // the fifth kill
        {4, 0, EntityType::SleepyStar, 5}, // a boss, whatever the count
        {98, 4, EntityType::Cow, 99},
        {99, 4, EntityType::Cow, 99}, // the cap
    };
    for (const Case& c : cases) {
        GateRig r;
        r.s->world.player.mode = GameMode::Sol;
        r.s->world.player.solLives = c.lives;
        r.s->world.player.solKills = c.kills;
        handleMobKill(r.story, c.type, {0.0f, 64.0f, 0.0f}, 0);
        EXPECT_EQ(r.s->world.player.solLives, c.livesAfter) << c.lives << " lives, " << c.kills << " kills";
        EXPECT_EQ(r.s->world.player.solKills, c.kills + 1);
        EXPECT_TRUE((r.s->world.level.achievements >> 10) & 1u) << "first blood";
    }
}

TEST(SixfoldGate, KillsOfTheHeldSwordAndTheGreatClog)
{
    GateRig r;
    r.s->world.inventory.slot(r.s->world.inventory.selectedHotbar()) = ItemStack(items::FoxbladeSword, 1);
    handleMobKill(r.story, EntityType::Zombie, {0.0f, 64.0f, 0.0f}, 0);
    EXPECT_TRUE(r.s->world.player.hasEffect(EffectType::Foxfire)) << "a kill of the local player wakes the sword";
    EXPECT_EQ(r.s->world.player.foxfireBonus, 1);
    handleMobKill(r.story, EntityType::Zombie, {0.0f, 64.0f, 0.0f}, 3);
    EXPECT_EQ(r.s->world.player.foxfireBonus, 1) << "a remote player's kill is not the sword's";

    r.s->world.activeDim = DimId::Poop;
    r.s->world.level.scatlingCampaign.reputation = 990;
    handleMobKill(r.story, static_cast<EntityType>(109), {0.0f, 64.0f, 0.0f}, 0);
    drainWorldEvents(*r.s);
    EXPECT_TRUE(r.s->world.level.scatlingCampaign.greatClogDefeated);
    EXPECT_EQ(r.s->world.level.scatlingCampaign.reputation, 999);
    EXPECT_EQ(r.last(), "[SCATLING] Legacy boss cleared. Its old drop is now a World Cup Trophy.");
    r.s->world.level.scatlingCampaign.reputation = 100;
    handleMobKill(r.story, static_cast<EntityType>(109), {0.0f, 64.0f, 0.0f}, 0);
    EXPECT_EQ(r.s->world.level.scatlingCampaign.reputation, 100) << "only the first time";
}

// A fresh Inferno and Ark: the gate steps that look for the forge and the
// Ark's return gate generate no chunk on the main thread, and once the worker
// has answered they settle on the one-call searches' sites.
TEST(SixfoldGate, ColdSiteSearchStepsGenerateNoChunkAndFindTheDirectSites)
{
    GateRig r;
    WorldSession& w = r.s->world;
    w.worldState.progressionLoadedFor = w.worldFolder;
    const auto dim = [](DimId id) { return static_cast<size_t>(id); };
    w.dimensions[dim(DimId::Inferno)] =
        std::make_unique<Dimension>(DimId::Inferno, 1042u, "", false, GenMode::Overworld, SuperflatConfig{});
    w.dimensions[dim(DimId::NoahsArk)] =
        std::make_unique<Dimension>(DimId::NoahsArk, 1007u, "", false, GenMode::NoahsArk, SuperflatConfig{});
    Dimension& inferno = *w.dimensions[dim(DimId::Inferno)];
    Dimension& ark = *w.dimensions[dim(DimId::NoahsArk)];
    // Seeds of their own: the landmark answers of other tests are not cold.
    // A loaded chunk under the Ark's first candidate has to be compared with its fresh self.
    ark.generator().generateChunk(*ark.world.getOrCreateChunk({-2, 0}));
    w.activeDim = DimId::Inferno;
    w.player.pos = {0.5f, 40.0f, 0.5f};
    const ArkProgression::Site forge = ProgressionLandmarks::locate(inferno, {0, 0}, true, 0, 30);
    const ArkProgression::Site arkReturn = ProgressionLandmarks::locateArkReturn(ark);
    ASSERT_TRUE(forge.valid);
    ASSERT_TRUE(arkReturn.valid);

    const uint64_t before = chunksGeneratedOnThisThread();
    double now = 1.0;
    gateUpdate(r.story, now, true);
    EXPECT_FALSE(w.level.progression.forge.valid) << "cold: nothing is known yet";
    EXPECT_FALSE(w.level.progression.arkReturn.valid);
    for (int step = 0; step < 20000 && !(w.level.progression.forge.valid && w.level.progression.arkReturn.valid);
         ++step) {
        now += 0.25;
        gateUpdate(r.story, now, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(chunksGeneratedOnThisThread(), before);
    EXPECT_EQ(w.level.progression.forge.pos, forge.pos);
    EXPECT_EQ(w.level.progression.arkReturn.pos, arkReturn.pos);
}

// A player standing in the arena keeps the running fight from being reset
// while alive; a dead one does not, and the altar is made ready again. The
// guest is a real one on loopback, with the host player outside the Ark.
TEST(SixfoldGate, OnlyALivingPlayerInTheArenaHoldsTheFight)
{
    struct Case {
        const char* what;
        bool guest; // else the host's own player
        float health;
        bool reset;
    };
    const Case cases[] = {
        {"a living guest at the summoning point", true, 20.0f, false},
        {"a dead guest at the summoning point", true, 0.0f, true},
        {"the living host player at the summoning point", false, 20.0f, false},
        {"the dead host player at the summoning point", false, 0.0f, true},
    };
    for (const Case& c : cases) {
        GateRig r;
        r.s->world.level.progression.deposited = 63;
        r.s->world.worldState.progressionLoadedFor = r.s->world.worldFolder; // the running world's, not a load
        ASSERT_TRUE(gateEncounterStart(r.story, false)) << c.what;
        ASSERT_NE(r.s->world.activeDim, DimId::NoahsArk);
        if (!c.guest) {
            r.s->world.activeDim = DimId::NoahsArk;
            r.s->world.player.pos = ZorvekRitual::kSummonPos;
            r.s->world.player.health = c.health;
            gateUpdate(r.story, 1.0, true);
            EXPECT_EQ(r.s->world.level.progression.encounter,
                      static_cast<uint8_t>(c.reset ? ArkProgression::Encounter::Ready : ArkProgression::Encounter::Active))
                << c.what;
            continue;
        }
        r.s->world.host = std::make_unique<net::Host>();
        net::Host& host = *r.s->world.host;
        net::Client guest;
        net::PlayerState hostState, guestState;
        hostState.pos = guestState.pos = {40.5f, 90.0f, 40.5f};
        double now = 1.0;
        const auto frames = [&](const std::function<bool()>& done, int most) {
            for (int i = 0; i < most && !done(); ++i) {
                now += 0.02;
                host.update(now, hostState);
                guest.update(now, guestState);
                std::this_thread::sleep_for(std::chrono::microseconds(150));
            }
            return done();
        };
        const auto hostSeesGuest = [&] {
            for (const net::PlayerState& p : host.clientStates())
                if (p.id == guest.myId() && p.dimension == static_cast<uint8_t>(DimId::NoahsArk) &&
                    glm::distance(p.pos, ZorvekRitual::kSummonPos) < 0.01f && p.health == c.health)
                    return true;
            return false;
        };
        ASSERT_TRUE(host.startDirect("127.0.0.1", 0, 5)) << c.what;
        ASSERT_TRUE(guest.connect("127.0.0.1", host.transport().localPort(), "guest")) << c.what;
        ASSERT_TRUE(frames([&] { return guest.worldEpoch() != 0; }, 600)) << c.what;
        ASSERT_TRUE(host.transitionClient(guest.myId(), static_cast<uint8_t>(DimId::NoahsArk), ZorvekRitual::kSummonPos));
        guestState.pos = ZorvekRitual::kSummonPos;
        guestState.health = c.health;
        ASSERT_TRUE(frames(hostSeesGuest, 200)) << c.what << ": the host never saw the guest in the arena";

        gateUpdate(r.story, now, true);
        const auto encounter = static_cast<ArkProgression::Encounter>(r.s->world.level.progression.encounter);
        EXPECT_EQ(encounter, c.reset ? ArkProgression::Encounter::Ready : ArkProgression::Encounter::Active) << c.what;
        EXPECT_EQ(r.last() == "[ARK] The altar is ready for another attempt. Your offering remains paid.", c.reset)
            << c.what;
        guest.disconnect();
        host.stop();
    }
}

// A guest's shard offered at a socket is the gate's once the host saves it: it
// leaves the host's count of what the guest holds, once, however often the
// guest's game asks again for its receipt.
TEST(SixfoldGate, AGuestsSavedOfferingLeavesTheHostsCountOfItsShardsOnce)
{
    GateRig r;
    r.s->world.worldState.progressionLoadedFor = r.s->world.worldFolder;
    r.s->world.host = std::make_unique<net::Host>();
    net::Host& host = *r.s->world.host;
    net::Client guest;
    net::PlayerState hostState, guestState;
    const glm::vec3 socket =
        glm::vec3(ArkProgression::socketPosition(r.s->world.level.progression.gateway, 0)) + glm::vec3(0.5f);
    hostState.pos = {40.5f, 90.0f, 40.5f};
    guestState.pos = socket + glm::vec3(0.0f, -1.62f, 2.0f);
    guestState.health = 20.0f;
    double now = 1.0;
    const auto frames = [&](const std::function<bool()>& done, int most) {
        for (int i = 0; i < most && !done(); ++i) {
            now += 0.02;
            host.update(now, hostState);
            guest.update(now, guestState);
            gateUpdate(r.story, now, true);
            std::this_thread::sleep_for(std::chrono::microseconds(150));
        }
        return done();
    };
    ASSERT_TRUE(host.startDirect("127.0.0.1", 0, 5));
    ASSERT_TRUE(guest.connect("127.0.0.1", host.transport().localPort(), "guest"));
    ASSERT_TRUE(frames([&] { return guest.worldEpoch() != 0; }, 600));
    const uint32_t joinedEpoch = guest.worldEpoch();
    ASSERT_TRUE(host.transitionClient(guest.myId(), static_cast<uint8_t>(DimId::Overworld), guestState.pos));
    ASSERT_TRUE(frames([&] {
        if (guest.worldEpoch() == joinedEpoch)
            return false;
        for (const net::PlayerState& p : host.clientStates())
            if (p.id == guest.myId() && glm::distance(p.pos, guestState.pos) < 0.01f)
                return true;
        return false;
    }, 200));
    frames([] { return false; }, 40); // the host's settling time after a transition
    const uint8_t id = guest.myId();
    const ItemId shard = ArkProgression::shards()[0];
    host.sendStackGrant(id, ItemStack(shard, 2));
    std::vector<net::ArkDepositReceipt> receipts;
    const auto offered = [&](uint64_t transaction, uint8_t socketIndex) {
        receipts.clear();
        guest.sendArkDeposit(77, transaction, socketIndex, false);
        frames([&] {
            for (const net::ArkDepositReceipt& t : guest.drainArkReceipts())
                receipts.push_back(t);
            return !receipts.empty();
        }, 200);
        return receipts.empty() ? -1 : static_cast<int>(receipts.back().result);
    };
    EXPECT_EQ(offered(501, 0), static_cast<int>(ArkProgression::Deposit::Accepted));
    EXPECT_EQ(host.givenCount(id, shard), 1u) << "the offered shard left the guest";
    EXPECT_EQ(offered(501, 0), static_cast<int>(ArkProgression::Deposit::Accepted)) << "asked again";
    EXPECT_EQ(host.givenCount(id, shard), 1u) << "and counted once";
    EXPECT_EQ(offered(502, 0), static_cast<int>(ArkProgression::Deposit::Rejected)) << "the socket is filled";
    EXPECT_EQ(host.givenCount(id, shard), 1u) << "a declined shard goes back to the guest";
    guest.disconnect();
    host.stop();
}

// The forge's search starts where a guest stands in the Inferno while the
// host's own player is elsewhere, as it starts where the host's player stands there.
TEST(SixfoldGate, AGuestInTheInfernoStartsTheForgesSearch)
{
    GateRig r;
    WorldSession& w = r.s->world;
    w.worldState.progressionLoadedFor = w.worldFolder;
    ASSERT_EQ(w.activeDim, DimId::Overworld);
    w.host = std::make_unique<net::Host>();
    net::Host& host = *w.host;
    net::Client guest;
    net::PlayerState hostState, guestState;
    hostState.pos = guestState.pos = {40.5f, 90.0f, 40.5f};
    double now = 1.0;
    const auto frames = [&](const std::function<bool()>& done, int most) {
        for (int i = 0; i < most && !done(); ++i) {
            now += 0.02;
            host.update(now, hostState);
            guest.update(now, guestState);
            std::this_thread::sleep_for(std::chrono::microseconds(150));
        }
        return done();
    };
    ASSERT_TRUE(host.startDirect("127.0.0.1", 0, 5));
    ASSERT_TRUE(guest.connect("127.0.0.1", host.transport().localPort(), "guest"));
    ASSERT_TRUE(frames([&] { return guest.worldEpoch() != 0; }, 600));
    gateUpdate(r.story, now, true);
    EXPECT_FALSE(w.story.gate.infernoAnchor.valid) << "nobody is in the Inferno yet";

    const glm::vec3 there(120.4f, 40.0f, -33.6f);
    ASSERT_TRUE(host.transitionClient(guest.myId(), static_cast<uint8_t>(DimId::Inferno), there));
    now += 1.0;
    gateUpdate(r.story, now, true);
    EXPECT_TRUE(w.story.gate.infernoAnchor.valid);
    EXPECT_EQ(w.story.gate.infernoAnchor.pos, glm::ivec3(120, 40, -33));
    guest.disconnect();
    host.stop();
}

namespace {

// A gate's host and one guest on loopback, the guest placed where the host
// sees it; each frame steps both and the gate of each game given, and keeps
// the loot the guest hears.
struct GateGuest {
    GateGuest(net::Host& h, net::Client& c, std::vector<StoryRefs*> g) : host(h), client(c), games(std::move(g)) {}
    net::Host& host;
    net::Client& client;
    std::vector<StoryRefs*> games;
    net::PlayerState hostState, state;
    double now = 1.0;
    std::vector<net::LootGrant> loot;

    bool frames(const std::function<bool()>& done, int most)
    {
        for (int i = 0; i < most && !done(); ++i) {
            now += 0.02;
            host.update(now, hostState);
            client.update(now, state);
            for (StoryRefs* g : games) {
                g->world.now = now;
                gateUpdate(*g, now, true);
            }
            for (const net::LootGrant& l : client.drainLoot())
                loot.push_back(l);
            std::this_thread::sleep_for(std::chrono::microseconds(150));
        }
        return done();
    }
    bool join(const glm::vec3& at)
    {
        hostState.pos = {40.5f, 90.0f, 40.5f};
        state.pos = at;
        state.health = 20.0f;
        if (!host.startDirect("127.0.0.1", 0, 5) || !client.connect("127.0.0.1", host.transport().localPort(), "guest") ||
            !frames([&] { return client.worldEpoch() != 0; }, 600))
            return false;
        const uint32_t joinedEpoch = client.worldEpoch();
        if (!host.transitionClient(client.myId(), static_cast<uint8_t>(DimId::Overworld), at) ||
            !frames([&] { return client.worldEpoch() != joinedEpoch; }, 200))
            return false;
        frames([] { return false; }, 40); // the host's settling time after a transition
        return true;
    }
    uint32_t refunded(ItemId item) const
    {
        uint32_t n = 0;
        for (const net::LootGrant& l : loot)
            n += l.item == item ? l.count : 0u;
        return n;
    }
};

} // namespace

// A shard a guest's game set aside for a socket the host declines goes back
// as the host's refund, once per offering however often its receipt is asked
// for, and only when the host's count of the guest's pack holds one: a shard
// the pack never held is neither taken into the gate nor handed back.
TEST(SixfoldGate, ADeclinedShardGoesBackToAGuestOnlyOutOfItsPack)
{
    GateRig r;
    r.s->world.worldState.progressionLoadedFor = r.s->world.worldFolder;
    r.s->world.host = std::make_unique<net::Host>();
    net::Host& host = *r.s->world.host;
    net::Client guest;
    GateGuest link(host, guest, {&r.story});
    const glm::vec3 socket =
        glm::vec3(ArkProgression::socketPosition(r.s->world.level.progression.gateway, 0)) + glm::vec3(0.5f);
    ASSERT_TRUE(link.join(socket + glm::vec3(0.0f, -1.62f, 2.0f)));
    const auto frames = [&link](const std::function<bool()>& done, int most) { return link.frames(done, most); };
    const uint8_t id = guest.myId();
    const ItemId first = ArkProgression::shards()[0], second = ArkProgression::shards()[1];
    host.sendStackGrant(id, ItemStack(first, 2));
    frames([] { return false; }, 20);
    struct Row {
        const char* what;
        uint64_t transaction;
        uint8_t socket;
        ArkProgression::Deposit result;
        uint16_t refunded; // the shard handed back, none: ITEM_NONE
        uint32_t firstHeld, secondHeld; // the host's count of the pack after the row
    };
    using D = ArkProgression::Deposit;
    const Row rows[] = {
        {"a shard the pack never held", 601, 1, D::Rejected, ITEM_NONE, 2, 0},
        {"a shard of the pack", 602, 0, D::Accepted, ITEM_NONE, 1, 0},
        {"a shard of the pack at a filled socket", 603, 0, D::Rejected, first, 1, 0},
        {"that offering's receipt asked again", 603, 0, D::Rejected, ITEM_NONE, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<net::ArkDepositReceipt> receipts;
        link.loot.clear();
        guest.sendArkDeposit(77, row.transaction, row.socket, false);
        frames([&] {
            for (const net::ArkDepositReceipt& t : guest.drainArkReceipts())
                receipts.push_back(t);
            return !receipts.empty();
        }, 200);
        frames([] { return false; }, 25); // a refund behind the receipt
        ASSERT_FALSE(receipts.empty());
        EXPECT_EQ(static_cast<int>(receipts.back().result), static_cast<int>(row.result));
        EXPECT_EQ(link.loot.size(), row.refunded == ITEM_NONE ? 0u : 1u) << "one refund, of the declined shard";
        EXPECT_EQ(link.refunded(row.refunded), row.refunded == ITEM_NONE ? 0u : 1u);
        EXPECT_EQ(host.givenCount(id, first), row.firstHeld);
        EXPECT_EQ(host.givenCount(id, second), row.secondHeld) << "the refund is not counted as a new gift";
    }
    EXPECT_EQ(r.s->world.level.progression.deposited, 1u) << "only the pack's shard fills its socket";
    guest.disconnect();
    host.stop();
}

// A joined guest's game that reserved a shard for a socket the host declines
// puts nothing back itself: the shard it set aside comes back as the host's
// refund, out of the pack the host counts.
TEST(SixfoldGate, AGuestsDeclinedShardComesBackOnlyAsTheHostsRefund)
{
    testsupport::TempHome home("sixfold-guest-home"); // the guest's reservation file
    GateRig h, g;
    h.s->world.worldState.progressionLoadedFor = h.s->world.worldFolder;
    h.s->world.host = std::make_unique<net::Host>();
    net::Host& host = *h.s->world.host;
    g.s->world.level.progression = ArkProgression::State{}; // the guest's copy is the host's
    g.s->frame.client = std::make_unique<net::Client>();
    net::Client& guest = *g.s->frame.client;
    GateGuest link(host, guest, {&h.story, &g.story});
    const glm::vec3 socket =
        glm::vec3(ArkProgression::socketPosition(h.s->world.level.progression.gateway, 0)) + glm::vec3(0.5f);
    // Where the host sees it: past the socket's reach.
    ASSERT_TRUE(link.join(socket + glm::vec3(0.0f, -1.62f, 20.0f)));
    const auto frames = [&link](const std::function<bool()>& done, int most) { return link.frames(done, most); };
    const auto said = [&](const char* line) {
        drainWorldEvents(*g.s);
        const auto& t = g.s->chat.transcript();
        return std::find(t.begin(), t.end(), line) != t.end();
    };
    const ItemId shard = ArkProgression::shards()[0];
    host.sendStackGrant(guest.myId(), ItemStack(shard, 1)); // in the host's count of the pack
    g.give(0);                                             // and in the guest's game
    ASSERT_TRUE(frames([&] { return g.s->world.story.gate.clientReady; }, 200)) << "the host's gate reached the guest";
    gateOffering(g.story, 0);
    ASSERT_EQ(g.shards(0), 0) << "the guest's game set the shard aside";
    ASSERT_TRUE(frames([&] { return said("[GATE] Offering declined. Your reserved shard was returned."); }, 300));
    frames([] { return false; }, 25); // a refund behind the receipt
    EXPECT_EQ(g.shards(0), 0) << "its game puts nothing back itself";
    EXPECT_EQ(link.refunded(shard), 1u) << "the host hands the shard back";
    EXPECT_EQ(host.givenCount(guest.myId(), shard), 1u) << "which its pack never lost";
    guest.disconnect();
    host.stop();
}
