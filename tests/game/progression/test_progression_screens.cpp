// The progression screens as drawn and as driven: the stats and achievements overlays shape by shape in
// every state a row can be in, and the journal with every quest selected and through a script of keys,
// clicks, wheel turns and drags, so a moved row, bar, colour, label or hit box shows as the rows it moved.

#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "game/progression/Achievements.h"
#include "game/progression/AdventureJournal.h"
#include "input/Input.h"
#include "ui/AchievementsScreen.h"
#include "ui/AdventureJournalScreen.h"
#include "ui/MenuKit.h"
#include "ui/StatsScreen.h"

#include "render/Texture.h"
#include "support/RecordedText.h"
#include "support/UiCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Three decimals for every recorded float, so a record line changes when a value moves by about a
// thousandth and not by noise below that. A value wider than the buffer is cut, not overrun.
std::string fixed(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    return buf;
}

// Each stat's bonus at a level (clamped to 0..180): attack 2.5 L and speed 3.5 L rounded half
// up, defense L / 2 rounded down, health L, mining 4 L; the progress is the experience over the
// 10 L^2 + 16 L + 26 the next level needs, within 0..1, and full from level 180 on. Worked by hand.
TEST(ProgressionScreens, StatsRowsAtEveryLevelAndBonusEdge)
{
    // bonus[i] below belongs to levels[i], so both lists and the loop's 10 have to grow together.
    // The -1 and 181 sit just past the clamp and must repeat their neighbours' bonuses. The odd
    // levels are the ones that show the rounding: at level 3 attack is 7.5 and reads 8, while
    // defense is 1.5 and reads 1.
    const int levels[] = {-1, 0, 1, 2, 3, 7, 99, 179, 180, 181};
    const struct {
        int kind;
        const char* format;
        int bonus[10];
    } bonuses[] = {
        {0, "+%d%% DAMAGE", {0, 0, 3, 5, 8, 18, 248, 448, 450, 450}},
        {1, "+%d ARMOR", {0, 0, 0, 1, 1, 3, 49, 89, 90, 90}},
        {2, "+%d%% SPEED", {0, 0, 4, 7, 11, 25, 347, 627, 630, 630}},
        {3, "+%d MAX HP", {0, 0, 1, 2, 3, 7, 99, 179, 180, 180}},
        {4, "+%d%% MINING", {0, 0, 4, 8, 12, 28, 396, 716, 720, 720}},
    };
    for (const auto& b : bonuses)
        for (int i = 0; i < 10; ++i) {
            char want[48];
            // The format is chosen at run time, so each row's format must take exactly one int;
            // its doubled percent sign prints as one.
            std::snprintf(want, sizeof want, b.format, b.bonus[i]);
            EXPECT_EQ(StatsScreen::bonusText(b.kind, levels[i]), want) << "kind " << b.kind << " level " << levels[i];
        }
    // At level 1 the next level needs 10 + 16 + 26 = 52, so 13 gives 0.25; at level 2 it needs 40
    // + 32 + 26 = 98, so 13 gives 0.13265. Level -1 counts as level 0. From level 180 on the bar
    // is full whatever the experience, even at -5.
    const struct {
        int level;
        float xp, progress;
    } progress[] = {
        {-1, 13.0f, 0.5f},    {0, -5.0f, 0.0f},        {0, 13.0f, 0.5f},          {0, 25.9f, 0.99615f},
        {0, 26.0f, 1.0f},     {0, 52.0f, 1.0f},        {1, 13.0f, 0.25f},         {1, 26.0f, 0.5f},
        {2, 13.0f, 0.13265f}, {2, 52.0f, 0.53061f},    {50, 1000.0f, 0.038721f},  {179, 1000.0f, 0.0030931f},
        {179, 4e5f, 1.0f},    {180, 0.0f, 1.0f},       {200, -5.0f, 1.0f},
    };
    for (const auto& c : progress)
        EXPECT_NEAR(StatsScreen::progress(c.level, c.xp), c.progress, 1e-5f) << "level " << c.level << " xp " << c.xp;
}

