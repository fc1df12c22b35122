/*
 * Stages start screens by the name in args.menu and checks the session state that stageStartScreen
 * leaves behind, with no frame run. Each test makes its temporary home before the session.
 */
#include "session/run/StartScreen.h"

#include "support/TempHome.h"

#include "net/Account.h"
#include "session/GameState.h"
#include "session/Session.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(StartScreenPages, FriendsDemoAddsEightPreviewsAndTwoHostedWorlds)
{
    testsupport::TempHome home("start-friends-demo");
    Session s;
    s.args.menu = "friends-demo";
    stageStartScreen(s);
    EXPECT_EQ(s.frame.gameState, GameState::OnlinePlay);
    // An ASSERT, since entries 3 and 4 are read below.
    ASSERT_EQ(s.friends.entries.size(), 8u);
    std::array<uint8_t, 32> third{};
    // Rebuilds the made-up key of friend 3: byte 0 is 1 + 93 = 94, byte 23 is 255, and byte 24
    // wraps from 262 to 6.
    for (int i = 0; i < 32; ++i)
        third[static_cast<size_t>(i)] = static_cast<uint8_t>((1 + 7 * i + 31 * 3) % 256);
    EXPECT_EQ(s.friends.entries[3].code, account::encodeBech32("t2pub", third));
    for (const account::Friend& f : s.friends.entries)
        EXPECT_TRUE(account::Friends::validPublicCode(f.code)) << f.label;
    const std::vector<net::ServerListing>& hosted = s.onlinePage.demoListings;
    ASSERT_EQ(hosted.size(), 2u);
    EXPECT_EQ(hosted[0].code, "DEMO1");
    EXPECT_EQ(hosted[0].name, "tamsin's survival world");
    EXPECT_EQ(hosted[1].code, "DEMO4");
    // The second world carries the key of friend 4, which ties the listing to that preview.
    EXPECT_EQ(account::encodeBech32("t2pub", hosted[1].accountPublic), s.friends.entries[4].code);
    // The page's first pass must not load the friends file over the previews.
    EXPECT_TRUE(s.onlinePage.loaded);
}

TEST(StartScreenPages, LoadingStreamsAroundItsFarAnchor)
{
    testsupport::TempHome home("start-loading-anchor");
    Session s;
    s.args.menu = "loading";
    stageStartScreen(s);
    EXPECT_EQ(s.frame.gameState, GameState::Loading);
    EXPECT_EQ(s.frame.loadingAnchor, glm::vec3(5000.0f, 70.0f, 5000.0f));
}
