// The chat console model: the log and its limits, made-up lines, the history,
// completion candidates, command completion, pointer hit tests and wrapping.

#include "render/TextRenderer.h"
#include "ui/Chat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevak2;

namespace {

std::vector<std::string> texts(const Chat& chat)
{
    std::vector<std::string> out;
    for (const Chat::Line& l : chat.lines)
        out.push_back(l.text);
    return out;
}

} // namespace

TEST(ChatLog, LinesSplitAtLineFeedsAndTheLogKeepsTheNewestHundred)
{
    Chat chat;
    chat.addLine("one\ntwo\n");
    chat.addLine("");
    EXPECT_EQ(texts(chat), (std::vector<std::string>{"one", "two", "", ""}));
    for (int i = 0; i < 96; ++i)
        chat.addLine("line " + std::to_string(i));
    ASSERT_EQ(chat.lines.size(), 100u);
    EXPECT_EQ(chat.lines.front().text, "one");
    chat.addLine("newest"); // the 101st drops the oldest
    ASSERT_EQ(chat.lines.size(), 100u);
    EXPECT_EQ(chat.lines.front().text, "two");
    EXPECT_EQ(chat.lines.back().text, "newest");
    chat.addLine("a\nb\nc"); // three lines at once drop three
    EXPECT_EQ(chat.lines.size(), 100u);
    EXPECT_EQ(chat.lines.back().text, "c");
    // Other bytes pass through to the log untouched.
    chat.addLine("tab\there");
    EXPECT_EQ(chat.lines.back().text, "tab\there");
}

// The fonts draw ASCII alone: the typographic marks lines are written with
// arrive in their plain forms instead of one '?' per byte.
TEST(ChatLog, TypographicMarksBecomePlain)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"[TNT] Primed tnt \xE2\x80\x94 run!", "[TNT] Primed tnt - run!"},
                          {"2\xE2\x80\x93" "3 \xE2\x80\x9C" "quoted\xE2\x80\x9D it\xE2\x80\x99" "s\xE2\x80\xA6",
                           "2-3 \"quoted\" it's..."},
                          {"\xE2\x80\x94", "-"},
                          {"\xE2\x80", "\xE2\x80"}, // a cut mark stays as it came
                          {"caf\xC3\xA9", "caf\xC3\xA9"}};
    for (const Case& c : cases) {
        Chat chat;
        chat.addLine(c.in);
        ASSERT_EQ(chat.lines.size(), 1u);
        EXPECT_EQ(chat.lines.back().text, c.out) << c.in;
    }
}

TEST(ChatLog, MadeUpLinesNeverDisplaceRealOnesAndAreNeverLearned)
{
    Chat full;
    for (int i = 0; i < 100; ++i)
        full.addLine("real " + std::to_string(i));
    full.addHallucination("fake");
    EXPECT_EQ(full.hallucinationCount(), 0);
    EXPECT_EQ(full.lines.size(), 100u);
    EXPECT_EQ(full.lines.front().text, "real 0");

    Chat chat;
    for (int i = 0; i < 99; ++i)
        chat.addLine("real " + std::to_string(i));
    chat.addHallucination("fake A");
    EXPECT_EQ(chat.hallucinationCount(), 1);
    chat.addHallucination("fake B"); // replaces the older made-up line
    EXPECT_EQ(chat.hallucinationCount(), 1);
    EXPECT_EQ(chat.lines.back().text, "fake B");
    chat.addHallucination("multi\nline"); // not split
    EXPECT_EQ(chat.lines.back().text, "multi\nline");

    chat.pushHistory("/say hi");
    const std::vector<std::string> t = chat.transcript();
    ASSERT_EQ(t.size(), 100u);
    EXPECT_EQ(t.front(), "/say hi");
    for (const std::string& line : t)
        EXPECT_EQ(line.find("fake"), std::string::npos);

    chat.scrollLines(1000);
    EXPECT_EQ(chat.scroll, 99);
    chat.forgetHallucinations();
    EXPECT_EQ(chat.hallucinationCount(), 0);
    EXPECT_EQ(chat.lines.size(), 99u);
    EXPECT_EQ(chat.lines.back().text, "real 98");
    EXPECT_EQ(chat.scroll, 98); // clamped to the shorter log
    chat.scrollLines(-1000);
    EXPECT_EQ(chat.scroll, 0);
}

