// Where the school cabinet's screens put what they show, which sheet picture
// each billboard of the view shows, how near a wall a billboard still shows,
// and which phases play the title melody.

#include "support/AudioTestSupport.h"
#include "support/RecordedText.h"
#include "support/UiCapture.h"
#include "audio/AudioManager.h"
#include "input/Input.h"
#include "ui/school/Tevak4Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

using Phase = Tevak4Game::Phase;
using uitest::Shape;

// Compares red, green, blue and alpha separately, each within 0.0001. The tests use a fill colour
// as the name of a shape, so a changed shade makes a lookup come back empty instead of matching
// something similar.
bool sameColour(const Shape& s, const glm::vec4& c)
{
    return glm::all(glm::lessThan(glm::abs(s.colour - c), glm::vec4(1e-4f)));
}

float midX(const Shape& s)
{
    return 0.5f * (s.x0 + s.x1);
}

float midY(const Shape& s)
{
    return 0.5f * (s.y0 + s.y1);
}

// A game drawn on a capture device: one frame of one phase, its shapes.
struct SchoolFrame {
    uitest::CaptureHud cap;
    Tevak4Game g;

    // The first take throws away whatever the capture still holds, so the returned shapes belong
    // to this frame alone. The phase is written straight into the game without its usual
    // transitions, and the other fields stay as the test left them; one SchoolFrame can therefore
    // draw several phases from the same state.
    std::vector<Shape> draw(Phase phase, double now, int fbW = 1280)
    {
        cap.hud.begin(fbW, 720, fbW, 720);
        cap.take();
        g.curPhase = phase;
        g.render(cap.hud, cap.dev, now);
        return cap.take();
    }
    float W() const { return cap.hud.width; }
    float H() const { return cap.hud.height; }
};

// A run standing at `eye` looking along +x, every billboard moved behind the
// player so that only the one a case places is seen.
struct HallwayView : SchoolFrame {
    static constexpr glm::vec2 kHallway{10.5f, 24.5f};

    // The run is begun first and then overwritten, so the placements below have the last word.
    // With yaw 0 the view runs along +x, and three cells toward -x is behind the eye: from the
    // default 10.5 the figures go to 7.5. Sweep, bully and jet are switched off, notebooks marked
    // taken and items emptied, so a case has to turn on what it wants to see.
    explicit HallwayView(glm::vec2 eye = kHallway)
    {
        g.debugBeginRun(100.0);
        g.playerPos = eye;
        g.playerYaw = 0.0f;
        const glm::vec2 behind = eye - glm::vec2(3.0f, 0.0f);
        g.teacherPos = g.principalPos = g.skipsyPos = g.hugbotPos = g.socksPos = g.sweeperPos = behind;
        g.sweepUntil = -1.0;
        g.bullyPresent = false;
        g.jetActive = false;
        for (bool& taken : g.notebookTaken)
            taken = true;
        g.items.clear();
    }
    // The sheet rectangle, in sheet pixels, spanned by the billboard strips of a frame.
    static glm::vec4 billboardSource(const std::vector<Shape>& shapes, float stripW, int* strips)
    {
        // Starts inside out, so the first matching strip sets all four edges. If nothing matches,
        // the rectangle stays at these huge values and means nothing; callers look at the strip
        // count as well.
        glm::vec4 r{1e9f, 1e9f, -1e9f, -1e9f};
        *strips = 0;
        // A billboard is drawn as many narrow upright images, one for each view column it covers.
        // The union of their texture rectangles, scaled from 0..1 to sheet pixels, gives back the
        // whole picture it was cut from.
        for (const Shape& s : shapes) {
            // Wall strips come from the sheet's top row; the HUD's own icons are wider.
            if (!s.is("hud_image") || std::fabs(s.w() - stripW) > 1e-3f || s.uvs.empty())
                continue;
            float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
            for (size_t i = 0; i + 1 < s.uvs.size(); i += 2) {
                u0 = std::min(u0, s.uvs[i] * Tevak4Game::kSheetW);
                u1 = std::max(u1, s.uvs[i] * Tevak4Game::kSheetW);
                v0 = std::min(v0, s.uvs[i + 1] * Tevak4Game::kSheetH);
                v1 = std::max(v1, s.uvs[i + 1] * Tevak4Game::kSheetH);
            }
            // The figures and items start at sheet row 64, so a strip that ends at or above that
            // row is wall and is left out of both the union and the count.
            if (v1 <= 64.0f)
                continue;
            ++*strips;
            r = {std::min(r.x, u0), std::min(r.y, v0), std::max(r.z, u1), std::max(r.w, v1)};
        }
        return r;
    }
};

