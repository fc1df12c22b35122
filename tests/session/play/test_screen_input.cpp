// Who takes the input over play: the Escape chain's order, and the rules the
// screens' results apply (trades, journal pins, the match, the quick search).

#include "input/Input.h"
#include "session/play/PlayPass.h"
#include "session/play/ScreenInput.h"
#include "session/run/PlayWiring.h"
#include "session/Session.h"
#include "ui/AchievementsScreen.h"
#include "ui/InventoryScreen.h"
#include "util/KeyCodes.h"
#include "level/LevelData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace tevak2;

namespace {

// A session with no window nor device: only the state the chain reads.
std::unique_ptr<Session> bareSession()
{
    auto s = std::make_unique<Session>();
    // The same setting marks a capture run, in which earlyEscape does nothing, so the tests of
    // earlyEscape clear it again.
    s->world.args.screenshot = "unused.png"; // silences the chimes
    s->frame.gameState = GameState::Playing;
    return s;
}

// Makes a fresh press of Escape: down now, up in the frame before, and not yet consumed. All keys
// are cleared, so any other key a test needs must be set after this call.
void pressEscape(Session& s)
{
    s.input.keyPrev.fill(0);
    s.input.keyNow.fill(0);
    s.input.keyConsumed.fill(0);
    s.input.keyNow[static_cast<size_t>(kKeyEscape)] = 1;
}

} // namespace

TEST(ScreenInput, EscapeClosesOnlyTheFirstOpenThingInOrder)
{
    auto s = bareSession();
    PlayRefs play = playRefs(*s);
    ScreenInputState& st = s->play.screens;
    // All three are open at once, so each press has a choice and the order of the chain shows.
    st.bookcasePage = true;
    s->frame.instrument.open = true;
    st.multiblockGuide = true;

    // The steps build on one another in a single session: each row holds the state left after its
    // press, with one more thing closed than in the row before.
    struct Step {
        const char* what;
        bool bookcase, instrument, guide;
        int32_t state;
    } steps[] = {
        {"the bookcase page closes first", false, true, true, GameState::Playing},
        {"then the instrument keyboard", false, false, true, GameState::Playing},
        {"then the multiblock guide", false, false, false, GameState::Playing},
        {"with nothing open the game pauses", false, false, false, GameState::Paused},
    };
    for (const Step& step : steps) {
        // The previous step consumed its press, so each step needs a new one.
        pressEscape(*s);
        EXPECT_TRUE(escapeChain(play)) << step.what;
        EXPECT_EQ(st.bookcasePage, step.bookcase) << step.what;
        EXPECT_EQ(s->frame.instrument.open, step.instrument) << step.what;
        EXPECT_EQ(st.multiblockGuide, step.guide) << step.what;
        EXPECT_EQ(s->frame.gameState, step.state) << step.what;
        EXPECT_FALSE(s->input.keyPressed(kKeyEscape)) << "the press is spent: " << step.what;
    }
}

TEST(ScreenInput, EscapeIsLeftToTheChatAndTheQuickSearch)
{
    // The chat and search rows leave the game in Playing, so only the open chat or search can
    // explain why the chain declines.
    struct Case {
        const char* what;
        bool chat, search;
        int32_t state;
        bool handled;
    } cases[] = {
        {"the chat keeps its Escape", true, false, GameState::Playing, false},
        {"the search closes itself without choosing", false, true, GameState::Playing, false},
        {"paused: the pause menu answers", false, false, GameState::Paused, false},
        {"plain play pauses", false, false, GameState::Playing, true},
    };
    for (const Case& c : cases) {
        auto s = bareSession();
        PlayRefs play = playRefs(*s);
        s->chat.isOpen = c.chat;
        s->play.screens.quick.active = c.search;
        s->frame.gameState = c.state;
        pressEscape(*s);
        EXPECT_EQ(escapeChain(play), c.handled) << c.what;
        // A declined press must change nothing, so the state is compared with the one the case
        // began in.
        EXPECT_EQ(s->frame.gameState, c.handled ? GameState::Paused : c.state) << c.what;
    }
}

