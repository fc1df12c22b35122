// What the journal map and the aveldra page show: nodes apart from each other
// and inside the canvas (one that just fits included), links that start at
// their nodes, the pin mark on its node, the tracking bar's whole width, and
// the aveldra passage dots and hotbar in view.
#include "ui/AdventureJournalScreen.h"
#include "ui/AveldraScreen.h"

#include "game/sidemodes/FractalJourney.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "render/Texture.h"
#include "support/UiCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tevak2;

namespace {

constexpr glm::vec2 kHud{1280, 720};
constexpr float kHalf = 27.0f; // a node's half size at zoom 1

struct MapRig {
    uitest::CaptureHud cap;
    Texture atlas;
    AdventureJournalScreen screen;
    AdventureJournalState state;
    AdventureContext context;

    explicit MapRig(int page)
    {
        screen.open();
        screen.selectPage(page);
        screen.fit(kHud);
    }
    std::vector<uitest::Shape> draw()
    {
        cap.take();
        screen.render(cap.hud, atlas, state, context);
        return cap.take();
    }
    std::vector<int> onPage() const
    {
        std::vector<int> out;
        for (int q = 0; q < kAdventureQuestCount; ++q)
            if (adventureQuestInChapter(static_cast<AdventureQuest>(q), screen.page))
                out.push_back(q);
        return out;
    }
    // The node's outer frame among the shapes, if it was drawn.
    bool frameDrawn(const std::vector<uitest::Shape>& shapes, int q) const
    {
        const glm::vec2 p = screen.position(static_cast<uint8_t>(q));
        const float h = kHalf * screen.zoom;
        for (const uitest::Shape& s : uitest::only(shapes, "hud_solid"))
            if (std::fabs(s.x0 - (p.x - h - 2)) < 0.6f && std::fabs(s.x1 - (p.x + h + 2)) < 0.6f &&
                std::fabs(s.y0 - (p.y - h - 2)) < 0.6f && std::fabs(s.y1 - (p.y + h + 2)) < 0.6f)
                return true;
        return false;
    }
};

} // namespace

// No two quests of a chapter page stand on the same spot of its map.
TEST(JournalMarks, NodesOfAPageNeverShareASpot)
{
    for (int page = 0; page < kAdventureChapterCount; ++page) {
        MapRig r(page);
        const std::vector<int> qs = r.onPage();
        for (size_t a = 0; a < qs.size(); ++a)
            for (size_t b = a + 1; b < qs.size(); ++b) {
                const glm::vec2 pa = r.screen.position(static_cast<uint8_t>(qs[a]));
                const glm::vec2 pb = r.screen.position(static_cast<uint8_t>(qs[b]));
                EXPECT_FALSE(std::fabs(pa.x - pb.x) < 2 * kHalf * r.screen.zoom &&
                             std::fabs(pa.y - pb.y) < 2 * kHalf * r.screen.zoom)
                    << "page " << page << ": quests " << qs[a] << " and " << qs[b];
            }
    }
}

