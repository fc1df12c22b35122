// The input snapshot over fixed scripted sessions, every frame written out whole: keyboard, mouse,
// every pad button in menus and in play, pulses, the stick pointer, and the stick, direction, name
// and paste rules over tables of cases.

#include "input/Input.h"
#include "util/KeyCodes.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tevak2::inputframes {

// f must hold exactly one conversion, and it must take a double. The buffer cuts the result at 47
// characters.
std::string fmt(const char* f, double a)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, f, a);
    return buf;
}

// The codes from..to that are on, as "tag[a,b]"; nothing when none is.
std::string listed(const char* tag, int from, int to, const std::function<bool(int)>& on)
{
    // Both ends of the range are included. The tag goes on last, so an empty set leaves nothing in
    // the row, while keys 65 and 87 give " down[65,87]".
    std::string out;
    for (int i = from; i <= to; ++i)
        if (on(i))
            out += (out.empty() ? "" : ",") + std::to_string(i);
    return out.empty() ? std::string() : std::string(" ") + tag + "[" + out + "]";
}

// Everything a frame shows to the game, on one row.
std::string frameRow(const std::string& label, Input& in)
{
    std::string r = label + ":";
    // The query methods are also asked for -1 and for the count itself, one past each end, so a
    // code out of range that answered true would show in the row.
    r += listed("down", -1, Input::kKeyCount, [&](int k) { return in.keyDown(k); });
    r += listed("pressed", -1, Input::kKeyCount, [&](int k) { return in.keyPressed(k); });
    // keyStale is indexed directly, without a query method in between, so this range has to end
    // inside the array.
    r += listed("stale", 0, Input::kKeyCount - 1, [&](int k) { return in.keyStale[static_cast<size_t>(k)] != 0; });
    r += listed("mdown", -1, Input::kMouseButtons, [&](int b) { return in.mouseDown(b); });
    r += listed("mpress", -1, Input::kMouseButtons, [&](int b) { return in.mousePressed(b); });
    r += listed("mup", -1, Input::kMouseButtons, [&](int b) { return in.mouseReleased(b); });
    r += listed("pad", -1, Input::kPadButtons, [&](int b) { return in.padDown(b); });
    r += listed("padpress", -1, Input::kPadButtons, [&](int b) { return in.padPressed(b); });
    r += " first " + std::to_string(in.firstKeyPressed());
    r += " pos " + fmt("%.3f", in.mousePos.x) + "," + fmt("%.3f", in.mousePos.y);
    r += " delta " + fmt("%.3f", in.mouseDelta.x) + "," + fmt("%.3f", in.mouseDelta.y);
    // Read as a member on purpose: scrollSteps would use up the whole steps, and writing a row
    // must not change what the next frame sees.
    r += " scroll " + fmt("%.2f", in.scrollAcc);
    r += in.usingPad ? " pad-on" : " pad-off";
    // The style is written as its number, so changing the order of PadStyle changes the recorded
    // rows.
    r += " slot " + std::to_string(in.padSlot) + " '" + in.padName + "' style " +
         std::to_string(static_cast<int>(in.padStyle));
    r += " sticks " + fmt("%.4f", in.leftStick.x) + "," + fmt("%.4f", in.leftStick.y) + " " +
         fmt("%.4f", in.rightStick.x) + "," + fmt("%.4f", in.rightStick.y);
    r += " triggers " + fmt("%.2f", in.leftTrigger) + "," + fmt("%.2f", in.rightTrigger);
    r += " repeat " + std::to_string(in.repeatDir.x) + "," + std::to_string(in.repeatDir.y) + "@" +
         fmt("%.3f", in.repeatTime);
    r += in.altHeld() ? " alt" : "";
    return r + "\n";
}

// One frame of a session: what labels the row, act changes the input before that frame begins. A
// step whose act does nothing shows how the state goes on by itself.
struct Step {
    const char* what;
    std::function<void(Input&)> act;
};

// Runs the steps one frame each, 50 ms apart from `start`, writing every frame.
std::string runSteps(Input& in, const std::vector<Step>& steps, double start = 0.0)
{
    std::string text;
    double now = start;
    for (const Step& s : steps) {
        // The change comes first, then the frame that picks it up, then the row. Written before
        // beginFrame, the row would still show the frame before.
        s.act(in);
        in.beginFrame(now);
        text += frameRow(fmt("%.2f ", now) + s.what, in);
        now += 0.05;
    }
    return text;
}