TEST(ScreenInput, TradesRaiseTheVillageUpToTheirCaps)
{
    // A trade adds 1 to reputation, 2 to prosperity and 1 to each counter. Prosperity of 999 would
    // become 1001 and is cut to 1000. The counters are 16 bits wide, so at 0xFFFF one more would
    // wrap to 0 if they did not stop there.
    struct Case {
        const char* what;
        int32_t reputation;
        uint16_t prosperity, trades, project;
        int32_t wantReputation;
        uint16_t wantProsperity, wantTrades, wantProject;
    } cases[] = {
        {"a first trade", 0, 0, 0, 0, 1, 2, 1, 1},
        {"prosperity stops at 1000", 5, 999, 7, 3, 6, 1000, 8, 4},
        {"full counters stay full", 5, 1000, 0xFFFF, 0xFFFF, 6, 1000, 0xFFFF, 0xFFFF},
    };
    for (const Case& c : cases) {
        LevelData level;
        level.villagerReputation = c.reputation;
        level.villageProsperity = c.prosperity;
        level.villagerTrades = c.trades;
        // A copy, because recordTrade writes the new count through the pointer.
        uint16_t project = c.project;
        recordTrade(level, &project);
        EXPECT_EQ(level.villagerReputation, c.wantReputation) << c.what;
        EXPECT_EQ(level.villageProsperity, c.wantProsperity) << c.what;
        EXPECT_EQ(level.villagerTrades, c.wantTrades) << c.what;
        EXPECT_EQ(project, c.wantProject) << c.what;
    }
    LevelData noProject;
    // A village without a project passes null, and the trade itself must still be counted.
    recordTrade(noProject, nullptr);
    EXPECT_EQ(noProject.villagerTrades, 1);
}

TEST(ScreenInput, JournalPinsHoldFourAndUnpinAtAnyCount)
{
    std::vector<uint8_t> pins;
    for (uint8_t q : {3, 9, 12, 40})
        EXPECT_TRUE(toggleQuestPin(pins, q));
    // The limit is four, and the refused quest must not push out an older one, which the next line
    // checks.
    EXPECT_FALSE(toggleQuestPin(pins, 77)) << "a fifth pin does nothing";
    EXPECT_EQ(pins, (std::vector<uint8_t>{3, 9, 12, 40}));
    // The result tells whether the quest is pinned after the call, not whether the list changed.
    // It is false both here, where 9 is taken out, and above, where 77 was refused.
    EXPECT_FALSE(toggleQuestPin(pins, 9)) << "unpinning with four pinned";
    EXPECT_EQ(pins, (std::vector<uint8_t>{3, 12, 40}));
    // Taking out 9 left three pins, so the quest refused before now fits and goes to the end.
    EXPECT_TRUE(toggleQuestPin(pins, 77));
    EXPECT_EQ(pins.back(), 77);
}

TEST(ScreenInput, MatchMoveAndProgress)
{
    // Keys and stick are added up, with up as negative y, and the sum is scaled down to length 1
    // only when it is longer. Right and up give (1, -1), which becomes about (0.707, -0.707),
    // while the stick at (0.3, 0.4) has length 0.5 and passes unchanged.
    struct Case {
        bool left, right, up, down;
        glm::vec2 stick, want;
    } cases[] = {
        {false, false, false, false, {0, 0}, {0, 0}},
        {true, false, false, false, {0, 0}, {-1, 0}},
        {false, true, true, false, {0, 0}, {std::sqrt(0.5f), -std::sqrt(0.5f)}},
        {false, false, false, false, {0.3f, 0.4f}, {0.3f, 0.4f}}, // short stays short
        {false, true, false, false, {1, 0}, {1, 0}},               // 2 scaled back to 1
        {true, false, false, false, {NAN, 0}, {-1, 0}},            // a broken stick is ignored
    };
    for (const Case& c : cases) {
        const glm::vec2 v = matchMove(c.left, c.right, c.up, c.down, c.stick);
        EXPECT_NEAR(v.x, c.want.x, 1e-5f);
        EXPECT_NEAR(v.y, c.want.y, 1e-5f);
    }
    // A win adds 40, up to 999: 958 gives 998 and 959 gives 999. At 0xFFFF a sum kept in 16 bits
    // would wrap to 39, so the cap has to hold there too.
    EXPECT_EQ(wonMatchProgress(0), 40);
    EXPECT_EQ(wonMatchProgress(958), 998);
    EXPECT_EQ(wonMatchProgress(959), 999);
    EXPECT_EQ(wonMatchProgress(0xFFFF), 999);
}

