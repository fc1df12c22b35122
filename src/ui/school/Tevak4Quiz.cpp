/*
 * Runs the notebook quiz and the jump rope, the two minigames that interrupt play. openQuiz draws
 * three problems and enters the quiz phase, quizInput edits and grades one answer at a time, and
 * finishQuiz marks the notebook taken and returns to play. A wrong answer still moves the quiz on;
 * its price is a higher wrongAnswers, which feeds the teacher's pace. ropeInput counts timed jumps
 * until there are five. Game events are timed by clock, answer and jump feedback by now.
 */
#include "ui/school/Tevak4Game.h"

#include "audio/AudioManager.h"
#include "input/Input.h"
#include "util/KeyCodes.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tevak2 {
namespace {

// Nine symbols; the modulo 9 in makeProblem leaves out the terminating null.
constexpr char kQuizNoise[] = "@#%&?~=<>";

// The leading integer of an answer: optional sign, then digits; no digits read as 0.
int quizLeadingInt(const std::string& s)
{
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    int v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        v = v * 10 + (s[i] - '0');
    return negative ? -v : v;
}

} // namespace

uint32_t Tevak4Game::nextRand(uint32_t& state)
{
    state = xorshift32(state);
    return state;
}

Tevak4Game::Problem Tevak4Game::makeProblem(uint32_t& state, int index, int notebooksDone)
{
    Problem p;
    // The third question is unsolvable once a notebook has been finished. It has no answer to
    // match, and it takes five numbers from state where a normal problem takes three, so changing
    // either count shifts later problems.
    if (index == 2 && notebooksDone >= 1) {
        uint32_t s[5];
        for (uint32_t& v : s)
            v = nextRand(state);
        const auto g = [](uint32_t v) { return kQuizNoise[v % 9u]; };
        p.text = {g(s[0]), g(s[1]), ' ', "+-x"[s[2] % 3u], ' ', g(s[3]), g(s[4])};
        p.text += " = ?";
        p.glitched = true;
        return p;
    }
    const uint32_t s1 = nextRand(state);
    const uint32_t s2 = nextRand(state);
    const uint32_t s3 = nextRand(state);
    int a = 0, b = 0;
    char op = '+';
    switch (s1 % 3u) {
    case 0:
        a = static_cast<int>(s2 % 10u);
        b = static_cast<int>(s3 % 10u);
        p.answer = a + b;
        break;
    case 1:
        a = static_cast<int>(s2 % 7u) + 3;
        // The modulus equals a + 1, so b lies between 0 and a and the result is not negative. With
        // s2 = 12, a is 5 + 3 = 8 and b is s3 % 9.
        b = static_cast<int>(s3 % ((s2 % 7u) + 4u));
        p.answer = a - b;
        op = '-';
        break;
    default:
        a = static_cast<int>(s2 % 8u) + 2;
        b = static_cast<int>(s3 % 4u) + 1;
        p.answer = a * b;
        op = 'x';
        break;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d %c %d = ?", a, op, b);
    p.text = buf;
    return p;
}

void Tevak4Game::openQuiz(glm::ivec2 cell, AudioManager& audio)
{
    curPhase = Phase::Quiz;
    quizNotebook = cell;
    questionIndex = 0;
    answerText.clear();
    // A negative time means nothing has been answered yet, which lets the first submission past
    // the delay in quizInput.
    lastAnswerTime = -10.0;
    // notebookCount is raised only in finishQuiz, so the first quiz still sees 0 and has three
    // solvable questions.
    for (int i = 0; i < 3; ++i)
        questions[i] = makeProblem(rng, i, notebookCount);
    audio.play(SoundId::Pickup, 0.6f);
    audio.playMenuSweep(340.0f, 620.0f, 0.22f, 0.18f);
}

void Tevak4Game::finishQuiz(AudioManager& audio)
{
    for (int i = 0; i < kNotebooks; ++i)
        if (notebookCells[i] == quizNotebook)
            notebookTaken[i] = true;
    ++notebookCount;
    curPhase = Phase::Playing;
    quizNotebook = kNoCell;
    if (teacherIsAwake) {
        say("MR. HUE",
            notebookCount <= 6 ? "THAT'S " + std::to_string(notebookCount) + " OF 7. KEEP GOING."
                               : std::string("GET OUT WHILE YOU STILL CAN."),
            3.4);
    } else {
        // The first finished quiz wakes the teacher. The count is already raised here, so his
        // first interval includes this notebook.
        teacherIsAwake = true;
        teacherNextStep = clock + stepInterval(angerOf(notebookCount, wrongAnswers, exitsClosed));
        say("MR. HUE", "A NOTEBOOK. NOW I CAN HEAR YOU LEARN.", 3.6);
    }
    if (notebookCount < kNotebooks) {
        audio.play(SoundId::Pickup, 0.9f);
        audio.playMenuSweep(520.0f, 1040.0f, 0.3f, 0.2f);
    } else {
        audio.playMenuSweep(900.0f, 240.0f, 0.8f, 0.4f);
        audio.play(SoundId::Explode, 0.25f);
    }
}

void Tevak4Game::quizInput(Input& in, AudioManager& audio, double now, const std::string& text,
                           const std::vector<uint64_t>& edits)
{
    // Typing stops at four characters. Text is applied before the edits, so a backspace in the
    // same call can remove a character just typed.
    for (const char c : text)
        if ((c == '-' || (c >= '0' && c <= '9')) && answerText.size() <= 3)
            answerText.push_back(c);
    bool submit = false;
    for (const uint64_t e : edits) {
        const int key = static_cast<int>(e & 0xFFFFFFFFu);
        if (key == kKeyBackspace && !answerText.empty())
            answerText.pop_back();
        else if (key == kKeyEnter)
            submit = true;
    }
    const glm::ivec2 d = padStep(in, now);
    if (d != glm::ivec2(0, 0)) {
        int v = answerText.empty() || answerText == "-" ? 0 : quizLeadingInt(answerText);
        // Horizontal steps are worth ten and vertical ones one, with negative y counting up: from
        // 42, a step right gives 52. The limits keep the result within four characters.
        v = std::clamp(v + 10 * d.x - d.y, -999, 9999);
        answerText = std::to_string(v);
        audio.playMenuTone(560.0f + 20.0f * static_cast<float>(v % 10), 0.04f, 0.12f);
    }
    if (in.keyPressed(kKeySpace) || in.padPressed(kPadA))
        submit = true;
    // Submissions closer than 0.35 seconds are dropped, so one quick double press cannot answer
    // two questions.
    if (!submit || !(lastAnswerTime < 0.0 || now - lastAnswerTime > 0.35))
        return;
    const Problem& p = questions[std::clamp(questionIndex, 0, 2)];
    // An empty field or a lone minus is wrong even when the answer is 0, which quizLeadingInt
    // would otherwise read from it.
    const bool right =
        !p.glitched && !answerText.empty() && answerText != "-" && quizLeadingInt(answerText) == p.answer;
    lastAnswerTime = now;
    lastAnswerOk = right;
    if (right) {
        audio.playMenuTone(660.0f, 0.1f, 0.24f);
        audio.playMenuTone(880.0f, 0.16f, 0.24f);
    } else {
        ++wrongAnswers;
        audio.playTone(p.glitched ? 66.0f : 92.0f, 0.5f, 0.5f);
        say("MR. HUE", p.glitched ? "I HEAR EVERY WRONG ANSWER." : "THAT MATH HURT MY EARS.", 2.8);
    }
    answerText.clear();
    // The third submission finishes the quiz and leaves questionIndex at 3, which is why readers
    // clamp it to 2.
    if (questionIndex++ >= 2)
        finishQuiz(audio);
}

void Tevak4Game::ropeInput(Input& in, AudioManager& audio, double now)
{
    const double t = std::fmod(clock - ropeStart, 1.05);
    if (in.keyPressed(kKeySpace)) {
        lastJumpTime = now;
        if (t > 0.38 && t < 0.62) {
            // Further presses in the same window are ignored, so a swing gives at most one jump. A
            // miss costs no jumps already made.
            if (!jumpedThisSwing) {
                jumpedThisSwing = true;
                lastJumpOk = true;
                ++jumps;
                audio.playMenuTone(760.0f + 40.0f * static_cast<float>(jumps), 0.08f, 0.24f);
            }
        } else {
            lastJumpOk = false;
            audio.playTone(110.0f, 0.25f, 0.35f);
        }
    }
    // Rearms early in the next swing, before the window opens at 0.38 seconds.
    if (t < 0.1)
        jumpedThisSwing = false;
    if (jumps >= 5) {
        curPhase = Phase::Playing;
        skipsyNext = clock + 55.0;
        audio.playMenuTone(1046.0f, 0.3f, 0.25f);
        say("SKIPSY", "GREAT JUMPING. EDUCATION CONTINUES.", 2.8);
    }
}

} // namespace tevak2
