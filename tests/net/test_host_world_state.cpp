// The host's world-state replication over a sealed loopback session: mob
// pages, the world-state message with its disasters and vehicles, world info,
// story and gate state, and the setters' checks.

#include "HostLoopback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tevak2::net {

namespace {

struct WsMobPage {
    uint32_t tick = 0;
    uint16_t page = 0, pages = 0, count = 0;
    size_t bytes = 0;
};

std::vector<WsMobPage> wsMobPages(const ReplGuest& g)
{
    std::vector<WsMobPage> out;
    for (const auto& p : g.latestTick(packet::MobFragment)) {
        ByteReader r(p.data() + 2, p.size() - 2);
        WsMobPage m;
        m.tick = r.u32();
        r.u32();
        r.u8();
        m.page = r.u16();
        m.pages = r.u16();
        m.count = r.u16();
        m.bytes = p.size();
        out.push_back(m);
    }
    return out;
}

std::vector<MobState> wsMobs(size_t n)
{
    std::vector<MobState> mobs(n);
    for (size_t i = 0; i < n; ++i) {
        mobs[i].id = static_cast<uint32_t>(i + 1);
        mobs[i].dimension = 9;
        mobs[i].pos = {static_cast<float>(i), 64.0f, 0.0f};
    }
    return mobs;
}

TornadoState wsTornado()
{
    TornadoState t;
    t.phase = 2;
    t.category = 3;
    t.pos = {10.0f, 64.0f, 10.0f};
    t.radius = 12.0f;
    return t;
}

VehicleState wsVehicle(uint32_t id)
{
    VehicleState v;
    v.id = id;
    v.kind = 1;
    v.pos = {1.0f, 65.0f, 2.0f};
    return v;
}

// The newest world-state message the guest holds.
std::vector<uint8_t> wsLatestWorldState(const ReplGuest& g)
{
    const auto all = g.ofType(packet::HostDimensionState);
    return all.empty() ? std::vector<uint8_t>{} : all.back();
}

} // namespace

TEST(HostWorldState, MobPagesSplitAtTwentyTwoOnEvenTicks)
{
    ReplBench b;
    ReplGuest& g = b.join("pager");
    struct Case {
        size_t mobs;
        std::vector<uint16_t> counts;
    };
    const Case cases[] = {{0, {0}}, {23, {22, 1}}, {66, {22, 22, 22}}};
    for (const Case& c : cases) {
        b.host.setDimensionSnapshot(0, TornadoState{}, CataclysmSnapshot{}, wsMobs(c.mobs));
        g.packets.clear();
        b.step(3);
        const std::vector<WsMobPage> pages = wsMobPages(g);
        ASSERT_EQ(pages.size(), c.counts.size()) << c.mobs;
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].tick % 2, 0u);
            EXPECT_EQ(pages[i].page, i);
            EXPECT_EQ(pages[i].pages, c.counts.size());
            EXPECT_EQ(pages[i].count, c.counts[i]);
            EXPECT_EQ(pages[i].bytes, 17u + 52u * c.counts[i]);
        }
    }
    // The host overwrites every mob's dimension with its list's.
    const auto all = g.ofType(packet::MobFragment);
    ByteReader r(all.back().data() + 17, all.back().size() - 17);
    EXPECT_EQ(readMobState(r).dimension, 0);
    // Only even ticks carry pages outside a transition.
    for (const auto& p : all) {
        ByteReader t(p.data() + 2, 4);
        EXPECT_EQ(t.u32() % 2, 0u);
    }
}

