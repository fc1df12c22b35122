/*
 * Plays a Tevak4Game one frame at a time with made-up input and checks its rules by reading the
 * game's own fields. A test usually places the player and characters by writing those fields, sets
 * keys, mouse, text or stick on the input, and then steps a frame. Input has to be set before the
 * step, because keys and mouse buttons are cleared after it. Each test builds its own game, so
 * nothing carries over from one test to the next. The last tests also call the path search,
 * grading and question maker directly, without a run.
 */
#include "audio/AudioManager.h"
#include "input/Input.h"
#include "ui/school/Tevak4Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace tevak2;

namespace {

using Kind = Tevak4Game::ItemKind;
using Phase = Tevak4Game::Phase;

// A game in a fresh run, its input and a silent mixer; frames advance the wall clock.
struct SchoolRun {
    Tevak4Game g;
    Input in;
    AudioManager audio;
    // Passed to update as the current time. Tests may also add to it directly, which lets wall
    // time pass without a frame.
    double now = 100.0;

    // The run is begun here, so a test starts in play; one that needs the title screen calls start
    // itself.
    SchoolRun() { g.debugBeginRun(now); }

    // Holds the key for the next frame only. Pressing it again in the very next frame looks like a
    // key held down, because keyPrev still has it; an empty frame in between makes a new press.
    void press(int key) { in.keyNow[static_cast<size_t>(key)] = 1; }
    Tevak4Result frame(float dt = 0.016f)
    {
        now += dt;
        const Tevak4Result r = g.update(in, audio, now, dt);
        // The copy must come before the clearing, or the game would never see a key as already
        // down. Text, key edits and the stick are not reset here.
        in.keyPrev = in.keyNow;
        in.keyNow.fill(0);
        in.mousePrev = in.mouseNow;
        in.mouseNow.fill(0);
        return r;
    }
    // Walks into the cell ahead until something stops the player, a bounded number of frames.
    void walkInto(float yaw, int frames = 40)
    {
        // At the usual 0.05 s a frame, 40 frames give 2 s of walking. The result of each frame is
        // dropped, so a test that needs it steps by hand.
        g.playerYaw = yaw;
        for (int i = 0; i < frames && g.phase() == Phase::Playing; ++i) {
            press(87);
            frame(0.05f);
        }
    }
    // The text must match exactly and still be showing on the game clock; a message that has run
    // out does not count.
    bool says(const std::string& text) const { return g.message == text && g.messageUntil > g.clock; }
};

} // namespace

TEST(Tevak4Game, ClosedGameAndStartReset)
{
    Tevak4Game g;
    Input in;
    AudioManager audio;
    EXPECT_EQ(g.update(in, audio, 1.0, 0.016f), Tevak4Result::None);
    EXPECT_FALSE(g.open());
    EXPECT_EQ(g.rng, 77667598u);

    g.start(0.0);
    EXPECT_EQ(g.rng, 77667598u) << "a zero seed falls back";
    g.start(10.0, false, {4, 5, 6});
    // XOR with zero leaves a number as it is, so the bare constant expected after the start at 0.0
    // fits this same form.
    EXPECT_EQ(g.rng, static_cast<uint32_t>(9770) ^ 77667598u);
    EXPECT_FALSE(g.consumePrizePending()) << "no prize without the altar";
    EXPECT_EQ(g.phase(), Phase::Title);

    g.debugBeginRun(11.0);
    // Dirties the run by hand, so the zero expected below can only come from the reset.
    g.notebookCount = 5;
    g.start(12.0, true, {1, 2, 3});
    EXPECT_EQ(g.notebooks(), 0) << "start throws the old run away";
    EXPECT_TRUE(g.hasAltar());
    // The tone is due 0.4 s after the start time: 12.0 + 0.4.
    EXPECT_DOUBLE_EQ(g.nextToneTime, 12.4);
}

