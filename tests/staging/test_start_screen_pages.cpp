/*
 * Opens start pages by name in a new Session and checks the state they leave, then calls the
 * friends and profile page helpers directly. The staged tests set world.args.menu first, because
 * stageStartScreen picks the page from it, and read the session afterwards. Where a test loops
 * over several names, each gets its own Session, so nothing opened for one can satisfy the checks
 * for the next. The friends tests work on an account::Friends list and compare the exact status
 * text that each change returns.
 */
#include "staging/StartScreen.h"

#include "support/TempHome.h"

#include "net/Account.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "session/screens/AccountPage.h"
#include "session/screens/OnlinePage.h"
#include "util/Paths.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(StartScreenPages, FriendsDemoAddsEightPreviewsAndTwoHostedWorlds)
{
    testsupport::TempHome home("start-friends-demo");
    Session s;
    s.world.args.menu = "friends-demo";
    stageStartScreen(s);
    EXPECT_EQ(s.frame.gameState, GameState::OnlinePlay);
    // ASSERT stops the test here on a wrong count, since entries 3 and 4 are indexed below.
    ASSERT_EQ(s.friends.entries.size(), 8u);
    std::array<uint8_t, 32> third{};
    // Rebuilds the key of the preview at index 3, hence the 31 * 3. Its bytes start 94, 101, 108
    // and wrap past 255: i = 23 gives 255 and i = 24 gives 262, stored as 6.
    for (int i = 0; i < 32; ++i)
        third[static_cast<size_t>(i)] = static_cast<uint8_t>((1 + 7 * i + 31 * 3) % 256);
    EXPECT_EQ(s.friends.entries[3].code, account::encodeBech32("t2pub", third));
    for (const account::Friend& f : s.friends.entries)
        EXPECT_TRUE(account::Friends::validPublicCode(f.code)) << f.label;
    const std::vector<net::ServerListing>& hosted = s.onlinePage.demoListings;
    ASSERT_EQ(hosted.size(), 2u);
    EXPECT_EQ(hosted[0].code, "DEMO1");
    EXPECT_EQ(hosted[0].name, "tamsin's survival world");
    EXPECT_EQ(hosted[0].players, 3);
    EXPECT_EQ(hosted[1].name, "fenwick's garden");
    EXPECT_EQ(hosted[1].players, 1);
    EXPECT_EQ(hosted[1].code, "DEMO4");
    // Ties the second world to a friend by key rather than by name: encoding the host's public key
    // must give exactly the code of the preview at index 4.
    EXPECT_EQ(account::encodeBech32("t2pub", hosted[1].accountPublic), s.friends.entries[4].code);
    // The page's first pass must not load the friends file over the previews.
    EXPECT_TRUE(s.onlinePage.loaded);
}