TEST(ScreenInput, QuickSearchAimAndQuery)
{
    // The move is added to the aim and the length then checked. (0, -92) with (0, -200) gives a
    // length of 292, scaled back to 150. With (3, 90) it gives (3, -2), about 3.6 long, which is
    // under 10 and returns to the rest position.
    struct Case {
        glm::vec2 aim, delta, want;
    } cases[] = {
        {{0, -92}, {0, 0}, {0, -92}},
        {{0, -92}, {0, -200}, {0, -150}},   // beyond 150 scaled back
        {{0, -92}, {3, 90}, {0, -92}},      // under 10 back to rest
        {{40, 0}, {20, 0}, {60, 0}},
        {{40, 0}, {INFINITY, 0}, {40, 0}},  // a broken move is ignored
    };
    for (const Case& c : cases) {
        const glm::vec2 a = quickSearchAim(c.aim, c.delta);
        EXPECT_NEAR(a.x, c.want.x, 1e-4f);
        EXPECT_NEAR(a.y, c.want.y, 1e-4f);
    }
    // The pointer moves with the mouse, and with the right stick on a pad, its up
    // being the HUD's up; the left stick is not the pointer's.
    // A connected pad counts whether or not it was the last device used.
    struct Move {
        bool pad, padInUse;
        glm::vec2 right, left, want;
    } moves[] = {
        {false, false, {0, 1}, {1, 0}, {5, 0}},
        {true, true, {0, 1}, {1, 0}, {5, -22}},
        {true, true, {-0.5f, 0}, {0, 0}, {-6, 0}},
        {true, false, {0, 1}, {0, 0}, {5, -22}},
    };
    for (const Move& m : moves) {
        Input in;
        in.mouseDelta = {5, 0};
        // A slot of -1 means no pad is connected, and the right stick's value must then be
        // ignored.
        in.padSlot = m.pad ? 0 : -1;
        in.usingPad = m.padInUse;
        in.rightStick = m.right;
        in.leftStick = m.left;
        const glm::vec2 d = quickSearchPointerMove(in);
        EXPECT_NEAR(d.x, m.want.x, 1e-4f);
        EXPECT_NEAR(d.y, m.want.y, 1e-4f);
    }
    // Letters are lowered, and 0 means that the character is not taken into the query. Spaces,
    // control characters and codes beyond ASCII are dropped this way.
    EXPECT_EQ(quickSearchChar('I'), 'i');
    EXPECT_EQ(quickSearchChar('_'), '_');
    EXPECT_EQ(quickSearchChar(' '), 0);
    EXPECT_EQ(quickSearchChar('\n'), 0);
    EXPECT_EQ(quickSearchChar(0xE9), 0);
}

