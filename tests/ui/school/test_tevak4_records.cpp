// The school game written out whole: the map and its searches, every rule
// table over its whole range, runs played by a fixed pilot with the state of
// every character written every few frames, and the view drawn from spots
// across the floor.

#include "support/RecordedText.h"
#include "support/UiCapture.h"
#include "audio/AudioManager.h"
#include "input/Input.h"
#include "ui/school/Tevak4Game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

using Game = Tevak4Game;
using Phase = Tevak4Game::Phase;

// Two decimals keep tiny float differences out of the records, so a movement of less than about
// 0.005 may not show.
std::string v2(glm::vec2 v)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f,%.2f", v.x, v.y);
    return buf;
}

// The colon tells a cell apart from a position, which v2 writes with a comma.
std::string c2(glm::ivec2 c)
{
    return std::to_string(c.x) + ":" + std::to_string(c.y);
}

// Lists the cells that are not walls, row by row from the top. The tests pick samples from it by
// index, so another order or one more open cell changes which places they record.
std::vector<glm::ivec2> openCells()
{
    std::vector<glm::ivec2> out;
    for (int y = 0; y < Game::kMapH; ++y)
        for (int x = 0; x < Game::kMapW; ++x)
            if (!Game::wallGlyph(Game::mapCell(x, y)))
                out.push_back({x, y});
    return out;
}

TEST(Tevak4Records, TheMapAndItsSearches)
{
    std::string t = std::string("rows valid ") + (Game::mapRowsValid() ? "yes" : "no") + "\n";
    // Runs one cell past the map on each side, so the record also holds what mapCell gives for
    // coordinates outside it.
    for (int y = -1; y <= Game::kMapH; ++y) {
        std::string row;
        for (int x = -1; x <= Game::kMapW; ++x) {
            const char c = Game::mapCell(x, y);
            // A zero character would be unreadable in the record, so it is written as the digit 0.
            row += c == 0 ? '0' : c;
        }
        t += row + "\n";
    }
    std::string walls;
    for (char c = ' '; c <= '~'; ++c) {
        // Adds each printable character in turn, as itself if it is a wall and as a dot if not,
        // including characters that the map does not use.
        walls += Game::wallGlyph(c) ? c : '.';
        const int n = Game::countGlyph(c);
        if (n == 0)
            continue;
        t += std::string("glyph ") + c + " x" + std::to_string(n) + ":";
        // Asks for one index below and one above the valid ones, so the answer for a missing glyph
        // is recorded too.
        for (int i = -1; i <= n; ++i)
            t += " " + c2(Game::findGlyph(c, i));
        t += "\n";
    }
    t += "walls " + walls + "\n";
    const std::vector<glm::ivec2> open = openCells();
    // Five starting points: two marked spots, the first and last open cells, and one a third of
    // the way through the list.
    const glm::ivec2 from[] = {Game::findGlyph('P', 0), Game::findGlyph('T', 0), open.front(), open.back(),
                               open[open.size() / 3]};
    for (const glm::ivec2 s : from) {
        t += "from " + c2(s) + ":";
        // Each entry is the distance to a cell, then the first step of the way there. Every
        // seventh open cell is a goal.
        for (size_t i = 0; i < open.size(); i += 7)
            t += " " + std::to_string(Game::bfsDistance(s, open[i])) + ">" + c2(Game::bfsStep(s, open[i]));
        // The corner cell is asked for last, to record what the search gives for a goal that is a
        // wall.
        t += " wall " + std::to_string(Game::bfsDistance(s, {0, 0})) + ">" + c2(Game::bfsStep(s, {0, 0})) + "\n";
    }
    // Sight lines between spread cells, doors shut and open.
    for (size_t i = 0; i < open.size(); i += 23) {
        t += "sight " + c2(open[i]) + ":";
        for (size_t j = 0; j < open.size(); j += 31) {
            const glm::vec2 a = glm::vec2(open[i]) + 0.5f, b = glm::vec2(open[j]) + 0.5f;
            // B means the line is clear for both values of the last argument, s for false only, d
            // for true only, and a dot for neither. The 0.5 added above makes lines run between
            // cell centres.
            t += Game::losClear(a, b, false) ? (Game::losClear(a, b, true) ? "B" : "s") : (Game::losClear(a, b, true) ? "d" : ".");
        }
        t += "\n";
    }
    for (size_t i = 0; i < open.size(); i += 29) {
        t += "push " + c2(open[i]) + ":";
        // Four straight directions and a diagonal, each with push lengths from none at all to nine
        // cells, enough to meet walls from many cells.
        for (const glm::vec2 d : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1), glm::vec2(0.7f, 0.7f)})
            for (int n : {0, 1, 3, 9})
                t += " " + c2(Game::pushAlong(open[i], d, n));
        t += "\n";
    }
    testsupport::expectMatchesRecord("tevak4_map", t);
}