// A "--menu" name that opens no page is warned about by name; the names of the
// screens, boots, navigation checks and "main" are not.
TEST(StartScreenPages, AnUnknownMenuNameIsWarnedAboutByName)
{
    testsupport::TempHome home("start-menu-names");
    struct Case {
        const char* menu;
        bool known;
    };
    // "Settings" and "settings" differ only in the capital, so the pair shows that names are
    // matched with regard to case.
    const Case cases[] = {{"bogus", false}, {"Settings", false}, {"main", true},       {"settings", true},
                          {"wsboot", true}, {"jade-notice", true}, {"cubeboot-test", true}, {"crystalcredits", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        EXPECT_EQ(knownStartScreen(c.menu), c.known);
        Session s;
        s.world.args.menu = c.menu;
        // The capture spans only the staging call. It has to be ended by GetCapturedStderr before
        // the next case can start another.
        testing::internal::CaptureStderr();
        stageStartScreen(s);
        const std::string log = testing::internal::GetCapturedStderr();
        const std::string warning =
            std::string("[warn]  --menu ") + c.menu + ": no start page has this name; the main menu opens\n";
        // Checks both directions at once: "bogus" must have the warning in its log and "main" must
        // not. Searching for the line, not comparing the whole log, leaves room for other
        // messages.
        EXPECT_EQ(log.find(warning) != std::string::npos, !c.known) << log;
    }
}

TEST(StartScreenPages, LoadingStreamsAroundItsFarAnchor)
{
    testsupport::TempHome home("start-loading-anchor");
    Session s;
    s.world.args.menu = "loading";
    stageStartScreen(s);
    EXPECT_EQ(s.frame.gameState, GameState::Loading);
    // Exact comparison works here because 5000 and 70 are both held exactly by a float.
    EXPECT_EQ(s.frame.loadingAnchor, glm::vec3(5000.0f, 70.0f, 5000.0f));
}

namespace {

// Makes a well-formed friend code that differs for each salt from 0 to 255, as the first key byte
// is 1 + salt modulo 256. Salt 0 gives bytes 1, 14, 27 and so on; salt 200 starts at 201.
std::string accountPagesCode(int salt)
{
    std::array<uint8_t, 32> key{};
    for (int i = 0; i < 32; ++i)
        key[static_cast<size_t>(i)] = static_cast<uint8_t>(1 + salt + 13 * i);
    return account::encodeBech32("t2pub", key);
}

} // namespace

TEST(StartScreenPages, ProfileChipsFillAndClearAndThePreviewShowsOnlyWhatIsSet)
{
    EXPECT_EQ(profileChipPressed("", "THEY/THEM"), "THEY/THEM");
    // A chip replaces text that differs from it, whether typed or set by another chip; only a
    // match clears the field.
    EXPECT_EQ(profileChipPressed("he/him", "SHE/HER"), "SHE/HER");
    EXPECT_EQ(profileChipPressed(profileChipPressed("", "ANY"), "ANY"), "") << "a chip pressed twice clears";
    EXPECT_EQ(profileChipPressed("left", "LEFT"), "") << "matched without regard to case";
    // An empty name falls back to "player", and the brackets and the dash appear only along with
    // the part they enclose or introduce.
    EXPECT_EQ(profilePreview("", "", ""), "player");
    EXPECT_EQ(profilePreview("Ada", "she/her", ""), "Ada (she/her)");
    EXPECT_EQ(profilePreview("Ada", "", "CENTER"), "Ada - CENTER");
    EXPECT_EQ(profilePreview("Ada", "ANY", "LEFT"), "Ada (ANY) - LEFT");
}

TEST(StartScreenPages, FriendsAddRenameAndAFullListAnswerWithTheirStatus)
{
    testsupport::TempHome home("friends-add-rename");
    account::Friends friends;
    EXPECT_EQ(friendCodeHint(friends, ""), "Codes start with t2pub1. Paste with Cmd/Ctrl+V.");
    EXPECT_EQ(friendCodeHint(friends, "t2pub1abc"), "Not a valid friend code yet.");
    EXPECT_EQ(friendCodeHint(friends, accountPagesCode(0)), "Looks good.");
    // The refused code must leave the list untouched, which the count of one further down
    // confirms.
    EXPECT_EQ(addOrRenameFriend(friends, "nonsense", ""), "That is not a friend code. They start with t2pub1.");
    EXPECT_EQ(addOrRenameFriend(friends, accountPagesCode(0), "ada"), "Friend added");
    EXPECT_EQ(friendCodeHint(friends, accountPagesCode(0)), "Already on your list. ADD renames them.");
    // The same code with another nickname changes the existing entry instead of adding a second
    // one.
    EXPECT_EQ(addOrRenameFriend(friends, accountPagesCode(0), "Ada L"), "Nickname updated");
    ASSERT_EQ(friends.entries.size(), 1u);
    EXPECT_EQ(friends.entries[0].label, "Ada L");
    // Salts 1 to 127 join the entry already there for salt 0, which brings the list to exactly
    // 128.
    for (int i = 1; i < 128; ++i)
        friends.addPreview(accountPagesCode(i), "f" + std::to_string(i));
    // Salt 200 is outside the range used above, so this is a new friend and meets the limit
    // instead of counting as a rename.
    EXPECT_EQ(addOrRenameFriend(friends, accountPagesCode(200), "late"), "Your friends list is full (128)");
    EXPECT_EQ(addOrRenameFriend(friends, accountPagesCode(0), "still"), "Nickname updated") << "RENAME works when full";
    EXPECT_EQ(friends.entries.size(), 128u);
}

// A list that could not be written says so, for every change the page makes,
// rather than reporting the change as done.
TEST(StartScreenPages, FriendsChangesThatCannotBeSavedSayNotSaved)
{
    testsupport::TempHome home("friends-unsaved");
    const std::string path = paths::saveDir() + "/friends.cfg";
    account::Friends friends;
    // Both additions must reach the disk before the save is blocked, because the later checks
    // compare the file with this list of two. The second has no nickname on purpose, for the
    // removal message at the end.
    ASSERT_EQ(addOrRenameFriend(friends, accountPagesCode(0), "ada"), "Friend added");
    ASSERT_EQ(addOrRenameFriend(friends, accountPagesCode(1), ""), "Friend added");
    // The save's temporary file cannot be made where a folder stands.
    std::filesystem::create_directories(path + ".tmp");
    const std::string unsaved = "Could not save the friends list";
    EXPECT_EQ(addOrRenameFriend(friends, accountPagesCode(2), "cy"), unsaved);
    EXPECT_EQ(addOrRenameFriend(friends, accountPagesCode(0), "Ada L"), unsaved);
    EXPECT_EQ(removeFriend(friends, 1), unsaved);
    // A separate object reads the file, so changes held in memory by friends cannot hide what was
    // really written.
    account::Friends onDisk;
    onDisk.load();
    // Two entries with the first still "ada" rule out all three failed changes: the addition would
    // make three, the removal one, and the rename would show "Ada L".
    ASSERT_EQ(onDisk.entries.size(), 2u) << "the file keeps the last list that was saved";
    EXPECT_EQ(onDisk.entries[0].label, "ada");

    // Unblocks saving, then reloads so that memory starts again from the saved list of two.
    std::filesystem::remove(path + ".tmp");
    friends.load();
    struct Case {
        size_t index;
        const char* status;
    };
    // The order matters: index 1 goes first, so "ada" is still at index 0 for the second case. An
    // entry without a nickname is called "Friend", and the third case finds the list empty and
    // gets an empty status.
    const Case cases[] = {{1, "Friend removed from your friends"}, {0, "ada removed from your friends"}, {0, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(removeFriend(friends, c.index), c.status) << c.index;
        onDisk.load();
        EXPECT_EQ(onDisk.entries.size(), friends.entries.size()) << c.status;
    }
}

TEST(StartScreenPages, FriendRowsPutPresenceFirstThenLabelsWithoutCase)
{
    const std::vector<account::Friend> friends = {
        {"c0", "bea", ""}, {"c1", "Al", ""}, {"c2", "cy", ""}, {"c3", "al", ""}, {"c4", "Zed", ""}};
    // Only the last friend, "Zed", is present, so index 4 leads although its label sorts last. The
    // rest follow as Al (1), al (3), bea (0) and cy (2).
    const std::vector<size_t> order = friendRowOrder(friends, {false, false, false, false, true});
    EXPECT_EQ(order, (std::vector<size_t>{4, 1, 3, 0, 2})) << "equal labels keep their list order";
    EXPECT_EQ(friendCountText(1), "1 FRIEND");
    EXPECT_EQ(friendCountText(0), "0 FRIENDS");
    EXPECT_EQ(friendCountText(12), "12 FRIENDS");
}

// The scrolled game-rules capture stands two rows down, on the tick rule, as two
// presses of the down key leave the page; the plain one on the first rule.
TEST(StartScreenPages, TheScrolledGameRulesPageStandsTwoRowsDown)
{
    testsupport::TempHome home("start-gamerules");
    struct Case {
        const char* menu;
        int selected;
        int scroll;
    };
    const Case cases[] = {{"gamerules", 0, 0}, {"gamerules-scroll", 2, 1}};
    for (const Case& c : cases) {
        Session s;
        s.world.args.menu = c.menu;
        stageStartScreen(s);
        const Menus::GameRulesMenuState& page = s.worldPages.form.rulesPage;
        EXPECT_EQ(s.frame.gameState, GameState::CreateWorld) << c.menu;
        // The rules page is a layer over the new-world form: the game state stays CreateWorld and
        // this flag marks the page as open.
        EXPECT_TRUE(s.worldPages.form.rulesOpen) << c.menu;
        EXPECT_EQ(page.list.selected, c.selected) << c.menu;
        EXPECT_EQ(page.scroll, c.scroll) << c.menu;
        // The text field must hold this rule's current value in both cases, whichever row is
        // selected.
        EXPECT_EQ(page.text, std::to_string(s.worldPages.form.rules.creativeBlockBreakingSpeed)) << c.menu;
    }
}
