// The online page's friends list on a session drawing into a capture device:
// the list's answers as friends are added, renamed and removed, the whole draw
// of the friends page in each state, and the clicks and escapes that move the
// page along.

#include "support/GlTestSupport.h"
#include "support/RecordedText.h"
#include "support/TempHome.h"
#include "support/UiCapture.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "net/Account.h"
#include "net/RelayDirectory.h"
#include "platform/Window.h"
#include "session/Session.h"
#include "session/run/ScreenWiring.h"
#include "session/screens/MenuPage.h"
#include "session/screens/OnlinePage.h"
#include "session/screens/ScreenRefs.h"
#include "session/screens/TitleFlow.h"
#include "session/state/GameState.h"
#include "ui/MenuKit.h"
#include "util/KeyCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <functional>
#include <iterator>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

using namespace tevak2;

namespace online_friends {

using uitest::CaptureDevice;
using uitest::Shape;

namespace {

// Builds a repeatable friend code from a small seed: byte i of the 32-byte key is seed * 31 + i *
// 7, cut to its low 8 bits. Seed 1 gives 31, 38, 45 and so on, which encodes to a code starting
// t2pub1runz6d, the prefix that ClicksAndEscapesMoveThePageAlong expects for an armed removal.
// Since 31 is odd, two different seeds never share a first byte, so each seed stands for a
// different friend.
std::string codeOf(uint8_t seed)
{
    std::array<uint8_t, 32> key{};
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(seed * 31 + i * 7);
    return account::encodeBech32("t2pub", key);
}

// The raw key behind codeOf(seed), from the same formula; the two must change together, because
// the friends variant pairs a listing's key from here with a friend added by code. Seed 200 starts
// at 56, since 6200 wraps modulo 256.
std::array<uint8_t, 32> keyOf(uint8_t seed)
{
    std::array<uint8_t, 32> key{};
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(seed * 31 + i * 7);
    return key;
}

// The online page at 1280 x 720 behind a window with no client API, its own
// account and friends list in a scratch home; frames run on a fixed clock.
struct PageRig {
    // Declared before the session so that it is built first and destroyed last: the session is
    // gone before its home is.
    testsupport::TempHome home{"tevak2-online-friends"};
    std::unique_ptr<Session> s = std::make_unique<Session>();
    // Not owned: it points into the device that s->device holds, and is good for as long as the
    // session keeps that device.
    CaptureDevice* dev = nullptr;
    std::vector<Shape> last; // what the last pass drew
    // In seconds. pass() adds a sixtieth before each frame, so with the menu entry time set to 0
    // the first pass already runs more than 40 seconds after the page was entered.
    double now = 40.0;