// Sets the name alone; buttons and axes keep the defaults of PadReading, so a test changes just
// what it is about.
Input::PadReading pad(const char* name = "Xbox Wireless Controller")
{
    Input::PadReading p;
    p.name = name;
    return p;
}

TEST(InputFrames, KeyboardAndMouseSessionReadsAsRecorded)
{
    Input in;
    in.scripted.windowSize = {800, 600};
    // The steps share one Input, so each row builds on those before it. A step put in the middle
    // moves the time of every later row and can change what those rows hold.
    const std::vector<Step> steps = {
        {"rest", [](Input&) {}},
        {"keys at the polled ends", [](Input& i) {
             // 348 is the last key code, and 31 lies one below 32, so the rows show how both sides
             // of the lower edge are read.
             i.scripted.keys[31] = 1;
             i.scripted.keys[32] = 1;
             i.scripted.keys[348] = 1;
         }},
        {"held", [](Input&) {}},
        {"one let go", [](Input& i) { i.scripted.keys[32] = 0; }},
        {"consumed", [](Input& i) { i.consumeCurrentPresses(); }},
        {"consumed still held", [](Input&) {}},
        {"all let go", [](Input& i) { i.scripted.keys[348] = 0; i.scripted.keys[31] = 0; }},
        {"left alt", [](Input& i) { i.scripted.keys[kKeyLeftAlt] = 1; }},
        {"right alt", [](Input& i) { i.scripted.keys[kKeyLeftAlt] = 0; i.scripted.keys[kKeyRightAlt] = 1; }},
        {"alt latched", [](Input& i) { i.scripted.keys[kKeyRightAlt] = 0; i.toggleAltLatch(); }},
        {"alt unlatched", [](Input& i) { i.toggleAltLatch(); }},
        {"held by the script", [](Input& i) { i.heldKeys[87] = 1; i.heldMouse[2] = 1; }},
        {"forced", [](Input& i) { i.heldKeys[87] = 0; i.heldMouse[2] = 0; i.forcedKeys[69] = 1; }},
        {"forced off", [](Input& i) { i.forcedKeys[69] = 0; }},
        {"every mouse button", [](Input& i) { i.scripted.mouse.fill(1); }},
        {"first and last let go", [](Input& i) { i.scripted.mouse[0] = 0; i.scripted.mouse[7] = 0; }},
        {"consumed buttons", [](Input& i) { i.consumeCurrentPresses(); }},
        {"buttons let go", [](Input& i) { i.scripted.mouse.fill(0); }},
        {"moved 3", [](Input& i) { i.scripted.cursor = {3.0, 0.0}; }},
        {"moved 1 and 2.5", [](Input& i) { i.scripted.cursor = {4.0, 2.5}; }},
        {"moved far", [](Input& i) { i.scripted.cursor = {-20.0, 900.0}; }},
        {"click away from the cursor", [](Input& i) {
             // The press brings its own place, 11,12, while the cursor stays at -20,900. Buttons 8
             // and -1 do not exist and the event for button 0 is a release; each has another
             // place, so the row shows which event set the position.
             i.onMouseButton(1, 1, 11.0, 12.0);
             i.onMouseButton(8, 1, 1.0, 1.0);
             i.onMouseButton(-1, 1, 2.0, 2.0);
             i.onMouseButton(0, 0, 5.0, 5.0);
             // The frame polls the buttons separately from the events, so the script has to report
             // the button down as well.
             i.scripted.mouse[1] = 1;
         }},
        {"click held", [](Input&) {}},
        {"click let go, last button clicked", [](Input& i) {
             i.scripted.mouse[1] = 0;
             i.onMouseButton(7, 1, 70.0, 71.0);
             i.scripted.mouse[7] = 1;
         }},
        {"captured", [](Input& i) {
             // The mode changes in the same step as the cursor jumps from -20,900 to 100,100, so
             // the row shows what becomes of a jump that no hand made.
             i.scripted.mouse[7] = 0;
             i.scripted.captured = true;
             i.scripted.cursor = {100.0, 100.0};
         }},
        {"captured moved 1", [](Input& i) { i.scripted.cursor = {101.0, 100.0}; }},
        {"captured moved 1.5", [](Input& i) { i.scripted.cursor = {101.5, 101.0}; }},
        {"captured click", [](Input& i) { i.onMouseButton(0, 1, 1.0, 1.0); i.scripted.mouse[0] = 1; }},
        {"scrolled", [](Input& i) { i.scripted.mouse[0] = 0; i.onScroll(1.25); i.onScroll(-0.5); }},
        {"settled", [](Input& i) { i.scripted.keys[65] = 1; i.consumeCurrentPresses(); i.settleAfterSlowFrame(); }},
        {"stalled", [](Input& i) { i.consumeCurrentPresses(); i.recoverAfterStall(); }},
    };
    std::string text = runSteps(in, steps);

    // Pulses: key codes at and past both ends, mouse buttons at and past both ends.
    Input pulsed;
    const std::vector<Step> pulses = {
        {"rest", [](Input&) {}},
        {"key pulses", [](Input& i) {
             // 0 and 348 are the two ends of the key codes, -5 and 349 lie outside them.
             for (int c : {0, 1, 348, 349, -5})
                 i.pulseKey(c);
         }},
        {"after", [](Input&) {}},
        {"mouse pulses", [](Input& i) {
             // Keys and mouse buttons share one range of pulse codes: the base is button 0 and
             // base + 7 the last button. The codes on either side, base - 1 and base + 8, name no
             // button.
             for (int c : {Input::kPulseMouseBase - 1, Input::kPulseMouseBase, Input::kPulseMouseBase + 7,
                           Input::kPulseMouseBase + 8})
                 i.pulseKey(c);
         }},
        {"after", [](Input&) {}},
        {"pulse on a held key", [](Input& i) { i.scripted.keys[74] = 1; }},
        {"held", [](Input& i) { i.pulseKey(74); }},
        {"consumed then pulsed", [](Input& i) { i.consumeCurrentPresses(); i.pulseKey(74); }},
    };
    // This session has an Input of its own and starts at 10 s, so its rows cannot be confused with
    // those of the first session in the same record.
    text += runSteps(pulsed, pulses, 10.0);
    testsupport::expectMatchesRecord("input_frames_keyboard_mouse", text);
}