TEST(ScreenInput, EarlyEscapeResumesAPauseAndClosesPlayOverlaysFirst)
{
    // The grace timer is set only when a pause is resumed. Closing the guide leaves it at 0, as
    // play was never stopped.
    struct Case {
        const char* what;
        int32_t state;
        bool guide, capture;
        bool inventoryTyping; // an open inventory with Tab held: its search takes the keys
        bool taken;
        int32_t stateAfter;
        float grace;
    } cases[] = {
        {"a pause resumes with its grace", GameState::Paused, false, false, false, true, GameState::Playing, 3.0f},
        {"the multiblock guide closes and play goes on", GameState::Playing, true, false, false, true,
         GameState::Playing, 0.0f},
        {"plain play leaves Escape to the screens", GameState::Playing, false, false, false, false,
         GameState::Playing, 0.0f},
        {"a capture run ignores it", GameState::Paused, false, true, false, false, GameState::Paused, 0.0f},
        {"the death screen ignores it", GameState::Dead, false, false, false, false, GameState::Dead, 0.0f},
        {"an inventory taking the keys keeps Escape for itself", GameState::Playing, true, false, true, false,
         GameState::Playing, 0.0f},
    };
    for (const Case& c : cases) {
        auto s = bareSession();
        PlayRefs play = playRefs(*s);
        // bareSession sets the screenshot argument, which would make every case a capture run.
        if (!c.capture)
            s->world.args.screenshot.clear();
        s->frame.gameState = c.state;
        s->play.screens.multiblockGuide = c.guide;
        pressEscape(*s);
        if (c.inventoryTyping) {
            s->inventoryScreen = std::make_unique<InventoryScreen>(s->world.inventory, s->settings);
            s->inventoryScreen->open(false);
            // Tab is set after pressEscape, which clears the whole key table. Any earlier and the
            // search would not have the keys.
            s->input.keyNow[static_cast<size_t>(kKeyTab)] = 1;
        }
        EXPECT_EQ(earlyEscape(play), c.taken) << c.what;
        EXPECT_EQ(s->frame.gameState, c.stateAfter) << c.what;
        EXPECT_FLOAT_EQ(s->frame.graceTimer, c.grace) << c.what;
        // The guide stays open when the press was not taken, as in the inventory case, where it is
        // open but Escape belongs to the search.
        EXPECT_EQ(s->play.screens.multiblockGuide, c.guide && !c.taken) << c.what;
        if (c.taken) {
            // Both functions can see the same frame's press. If earlyEscape did not consume it,
            // the chain would pause the game that had just been resumed.
            EXPECT_FALSE(escapeChain(play)) << "one press closes one thing: " << c.what;
            EXPECT_EQ(s->frame.gameState, c.stateAfter) << c.what;
        }
    }
}

// Escape during a story scene closes the scene, and play goes on unpaused.
TEST(ScreenInput, EscapeClosesAStorySceneInsteadOfPausing)
{
    auto s = bareSession();
    s->world.args.screenshot.clear();
    PlayRefs play = playRefs(*s);
    s->frame.storyScene.running = true;
    // Any index but 0 will do, so that the reset on closing can be seen.
    s->frame.storyScene.index = 2;
    pressEscape(*s);
    EXPECT_TRUE(earlyEscape(play));
    EXPECT_FALSE(s->frame.storyScene.running);
    EXPECT_EQ(s->frame.storyScene.index, 0);
    EXPECT_EQ(s->frame.gameState, GameState::Playing);
    EXPECT_FALSE(escapeChain(play)) << "one press closes one thing";
    EXPECT_EQ(s->frame.gameState, GameState::Playing);
}

// A wheel turn moves the achievements one page, however many steps it has; the
// page keys move one page each.
TEST(ScreenInput, AchievementsTurnOnePagePerWheelTurn)
{
    // A negative scroll goes to a later page and a positive one to an earlier page. Only the sign
    // counts: -3 from page 1 leads to page 2, not 4. Page 0 is the lower end, where Page Up has no
    // effect.
    struct Case {
        const char* what;
        double scroll;
        int pageUp, pageDown;
        int32_t from, to;
    } cases[] = {
        {"three steps down turn one page", -3.0, 0, 0, 1, 2},
        {"three steps up turn one page", 3.0, 0, 0, 2, 1},
        {"one step down", -1.0, 0, 0, 0, 1},
        {"no wheel, no turn", 0.0, 0, 0, 2, 2},
        {"Page Down", 0.0, 0, 1, 1, 2},
        {"Page Up at the first page stays", 0.0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto s = bareSession();
        PlayRefs play = playRefs(*s);
        AchievementsScreen& a = s->play.screens.achievements;
        a.openAt(c.from);
        // With the previous frame all up, a page key set below counts as newly pressed and not as
        // held.
        s->input.keyPrev.fill(0);
        s->input.keyNow.fill(0);
        s->input.keyConsumed.fill(0);
        s->input.keyNow[static_cast<size_t>(kKeyPageUp)] = static_cast<uint8_t>(c.pageUp);
        s->input.keyNow[static_cast<size_t>(kKeyPageDown)] = static_cast<uint8_t>(c.pageDown);
        s->input.scrollAcc = c.scroll;
        screensAfterInventory(play);
        EXPECT_EQ(a.page, c.to) << c.what;
        // Turning a page must not close the screen, even when the page stays the same at the end
        // of the range.
        EXPECT_TRUE(a.isOpen()) << c.what;
    }
}