TEST(Tevak4Screens, TheLogoAndItsTagLinesShareOneCentreLineAndTheArrowPointsAtTheSelection)
{
    SchoolFrame f;
    f.g.start(10.0);
    for (int selected = 0; selected < 3; ++selected) {
        f.g.menuIndex = selected;
        const std::vector<Shape> shapes = f.draw(Phase::Title, 10.3);
        const float W = f.W(), H = f.H();
        // The title scales with the HUD width up to a factor of 2.4. At a width of 1280 the factor
        // is 1280 / 560 = 2.286, which makes the logo about 777 wide and 219 high.
        const float s = std::min(W / 560.0f, 2.4f);

        const Shape* logo = nullptr;
        const Shape* face = nullptr;
        std::vector<const Shape*> texts, gold;
        for (const Shape& sh : shapes) {
            if (sh.is("hud_image") && std::fabs(sh.w() - 340.0f * s) < 0.01f)
                logo = &sh;
            // The face is recognised by width too: 0.16 of the HUD width, capped at 200. At 1280
            // the share would be 204.8, so the cap applies.
            if (sh.is("hud_image") && std::fabs(sh.w() - std::min(0.16f * W, 200.0f)) < 0.01f)
                face = &sh;
            if (sh.is("hud_text"))
                texts.push_back(&sh);
            if (sh.is("hud_solid") && sameColour(sh, {0.99f, 0.90f, 0.40f, 1.0f}))
                gold.push_back(&sh);
        }
        ASSERT_NE(logo, nullptr);
        ASSERT_NE(face, nullptr);
        // At a width of 1280 the logo is centred on 560 and reaches from about 171 to 949, while
        // the face fills 1020 to 1220. That leaves about 71 between them, which the last of these
        // checks guards.
        EXPECT_NEAR(midX(*logo), W / 2 - 80.0f, 0.01f) << "the logo sits left of centre, clear of the face";
        EXPECT_NEAR(logo->h(), 96.0f * s, 0.01f);
        EXPECT_NEAR(face->x1, W - 60.0f, 0.01f);
        EXPECT_LT(logo->x1, face->x0);
        // The two tag lines under the logo, then the three entries.
        ASSERT_GE(texts.size(), 5u);
        for (int t = 0; t < 2; ++t) {
            EXPECT_NEAR(midX(*texts[t]), midX(*logo), 3.0f) << "tag line " << t;
            EXPECT_GT(texts[t]->y1, logo->y1 - 8.0f) << "tag line " << t;
        }

        // The arrow is a shaft and a head on one line through the middle of its entry.
        ASSERT_EQ(gold.size(), 2u) << "selected " << selected;
        // Relies on draw order: the shaft comes before the head. Both share the gold colour, so
        // only their order tells them apart.
        const Shape& shaft = *gold[0];
        const Shape& head = *gold[1];
        // Entries are 44 apart, starting at 0.6 of the height. At a height of 720 the rows begin
        // at 432, 476 and 520, and the arrow's middle sits 12 lower, at 444, 488 and 532.
        const float y = 0.6f * H + 44.0f * selected;
        EXPECT_NEAR(shaft.w(), 14.0f, 1e-3f);
        EXPECT_NEAR(shaft.h(), 8.0f, 1e-3f);
        EXPECT_NEAR(head.w(), 6.0f, 1e-3f);
        EXPECT_NEAR(head.h(), 16.0f, 1e-3f);
        EXPECT_NEAR(midY(shaft), y + 12.0f, 1e-3f) << "selected " << selected;
        EXPECT_NEAR(midY(head), y + 12.0f, 1e-3f) << "selected " << selected;
        // The head is 6 wide and starts 8 into a shaft of 14, so both end at the same x. The head
        // shows as an arrow because it is twice as high as the shaft.
        EXPECT_NEAR(head.x0, shaft.x0 + 8.0f, 1e-3f) << "the head overlaps the shaft's tip";
        // Texts are kept in draw order: 0 and 1 are the tag lines, so entry 0 is text 2.
        const Shape& entry = *texts[2 + selected];
        EXPECT_NEAR(head.x1, entry.x0 - 20.0f, 3.0f) << "selected " << selected;
    }
}