TEST(Tevak4Game, TitleMenuAndEscapeChain)
{
    SchoolRun r;
    // Goes back from the running game to the title, where the menu keys work.
    r.g.start(r.now);
    r.press(264); // down: HOW TO PLAY
    r.frame();
    EXPECT_EQ(r.g.menuIndex, 1);
    r.press(265);
    r.press(83); // up and S in one frame: down first, then up
    r.frame();
    EXPECT_EQ(r.g.menuIndex, 1);
    r.press(257);
    r.frame();
    EXPECT_EQ(r.g.phase(), Phase::HowTo);
    // False means the game stays open: Escape only steps back from the help page to the title,
    // with the first entry selected again.
    EXPECT_FALSE(r.g.escape(r.now));
    EXPECT_EQ(r.g.phase(), Phase::Title);
    EXPECT_EQ(r.g.menuIndex, 0);

    // The third entry leaves the game. Key 32 confirms an entry just as 257 does.
    r.g.menuIndex = 2;
    r.press(32);
    EXPECT_EQ(r.frame(), Tevak4Result::Left);
    EXPECT_FALSE(r.g.open());

    // The restart also has to drop the old menu index of 2, or the next confirm would leave again
    // instead of beginning play.
    r.g.start(r.now);
    r.press(257);
    r.frame();
    EXPECT_EQ(r.g.phase(), Phase::Playing);
    // Sets the phase alone, without any questions, which is enough to test Escape.
    r.g.curPhase = Phase::Quiz;
    EXPECT_FALSE(r.g.escape(r.now)) << "a quiz ignores Escape";
    EXPECT_EQ(r.g.phase(), Phase::Quiz);
}

TEST(Tevak4Game, ExitsLockThreeTimesThenTheFourthWins)
{
    SchoolRun r;
    // Six is one short of what the exits ask for.
    r.g.debugGiveNotebooks(6);
    r.g.teacherIsAwake = false; // keep the teacher out of this walk
    r.g.playerPos = {17.5f, 25.5f};
    // Yaw is the angle from +x towards +y, so a quarter turn walks towards larger y. The first
    // bump comes while the welcome message is showing, and the refusal must not replace it;
    // clearing messageUntil then lets the second bump speak.
    r.walkInto(1.5707964f);
    EXPECT_FALSE(r.says("SEVEN NOTEBOOKS FIRST. THEN THE DOOR.")) << "not over the welcome line";
    r.g.messageUntil = 0;
    r.walkInto(1.5707964f);
    EXPECT_TRUE(r.says("SEVEN NOTEBOOKS FIRST. THEN THE DOOR."));
    EXPECT_EQ(r.g.exitsClosed, 0);

    r.g.notebookCount = 7;
    // Each entry is an open cell next to an exit and the yaw that faces it: -pi/2 goes to smaller
    // y, pi to smaller x and 0 to larger x.
    const struct {
        glm::vec2 at;
        float yaw;
    } exits[] = {{{17.5f, 1.5f}, -1.5707964f}, {{1.5f, 13.5f}, 3.1415927f}, {{33.5f, 13.5f}, 0.0f}};
    for (const auto& e : exits) {
        r.g.playerPos = e.at;
        r.walkInto(e.yaw, 10);
    }
    EXPECT_EQ(r.g.exitsClosed, 3);
    // These three flags belong to the exits just visited, which leaves the one below the starting
    // hallway as the last.
    EXPECT_TRUE(r.g.exitClosed[0] && r.g.exitClosed[1] && r.g.exitClosed[2]);
    r.g.playerPos = {33.5f, 13.5f};
    r.walkInto(0.0f, 10);
    EXPECT_EQ(r.g.exitsClosed, 3) << "a locked exit does nothing";
    EXPECT_EQ(r.g.phase(), Phase::Playing);

    r.g.playerPos = {17.5f, 25.5f};
    r.g.playerYaw = 1.5707964f;
    Tevak4Result last = Tevak4Result::None;
    // Stepped by hand because the escape is reported as the result of a single frame. The loop
    // ends on the first result, or after 20 frames, which is 1 s.
    for (int i = 0; i < 20 && last == Tevak4Result::None; ++i) {
        r.press(87);
        last = r.frame(0.05f);
    }
    EXPECT_EQ(last, Tevak4Result::Escaped);
    EXPECT_EQ(r.g.phase(), Phase::Won);
    EXPECT_GT(r.g.escapeTime, 0.0);
}