    PageRig()
    {
        // The registries are filled before the session gets its window and device.
        BlockRegistry::init();
        ItemRegistry::init();
        Crafting::init();
        s->window.emplace(1280, 720, "online", false, false, false);
        s->window->width = s->window->fbWidth = 1280;
        s->window->height = s->window->fbHeight = 720;
        auto d = std::make_unique<CaptureDevice>();
        // The plain pointer has to be taken before the move, which leaves d empty.
        dev = d.get();
        s->device = std::move(d);
        // Whatever hud.init writes to stderr is captured and dropped, to keep it out of the test
        // output; whether it worked is still checked. It takes the device by reference, so
        // s->device must be set by now.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(s->hud.init(*s->device));
        testing::internal::GetCapturedStderr();
        s->input.device = nullptr;
        s->captureNetwork = true;
        s->frame.noticeFlag = false;
        s->frame.firstRun = false;
        s->frame.gameState = GameState::OnlinePlay;
        s->frame.menuEntryTime = 0.0;
        s->onlinePage.loaded = true; // the rig's own account and list, not the home's
        s->onlinePage.relayText = "127.0.0.1:9";
        s->settings.playerName = "Tamsin";
    }
    // Signs the rig in by setting the identity's fields directly, with the fixed key of seed 200,
    // so the code drawn is the same on each run. Without this call the tests see the signed-out
    // page.
    void account()
    {
        s->identity.hasKey = true;
        s->identity.publicKey = keyOf(200);
    }
    // Adds a friend through the list's own add, then writes the invite straight into the last
    // entry, which relies on add appending. The assertion leaves this helper before back() could
    // touch an empty list, but it does not stop the calling test.
    void befriend(uint8_t seed, const std::string& label, const std::string& invite = {})
    {
        ASSERT_TRUE(s->friends.add(codeOf(seed), label));
        s->friends.entries.back().invite = invite;
    }
    // One pass with the pointer at a point, the button held or not, a key down.
    std::string pass(glm::vec2 at = {-400, -400}, bool down = false, int key = -1)
    {
        // The scripted input is rewritten whole on each pass, so a button or key held in one pass
        // is up in the next unless it is asked for again. The default point of -400, -400 lies
        // outside the window, where the pointer rests on nothing.
        s->input.scripted.cursor = {at.x, at.y};
        s->input.scripted.mouse.fill(0);
        s->input.scripted.mouse[0] = down ? 1 : 0;
        s->input.scripted.keys.fill(0);
        if (key >= 0)
            s->input.scripted.keys[static_cast<size_t>(key)] = 1;
        s->input.scripted.captured = false;
        now += 1.0 / 60.0;
        s->world.now = now;
        // The input state has to be written before this call and the page dispatched after it, so
        // that the page sees this pass's pointer and keys.
        s->input.beginFrame(now);
        dev->shapes.clear();
        ScreenRefs refs = screenRefs(*s);
        // The world view is replaced by a call that does nothing, so the shapes captured come from
        // the menu page.
        refs.renderWorldView = [] {};
        menuDispatch(refs);
        std::string out = uitest::shapesSumText(dev->shapes);
        // The shapes stay readable in last until the next pass. A moved-from vector has no
        // promised contents, hence the clear that follows.
        last = std::move(dev->shapes);
        dev->shapes.clear();
        return out;
    }
    // Escape pressed afresh: a key held over passes presses once.
    void escape()
    {
        pass();
        pass({-400, -400}, false, kKeyEscape);
    }
    // One click is three frames at the same point: hover, press, release. The page therefore sees
    // the button change both ways, and two clicks in a row count as two separate presses.
    void click(glm::vec2 at)
    {
        pass(at, false);
        pass(at, true);
        pass(at, false);
    }
    // Flattens what the click test compares into one line: state, sub-page and focus as numbers,
    // the friends in list order with "-" for one without a label, then status, pending invite and
    // armed removal between bars. The armed code is cut to 12 characters, which is t2pub1 and six
    // more; nothing armed gives an empty end.
    std::string state() const
    {
        const OnlinePageState& p = s->onlinePage;
        std::string out = "state " + std::to_string(s->frame.gameState) + " sub " + std::to_string(p.subPage) +
                          " focus " + std::to_string(static_cast<int>(p.focused)) + " friends";
        for (const account::Friend& f : s->friends.entries)
            out += " " + (f.label.empty() ? std::string("-") : f.label);
        out += " | " + s->frame.onlineStatusText + " | " + s->frame.pendingInviteText + " | " + p.removeArmed.substr(0, 12);
        return out;
    }
};

// The friends page's layout at 1280 x 720: the list column and the side panel.
constexpr float kPageX = 153.6f, kListW = 471.0f, kSideX = kPageX + kListW + 20.0f, kTop = 226.0f;
// Works out to y 376; the rows follow at a pitch of 46.
constexpr float kFirstRow = kTop + 150.0f;

// The centre of a pill in a friend's row, given how far its left edge lies from the list's right
// edge and how wide it is. rowPill(0, 280, 90) is 624.6 - 280 + 45 = 389.6 across and 376 + 20 =
// 396 down. Moving the page's row layout means changing these numbers too, or the clicks land
// beside the pills.
glm::vec2 rowPill(int row, float fromRight, float w)
{
    return {kPageX + kListW - fromRight + w / 2, kFirstRow + 46.0f * static_cast<float>(row) + 20.0f};
}

} // namespace

TEST(OnlineFriends, CodesAreHintedAddedRenamedAndRemovedInTurn)
{
    // Gives this test its own home as well, as it changes a friends list without a PageRig.
    testsupport::TempHome home{"tevak2-online-friend-list"};
    account::Friends friends;
    const std::string a = codeOf(1), b = codeOf(2);
    std::vector<std::string> got;
    // The answers are collected in order and compared at once, so each call depends on the ones
    // before it. The same code is hinted as good before it is added and as already listed
    // afterwards, and adding it a second time renames instead of making a second entry.
    got.push_back(friendCodeHint(friends, ""));
    got.push_back(friendCodeHint(friends, "t2pub1notacode"));
    got.push_back(friendCodeHint(friends, a));
    got.push_back(addOrRenameFriend(friends, "t2pub1notacode", "X"));
    got.push_back(addOrRenameFriend(friends, a, "Ash"));
    got.push_back(friendCodeHint(friends, a));
    got.push_back(addOrRenameFriend(friends, a, "Ashling"));
    got.push_back(addOrRenameFriend(friends, b, ""));
    // The list is now Ashling and one unnamed friend. Index 2 is past the end and gives an empty
    // answer; index 1 is the unnamed one, spoken of as "Friend"; index 0 is Ashling; the last call
    // meets an empty list and again gives an empty answer.
    got.push_back(removeFriend(friends, 2));
    got.push_back(removeFriend(friends, 1));
    got.push_back(removeFriend(friends, 0));
    got.push_back(removeFriend(friends, 0));
    const std::vector<std::string> want = {
        "Codes start with t2pub1. Paste with Cmd/Ctrl+V.",
        "Not a valid friend code yet.",
        "Looks good.",
        "That is not a friend code. They start with t2pub1.",
        "Friend added",
        "Already on your list. ADD renames them.",
        "Nickname updated",
        "Friend added",
        "",
        "Friend removed from your friends",
        "Ashling removed from your friends",
        "",
    };
    EXPECT_EQ(got, want);
    EXPECT_TRUE(friends.entries.empty());

    // The list holds 128: the 128th goes in, the 129th is refused, a rename still works.
    for (int i = 0; i < 127; ++i)
        ASSERT_EQ(addOrRenameFriend(friends, codeOf(static_cast<uint8_t>(i + 3)), ""), "Friend added") << i;
    // The loop used seeds 3 to 129, which leaves out seeds 1 and 2, so a is a new friend here and
    // takes the last place, while b is the one too many. The count holds only because the first
    // half of the test left the list empty.
    EXPECT_EQ(addOrRenameFriend(friends, a, ""), "Friend added");
    EXPECT_EQ(friends.entries.size(), 128u);
    EXPECT_EQ(addOrRenameFriend(friends, b, ""), "Your friends list is full (128)");
    EXPECT_EQ(addOrRenameFriend(friends, a, "Ash"), "Nickname updated");
    EXPECT_EQ(friendCountText(0), "0 FRIENDS");
    EXPECT_EQ(friendCountText(1), "1 FRIEND");
    EXPECT_EQ(friendCountText(2), "2 FRIENDS");
}

TEST(OnlineFriends, TheFriendsPageDrawsEachStateAsRecorded)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    // A named state of the page: set is run on a fresh rig before anything is drawn.
    struct Variant {
        const char* name;
        std::function<void(PageRig&)> set;
    };
    // The names and their order go into the recorded text, so adding, renaming or moving a variant
    // changes the record as much as a change in drawing does.
    const Variant variants[] = {
        {"no account", [](PageRig&) {}},
        {"no relay", [](PageRig& r) {
             // The typed relay text and the saved address and port are all cleared, so that
             // neither source names a relay.
             r.account();
             r.s->onlinePage.relayText.clear();
             r.s->settings.relayAddress.clear();
             r.s->settings.relayPort = 0;
         }},
        {"nobody yet", [](PageRig& r) { r.account(); }},
        {"friends", [](PageRig& r) {
             r.account();
             r.s->settings.playerPronouns = "they/them";
             // Added out of alphabetical order and with one empty label, so the record also pins
             // the order in which the page lists them and how it shows a friend without a name.
             r.befriend(1, "zed");
             r.befriend(2, "Bryn", "ABCDEF123456");
             r.befriend(3, "");
             r.befriend(4, "Ash");
             net::ServerListing l;
             l.name = "Ash's cave";
             l.players = 2;
             l.maxPlayers = 6;
             l.pingMs = 12;
             // This is zed's key, seed 1, although the listing is named after Ash: the name and
             // the key point to different friends, and the record shows which one the page goes
             // by.
             l.accountPublic = keyOf(1);
             r.s->onlinePage.demoListings.push_back(l);
             // Ash's code, so the draw includes a REMOVE pill that has had its first press.
             r.s->onlinePage.removeArmed = codeOf(4);
             r.s->onlinePage.codeCopied = true;
         }},
        {"search match", [](PageRig& r) {
             r.account();
             r.befriend(1, "zed");
             r.befriend(2, "Bryn");
             // Upper case against the label Bryn, so the record covers a search typed in another
             // case.
             r.s->onlinePage.search = "BR";
         }},
        {"search none", [](PageRig& r) {
             r.account();
             r.befriend(1, "zed");
             r.s->onlinePage.search = "qq";
         }},
        {"long list", [](PageRig& r) {
             // Nine friends at a pitch of 46 from y 376 would reach 790, past the 720 of the
             // window, so the list is longer than the page has room for.
             r.account();
             for (uint8_t i = 0; i < 9; ++i)
                 r.befriend(static_cast<uint8_t>(10 + i), std::string(1, static_cast<char>('a' + i)));
         }},
        {"add hint", [](PageRig& r) {
             r.account();
             r.befriend(1, "zed");
             // The code of zed, who is on the list already: the case where friendCodeHint says
             // that ADD renames.
             r.s->onlinePage.addCode = codeOf(1);
         }},
        {"friends query out", [](PageRig& r) {
             r.account();
             r.befriend(1, "zed");
             // A directory exists in this variant and the next, and they differ only in
             // friendsQuery, so a difference between their draws comes from that flag.
             r.s->onlinePage.directory = std::make_unique<net::RelayDirectory>();
             r.s->onlinePage.friendsQuery = true;
         }},
        {"public list query out", [](PageRig& r) {
             r.account();
             r.befriend(1, "zed");
             r.s->onlinePage.directory = std::make_unique<net::RelayDirectory>();
             r.s->onlinePage.friendsQuery = false;
         }},
        {"status", [](PageRig& r) {
             r.account();
             r.s->frame.onlineStatusText = "Friend added";
         }},
    };
    std::string text;
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        // A new rig for each variant keeps one state from leaking into the next.
        PageRig rig;
        v.set(rig);
        // This first pass is thrown away and the second one recorded, so anything the page sets up
        // on its first draw is already in place.
        rig.pass();
        text += "== " + std::string(v.name) + "\n" + rig.pass();
    }
    testsupport::expectMatchesRecord("online_friends_page", text);
}