TEST(Tevak4Screens, TheRulesPageBarsTouchTheTopAndBottomEdges)
{
    SchoolFrame f;
    f.g.start(10.0);
    const std::vector<Shape> shapes = f.draw(Phase::HowTo, 10.3);
    std::vector<Shape> bars;
    for (const Shape& s : shapes)
        if (s.is("hud_solid") && sameColour(s, {0.42f, 0.30f, 0.16f, 1.0f}))
            bars.push_back(s);
    ASSERT_EQ(bars.size(), 2u);
    for (const Shape& b : bars) {
        EXPECT_NEAR(b.x0, 0.0f, 1e-3f);
        EXPECT_NEAR(b.x1, f.W(), 1e-3f);
        EXPECT_NEAR(b.h(), 10.0f, 1e-3f);
    }
    EXPECT_NEAR(bars[0].y0, 0.0f, 1e-3f);
    EXPECT_NEAR(bars[1].y1, f.H(), 1e-3f);
}

TEST(Tevak4Screens, EveryQuizLineIsCentredOnThePanelAtAnyWidth)
{
    // The two widths take both sides of the panel's size rule. At a HUD width of 1280 the panel is
    // capped at 640 and starts at x 320; at 700 it shrinks to 580 and starts at x 60. At a height
    // of 720 its top is (720 - 380) / 2 = 170 in both cases.
    for (const int fbW : {1280, 700}) {
        SchoolFrame f;
        f.g.debugBeginRun(100.0);
        f.g.questions[0] = {"3 + 4", 7, false};
        f.g.answerText = "7";
        f.g.wrongAnswers = 1;
        const std::vector<Shape> shapes = f.draw(Phase::Quiz, 100.2, fbW);
        const float W = f.W(), H = f.H();
        const float g = std::min(W - 120.0f, 640.0f);
        const float c = (W - g) / 2, e = (H - 380) / 2;

        const Shape* panel = nullptr;
        for (const Shape& s : shapes)
            if (s.is("hud_solid") && sameColour(s, {0.045f, 0.10f, 0.085f, 0.98f}))
                panel = &s;
        ASSERT_NE(panel, nullptr) << fbW;
        EXPECT_NEAR(panel->x0, c, 1e-3f) << fbW;
        EXPECT_NEAR(panel->y0, e, 1e-3f) << fbW;
        EXPECT_NEAR(panel->w(), g, 1e-3f) << fbW;

        // The quiz draws last: its texts are those after its panel.
        int lines = 0;
        // Turns true at the panel and stays true. The panel is found by address, which works
        // because both loops walk the same vector by reference; texts drawn earlier in the frame,
        // such as the heads-up layer's, are not counted as quiz lines.
        bool after = false;
        for (const Shape& s : shapes) {
            after = after || &s == panel;
            if (!after || !s.is("hud_text"))
                continue;
            EXPECT_NEAR(midX(s), c + g / 2, 3.0f) << fbW << " line " << lines;
            EXPECT_GE(s.x0, c) << fbW << " line " << lines;
            ++lines;
        }
        EXPECT_EQ(lines, 6) << "title, status, question, answer, hint, wrong answers";
    }
}

TEST(Tevak4Screens, TheReportCardIsCentredUnderItsHeading)
{
    SchoolFrame f;
    f.g.debugBeginRun(100.0);
    f.g.escapeTime = 75.2;
    f.g.wrongAnswers = 12;
    f.g.detentions = 3;
    f.g.phaseStart = 100.0;
    const std::vector<Shape> shapes = f.draw(Phase::Won, 101.0);
    const float W = f.W(), T = 0.42f * f.H();
    int lines = 0;
    for (const Shape& s : shapes)
        if (s.is("hud_text")) {
            EXPECT_NEAR(midX(s), W / 2, 3.0f) << "line " << lines;
            ++lines;
        }
    EXPECT_EQ(lines, 7);
    int faces = 0;
    for (const Shape& s : shapes)
        if (s.is("hud_image")) {
            // Left edge 60 short of the middle and width 120 put the face on the same centre line
            // as the text. At a height of 720, T is 302.4 and the face's top is at 452.4.
            EXPECT_NEAR(s.x0, W / 2 - 60.0f, 1e-3f);
            EXPECT_NEAR(s.y0, T + 150.0f, 1e-3f);
            EXPECT_NEAR(s.w(), 120.0f, 1e-3f);
            ++faces;
        }
    EXPECT_EQ(faces, 1);
}

