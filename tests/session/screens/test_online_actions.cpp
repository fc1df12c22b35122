// The start-up invite that names another relay waits for the player; one that
// names the configured relay, or none, goes straight on.

#include "session/state/GameState.h"
#include "net/Account.h"
#include "net/RelayDirectory.h"
#include "session/screens/OnlineActions.h"
#include "session/Session.h"
#include "session/run/ScreenWiring.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tevak2 {
namespace {

TEST(OnlineActions, ForeignRelayInvitesWaitForThePlayer)
{
    struct Case {
        const char* invite;
        bool waits;
        const char* status;
    };
    const Case cases[] = {
        {"ABCDEFGHJKMN", false, ""},
        {"relay.example:25667#ABCDEFGHJKMN", false, ""},
        {"not an invite", false, ""},
        {"other.example:4000#ABCDEFGHJKMN", true,
         "This invite uses the server other.example:4000. Join only if you trust who sent it."},
        {"tevak2://join/ABCDEFGHJKMN?r=ev%20il.example%09:4001", true,
         "This invite uses the server evil.example:4001. Join only if you trust who sent it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invite);
        std::string pending, status;
        int32_t screen = GameState::MainMenu;
        EXPECT_EQ(confirmForeignRelay(c.invite, "relay.example", 25667, pending, status, screen), c.waits);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(screen, c.waits ? GameState::OnlinePlay : GameState::MainMenu);
        EXPECT_EQ(pending, c.waits ? c.invite : "");
    }
}

TEST(OnlineActions, RelayAddressSplitsAtTheLastColon)
{
    EXPECT_EQ(splitRelayAddress("a:b:4000").host, "a:b");
    EXPECT_EQ(splitRelayAddress("a:b:4000").port, 4000);
    EXPECT_EQ(splitRelayAddress("[::1]:25667").host, "[::1]");
    for (const char* t : {"host:0", "host:70000", "host:abc", "host"}) {
        EXPECT_EQ(splitRelayAddress(t).port, 25667) << t;
        EXPECT_EQ(splitRelayAddress(t).host, "host") << t;
    }
}

// The start-up's form, on its own copy of the text, splits as the page's does.
TEST(OnlineActions, RelayAddressCopySplitsAsThePageDoes)
{
    struct Case {
        const char* text;
        const char* host;
        uint16_t port;
    };
    const Case cases[] = {
        {"a:b:4000", "a:b", 4000}, {"[::1]:25667", "[::1]", 25667}, {"relay.example:9", "relay.example", 9},
        {"host:70000", "host", 25667}, {"host", "host", 25667}, {"", "", 25667},
    };
    for (const Case& c : cases) {
        const RelayAddress a = splitRelayAddressCopy(c.text);
        EXPECT_EQ(a.host, c.host) << c.text;
        EXPECT_EQ(a.port, c.port) << c.text;
    }
}

// A host that does not start says why, whatever the page's status line said
// before (the friends check writes it as the page opens).
TEST(OnlineActions, AFailedHostStartSaysWhyOverAnEarlierStatus)
{
    testsupport::TempHome home("online-host-failure");
    struct Case {
        bool viaRelay;
        const char* relay;
        const char* status;
    };
    const Case cases[] = {
        {false, "", "Could not start direct host"},
        {true, "", "Configure a self-hosted relay address first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Session s;
        ScreenRefs screens = screenRefs(s);
        s.frame.onlineStatusText = "Checking which friends are online...";
        OnlineActionTexts texts;
        texts.relay = c.relay;
        // A documentation address, never one of this machine's: binding it fails.
        texts.bindAddress = "192.0.2.1";
        hostOnline(screens, c.viaRelay, texts);
        EXPECT_EQ(s.frame.onlineStatusText, c.status);
        EXPECT_FALSE(s.world.host);
    }
}

// A direct host on a given address announces that address and its port in the
// chat, and the game goes on playing.
TEST(OnlineActions, ADirectHostAnnouncesItsAddressAndPort)
{
    testsupport::TempHome home("online-host-direct");
    Session s;
    ScreenRefs screens = screenRefs(s);
    // A port of its own, so parallel runs do not meet.
    s.settings.hostPort = 41000 + static_cast<int>(getpid() % 9000);
    const std::string port = std::to_string(s.settings.hostPort);
    OnlineActionTexts texts;
    texts.bindAddress = "127.0.0.1";
    hostOnline(screens, false, texts);
    ASSERT_TRUE(s.world.host);
    EXPECT_EQ(s.frame.gameState, GameState::Playing);
    ASSERT_FALSE(s.chat.lines.empty());
    const std::string& line = s.chat.lines.back().text;
    EXPECT_EQ(line.rfind("DIRECT-IP HOST: 127.0.0.1:" + port + "?k=", 0), 0u) << line;
    const std::string tail = " copied. For Internet play, launch Playit or forward UDP " + port + ".";
    EXPECT_TRUE(line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0) << line;
    EXPECT_EQ(s.settings.bindAddress, "127.0.0.1");
}

// A friend's world is looked up in the page's own list before the friends
// query's answers; without a query only the page's list counts.
TEST(OnlineActions, AFriendsWorldComesFromThePageListBeforeTheAnswers)
{
    const auto key = [](uint8_t b) {
        std::array<uint8_t, 32> k{};
        k.fill(b);
        return k;
    };
    const auto listing = [&](uint8_t b, const char* name) {
        net::ServerListing l;
        l.accountPublic = key(b);
        l.name = name;
        return l;
    };
    const std::vector<net::ServerListing> kept = {listing(1, "kept one"), listing(2, "kept two")};
    const std::vector<net::ServerListing> answers = {listing(2, "answered two"), listing(3, "answered three")};
    struct Case {
        uint8_t friendKey;
        bool queried;
        const char* found; // null: none
    };
    const Case cases[] = {
        {1, true, "kept one"}, {2, true, "kept two"}, {3, true, "answered three"},
        {2, false, "kept two"}, {3, false, nullptr}, {4, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.friendKey) << (c.queried ? " queried" : ""));
        const net::ServerListing* l =
            findFriendListing(kept, c.queried ? &answers : nullptr, account::encodeBech32("t2pub", key(c.friendKey)));
        EXPECT_EQ(l != nullptr ? l->name : std::string("none"), c.found != nullptr ? c.found : "none");
    }
}

// Hosting a fresh world enters it as any world is entered: the mode guide
// starts over from the player's mode (shown when mode hints are on) and a bar
// left from before is gone.
TEST(OnlineActions, AHostedWorldStartsTheModeGuideFromThePlayersMode)
{
    testsupport::TempHome home("online-host-guide");
    for (const bool hints : {true, false}) {
        SCOPED_TRACE(hints ? "hints" : "no hints");
        Session s;
        ScreenRefs screens = screenRefs(s);
        s.settings.hostPort = 0; // any free port
        s.settings.gameModeHints = hints;
        s.modeGuide.guideMode = s.modeGuide.hudMode = static_cast<int32_t>(GameMode::Creative);
        s.modeGuide.open = !hints;
        s.modeGuide.actionBarUntil = 1.0e9;
        OnlineActionTexts texts;
        texts.bindAddress = "127.0.0.1";
        hostOnline(screens, false, texts);
        ASSERT_TRUE(s.world.host);
        EXPECT_EQ(s.modeGuide.guideMode, static_cast<int32_t>(GameMode::Survival));
        EXPECT_EQ(s.modeGuide.hudMode, static_cast<int32_t>(GameMode::Survival));
        EXPECT_EQ(s.modeGuide.open, hints);
        EXPECT_EQ(s.modeGuide.actionBarUntil, 0.0);
    }
}

} // namespace
} // namespace tevak2