// The side panel's lines (headings, field labels, hints) each stand clear of
// the others by at least half a line, with a code typed or not: no line is
// drawn over or against another.
TEST(OnlineFriends, TheSidePanelsLinesStandClearOfEachOther)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "code typed" : "empty");
        PageRig rig;
        rig.account();
        rig.befriend(1, "zed");
        if (typed)
            rig.s->onlinePage.addCode = codeOf(1);
        rig.pass();
        rig.pass();
        std::vector<Shape> lines;
        // Takes the text shapes that start at or right of the side panel's left edge, with 2
        // pixels of slack, and skips texts without visible glyphs, which cannot crowd anything.
        for (const Shape& t : uitest::only(rig.last, "hud_text"))
            if (t.x0 >= kSideX - 2.0f && t.glyphs() > 0)
                lines.push_back(t);
        // With fewer than two lines the loops below would compare nothing and pass, so a panel
        // that drew hardly any text has to fail here.
        ASSERT_GE(lines.size(), 3u);
        for (size_t i = 0; i < lines.size(); ++i)
            for (size_t j = i + 1; j < lines.size(); ++j) {
                const Shape& a = lines[i];
                const Shape& b = lines[j];
                const float gap = 0.5f * std::min(a.h(), b.h());
                // Lines beside each other pass with no gap at all; the half-line distance is asked
                // for only between lines that overlap across.
                const bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 + gap <= b.y0 || b.y1 + gap <= a.y0;
                EXPECT_TRUE(apart) << "line " << i << " at (" << a.x0 << ", " << a.y0 << ") " << a.w() << "x" << a.h()
                                   << " crowds line " << j << " at (" << b.x0 << ", " << b.y0 << ") " << b.w()
                                   << "x" << b.h();
            }
    }
}

