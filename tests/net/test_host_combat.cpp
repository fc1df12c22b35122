// Guests' blows, shots, cage, feed and phone intents over a sealed loopback
// session: only those that pass world, item, reach, rate and number checks queue.

#include "HostLoopback.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace tevak2::net {

namespace {

constexpr float kCombatNan = std::numeric_limits<float>::quiet_NaN();

std::vector<uint8_t> combatAttack(uint8_t kind, uint32_t target, float damage, uint32_t epoch = 1, float knock = 0.0f)
{
    ByteWriter w = gamePacket(packet::Attack);
    w.u32(epoch);
    w.u8(0);
    w.u8(kind);
    w.u32(target);
    w.f32(damage);
    w.f32(knock);
    w.f32(0.0f);
    w.u8(0);
    return w.data;
}

std::vector<uint8_t> combatShot(uint8_t kind, const glm::vec3& origin, const glm::vec3& velocity, float damage)
{
    ByteWriter w = gamePacket(packet::Projectile);
    w.u32(1);
    w.u8(0);
    w.u8(kind);
    writeVec3(w, origin);
    writeVec3(w, velocity);
    w.f32(damage);
    w.u8(1);
    return w.data;
}

std::vector<uint8_t> combatEntity(uint8_t type, uint32_t id)
{
    ByteWriter w = gamePacket(type);
    w.u32(1);
    w.u8(0);
    w.u32(id);
    return w.data;
}

std::vector<uint8_t> combatRelease(const glm::vec3& pos, uint8_t animalType)
{
    ByteWriter w = gamePacket(packet::CageRelease);
    w.u32(1);
    w.u8(0);
    writeVec3(w, pos);
    CagedAnimalData a;
    a.type = animalType;
    writeCagedAnimal(w, a);
    return w.data;
}

struct CombatBench {
    ReplBench b;
    ReplGuest& g;
    Host::Conn* conn = nullptr;

    CombatBench() : g(b.join("fighter"))
    {
        conn = b.host.connForRoute(Route::peer(g.link.localPeerId()));
        EXPECT_NE(conn, nullptr);
        conn->state.pos = {0.0f, 64.0f, 0.0f};
    }
    void mobsAt(const std::vector<std::pair<glm::vec3, uint8_t>>& mobs)
    {
        std::vector<MobState> list;
        uint32_t id = 1;
        for (const auto& [pos, variant] : mobs) {
            MobState m;
            m.id = id++;
            m.pos = pos;
            m.aux8 = variant;
            list.push_back(m);
        }
        b.host.setDimensionSnapshot(0, TornadoState{}, CataclysmSnapshot{}, list);
    }
    void send(const std::vector<uint8_t>& bytes)
    {
        g.sendGame(bytes);
        b.step(1, 0.005);
    }
};

} // namespace

TEST(HostCombat, AttacksNeedReachAFiniteDamageAndTheRate)
{
    CombatBench t;
    t.mobsAt({{{5.0f, 64.0f, 0.0f}, 0}, {{7.0f, 64.0f, 0.0f}, 0}, {{50.0f, 64.0f, 0.0f}, 32}});
    struct Row {
        std::vector<uint8_t> packet;
        uint16_t held;
        uint8_t mode;
        bool queued;
    };
    const std::vector<Row> rows = {
        {combatAttack(0, 1, 10.0f), 0xFFFF, 0, true},
        {combatAttack(0, 2, 10.0f), 0xFFFF, 0, false},    // 7 blocks: out of reach
        {combatAttack(0, 2, 10.0f), 0xFFFF, 8, true},     // Ultra reaches 104
        // Its strength is cut to the held item's where the world is known.
        {combatAttack(0, 1, 1000.0f), 0xFFFF, 0, true},
        {combatAttack(0, 1, -1.0f), 0xFFFF, 0, false},
        {combatAttack(0, 1, kCombatNan), 0xFFFF, 0, false},
        {combatAttack(0, 1, 5.0f, 1, kCombatNan), 0xFFFF, 0, false},
        {combatAttack(0, 1, 5.0f, 2), 0xFFFF, 0, false},  // an old world epoch
        {combatAttack(2, 3, 1.0f), 0xFFFF, 0, false},     // coins only in Ultra
        {combatAttack(2, 1, 1.0f), 0xFFFF, 8, false},     // a record that is no coin
        {combatAttack(2, 3, 1.0f), 0xFFFF, 8, true},
        {combatAttack(1, 0, 3.0f), 0xFFFF, 0, true},      // the host's own player, 2 blocks away
        {combatAttack(5, 1, 3.0f), 0xFFFF, 0, false},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        t.conn->state.held = rows[i].held;
        t.conn->state.gameMode = rows[i].mode;
        t.conn->attackCount = 0;
        t.b.local.pos = {2.0f, 64.0f, 0.0f};
        t.send(rows[i].packet);
        EXPECT_EQ(t.b.host.drainAttacks().size(), rows[i].queued ? 1u : 0u) << "row " << i;
    }

    // The host in another dimension is out of reach.
    t.b.local.dimension = 3;
    t.send(combatAttack(1, 0, 3.0f));
    EXPECT_TRUE(t.b.host.drainAttacks().empty());
    t.b.local.dimension = 0;

    // Ten in-reach blows a second outside Ultra, 128 in it.
    for (const auto& [mode, allowed] : std::vector<std::pair<uint8_t, size_t>>{{0, 10}, {8, 128}}) {
        t.conn->state.gameMode = mode;
        t.conn->attackWindowStart = t.b.now + 0.001;
        t.conn->attackCount = 0;
        t.conn->rateWindowStart = t.b.now + 0.001;
        t.conn->rateCount = 0;
        for (int i = 0; i < 140; ++i)
            t.g.sendGame(combatAttack(0, 1, 1.0f));
        t.b.step(1, 0.002);
        t.b.step(1, 0.002);
        t.b.step(1, 0.002);
        EXPECT_EQ(t.b.host.drainAttacks().size(), allowed) << "mode " << int(mode);
    }
}