// Panned so the map crosses each edge of the canvas, no node frame is drawn
// across that edge; a node that exactly fits above the bottom edge is drawn.
TEST(JournalMarks, NodesStayInsideTheCanvas)
{
    struct Case {
        float dx, dy;
    } const cases[] = {{-200, 0}, {400, 0}, {0, -150}, {0, 150}, {400, 150}, {-200, -150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        MapRig r(0);
        r.screen.pan += glm::vec2{c.dx, c.dy};
        const std::vector<uitest::Shape> shapes = r.draw();
        const std::array<float, 4> k = r.screen.canvas(kHud);
        int outside = 0;
        for (const int q : r.onPage()) {
            const glm::vec2 p = r.screen.position(static_cast<uint8_t>(q));
            const float h = kHalf * r.screen.zoom;
            const bool fits = p.x - h >= k[0] && p.x + h <= k[0] + k[2] && p.y - h >= k[1] &&
                              p.y + h + 20 * r.screen.zoom <= k[1] + k[3];
            outside += fits ? 0 : 1;
            EXPECT_EQ(r.frameDrawn(shapes, q), fits) << "quest " << q;
        }
        EXPECT_GT(outside, 0);
    }

    MapRig r(0);
    r.screen.zoom = 1.0f;
    r.screen.pan = {0, 0};
    const int q = r.onPage().front();
    const glm::vec2 p0 = r.screen.position(static_cast<uint8_t>(q));
    const std::array<float, 4> k = r.screen.canvas(kHud);
    r.screen.pan = {k[0] + 0.5f * k[2] - p0.x, k[1] + k[3] - kHalf - 20 - p0.y};
    EXPECT_TRUE(r.frameDrawn(r.draw(), q)) << "a node touching the bottom edge is still shown";
}

// With the whole map in view, every link bar starts at or right of the
// leftmost node: none runs in from the canvas's edge.
TEST(JournalMarks, LinksStartAtTheirNodes)
{
    for (const int page : {0, 2, 4}) {
        SCOPED_TRACE(page);
        MapRig r(page);
        const std::vector<uitest::Shape> shapes = r.draw();
        float left = 1e9f;
        for (const int q : r.onPage())
            left = std::min(left, r.screen.position(static_cast<uint8_t>(q)).x);
        int bars = 0;
        for (const uitest::Shape& s : uitest::only(shapes, "hud_solid")) {
            const bool thin = (s.h() <= 2.01f && s.w() > 2.01f) || (s.w() <= 2.01f && s.h() > 2.01f);
            if (!thin || s.y0 < r.screen.canvas(kHud)[1] || s.x0 > r.screen.canvas(kHud)[0] + r.screen.canvas(kHud)[2])
                continue;
            if (s.x0 < r.screen.canvas(kHud)[0] + 0.5f)
                continue; // the canvas's own border
            ++bars;
            EXPECT_GE(s.x0, left - 0.5f) << "bar at " << s.x0 << "," << s.y0;
        }
        EXPECT_GT(bars, 0);
    }
}

// A pinned quest's mark sits on its node's top-left corner, inside the frame.
TEST(JournalMarks, PinMarkSitsOnItsNode)
{
    MapRig r(0);
    const int q = r.onPage().front();
    r.screen.selected = static_cast<uint8_t>(q);
    r.screen.pins = {static_cast<uint8_t>(q)};
    const std::vector<uitest::Shape> shapes = r.draw();
    const glm::vec2 p = r.screen.position(static_cast<uint8_t>(q));
    const float h = kHalf * r.screen.zoom;
    int marks = 0;
    for (const uitest::Shape& s : uitest::only(shapes, "hud_solid")) {
        if (std::fabs(s.colour.r - 0.95f) > 0.01f || std::fabs(s.colour.g - 0.62f) > 0.01f)
            continue;
        ++marks;
        const float cx = 0.5f * (s.x0 + s.x1), cy = 0.5f * (s.y0 + s.y1);
        EXPECT_GE(cx, p.x - h);
        EXPECT_LE(cx, p.x);
        EXPECT_GE(cy, p.y - h);
        EXPECT_LE(cy, p.y);
    }
    EXPECT_EQ(marks, 1);
}

// The tracking bar takes a click over its whole width, edges included.
TEST(JournalMarks, TrackingBarTakesClicksToItsEdges)
{
    int withTarget = -1;
    for (int q = 0; q < kAdventureQuestCount && withTarget < 0; ++q)
        if (adventureTrackingTarget(static_cast<AdventureQuest>(q)) == ArkProgression::Target::Gate)
            withTarget = q;
    ASSERT_GE(withTarget, 0);
    struct Case {
        float x;
        bool takes;
    } const cases[] = {{31, false}, {32, true}, {640, true}, {kHud.x - 32, true}, {kHud.x - 31, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        MapRig r(0);
        r.screen.open(static_cast<AdventureQuest>(withTarget));
        ASSERT_NE(r.screen.page, 7);
        r.context.guidance.discovered = 1u << static_cast<int>(ArkProgression::Target::Gate);
        r.draw();
        ASSERT_TRUE(r.screen.trackable);
        Input in;
        in.mouseNow[0] = 1;
        r.screen.update(in, r.cap.hud, {c.x, kHud.y - 80});
        EXPECT_EQ(r.screen.trackRequest, c.takes ? static_cast<int>(ArkProgression::Target::Gate) : -1);
    }
}

// The passage dots run left to right: at the first passage the large, bright
// dot is the leftmost of the row.
TEST(JournalMarks, AveldraPassageDotsStartAtTheLeft)
{
    uitest::CaptureHud cap;
    FractalJourney journey;
    for (int i = 0; i < 70 && journey.phase() != FractalJourney::Phase::Contact; ++i)
        journey.update(1.0f, {});
    ASSERT_EQ(journey.phase(), FractalJourney::Phase::Contact);
    ASSERT_EQ(journey.passage(), 0);
    Inventory inv;
    Texture items;
    renderAveldra(cap.hud, journey, inv, items, false);
    const float y = 0.955f * 720;
    std::vector<uitest::Shape> dots;
    for (const uitest::Shape& s : uitest::only(cap.take(), "hud_solid"))
        if (std::fabs(0.5f * (s.y0 + s.y1) - y) < 0.5f && s.w() < 7)
            dots.push_back(s);
    ASSERT_EQ(dots.size(), 16u);
    const auto leftmost = std::min_element(dots.begin(), dots.end(),
                                           [](const uitest::Shape& a, const uitest::Shape& b) { return a.x0 < b.x0; });
    for (const uitest::Shape& d : dots)
        EXPECT_LE(d.w(), leftmost->w());
    EXPECT_GT(leftmost->w(), dots.back().w() + 1.0f);
}

// While the world loosens, the wobbling hotbar stays on the screen.
TEST(JournalMarks, AveldraHotbarStaysOnScreen)
{
    uitest::CaptureHud cap;
    FractalJourney journey;
    journey.update(1.0f, {});
    ASSERT_NE(journey.phase(), FractalJourney::Phase::Contact);
    Inventory inv;
    Texture items;
    renderAveldra(cap.hud, journey, inv, items, false);
    int icons = 0;
    for (const uitest::Shape& s : uitest::only(cap.take(), "hud_icon")) {
        ++icons;
        EXPECT_LE(s.y1, 720.0f);
        EXPECT_GE(s.y0, 0.0f);
    }
    EXPECT_GE(icons, 9);
}