TEST(Tevak4Game, PocketsVendingAndToll)
{
    SchoolRun r;
    r.g.slots[0] = r.g.slots[1] = r.g.slots[2] = Kind::EnergyBar;
    // Standing on the item is enough to pick it up; no key is pressed.
    r.g.playerPos = r.g.items[0].pos;
    r.frame();
    EXPECT_TRUE(r.g.items[0].taken) << "the item is lost with full pockets";
    EXPECT_TRUE(r.says("POCKETS FULL."));

    // A quarter at the soda machine (16, 7) with the other two slots full.
    r.g.slots[0] = Kind::EnergyBar;
    // The coin sits in the middle slot while slot 0 is selected, so the machine has to find it.
    // The can then takes the coin's slot, and that slot becomes the selected one.
    r.g.slots[1] = Kind::LuckyCoin;
    r.g.slots[2] = Kind::SafetyScissors;
    r.g.playerPos = {17.3f, 7.5f};
    r.g.playerYaw = 3.1415927f;
    r.press(69);
    r.frame();
    EXPECT_EQ(r.g.slots[1], Kind::FizzCan);
    EXPECT_EQ(r.g.selectedSlot, 1);
    EXPECT_TRUE(r.says("CLUNK. FIZZ CAN."));
    // An empty frame releases key 69, so the next press counts as new. By then the coin is spent
    // and the machine asks for one.
    r.frame();
    r.press(69);
    r.frame();
    EXPECT_TRUE(r.says("INSERT QUARTER. STUDENT."));

    // The booth at the first toll spot takes the highest filled slot.
    r.g.slots[2] = Kind::None;
    r.g.bullyPresent = true;
    r.g.bullyCell = {17, 3};
    r.g.nextBully = 1e9;
    // The booth's cell begins at y = 3.0, which is 0.6 ahead of the player. With slot 2 emptied,
    // the can in slot 1 is the highest item and is the one taken.
    r.g.playerPos = {17.5f, 2.4f};
    r.walkInto(1.5707964f, 10);
    EXPECT_EQ(r.g.slots[1], Kind::None);
    EXPECT_EQ(r.g.slots[0], Kind::EnergyBar);
    EXPECT_FALSE(r.g.bullyPresent);
    EXPECT_GT(r.g.nextBully, r.g.clock + 44.0);
}

TEST(Tevak4Game, UsingItems)
{
    SchoolRun r;
    r.g.stamina = 10;
    r.g.slots[0] = Kind::EnergyBar;
    // The first mouse button uses the item in the selected slot, which is slot 0 in a fresh run.
    r.in.mouseNow[0] = 1;
    r.frame();
    EXPECT_FLOAT_EQ(r.g.stamina, 100.0f);
    EXPECT_EQ(r.g.slots[0], Kind::None);

    // Lets the button go, so the next click is a new one.
    r.frame();
    r.g.slots[0] = Kind::SafetyScissors;
    r.in.mouseNow[0] = 1;
    r.frame();
    EXPECT_EQ(r.g.slots[0], Kind::SafetyScissors) << "scissors stay for the rope";

    r.frame();
    r.g.slots[0] = Kind::FizzCan;
    r.in.mouseNow[0] = 1;
    r.frame();
    EXPECT_TRUE(r.g.jetActive);
    EXPECT_EQ(r.g.slots[0], Kind::None);
}

TEST(Tevak4Game, DetentionLengthsAndTheOfficeDoor)
{
    SchoolRun r;
    r.g.principalPos = {17.5f, 20.5f};
    r.g.playerPos = {17.5f, 23.5f};
    r.g.principalTarget = {17, 20};
    const int lengths[] = {15, 25, 35};
    for (const int seconds : lengths) {
        // Both timers are cleared so the principal can act again at once. Positions are restored
        // too, because a detention moves the player to the seat.
        r.g.principalNext = 0;
        r.g.detentionUntil = 0;
        r.g.playerPos = {17.5f, 23.5f};
        r.g.principalPos = {17.5f, 20.5f};
        r.g.stamina = 80;
        // Key 340 together with 87 is running, the offence here; stamina was refilled to allow it.
        r.press(340);
        r.press(87);
        r.frame();
        EXPECT_TRUE(r.says("NO RUNNING IN MY HALLS. " + std::to_string(seconds) + " SECONDS DETENTION."))
            << r.g.message;
    }
    // The count is kept between rounds, and it is what lengthens the sentence by 10 s each time:
    // 15, 25, 35.
    EXPECT_EQ(r.g.detentions, 3);
    const glm::ivec2 door = r.g.detentionDoor;
    EXPECT_EQ(door, glm::ivec2(22, 15));
    // One cell from the door is near enough to open it, so the two checks below differ only in
    // whether a detention is running.
    r.g.playerPos = {22.5f, 16.5f};
    EXPECT_TRUE(r.g.raySolid(door.x, door.y)) << "the office stays shut during detention";
    r.g.detentionUntil = 0;
    EXPECT_FALSE(r.g.raySolid(door.x, door.y));
}