// Change detector: everything the stats screen draws.
TEST(ProgressionScreens, StatsRowsAtEveryLevelAndBonusEdgeRecord)
{
    std::string text;
    // Kinds -1 and 5 lie one step outside the five worked out above, so the record also holds the
    // text for a kind that is none of them.
    for (int kind = -1; kind <= 5; ++kind) {
        text += "bonus " + std::to_string(kind) + ":";
        for (int level : {-1, 0, 1, 2, 3, 7, 99, 179, 180, 181})
            text += " " + StatsScreen::bonusText(kind, level);
        text += "\n";
    }
    for (int level : {-1, 0, 1, 2, 50, 179, 180, 200}) {
        text += "progress " + std::to_string(level) + ":";
        for (float xp : {-5.0f, 0.0f, 13.0f, 25.9f, 26.0f, 52.0f, 1000.0f, 400000.0f})
            text += " " + fixed(StatsScreen::progress(level, xp));
        text += "\n";
    }

    // levels[i] and xp[i] belong to the stat whose StatKind is i. The looks reach the bar's ends:
    // 26 at level 0 is exactly what that level needs, and 330000 at level 179 is more than its
    // 323300, so that bar is full one level short of the last.
    struct Look {
        const char* name;
        int levels[5];
        float xp[5];
    } const looks[] = {
        {"fresh", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"training", {1, 7, 50, 179, 2}, {10.5f, 300.0f, 9999.0f, 100.0f, 77.0f}},
        {"mastered", {180, 180, 179, 180, 0}, {0, 5, 330000.0f, 0, 26.0f}},
    };
    for (const Look& look : looks) {
        uitest::CaptureHud cap;
        Player player;
        for (int i = 0; i < 5; ++i) {
            player.stat(static_cast<StatKind>(i)).level = look.levels[i];
            player.stat(static_cast<StatKind>(i)).xp = look.xp[i];
        }
        StatsScreen screen;
        // The closed screen is drawn first and its shapes taken out, so they are not counted with
        // the open frame's. A default StatsScreen is expected to start closed.
        screen.render(cap.hud, player, "K CLOSES");
        text += std::string(look.name) + " closed: " + std::to_string(cap.take().size()) + " shapes\n";
        screen.open = true;
        screen.render(cap.hud, player, "K CLOSES");
        const std::vector<uitest::Shape> shapes = cap.take();
        text += std::string(look.name) + " open: " + std::to_string(shapes.size()) + " shapes\n";
        for (const uitest::Shape& s : shapes)
            text += "  " + uitest::shapeRow(s);
    }
    testsupport::expectMatchesRecord("progression_stats_screen", text);
}

// Each shape of an achievements page as a row, named by the grid cell it lies in (its slot and
// title; a cell is the c x 42 card three to a row, 48 apart) or "-" for the frame, header and bar.
std::string achievementRows(const std::vector<uitest::Shape>& shapes, float W, float H, int page)
{
    // The screen's own layout worked out again, so it has to follow any change there. At 1280 wide
    // the panel is 1160 across from x 60 and y 161, and a card is (1160 - 48 - 32) / 3 = 360 wide:
    // 24 of margin on either side and two gaps of 16. At 900 wide the panel is 860 and a card 260.
    const float w = std::min(W - 40.0f, 1160.0f), x = (W - w) / 2, y = (H - 398.0f) / 2;
    const float c = (w - 48 - 32) / 3;
    std::string out;
    for (const uitest::Shape& s : shapes) {
        const float mx = (s.x0 + s.x1) / 2, my = (s.y0 + s.y1) / 2;
        std::string name = "-";
        // Cells are 16 apart across and 6 apart down, so a shape's centre lies in at most one of
        // them and the loop needs no early exit.
        for (int k = 0; k < AchievementsScreen::kPerPage; ++k) {
            const int slot = page * AchievementsScreen::kPerPage + k;
            const float cx = x + 24 + static_cast<float>(k % 3) * (c + 16);
            const float cy = y + 78 + static_cast<float>(k / 3) * 48;
            // The centre alone is not enough: the middle of the panel, 640, 360 in a 1280 window,
            // falls inside the middle card of the third row. The size limit keeps the frame from
            // taking that card's name, while 8 units of slack let a card's own border or glow
            // through. Slots past kShown stay unnamed on the short last page.
            if (slot < AchievementsScreen::kShown && mx >= cx && mx <= cx + c && my >= cy && my <= cy + 42 &&
                s.w() <= c + 8 && s.h() <= 50)
                name = "cell " + std::to_string(slot) + " " +
                       achievementDef(AchievementsScreen::slotAchievement(slot)).title;
        }
        out += "  " + uitest::namedRow(s, name.c_str());
    }
    return out;
}