// The overlays show sheet pictures as painted; only the view's walls and
// billboards are shaded.
TEST(Tevak4Screens, OverlayPicturesAreDrawnUntinted)
{
    SchoolFrame f;
    f.g.debugBeginRun(100.0);
    f.g.slots[0] = Tevak4Game::ItemKind::EnergyBar;
    f.g.slots[1] = Tevak4Game::ItemKind::FizzCan;
    f.g.slots[2] = Tevak4Game::ItemKind::LuckyCoin;
    f.g.phaseStart = 100.0;
    // Expected picture counts with all three item slots filled. An exact count is needed beside
    // the tint check, because a picture that vanished would otherwise pass unnoticed.
    const struct {
        Phase phase;
        int pictures;
    } rows[] = {{Phase::Title, 2}, {Phase::Playing, 4}, {Phase::Quiz, 5}, {Phase::JumpRope, 5}, {Phase::Won, 1}};
    for (const auto& r : rows) {
        const std::vector<Shape> shapes = f.draw(r.phase, 101.0);
        // Past the world: the HUD layer opens with the notebook panel; the screens have no world.
        size_t from = 0;
        // Finds the notebook panel by its corner at (14, 12) and its width of 176. Title and
        // report card have no such panel, so the start stays 0 and the whole frame is checked. In
        // the other phases the shaded world strips come before it and must be skipped, or they
        // would fail the white test below.
        for (size_t i = 0; i < shapes.size(); ++i)
            if (shapes[i].is("hud_solid") && std::fabs(shapes[i].x0 - 14.0f) < 1e-3f &&
                std::fabs(shapes[i].y0 - 12.0f) < 1e-3f && std::fabs(shapes[i].w() - 176.0f) < 1e-3f) {
                from = i;
                break;
            }
        int pictures = 0;
        for (size_t i = from; i < shapes.size(); ++i)
            if (shapes[i].is("hud_image")) {
                // White at full alpha is the neutral tint: a picture multiplied by it keeps its
                // painted colours.
                EXPECT_TRUE(sameColour(shapes[i], {1, 1, 1, 1}))
                    << "phase " << static_cast<int>(r.phase) << " picture " << pictures << " at " << shapes[i].x0
                    << "," << shapes[i].y0;
                ++pictures;
            }
        EXPECT_EQ(pictures, r.pictures) << "phase " << static_cast<int>(r.phase);
    }
}