TEST(InputFrames, EveryPadButtonInMenusAndInPlayReadsAsRecorded)
{
    std::string text;
    for (const bool captured : {false, true}) {
        for (const bool yMapped : {true, false}) {
            // padYMapped is varied in play only. That leaves three passes: menu, play, and play
            // without it.
            if (!captured && !yMapped)
                continue;
            // The first and last value of b press nothing, which puts rows of an idle pad beside
            // those of the buttons; the check below keeps them from indexing outside the array.
            for (int b = -1; b <= Input::kPadButtons; ++b) {
                Input in;
                in.scripted.windowSize = {640, 480};
                in.scripted.cursor = {320.0, 240.0};
                in.scripted.captured = captured;
                in.padYMapped = yMapped;
                Input::PadReading p = pad();
                in.scripted.pad = p;
                // A frame with the pad at rest comes first. The button then goes down on a pad
                // already attached, and the row is not mixed with what changes when a pad joins.
                in.beginFrame(0.0);
                if (b >= 0 && b < Input::kPadButtons)
                    p.buttons[static_cast<size_t>(b)] = 1;
                // scripted.pad holds a copy, so setting the button in p does nothing until p is
                // assigned again.
                in.scripted.pad = p;
                in.beginFrame(0.016);
                text += frameRow(std::string(captured ? "play" : "menu") + (yMapped ? "" : " no-y") + " button " +
                                     std::to_string(b),
                                 in);
                in.beginFrame(0.032);
                text += frameRow("  held", in);
                // The button stays down in the script, so the third row shows a consumed press
                // that has not been let go.
                in.consumeCurrentPresses();
                in.beginFrame(0.048);
                text += frameRow("  consumed", in);
            }
        }
    }

    // The A button in a menu with a focused item, with and without a click promised.
    for (const bool focus : {false, true}) {
        for (const bool click : {false, true}) {
            Input in;
            in.padMenuFocus = focus;
            in.padMenuClick = click;
            Input::PadReading p = pad();
            p.buttons[kPadA] = 1;
            in.scripted.pad = p;
            // Here the pad arrives with A already down, so joining and pressing fall in the same
            // frame.
            in.beginFrame(0.0);
            text += frameRow(std::string("A focus ") + (focus ? "1" : "0") + " click " + (click ? "1" : "0"), in);
        }
    }

    // Triggers just under, at and past the half-way line, in menus and in play.
    for (const bool captured : {false, true}) {
        for (const size_t axis : {4u, 5u}) {
            for (const float t : {-1.0f, -0.51f, -0.5f, -0.49f, 1.0f}) {
                Input in;
                in.scripted.captured = captured;
                Input::PadReading p = pad();
                p.axes[axis] = t;
                in.scripted.pad = p;
                in.beginFrame(0.0);
                // Two decimals keep -0.51, -0.50 and -0.49 apart in the labels.
                text += frameRow(std::string(captured ? "play" : "menu") + " trigger " + std::to_string(axis) + " at " +
                                     fmt("%.2f", t),
                                 in);
            }
        }
    }
    testsupport::expectMatchesRecord("input_frames_pad_buttons", text);
}