// The odd bits, 1, 3, 5 up to 63. Bit 49 is among them, so this word alone counts as 31 and not
// 32.
const uint64_t kEveryOtherAchievement = 0xAAAAAAAAAAAAAAAAull;

// A change detector: every page once with every other achievement unlocked (locked and unlocked
// cards side by side, the short last page), then the first page under the two other looks and in
// a narrow window.
TEST(ProgressionScreens, AchievementsEveryPageSkinAndWidthRecord)
{
    ItemRegistry::init(); // the cards' icons are their items' own
    struct Frame {
        int skin, width, page;
    } const frames[] = {{0, 1280, 0}, {0, 1280, 1}, {0, 1280, 2}, {0, 1280, 3}, {1, 1280, 0}, {3, 1280, 0},
                        {0, 900, 0}};
    std::string text;
    Texture atlas;
    uitest::CaptureHud cap;
    for (const Frame& f : frames) {
        // The skin belongs to menukit and not to the screen, so it is set before each frame and
        // stays set after the loop.
        menukit::setSkin(static_cast<menukit::Skin>(f.skin));
        cap.hud.begin(f.width, 720, f.width, 720);
        // Drops whatever the capture holds so far, so the rows below come from this render alone.
        cap.take();
        AchievementsScreen screen;
        screen.open = true;
        screen.page = f.page;
        screen.render(cap.hud, atlas, kEveryOtherAchievement, 0x1, "J CLOSES");
        text += "skin " + std::to_string(f.skin) + " width " + std::to_string(f.width) + " page " +
                std::to_string(f.page) + "\n" +
                achievementRows(cap.take(), static_cast<float>(f.width), 720.0f, f.page);
    }
    // Tests that run later in the same process would otherwise draw under the last skin used here.
    menukit::setSkin(menukit::Skin::Ribbonmenu);
    testsupport::expectMatchesRecord("progression_achievements_screen", text);
}

