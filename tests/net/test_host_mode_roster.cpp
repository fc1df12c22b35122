// A guest learns the host player's game mode from the roster page, so a mode
// change has to reach it on the next network tick, not the periodic refresh.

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

} // namespace
} // namespace tevak2::net
