/*
 * Drives the adventure journal through made-up input frames and reads back its page, selection,
 * zoom, pan and requests. Input goes in through the rig's frame and the quest state through its
 * draw, which also leaves behind the button and link boxes that later clicks aim at; tests that
 * click those must draw first. Opening or jumping marks the page for a new fit, so tests that need
 * settled positions run an empty frame before reading them.
 */
#include "ui/AdventureJournalScreen.h"

#include "input/Input.h"
#include "render/HudRenderer.h"
#include "render/Texture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tevak2;

namespace {

constexpr glm::vec2 kJournalTestHud{1280, 720};

struct JournalScreenFrame {
    std::vector<int> keys{};
    bool click = false;
    bool held = false; // the left button was already down
    double wheel = 0;
};

// A headless HUD: layout and hit tests run, nothing is drawn.
struct JournalScreenRig {
    HudRenderer hud;
    Texture atlas;
    AdventureJournalScreen screen;
    AdventureJournalState state;
    AdventureContext context;

    JournalScreenRig()
    {
        hud.width = kJournalTestHud.x;
        hud.height = kJournalTestHud.y;
    }
    // Each call builds a new Input, so a listed key is a fresh press with no earlier state. click
    // sets the button now but not before, which is a press; held sets both; neither of them is a
    // released button. The default mouse position lies off the HUD and touches nothing.
    void frame(const JournalScreenFrame& f, glm::vec2 mouse = {-50, -50})
    {
        Input in;
        for (const int k : f.keys)
            in.keyNow[static_cast<size_t>(k)] = 1;
        in.mouseNow[0] = (f.click || f.held) ? 1 : 0;
        in.mousePrev[0] = f.held ? 1 : 0;
        in.scrollAcc = f.wheel;
        screen.update(in, hud, mouse);
    }
    void draw() { screen.render(hud, atlas, state, context); }
};

} // namespace

TEST(AdventureJournalScreen, OpensOnTheQuestsChapterOrKeepsThePage)
{
    AdventureJournalScreen s;
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(s.nextStep, kAdventureQuestCount);
    s.open(static_cast<AdventureQuest>(32));
    EXPECT_TRUE(s.isOpen());
    EXPECT_EQ(s.page, 4);
    EXPECT_STREQ(adventureChapterName(s.page), "INFERNO");
    EXPECT_EQ(s.selected, 32);
    EXPECT_EQ(s.nextStep, 32);
    s.close();
    // COUNT stands for no quest: the page and selection from before the close remain, and only the
    // next step is reset.
    s.open(AdventureQuest::COUNT);
    EXPECT_TRUE(s.isOpen());
    EXPECT_EQ(s.page, 4);
    EXPECT_EQ(s.selected, 32);
    EXPECT_EQ(s.nextStep, kAdventureQuestCount);
    EXPECT_TRUE(s.needsFit);
}

TEST(AdventureJournalScreen, PagesClampAndMoveTheSelectionOntoThePage)
{
    AdventureJournalScreen s;
    s.selectPage(20);
    EXPECT_EQ(s.page, 14);
    EXPECT_EQ(s.selected, 81);
    // 14 - 100 is far below the first page and must stop at 0.
    s.turnPage(-100);
    EXPECT_EQ(s.page, 0);
    EXPECT_TRUE(adventureQuestInChapter(static_cast<AdventureQuest>(s.selected), 0));
    // A main-path quest also stands on its topical page and stays selected there.
    s.selected = 4;
    s.selectPage(4);
    EXPECT_EQ(s.selected, 4);
}

TEST(AdventureJournalScreen, PageKeysAndTabClicksChooseChapters)
{
    JournalScreenRig r;
    r.screen.open(AdventureQuest::FieldNotes);
    struct Case {
        int key;
        int page;
    };
    const Case cases[] = {{49, 0}, {57, 8}, {48, 9}, {45, 10}, {61, 11}, {92, 12}, {91, 13}, {93, 14}, {50, 1}};
    for (const Case& c : cases) {
        r.frame({{c.key}});
        EXPECT_EQ(r.screen.page, c.page) << "key " << c.key;
        EXPECT_TRUE(adventureQuestInChapter(static_cast<AdventureQuest>(r.screen.selected), c.page));
    }
    // Tab pitch (1280 - 64) / 8 = 152: tab 3 of the first row, tab 10 of the second.
    r.frame({{}, true}, {32 + 3 * 152 + 20, 90});
    EXPECT_EQ(r.screen.page, 3);
    // Eight tabs fill a row, so the third tab of the second row is page 8 + 2 = 10. Only y differs
    // in kind from the click above: 125 against 90.
    r.frame({{}, true}, {32 + 2 * 152 + 20, 125});
    EXPECT_EQ(r.screen.page, 10);
}