TEST(Tevak4Game, SkipsyScissorsAndTheRope)
{
    SchoolRun r;
    // Not the selected slot: the scissors work from any pocket without being used by hand.
    r.g.slots[2] = Kind::SafetyScissors;
    r.g.skipsyPos = {17.5f, 22.5f};
    r.g.playerPos = {17.5f, 23.5f};
    r.frame();
    EXPECT_EQ(r.g.slots[2], Kind::None);
    EXPECT_EQ(r.g.phase(), Phase::Playing);
    // A time this far ahead keeps Skipsy out for the rest of the run.
    EXPECT_GT(r.g.skipsyNext, 1e8);

    SchoolRun rope;
    rope.g.skipsyPos = {17.5f, 22.5f};
    rope.g.playerPos = {17.5f, 23.5f};
    rope.frame();
    ASSERT_EQ(rope.g.phase(), Phase::JumpRope);
    // Five good jumps, pressed half a swing in, end the game.
    for (int i = 0; i < 400 && rope.g.phase() == Phase::JumpRope; ++i) {
        // Adds the coming frame's 0.016 s, so the beat is judged at the clock that frame will
        // have. A swing lasts 1.05 s, so five take 5.25 s or about 330 frames, within the limit of
        // 400.
        const double t = std::fmod(rope.g.clock + 0.016 - rope.g.ropeStart, 1.05);
        if (t > 0.45 && t < 0.55)
            rope.press(32);
        rope.frame();
    }
    EXPECT_EQ(rope.g.phase(), Phase::Playing);
    EXPECT_EQ(rope.g.jumps, 5);
    EXPECT_NEAR(rope.g.skipsyNext, rope.g.clock + 55.0, 0.001);
}

TEST(Tevak4Game, QuizTypingDialAndSubmission)
{
    SchoolRun r;
    r.g.playerPos = {12.5f, 6.5f};
    // Set along with the position so that the two agree.
    r.g.playerCell = {12, 6};
    r.g.playerYaw = -1.5707964f;
    for (int i = 0; i < 40 && r.g.phase() != Phase::Quiz; ++i) {
        r.press(87);
        r.frame(0.05f);
    }
    ASSERT_EQ(r.g.phase(), Phase::Quiz);
    const double clockAtQuiz = r.g.clock;

    // Traced: 1 is kept, a is dropped, 2, - and 3 are kept, and 4 no longer fits.
    r.in.text = "1a2-34";
    r.frame(0.5f);
    EXPECT_EQ(r.g.answerText, "12-3") << "digits and minus only, at most four";
    EXPECT_DOUBLE_EQ(r.g.clock, clockAtQuiz) << "the quiz stops the game clock";
    // Five deletions for four characters: the extra one on an empty answer does nothing.
    r.in.keyEdits = {259, 259, 259, 259, 259};
    r.frame();
    EXPECT_EQ(r.g.answerText, "");

    r.in.keyEdits = {257};
    r.frame();
    EXPECT_EQ(r.g.wrongAnswers, 1) << "an empty answer is wrong";
    EXPECT_EQ(r.g.questionIndex, 1);
    r.in.keyEdits = {257};
    r.frame();
    EXPECT_EQ(r.g.questionIndex, 1) << "a second submission within 0.35 s is ignored";

    // Moves only the wall clock, since the game clock stands still in a quiz. The wait between
    // submissions is therefore measured in wall time.
    r.now += 0.5;
    r.in.text = std::to_string(r.g.questions[1].answer);
    // Text and submission arrive in the same frame, so the text has to be taken in first for the
    // answer to count.
    r.in.keyEdits = {257};
    r.frame();
    EXPECT_EQ(r.g.wrongAnswers, 1);
    EXPECT_TRUE(r.g.lastAnswerOk);

    r.now += 0.5;
    r.in.text = std::to_string(r.g.questions[2].answer);
    r.press(32);
    r.frame();
    EXPECT_EQ(r.g.phase(), Phase::Playing);
    // The notebook counts although the first answer was wrong.
    EXPECT_EQ(r.g.notebooks(), 1);
    EXPECT_TRUE(r.g.teacherAwake());
    EXPECT_TRUE(r.says("A NOTEBOOK. NOW I CAN HEAR YOU LEARN."));
}