TEST(Tevak4Screens, EachBillboardShowsItsOwnSheetPicture)
{
    using Kind = Tevak4Game::ItemKind;
    // Three cells in front of the eye, at (13.5, 24.5). The bully and the notebook are placed by
    // whole cell instead; floor gives cell (13, 24), whose centre is this same point.
    const glm::vec2 ahead = HallwayView::kHallway + glm::vec2(3.0f, 0.0f);
    // Sheet rectangles as left, top, right, bottom. The figures are 64 by 128 and stand side by
    // side in rows 64 to 192; the items below are 32 by 32 in rows 192 to 224, so small(3) is {96,
    // 192, 128, 224}.
    const glm::vec4 big[8] = {{0, 64, 64, 192},    {64, 64, 128, 192},  {128, 64, 192, 192}, {192, 64, 256, 192},
                              {256, 64, 320, 192}, {320, 64, 384, 192}, {384, 64, 448, 192}, {448, 64, 512, 192}};
    auto small = [](int k) { return glm::vec4(32.0f * k, 192, 32.0f * k + 32, 224); };
    struct Row {
        const char* who;
        // A plain function pointer, which the lambdas in the table convert to because they capture
        // nothing. Whatever a row needs must come in through the two parameters.
        void (*place)(Tevak4Game&, glm::vec2);
        glm::vec4 cell;
    };
    const Row rows[] = {
        {"teacher", [](Tevak4Game& g, glm::vec2 p) { g.teacherPos = p; }, big[0]},
        {"teacher slapping",
         [](Tevak4Game& g, glm::vec2 p) {
             g.teacherPos = p;
             // A slap a tenth of a second before the game clock is recent enough to bring up the
             // second teacher picture; the row above leaves the slap time alone and gets the
             // first.
             g.teacherSlapTime = g.clock - 0.1;
         },
         big[1]},
        {"principal", [](Tevak4Game& g, glm::vec2 p) { g.principalPos = p; }, big[2]},
        {"skipsy", [](Tevak4Game& g, glm::vec2 p) { g.skipsyPos = p; }, big[3]},
        {"sweeper",
         [](Tevak4Game& g, glm::vec2 p) {
             g.sweeperPos = p;
             // The view set the sweep's end to -1, already past, so this row moves it ahead of the
             // clock along with placing the sweeper.
             g.sweepUntil = g.clock + 1.0;
         },
         big[4]},
        {"hug robot", [](Tevak4Game& g, glm::vec2 p) { g.hugbotPos = p; }, big[5]},
        {"bully",
         [](Tevak4Game& g, glm::vec2 p) {
             g.bullyPresent = true;
             g.bullyCell = glm::ivec2(glm::floor(p));
         },
         big[6]},
        {"watcher", [](Tevak4Game& g, glm::vec2 p) { g.socksPos = p; }, big[7]},
        {"notebook",
         [](Tevak4Game& g, glm::vec2 p) {
             g.notebookCells[3] = glm::ivec2(glm::floor(p));
             g.notebookTaken[3] = false;
         },
         small(0)},
        {"energy bar", [](Tevak4Game& g, glm::vec2 p) { g.items.push_back({p, Kind::EnergyBar, false}); },
         small(1)},
        {"fizz can", [](Tevak4Game& g, glm::vec2 p) { g.items.push_back({p, Kind::FizzCan, false}); }, small(2)},
        {"scissors", [](Tevak4Game& g, glm::vec2 p) { g.items.push_back({p, Kind::SafetyScissors, false}); },
         small(3)},
        {"lucky coin", [](Tevak4Game& g, glm::vec2 p) { g.items.push_back({p, Kind::LuckyCoin, false}); },
         small(4)},
        {"soda jet",
         [](Tevak4Game& g, glm::vec2 p) {
             g.jetActive = true;
             g.jetPos = p;
         },
         small(5)},
    };
    for (const Row& r : rows) {
        // A new view for each row, so a figure placed by one row cannot appear in the next and
        // widen its rectangle.
        HallwayView v;
        r.place(v.g, ahead);
        // The sheet's own pictures: the watcher's photo, when the build made one, stays out.
        v.draw(Phase::Playing, 101.0);
        // Cleared only after a first frame, because that frame is where the photo gets loaded and
        // the flag set. Clearing it earlier would be undone by the very draw that is measured; the
        // second draw finds the pictures already made and falls back to the sheet.
        v.g.petLoaded = false;
        const std::vector<Shape> shapes = v.draw(Phase::Playing, 101.0);
        // One view column covers two HUD units, with at least 120 columns, and each strip is half
        // a unit wider than its column so that neighbours overlap. At a width of 1280 that is 640
        // columns of 2, drawn 2.5 wide.
        const float stripW = v.W() / std::max(120.0f, std::floor(v.W() * 0.5f)) + 0.5f;
        int strips = 0;
        const glm::vec4 src = HallwayView::billboardSource(shapes, stripW, &strips);
        // Guards the four edge checks below against passing on a sliver: a figure three cells away
        // must cover more than ten columns.
        EXPECT_GT(strips, 10) << r.who;
        EXPECT_NEAR(src.x, r.cell.x, 0.01f) << r.who;
        EXPECT_NEAR(src.z, r.cell.z, 0.01f) << r.who;
        // Strips are cut a quarter pixel short at top and bottom but run the full width. The
        // teacher's cell therefore reads as rows 64.25 to 191.75 and columns 0 to 64.
        EXPECT_NEAR(src.y, r.cell.y + 0.25f, 0.01f) << r.who;
        EXPECT_NEAR(src.w, r.cell.w - 0.25f, 0.01f) << r.who;
    }

    // The rope panel shows Skipsy herself, so the view leaves her out.
    HallwayView rope;
    // The same spot where the skipsy row above found her during play, so an empty result here is
    // due to the phase and not to the place.
    rope.g.skipsyPos = ahead;
    int strips = 0;
    const float stripW = rope.W() / std::floor(rope.W() * 0.5f) + 0.5f;
    HallwayView::billboardSource(rope.draw(Phase::JumpRope, 101.0), stripW, &strips);
    EXPECT_EQ(strips, 0);
}