TEST(ChatHistory, BrowsingWalksEntriesAndRestoresTheTypedLine)
{
    Chat chat;
    chat.open(false);
    chat.historyPrev(); // empty history: nothing
    EXPECT_EQ(chat.historyIndex, -1);
    for (const char* line : {"first", "second", "second", "", "third"})
        chat.pushHistory(line);
    EXPECT_EQ(chat.history, (std::vector<std::string>{"first", "second", "third"}));

    chat.insert("draft");
    chat.setSuggestions({"x"}, 0, 1);
    chat.historyPrev();
    EXPECT_EQ(chat.input(), "third");
    EXPECT_EQ(chat.caret, 5);
    EXPECT_TRUE(chat.suggestions.empty());
    chat.historyPrev();
    chat.historyPrev();
    chat.historyPrev(); // stays at the oldest
    EXPECT_EQ(chat.input(), "first");
    chat.historyNext();
    EXPECT_EQ(chat.input(), "second");
    chat.historyNext();
    chat.historyNext(); // past the newest: back to what was being typed
    EXPECT_EQ(chat.input(), "draft");
    EXPECT_EQ(chat.historyIndex, -1);
    chat.historyNext(); // not browsing: nothing
    EXPECT_EQ(chat.input(), "draft");

    // The same line pushed while browsing leaves the browse position alone.
    chat.historyPrev();
    chat.pushHistory("third");
    EXPECT_EQ(chat.historyIndex, 2);

    for (int i = 0; i < 120; ++i)
        chat.pushHistory("cmd " + std::to_string(i));
    EXPECT_EQ(chat.history.size(), 100u);
    EXPECT_EQ(chat.history.front(), "cmd 20");
    EXPECT_EQ(chat.historyIndex, -1);
}

TEST(ChatInput, EveryWayInCutsTheLineTo256PrintableBytes)
{
    const std::string longText(300, 'a');
    Chat chat;
    chat.open(true);
    EXPECT_EQ(chat.input(), "/");
    chat.insert(longText);
    EXPECT_EQ(chat.input().size(), 256u);
    chat.addChar('b');
    EXPECT_EQ(chat.input().size(), 256u);
    chat.setLine(longText);
    EXPECT_EQ(chat.input().size(), 256u);
    EXPECT_EQ(chat.caret, 256);

    chat.pushHistory(longText);
    chat.setLine("");
    chat.historyPrev();
    EXPECT_EQ(chat.input().size(), 256u);

    chat.setLine("/give ");
    chat.setSuggestions({longText}, 6, 0);
    EXPECT_TRUE(chat.acceptSuggestion());
    EXPECT_EQ(chat.input().size(), 256u);
    EXPECT_EQ(chat.caret, 256);

    chat.setLine("/x");
    EXPECT_TRUE(chat.autocompleteCommand({longText}));
    EXPECT_EQ(chat.input().size(), 256u);

    // Control bytes never get in, whichever way the text arrives.
    chat.clearInput();
    chat.insert("a\x01" "b\x7f");
    chat.setSuggestions({"c\nd"}, 2, 0);
    chat.acceptSuggestion();
    EXPECT_EQ(chat.input(), "abcd");
    chat.setLine("e\tf");
    EXPECT_EQ(chat.input(), "ef");
}

TEST(ChatInput, MovesCollapseOrExtendTheSelection)
{
    Chat chat;
    chat.open(false);
    chat.insert("one two three");
    chat.moveLeft(true, true);
    EXPECT_EQ(chat.selectedText(), "three");
    chat.moveLeft(false, false); // collapses to the left end
    EXPECT_EQ(chat.caret, 8);
    EXPECT_FALSE(chat.hasSelection());
    chat.moveRight(true, true);
    chat.moveRight(false, false); // collapses to the right end
    EXPECT_EQ(chat.caret, 13);
    chat.moveRight(false, false);
    EXPECT_EQ(chat.caret, 13);
    chat.moveHome(true);
    EXPECT_EQ(chat.selectedText(), "one two three");
    chat.moveEnd(false);
    EXPECT_FALSE(chat.hasSelection());
    chat.caret = 99; // stale positions are clamped before use
    chat.anchor = -4;
    chat.moveLeft(false, false);
    EXPECT_EQ(chat.caret, 0);
    chat.blink = 0.7f;
    chat.selectAll();
    EXPECT_EQ(chat.blink, 0.7f);
    EXPECT_TRUE(chat.deleteSelection());
    EXPECT_FALSE(chat.deleteSelection());
    EXPECT_EQ(chat.blink, 0.7f);
}

