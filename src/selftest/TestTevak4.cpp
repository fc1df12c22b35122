/*
 * Tests the school mini-game from its static helpers up to whole runs. Map, rules, grid movement
 * and sprite sheet are checked without a game object, so faults there show up before they can blur
 * the runs. schoolRunChecks then drives two separate games with an idle Input and a clock advanced
 * by hand. testTevak4Gate is the way in and can skip the suite through an environment variable.
 */
#include "audio/AudioManager.h"
#include "input/Input.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "ui/school/Tevak4Game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tevak2 {
namespace {

using SchoolGame = Tevak4Game;

// Share of the pixels in a rectangle whose alpha is above 8, from 0 to 1. x1 and y1 are exclusive,
// and the rectangle must be non-empty and lie inside the sheet.
double opaqueFrac(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += px[(static_cast<size_t>(y) * SchoolGame::kSheetW + static_cast<size_t>(x)) * 4 + 3] > 8 ? 1 : 0;
    return static_cast<double>(n) / static_cast<double>((x1 - x0) * (y1 - y0));
}

void schoolMapChecks()
{
    CHECK(SchoolGame::mapRowsValid());
    // Gathers the whole border into one flag, so a broken rim gives one failed check and not one
    // for each cell.
    bool rim = true;
    for (int x = 0; x < SchoolGame::kMapW; ++x)
        rim = rim && SchoolGame::wallGlyph(SchoolGame::mapCell(x, 0)) &&
              SchoolGame::wallGlyph(SchoolGame::mapCell(x, SchoolGame::kMapH - 1));
    for (int y = 0; y < SchoolGame::kMapH; ++y)
        rim = rim && SchoolGame::wallGlyph(SchoolGame::mapCell(0, y)) &&
              SchoolGame::wallGlyph(SchoolGame::mapCell(SchoolGame::kMapW - 1, y));
    CHECK(rim);

    // Exact counts for the glyphs the map must hold. Notebooks and exits follow the game's
    // constants, but the rest are literal, so adding or removing one on the map means changing its
    // number here.
    const struct {
        char glyph;
        int count;
    } census[] = {{'n', SchoolGame::kNotebooks}, {'X', SchoolGame::kExits}, {'p', 1}, {'t', 1}, {'h', 1}, {'s', 1},
                  {'b', 1}, {'k', 1}, {'w', 1}, {'J', 1}, {'c', 1}, {'q', 2}, {'u', 3}, {'G', 2}, {'V', 2},
                  {'Z', 1}, {'e', 3}, {'o', 2}, {'D', 10}};
    for (const auto& row : census)
        CHECK(SchoolGame::countGlyph(row.glyph) == row.count);

    // A negative distance means that no path exists. Every copy of each listed glyph must be
    // reachable from the spawn, so a single walled-off notebook fails the check.
    const glm::ivec2 spawn = SchoolGame::findGlyph('p', 0);
    bool reached = true;
    for (const char g : std::string("thsbkwJeocqnu"))
        for (int i = 0, n = SchoolGame::countGlyph(g); i < n; ++i)
            reached = reached && SchoolGame::bfsDistance(spawn, SchoolGame::findGlyph(g, i)) >= 0;
    CHECK(reached);

    // For X, V and Z it is a neighbour that must be reachable: at least one of the four adjacent
    // cells has to be open floor, neither D nor G, with a path from the spawn.
    bool faced = true;
    for (const char g : std::string("XVZ"))
        for (int i = 0, n = SchoolGame::countGlyph(g); i < n; ++i) {
            const glm::ivec2 c = SchoolGame::findGlyph(g, i);
            bool any = false;
            for (const glm::ivec2 d : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
                const char m = SchoolGame::mapCell(c.x + d.x, c.y + d.y);
                any = any || (!SchoolGame::wallGlyph(m) && m != 'D' && m != 'G' &&
                              SchoolGame::bfsDistance(spawn, c + d) >= 0);
            }
            faced = faced && any;
        }
    CHECK(faced);

    glm::ivec2 c = SchoolGame::findGlyph('t', 0);
    int steps = 0;
    bool shrinking = true;
    // Follows bfsStep from the t cell to the spawn. Each step must bring the distance down, and
    // the cap of 200 ends the loop if a step were to stand still or circle.
    while (c != spawn && steps < 200) {
        const int before = SchoolGame::bfsDistance(c, spawn);
        c = SchoolGame::bfsStep(c, spawn);
        shrinking = shrinking && SchoolGame::bfsDistance(c, spawn) < before;
        ++steps;
    }
    CHECK(shrinking);
    CHECK(c == spawn);
    CHECK(steps >= 1 && steps <= 199);
}

void schoolRuleChecks()
{
    bool paced = true;
    // Neighbouring values may be equal, since the interval levels off near 0.46 s at high anger
    // after starting near 1.92 s.
    for (int a = 0; a < 30; ++a)
        paced = paced && SchoolGame::stepInterval(a + 1) <= SchoolGame::stepInterval(a);
    CHECK(paced);
    CHECK(SchoolGame::stepInterval(0) >= 1.91f && SchoolGame::stepInterval(0) <= 1.93f);
    CHECK(SchoolGame::stepInterval(40) >= 0.45f && SchoolGame::stepInterval(40) <= 0.47f);
    CHECK(SchoolGame::angerOf(3, 1, 0) > SchoolGame::angerOf(3, 0, 0));
    CHECK(SchoolGame::angerOf(3, 0, 1) > SchoolGame::angerOf(3, 0, 0));
    // The seventh step of the first argument must add more than 1, a sharper rise than a plain
    // count would give.
    CHECK(SchoolGame::angerOf(7, 0, 0) > SchoolGame::angerOf(6, 0, 0) + 1);

    // A fixed seed keeps the run repeatable. k % 2 covers the first two problem positions, which
    // must be solvable when the last argument is 0.
    uint32_t rng = 12345u;
    bool sums = true;
    for (int k = 0; k < 60; ++k) {
        const SchoolGame::Problem p = SchoolGame::makeProblem(rng, k % 2, 0);
        int a = 0, b = 0;
        char op = 0;
        // Reads the sum back from the displayed text, so "7 - 3" must come with the answer 4. An
        // operator other than plus or minus is taken as a product, and a difference may not be
        // negative.
        const bool parsed = std::sscanf(p.text.c_str(), "%d %c %d", &a, &op, &b) == 3;
        const int want = op == '-' ? a - b : op == '+' ? a + b : a * b;
        sums = sums && !p.glitched && parsed && p.answer == want && !(op == '-' && p.answer < 0);
    }
    CHECK(sums);
    // The third problem stays readable while the last argument is 0 and is glitched from 1
    // upwards.
    CHECK(!SchoolGame::makeProblem(rng, 2, 0).glitched);
    CHECK(SchoolGame::makeProblem(rng, 2, 1).glitched);
    CHECK(SchoolGame::makeProblem(rng, 2, 5).glitched);
}

void schoolGridChecks()
{
    // The first push has a clear way and covers all 6 cells. The other two ask for 10 but stop at
    // the last free cell, after 4 and 5 cells.
    CHECK(SchoolGame::pushAlong({5, 13}, {1, 0}, 6) == glm::ivec2(11, 13));
    CHECK(SchoolGame::pushAlong({5, 13}, {-1, 0}, 10) == glm::ivec2(1, 13));
    CHECK(SchoolGame::pushAlong({17, 20}, {0, 1}, 10) == glm::ivec2(17, 25));

    CHECK(SchoolGame::losClear({17.5f, 24.5f}, {17.5f, 14.5f}, false));
    CHECK(!SchoolGame::losClear({5.5f, 13.5f}, {5.5f, 17.5f}, false));
    // Same line twice, crossing row 15 at x 28: it is blocked with the flag off and clear with it
    // on.
    CHECK(!SchoolGame::losClear({28.5f, 14.7f}, {28.5f, 16.3f}, false));
    CHECK(SchoolGame::losClear({28.5f, 14.7f}, {28.5f, 16.3f}, true));

    char bump = 0;
    glm::ivec2 bumpCell{-1, -1};
    const std::vector<glm::ivec2> none;
    // A blocked move is dropped entirely: x stays at 1.5 and isn't moved up to where the 0.27
    // radius would touch the wall.
    glm::vec2 p = SchoolGame::slideMove({1.5f, 1.5f}, {-1, 0}, 0.27f, none, &bump, &bumpCell);
    CHECK(std::fabs(p.x - 1.5f) < 0.00001f && bump == '#');
    // bump still holds '#' from the call before, so a 0 here shows that a free move resets it.
    p = SchoolGame::slideMove({17.5f, 24.5f}, {0, -0.5f}, 0.27f, none, &bump, &bumpCell);
    CHECK(std::fabs(p.y - 24.0f) < 0.00001f && bump == 0);
    SchoolGame::slideMove({17.5f, 25.6f}, {0, 0.5f}, 0.27f, none, &bump, &bumpCell);
    CHECK(bump == 'X' && bumpCell == glm::ivec2(17, 26));
    const glm::ivec2 post = SchoolGame::findGlyph('u', 0);
    // The post blocks because it is passed in the list of solid cells. The move ends 0.2 short of
    // its edge, and the radius of 0.27 then reaches 0.07 into it.
    SchoolGame::slideMove({post.x + 0.5f, post.y - 0.6f}, {0, 0.4f}, 0.27f, {post}, &bump, &bumpCell);
    CHECK(bump != 0 && bumpCell == post);

    // One second costs 22 with the first flag on. With it off, 9 come back, or 18 when the second
    // flag is off too. Both ends are clamped: 5 - 22 gives 0 and 99 + 18 gives 100.
    CHECK(std::fabs(SchoolGame::staminaTick(100, true, true, 1.0f) - 78.0f) < 0.0001f);
    CHECK(SchoolGame::staminaTick(5, true, true, 1.0f) == 0.0f);
    CHECK(std::fabs(SchoolGame::staminaTick(50, false, true, 1.0f) - 59.0f) < 0.0001f);
    CHECK(std::fabs(SchoolGame::staminaTick(50, false, false, 1.0f) - 68.0f) < 0.0001f);
    CHECK(SchoolGame::staminaTick(99, false, false, 1.0f) == 100.0f);
}

void schoolSheetChecks()
{
    const std::vector<uint8_t> px = SchoolGame::buildSheetPixels();
    CHECK(px.size() == static_cast<size_t>(SchoolGame::kSheetW) * SchoolGame::kSheetH * 4);
    // Stops here on a wrong size, as the checks below index the buffer directly and could read
    // past its end.
    if (px.size() != static_cast<size_t>(SchoolGame::kSheetW) * SchoolGame::kSheetH * 4)
        return;
    CHECK(opaqueFrac(px, 0, 0, 64, 64) == 1.0);
    CHECK(opaqueFrac(px, 0, 64, 64, 192) > 0.20);
    CHECK(opaqueFrac(px, 448, 64, 512, 192) > 0.15);
    // The pixel at x 480, y 111, halfway across the picture tested just above, must be light in
    // all three channels.
    const uint8_t* face = &px[(111u * SchoolGame::kSheetW + 480u) * 4];
    CHECK(face[0] > 180 && face[1] > 160 && face[2] > 180);
    CHECK(opaqueFrac(px, 0, 192, 32, 224) > 0.10);
    CHECK(opaqueFrac(px, 960, 460, 1024, 512) == 0.0);
    // Looks for one strongly red, nearly opaque pixel in the area. Both loops end as soon as it is
    // found.
    bool red = false;
    for (int y = 224; y < 320 && !red; ++y)
        for (int x = 0; x < 340 && !red; ++x) {
            const uint8_t* q = &px[(static_cast<size_t>(y) * SchoolGame::kSheetW + static_cast<size_t>(x)) * 4];
            red = q[0] >= 191 && q[1] <= 89 && q[3] > 200;
        }
    CHECK(red);
}

void schoolRunChecks()
{
    SchoolGame g;
    SchoolGame g2;
    Input in;
    AudioManager audio;

    g.debugBeginRun(100.0);
    CHECK(g.open());
    CHECK(g.phase() == SchoolGame::Phase::Playing);
    CHECK(g.notebooks() == 0);
    CHECK(!g.teacherAwake());
    CHECK(std::fabs(g.playerPos.x - 17.5f) < 0.01f && std::fabs(g.playerPos.y - 24.5f) < 0.01f);

    // The teacher is put 0.1 from the player but isn't awake before the first notebook, so even
    // this close there is no catch.
    g.debugPlace(g.playerPos, -1.57f, g.playerPos + glm::vec2(0.1f, 0.0f));
    CHECK(g.update(in, audio, 100.016, 0.016f) == Tevak4Result::None);
    CHECK(g.phase() == SchoolGame::Phase::Playing);

    // Now the teacher starts four cells away in a straight line, and one notebook wakes it.
    g.debugPlace({17.5f, 24.5f}, -1.57f, {17.5f, 20.5f});
    g.debugGiveNotebooks(1);
    CHECK(g.teacherAwake());
    double t = 100.0;
    Tevak4Result r = Tevak4Result::None;
    // At most 1200 steps of 0.05 s, one minute of game time, for the teacher to reach a player who
    // stands still.
    for (int i = 0; i < 1200 && r != Tevak4Result::Caught; ++i) {
        t += 0.05;
        r = g.update(in, audio, t, 0.05f);
    }
    CHECK(r == Tevak4Result::Caught);
    CHECK(g.phase() == SchoolGame::Phase::GameOver);
    // Leaving takes two calls: the first returns false and goes from GameOver to the title, the
    // second returns true and closes the game.
    CHECK(!g.escape(t + 2.0));
    CHECK(g.open() && g.phase() == SchoolGame::Phase::Title);
    CHECK(g.escape(t + 3.0));
    CHECK(!g.open());

    g2.start(0.0, true, {1, 2, 3});
    CHECK(g2.open() && g2.hasAltar() && g2.altar() == glm::ivec3(1, 2, 3));
    // Reading the pending prize also clears it, so a prize can be collected just once.
    CHECK(g2.consumePrizePending());
    CHECK(!g2.consumePrizePending());
}

// The school mini-game without a window or an audio device.
void testTevak4()
{
    selftest::describe("tevak4 schoolhouse");
    schoolMapChecks();
    schoolRuleChecks();
    schoolGridChecks();
    schoolSheetChecks();
    schoolRunChecks();
}

} // namespace

void testTevak4Gate()
{
    // Offshoot suites can be left out of a run with TEVAK2_TEST_OFFSHOOTS=0 exactly.
    const char* v = std::getenv("TEVAK2_TEST_OFFSHOOTS");
    // getenv returns null when the variable is unset, so v is tested before strcmp reads it. An
    // empty value or "00" still runs the suite.
    if (v && std::strcmp(v, "0") == 0)
        return;
    testTevak4();
}

} // namespace tevak2