// A billboard shows in a column only while it stands more than 0.05 cells in
// front of that column's wall.
TEST(Tevak4Screens, ABillboardShowsOnlyClearOfTheWallBehindIt)
{
    // In the classroom at row 5, looking along +x, every middle column meets
    // the chalkboard's face at x = 9. A billboard's depth is its offset along
    // x: pick a standpoint where the depth 0.05 short of the wall is a place too.
    const float wallX = 9.0f;
    float eye = 0.0f, edge = 0.0f;
    // Tries eyes at 4 + k/64, which floats hold exactly, until adding the depth and subtracting
    // the eye again returns the depth bit for bit. Without that, rounding could push the case
    // placed exactly on the margin to either side of the limit. For k = 1 the eye is 4.015625 and
    // the depth about 4.934. The search stops at the first hit, and an eye still at 0 means none
    // was found.
    for (int k = 1; k < 60 && eye == 0.0f; ++k) {
        const float e = 4.0f + static_cast<float>(k) / 64.0f;
        const float m = (wallX - e) - 0.05f;
        if ((e + m) - e == m) {
            eye = e;
            edge = m;
        }
    }
    ASSERT_NE(eye, 0.0f);
    const float margin = eye + edge;
    // The second and third rows are neighbouring floats just below x = 8.95, about a millionth of
    // a cell apart. Together they pin the comparison as strict: one step in front of the margin
    // shows, the margin itself does not.
    const struct {
        const char* where;
        float x;
        bool shown;
    } rows[] = {
        {"well in front", eye + 1.5f, true},
        {"just inside the margin", std::nextafter(margin, 0.0f), true},
        {"exactly on the margin", margin, false},
        {"inside the margin", wallX - 0.04f, false},
        {"behind the wall", wallX + 0.5f, false},
    };
    for (const auto& r : rows) {
        // Eye and principal share y = 5.5, so the offset along x is the whole depth and the rows
        // differ in nothing else.
        HallwayView v({eye, 5.5f});
        v.g.principalPos = {r.x, 5.5f};
        const std::vector<Shape> shapes = v.draw(Phase::Playing, 101.0);
        const float stripW = v.W() / std::floor(v.W() * 0.5f) + 0.5f;
        int strips = 0;
        HallwayView::billboardSource(shapes, stripW, &strips);
        EXPECT_EQ(strips > 0, r.shown) << r.where << " (" << strips << " strips)";
    }
}

// One drawn shape as a line: pipeline, box, colour and, for a picture, its
// sheet rectangle in pixels.
std::string shapeLine(const Shape& s)
{
    // Positions are rounded to two decimals and colours to three, so most float noise stays out of
    // the record while a visible shift changes a row.
    char line[256];
    int n = std::snprintf(line, sizeof line, "%s %.2f %.2f %.2f %.2f rgba %.3f %.3f %.3f %.3f", s.pipeline.c_str(),
                          s.x0, s.y0, s.x1, s.y1, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
    if (s.is("hud_image") && s.uvs.size() >= 4) {
        float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
        for (size_t i = 0; i + 1 < s.uvs.size(); i += 2) {
            u0 = std::min(u0, s.uvs[i]);
            u1 = std::max(u1, s.uvs[i]);
            v0 = std::min(v0, s.uvs[i + 1]);
            v1 = std::max(v1, s.uvs[i + 1]);
        }
        // n is the length of the first part, so the sheet rectangle is written from its closing
        // zero onward and the two read as one line.
        std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " sheet %.2f %.2f %.2f %.2f",
                      u0 * Tevak4Game::kSheetW, v0 * Tevak4Game::kSheetH, u1 * Tevak4Game::kSheetW,
                      v1 * Tevak4Game::kSheetH);
    }
    return line;
}