TEST(Tevak4Records, SlidingIntoWallsCornersAndBlockers)
{
    std::string t;
    const std::vector<glm::ivec2> open = openCells();
    for (size_t i = 0; i < open.size(); i += 13) {
        const glm::vec2 c = glm::vec2(open[i]) + 0.5f;
        t += "slide " + c2(open[i]) + ":";
        for (int a = 0; a < 8; ++a) {
            // Eight directions an eighth of a turn apart, each turned by a further 0.1 so that
            // none runs exactly along a wall.
            const float ang = 0.785398f * static_cast<float>(a) + 0.1f;
            const glm::vec2 d(std::cos(ang), std::sin(ang));
            char bump = 0;
            glm::ivec2 cell = Game::kNoCell;
            // The blocker is the neighbour towards larger x. Only even directions get it, so the
            // record has moves both with and without one.
            const std::vector<glm::ivec2> blocking{open[i] + glm::ivec2(1, 0)};
            // From the centre a cell's edge is 0.5 away, so a move of 0.8 aims beyond the cell in
            // each of the eight directions and has to be stopped or slid where the neighbour is
            // solid.
            const glm::vec2 p = Game::slideMove(c, d * 0.8f, 0.27f, a % 2 == 0 ? blocking : std::vector<glm::ivec2>{},
                                                &bump, &cell);
            // The hit cell is written only when bump was set. With nothing hit, the entry is just
            // the position reached.
            t += " " + v2(p) + (bump ? std::string(1, bump) + c2(cell) : "");
        }
        t += "\n";
    }
    testsupport::expectMatchesRecord("tevak4_slides", t);
}

TEST(Tevak4Records, EveryRuleTableOverItsRange)
{
    std::string t;
    // Goes one past the seven notebooks of a run. On each row the exits change fastest, so there
    // are five values for each count of wrong answers.
    for (int n = 0; n <= 8; ++n) {
        t += "anger notebooks " + std::to_string(n) + ":";
        for (int wrong = 0; wrong <= 3; ++wrong)
            for (int exits = 0; exits <= 4; ++exits)
                t += " " + std::to_string(Game::angerOf(n, wrong, exits));
        t += "\n";
    }
    // Starts below zero and goes well up, to show how the interval behaves outside the usual anger
    // values.
    for (int a = -1; a <= 20; ++a) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "interval %d %.4f\n", a, Game::stepInterval(a));
        t += buf;
    }
    // Includes values below 0 and above 100, and pairs close together at 25 and 100, where a limit
    // in the rule would show.
    for (float s : {-5.0f, 0.0f, 0.1f, 24.9f, 25.0f, 50.0f, 99.9f, 100.0f, 120.0f})
        for (int mode = 0; mode < 4; ++mode)
            for (float dt : {0.016f, 0.5f}) {
                char buf[64];
                // The low bit of mode is running and the next one moving: 1 is running without
                // moving, 2 is walking and 3 is both.
                std::snprintf(buf, sizeof buf, "stamina %.1f run %d move %d dt %.3f: %.4f\n", s, mode & 1, mode >> 1, dt,
                              Game::staminaTick(s, mode & 1, mode >> 1, dt));
                t += buf;
            }
    for (int d = 0; d <= 4; ++d) {
        t += "grade detentions " + std::to_string(d) + ":";
        for (int w = 0; w <= 8; ++w)
            t += std::string(" ") + Game::grade(d, w);
        t += "\n";
    }
    for (int k = 0; k <= 5; ++k)
        t += "item " + std::to_string(k) + " " + Game::itemName(static_cast<Game::ItemKind>(k)) + "\n";
    for (uint32_t seed : {1u, 77667598u, 0xDEADBEEFu}) {
        // One generator state goes through all the draws and then all the problems of a seed. A
        // single extra or missing draw therefore changes every line after it for that seed.
        uint32_t s = seed;
        t += "rand " + std::to_string(seed) + ":";
        for (int i = 0; i < 6; ++i)
            t += " " + std::to_string(Game::nextRand(s));
        t += "\n";
        for (int done = 0; done <= 7; ++done)
            for (int i = 0; i < 3; ++i) {
                // Eight notebook counts with three questions each make 24 problems a seed. The
                // quotes around the text make stray spaces visible.
                const Game::Problem q = Game::makeProblem(s, i, done);
                t += "problem " + std::to_string(done) + "/" + std::to_string(i) + " '" + q.text + "' = " +
                     std::to_string(q.answer) + (q.glitched ? " glitched" : "") + "\n";
            }
    }
    testsupport::expectMatchesRecord("tevak4_rules", t);
}