TEST(InputFrames, PadSticksRepeatsAndPointerReadAsRecorded)
{
    std::string text;
    // The menu repeat of each direction held for a second at 60 frames, written at each change.
    for (const int b : {kPadUp, kPadDown, kPadLeft, kPadRight}) {
        // A new Input for each direction, so that no repeat time carries over from the one before.
        Input in;
        Input::PadReading p = pad();
        p.buttons[static_cast<size_t>(b)] = 1;
        in.scripted.pad = p;
        std::string presses;
        for (int f = 0; f <= 60; ++f) {
            // The time is worked out from f and not added up, so rounding does not build up and
            // the repeats fall on the same frames each run.
            in.beginFrame(f / 60.0);
            // 262 to 265 are the codes of the arrow keys. Each press is written as frame:key, so
            // holding right begins 0:262 24:262 30:262: at once, after the first wait, then every
            // six frames.
            for (const int k : {262, 263, 264, 265})
                if (in.keyPressed(k))
                    presses += " " + std::to_string(f) + ":" + std::to_string(k);
        }
        text += "dpad " + std::to_string(b) + presses + "\n";
    }
    // The left stick as menu arrows once an item has focus, over every way and both sides of the line.
    const glm::vec2 ways[] = {{0.9f, 0.0f}, {-0.9f, 0.0f}, {0.0f, 0.9f}, {0.0f, -0.9f}, {0.5f, 0.0f},
                              {0.7f, 0.7f}, {-0.7f, -0.6f}, {0.6f, -0.7f}};
    // 0.5 stays under the 0.55 at which menuDirection begins to answer. 0.7,0.7 is a tie, which
    // goes to the vertical way, and in 0.6,-0.7 the vertical part is the larger one.
    for (const glm::vec2 w : ways) {
        Input in;
        in.padMenuFocus = true;
        Input::PadReading p = pad();
        p.axes[0] = w.x;
        // The ways are written with y pointing up, while the pad's axis 1 grows downward, so up
        // 0.9 goes in as -0.9.
        p.axes[1] = -w.y;
        in.scripted.pad = p;
        in.beginFrame(0.0);
        text += frameRow("focus stick " + fmt("%.1f", w.x) + "," + fmt("%.1f", w.y), in);
        // A d-pad press wins over the stick.
        p.buttons[kPadDown] = 1;
        in.scripted.pad = p;
        // For the way 0,-0.9 the stick already points down, so the d-pad brings no new direction
        // there; for the others it has to win over the stick or add a direction.
        in.beginFrame(0.5);
        text += frameRow("  with down", in);
    }

    // The stick pointer without focus, over frames of many lengths and into each window edge.
    Input in;
    // A small window with the pointer in its middle, so that a few frames of 50 ms are enough to
    // reach an edge.
    in.scripted.windowSize = {200, 100};
    in.scripted.cursor = {100.0, 50.0};
    // The numbers in the nudge labels are the sideways and upright distances added up: 2 right and
    // 1 up is 3, 2 left and 1.5 down is 3.5. In a menu the mouse has to move more than three
    // points to take over from the pad.
    const std::vector<Step> steps = {
        {"rest", [](Input& i) { i.scripted.pad = pad("Wireless Controller PS4"); }},
        {"right", [](Input& i) { i.scripted.pad->axes[0] = 1.0f; }},
        {"right again", [](Input&) {}},
        {"up", [](Input& i) { i.scripted.pad->axes[0] = 0.0f; i.scripted.pad->axes[1] = -1.0f; }},
        {"up left", [](Input& i) { i.scripted.pad->axes[0] = -0.8f; i.scripted.pad->axes[1] = -0.8f; }},
        {"left far", [](Input& i) { i.scripted.pad->axes[0] = -1.0f; i.scripted.pad->axes[1] = 0.0f; }},
        {"left far again", [](Input&) {}},
        {"down", [](Input& i) { i.scripted.pad->axes[0] = 0.0f; i.scripted.pad->axes[1] = 1.0f; }},
        {"down again", [](Input&) {}},
        {"down again", [](Input&) {}},
        {"right stick", [](Input& i) {
             // Axis 1 goes back to rest first, so that the right stick on axes 2 and 3 is the only
             // one pushed in this row.
             i.scripted.pad->axes[1] = 0.0f;
             i.scripted.pad->axes[2] = 0.5f;
             i.scripted.pad->axes[3] = -0.3f;
         }},
        {"right stick small", [](Input& i) { i.scripted.pad->axes[2] = 0.1f; i.scripted.pad->axes[3] = 0.1f; }},
        {"left stick small", [](Input& i) {
             // 0.3 is past the left stick's line of 0.18, so by the rule of filterStick a little
             // push is left: (0.3 - 0.18) / 0.82 = 0.146. The 0.1 of the step before lies under
             // the right stick's line of 0.16.
             i.scripted.pad->axes[2] = 0.0f;
             i.scripted.pad->axes[3] = 0.0f;
             i.scripted.pad->axes[0] = 0.3f;
         }},
        {"pad back on", [](Input& i) { i.scripted.pad->axes[0] = 0.0f; i.scripted.pad->buttons[kPadX] = 1; }},
        {"mouse nudged 3", [](Input& i) { i.scripted.cursor.x += 2.0; i.scripted.cursor.y -= 1.0; }},
        {"mouse nudged 3.5", [](Input& i) { i.scripted.cursor.x -= 2.0; i.scripted.cursor.y += 1.5; }},
        {"pad again", [](Input& i) { i.scripted.pad->buttons[kPadX] = 0; }},
        {"pad again", [](Input& i) { i.scripted.pad->buttons[kPadX] = 1; }},
        {"captured nudged 1", [](Input& i) { i.scripted.captured = true; i.scripted.cursor.x += 1.0; }},
        {"captured nudged 1.5", [](Input& i) { i.scripted.cursor.x -= 1.0; i.scripted.cursor.y -= 0.5; }},
        {"free again", [](Input& i) { i.scripted.captured = false; i.scripted.pad->buttons[kPadX] = 0; }},
        {"mouse nudged", [](Input& i) { i.scripted.cursor.x += 4.0; }},
        {"start", [](Input& i) { i.scripted.pad->buttons[kPadStart] = 1; }},
        {"bumpers", [](Input& i) {
             i.scripted.pad->buttons[kPadStart] = 0;
             i.scripted.pad->buttons[kPadLeftBumper] = 1;
             i.scripted.pad->buttons[kPadRightBumper] = 1;
         }},
        {"nameless", [](Input& i) { i.scripted.pad = Input::PadReading{}; }},
        {"forced style", [](Input& i) { i.forcePadStyle = true; i.forcedPadStyle = Input::PadStyle::Swapped; }},
        {"gone", [](Input& i) { i.scripted.pad.reset(); }},
    };
    text += runSteps(in, steps);
    // A long frame moves the pointer no further than a 50 ms one.
    for (const double dt : {0.0, 0.01, 0.05, 0.2}) {
        Input p;
        // Wide enough that the right edge does not stop the pointer, which would hide a difference
        // between the frame lengths.
        p.scripted.windowSize = {4000, 100};
        p.scripted.pad = pad();
        // This frame sets the clock, so the next one measures exactly dt. The rows for 0.05 and
        // 0.20 must end at the same place.
        p.beginFrame(1.0);
        p.scripted.pad->axes[0] = 1.0f;
        p.beginFrame(1.0 + dt);
        text += frameRow("pointer after " + fmt("%.2f", dt), p);
    }
    testsupport::expectMatchesRecord("input_frames_pad_sticks", text);
}