// The count and its bar say how many of the 64 shown are unlocked: the Sol run (bit 49) is never
// counted, the second word's first bit is the 64th shown, its other bits are not achievements.
// Pages out of range draw as the nearest page; a closed screen draws nothing. Worked by hand.
TEST(ProgressionScreens, AchievementsCountPagesAndSlots)
{
    // For "every other", 32 odd bits less bit 49 make 31, and the second word's first bit brings
    // it to 32. A full first word gives 63, and a full second word adds one more and no further.
    const struct {
        const char* name;
        uint64_t bits, high;
        int unlocked;
    } words[] = {
        {"none", 0, 0, 0},
        {"sol run only", 1ull << 49, 0, 0},
        {"every other", kEveryOtherAchievement, 0x1, 32},
        {"all but the high word", ~0ull, 0, 63},
        {"all", ~0ull, ~0ull, 64},
    };
    Texture atlas;
    uitest::CaptureHud cap;
    // The bar has no name among the shapes, so it is found by these exact colours. If the screen's
    // trough colour changes, troughW stays -1 and the assertion below stops the test.
    const glm::vec4 trough{0.03f, 0.085f, 0.2f, 0.95f}, fill{0.95f, 0.78f, 0.28f, 0.9f};
    for (const auto& w : words) {
        SCOPED_TRACE(w.name);
        cap.hud.begin(1280, 720, 1280, 720);
        cap.take();
        AchievementsScreen screen;
        screen.render(cap.hud, atlas, w.bits, w.high, "J CLOSES");
        EXPECT_TRUE(cap.take().empty()) << "a closed screen draws nothing";
        screen.open = true;
        screen.render(cap.hud, atlas, w.bits, w.high, "J CLOSES");
        int counts = 0;
        float troughW = -1, fillW = -1;
        for (const uitest::Shape& s : cap.take()) {
            // The comparison adds 1 for each text that matches, so the check for exactly 1 fails
            // both when the count is absent and when it is drawn twice.
            counts += uitest::textOf(s) == std::to_string(w.unlocked) + " / 64";
            if (s.is("hud_solid") && s.colour == trough)
                troughW = s.w();
            // The height of 4 tells the bar's fill from other solids that may share its colour.
            if (s.is("hud_solid") && s.colour == fill && s.h() == 4.0f)
                fillW = s.w();
        }
        EXPECT_EQ(counts, 1) << "the count reads " << w.unlocked << " / 64";
        ASSERT_GT(troughW, 0.0f);
        // With nothing unlocked, fillW may still be its -1 start, so the ratio is taken as 0
        // without looking at it. Otherwise 32 unlocked must fill half of the trough.
        EXPECT_NEAR(w.unlocked == 0 ? 0.0f : fillW / troughW, static_cast<float>(w.unlocked) / 64.0f, 1e-4f);
    }

    const struct {
        int asked, drawn;
    } pages[] = {{-7, 0}, {-1, 0}, {0, 0}, {2, 2}, {3, 3}, {4, 3}, {9, 3}};
    for (const auto& p : pages) {
        AchievementsScreen asked, drawn;
        asked.open = drawn.open = true;
        asked.page = p.asked;
        drawn.page = p.drawn;
        cap.hud.begin(1280, 720, 1280, 720);
        cap.take();
        asked.render(cap.hud, atlas, kEveryOtherAchievement, 0, "J CLOSES");
        // Both screens' rows are named with the drawn page, since the page asked for may be out of
        // range and would give other cell names.
        const std::string a = achievementRows(cap.take(), 1280, 720, p.drawn);
        drawn.render(cap.hud, atlas, kEveryOtherAchievement, 0, "J CLOSES");
        // Read after render, which has to write the page it settled on back into the screen: 9
        // becomes 3 and -7 becomes 0.
        EXPECT_EQ(asked.page, p.drawn) << "page " << p.asked;
        EXPECT_TRUE(a == achievementRows(cap.take(), 1280, 720, p.drawn))
            << "page " << p.asked << " draws as page " << p.drawn;
    }

    AchievementsScreen screen;
    // openAt and turnPage each hold the page within 0..3 and do not wrap: opening at 2 and turning
    // by -4 ends on 0, and opening at 0 and turning by 5 ends on 3. The one screen is used
    // throughout, so openAt must also replace the page left by the row before.
    const struct {
        int open, turn, page;
    } turns[] = {{-3, 0, 0}, {9, 0, 3}, {1, -1, 0}, {1, 1, 2}, {0, -1, 0}, {3, 1, 3}, {2, -4, 0}, {0, 5, 3}};
    for (const auto& t : turns) {
        screen.openAt(t.open);
        EXPECT_TRUE(screen.isOpen());
        screen.turnPage(t.turn);
        EXPECT_EQ(screen.page, t.page) << "open " << t.open << " turn " << t.turn;
    }
    // Slots skip the Sol run: up to 48 a slot is its own achievement, from 49 on it is the next
    // one, so the last slot, 63, shows achievement 64, the first bit of the second word.
    const struct {
        int slot, id;
    } slots[] = {{0, 0}, {48, 48}, {49, 50}, {62, 63}, {63, 64}};
    for (const auto& c : slots)
        EXPECT_EQ(AchievementsScreen::slotAchievement(c.slot), c.id) << "slot " << c.slot;
}

// A fixed mixture of set and clear bits, so quests differ in status across the journal. Every
// third observed count is nonzero to begin with, 1, 16, 31 and so on, kept to a byte by the cast.
// Both journal records rest on these values.
AdventureJournalState halfDoneJournal()
{
    AdventureJournalState state;
    state.completed = 0x5A5A5A5A5A5A5A5Aull;
    state.completedHi = 0x0F0F0Full;
    state.signals = 0x00FF00FFu;
    for (size_t i = 0; i < state.observed.size(); i += 3)
        state.observed[i] = static_cast<uint8_t>(i * 5 + 1);
    return state;
}

// The screen state that input can change, on one line. The flags print as 0 or 1, and a request of
// -1 means that none was made.
std::string journalLine(const AdventureJournalScreen& s)
{
    std::string out = "page " + std::to_string(s.page) + " sel " + std::to_string(s.selected) + " zoom " +
                      fixed(s.zoom) + " pan " + fixed(s.pan.x) + "," + fixed(s.pan.y) + " fit " +
                      std::to_string(s.needsFit) + " drag " + std::to_string(s.dragging) + " track " +
                      std::to_string(s.trackRequest) + " pin " + std::to_string(s.pinRequest);
    return out;
}

