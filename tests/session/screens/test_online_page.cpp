/*
 * Feeds plain values to the rules behind the online page and the heist warning and compares what
 * comes back, with no window, session or relay involved. The page's rules take their inputs as
 * arguments and keep nothing between calls, so those cases can run in any order. The warning is
 * different: raising one writes into a HeistWarning that answering then reads, so there the order
 * of calls within a test matters. Refusals are checked next to successes, including that a refused
 * raise leaves the record as it was.
 */
#include "session/story/HeistWarning.h"
#include "session/screens/OnlinePage.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tevak2;

TEST(OnlinePage, DirectJoinSplitsAtTheLastColon)
{
    struct Case {
        const char* text;
        const char* address;
        int32_t port;
    };
    const Case cases[] = {
        {"192.168.1.4:30000", "192.168.1.4", 30000},
        {"example.org", "example.org", 25666}, // no colon: the direct port
        {"a:b:4000", "a:b", 4000},
        {"[::1]:25667", "[::1]", 25667},
        {"host:70000", "host", -1}, // not a 16-bit port: refused, never wrapped
        {"host:abc", "host", -1},
        {"host:", "host", -1},
    };
    for (const Case& c : cases) {
        // Both outputs start fresh for each row, so a result left from the row before cannot pass.
        // "[::1]:25667" splits at its last colon and keeps the brackets in the address; the 25666
        // passed in comes back only for the text without a colon.
        std::string address;
        int32_t port = 0;
        splitDirectJoin(c.text, 25666, address, port);
        EXPECT_EQ(address, c.address) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

TEST(OnlinePage, LanLineShowsThePreferredAddressForAnyBind)
{
    EXPECT_EQ(lanAddress("0.0.0.0", "10.1.2.3"), "10.1.2.3");
    EXPECT_EQ(lanAddress("", "10.1.2.3"), "10.1.2.3");
    EXPECT_EQ(lanAddress("192.168.0.9", "10.1.2.3"), "192.168.0.9");
}

// The answers are 0 to drop the text focus, 1 to leave the sub-page and 2 to leave the page. Focus
// is looked at first, so Escape in a focused field on sub-page 2 still gives 0.
TEST(OnlinePage, EscapeDropsFocusThenLeavesTheSubPageThenThePage)
{
    EXPECT_EQ(onlineEscape(true, 2), 0);
    EXPECT_EQ(onlineEscape(true, 0), 0);
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(onlineEscape(false, page), 1) << page;
    EXPECT_EQ(onlineEscape(false, 0), 2);
}

TEST(OnlinePage, StatusLineFallsBackToThePageHint)
{
    EXPECT_EQ(onlineStatusLine("", 0), "Pick a friend, or share your code so they can add you.");
    EXPECT_EQ(onlineStatusLine("", 3), "SELECT AN OPTION TO BEGIN.");
    EXPECT_EQ(onlineStatusLine("Querying relay...", 0), "Querying relay...");
}

TEST(OnlinePage, LockedListingSaysSoAndOnlyCarriesItsCode)
{
    net::ServerListing l;
    l.name = "Cave Club";
    l.players = 3;
    l.maxPlayers = 8;
    l.pingMs = 42;
    l.passwordRequired = true;
    EXPECT_EQ(listingLine(l), "Cave Club   3/8   42ms  LOCKED");
    l.passwordRequired = false;
    EXPECT_EQ(listingLine(l), "Cave Club   3/8   42ms");
}

TEST(OnlinePage, FriendsQueryNeedsEveryPrecondition)
{
    EXPECT_TRUE(friendsQueryAllowed(false, true, 2, "relay.example"));
    EXPECT_FALSE(friendsQueryAllowed(true, true, 2, "relay.example")); // capture run
    EXPECT_FALSE(friendsQueryAllowed(false, false, 2, "relay.example"));
    EXPECT_FALSE(friendsQueryAllowed(false, true, 0, "relay.example"));
    EXPECT_FALSE(friendsQueryAllowed(false, true, 2, ""));
    // Codes that do not decode are skipped: the query still goes out, with no keys.
    const std::vector<account::Friend> friends{{"not-a-code", "A", ""}, {"t2pub1zzz", "B", ""}};
    EXPECT_TRUE(friendKeys(friends).empty());
}

TEST(OnlinePage, AFinishedFriendsQueryRepeatsAfterThirtySeconds)
{
    // Sent at 10.0, the query is due again at 40.0 exactly: the limit itself counts, 39.9 does
    // not.
    EXPECT_TRUE(friendsQueryRepeatDue(true, true, 10.0, 40.0));
    EXPECT_FALSE(friendsQueryRepeatDue(true, true, 10.0, 39.9));
    EXPECT_FALSE(friendsQueryRepeatDue(true, false, 10.0, 100.0)); // still running
    EXPECT_FALSE(friendsQueryRepeatDue(false, true, 10.0, 100.0)); // the public list, not friends
    EXPECT_FALSE(friendsQueryRepeatDue(true, true, -1.0, 100.0));  // never sent
}

TEST(HeistWarning, AnswersFollowTheKeysAndTheTarget)
{
    struct Case {
        uint8_t target;
        HeistKeys keys;
        HeistAnswer answer;
    };
    const Case cases[] = {
        {1, {true, false, false}, HeistAnswer::Accept},
        {1, {false, false, true}, HeistAnswer::Pay},
        {1, {false, true, false}, HeistAnswer::Decline},
        {1, {true, true, true}, HeistAnswer::Accept}, // accept wins
        {1, {false, true, true}, HeistAnswer::Pay},
        {2, {false, false, true}, HeistAnswer::None}, // paying is for cars only
        {3, {false, true, true}, HeistAnswer::Decline},
        {4, {false, false, false}, HeistAnswer::None},
    };
    for (const Case& c : cases) {
        // A new warning for each row, so an answer cannot carry over to the next.
        HeistWarning w;
        w.pending = true;
        w.target = c.target;
        EXPECT_EQ(heistAnswer(w, c.keys), c.answer) << int(c.target);
    }
    HeistWarning idle;
    EXPECT_EQ(heistAnswer(idle, {true, false, false}), HeistAnswer::None);
}

TEST(HeistWarning, RaisedOnlyWhenNonePendingAndUnlocked)
{
    HeistWarning w;
    EXPECT_FALSE(raiseHeistWarning(w, 1, 2, {1, 2, 3}, 5.0, true));
    EXPECT_FALSE(w.pending);
    EXPECT_TRUE(raiseHeistWarning(w, 1, 2, {1, 2, 3}, 5.0, false));
    EXPECT_TRUE(w.pending);
    EXPECT_EQ(w.slot, 2);
    EXPECT_EQ(w.block, glm::ivec3(1, 2, 3));
    // The second raise is refused while the first is pending, and the target and time of the first
    // must survive it: 1 and 5.0, not 2 and 6.0.
    EXPECT_FALSE(raiseHeistWarning(w, 2, 0, {0, 0, 0}, 6.0, false));
    EXPECT_EQ(w.target, 1);
    EXPECT_DOUBLE_EQ(w.raisedAt, 5.0);
}

TEST(OnlinePageRules, FriendRowsListTheHostingFirstThenByName)
{
    struct Row {
        bool online;
        std::string name;
    };
    // The two online rows come first although "Zed" sorts after "bea". "Ada" stands before "ada"
    // here, and since they compare equal, the stable sort keeps them that way.
    std::vector<Row> rows{{false, "bea"}, {true, "Zed"}, {false, "Ada"}, {true, "amy"}, {false, "ada"}, {false, "_x"}};
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return friendRowBefore(a.online, a.name, b.online, b.name); });
    std::vector<std::string> order;
    for (const Row& r : rows)
        order.push_back(r.name);
    // Lower-cased bytes: "_" (0x5F) comes before "a" (0x61); equal names keep their order.
    EXPECT_EQ(order, (std::vector<std::string>{"amy", "Zed", "_x", "Ada", "ada", "bea"}));
    // Equal names must answer false: a comparison that says true for equals breaks the strict
    // ordering that std::stable_sort relies on.
    EXPECT_FALSE(friendRowBefore(false, "Ada", false, "ada"));
    EXPECT_FALSE(friendRowBefore(false, "a", true, "b"));
}