TEST(Tevak4Game, QuizDialClampsAtBothEnds)
{
    // Up adds 1, right adds 10 and left takes 10 away, with an empty answer or a lone minus read
    // as 0. So 9995 + 10 stops at 9999 and -995 - 10 stops at -999, which keeps the answer within
    // four characters.
    const struct {
        const char* from;
        glm::vec2 stick;
        const char* to;
    } cases[] = {
        {"", {0.0f, 1.0f}, "1"},       {"-", {-1.0f, 0.0f}, "-10"},
        {"9995", {1.0f, 0.0f}, "9999"}, {"-995", {-1.0f, 0.0f}, "-999"},
    };
    for (const auto& c : cases) {
        SchoolRun r;
        r.g.curPhase = Phase::Quiz;
        r.g.answerText = c.from;
        r.in.leftStick = c.stick;
        r.frame();
        EXPECT_EQ(r.g.answerText, c.to) << c.from;
    }
}

TEST(Tevak4Game, ReportCardGrades)
{
    // The sum alone does not decide the grade: one detention with four wrong answers is a D, five
    // wrong answers are an F.
    const struct {
        int detentions, wrong;
        const char* grade;
    } cases[] = {{0, 0, "A+"}, {1, 0, "A"}, {1, 1, "B"}, {0, 3, "C"}, {1, 4, "D"}, {0, 5, "F"}};
    for (const auto& c : cases)
        EXPECT_STREQ(Tevak4Game::grade(c.detentions, c.wrong), c.grade) << c.detentions << " " << c.wrong;
}

TEST(Tevak4Game, MrSocksStrikesOnceAfterTheSeventhNotebook)
{
    SchoolRun r;
    r.g.setupSocksPreview(r.now);
    // Keeps the teacher from taking ordinary steps during the wait.
    r.g.teacherNextStep = 1e9;
    for (int i = 0; i < 20; ++i)
        r.frame(0.05f);
    EXPECT_FALSE(r.g.socksDone) << "six notebooks or fewer: nothing";
    r.g.notebookCount = 7;
    for (int i = 0; i < 20; ++i)
        r.frame(0.05f);
    EXPECT_TRUE(r.g.socksDone);
    // At most one cell apart, counted along the axes, with 0.01 for rounding.
    EXPECT_LT(std::fabs(r.g.playerPos.x - r.g.teacherPos.x) + std::fabs(r.g.playerPos.y - r.g.teacherPos.y), 1.01f);
}

TEST(Tevak4Game, TeacherStepsOnePerIntervalAndCatchesAfterTwo)
{
    SchoolRun r;
    // Two cells apart in one column: the first step lands next to the player and the second on the
    // player, which is the catch.
    r.g.playerPos = {17.5f, 24.5f};
    r.g.teacherPos = {17.5f, 22.5f};
    r.g.teacherIsAwake = true;
    r.g.teacherNextStep = 0.0;
    r.g.messageUntil = 0;
    r.frame(0.05f);
    EXPECT_FLOAT_EQ(r.g.teacherPos.y, 23.5f) << "the first step is due at once";
    const double next = r.g.teacherNextStep;
    EXPECT_NEAR(next - r.g.clock, Tevak4Game::stepInterval(0), 1e-4);
    Tevak4Result last = Tevak4Result::None;
    int frames = 0;
    while (last == Tevak4Result::None && frames < 100) {
        last = r.frame(0.05f);
        ++frames;
    }
    EXPECT_EQ(last, Tevak4Result::Caught);
    EXPECT_GE(r.g.clock, next - 1e-9) << "no second step before the interval";
}

TEST(Tevak4Game, SodaJetStopsAtClosedDoorsAndKnocksThePrincipalBack)
{
    SchoolRun r;
    // Facing the door at (6, 15) from the hallway, nobody near it: the door is shut.
    r.g.principalPos = {30.5f, 1.5f};
    r.g.playerPos = {6.5f, 13.2f};
    r.g.jetActive = true;
    r.g.jetPos = {6.5f, 13.7f};
    r.g.jetDir = {0.0f, 1.0f};
    for (int i = 0; i < 10 && r.g.jetActive; ++i) {
        // Put back each frame so the player never comes near enough to open the door.
        r.g.playerPos = {6.5f, 13.2f};
        r.frame(0.05f);
    }
    EXPECT_FALSE(r.g.jetActive);
    EXPECT_LT(r.g.jetPos.y, 15.5f) << "it ends at the door";

    // Along row 12 toward the principal: pushed up to six cells, short of the wall at x = 34.
    SchoolRun hit;
    // Six cells on from 29.5 would be 35.5, inside the wall, so the push ends at 33.5, the centre
    // of the last open cell.
    hit.g.principalPos = {29.5f, 12.5f};
    hit.g.principalTarget = {29, 12};
    hit.g.playerPos = {26.5f, 12.5f};
    hit.g.jetActive = true;
    hit.g.jetPos = {27.0f, 12.5f};
    hit.g.jetDir = {1.0f, 0.0f};
    for (int i = 0; i < 10 && hit.g.jetActive; ++i)
        hit.frame(0.05f);
    EXPECT_FALSE(hit.g.jetActive);
    EXPECT_FLOAT_EQ(hit.g.principalPos.x, 33.5f);
    EXPECT_TRUE(hit.says("SODA'D."));
    EXPECT_GE(hit.g.principalNext, hit.g.clock + 7.8);
}