// A run played by a fixed pilot: it walks the shortest way to each notebook
// in turn and then to each exit, answers the quizzes (one wrong in three),
// jumps the rope on the beat, runs in bursts, uses and buys items, and after
// a catch or an escape starts again from the title. The third run keeps the
// teacher and the bully away and walks, so it collects every notebook and
// meets the exits.
struct Pilot {
    Game g;
    Input in;
    AudioManager audio;
    double now = 100.0;
    // Counts the steps taken. The pilot times its key presses by remainders of this number, so the
    // same run always presses the same keys.
    int frame = 0;
    bool holdTeacher = false; // the teacher and the bully kept away and no running, so the run reaches the exits
    std::string log;

    void press(int key) { in.keyNow[static_cast<size_t>(key)] = 1; }
    // Advances one frame with the input that drive has set, then clears keys and buttons for the
    // next one.
    void step(float dt)
    {
        now += dt;
        // Written again before each update, because the update may move the teacher or bring the
        // bully back.
        if (holdTeacher) {
            g.teacherPos = glm::vec2(1.5f, 1.5f);
            g.bullyPresent = false;
        }
        const Tevak4Result r = g.update(in, audio, now, dt);
        if (r != Tevak4Result::None)
            log += "frame " + std::to_string(frame) + " result " + std::to_string(static_cast<int>(r)) + "\n";
        // Keys must be copied before they are cleared, so that the next frame can tell a new press
        // from a held key.
        in.keyPrev = in.keyNow;
        in.keyNow.fill(0);
        in.mousePrev = in.mouseNow;
        in.mouseNow.fill(0);
        // Counted after the update, so a result is logged under the number drive used, while a row
        // written after the same step shows the next number.
        ++frame;
    }
    // Picks the first notebook in index order that is not taken, not the nearest one, and after
    // the last of them the first exit still open. With every exit closed it falls back to exit 0.
    glm::ivec2 goal() const
    {
        for (int i = 0; i < Game::kNotebooks; ++i)
            if (!g.notebookTaken[i])
                return g.notebookCells[i];
        for (int k = 0; k < Game::kExits; ++k)
            if (!g.exitClosed[k])
                return g.exitCells[k];
        return g.exitCells[0];
    }
    // Sets the input for the coming frame from the current phase, so it has to run before step.
    void drive(float dt)
    {
        switch (g.phase()) {
        case Phase::Title:
            // The frames left empty in between make each press a new one.
            if (frame % 4 == 0)
                press(257);
            break;
        case Phase::Quiz:
            // Nine frames are 0.45 s at a step of 0.05 s, longer than the 0.35 s in which a second
            // submission is ignored. At 0.033 s they are 0.297 s, which is inside it.
            if (frame % 9 == 0) {
                // The index is held at 2 so that it never reads past the third question.
                const Game::Problem& q = g.questions[std::min(g.questionIndex, 2)];
                // Spreads the mistakes over the three places: with no notebooks the third answer
                // is wrong, with one the second, with two the first, and then it begins again.
                const bool wrong = (g.notebookCount + g.questionIndex) % 3 == 2;
                in.text = std::to_string(wrong ? q.answer + 1 : q.answer);
                in.keyEdits.push_back(257);
            }
            break;
        case Phase::JumpRope: {
            // The window of 0.1 s in a swing of 1.05 s is wide enough for frames of 0.05 s to land
            // in it.
            const double t = std::fmod(g.clock - g.ropeStart, 1.05);
            if (t > 0.45 && t < 0.55)
                press(32);
            break;
        }
        case Phase::GameOver:
        case Phase::Won:
            // Waits up to 30 frames, so the end screen is also recorded before the pilot moves on.
            if (frame % 30 == 0)
                press(32);
            break;
        case Phase::Playing: {
            // Floor comes before the conversion, because a conversion alone rounds towards zero.
            const glm::ivec2 here = glm::ivec2(glm::floor(g.playerPos));
            glm::ivec2 next = Game::bfsStep(here, goal());
            const glm::ivec2 target = goal();
            // The search gives no step into a wall and answers with the cell the pilot is in, so
            // an exit has to be aimed at directly.
            if (next == here && Game::wallGlyph(Game::mapCell(target.x, target.y)))
                next = target; // an exit is a wall cell: walk into it
            const glm::vec2 to = glm::vec2(next) + 0.5f - g.playerPos;
            // Aims at the centre of the next cell, with 0 along +x and a quarter turn along +y,
            // the same yaw the game walks by.
            g.playerYaw = std::atan2(to.y, to.x);
            press(87);
            // Runs during the middle 60 of every 180 frames: frames 60 to 119, then 240 to 299.
            // The pauses let stamina change both ways.
            if ((frame / 60) % 3 == 1 && !holdTeacher)
                press(340);
            if (frame % 97 == 0)
                press(69);
            // Goes through keys 49, 50 and 51 in turn: frame 131 gives 50, frame 262 gives 51 and
            // frame 393 gives 49 again. The mouse button in the same frame uses an item.
            if (frame % 131 == 0) {
                press(49 + (frame / 131) % 3);
                in.mouseNow[0] = 1;
            }
            break;
        }
        default: break;
        }
        (void)dt;
    }
    // Writes the state as one line. An exclamation mark after a position means that character or
    // object is awake, present, done or active. The generator's state comes last, so a run that
    // draws a different number shows it even if nothing has moved yet.
    void row()
    {
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      "f%d ph%d clk %.2f p %s yaw %.2f st %.1f run %d nb %d wr %d det %d/%.1f ex %d%d%d%d t %s%s "
                      "pr %s sk %s sw %s hb %s bully %s%s socks %s%s jet %s%s slots %d%d%d/%d rng %u",
                      frame, static_cast<int>(g.phase()), g.clock, v2(g.playerPos).c_str(), g.playerYaw, g.stamina,
                      g.running, g.notebookCount, g.wrongAnswers, g.detentions, g.detentionUntil, g.exitClosed[0],
                      g.exitClosed[1], g.exitClosed[2], g.exitClosed[3], v2(g.teacherPos).c_str(),
                      g.teacherAwake() ? "!" : "", v2(g.principalPos).c_str(), v2(g.skipsyPos).c_str(),
                      v2(g.sweeperPos).c_str(), v2(g.hugbotPos).c_str(), c2(g.bullyCell).c_str(),
                      g.bullyPresent ? "!" : "", v2(g.socksPos).c_str(), g.socksDone ? "!" : "", v2(g.jetPos).c_str(),
                      g.jetActive ? "!" : "", static_cast<int>(g.slots[0]), static_cast<int>(g.slots[1]),
                      static_cast<int>(g.slots[2]), g.selectedSlot, g.rng);
        log += buf;
        // A message is written only while it is still showing; an expired one stays in the field
        // but not in the record.
        if (g.messageUntil > g.clock)
            log += " say " + g.speaker + ": " + g.message;
        log += "\n";
    }
};