// Typing into the friends page's fields stops at each field's own length: the
// search and the nickname hold 40 characters, a friend code the page's 80.
TEST(OnlineFriends, EachFieldStopsTypingAtItsOwnLength)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    PageRig rig;
    rig.account();
    rig.s->ui.input = &rig.s->input; // the fields read the keyboard as the game's start wires them
    OnlinePageState& p = rig.s->onlinePage;
    // One field: the focus value that selects it, the page's string it types into, and the length
    // it should stop at. The name serves the trace alone.
    struct Case {
        const char* name;
        OnlineField field;
        std::string* text;
        size_t held;
    };
    const Case cases[] = {
        {"SEARCH", OnlineField::Search, &p.search, 40},
        {"NICKNAME (OPTIONAL)", OnlineField::FriendNickname, &p.addNickname, 40},
        {"THEIR FRIEND CODE", OnlineField::FriendCode, &p.addCode, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three fields are emptied for each case, so the text checked was typed in this round.
        p.search.clear();
        p.addNickname.clear();
        p.addCode.clear();
        // One pass with the fields empty comes before the focus and the typing, so the letters go
        // to the field chosen here.
        rig.pass();
        p.focused = c.field;
        // 100 letters exceed both limits, so the length reached is set by the field and not by the
        // amount typed.
        for (int i = 0; i < 100; ++i)
            rig.s->input.onChar('k');
        rig.pass();
        rig.pass();
        EXPECT_EQ(c.text->size(), c.held);
        // The length was checked above; this checks that what was kept is the typed letters and
        // nothing else.
        EXPECT_EQ(*c.text, std::string(c.text->size(), 'k'));
    }
}