TEST(InputFrames, TypingSessionsReadAsRecorded)
{
    std::string text;
    auto state = [&](const char* what, Input& in) {
        // text and keyEdits are read as members and not through the consume calls, so writing a
        // state takes nothing away from the next one.
        text += std::string(what) + ": text '" + in.text + "' after-65 '" + in.typedAfterPress(65) + "' after-66 '" +
                in.typedAfterPress(66) + "' strokes65 " + std::to_string(in.keyStrokes(65)) + " strokes66 " +
                std::to_string(in.keyStrokes(66)) + " edits";
        // An edit packs the key into the low 32 bits and the last argument of onKey into the high
        // ones: onKey(66, 1, 4) is written as 66/4.
        for (const uint64_t e : in.keyEdits)
            text += " " + std::to_string(e & 0xFFFFFFFFu) + "/" + std::to_string(e >> 32);
        text += "\n";
    };
    Input in;
    in.onKey(65, 1, 1);
    in.onChar('a');
    in.onKey(65, 2, 0);
    in.onChar('a');
    // One press is followed by two characters here; the "!" has no key event of its own.
    in.onKey(66, 1, 4);
    in.onChar('b');
    in.onChar('!');
    state("typed", in);
    in.onKey(65, 0, 0);
    // -1 and 349 lie just outside the key codes. The characters after them try the printable
    // range: 32 and 126 are its two ends, and 127 is the first one past it.
    in.onKey(-1, 1, 0);
    in.onKey(349, 1, 0);
    in.onChar(' ');
    in.onChar('~');
    in.onChar(0x7F);
    state("edges", in);
    // By their events 65 has been let go and 66 has not, so the two keys differ in what there is
    // to mark.
    in.markHeldKeysStale();
    state("held stale", in);
    in.scripted.keys[66] = 1;
    in.beginFrame(0.0);
    // Consuming clears what was typed so far and marks 66, which the poll reports down. Its repeat
    // and the letter b are then dropped, and only the new press of 67 with its c is left.
    in.consumeCurrentPresses();
    in.onKey(66, 2, 0);
    in.onChar('b');
    in.onKey(67, 1, 0);
    in.onChar('c');
    state("stale repeat dropped", in);
    // consumeText empties the text alone. The edit of 67 stays in the next state and goes with
    // dropUnread.
    text += "consumed '" + in.consumeText() + "'\n";
    state("after consume", in);
    in.dropUnread();
    state("dropped", in);

    // Scroll fractions carried over steps of both signs.
    Input s;
    std::string steps;
    // Each scroll is followed by a read, which takes the whole steps toward zero and leaves the
    // rest. The sums 0.3, 0.6, 0.9 and 1.2 give 0 0 0 1 and leave 0.2; then -1.5 gives -1, -0.7
    // gives 0, 1.3 gives 1 and 0.25 gives 0, so the fraction ends at 0.250.
    for (const double d : {0.3, 0.3, 0.3, 0.3, -1.7, -0.2, 2.0, -0.05})
        s.onScroll(d), steps += " " + std::to_string(s.scrollSteps());
    text += "scroll steps" + steps + " frac " + fmt("%.3f", s.scrollFrac) + "\n";
    testsupport::expectMatchesRecord("input_frames_typing", text);
}