TEST(HostCombat, TransitionCountdownIgnoresEveryIntent)
{
    CombatBench t;
    t.mobsAt({{{1.0f, 64.0f, 0.0f}, 0}});
    t.conn->transitionCountdown = 12;
    t.conn->state.held = 745;
    t.send(combatAttack(0, 1, 1.0f));
    t.send(combatEntity(packet::AnimalFeed, 4));
    t.send(combatEntity(packet::PhoneAnswer, 4));
    EXPECT_TRUE(t.b.host.drainAttacks().empty());
    EXPECT_TRUE(t.b.host.drainAnimalFeeds().empty());
    EXPECT_TRUE(t.b.host.drainPhoneAnswers().empty());
}

TEST(HostCombat, ShotsNeedTheirItemAndSaneNumbers)
{
    CombatBench t;
    const glm::vec3 at(0.0f, 65.0f, 0.0f);
    struct Row {
        std::vector<uint8_t> packet;
        uint16_t held;
        uint8_t mode;
        bool queued;
    };
    const std::vector<Row> rows = {
        {combatShot(0, at, {10.0f, 0.0f, 0.0f}, 5.0f), 0xFFFF, 0, false},
        {combatShot(0, at, {10.0f, 0.0f, 0.0f}, 5.0f), 511, 0, true},
        {combatShot(4, at, {10.0f, 0.0f, 0.0f}, 5.0f), 933, 0, true},
        {combatShot(5, at, {10.0f, 0.0f, 0.0f}, 5.0f), 933, 0, false},
        {combatShot(39, at, {10.0f, 0.0f, 0.0f}, 18.0f), 0xFFFF, 8, true},
        {combatShot(39, at, {10.0f, 0.0f, 0.0f}, 40.1f), 0xFFFF, 8, false},
        {combatShot(39, at, {10.0f, 0.0f, 0.0f}, 18.0f), 0xFFFF, 0, false},
        {combatShot(0, at, {10.0f, 0.0f, 0.0f}, 25.5f), 511, 0, false},
        {combatShot(0, {6.5f, 65.6f, 0.0f}, {10.0f, 0.0f, 0.0f}, 5.0f), 511, 0, false},
        {combatShot(0, at, {81.0f, 0.0f, 0.0f}, 5.0f), 511, 0, false},
        {combatShot(0, at, {kCombatNan, 0.0f, 0.0f}, 5.0f), 511, 0, false},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        t.conn->state.held = rows[i].held;
        t.conn->state.gameMode = rows[i].mode;
        t.conn->shotCreditAt.fill(-1.0);
        t.send(rows[i].packet);
        EXPECT_EQ(t.b.host.drainProjectiles().size(), rows[i].queued ? 1u : 0u) << "row " << i;
    }
}

TEST(HostCombat, CageFeedAndPhoneIntents)
{
    CombatBench t;
    t.conn->state.held = 1;
    t.send(combatEntity(packet::CageCapture, 9));
    EXPECT_TRUE(t.b.host.drainCageCaptures().empty());
    t.conn->state.held = 743;
    t.send(combatEntity(packet::CageCapture, 9));
    EXPECT_EQ(t.b.host.drainCageCaptures().size(), 1u);

    t.conn->state.held = 581;
    t.send(combatEntity(packet::AnimalFeed, 9));
    const std::vector<EntityRequest> feeds = t.b.host.drainAnimalFeeds();
    ASSERT_EQ(feeds.size(), 1u);
    EXPECT_EQ(feeds[0].item, 581);

    t.conn->state.held = 744;
    t.send(combatRelease({7.1f, 64.0f, 0.0f}, 3));
    t.send(combatRelease({1.0f, 64.0f, 0.0f}, 255));
    EXPECT_TRUE(t.b.host.drainCageReleases().empty());
    t.send(combatRelease({1.0f, 64.0f, 0.0f}, 3));
    const std::vector<InCageRelease> released = t.b.host.drainCageReleases();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].animal.type, 3);

    t.conn->state.held = 0xFFFF;
    t.send(combatEntity(packet::PhoneAnswer, 12));
    ASSERT_EQ(t.b.host.drainPhoneAnswers().size(), 1u);

    // A body short of its minimum does not refresh the connection.
    const double heard = t.conn->lastHeard;
    std::vector<uint8_t> shortFeed = combatEntity(packet::AnimalFeed, 9);
    shortFeed.pop_back();
    t.send(shortFeed);
    EXPECT_EQ(t.conn->lastHeard, heard);
}

} // namespace tevak2::net