// The player's own card carries the whole friend code, every letter of it, on
// the card and clear of its two pills: a shortened code cannot be read out to
// a friend or checked against the one they were sent.
TEST(OnlineFriends, TheOwnCardShowsTheWholeCode)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    PageRig rig;
    rig.account();
    rig.pass();
    // This frame is run by hand instead of through pass(), which would move the shapes out. They
    // stay in the device, and drawn points into them below, so nothing may draw or clear until the
    // last check is done.
    rig.s->input.scripted.cursor = {-400, -400};
    rig.s->input.beginFrame(rig.now += 1.0 / 60.0);
    rig.dev->shapes.clear();
    ScreenRefs refs = screenRefs(*rig.s);
    refs.renderWorldView = [] {};
    menuDispatch(refs);
    const std::string line = "YOUR CODE  " + rig.s->identity.publicCode();
    // Spaces have no glyphs, so they are left out of the count compared with the drawn text.
    const int letters = static_cast<int>(std::count_if(line.begin(), line.end(), [](char c) { return c != ' '; }));
    // A 32-byte key in the form codeOf gives is 64 characters: t2pub1, 52 for the key and 6 of
    // checksum. With the 8 letters of YOUR CODE that makes 72, so a count of 60 or less means the
    // code itself was not whole.
    ASSERT_GT(letters, 60);
    const Shape* drawn = nullptr;
    // The line is found by its number of glyphs, as a shape is not compared by its words here; if
    // several texts match, the last one drawn is taken.
    for (const Shape& sh : rig.dev->shapes)
        if (sh.is("hud_text") && sh.glyphs() == letters)
            drawn = &sh;
    ASSERT_NE(drawn, nullptr) << "no text of " << letters << " letters on the page";
    // The pills start at x 334.6 and end at y 274, and the card ends at y 290. A line too long to
    // end left of the pills therefore has to fit in the 16 pixels between 274 and 290.
    constexpr float kCardTop = kTop, kPillsLeft = kPageX + kListW - 290.0f, kPillsBottom = kCardTop + 48.0f;
    EXPECT_GE(drawn->x0, kPageX);
    EXPECT_LE(drawn->x1, kPageX + kListW);
    EXPECT_LE(drawn->y1, kCardTop + 64.0f) << "below the card";
    EXPECT_TRUE(drawn->x1 <= kPillsLeft || drawn->y0 >= kPillsBottom) << "under the pills";
    EXPECT_GE(drawn->h(), 4.0f) << "too small to read";
}