// Everything the screens and the heads-up layer draw at one moment, each
// shape a row, so that a moved box, a changed colour or a lost shape shows as
// the rows it moved. The world view under the overlays is left out (the
// billboard tests cover it).
TEST(Tevak4Screens, EveryOverlayDrawsAsRecorded)
{
    // One state feeds all seven screens, so it fills fields that only some of them read. Seven
    // notebooks bring in the alarm frame, slot 1 is left as the run began it, and question 2 is
    // the current one.
    SchoolFrame f;
    f.g.debugBeginRun(100.0);
    f.g.notebookCount = 7;
    f.g.stamina = 40.0f;
    f.g.slots[0] = Tevak4Game::ItemKind::EnergyBar;
    f.g.slots[2] = Tevak4Game::ItemKind::SafetyScissors;
    f.g.selectedSlot = 2;
    f.g.detentionUntil = f.g.clock + 3.2;
    f.g.speaker = "MR. HUE";
    f.g.message = "I HEAR WALKING. LOUDLY.";
    f.g.messageUntil = f.g.clock + 5.0;
    f.g.questions[1] = {"7 - 2", 5, false};
    f.g.questions[2] = {"9 + 4 - 6 x 2", 0, true};
    f.g.questionIndex = 2;
    f.g.answerText = "12";
    f.g.wrongAnswers = 2;
    f.g.detentions = 1;
    // A tenth of a second before the frame time of 102.0, as is the last jump below. The frame
    // time is fixed, so anything drawn from the time since then comes out the same on each run.
    f.g.lastAnswerTime = 101.9;
    f.g.jumps = 3;
    f.g.ropeStart = f.g.clock - 0.5;
    f.g.lastJumpTime = 101.9;
    f.g.escapeTime = 75.2;
    f.g.phaseStart = 100.0;
    f.g.prizePending = true;
    f.g.menuIndex = 1;
    std::string text;
    const struct {
        const char* name;
        Phase phase;
    } screens[] = {{"title", Phase::Title},       {"rules", Phase::HowTo},        {"heads-up", Phase::Playing},
                   {"quiz", Phase::Quiz},         {"rope", Phase::JumpRope},      {"caught", Phase::GameOver},
                   {"report card", Phase::Won}};
    for (const auto& sc : screens) {
        const std::vector<Shape> shapes = f.draw(sc.phase, 102.0);
        // Over the world: from the heads-up layer's alarm frame or panel, or the veil of the caught screen.
        size_t from = 0;
        // Looks for the first shape that belongs to the overlay and keeps its index. The three
        // screens without a world skip the search through the loop condition and are recorded from
        // shape 0.
        for (size_t i = 0; i < shapes.size() && sc.phase != Phase::Title && sc.phase != Phase::HowTo &&
                           sc.phase != Phase::Won;
             ++i) {
            const Shape& s = shapes[i];
            const bool panel = s.is("hud_solid") && std::fabs(s.x0 - 14.0f) < 1e-3f && std::fabs(s.y0 - 12.0f) < 1e-3f &&
                               std::fabs(s.w() - 176.0f) < 1e-3f;
            // A black rectangle over the full HUD. Only its red, green and blue are compared, so
            // the veil is found however transparent it is.
            const bool veil = s.is("hud_solid") && s.x0 == 0.0f && s.y0 == 0.0f && std::fabs(s.x1 - f.W()) < 1e-3f &&
                              std::fabs(s.y1 - f.H()) < 1e-3f && glm::vec3(s.colour) == glm::vec3(0.0f);
            const bool alarm = s.is("hud_solid") && s.x0 == 0.0f && s.y0 == 0.0f && std::fabs(s.y1 - 26.0f) < 1e-3f &&
                               std::fabs(s.colour.r - 0.7f) < 1e-4f;
            if (panel || veil || alarm) {
                from = i;
                break;
            }
        }
        // The world is drawn first, so a marker that was found has an index above 0. Still being
        // at 0 means no marker matched, and the world's strips would flood the record.
        EXPECT_TRUE(from > 0 || sc.phase == Phase::Title || sc.phase == Phase::HowTo || sc.phase == Phase::Won)
            << sc.name;
        // Rows are numbered from the overlay's first shape, so a change in how many strips the
        // world needs does not renumber them.
        for (size_t i = from; i < shapes.size(); ++i)
            text += std::string(sc.name) + " " + std::to_string(i - from) + ": " + shapeLine(shapes[i]) + "\n";
    }
    testsupport::expectMatchesRecord("tevak4_screens", text);
}

