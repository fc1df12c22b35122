// A guest learns the host player's game mode from the roster page, so a mode
// change has to reach it on the next network tick, not the periodic refresh;
// its own mode is the host's record, told back when it claims another.

#include "HostLoopback.h"
#include "net/Host.h"
#include "server/HostWorld.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <optional>

namespace tevak2::net {
namespace {

struct RosterHead {
    uint32_t tick = 0;
    uint8_t spawnBiome = 0, defaultMode = 0;
};

std::optional<RosterHead> newestRoster(const ReplGuest& g)
{
    const auto pages = g.ofType(packet::RosterPage);
    if (pages.empty())
        return std::nullopt;
    ByteReader r(pages.back().data() + 2, pages.back().size() - 2);
    RosterHead h;
    h.tick = r.u32();
    r.u16();
    r.u16();
    h.spawnBiome = r.u8();
    h.defaultMode = r.u8();
    return h;
}

TEST(HostModeRoster, AChangedModeIsSentOnTheNextTickAndAnUnchangedOneIsNot)
{
    ReplBench b;
    HostProfile profile{"ana", "", "", 0};
    configureHost(b.host, profile, PlayerSkinData{}, {});
    ReplGuest& g = b.join("guest");
    ASSERT_FALSE(g.ofType(packet::Welcome).empty());

    // Wait out the periodic refresh so any page after it is one the change asked for.
    for (int i = 0; i < 60; ++i) {
        b.step();
        const std::optional<RosterHead> h = newestRoster(g);
        if (h && h->tick % 40 == 1)
            break;
    }
    ASSERT_TRUE(newestRoster(g).has_value());
    ASSERT_EQ(newestRoster(g)->tick % 40, 1u);

    struct Case {
        const char* what;
        uint8_t mode;
        bool sent;
    };
    const Case cases[] = {
        {"the same mode again", 0, false},
        {"the host player switches mode", 2, true},
        {"and back", 0, true},
        {"unchanged once more", 0, false},
    };
    for (const Case& c : cases) {
        const size_t before = g.ofType(packet::RosterPage).size();
        profile.gameMode = c.mode;
        configureHost(b.host, profile, PlayerSkinData{}, {});
        b.step();
        const std::optional<RosterHead> h = newestRoster(g);
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(g.ofType(packet::RosterPage).size() > before, c.sent) << c.what;
        EXPECT_EQ(h->defaultMode, c.mode) << c.what;
        EXPECT_EQ(h->spawnBiome, 255) << c.what;
    }
}

// The player ids a roster page lists.
std::vector<uint8_t> rosterIds(const std::vector<uint8_t>& page)
{
    ByteReader r(page.data() + 2, page.size() - 2);
    r.u32();
    r.u16();
    r.u16();
    r.u8();
    r.u8();
    std::vector<uint8_t> ids;
    for (uint16_t n = r.u16(); n > 0 && r.remaining() > 0; --n) {
        ids.push_back(r.u8());
        for (int text = 0; text < 3; ++text)
            r.pos += r.u16();
    }
    return ids;
}

// A kicked player is gone from the other guests' rosters on the next tick,
// not at the periodic refresh two seconds on.
TEST(HostModeRoster, AKickedPlayerLeavesTheRosterOnTheNextTick)
{
    ReplBench b;
    ReplGuest& kicked = b.join("kicked");
    ReplGuest& stays = b.join("stays");
    ASSERT_FALSE(kicked.ofType(packet::Welcome).empty());
    ASSERT_FALSE(stays.ofType(packet::Welcome).empty());
    for (int i = 0; i < 60; ++i) {
        b.step();
        const std::optional<RosterHead> h = newestRoster(stays);
        if (h && h->tick % 40 == 1)
            break;
    }
    ASSERT_EQ(newestRoster(stays)->tick % 40, 1u);
    const auto before = stays.ofType(packet::RosterPage);
    ASSERT_EQ(rosterIds(before.back()), (std::vector<uint8_t>{0, 1, 2}));
    ASSERT_TRUE(b.host.kick(1, false));
    b.step();
    const auto after = stays.ofType(packet::RosterPage);
    ASSERT_GT(after.size(), before.size()) << "a page on the tick right after the kick";
    EXPECT_EQ(rosterIds(after.back()), (std::vector<uint8_t>{0, 2}));
}

// A guest's input that claims a mode other than the host's record is answered
// with the recorded mode, at most once every 2 s however often the claim comes.
TEST(HostModeCorrection, AWrongClaimIsAnsweredWithTheGrantedModeAtMostEveryTwoSeconds)
{
    ReplBench b;
    ReplGuest& g = b.join("guest");
    ASSERT_FALSE(g.ofType(packet::Welcome).empty());
    b.step(3);
    b.host.takeClientsAwaitingSync();
    const uint8_t id = 1;

    struct Step {
        const char* what;
        double at;
        uint8_t claimed;
        bool answered;
        int grant = -1; // the host's command gives this mode first
    };
    const Step steps[] = {
        {"the granted mode", 4.0, 0, false},
        {"a first wrong claim is answered at once", 4.5, 1, true},
        {"half a second later", 5.0, 1, false},
        {"the granted mode again", 6.0, 0, false},
        {"1.99 s after the answer", 6.49, 1, false},
        {"2 s after the answer", 6.5, 1, true},
        {"another wrong mode, 2 s on", 8.5, 2, true},
        {"0.1 s after", 8.6, 1, false},
        {"the mode a host command just gave", 9.0, 1, false, 1},
        {"the old mode, 2 s after the last answer", 10.5, 0, true},
    };
    uint32_t seq = 0;
    uint8_t granted = 0;
    for (const Step& s : steps) {
        if (s.grant >= 0) {
            b.host.sendAdminAction(id, AdminAction{0, static_cast<uint8_t>(AdminActionKind::GameMode), s.grant, 0, 0});
            granted = static_cast<uint8_t>(s.grant);
        }
        const size_t queued = b.host.pendingEvents(id);
        PlayerState state = replState(b.local.pos);
        state.gameMode = s.claimed;
        g.sendGame(replInput(++seq, state, 0));
        b.now = s.at;
        b.step(3, 0.0);
        EXPECT_EQ(b.host.pendingEvents(id) - queued, s.answered ? 1u : 0u) << s.what;
        EXPECT_EQ(b.host.guestMode(id), granted) << s.what << ": the claim changes no record";
        if (!s.answered)
            continue;
        b.step(3, 0.02);
        // The newest envelope carries the answer: its sequence, then the action with its own id.
        const std::vector<std::vector<uint8_t>> told = g.ofType(packet::ReliableEnvelope);
        ASSERT_FALSE(told.empty()) << s.what;
        ByteReader r(told.back().data() + 6, told.back().size() - 6);
        EXPECT_EQ(r.u8(), kGamePacketMarker) << s.what;
        EXPECT_EQ(r.u8(), packet::AdminAction) << s.what;
        r.u32();
        EXPECT_EQ(r.u8(), static_cast<uint8_t>(AdminActionKind::GameMode)) << s.what;
        EXPECT_EQ(r.u32(), granted) << s.what;
    }
}

// Only a mode command naming one of the ten modes changes the mode the host
// holds for a guest; a give's item id, a heal's amount or a mode out of range
// never reads as a mode, and only a give records an item as given.
TEST(HostModeCorrection, OnlyAModeCommandWithAModeChangesTheGrantedMode)
{
    ReplBench b;
    ReplGuest& g = b.join("guest");
    ASSERT_FALSE(g.ofType(packet::Welcome).empty());
    const uint8_t id = 1;
    using K = AdminActionKind;
    struct Case {
        const char* what;
        K kind;
        int32_t a;
        uint8_t mode; // the granted mode afterwards
        bool given;   // item a counts as given afterwards
    };
    const Case cases[] = {
        {"a mode command", K::GameMode, 3, 3, false},
        {"a give of item 5", K::Give, 5, 3, true},
        {"a heal of 2", K::Heal, 2, 3, false},
        {"an experience grant of 0", K::Experience, 0, 3, false},
        {"mode 10, past the ten", K::GameMode, 10, 3, false},
        {"mode -1", K::GameMode, -1, 3, false},
        {"the last mode", K::GameMode, 9, 9, false},
        {"back to the first", K::GameMode, 0, 0, false},
        {"a give of the empty slot's id", K::Give, 0xFFFF, 0, false},
        {"a give of item 0", K::Give, 0, 0, true},
    };
    for (const Case& c : cases) {
        b.host.sendAdminAction(id, AdminAction{0, static_cast<uint8_t>(c.kind), c.a, 1, 0});
        EXPECT_EQ(b.host.guestMode(id), c.mode) << c.what;
        if (c.a >= 0) {
            EXPECT_EQ(b.host.gaveItem(id, static_cast<uint16_t>(c.a)), c.given) << c.what;
        }
    }
}

} // namespace
} // namespace tevak2::net