TEST(OnlineFriends, ClicksAndEscapesMoveThePageAlong)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    PageRig rig;
    rig.account();
    rig.befriend(1, "Ash", "ABCDEF123456");
    rig.befriend(2, "Bryn");
    std::vector<std::string> got;
    // All three are points in row 0. Removing Ash moves Bryn up into that row, so the same join
    // point is used again below to press where Bryn's pill would be.
    const glm::vec2 remove = rowPill(0, 280, 90), copy = rowPill(0, 184, 70), join = rowPill(0, 106, 96);
    rig.pass();
    rig.click(join);
    got.push_back("join " + rig.state());
    rig.click(copy);
    got.push_back("copy " + rig.state());
    rig.click(remove);
    got.push_back("arm " + rig.state());
    rig.click(remove);
    got.push_back("remove " + rig.state());
    // Bryn is the only row left: no JOIN pill without an invite.
    rig.s->frame.pendingInviteText.clear();
    rig.click(join);
    got.push_back("no invite " + rig.state());
    // Adding from the side panel clears the fields once the friend is in.
    rig.s->onlinePage.addCode = codeOf(3);
    rig.s->onlinePage.addNickname = "Cass";
    // The ADD button in the side panel, at about 704.6, 479.
    rig.click({kSideX + 60, kTop + 84 + 152 + 17});
    got.push_back("add " + rig.state() + " fields " + rig.s->onlinePage.addCode + rig.s->onlinePage.addNickname);
    // A refused code stays in the field, unlike an accepted one, so it can be corrected; the test
    // then clears it by hand.
    rig.s->onlinePage.addCode = "t2pub1nope";
    rig.click({kSideX + 60, kTop + 84 + 152 + 17});
    got.push_back("add bad " + rig.state() + " fields " + rig.s->onlinePage.addCode);
    rig.s->onlinePage.addCode.clear();
    // The three pills open their sub-pages; escape walks back out.
    rig.click({kPageX + 20, 134});
    got.push_back("host " + rig.state());
    rig.escape();
    got.push_back("escape " + rig.state());
    // Sub-page and focus are set directly instead of by clicks, so that three escapes can be told
    // apart: the first drops the focus and stays on sub-page 3, the second returns to sub-page 0,
    // the third leaves for the main menu.
    rig.s->onlinePage.subPage = 3;
    rig.s->onlinePage.focused = OnlineField::Relay;
    rig.escape();
    got.push_back("escape focused " + rig.state());
    rig.escape();
    got.push_back("escape direct " + rig.state());
    rig.escape();
    got.push_back("escape friends " + rig.state());
    // Statuses as the page gives them; Escape drops a focus, then leaves a sub-page, then the page.
    struct Step {
        const char* what;
        const char* state; // step, state, sub-page, focus, friends | status | invite | armed removal
    };
    // One row for each push above, in the same order. A status stays until another replaces it,
    // which is why the refused code is still reported in the host and escape rows.
    const Step steps[] = {
        {"JOIN fills the invite and says how to go on", "join state 4 sub 0 focus 0 friends Ash Bryn | Joining Ash: confirm the code and press JOIN. | ABCDEF123456 | "},
        {"COPY names the friend", "copy state 4 sub 0 focus 0 friends Ash Bryn | Ash's friend code copied | ABCDEF123456 | "},
        {"the first REMOVE only arms the pill", "arm state 4 sub 0 focus 0 friends Ash Bryn | Ash's friend code copied | ABCDEF123456 | t2pub1runz6d"},
        {"the second REMOVE removes and says so", "remove state 4 sub 0 focus 0 friends Bryn | Ash removed from your friends | ABCDEF123456 | "},
        {"no invite, no JOIN pill", "no invite state 4 sub 0 focus 0 friends Bryn | Ash removed from your friends |  | "},
        {"ADD adds and clears the fields", "add state 4 sub 0 focus 0 friends Bryn Cass | Friend added |  |  fields "},
        {"a code that does not decode is refused", "add bad state 4 sub 0 focus 0 friends Bryn Cass | That is not a friend code. They start with t2pub1. |  |  fields t2pub1nope"},
        {"the HOST pill opens its sub-page", "host state 4 sub 1 focus 0 friends Bryn Cass | That is not a friend code. They start with t2pub1. |  | "},
        {"Escape on a sub-page goes back to the friends", "escape state 4 sub 0 focus 0 friends Bryn Cass | That is not a friend code. They start with t2pub1. |  | "},
        {"Escape with a field focused only drops the focus", "escape focused state 4 sub 3 focus 0 friends Bryn Cass | That is not a friend code. They start with t2pub1. |  | "},
        {"Escape on a sub-page without focus goes back", "escape direct state 4 sub 0 focus 0 friends Bryn Cass | That is not a friend code. They start with t2pub1. |  | "},
        {"Escape on the friends page leaves for the main menu (state 1)", "escape friends state 1 sub 0 focus 0 friends Bryn Cass | That is not a friend code. They start with t2pub1. |  | "},
    };
    // Must stop the test when the counts differ, since the loop indexes steps by the size of got.
    ASSERT_EQ(got.size(), std::size(steps));
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], steps[i].state) << steps[i].what;
}

// The account page's pills and chips at 1280 x 720.
constexpr float kAccountW = 760.0f, kAccountButtons = 156 + 118 + 72 + 17;
// Points inside the buttons, built from the page's offsets: kImport is 848.6, 305 and kCreate is
// 263.6, 204. They are tied to the 1280 x 720 layout and have to follow it when the page changes.
const glm::vec2 kImport{kPageX + kAccountW - 65, 156 + 132 + 17}, kCreate{kPageX + 110, 156 + 30 + 18},
    kCopyCode{kPageX + 110, 156 + 64 + 17}, kCopyKey{kPageX + 12 + 110, kAccountButtons},
    kSignOut{kPageX + 248 + 100, kAccountButtons}, kFirstPronoun{kPageX + 10, 404 + 80 + 13},
    kFirstPolitics{kPageX + 10, 404 + 112 + 13};