TEST(AdventureJournalScreen, FitAndWheelZoomStayInTheirRanges)
{
    JournalScreenRig r;
    r.screen.open();
    for (int p = 0; p < kAdventureChapterCount; ++p) {
        r.screen.selectPage(p);
        r.screen.fit(kJournalTestHud);
        EXPECT_GE(r.screen.zoom, 0.35f) << "page " << p;
        EXPECT_LE(r.screen.zoom, 1.4f) << "page " << p;
        EXPECT_FALSE(r.screen.needsFit);
    }
    const glm::vec2 inCanvas{300, 400};
    // More wheel turns than needed, so the zoom is pressed against its limit. The wheel may go up
    // to 2.2, past the 1.4 that fitting allows; both share the lower limit of 0.35.
    for (int i = 0; i < 12; ++i)
        r.frame({{}, false, false, 3}, inCanvas);
    EXPECT_FLOAT_EQ(r.screen.zoom, 2.2f);
    for (int i = 0; i < 20; ++i)
        r.frame({{}, false, false, -3}, inCanvas);
    EXPECT_FLOAT_EQ(r.screen.zoom, 0.35f);
    // Outside the canvas the wheel does nothing; the point under the cursor stays put.
    r.frame({{}, false, false, 3}, {1200, 400});
    EXPECT_FLOAT_EQ(r.screen.zoom, 0.35f);
    // Undoes the view transform, screen = pan + zoom x point, to get the graph point under the
    // cursor. Zooming must change the pan too for this point to stay the same.
    const glm::vec2 before = (inCanvas - r.screen.pan) / r.screen.zoom;
    r.frame({{}, false, false, 2}, inCanvas);
    const glm::vec2 after = (inCanvas - r.screen.pan) / r.screen.zoom;
    EXPECT_NEAR(before.x, after.x, 1e-3f);
    EXPECT_NEAR(before.y, after.y, 1e-3f);
}

TEST(AdventureJournalScreen, ArrowsMoveAlongTheGraph)
{
    JournalScreenRig r;
    r.screen.open(AdventureQuest::FieldNotes);
    r.frame({});
    r.frame({{262}});
    EXPECT_EQ(r.screen.selected, 1);
    r.frame({{263}});
    EXPECT_EQ(r.screen.selected, 0);
    // Quest 0 has nothing to its left, so a further left arrow keeps the selection instead of
    // clearing it.
    r.frame({{263}});
    EXPECT_EQ(r.screen.selected, 0);
}

TEST(AdventureJournalScreen, PinKeyRespectsTheFullBar)
{
    JournalScreenRig r;
    r.screen.open(AdventureQuest::FieldNotes);
    // Four pins fill the bar. Quest 0 is not among them, so P asks for nothing; in the next case
    // it is, and the same key gives a request because unpinning needs no free place.
    r.screen.pins = {3, 4, 5, 6};
    r.frame({{80}});
    EXPECT_EQ(r.screen.pinRequest, -1);
    r.screen.pins = {0, 4, 5, 6};
    r.frame({{80}});
    EXPECT_EQ(r.screen.pinRequest, 0);
    r.screen.pinRequest = -1;
    r.screen.pins = {4};
    // The button's box is filled in by drawing, so it is checked for a width before the click is
    // aimed inside it.
    r.draw();
    ASSERT_GT(r.screen.pinButton[2], 0.0f);
    r.frame({{}, true}, {r.screen.pinButton[0] + 5, r.screen.pinButton[1] + 5});
    EXPECT_EQ(r.screen.pinRequest, 0);
}

TEST(AdventureJournalScreen, TrackKeyTracksStopsOrDoesNothing)
{
    JournalScreenRig r;
    r.screen.open(AdventureQuest::FieldNotes);
    ASSERT_EQ(adventureTrackingTarget(AdventureQuest::FieldNotes), ArkProgression::Target::None);
    r.draw();
    r.frame({{84}});
    EXPECT_EQ(r.screen.trackRequest, -1);

    r.context.guidance.target = ArkProgression::Target::Raid;
    // Drawing again is needed because update is never handed the context; the changed guidance
    // reaches the screen only through render. With a target being followed, T on a quest without
    // one now sends 0, the request to stop.
    r.draw();
    r.frame({{84}});
    EXPECT_EQ(r.screen.trackRequest, 0);

    // A quest whose target has been discovered asks to track it.
    int withTarget = -1;
    for (int q = 0; q < kAdventureQuestCount && withTarget < 0; ++q)
        if (adventureTrackingTarget(static_cast<AdventureQuest>(q)) == ArkProgression::Target::Gate)
            withTarget = q;
    ASSERT_GE(withTarget, 0);
    r.screen.trackRequest = -1;
    r.screen.open(static_cast<AdventureQuest>(withTarget));
    // discovered holds one bit per target, at the position of the target's number.
    r.context.guidance.discovered = 1u << static_cast<int>(ArkProgression::Target::Gate);
    r.draw();
    EXPECT_TRUE(r.screen.trackable);
    if (r.screen.page != 7) {
        r.frame({{}, true}, {400, kJournalTestHud.y - 80});
        EXPECT_EQ(r.screen.trackRequest, static_cast<int>(ArkProgression::Target::Gate));
    }
}