TEST(Tevak4Game, NoRopeGameDuringDetentionAndTheLoungeCounts)
{
    SchoolRun r;
    // The positions are those that start the rope game in the test above; only the detention
    // differs.
    r.g.detentionUntil = r.g.clock + 10.0;
    r.g.skipsyPos = {17.5f, 22.5f};
    r.g.playerPos = {17.5f, 23.5f};
    r.frame();
    EXPECT_EQ(r.g.phase(), Phase::Playing);

    SchoolRun lounge;
    lounge.g.principalPos = {27.5f, 6.5f};
    lounge.g.principalTarget = {27, 6};
    lounge.g.playerPos = {28.5f, 6.5f}; // the faculty room, walking
    lounge.frame();
    EXPECT_EQ(lounge.g.detentions, 1);
    EXPECT_TRUE(lounge.says("NO STUDENTS IN THE LOUNGE. 15 SECONDS DETENTION."));
    EXPECT_EQ(lounge.g.playerPos, glm::vec2(23.5f, 18.5f)) << "on the detention seat";
}

// The teacher's way to the spawn is a shortest one, and over many questions the
// quiz uses the whole operand range of each sign and no more.
TEST(Tevak4Game, TheTeachersPathIsShortestAndQuizOperandsSpanTheirRanges)
{
    const glm::ivec2 spawn = Tevak4Game::findGlyph('p', 0);
    glm::ivec2 c = Tevak4Game::findGlyph('t', 0);
    int steps = 0;
    // Follows the search one cell at a time. If each step is on a shortest way, the number of
    // steps equals the distance; the limit of 200 ends the loop if the steps never arrive.
    while (c != spawn && steps < 200) {
        c = Tevak4Game::bfsStep(c, spawn);
        ++steps;
    }
    EXPECT_EQ(steps, Tevak4Game::bfsDistance(Tevak4Game::findGlyph('t', 0), spawn));

    uint32_t rng = 12345u;
    // The smallest and largest first and second operand seen for + - x.
    int lo[3][2] = {{99, 99}, {99, 99}, {99, 99}};
    // Starts the largest values too low, as the smallest start too high, so the first sample
    // replaces both.
    int hi[3][2] = {{-99, -99}, {-99, -99}, {-99, -99}};
    // Takes only the first and second question of a quiz with no notebooks yet.
    for (int k = 0; k < 400; ++k) {
        const Tevak4Game::Problem p = Tevak4Game::makeProblem(rng, k % 2, 0);
        int a = 0, b = 0;
        char op = 0;
        ASSERT_EQ(std::sscanf(p.text.c_str(), "%d %c %d", &a, &op, &b), 3) << p.text;
        const int o = op == '+' ? 0 : op == '-' ? 1 : 2;
        lo[o][0] = std::min(lo[o][0], a);
        hi[o][0] = std::max(hi[o][0], a);
        lo[o][1] = std::min(lo[o][1], b);
        hi[o][1] = std::max(hi[o][1], b);
    }
    // Each row holds the smallest and largest first operand, then the smallest and largest second
    // one. For minus, the first runs from 3 to 9 and the second from 0 to 9, so an answer can be
    // negative.
    const int want[3][4] = {{0, 9, 0, 9}, {3, 9, 0, 9}, {2, 9, 1, 4}};
    for (int o = 0; o < 3; ++o) {
        EXPECT_EQ(lo[o][0], want[o][0]) << "+-x"[o];
        EXPECT_EQ(hi[o][0], want[o][1]) << "+-x"[o];
        EXPECT_EQ(lo[o][1], want[o][2]) << "+-x"[o];
        EXPECT_EQ(hi[o][1], want[o][3]) << "+-x"[o];
    }
}