// The account page from signed out to signed in and out again, by its buttons:
// each press's status and state, the two presses COPY BACKUP KEY and SIGN OUT
// take, the chips toggled on and off, Escape with a field focused and without.
TEST(OnlineFriends, TheAccountPageSignsInCopiesAndSignsOutByItsButtons)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    PageRig rig;
    Session& s = *rig.s;
    s.frame.gameState = GameState::Account;
    // Where the last Escape should lead; the final step checks for this state.
    s.accountPage.returnState = GameState::OnlinePlay;
    rig.pass();
    const char* bad = "That is not a valid nsec backup key";
    const char* made = "Account created. Copy your backup key and keep it somewhere safe.";
    const char* codeCopied = "Friend code copied. Send it to anyone you want to play with.";
    const char* keyCopied = "Backup key copied. Paste it somewhere private, then clear your clipboard.";
    const char* out = "Signed out. Import your backup key to come back.";
    // An action and the whole state expected after it, including the parts that should not have
    // changed.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool key, copied, keyArmed, signOutArmed;
        const char* pronouns;
        const char* politics;
        int32_t state;
        const char* status;
    };
    // The steps build on each other and cannot be reordered: copying needs the account that CREATE
    // made, and each second press needs the arming left by the first. After signing out, the
    // status stays the same to the end, so the chips and escapes are also shown not to write one.
    const Step steps[] = {
        {"IMPORT of a text that is no key", [&] { s.accountPage.importText = "nsec1notakey"; rig.click(kImport); },
         false, false, false, false, "", "", GameState::Account, bad},
        {"CREATE ACCOUNT", [&] { rig.click(kCreate); }, true, false, false, false, "", "", GameState::Account, made},
        {"COPY FRIEND CODE", [&] { rig.click(kCopyCode); }, true, true, false, false, "", "", GameState::Account,
         codeCopied},
        {"COPY BACKUP KEY once only arms it", [&] { rig.click(kCopyKey); }, true, true, true, false, "", "",
         GameState::Account, codeCopied},
        {"COPY BACKUP KEY twice copies", [&] { rig.click(kCopyKey); }, true, true, false, false, "", "",
         GameState::Account, keyCopied},
        {"SIGN OUT once only arms it", [&] { rig.click(kSignOut); }, true, true, false, true, "", "",
         GameState::Account, keyCopied},
        {"SIGN OUT twice clears the identity", [&] { rig.click(kSignOut); }, false, false, false, false, "", "",
         GameState::Account, out},
        {"a pronoun chip fills its field", [&] { rig.click(kFirstPronoun); }, false, false, false, false, "HE/HIM", "",
         GameState::Account, out},
        {"a politics chip fills its field", [&] { rig.click(kFirstPolitics); }, false, false, false, false, "HE/HIM",
         "APOLITICAL", GameState::Account, out},
        {"the same chip again clears it", [&] { rig.click(kFirstPronoun); }, false, false, false, false, "",
         "APOLITICAL", GameState::Account, out},
        {"a chip clears a field that matches it in another case",
         [&] {
             // The chip itself writes APOLITICAL. With the field in lower case, a press that
             // compared letter by letter would fill it again instead of clearing it.
             s.settings.playerPolitics = "apolitical";
             rig.click(kFirstPolitics);
         },
         false, false, false, false, "", "", GameState::Account, out},
        {"Escape with a field focused only drops the focus",
         [&] {
             // Set directly; the following Escape must leave the state at Account, and the check
             // after the loop finds the focus back at 0.
             s.accountPage.focused = 2;
             rig.escape();
         },
         false, false, false, false, "", "", GameState::Account, out},
        {"Escape goes back where the page was opened from", [&] { rig.escape(); }, false, false, false, false, "", "",
         GameState::OnlinePlay, out},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.act();
        // Done after each step, since CREATE fills in a random key, and skipped while signed out
        // so that no key is put into a cleared identity.
        if (s.identity.hasKey)
            s.identity.publicKey = keyOf(200); // a made key is random: the code drawn is the rig's own
        EXPECT_EQ(s.identity.hasKey, st.key);
        EXPECT_EQ(s.accountPage.copied, st.copied);
        EXPECT_EQ(s.accountPage.copySecretArmed, st.keyArmed);
        EXPECT_EQ(s.accountPage.signOutArmed, st.signOutArmed);
        EXPECT_EQ(s.settings.playerPronouns, st.pronouns);
        EXPECT_EQ(s.settings.playerPolitics, st.politics);
        EXPECT_EQ(s.frame.gameState, st.state);
        EXPECT_EQ(s.accountPage.status, st.status);
    }
    EXPECT_EQ(s.accountPage.focused, 0);
}