TEST(ChatSuggestions, MovingWrapsAndAcceptingCyclesThroughCandidates)
{
    Chat chat;
    chat.open(false);
    EXPECT_FALSE(chat.acceptSuggestion());
    chat.suggMove(1); // no candidates: nothing
    EXPECT_EQ(chat.suggIndex, 0);

    chat.setLine("/gamemode cr");
    chat.setSuggestions({"creative", "crash", "crab"}, 10, 2);
    chat.suggMove(-1);
    EXPECT_EQ(chat.suggIndex, 2);
    chat.suggMove(4);
    EXPECT_EQ(chat.suggIndex, 0);
    chat.suggMove(-7);
    EXPECT_EQ(chat.suggIndex, 2);
    chat.suggMove(1);

    EXPECT_TRUE(chat.acceptSuggestion());
    EXPECT_EQ(chat.input(), "/gamemode creative");
    EXPECT_EQ(chat.caret, 18);
    EXPECT_TRUE(chat.acceptSuggestion()); // replaces what was just inserted
    EXPECT_EQ(chat.input(), "/gamemode crash");
    chat.acceptSuggestion();
    chat.acceptSuggestion();
    EXPECT_EQ(chat.input(), "/gamemode creative");

    // A range beyond the input is clamped into it.
    chat.setLine("ab");
    chat.setSuggestions({"XY"}, 5, 9);
    chat.acceptSuggestion();
    EXPECT_EQ(chat.input(), "abXY");
    chat.setSuggestions({"Z"}, -3, 1);
    chat.acceptSuggestion();
    EXPECT_EQ(chat.input(), "ZbXY");
}

TEST(ChatSuggestions, CommandCompletionPicksTheVerb)
{
    const std::vector<std::string> sorted = {"difficulty", "gamemode", "gamerule", "give", "time", "weather"};
    struct Case {
        const char* input;
        std::vector<std::string> names;
        bool done;
        const char* expect;
    };
    const Case cases[] = {
        {"/GAM", {"gamemode", "gamerule"}, true, "/gamemode "},
        {"/zz", sorted, true, "/difficulty "},           // nothing sorts after it: the first verb
        {"/gamerule anything 3", sorted, true, "/gamerule "}, // exact verb; arguments are dropped
        {"/", sorted, true, "/difficulty "},
        {"/gb", sorted, true, "/give "},                 // no prefix match: the next verb in order
        {"/Ti\tday", sorted, true, "/time "},
        {"hello", sorted, false, "hello"},
        {"", sorted, false, ""},
        {"/time", {}, false, "/time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Chat chat;
        chat.open(false);
        chat.setLine(c.input);
        chat.setSuggestions({"stale"}, 0, 1);
        EXPECT_EQ(chat.autocompleteCommand(c.names), c.done);
        EXPECT_EQ(chat.input(), c.expect);
        if (c.done) {
            EXPECT_EQ(chat.caret, static_cast<int>(chat.input().size()));
            EXPECT_TRUE(chat.suggestions.empty());
        }
    }
}

TEST(ChatPointer, ClicksPlaceTheCaretAtTheNearestBoundary)
{
    Chat chat;
    chat.open(false);
    chat.insert("abcdef");
    EXPECT_FALSE(chat.clickInput(50, 50)); // no box drawn yet
    chat.inputX = 27;
    chat.inputY = 100;
    chat.inputW = 400;
    chat.inputH = 36;
    chat.textX = 42;
    chat.textScale = 1.32f;
    chat.firstVisible = 2; // "cdef" shown
    const float c = TextRenderer::measure("c", 1.32f);
    const float cd = TextRenderer::measure("cd", 1.32f);
    struct Case {
        float x;
        int caret;
    };
    const Case cases[] = {
        {30, 2},                        // left of the text: the first visible byte
        {42 + c * 0.5f - 0.1f, 2},
        {42 + c * 0.5f + 0.1f, 3},
        {42 + (c + cd) * 0.5f + 0.1f, 4},
        {400, 6},                       // past the text: the end
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.x);
        chat.blink = 1.0f;
        EXPECT_TRUE(chat.clickInput(k.x, 118));
        EXPECT_EQ(chat.caret, k.caret);
        EXPECT_EQ(chat.anchor, k.caret);
        EXPECT_EQ(chat.blink, 0.0f);
    }
    EXPECT_TRUE(chat.clickInput(27, 136)); // edges belong to the box
    EXPECT_FALSE(chat.clickInput(26.9f, 118));
    EXPECT_FALSE(chat.clickInput(100, 136.1f));
    chat.close();
    EXPECT_FALSE(chat.clickInput(100, 118));
}

