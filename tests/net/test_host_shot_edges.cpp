// A guest's shot on both sides of each of the host's limits: the item each
// kind needs, the power a mode allows, the speed and how far from the shooter
// it may start.

#include "HostLoopback.h"

#include "block/ItemIds.h"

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
        {"the farthest start", 0, items::Bow, 0, {0.0f, 64.0f, -16.0f}, slow, 5.0f, true},
        {"past the farthest start", 0, items::Bow, 0, {-16.1f, 64.0f, 0.0f}, slow, 5.0f, false},
    };
    for (const auto& row : rows) {
        conn->state.held = row.held;
        conn->state.gameMode = row.mode;
        g.sendGame(shotEdge(row.kind, row.origin, row.velocity, row.power));
        b.step(1, 0.005);
        EXPECT_EQ(b.host.drainProjectiles().size(), row.queued ? 1u : 0u) << row.name;
    }
}

} // namespace tevak2::net