TEST(Tevak4Records, PilotedRunsFrameByFrame)
{
    std::string t;
    for (const int seed : {0, 1, 2}) {
        Pilot p;
        // All runs start at the same time, so they differ by the altar flag, the three numbers,
        // the frame length and the pilot's habits.
        p.g.start(p.now, seed == 2, {seed * 7, 64, seed * 3});
        p.log += "run " + std::to_string(seed) + "\n";
        // The second run uses a shorter frame, so the rules are also recorded at another step
        // size.
        const float dt = seed == 1 ? 0.033f : 0.05f;
        p.holdTeacher = seed == 2;
        // The third run is longer, 4500 frames of 0.05 s or 225 s, because it walks all the way
        // through the notebooks and on to the exits.
        for (int i = 0; i < (seed == 2 ? 4500 : 3000); ++i) {
            p.drive(dt);
            p.step(dt);
            // One row in 20 frames keeps the record readable. Results are logged in the frame they
            // happen, so none falls between rows.
            if (i % 20 == 0)
                p.row();
        }
        p.log += std::string("prize ") + (p.g.consumePrizePending() ? "yes" : "no") + "\n";
        t += p.log;
    }
    testsupport::expectMatchesRecord("tevak4_runs", t);
}

// The run as beginRun lays it out, the two capture scenes, Escape from every
// phase, and what each cell of the map is to rays, actors and doors.
TEST(Tevak4Records, TheLaidOutRunScenesEscapesAndCells)
{
    std::string t;
    // Appends everything that laying out a run decides: positions, pockets, notebooks, exits,
    // items and the first due times. Start, run and preview scenes are written in the same form
    // and can be compared line by line.
    auto state = [&](const char* name, const Game& g) {
        t += std::string(name) + ": open " + std::to_string(g.open()) + " phase " +
             std::to_string(static_cast<int>(g.phase())) + " menu " + std::to_string(g.menuIndex) + " rng " +
             std::to_string(g.rng) + " p " + v2(g.playerPos) + " yaw " + std::to_string(g.playerYaw) + " st " +
             std::to_string(g.stamina) + " t " + v2(g.teacherPos) + (g.teacherAwake() ? "!" : "") + " pr " +
             v2(g.principalPos) + " sk " + v2(g.skipsyPos) + " sw " + v2(g.sweeperPos) + "/" + v2(g.sweepDir) + "/" +
             v2(g.sweeperHome) + " hb " + v2(g.hugbotPos) + " socks " + v2(g.socksPos) + " nb " +
             std::to_string(g.notebooks()) + " slots " + std::to_string(static_cast<int>(g.slots[0])) +
             std::to_string(static_cast<int>(g.slots[1])) + std::to_string(static_cast<int>(g.slots[2])) + " tone " +
             std::to_string(g.nextToneTime) + " say " + g.speaker + ": " + g.message + "\n  notebooks";
        for (const glm::ivec2 c : g.notebookCells)
            t += " " + c2(c);
        t += " exits";
        for (const glm::ivec2 c : g.exitCells)
            t += " " + c2(c);
        t += " items";
        for (const Game::FloorItem& i : g.items)
            t += " " + v2(i.pos) + "=" + std::to_string(static_cast<int>(i.kind));
        char buf[160];
        std::snprintf(buf, sizeof buf, "\n  next steps %.2f %.2f %.2f %.2f %.2f %.2f\n", g.teacherNextStep,
                      g.principalNext, g.skipsyNext, g.nextSweep, g.nextBully, g.hugbotTimers.chaseCooldownUntil);
        t += buf;
    };
    // Only the start at 0.0 goes without the altar, since the flag is now > 5.0.
    for (const double now : {0.0, 10.0, 123.456}) {
        Game g;
        g.start(now, now > 5.0, {3, 4, 5});
        state(("start " + std::to_string(now)).c_str(), g);
        // Uses the game that was just started, so each pair of entries shows the title state and
        // then what beginning a run changes.
        g.debugBeginRun(now + 1.0);
        state("run", g);
    }
    Game g;
    // The three scenes are set up one after another in one game, so each also shows what it leaves
    // of the scene before.
    g.setupPreview(50.0, true);
    state("title scene", g);
    g.setupPreview(50.0, false);
    state("play scene", g);
    g.setupSocksPreview(50.0);
    state("socks scene", g);
    for (int ph = 0; ph <= 7; ++ph) {
        Game e;
        e.start(20.0);
        // A selection other than the first, so the record shows in which phases Escape resets it.
        e.menuIndex = 2;
        // Comes after start, which would put the phase back to the title. The numbers 0 to 7 are
        // used directly as phases.
        e.curPhase = static_cast<Phase>(ph);
        const bool closed = e.escape(21.0);
        t += "escape from " + std::to_string(ph) + ": " + std::to_string(closed) + " open " + std::to_string(e.open()) +
             " phase " + std::to_string(static_cast<int>(e.phase())) + " menu " + std::to_string(e.menuIndex) +
             " tone " + std::to_string(e.nextToneTime) + "\n";
    }
    Game p;
    p.start(20.0, true, {1, 1, 1});
    t += "prize " + std::to_string(p.consumePrizePending()) + std::to_string(p.consumePrizePending()) + "\n";
    Game c;
    c.debugBeginRun(30.0);
    // Asks for more than the seven notebooks there are, to record the count that comes out.
    c.debugGiveNotebooks(9);
    t += "given " + std::to_string(c.notebooks()) + " awake " + std::to_string(c.teacherAwake()) + "\n";
    // Takes the notebooks away and puts the teacher back to sleep before the cells are read.
    c.debugGiveNotebooks(0);
    c.teacherIsAwake = false;
    for (int y = -1; y <= Game::kMapH; ++y) {
        std::string row;
        for (int x = -1; x <= Game::kMapW; ++x)
            row += c.raySolid(x, y) ? (c.actorSolid(x, y) ? '#' : 'r') : (c.actorSolid(x, y) ? 'a' : (c.doorOpenAt({x, y}) ? 'o' : '.'));
        t += row + "\n";
    }
    c.detentionUntil = c.clock + 5.0;
    c.detentionDoor = Game::findGlyph('D', 0);
    // The player stands in the doorway itself, as near as can be, while the detention has 5 s
    // left.
    c.playerPos = glm::vec2(c.detentionDoor) + 0.5f;
    t += "detention door " + std::to_string(c.doorOpenAt(c.detentionDoor)) + std::to_string(c.raySolid(c.detentionDoor.x, c.detentionDoor.y)) + "\n";
    // The distances lie close together around 16, so a cut-off there shows as a jump between 15.9
    // and 16.0. Volume is measured along x and distance along y.
    for (float d : {0.0f, 1.0f, 8.0f, 15.9f, 16.0f, 30.0f})
        t += "hear " + std::to_string(d) + " " +
             std::to_string(c.hearVol(c.playerPos + glm::vec2(d, 0.0f), 0.8f)) + " " +
             std::to_string(c.distToPlayer(c.playerPos + glm::vec2(0.0f, d))) + "\n";
    testsupport::expectMatchesRecord("tevak4_layout", t);
}

