// A host and two real clients over sealed loopback playing together: 200 chat
// lines arrive reliably and in order on both sides, their skins cross, and a
// blow one client lands kills a mob whose drop both see and whose reward the
// attacker receives once.

#include "net/Client.h"
#include "net/Host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tevak2::net {

namespace {

constexpr uint32_t kPlayMobId = 4100;
constexpr uint32_t kPlayDropId = 4101;

PlayerSkinData playSkin(uint8_t shade)
{
    PlayerSkinData s;
    for (size_t i = 0; i < s.pixels.size(); ++i)
        s.pixels[i] = static_cast<uint8_t>(i * 13 + shade);
    s.hash = Host::skinHash(s.pixels, 0);
    return s;
}

struct PlaySession {
    Host host;
    Client a, b;
    PlayerState hostState, aState, bState;
    std::vector<MobState> mobs;
    std::vector<std::string> aLines, bLines;
    std::vector<PlayerSkinData> aSkins, bSkins;
    std::vector<ItemStack> aGrants, bGrants;
    double now = 1.0;

    PlaySession()
    {
        hostState.pos = {0.0f, 80.0f, 0.0f};
        aState.pos = {2.0f, 80.0f, 0.0f};
        bState.pos = {-2.0f, 80.0f, 0.0f};
        aState.bodyShape = bState.bodyShape = hostState.bodyShape = {1.0f, 1.0f, 1.0f};
        EXPECT_TRUE(host.startDirect("127.0.0.1", 0, 11));
    }
    void frame()
    {
        now += 0.02;
        host.setDimensionSnapshot(0, TornadoState{}, CataclysmSnapshot{}, mobs);
        host.update(now, hostState);
        a.update(now, aState);
        b.update(now, bState);
        for (std::string& l : a.drainChatLines())
            aLines.push_back(std::move(l));
        for (std::string& l : b.drainChatLines())
            bLines.push_back(std::move(l));
        for (PlayerSkinData& s : a.drainSkins())
            aSkins.push_back(s);
        for (PlayerSkinData& s : b.drainSkins())
            bSkins.push_back(s);
        for (const ItemStack& s : a.drainStackGrants())
            aGrants.push_back(s);
        for (const ItemStack& s : b.drainStackGrants())
            bGrants.push_back(s);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    bool frameUntil(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            frame();
        return done();
    }
};

bool playSeesMob(const Client& c, uint32_t id)
{
    const std::vector<MobState>& mobs = c.mobs();
    return std::any_of(mobs.begin(), mobs.end(), [id](const MobState& m) { return m.id == id; });
}

} // namespace

TEST(HostSessionPlay, ChatSkinsAndAKillReachBothClients)
{
    PlaySession s;
    s.a.setLocalSkin(playSkin(1));
    s.b.setLocalSkin(playSkin(2));
    ASSERT_TRUE(s.a.connect("127.0.0.1", s.host.transport().localPort(), "alder"));
    ASSERT_TRUE(s.b.connect("127.0.0.1", s.host.transport().localPort(), "birch"));
    ASSERT_TRUE(s.frameUntil([&] { return s.a.connected() && s.b.connected(); }, 300));

    // 200 lines, typed as fast as the client lets them queue; the host's rate
    // limit and the resends sort out the rest.
    std::vector<std::string> typed;
    for (int i = 0; i < 200; ++i)
        typed.push_back("<alder> line " + std::to_string(i));
    size_t queued = 0;
    ASSERT_TRUE(s.frameUntil(
        [&] {
            while (queued < typed.size() && s.a.sendChat("line " + std::to_string(queued)))
                ++queued;
            return queued == typed.size() && s.bLines.size() >= typed.size() && s.aLines.size() >= typed.size();
        },
        3000));
    EXPECT_EQ(s.aLines, typed);
    EXPECT_EQ(s.bLines, typed);

    ASSERT_TRUE(s.frameUntil([&] { return !s.aSkins.empty() && !s.bSkins.empty(); }, 400));
    s.frameUntil([] { return false; }, 20);
    ASSERT_EQ(s.aSkins.size(), 1u);
    ASSERT_EQ(s.bSkins.size(), 1u);
    EXPECT_EQ(s.aSkins[0].hash, playSkin(2).hash);
    EXPECT_EQ(s.bSkins[0].hash, playSkin(1).hash);
    EXPECT_EQ(s.host.drainSkins().size(), 2u);

    // A strikes the mob; the host, as the game does, kills it, drops its loot
    // where it stood and rewards the attacker.
    MobState mob;
    mob.id = kPlayMobId;
    mob.type = 16;
    mob.pos = {4.0f, 80.0f, 0.0f};
    s.mobs = {mob};
    ASSERT_TRUE(s.frameUntil([&] { return playSeesMob(s.a, kPlayMobId) && playSeesMob(s.b, kPlayMobId); }, 100));
    s.a.sendAttack(0, kPlayMobId, 20.0f, {1.0f, 0.0f, 0.0f}, false);
    std::vector<InAttack> blows;
    ASSERT_TRUE(s.frameUntil(
        [&] {
            for (const InAttack& r : s.host.drainAttacks())
                blows.push_back(r);
            return !blows.empty();
        },
        50));
    EXPECT_EQ(blows[0].clientId, s.a.myId());
    EXPECT_EQ(blows[0].target, kPlayMobId);
    MobState drop;
    drop.id = kPlayDropId;
    drop.type = 1;
    drop.pos = mob.pos;
    drop.displayId = 5;
    s.mobs = {drop};
    s.host.sendStackGrant(blows[0].clientId, ItemStack(5, 2));
    ASSERT_TRUE(s.frameUntil(
        [&] {
            return !playSeesMob(s.a, kPlayMobId) && !playSeesMob(s.b, kPlayMobId) && playSeesMob(s.a, kPlayDropId) &&
                   playSeesMob(s.b, kPlayDropId) && !s.aGrants.empty();
        },
        100));
    s.frameUntil([] { return false; }, 20);
    ASSERT_EQ(s.aGrants.size(), 1u) << "the reward arrives once";
    EXPECT_EQ(s.aGrants[0].id, 5);
    EXPECT_EQ(s.aGrants[0].count, 2);
    EXPECT_TRUE(s.bGrants.empty());
}

TEST(HostSessionPlay, ASkinChangedSoonAfterTheLastReachesTheOthersOnceTheHostTakesItAgain)
{
    PlaySession s;
    s.a.setLocalSkin(playSkin(1));
    ASSERT_TRUE(s.a.connect("127.0.0.1", s.host.transport().localPort(), "alder"));
    ASSERT_TRUE(s.b.connect("127.0.0.1", s.host.transport().localPort(), "birch"));
    ASSERT_TRUE(s.frameUntil([&] { return s.a.connected() && s.b.connected(); }, 300));
    ASSERT_TRUE(s.frameUntil([&] { return !s.bSkins.empty(); }, 400));
    const double firstAt = s.now;

    // The host turns a second upload away for ten seconds after the last one
    // it took; the guest's game has to send it again, not wait forever.
    s.a.setLocalSkin(playSkin(3));
    ASSERT_TRUE(s.frameUntil([&] { return s.bSkins.back().hash == playSkin(3).hash; }, 1500))
        << "the changed skin never reached the other player";
    EXPECT_GE(s.now - firstAt, 10.0);
    EXPECT_EQ(s.bSkins.back().pixels, playSkin(3).pixels);
}

TEST(HostSessionPlay, AGuestTheHostDroppedInASilenceGetsItsEventsAndSkinOnItsNewSeat)
{
    PlaySession s;
    s.a.setLocalSkin(playSkin(1));
    const uint16_t port = s.host.transport().localPort();
    ASSERT_TRUE(s.a.connect("127.0.0.1", port, "alder"));
    ASSERT_TRUE(s.frameUntil([&] { return s.a.connected(); }, 300));
    ItemStack coal;
    coal.id = 263;
    coal.count = 1;
    const AdminAction heal{0, static_cast<uint8_t>(AdminActionKind::Heal), 0, 0, 0};
    std::vector<AdminAction> actions;
    for (int i = 0; i < 3; ++i) {
        s.host.sendStackGrant(s.a.myId(), coal);
        s.host.sendAdminAction(s.a.myId(), heal);
    }
    ASSERT_TRUE(s.frameUntil(
        [&] {
            for (const AdminAction& a : s.a.drainAdminActions())
                actions.push_back(a);
            return s.aGrants.size() == 3 && actions.size() == 3 && s.host.pendingEvents(s.a.myId()) == 0;
        },
        300));
    // A shorter silence of the host's: the guest's game joins again, and the
    // host, which kept its seat, welcomes it to the same one; the counts go on.
    for (int i = 0; i < 350; ++i) {
        s.now += 0.02;
        s.a.update(s.now, s.aState);
    }
    ASSERT_TRUE(s.frameUntil([&] { return s.a.connected(); }, 300));
    ASSERT_EQ(s.host.clientCount(), 1u) << "the seat was kept";
    s.host.sendStackGrant(s.a.myId(), coal);
    ASSERT_TRUE(s.frameUntil([&] { return s.aGrants.size() == 4 && s.host.pendingEvents(s.a.myId()) == 0; }, 300))
        << "a grant on the kept seat never arrived";

    // Another player sees the skin, then leaves for a while.
    ASSERT_TRUE(s.b.connect("127.0.0.1", port, "birch"));
    ASSERT_TRUE(s.frameUntil([&] { return s.b.connected() && !s.bSkins.empty(); }, 600));
    s.b.disconnect();
    s.bSkins.clear();

    // Nothing gets through for 16 s: the host drops the guest, whose own game
    // joins again once the line is back and is seated anew.
    for (int i = 0; i < 800; ++i) {
        s.now += 0.02;
        s.host.update(s.now, s.hostState);
    }
    ASSERT_EQ(s.host.clientCount(), 0u) << "dropped in the silence";
    ASSERT_TRUE(s.frameUntil([&] { return s.host.clientCount() == 1 && s.a.connected(); }, 1000));

    ItemStack torch;
    torch.id = 50;
    torch.count = 4;
    s.host.sendStackGrant(s.a.myId(), torch);
    s.host.sendAdminAction(s.a.myId(), heal);
    ASSERT_TRUE(s.frameUntil(
        [&] {
            for (const AdminAction& a : s.a.drainAdminActions())
                actions.push_back(a);
            return s.aGrants.size() == 5 && actions.size() == 4;
        },
        300))
        << "the new seat's first grant or action never arrived";
    EXPECT_EQ(s.aGrants.back().id, torch.id);
    EXPECT_EQ(s.aGrants.back().count, 4);
    EXPECT_TRUE(s.frameUntil([&] { return s.host.pendingEvents(s.a.myId()) == 0; }, 100));

    // The other player, back, sees the guest's skin: the new seat holds it again.
    ASSERT_TRUE(s.b.connect("127.0.0.1", port, "birch"));
    ASSERT_TRUE(s.frameUntil([&] { return s.b.connected() && !s.bSkins.empty(); }, 600))
        << "the guest's skin left with its old seat";
    EXPECT_EQ(s.bSkins.back().hash, playSkin(1).hash);
}

} // namespace tevak2::net
