// A guest's shot on both sides of each of the host's limits: the item each
// kind needs, the power a mode allows, the speed, how far from the shooter's
// eyes it may start, how often the held item fires and how it flies.

#include "HostLoopback.h"

#include "block/ItemIds.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace tevak2::net {

namespace {

std::vector<uint8_t> shotEdge(uint8_t kind, const glm::vec3& origin, const glm::vec3& velocity, float power)
{
    ByteWriter w = gamePacket(packet::Projectile);
    w.u32(1);
    w.u8(0);
    w.u8(kind);
    writeVec3(w, origin);
    writeVec3(w, velocity);
    w.f32(power);
    w.u8(0);
    return w.data;
}

} // namespace

TEST(HostShotEdges, EachLimitOnBothSides)
{
    ReplBench b;
    ReplGuest& g = b.join("archer");
    Host::Conn* conn = b.host.connForRoute(Route::peer(g.link.localPeerId()));
    ASSERT_NE(conn, nullptr);
    conn->state.pos = {0.0f, 64.0f, 0.0f};
    // The archer's pack holds every weapon the rows name, and a stack of the
    // pebbles it throws (each one thrown leaves it).
    for (const uint16_t weapon : {items::Bow, items::DuskSword, items::MintSpear, items::LunarTrinityGift})
        conn->givenCounts[weapon] = 1;
    conn->givenCounts[items::Pebble] = 64;
    const glm::vec3 at(0.0f, 65.0f, 0.0f), slow(10.0f, 0.0f, 0.0f);
    constexpr uint8_t kUltra = 8;
    const struct {
        const char* name;
        uint8_t kind;
        uint16_t held;
        uint8_t mode;
        glm::vec3 origin, velocity;
        float power;
        bool queued;
    } rows[] = {
        {"bow", 0, items::Bow, 0, at, slow, 5.0f, true},
        {"pebble", 1, items::Pebble, 0, at, slow, 5.0f, true},
        {"pebble without one", 1, items::Bow, 0, at, slow, 5.0f, false},
        {"sword", 2, items::DuskSword, 0, at, slow, 5.0f, true},
        {"spear", 3, items::MintSpear, 0, at, slow, 5.0f, true},
        {"spear held as a sword", 3, items::DuskSword, 0, at, slow, 5.0f, false},
        {"gift", 4, items::LunarTrinityGift, 0, at, slow, 5.0f, true},
        {"no power", 0, items::Bow, 0, at, slow, 0.0f, true},
        {"negative zero power", 0, items::Bow, 0, at, slow, -0.0f, true},
        {"negative power", 0, items::Bow, 0, at, slow, -0.5f, false},
        {"the most power", 0, items::Bow, 0, at, slow, 25.0f, true},
        {"past the most power", 0, items::Bow, 0, at, slow, 25.01f, false},
        {"past it again in the ultra mode", 0, items::Bow, kUltra, at, slow, 25.5f, true},
        {"the ultra mode's most", 0, items::Bow, kUltra, at, slow, 40.0f, true},
        {"past the ultra mode's most", 0, items::Bow, kUltra, at, slow, 40.01f, false},
        {"power not finite", 0, items::Bow, 0, at, slow, std::numeric_limits<float>::infinity(), false},
        {"ultra kind 32 bare handed", 32, 0xFFFF, kUltra, at, slow, 5.0f, true},
        {"ultra kind 42 bare handed", 42, 0xFFFF, kUltra, at, slow, 5.0f, true},
        {"ultra kind 63 bare handed", 63, 0xFFFF, kUltra, at, slow, 5.0f, true},
        {"kind 31 in the ultra mode", 31, 0xFFFF, kUltra, at, slow, 5.0f, false},
        {"kind 43 in the ultra mode", 43, 0xFFFF, kUltra, at, slow, 5.0f, false},
        {"ultra kind outside the mode", 32, 0xFFFF, 0, at, slow, 5.0f, false},
        {"the fastest", 0, items::Bow, 0, at, {0.0f, -80.0f, 0.0f}, 5.0f, true},
        {"past the fastest", 0, items::Bow, 0, at, {0.0f, 0.0f, 80.5f}, 5.0f, false},
        {"the farthest start, a body's reach from the eyes", 0, items::Bow, 0, {0.0f, 65.62f, -5.99f}, slow, 5.0f,
         true},
        {"past the farthest start", 0, items::Bow, 0, {-6.1f, 65.62f, 0.0f}, slow, 5.0f, false},
        {"within reach of the feet, past it from the eyes", 0, items::Bow, 0, {0.0f, 59.5f, 0.0f}, slow, 5.0f, false},
        {"an ultra shot's farthest start", 32, 0xFFFF, kUltra, {0.0f, 65.62f, 15.9f}, slow, 5.0f, true},
    };
    for (const auto& row : rows) {
        conn->state.held = row.held;
        conn->state.gameMode = row.mode;
        conn->shotCreditAt.fill(-1.0); // each row on its own: the rate is the next table's
        g.sendGame(shotEdge(row.kind, row.origin, row.velocity, row.power));
        b.step(1, 0.005);
        EXPECT_EQ(b.host.drainProjectiles().size(), row.queued ? 1u : 0u) << row.name;
    }

    // Each held weapon fires no faster than its use fires it: two may come at
    // once after a pause (bunched on the way), then one a use's interval.
    conn->state.gameMode = 0;
    const struct {
        const char* name;
        uint8_t kind;
        uint16_t held;
        double interval;
    } weapons[] = {
        {"bow", 0, items::Bow, 0.55},          {"pebble", 1, items::Pebble, 0.32},
        {"dusk sword", 2, items::DuskSword, 0.42}, {"mint spear", 3, items::MintSpear, 0.78},
        {"lunar gift", 4, items::LunarTrinityGift, 0.28},
    };
    for (const auto& w : weapons) {
        SCOPED_TRACE(w.name);
        conn->state.held = w.held;
        conn->shotCreditAt.fill(-1.0);
        size_t queued = 0;
        for (int i = 0; i < 3; ++i) {
            g.sendGame(shotEdge(w.kind, at, slow, 1.0f));
            b.step(1, 0.005);
            queued += b.host.drainProjectiles().size();
        }
        EXPECT_EQ(queued, 2u) << "three at once";
        b.step(static_cast<int>(w.interval * 0.8 / 0.01), 0.01);
        g.sendGame(shotEdge(w.kind, at, slow, 1.0f));
        b.step(1, 0.005);
        EXPECT_EQ(b.host.drainProjectiles().size(), 0u) << "sooner than the interval after";
        b.step(static_cast<int>(w.interval * 0.4 / 0.01) + 1, 0.01);
        g.sendGame(shotEdge(w.kind, at, slow, 1.0f));
        b.step(1, 0.005);
        EXPECT_EQ(b.host.drainProjectiles().size(), 1u) << "once the interval has gone by";
    }

    // A queued shot flies as its weapon launches it, however hard and fast the
    // guest says: a bow's arrow at 28 and power 1, the lunar volley's power up
    // to its wielder's blows.
    const struct {
        const char* name;
        uint8_t kind;
        uint16_t held;
        float speed, power, claimedSpeed, claimedPower;
    } flights[] = {
        {"bow claimed hard and fast", 0, items::Bow, 28.0f, 1.0f, 80.0f, 25.0f},
        {"bow as its use fires it", 0, items::Bow, 28.0f, 1.0f, 28.0f, 1.0f},
        {"bow slower and softer", 0, items::Bow, 12.0f, 0.5f, 12.0f, 0.5f},
        {"pebble claimed hard and fast", 1, items::Pebble, 24.0f, 1.0f, 79.0f, 20.0f},
        {"dusk sword claimed hard and fast", 2, items::DuskSword, 42.0f, 1.0f, 80.0f, 25.0f},
        {"mint spear claimed hard and fast", 3, items::MintSpear, 38.0f, 1.0f, 80.0f, 25.0f},
        {"lunar gift claimed fast", 4, items::LunarTrinityGift, 28.0f, 6.5f, 56.0f, 6.5f},
        {"lunar gift as its use fires it", 4, items::LunarTrinityGift, 1.0f, 2.0f, 1.0f, 2.0f},
    };
    for (const auto& f : flights) {
        SCOPED_TRACE(f.name);
        conn->state.held = f.held;
        conn->shotCreditAt.fill(-1.0);
        g.sendGame(shotEdge(f.kind, at, {0.0f, 0.0f, -f.claimedSpeed}, f.claimedPower));
        b.step(1, 0.005);
        const std::vector<InProjectile> shots = b.host.drainProjectiles();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NEAR(glm::length(shots[0].velocity), f.speed, 1e-3f);
        EXPECT_LT(shots[0].velocity.z, 0.0f) << "along its aim";
        EXPECT_FLOAT_EQ(shots[0].damage, f.power);
    }
}

} // namespace tevak2::net