// A change detector: the account page drawn signed out and signed in, every shape.
TEST(OnlineFriends, TheAccountPageSignedOutAndInRecord)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    PageRig rig;
    Session& s = *rig.s;
    s.frame.gameState = GameState::Account;
    s.accountPage.returnState = GameState::OnlinePlay;
    // The signed-out part holds the draws of two passes, the signed-in part those of one.
    std::string text = "== signed out\n" + rig.pass() + rig.pass();
    s.accountPage.importText = "nsec1notakey";
    rig.click(kImport);
    rig.click(kCreate);
    // Has to come before the pass that is recorded, or the record would differ on each run.
    s.identity.publicKey = keyOf(200); // a made key is random: the code drawn is the rig's own
    text += "== signed in\n" + rig.pass();
    testsupport::expectMatchesRecord("account_page_draws", text);
}

// A good backup key that cannot be kept is said so; only a bad one is called bad.
TEST(OnlineFriends, AnImportThatCannotBeSavedIsNotCalledABadKey)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    // validKey chooses between a freshly made key and a text that is none; keyFileBlocked makes
    // the save fail. The last case sets both against the import and still expects the bad key
    // message, so the key is judged before any failure to save is reported.
    struct Case {
        const char* what;
        bool validKey;
        bool keyFileBlocked;
        const char* status;
    };
    const Case cases[] = {
        {"a good key saved", true, false, "Welcome back. Your account is restored."},
        {"a good key whose file cannot be written", true, true, "Could not save the account key"},
        {"a bad key", false, true, "That is not a valid nsec backup key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageRig rig;
        Session& s = *rig.s;
        s.frame.gameState = GameState::Account;
        s.accountPage.returnState = GameState::OnlinePlay;
        rig.pass();
        // A second identity, separate from the session's, made just to supply a well-formed backup
        // key.
        account::Identity other;
        other.create();
        const std::filesystem::path keyFile = testsupport::dataFolderOf(rig.home.dir()) / "account.nsec";
        // Clears the path of a file or folder before the block is set up, and does no harm when
        // nothing is there. It comes after create(), so a file found there by then cannot get in
        // the way of create_directories.
        std::filesystem::remove_all(keyFile);
        if (c.keyFileBlocked) // a folder where the key file goes: the write cannot replace it
            std::filesystem::create_directories(keyFile);
        s.accountPage.importText = c.validKey ? other.nsec() : "nsec1notakey";
        rig.click(kImport);
        EXPECT_EQ(s.accountPage.status, c.status);
    }
}

// The account page ends with the SELECT and BACK prompts, signed out and in.
TEST(OnlineFriends, TheAccountPageShowsTheSelectAndBackPrompts)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    PageRig rig;
    Session& s = *rig.s;
    // What the prompts alone draw: an empty page with them, less the empty page.
    const auto pageWith = [&](bool prompts) {
        rig.dev->shapes.clear();
        ScreenRefs refs = screenRefs(s);
        beginMenuPage(refs, true, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        if (prompts)
            menukit::prompts(s.hud, {{menukit::Pad::A, "SELECT"}, {menukit::Pad::B, "BACK"}}, 1.0f);
        endMenuPage(refs);
        std::string out = uitest::shapesSumText(rig.dev->shapes);
        rig.dev->shapes.clear();
        return out;
    };
    const std::string bare = pageWith(false);
    std::vector<std::string> promptLines;
    // Keeps the lines that the page with prompts has and the bare page has not. A line found in
    // both is dropped, as it would be found on the account page whether or not the prompts were
    // there.
    std::istringstream with(pageWith(true));
    for (std::string line; std::getline(with, line);)
        if (bare.find(line) == std::string::npos)
            promptLines.push_back(line);
    // With no lines left the search below would pass without checking anything.
    ASSERT_FALSE(promptLines.empty());
    s.frame.gameState = GameState::Account;
    s.accountPage.returnState = GameState::OnlinePlay;
    // Signed out has to come first, because account() is not undone between the rounds.
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        if (signedIn)
            rig.account();
        rig.pass();
        const std::string drawn = rig.pass();
        // Each line must appear exactly as it did on the empty page, so prompts drawn differently
        // on the account page fail just as missing ones do.
        for (const std::string& line : promptLines)
            EXPECT_NE(drawn.find(line), std::string::npos) << line;
    }
}

} // namespace online_friends