TEST(AdventureJournalScreen, PrerequisiteLinksJumpAndNodesSelect)
{
    JournalScreenRig r;
    r.screen.open(AdventureQuest::IronTrail);
    r.draw();
    ASSERT_EQ(r.screen.links.size(), 1u);
    EXPECT_EQ(r.screen.links[0].quest, 0);
    r.screen.selectPage(5);
    // Set after selectPage, which would move the selection onto the page. The links from the draw
    // above are still in place, so the click has to bring both page and selection back.
    r.screen.selected = 1;
    const AdventureJournalLink l = r.screen.links[0];
    r.frame({{}, true}, {l.x + 4, l.y + l.h / 2});
    EXPECT_EQ(r.screen.page, adventureQuestDef(AdventureQuest::FieldNotes).chapter);
    EXPECT_EQ(r.screen.selected, 0);
    EXPECT_TRUE(r.screen.needsFit);

    // The jump asked for a new fit, so one frame passes before node positions are read.
    r.frame({});
    const glm::vec2 node = r.screen.position(1);
    r.frame({{}, true}, node);
    EXPECT_EQ(r.screen.selected, 1);
    EXPECT_FALSE(r.screen.dragging);
}

TEST(AdventureJournalScreen, DraggingEmptyCanvasPans)
{
    JournalScreenRig r;
    r.screen.open(AdventureQuest::FieldNotes);
    r.frame({});
    const std::array<float, 4> c = r.screen.canvas(kJournalTestHud);
    // Six units in from the canvas's lower left corner, a spot meant to be free of nodes, since a
    // press on a node selects it and starts no drag.
    const glm::vec2 start{c[0] + 6, c[1] + c[3] - 6};
    const glm::vec2 pan = r.screen.pan;
    r.frame({{}, true}, start);
    ASSERT_TRUE(r.screen.dragging);
    // The button stays down while the mouse moves by (40, -25), and the pan follows by the same
    // amount whatever the zoom.
    r.frame({{}, false, true}, start + glm::vec2{40, -25});
    EXPECT_FLOAT_EQ(r.screen.pan.x, pan.x + 40);
    EXPECT_FLOAT_EQ(r.screen.pan.y, pan.y - 25);
    r.frame({}, start);
    EXPECT_FALSE(r.screen.dragging);
}

TEST(AdventureJournalScreen, ClosedScreenIgnoresInput)
{
    JournalScreenRig r;
    // 3, P and the right arrow would change the page, request a pin and move the selection on an
    // open screen.
    r.frame({{51, 80, 262}});
    EXPECT_EQ(r.screen.page, 0);
    EXPECT_EQ(r.screen.pinRequest, -1);
    EXPECT_TRUE(r.screen.needsFit);
}

TEST(AdventureJournalScreen, WrapBreaksAtWordsAndSkipsEmptyText)
{
    HudRenderer hud;
    // The result is the y below the last line. At scale 1 a line is 13 high, so \"one two\" on one
    // line gives 113, and text without words leaves y at 100.
    hud.textScale = 1.0f;
    const glm::vec4 ink{1, 1, 1, 1};
    EXPECT_FLOAT_EQ(adventureJournalWrap(hud, 0, 100, 200, 1.0f, ink, ""), 100.0f);
    EXPECT_FLOAT_EQ(adventureJournalWrap(hud, 0, 100, 200, 1.0f, ink, "   "), 100.0f);
    EXPECT_FLOAT_EQ(adventureJournalWrap(hud, 0, 100, 200, 1.0f, ink, "one two"), 113.0f);
    // A word wider than the width stands alone on its line: three words, three lines.
    EXPECT_FLOAT_EQ(adventureJournalWrap(hud, 0, 100, 1, 2.0f, ink, "alpha beta gamma"), 100.0f + 3 * 26.0f);
}