TEST(ChatPointer, SuggestionRowsAndVisibleColumns)
{
    Chat chat;
    chat.setSuggestions({"a", "b", "c", "d", "e", "f", "g"}, 0, 0);
    EXPECT_EQ(chat.suggestionAt(10, 10), -1); // nothing shown
    chat.suggX = 100;
    chat.suggY = 200;
    chat.suggW = 84;
    chat.suggRowH = 24;
    chat.suggFirst = 2;
    chat.suggCount = 5;
    EXPECT_EQ(chat.suggestionAt(100, 200), 2);
    EXPECT_EQ(chat.suggestionAt(150, 230), 3);
    EXPECT_EQ(chat.suggestionAt(184, 319), 6);
    EXPECT_EQ(chat.suggestionAt(185, 230), -1);
    EXPECT_EQ(chat.suggestionAt(150, 321), -1);
    chat.setSuggestions({"a"}, 0, 0); // a layout older than the list never hands out a stale index
    EXPECT_EQ(chat.suggestionAt(150, 230), -1);

    EXPECT_EQ(chat.visibleCols(), 32);
    chat.inputW = 424;
    chat.charW = 10;
    EXPECT_EQ(chat.visibleCols(), 40);
    chat.inputW = 30;
    EXPECT_EQ(chat.visibleCols(), 4);
    chat.charW = 0.5f; // at least one unit per column
    chat.inputW = 124;
    EXPECT_EQ(chat.visibleCols(), 100);
}

TEST(ChatWrap, PiecesFitTheWidthAndJoinBackExactly)
{
    const std::string texts[] = {
        "EYE THE EYE OF THE SECOND PULLS SOUTH-WEST TOWARD A STRONGHOLD",
        "UNBROKEN-TRANSMISSION-CODE",
        "  leading and  doubled   spaces, trailing ",
        "<Player> a very long line of chat that keeps going and going well past any panel width",
        "x",
    };
    for (const std::string& text : texts)
        for (float width : {1.0f, 24.0f, 60.0f, 120.0f, 300.0f, 2000.0f}) {
            SCOPED_TRACE(text + " @ " + std::to_string(width));
            const std::vector<std::string> pieces = Chat::wrapForWidth(text, width, 1.14f);
            std::string all;
            for (const std::string& p : pieces) {
                ASSERT_FALSE(p.empty());
                // A piece may end in the space it broke at; what comes before fits.
                std::string body = p;
                while (body.size() > 1 && body.back() == ' ')
                    body.pop_back();
                if (body.size() > 1) {
                    EXPECT_LE(TextRenderer::measure(body, 1.14f), width) << p;
                }
                all += p;
            }
            EXPECT_EQ(all, text);
        }
    // Breaks fall after a space, which stays at the end of its line.
    const std::vector<std::string> words = Chat::wrapForWidth("alpha beta gamma", TextRenderer::measure("alpha be", 1.0f), 1.0f);
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[0], "alpha ");
    EXPECT_EQ(Chat::wrapForWidth("", 100, 1), std::vector<std::string>{""});
}

// The line holds at most its cap, and a plain left step moves one byte.
TEST(ChatInput, TheCapHoldsAndAPlainLeftStepMovesOneByte)
{
    Chat chat;
    chat.open(false);
    chat.insert(std::string(Chat::kMaxInput + 9, 'a'));
    EXPECT_EQ(chat.input().size(), Chat::kMaxInput);
    chat.setLine(std::string(Chat::kMaxInput + 9, 'b'));
    EXPECT_EQ(chat.input().size(), Chat::kMaxInput);
    chat.setLine("abc");
    chat.moveEnd(false);
    chat.moveLeft(false, false);
    chat.insert("x");
    EXPECT_EQ(chat.input(), "abxc");
    chat.moveLeft(false, false);
    chat.moveLeft(false, false);
    chat.insert("y");
    EXPECT_EQ(chat.input(), "aybxc");
}