// The whole frame drawn from spread spots, each a row: shape counts and a
// checksum of every shape drawn.
TEST(Tevak4Records, TheViewFromSpotsAcrossTheFloor)
{
    uitest::CaptureHud cap;
    Game g;
    g.debugBeginRun(100.0);
    // The views as the sheet draws them: the watcher's photo, when the build made one, stays out.
    cap.hud.begin(1280, 720, 1280, 720);
    // Drawn once before petLoaded is cleared, so anything the first drawing sets up is already
    // done. Its shapes are thrown away in the loop.
    g.render(cap.hud, cap.dev, 101.0);
    g.petLoaded = false;
    std::string t;
    const std::vector<glm::ivec2> open = openCells();
    for (size_t i = 0; i < open.size(); i += 37)
        for (int a = 0; a < 4; ++a) {
            const glm::vec2 at = glm::vec2(open[i]) + 0.5f;
            // Quarter turns with 0.3 added, so no view looks straight along a row of cells.
            g.debugPlace(at, 1.5707964f * static_cast<float>(a) + 0.3f, at + glm::vec2(2.0f, 0.0f));
            // Odd facings have the teacher awake and even ones asleep, so both are drawn from each
            // spot.
            g.teacherIsAwake = a % 2 == 1;
            g.curPhase = Phase::Playing;
            cap.hud.begin(1280, 720, 1280, 720);
            // Empties the capture, so the shapes taken after the drawing are those of this view
            // alone.
            cap.take();
            g.render(cap.hud, cap.dev, 102.0 + 0.1 * static_cast<double>(a));
            // Starts anew for each view, so a changed view alters its own row and no other.
            uint64_t h = 1469598103934665603ull;
            auto mix = [&](float v, float scale) {
                // Rounds to whole steps before hashing, so very small float differences rarely
                // change the sum. With a scale of 100 a vertex at 12.344 becomes 1234, and one at
                // 12.341 gives the same.
                const int64_t q = std::lround(static_cast<double>(v) * scale);
                // Takes all eight bytes, lowest first. Each is mixed in and then multiplied, so
                // the order of values and shapes counts as well as the values.
                for (int b = 0; b < 8; ++b) {
                    h ^= static_cast<uint64_t>(q >> (8 * b)) & 0xFF;
                    h *= 1099511628211ull;
                }
            };
            int quads = 0, images = 0, texts = 0;
            for (const uitest::Shape& s : cap.take()) {
                // Each test adds 0 or 1. A shape of some other kind is in none of the three counts
                // but still changes the sum.
                quads += s.is("hud_solid");
                images += s.is("hud_image");
                texts += s.is("hud_text");
                for (int c = 0; c < 4; ++c)
                    mix(s.colour[c], 1000.0f);
                for (float v : s.verts)
                    mix(v, 100.0f);
                for (float v : s.uvs)
                    mix(v, 1e4f);
            }
            char buf[160];
            std::snprintf(buf, sizeof buf, "view %s facing %d: quads %d images %d text %d sum %016llx\n",
                          c2(open[i]).c_str(), a, quads, images, texts, static_cast<unsigned long long>(h));
            t += buf;
        }
    testsupport::expectMatchesRecord("tevak4_views", t);
}

} // namespace