// Each shape of a journal frame as a row, named by the part of the screen it lies in: a
// prerequisite link, the pin button, a quest's node (its box and the title under it), a chapter
// tab, the side panel, the canvas or the tracking bar; "-" for the header and the footer. A run of
// the canvas's one-unit dots reads as one row.
std::string journalRows(const AdventureJournalScreen& screen, const std::vector<uitest::Shape>& shapes)
{
    // The rows are named for a 1280 x 720 window, so the frame has to be drawn at that size. Zoom,
    // positions, links and the pin button are read from the screen as it stands, so call this
    // before anything moves it again.
    const glm::vec2 size{1280, 720};
    const std::array<float, 4> c = screen.canvas(size);
    const float z = screen.zoom, h = 27 * z, d = (size.x - 64) / 8, left = c[0] + c[2] + 18;
    // A shape belongs to a box when its centre lies in it and it is at most 8 units larger either
    // way. The size test keeps a big background from being named after a small part at its middle.
    const auto inside = [](const uitest::Shape& s, float x, float y, float w, float hh) {
        const float mx = (s.x0 + s.x1) / 2, my = (s.y0 + s.y1) / 2;
        return mx >= x && mx <= x + w && my >= y && my <= y + hh && s.w() <= w + 8 && s.h() <= hh + 8;
    };
    // The first match wins, so small parts are tried before the areas that may hold them: links
    // and the pin button before the side panel, nodes before the canvas.
    const auto nameOf = [&](const uitest::Shape& s) -> std::string {
        for (const AdventureJournalLink& l : screen.links)
            if (inside(s, l.x, l.y, l.w, l.h))
                return "link " + std::to_string(l.quest);
        const std::array<float, 4>& b = screen.pinButton;
        if (inside(s, b[0], b[1], b[2], b[3]))
            return "pin button";
        for (int q = 0; q < kAdventureQuestCount; ++q) {
            if (s.is("hud_solid") && (s.w() == 2.0f || s.h() == 2.0f))
                break; // a connector's bar, drawn under the nodes
            const glm::vec2 p = screen.position(static_cast<uint8_t>(q));
            const bool title = s.pipeline.rfind("hud_text", 0) == 0;
            // Positions mean something just for quests of the page on show, so the others are
            // passed over. A title is looked for in a box 112 x 20 under the node, scaled with the
            // zoom; the node itself is 54 across at zoom 1, with 2 units of margin around it.
            if (adventureQuestInChapter(static_cast<AdventureQuest>(q), screen.page) &&
                ((title && inside(s, p.x - 56 * z, p.y + h, 112 * z, 20 * z)) ||
                 inside(s, p.x - h - 2, p.y - h - 2, 2 * h + 4, 2 * h + 4)))
                return "node " + std::to_string(q);
        }
        // Tabs stand eight to a row, 152 apart and 144 wide, the second row 34 lower.
        for (int k = 0; k < kAdventureChapterCount; ++k)
            if (inside(s, 32 + static_cast<float>(k % 8) * d, 77 + static_cast<float>(k / 8) * 34, d - 8, 28))
                return "tab " + std::to_string(k);
        if (inside(s, left, c[1], size.x - left - 26, c[3]))
            return "side panel";
        if (inside(s, c[0], c[1], c[2], c[3]))
            return s.is("hud_solid") && (s.w() == 2.0f || s.h() == 2.0f) ? "connector" : "canvas";
        if (inside(s, 32, size.y - 102, size.x - 64, 44))
            return "tracking bar";
        return "-";
    };
    std::string out;
    for (size_t i = 0; i < shapes.size();) {
        const uitest::Shape& s = shapes[i];
        size_t run = i;
        // The run starts at shape i itself. When that is not a dot the run is empty, and a lone
        // dot gives a run of one; both fall through to an ordinary row, so i moves on in every
        // case. For a longer run the row keeps the count, the colour and the first and last
        // corners.
        while (run < shapes.size() && shapes[run].is("hud_solid") && shapes[run].w() == 1.0f &&
               shapes[run].h() == 1.0f && shapes[run].colour == s.colour)
            ++run;
        if (run - i > 1) {
            const uitest::Shape& last = shapes[run - 1];
            char buf[160];
            std::snprintf(buf, sizeof buf, "  canvas %zu dots %.2f,%.2f,%.2f,%.2f from %.1f,%.1f to %.1f,%.1f\n", run - i,
                          static_cast<double>(s.colour.r), static_cast<double>(s.colour.g),
                          static_cast<double>(s.colour.b), static_cast<double>(s.colour.a), static_cast<double>(s.x0),
                          static_cast<double>(s.y0), static_cast<double>(last.x0), static_cast<double>(last.y0));
            out += buf;
            i = run;
            continue;
        }
        out += "  " + uitest::namedRow(s, nameOf(s).c_str());
        ++i;
    }
    return out;
}