// The stick, menu direction, pad family and paste rules, each case worked by hand from the rule.
TEST(InputFrames, StickDirectionNameAndPasteRulesOverTables)
{
    struct StickCase {
        const char* what;
        glm::vec2 in;
        float dz;
        glm::vec2 out;
    };
    // The length past the line is stretched over what remains to 1, and the direction is kept. For
    // -0.3,0.4 the length is 0.5, (0.5 - 0.18) / 0.82 = 0.390244, and times -0.6,0.8 that is
    // -0.234146,0.312195. Lengths over 1 are cut to 1 first.
    const StickCase sticks[] = {
        {"a small push stays still", {0.08f, -0.06f}, 0.18f, {0.0f, 0.0f}},
        {"right on the line stays still", {0.18f, 0.0f}, 0.18f, {0.0f, 0.0f}},
        {"the right stick's line", {0.16f, 0.0f}, 0.16f, {0.0f, 0.0f}},
        {"just past the right stick's line", {0.17f, 0.0f}, 0.16f, {0.0119048f, 0.0f}},
        {"just past the left stick's line", {0.19f, 0.0f}, 0.18f, {0.0121951f, 0.0f}},
        {"half way out", {0.59f, 0.0f}, 0.18f, {0.5f, 0.0f}},
        {"half a push up and left keeps its way", {-0.3f, 0.4f}, 0.18f, {-0.234146f, 0.312195f}},
        {"half a push down, y kept as it is", {0.0f, -0.5f}, 0.16f, {0.0f, -0.404762f}},
        {"all the way", {1.0f, 0.0f}, 0.18f, {1.0f, 0.0f}},
        {"past the rim is cut to one", {0.8f, 0.8f}, 0.18f, {0.707107f, 0.707107f}},
        {"far past the rim", {0.0f, -1.5f}, 0.16f, {0.0f, -1.0f}},
    };
    for (const StickCase& c : sticks) {
        SCOPED_TRACE(c.what);
        const glm::vec2 r = Input::filterStick(c.in, c.dz);
        EXPECT_NEAR(r.x, c.out.x, 1e-5f);
        EXPECT_NEAR(r.y, c.out.y, 1e-5f);
    }
    EXPECT_NEAR(Input::filterStick({0.59f, 0.0f}).x, 0.5f, 1e-5f) << "the line is 0.18 when none is given";

    struct DirCase {
        glm::vec2 in;
        glm::ivec2 out;
    };
    // The stick's y points up and the answer's y points down, so 0,0.55 gives 0,-1. The 0.55
    // applies to each axis and not to the length: 0.5499 on both is 0.78 long and still gives
    // nothing. The larger axis wins, and a tie goes to the vertical one.
    const DirCase dirs[] = {
        {{0.3f, -0.2f}, {0, 0}},      {{0.5499f, 0.5499f}, {0, 0}}, {{0.0f, 0.0f}, {0, 0}},
        {{0.55f, 0.0f}, {1, 0}},      {{-0.55f, 0.0f}, {-1, 0}},    {{0.0f, 0.55f}, {0, -1}},
        {{0.0f, -0.55f}, {0, 1}},     {{0.8f, 0.2f}, {1, 0}},       {{-0.8f, 0.2f}, {-1, 0}},
        {{0.2f, 0.8f}, {0, -1}},      {{0.2f, -0.8f}, {0, 1}},      {{0.6f, 0.6f}, {0, -1}},
        {{-0.6f, 0.6f}, {0, -1}},     {{-0.6f, -0.6f}, {0, 1}},     {{0.8f, -0.6f}, {1, 0}},
    };
    for (const DirCase& c : dirs) {
        const glm::ivec2 d = Input::menuDirection(c.in);
        EXPECT_EQ(d, c.out) << "stick " << c.in.x << "," << c.in.y;
    }

    struct StyleCase {
        const char* name;
        Input::PadStyle style;
    };
    using PS = Input::PadStyle;
    // Letter case does not matter, and a match may sit inside a longer word. A space between the
    // letters and the digit breaks the match, and a name that fits no family, the empty one
    // included, is Standard.
    const StyleCase styles[] = {
        {"", PS::Standard},
        {"Xbox Wireless Controller", PS::Standard},
        {"Xbox 360 Controller", PS::Standard},
        {"Logitech Gamepad F310", PS::Standard},
        {"8BitDo SN30", PS::Standard},
        {"PS 4", PS::Standard},
        {"DualSense Wireless Controller", PS::Symbols},
        {"DUALSHOCK 4", PS::Symbols},
        {"PS4 Controller", PS::Symbols},
        {"PLAYSTATION(R)3", PS::Symbols},
        {"PS3 pad", PS::Symbols},
        {"ps4", PS::Symbols},
        {"PS5 Controller", PS::Symbols},
        {"Sony Interactive", PS::Symbols},
        {"Sonyx", PS::Symbols},
        {"Nintendo Switch Pro Controller", PS::Swapped},
        {"Switch", PS::Swapped},
        {"Pro Controller", PS::Swapped},
        {"Joy-Con (L)", PS::Swapped},
        {"JOYCON pair", PS::Swapped},
    };
    for (const StyleCase& c : styles)
        EXPECT_EQ(static_cast<int>(Input::styleForName(c.name)), static_cast<int>(c.style)) << "name '" << c.name << "'";

    // max limits the whole field and not the pasted piece: "abc" with "def" and 4 becomes "abcd".
    // ok tells whether at least one character was added, so a cut paste still counts as true.
    struct PasteCase {
        const char* what;
        const char* start;
        const char* clip;
        size_t max;
        bool ok;
        const char* field;
    };
    // The accented letter is two bytes in UTF-8, both above 126, so both are dropped. In the
    // literals a hex escape runs on through every hex digit, so a letter from a to f right after
    // \xA9 would become part of it; z does not.
    const PasteCase pastes[] = {
        {"no clipboard", "", nullptr, 8, false, ""},
        {"an empty clipboard", "", "", 8, false, ""},
        {"plain text", "", "abc", 8, true, "abc"},
        {"cut at the limit", "abc", "def", 4, true, "abcd"},
        {"a full field", "abcd", "e", 4, false, "abcd"},
        {"a field over its limit", "abcde", "e", 4, false, "abcde"},
        {"tab and line breaks become spaces", "", "a\tb\nc\rd", 8, true, "a b c d"},
        {"controls and 127 dropped, 32 and 126 kept", "", "\x1F\x20\x7E\x7F", 8, true, " ~"},
        {"the bytes of an accented letter dropped", "", "\xC3\xA9z", 8, true, "z"},
        {"a tab and an accent under a roomy limit", "", "a\tb\xC3\xA9", 10, true, "a b"},
        {"nothing printable", "", "\x01\xC3\xA9\x7F", 8, false, ""},
        {"exactly the limit", "", "12345678", 8, true, "12345678"},
        {"one past the limit", "", "123456789", 8, true, "12345678"},
    };
    for (const PasteCase& c : pastes) {
        SCOPED_TRACE(c.what);
        std::string field = c.start;
        EXPECT_EQ(Input::appendClipboardText(field, c.clip, c.max), c.ok);
        // Checked after a refused paste too: the field must be left as it was, even when it is
        // already over its limit.
        EXPECT_EQ(field, c.field);
    }
}