TEST(HostWorldState, TheWorldStateCarriesDisastersAndVehiclesOrRefusesThem)
{
    ReplBench b;
    ReplGuest& g = b.join("stormy");
    std::vector<VehicleState> vehicles;
    for (uint32_t i = 1; i <= 20; ++i)
        vehicles.push_back(wsVehicle(i));

    // Not valid: 26 bytes and 49 per vehicle, the position kept.
    CataclysmSnapshot plain;
    plain.hostPosition = {5.0f, 70.0f, 6.0f};
    b.host.setDimensionSnapshot(0, TornadoState{}, plain, {});
    b.host.setVehicleSnapshot(0, {wsVehicle(1), wsVehicle(2)});
    b.step(2);
    std::vector<uint8_t> p = wsLatestWorldState(g);
    ASSERT_EQ(p.size(), 26u + 2u * 49u);
    ByteReader r(p.data() + 2, p.size() - 2);
    r.u32();
    EXPECT_EQ(r.u32(), 1u);
    EXPECT_EQ(r.u8(), 0);
    EXPECT_EQ(readVec3(r), glm::vec3(5.0f, 70.0f, 6.0f));
    EXPECT_EQ(r.u8(), 0);
    EXPECT_EQ(r.u8(), 0);

    // Four tornadoes and sixteen vehicles: the largest regular message.
    CataclysmSnapshot storm;
    storm.valid = true;
    storm.tornadoCount = 4;
    storm.tornadoes.fill(wsTornado());
    b.host.setDimensionSnapshot(0, TornadoState{}, storm, {});
    b.host.setVehicleSnapshot(0, vehicles);
    EXPECT_EQ(b.host.replicatedWorld(0).vehicles.size(), 16u);
    b.step(2);
    p = wsLatestWorldState(g);
    EXPECT_EQ(p.size(), 1169u);
    EXPECT_EQ(p[2 + 21], 1);
    EXPECT_EQ(p[2 + 22], 4);

    // One tornado out of range refuses the whole snapshot.
    storm.tornadoCount = 3;
    storm.tornadoes[2].category = 6;
    storm.hostPosition = {7.0f, 71.0f, 8.0f};
    b.host.setDimensionSnapshot(0, TornadoState{}, storm, {});
    const CataclysmSnapshot& kept = b.host.replicatedWorld(0).cataclysm;
    EXPECT_FALSE(kept.valid);
    EXPECT_EQ(kept.tornadoCount, 0);
    EXPECT_EQ(kept.hostPosition, glm::vec3(7.0f, 71.0f, 8.0f));
    b.step(2);
    EXPECT_EQ(wsLatestWorldState(g).size(), 26u + 16u * 49u);
}

TEST(HostWorldState, SettersClampVehiclesAndTrackTheHostsWorld)
{
    Host h;
    struct VehicleCase {
        VehicleState in;
        bool kept;
        float gauge;
    };
    VehicleState full = wsVehicle(1), empty = wsVehicle(2), bus = wsVehicle(3), spun = wsVehicle(4), none = wsVehicle(0);
    full.gauge = 150.0f;
    empty.gauge = -3.0f;
    bus.kind = 2;
    spun.yaw = std::numeric_limits<float>::infinity();
    full.mode = 7;
    const VehicleCase cases[] = {{full, true, 100.0f}, {empty, true, 0.0f}, {bus, false, 0}, {spun, false, 0},
                                 {none, false, 0}};
    for (const VehicleCase& c : cases) {
        h.setVehicleSnapshot(4, {c.in});
        const auto& kept = h.replicatedWorld(4).vehicles;
        ASSERT_EQ(kept.size(), c.kept ? 1u : 0u) << c.in.id;
        if (c.kept) {
            EXPECT_EQ(kept[0].gauge, c.gauge);
            EXPECT_EQ(kept[0].dimension, 4);
            EXPECT_LE(kept[0].mode, 2);
        }
    }
    h.setVehicleSnapshot(15, {full});
    EXPECT_TRUE(h.replicatedWorld(0).vehicles.empty());

    CataclysmSnapshot here;
    const uint32_t first = h.hostWorldEpoch();
    h.setCataclysmSnapshot(here);
    h.setCataclysmSnapshot(here);
    EXPECT_EQ(h.hostWorldEpoch(), first);
    here.sourceDimension = 3;
    h.setTornadoState(wsTornado());
    h.setDimensionSnapshot(3, TornadoState{}, CataclysmSnapshot{}, wsMobs(2));
    h.setCataclysmSnapshot(here);
    EXPECT_EQ(h.hostWorldEpoch(), first + 1);
    EXPECT_EQ(h.hostCataclysm().worldEpoch, first + 1);
    EXPECT_EQ(h.replicatedWorld(3).mobs.size(), 2u) << "the mobs of the world stay";
    here.sourceDimension = 40;
    h.setCataclysmSnapshot(here);
    EXPECT_EQ(h.hostCataclysm().sourceDimension, 0);
}