// A change detector: every quest selected in turn, with its pins, tracking and hit boxes; the
// drawing of the first quest of each chapter, and of any quest whose status, pin label or
// tracking line no frame before it showed.
TEST(ProgressionScreens, JournalWithEveryQuestSelectedRecord)
{
    ItemRegistry::init(); // the quests' icons are their items' own
    Texture atlas;
    const AdventureJournalState state = halfDoneJournal();
    AdventureContext context;
    context.shards = 0x05;
    context.carriesCompass = true;
    context.dimension = 2;
    context.materials[3] = 2;
    std::string text;
    uitest::CaptureHud cap;
    // One entry more than there are chapters, because the page is clamped below to a range that
    // includes kAdventureChapterCount.
    std::vector<bool> pageShown(kAdventureChapterCount + 1, false);
    std::vector<std::string> wordsShown;
    // Goes one past the last quest, so the record also shows what opening at a number that is no
    // quest does.
    for (int q = 0; q <= kAdventureQuestCount; ++q) {
        cap.hud.begin(1280, 720, 1280, 720);
        cap.take();
        AdventureJournalScreen screen;
        screen.open(static_cast<AdventureQuest>(q));
        // The pins and their limit vary with q to reach the different pin labels: quest 3 has
        // itself pinned, quest 4 has two others under a limit of 2 and so no room, and quest 1 has
        // two others under a limit of 3.
        screen.pins = {static_cast<uint8_t>(q % 3 == 0 ? q : (q + 7) % kAdventureQuestCount), 5};
        screen.maxPins = 2 + static_cast<uint64_t>(q % 2);
        context.guidance.target = static_cast<ArkProgression::Target>(q % 5);
        context.guidance.discovered = static_cast<uint8_t>(q % 3 == 0 ? 0xFF : 0x0A);
        Input idle;
        // An idle update with the pointer off the window, so nothing is pressed or hovered before
        // the frame is drawn and read.
        screen.update(idle, cap.hud, {-50, -50});
        screen.render(cap.hud, atlas, state, context);
        const std::string rows = journalRows(screen, cap.take());
        text += "quest " + std::to_string(q) + " " + journalLine(screen) + " button " + fixed(screen.pinButton[0]) +
                "," + fixed(screen.pinButton[1]) + "," + fixed(screen.pinButton[2]) + "," +
                fixed(screen.pinButton[3]) + "\n  links";
        for (const AdventureJournalLink& l : screen.links)
            text += " " + std::to_string(l.quest) + "@" + fixed(l.x) + "," + fixed(l.y) + "," + fixed(l.w) + "," +
                    fixed(l.h);
        text += "\n  nav";
        for (const glm::vec2 d : {glm::vec2{-1, 0}, glm::vec2{1, 0}, glm::vec2{0, -1}, glm::vec2{0, 1}}) {
            // Each direction starts from a copy, so the four answers are all neighbours of the
            // same selected quest and the screen itself stays as drawn.
            AdventureJournalScreen probe = screen;
            probe.navigate(d);
            text += " " + std::to_string(probe.selected);
        }
        text += "\n";
        // A frame is drawn when it shows a chapter, a status, a pin label or a tracking line for the first time.
        const size_t page = static_cast<size_t>(std::clamp(screen.page, 0, kAdventureChapterCount));
        bool fresh = !pageShown[page];
        pageShown[page] = true;
        for (size_t at = 0, end = 0; (end = rows.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string row = rows.substr(at, end - at);
            const bool status = row.find("side panel text \"COMPLETE\"") != std::string::npos ||
                                row.find("side panel text \"YOUR NEXT STEP\"") != std::string::npos ||
                                row.find("side panel text \"READY TO DO\"") != std::string::npos ||
                                row.find("side panel text \"PREREQUISITES FIRST\"") != std::string::npos;
            if (!status && row.rfind("  pin button text", 0) != 0 && row.rfind("  tracking bar text", 0) != 0)
                continue;
            // Cut after the closing quote, so the same words at another place or in another colour
            // are not new. Where no quote is followed by a space, npos + 1 wraps to 0 and the
            // words are empty, which counts as new once.
            const std::string words = row.substr(0, row.find("\" ") + 1);
            if (std::find(wordsShown.begin(), wordsShown.end(), words) == wordsShown.end()) {
                wordsShown.push_back(words);
                fresh = true;
            }
        }
        // The state, links and neighbours above are written for every quest; the long drawing is
        // added just for a frame with something new.
        if (fresh)
            text += "  drawn\n" + rows;
    }
    testsupport::expectMatchesRecord("progression_journal_quests", text);
}

// One frame of input. click is a button that went down in this frame, held one that was already
// down in the frame before. The defaults leave the pointer off the window, so a step made of keys
// touches nothing with the mouse.
struct ScriptStep {
    const char* name;
    std::vector<int> keys;
    bool click = false;
    bool held = false;
    double wheel = 0;
    glm::vec2 mouse{-50, -50};
};

// Change detector: the journal's state after each input.
TEST(ProgressionScreens, JournalDrivenByKeysClicksWheelAndDragsRecord)
{
    Texture atlas;
    const AdventureJournalState state = halfDoneJournal();
    AdventureContext context;
    uitest::CaptureHud cap;
    AdventureJournalScreen screen;
    screen.open(static_cast<AdventureQuest>(24));
    screen.maxPins = 1;
    context.guidance.discovered = 0xFF;
    std::string text;
    // Every step gets a new Input, so no key or button carries over, while the screen and context
    // are shared: each line depends on all the steps before it. Both requests are cleared first,
    // so a line shows what its own step asked for. The shapes are taken and dropped, since this
    // record is about state.
    auto run = [&](const ScriptStep& step) {
        Input in;
        for (const int k : step.keys)
            in.keyNow[static_cast<size_t>(k)] = 1;
        in.mouseNow[0] = (step.click || step.held) ? 1 : 0;
        in.mousePrev[0] = step.held ? 1 : 0;
        in.scrollAcc = step.wheel;
        screen.trackRequest = -1;
        screen.pinRequest = -1;
        screen.update(in, cap.hud, step.mouse);
        screen.render(cap.hud, atlas, state, context);
        cap.take();
        text += std::string(step.name) + ": " + journalLine(screen) + "\n";
    };
    run({"first frame fits", {}});
    const float d = (1280.0f - 64) / 8;
    for (int k = 0; k < kAdventureChapterCount; ++k) {
        const float x = 32 + static_cast<float>(k % 8) * d;
        const float y = k < 8 ? 77.0f : 111.0f;
        const int other = (k + 7) % kAdventureChapterCount;
        // Another chapter is put up before each click, so a hit shows as a change of page and a
        // miss as none. For the first tab the clicks fall on 32, 77 and 176, 105, its two corners,
        // and on 176.5, 105.5, half a unit outside.
        screen.selectPage(other);
        run({"tab near corner", {}, true, false, 0, {x, y}});
        screen.selectPage(other);
        run({"tab far corner", {}, true, false, 0, {x + d - 8, y + 28}});
        screen.selectPage(other);
        run({"past the tab", {}, true, false, 0, {x + d - 7.5f, y + 28.5f}});
    }
    // Key codes, the printable ones equal to their ASCII characters: 1 to 9, 0, minus, equals,
    // backslash and the two square brackets. After each one the arrows are pressed in turn, each
    // moving on from where the last one left the selection.
    const int keys[] = {49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 45, 61, 92, 91, 93};
    for (const int k : keys) {
        run({"page key", {k}});
        run({"right", {262}});
        run({"down", {264}});
        run({"left", {263}});
        run({"up", {265}});
    }
    run({"page 3", {51}});
    for (int q = 0; q < kAdventureQuestCount; ++q) {
        if (!adventureQuestInChapter(static_cast<AdventureQuest>(q), screen.page))
            continue;
        const glm::vec2 p = screen.position(static_cast<uint8_t>(q));
        const float z = screen.zoom;
        // A different quest is selected before each click, so a click that takes the node is
        // visible in the selection.
        const uint8_t other = static_cast<uint8_t>(q == 0 ? 1 : 0);
        // Opposite corners in two sizes, scaled by the zoom. A hit box with a half size between
        // 28.5 x 27.5 and 29.5 x 28.5 takes the inner pair and leaves the outer. The inner pair
        // comes last, so the track and pin keys that follow act on the quest just clicked.
        const glm::vec2 corners[] = {{29.5f, 28.5f}, {-29.5f, -28.5f}, {-28.5f, -27.5f}, {28.5f, 27.5f}};
        for (const glm::vec2 c : corners) {
            screen.selected = other;
            run({"node corner", {}, true, false, 0, p + c * z});
        }
        run({"track key", {84}});
        run({"pin key", {80}});
    }
    run({"wheel in", {}, false, false, 2, {400, 400}});
    run({"wheel out", {}, false, false, -7, {500, 300}});
    run({"wheel out of canvas", {}, false, false, 3, {1270, 700}});
    run({"home", {268}});
    // The order matters, as the drag lives in the screen between frames: press, move by 50, 60,
    // come back by 30, 30, let go in place, then move with no button down to show whether the pan
    // still follows.
    run({"press empty canvas", {}, true, false, 0, {40, 170}});
    run({"drag", {}, false, true, 0, {90, 230}});
    run({"drag on", {}, false, true, 0, {60, 200}});
    run({"release", {}, false, false, 0, {60, 200}});
    run({"moved after release", {}, false, false, 0, {10, 20}});
    if (!screen.links.empty()) {
        // A copy, because the step below updates and draws the screen again and may rebuild its
        // links.
        const AdventureJournalLink l = screen.links.front();
        run({"link", {}, true, false, 0, {l.x + l.w - 1, l.y + l.h - 1}});
    }
    // The screen just reports a pin request and nothing here carries it out, so the script sets
    // the pins by hand. With maxPins at 1 a single pin already fills the list.
    screen.pins = {static_cast<uint8_t>(screen.selected)};
    run({"pin again unpins", {80}});
    screen.pins = {0};
    run({"pins full", {80}});
    screen.open(static_cast<AdventureQuest>(1));
    run({"quest 1 untracked", {84}});
    // The bar's corners are 32, 618 and 1248, 656; the four steps after them click half a unit
    // beyond each side.
    run({"bar left edge", {}, true, false, 0, {32, 720 - 102}});
    run({"bar right edge", {}, true, false, 0, {1280 - 32, 720 - 64}});
    run({"left of the bar", {}, true, false, 0, {31.5f, 640}});
    run({"right of the bar", {}, true, false, 0, {1248.5f, 640}});
    run({"above the bar", {}, true, false, 0, {600, 720 - 102.5f}});
    run({"below the bar", {}, true, false, 0, {600, 720 - 63.5f}});
    // update is not given the context, render is. So after each change of target or discovery an
    // idle or page step draws the new state first, and the key or click that depends on it comes
    // in a later step.
    context.guidance.target = ArkProgression::Target::Gate;
    run({"tracked now", {}});
    run({"quest 1 tracked stops", {84}});
    run({"bar stops", {}, true, false, 0, {600, 640}});
    run({"to quest 0", {263}});
    run({"quest 0 stops", {84}});
    context.guidance.target = ArkProgression::Target::Forge;
    run({"tracking another", {}});
    run({"quest 0 stops the other", {84}});
    run({"back to quest 1", {262}});
    run({"quest 1 over another", {84}});
    context.guidance.discovered = 0;
    context.guidance.target = ArkProgression::Target::None;
    run({"undiscovered", {}});
    run({"undiscovered track", {84}});
    context.guidance.target = ArkProgression::Target::Gate;
    run({"jade page", {56}});
    run({"jade track", {84}});
    // A page key sent to a closed screen: its line shows whether the page or selection still
    // moves.
    screen.close();
    run({"closed", {49}});
    testsupport::expectMatchesRecord("progression_journal_script", text);
}

} // namespace
} // namespace tevak2