// A window's device over a fixed session: the cursor asked for only while captured or after a
// change of mode, the pointer the stick moves handed back to the window, and the pad let go.
TEST(InputFrames, AWindowsDeviceSessionReadsAsRecorded)
{
    // Stands in for the window. The device's callbacks hold references to w, so it is declared
    // before the Input that owns the device and is destroyed after it.
    struct Window {
        double time = 0.0;
        bool captured = false;
        glm::dvec2 cursor{50.0, 40.0};
        int asked = 0;
        std::string moves;
        bool pad = false;
        float stickX = 0.0f;
        std::string slots;
    } w;
    Input in;
    auto device = std::make_unique<Input::Device>();
    device->time = [&] { return w.time; };
    // The clock is a sum of 0.1 steps, so the limits lie half way between two steps, where
    // rounding cannot matter. The key is down only in the frame at 0.3 and the button below only
    // in the one at 0.5.
    device->keyDown = [&](int k) { return k == 32 && w.time > 0.25 && w.time < 0.35; };
    device->mouseDown = [&](int b) { return b == 0 && w.time > 0.45 && w.time < 0.55; };
    device->cursorCaptured = [&] { return w.captured; };
    device->cursor = [&] {
        ++w.asked;
        return w.cursor;
    };
    device->moveCursor = [&](glm::dvec2 p) {
        char buf[48];
        std::snprintf(buf, sizeof buf, " %.2f,%.2f", p.x, p.y);
        w.moves += buf;
    };
    device->windowSize = [] { return glm::ivec2(100, 80); };
    // slot goes both ways: it comes in as the slot of the last frame, or -1 without a pad, and
    // leaves as the one found. It is noted before it is changed, so the frame where the pad joins
    // shows -1 and the next one 2.
    device->readPad = [&](int32_t& slot, Input::PadReading& reading) {
        w.slots += " " + std::to_string(slot);
        if (!w.pad)
            return false;
        slot = 2;
        reading.name = "DualShock 4";
        reading.axes[0] = w.stickX;
        return true;
    };
    in.device = std::move(device);
    std::string text;
    // In the second step the window's cursor and reportedPos are set to different places, 60,40
    // and 55,41, so the row tells which of the two the frame took.
    const std::vector<Step> steps = {
        {"free", [](Input&) {}},
        {"free moved by events", [&](Input& i) { w.cursor = {60.0, 40.0}; i.reportedPos = {55.0, 41.0}; }},
        {"captured", [&](Input&) { w.captured = true; }},
        {"captured moved", [&](Input&) { w.cursor = {64.0, 44.0}; }},
        {"free again", [&](Input&) { w.captured = false; }},
        {"free after", [&](Input&) { w.cursor = {10.0, 10.0}; }},
        {"pad joins", [&](Input&) { w.pad = true; w.stickX = 0.5f; }},
        {"pad pushes", [&](Input&) {}},
        {"pad pushes", [&](Input&) {}},
        {"pad pushes to the edge", [&](Input&) {}},
        {"pad rests", [&](Input&) { w.stickX = 0.0f; }},
        {"pad gone", [&](Input&) { w.pad = false; }},
        {"after", [&](Input&) {}},
    };
    for (const Step& s : steps) {
        s.act(in);
        // Cleared after the step's change and right before the frame, so the row holds only the
        // calls this one frame made.
        w.asked = 0;
        w.moves.clear();
        w.slots.clear();
        in.beginFrame();
        text += frameRow(fmt("%.2f ", w.time) + s.what + " asked " + std::to_string(w.asked) + " moved" + w.moves +
                             " slots" + w.slots,
                         in);
        // beginFrame gets no time here and reads the device's clock, so w.time moves on only once
        // the row is written.
        w.time += 0.1;
    }
    // Lets the device go while the Input lives on, here without a detach callback set. The text is
    // already complete, so this adds nothing to the record.
    in.device = nullptr;
    testsupport::expectMatchesRecord("input_frames_device", text);
}

} // namespace tevak2::inputframes
