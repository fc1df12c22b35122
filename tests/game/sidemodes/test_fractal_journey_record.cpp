// The fractal visit played through: the dissolving phases, contact, throws of the glowing point
// against each side, the question answered each way, leaving by holding and the shore; the
// words, the point and the flags written out every few frames.

#include "game/sidemodes/FractalJourney.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tevak2 {
namespace {

std::string row(const FractalJourney& j, int frame, const FractalJourney::Result& r)
{
    // snprintf cuts the formatted part at 255 characters and never overruns the buffer. The words
    // and item names have no such limit, since they are appended as strings afterwards.
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "f %5d %-13s in %.3f diss %.3f page %d ans %d t %.3f flash %.3f leave %.3f ball %.4f %.4f v %.4f "
                  "%.4f %s%s%s%s%s%s slot %d",
                  frame, j.phaseName(), static_cast<double>(j.secondsInside()), static_cast<double>(j.dissolution()),
                  j.passage(), j.answer(), static_cast<double>(j.passageTime()), static_cast<double>(j.edgeGlow()),
                  static_cast<double>(j.returnHold()), static_cast<double>(j.ball().x),
                  static_cast<double>(j.ball().y), static_cast<double>(j.ballVelocity().x),
                  static_cast<double>(j.ballVelocity().y), r.contact ? "C" : "-", r.impact ? "I" : "-",
                  r.escaped ? "E" : "-", r.completed ? "D" : "-", j.inventoryOpen() ? "V" : "-",
                  j.over() ? "O" : "-", j.selectedSlot);
    std::string words = j.text();
    // Line breaks become slashes so that each state stays on one line of the record.
    for (char& c : words)
        if (c == '\n')
            c = '/';
    return std::string(buf) + " | " + words + " | " + j.impossibleItem(j.selectedSlot) + " / " +
           j.impossibleMode() + " / " + j.impossibleDimension() + "\n";
}

// Waits out the phases, then throws the point at the sides in turn until the shore; choice picks
// the answer to the question.
std::string playThrough(int choice, bool leaveEarly)
{
    FractalJourney j;
    std::string text;
    // At 30 steps a second the 68 s before contact take about 2040 frames. The cap of 9000 frames,
    // 300 s, ends the loop even if the journey never does.
    const float dt = 1.0f / 30.0f;
    int frame = 0;
    int throwStep = 0;
    const float sides[4][2] = {{0.02f, 0.5f}, {0.98f, 0.5f}, {0.5f, 0.02f}, {0.5f, 0.98f}};
    while (!j.over() && frame < 9000) {
        FractalJourney::Input in;
        if (j.contact()) {
            // A throw lasts 24 steps: grab at 0, drag at 1 to 3, release at 4, then no mouse
            // input. The quotient picks the side, so step 24 starts the second side and step 96 is
            // back at the first.
            const int t = throwStep % 24;
            const float* side = sides[(throwStep / 24) % 4];
            if (t == 0) {
                in.mouseX = j.ball().x;
                in.mouseY = j.ball().y;
                in.mousePressed = in.mouseDown = true;
            } else if (t < 4) {
                // The pointer is set halfway from the ball to the side, measured again each frame
                // from where the ball is now.
                in.mouseX = j.ball().x + (side[0] - j.ball().x) * 0.5f;
                in.mouseY = j.ball().y + (side[1] - j.ball().y) * 0.5f;
                in.mouseDown = true;
            } else if (t == 4) {
                in.mouseX = side[0];
                in.mouseY = side[1];
                in.mouseReleased = true;
            }
            // Counted up before the tests below, so an answer can first come at step 40, not at
            // step 0. Inventory toggles fall on steps 100, 300 and so on, pushes on 45, 135 and so
            // on, each for a single frame.
            ++throwStep;
            if (j.choosing() && throwStep % 40 == 0)
                in.choice = choice;
            in.toggleInventory = throwStep % 200 == 100;
            in.push = throwStep % 90 == 45;
        }
        in.leaveHeld = leaveEarly && frame > 2300;
        // Frames 7, 57, 107 and so on are never multiples of 30, so the slot does not change on a
        // frame of the regular sampling.
        if (frame % 50 == 7)
            j.selectedSlot = (j.selectedSlot + 1) % FractalJourney::kSlots;
        const FractalJourney::Result r = j.update(dt, in);
        // One row a second, plus a row for any frame with an event, which would otherwise fall
        // between two samples.
        if (frame % 30 == 0 || r.contact || r.impact || r.escaped || r.completed)
            text += row(j, frame, r);
        ++frame;
    }
    // The end state is written whatever frame the loop stopped on; the empty result leaves the
    // four event flags as dashes.
    return text + row(j, frame, {});
}

TEST(FractalJourneyRecord, EachWayThroughPlaysOutAsRecorded)
{
    std::string text;
    for (int choice = 0; choice < 3; ++choice)
        text += "answer " + std::to_string(choice) + "\n" + playThrough(choice, false);
    text += "leaving\n" + playThrough(0, true);
    for (const char* a : FractalJourney::answers())
        text += std::string("answer: ") + a + "\n";
    testsupport::expectMatchesRecord("fractal_journey", text);
}

} // namespace
} // namespace tevak2