TEST(HostWorldState, WorldInfoStoryAndGateStateFollowTheGame)
{
    ReplBench b;
    ReplGuest& g = b.join("watcher");
    b.host.setReplicatedWorld(1, 0.25f, 0.5f);
    b.host.gameRules.freezeTime = true;
    b.host.gameRules.creativeBlockBreakingSpeed = 9;
    DodivuvState story;
    story.enabled = true;
    story.stage = DodivuvStage::ChooseRoute;
    story.revision = 77;
    b.host.setReplicatedStory(story);
    b.step(2);
    const auto info = g.ofType(packet::DimensionWorldState);
    ASSERT_FALSE(info.empty());
    ByteReader r(info.back().data() + 2, info.back().size() - 2);
    r.u32();
    EXPECT_EQ(r.u32(), 1u);
    EXPECT_EQ(r.u8(), 0);
    EXPECT_EQ(r.f32(), 0.25f);
    EXPECT_EQ(r.f32(), 0.5f);
    EXPECT_EQ(r.u8(), 1);
    EXPECT_EQ(r.u8(), 1);
    EXPECT_EQ(r.i32(), 9);
    WinterQuest::State quest;
    EXPECT_TRUE(WinterQuest::read(r, quest));

    const auto town = g.ofType(packet::DodivuvState);
    ASSERT_FALSE(town.empty());
    ASSERT_EQ(town.back().size(), 10u);
    EXPECT_EQ(town.back()[3], 4);
    EXPECT_TRUE(g.ofType(packet::ArkState).empty()) << "no gate progression: no gate message";

    b.host.arkState.world = 0x1234;
    b.host.arkState.revision = 3;
    b.step(2);
    const auto ark = g.ofType(packet::ArkState);
    ASSERT_FALSE(ark.empty());
    ByteReader a(ark.back().data() + 2, ark.back().size() - 2);
    ArkProgression::State read;
    ASSERT_TRUE(ArkProgression::read(a, read, false));
    EXPECT_EQ(read.world, 0x1234u);
    EXPECT_EQ(read.revision, 3u);
}

// The host's difficulty and its heist lock end its world info, after what an
// older host sent, so that message reads as before.
TEST(HostWorldState, WorldInfoEndsWithTheDifficultyAndItsLock)
{
    ReplBench b;
    ReplGuest& g = b.join("watcher");
    for (const WorldDifficulty d : {WorldDifficulty{1, false}, WorldDifficulty{4, true}}) {
        b.host.difficulty = d;
        b.host.village = {-7, 12, 3};
        b.step(2);
        const auto info = g.ofType(packet::DimensionWorldState);
        ASSERT_FALSE(info.empty());
        const std::vector<uint8_t>& m = info.back();
        ASSERT_GE(m.size(), 2u + kVillageStandingBytes + kWorldDifficultyBytes);
        ByteReader r(m.data() + m.size() - kVillageStandingBytes - kWorldDifficultyBytes,
                     kVillageStandingBytes + kWorldDifficultyBytes);
        EXPECT_EQ(r.i32(), -7) << "the village comes just before";
        EXPECT_EQ(r.u16(), 12);
        EXPECT_EQ(r.u16(), 3);
        EXPECT_EQ(r.u8(), d.level);
        EXPECT_EQ(r.u8(), d.locked ? 1 : 0);
    }
}

} // namespace tevak2::net