// The fundamental between 300 and 900 Hz: the shortest lag whose
// self-similarity comes within 5 % of the best.
double pitchOf(const std::vector<int16_t>& stereo)
{
    // Samples come interleaved in left and right pairs, so n counts pairs and the sums below read
    // only the left channel.
    const size_t n = stereo.size() / 2;
    std::vector<double> score;
    // Lags in samples: 44100 / 900 = 49 and 44100 / 300 = 147, 99 candidates in all.
    const int lo = 44100 / 900, hi = 44100 / 300;
    for (int lag = lo; lag <= hi; ++lag) {
        double c = 0.0;
        for (size_t i = 0; i + static_cast<size_t>(lag) < n; ++i)
            c += static_cast<double>(stereo[2 * i]) * stereo[2 * (i + static_cast<size_t>(lag))];
        score.push_back(c);
    }
    const double best = *std::max_element(score.begin(), score.end());
    // A steady tone matches itself almost as well after two periods as after one. For 783.99 Hz
    // the period is about 56 samples and the double, about 112, is also in range, so taking the
    // first good lag avoids reporting an octave too low. A lag of 84 gives 525 Hz for the 523.25
    // Hz note. Silence scores 0 at every lag and would come out as 900 Hz, which is why the caller
    // checks the energy first.
    for (size_t i = 0; i < score.size(); ++i)
        if (score[i] >= 0.95 * best)
            return 44100.0 / static_cast<double>(lo + static_cast<int>(i));
    return 0.0;
}

TEST(Tevak4Screens, TheTitleAndRulesPlayTheMelodyAndPlayDoesNot)
{
    audiotest::ScratchDir sounds;
    // The expected fundamentals in playing order. The title is followed through all nine, the
    // rules page through the first three.
    const double melody[] = {523.25, 659.25, 783.99, 659.25, 523.25, 392.0, 523.25, 659.25, 523.25};
    const struct {
        Phase phase;
        int notes;
    } rows[] = {{Phase::Title, 9}, {Phase::HowTo, 3}, {Phase::Playing, 0}, {Phase::Won, 0}};
    for (const auto& r : rows) {
        AudioManager audio;
        audio.initOffline(sounds.path.string(), false);
        Input in;
        Tevak4Game g;
        if (r.phase == Phase::Title || r.phase == Phase::HowTo)
            g.start(10.0);
        else
            g.debugBeginRun(10.0);
        g.curPhase = r.phase;
        double now = 10.4;
        // Silent phases have no notes to count but still run three steps, so a melody that started
        // late would be noticed.
        const int steps = r.notes > 0 ? r.notes : 3;
        // The game clock advances 0.42 s a step and the mixer is asked for 18522 frames, which is
        // 0.42 x 44100. Keeping the two equal puts the start of each window where the next note
        // begins; a mismatch would add up over nine steps. The first 11025 frames, a quarter of a
        // second, are the part that is measured.
        for (int n = 0; n < steps; ++n, now += 0.42) {
            g.update(in, audio, now, 0.016f);
            // One note's window, shorter than a note, then the rest of the step.
            std::vector<int16_t> note(2 * 11025), rest(2 * (18522 - 11025));
            audio.mix(note.data(), 11025);
            audio.mix(rest.data(), 18522 - 11025);
            double energy = 0.0;
            for (const int16_t s : note)
                energy += static_cast<double>(s) * s;
            if (r.notes == 0) {
                EXPECT_EQ(energy, 0.0) << "phase " << static_cast<int>(r.phase) << " step " << n;
                continue;
            }
            ASSERT_GT(energy, 0.0) << "phase " << static_cast<int>(r.phase) << " note " << n;
            // Six percent allows for whole-sample lags yet separates the notes: 659.25 may be off
            // by about 40 Hz, while its neighbours in the tune are more than 120 away.
            EXPECT_NEAR(pitchOf(note), melody[n], 0.06 * melody[n])
                << "phase " << static_cast<int>(r.phase) << " note " << n;
        }
        // Confirms that the updates left the phase alone, so what was heard belongs to the phase
        // named in the row.
        EXPECT_EQ(g.phase(), r.phase);
    }
}

} // namespace
