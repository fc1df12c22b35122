// The per-frame input snapshot, driven through its windowless entry points
// and through a stand-in device where a window would attach.

#include "input/Input.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <sstream>
#include <string>

using namespace tevak2;

namespace {

constexpr int kPadA = 0;
constexpr int kPadRight = 12;

Input::PadReading restingPad(const char* name = "Xbox Wireless Controller")
{
    Input::PadReading pad;
    pad.name = name;
    return pad;
}

} // namespace

TEST(Input, PressIsAnEdgeAndConsumingLastsUntilRelease)
{
    Input in;
    in.scripted.keys[87] = 1;
    in.beginFrame(0.0);
    EXPECT_TRUE(in.keyPressed(87));
    EXPECT_EQ(in.firstKeyPressed(), 87);
    in.beginFrame(0.016);
    EXPECT_TRUE(in.keyDown(87));
    EXPECT_FALSE(in.keyPressed(87));

    in.consumeCurrentPresses();
    in.beginFrame(0.032);
    EXPECT_FALSE(in.keyDown(87));
    in.scripted.keys[87] = 0;
    in.beginFrame(0.048);
    in.scripted.keys[87] = 1;
    in.beginFrame(0.064);
    EXPECT_TRUE(in.keyPressed(87));

    for (int bad : {-1, 349, 100000})
        EXPECT_FALSE(in.keyDown(bad) || in.keyPressed(bad));
    EXPECT_FALSE(in.mouseDown(8) || in.padDown(15) || in.mouseReleased(-1));
}

TEST(Input, PulsesPressEvenWhileHeld)
{
    Input in;
    in.scripted.keys[74] = 1;
    in.beginFrame(0.0);
    in.beginFrame(0.1);
    ASSERT_FALSE(in.keyPressed(74));
    in.pulseKey(74);
    in.pulseKey(Input::kPulseMouseBase);
    in.pulseKey(Input::kPulseMouseBase + 8); // no such button: ignored
    in.beginFrame(0.2);
    EXPECT_TRUE(in.keyPressed(74));
    EXPECT_TRUE(in.mousePressed(0));
    in.beginFrame(0.3);
    EXPECT_FALSE(in.mouseDown(0));
    EXPECT_TRUE(in.mouseReleased(0));
}

TEST(Input, ScrollStepsKeepTheFraction)
{
    Input in;
    in.onScroll(0.4);
    in.onScroll(0.4);
    EXPECT_EQ(in.scrollSteps(), 0);
    in.onScroll(0.4);
    EXPECT_EQ(in.scrollSteps(), 1);
    EXPECT_NEAR(in.scrollFrac, 0.2, 1e-9);
    in.onScroll(-1.5);
    EXPECT_EQ(in.scrollSteps(), -1);
    EXPECT_NEAR(in.scrollFrac, -0.3, 1e-9);
}

TEST(Input, TextAndKeyEditsAreFilteredAndCapped)
{
    Input in;
    for (unsigned c : {65u, 31u, 126u, 127u, 233u, 0x1F600u})
        in.onChar(c);
    EXPECT_EQ(in.consumeText(), "A~");
    EXPECT_EQ(in.consumeText(), "");

    for (int i = 0; i < 70; ++i)
        in.onKey(259, i % 2 == 0 ? 1 : 2, 2);
    in.onKey(259, 0, 0); // releases are not edits
    std::vector<uint64_t> edits = in.consumeKeyEdits();
    ASSERT_EQ(edits.size(), Input::kMaxKeyEdits);
    EXPECT_EQ(edits[0] & 0xFFFFFFFFu, 259u);
    EXPECT_EQ(edits[0] >> 32, 2u);
    in.onKey(257, 1, 0);
    EXPECT_EQ(in.consumeKeyEdits().size(), 1u);

    in.onChar('x');
    in.onKey(65, 1, 0);
    in.onScroll(2.0);
    in.consumeCurrentPresses();
    EXPECT_EQ(in.consumeText(), "");
    EXPECT_TRUE(in.consumeKeyEdits().empty());
    EXPECT_EQ(in.scrollSteps(), 0);
}

TEST(Input, ShortClickIsReportedWhereItHappened)
{
    Input in;
    in.scripted.cursor = {100.0, 100.0};
    in.beginFrame(0.0);
    in.onMouseButton(0, 1, 40.0, 50.0);
    in.scripted.mouse[0] = 1;
    in.scripted.cursor = {300.0, 200.0};
    in.beginFrame(0.016);
    EXPECT_EQ(in.mousePos, glm::dvec2(40.0, 50.0));
    EXPECT_TRUE(in.mousePressed(0));
    in.beginFrame(0.032);
    EXPECT_EQ(in.mousePos, glm::dvec2(300.0, 200.0));
}

TEST(Input, DpadRepeatsInMenus)
{
    Input in;
    Input::PadReading pad = restingPad();
    pad.buttons[kPadRight] = 1;
    in.scripted.pad = pad;
    std::ostringstream presses;
    // 60 frames a second for one second.
    for (int f = 0; f <= 60; ++f) {
        const double now = f / 60.0;
        in.beginFrame(now);
        if (in.keyPressed(262))
            presses << f << ' ';
    }
    // At once, after 0.38 s (a released frame, then a press), then every 0.09 s plus a frame.
    EXPECT_EQ(presses.str(), "0 24 30 36 42 48 54 60 ");
}

TEST(Input, PadInPlayAndUsingPad)
{
    Input in;
    in.scripted.windowSize = {1280, 720};
    in.scripted.captured = true;
    Input::PadReading pad = restingPad("DualSense Wireless Controller");
    pad.buttons[kPadA] = 1;
    pad.axes[5] = 1.0f; // right trigger
    in.scripted.pad = pad;
    in.beginFrame(0.0);
    EXPECT_TRUE(in.keyPressed(32));
    EXPECT_TRUE(in.mouseDown(0));
    EXPECT_TRUE(in.usingPad);
    EXPECT_EQ(in.padStyle, Input::PadStyle::Symbols);

    // The mouse moving more than three points in a menu hands control back.
    in.scripted.captured = false;
    in.scripted.pad = restingPad();
    in.beginFrame(0.016);
    in.scripted.cursor = {10.0, 0.0};
    in.beginFrame(0.032);
    EXPECT_FALSE(in.usingPad);

    Input::PadReading tilted = restingPad();
    tilted.axes[0] = 0.6f;
    in.scripted.pad = tilted;
    in.beginFrame(0.048);
    EXPECT_TRUE(in.usingPad);
    // The stick moves a virtual pointer to the right.
    EXPECT_GT(in.mousePos.x, 10.0);

    in.scripted.pad.reset();
    in.beginFrame(0.064);
    EXPECT_FALSE(in.usingPad);
    EXPECT_EQ(in.padSlot, -1);
    EXPECT_TRUE(in.padName.empty());
}

TEST(Input, StickAndNameRules)
{
    struct StickCase {
        glm::vec2 in;
        glm::vec2 out;
    };
    for (const StickCase& c : {StickCase{{0.08f, -0.06f}, {0.0f, 0.0f}}, StickCase{{1.0f, 0.0f}, {1.0f, 0.0f}},
                               StickCase{{0.59f, 0.0f}, {0.5f, 0.0f}}}) {
        const glm::vec2 r = Input::filterStick(c.in);
        EXPECT_NEAR(r.x, c.out.x, 1e-5f);
        EXPECT_NEAR(r.y, c.out.y, 1e-5f);
    }
    const glm::vec2 diag = Input::filterStick({0.8f, 0.8f});
    EXPECT_LE(glm::length(diag), 1.0f + 1e-6f);
    EXPECT_GT(diag.x, 0.0f);
    EXPECT_GT(diag.y, 0.0f);

    struct DirCase {
        glm::vec2 in;
        glm::ivec2 out;
    };
    for (const DirCase& c : {DirCase{{0.3f, -0.2f}, {0, 0}}, DirCase{{0.8f, 0.2f}, {1, 0}},
                             DirCase{{-0.8f, 0.2f}, {-1, 0}}, DirCase{{0.2f, 0.8f}, {0, -1}},
                             DirCase{{0.2f, -0.8f}, {0, 1}}, DirCase{{0.7f, 0.7f}, {0, -1}}}) {
        EXPECT_EQ(Input::menuDirection(c.in), c.out);
    }

    struct NameCase {
        const char* name;
        Input::PadStyle style;
    };
    for (const NameCase& c : {NameCase{"DualSense Wireless Controller", Input::PadStyle::Symbols},
                              NameCase{"PS4 Controller", Input::PadStyle::Symbols},
                              NameCase{"Nintendo Switch Pro Controller", Input::PadStyle::Swapped},
                              NameCase{"Xbox Wireless Controller", Input::PadStyle::Standard},
                              NameCase{"Logitech Gamepad F310", Input::PadStyle::Standard}}) {
        EXPECT_EQ(Input::styleForName(c.name), c.style) << c.name;
    }
}

TEST(Input, ClipboardPasteRules)
{
    std::string field;
    EXPECT_TRUE(Input::appendClipboardText(field, "a\tb\xC3\xA9", 10));
    EXPECT_EQ(field, "a b");
    std::string crlf;
    EXPECT_TRUE(Input::appendClipboardText(crlf, "x\r\ny", 10));
    EXPECT_EQ(crlf, "x  y");
    std::string full = "12345";
    EXPECT_FALSE(Input::appendClipboardText(full, "6", 5));
    std::string filtered;
    EXPECT_FALSE(Input::appendClipboardText(filtered, "\x01\x02\xFF", 10));
}

TEST(Input, AnAttachedDeviceIsReadUntilItGoes)
{
    struct Seen {
        double time = 2.5;
        int key = 87;
        glm::dvec2 cursor{0.0};
        glm::dvec2 moved{-1.0};
        int32_t slotAsked = -2;
        bool pad = true;
        int detached = 0;
    } seen;
    Input in;
    in.scripted.keys[65] = 1;
    auto device = std::make_unique<Input::Device>();
    device->time = [&] { return seen.time; };
    device->keyDown = [&](int k) { return k == seen.key; };
    device->mouseDown = [](int b) { return b == 1; };
    device->cursorCaptured = [] { return false; };
    device->cursor = [&] { return seen.cursor; };
    device->moveCursor = [&](glm::dvec2 p) { seen.moved = p; };
    device->windowSize = [] { return glm::ivec2(640, 480); };
    device->readPad = [&](int32_t& slot, Input::PadReading& reading) {
        seen.slotAsked = slot;
        if (!seen.pad)
            return false;
        slot = 3;
        reading.axes[0] = 0.9f; // the stick pushes the pointer right
        return true;
    };
    device->detach = [&] { ++seen.detached; };
    in.device = std::move(device);

    in.beginFrame(); // the device's clock, keys, buttons, cursor and pad, not the script
    EXPECT_EQ(in.lastTime, 2.5);
    EXPECT_TRUE(in.keyPressed(87));
    EXPECT_FALSE(in.keyDown(65));
    EXPECT_TRUE(in.mousePressed(1));
    EXPECT_EQ(seen.slotAsked, -1);
    EXPECT_EQ(in.padSlot, 3);
    EXPECT_EQ(in.padName, "Controller");
    seen.time = 2.6;
    in.beginFrame();
    EXPECT_EQ(seen.slotAsked, 3);
    EXPECT_GT(seen.moved.x, 0.0);
    EXPECT_EQ(in.mousePos, seen.moved);

    seen.pad = false;
    in.beginFrame(2.7);
    EXPECT_EQ(in.padSlot, -1);
    EXPECT_TRUE(in.padName.empty());

    in.device = nullptr; // the scripted source from here on
    EXPECT_EQ(seen.detached, 1);
    in.beginFrame();
    EXPECT_EQ(in.lastTime, 2.7);
    EXPECT_TRUE(in.keyDown(65));
    EXPECT_FALSE(in.keyDown(87));
}

// A key held when a screen opens keeps repeating in the window system: none of
// its repeats reach a text field until it is let go, while other keys type.
TEST(Input, HeldKeyRepeatsTypeNothingOnceAScreenOpens)
{
    constexpr int kW = 87, kA = 65, kBackspace = 259;
    struct Case {
        const char* name;
        bool consume; // opened by consuming the presses, else by marking the held keys
    };
    for (const Case c : {Case{"marked", false}, Case{"consumed", true}}) {
        SCOPED_TRACE(c.name);
        Input in;
        in.scripted.keys[kW] = 1;
        in.onKey(kW, 1, 0);
        in.onChar('w');
        in.beginFrame(0.0);
        EXPECT_EQ(in.consumeText(), "w") << "typed before the screen opened";
        in.consumeKeyEdits();
        if (c.consume)
            in.consumeCurrentPresses();
        else
            in.markHeldKeysStale();
        for (int i = 0; i < 3; ++i) {
            in.onKey(kW, 2, 0);
            in.onChar('w');
        }
        in.onKey(kA, 1, 0);
        in.onChar('a');
        in.beginFrame(0.016);
        EXPECT_EQ(in.consumeText(), "a");
        std::vector<uint64_t> edits = in.consumeKeyEdits();
        ASSERT_EQ(edits.size(), 1u);
        EXPECT_EQ(edits[0] & 0xFFFFFFFFu, static_cast<uint64_t>(kA));
        if (!c.consume) {
            EXPECT_TRUE(in.keyDown(kW)) << "the held key still counts as down";
        }

        // Let go and pressed again: it types once more.
        in.onKey(kW, 0, 0);
        in.scripted.keys[kW] = 0;
        in.beginFrame(0.032);
        in.scripted.keys[kW] = 1;
        in.onKey(kW, 1, 0);
        in.onChar('w');
        in.beginFrame(0.048);
        EXPECT_EQ(in.consumeText(), "w");
        EXPECT_TRUE(in.keyPressed(kW));
    }

    // A slow frame: the repeats came in with the frame's events before the screen
    // marked the held keys; they go, a fresh press of the same frame stays.
    {
        Input in;
        in.scripted.keys[kW] = 1;
        in.onKey(kW, 2, 0);
        in.onChar('w');
        in.onKey(kA, 1, 0);
        in.onChar('a');
        in.onKey(kW, 2, 0);
        in.onChar('w');
        in.beginFrame(0.0);
        in.markHeldKeysStale();
        EXPECT_EQ(in.consumeText(), "a");
        EXPECT_EQ(in.consumeKeyEdits().size(), 1u);
        // Typing nobody read in its frame is gone before the next frame's events.
        in.onKey(kA, 1, 0);
        in.onChar('a');
        in.dropUnread();
        EXPECT_EQ(in.consumeText(), "");
        EXPECT_TRUE(in.consumeKeyEdits().empty());
    }

    // A held Backspace repeats no erasing into the new screen either.
    Input in;
    in.scripted.keys[kBackspace] = 1;
    in.beginFrame(0.0);
    in.markHeldKeysStale();
    in.onKey(kBackspace, 2, 0);
    in.beginFrame(0.016);
    EXPECT_TRUE(in.consumeKeyEdits().empty());
}

// A slow frame: the opening key was tapped and let go before the poll, which
// still reports it down; the same key pressed again in the next events types its
// letter into the line (a chat opened with T, then "/tp").
TEST(Input, AKeyLetGoBeforeTheScreenOpensTypesAgainAtOnce)
{
    constexpr int kT = 84, kSlash = 47, kP = 80;
    for (const bool consume : {false, true}) {
        SCOPED_TRACE(consume ? "consumed" : "marked");
        Input in;
        in.onKey(kT, 1, 0);
        in.onChar('t');
        in.onKey(kT, 0, 0);
        in.scripted.keys[kT] = 1; // the poll's sticky report of the tap
        in.beginFrame(0.0);
        in.consumeText();
        in.consumeKeyEdits();
        if (consume)
            in.consumeCurrentPresses();
        else
            in.markHeldKeysStale();
        in.scripted.keys[kT] = 0;
        for (const auto& [key, ch] : {std::pair{kSlash, '/'}, std::pair{kT, 't'}, std::pair{kP, 'p'}}) {
            in.onKey(key, 1, 0);
            in.onChar(static_cast<unsigned>(ch));
            in.onKey(key, 0, 0);
        }
        in.beginFrame(0.2);
        EXPECT_EQ(in.consumeText(), "/tp");
        EXPECT_EQ(in.consumeKeyEdits().size(), 3u);
    }
}

// Strokes of a key in one frame: every press and repeat the window reported,
// a tap that went down and up between two frames included.
TEST(Input, KeyStrokesCountTapsBetweenFrames)
{
    constexpr int kBackspace = 259;
    struct Case {
        const char* name;
        std::vector<int> actions; // window actions this frame: 1 press, 2 repeat, 0 release
        bool heldAtPoll;
        int strokes;
    };
    const Case cases[] = {{"none", {}, false, 0},
                          {"a tap gone before the poll", {1, 0}, false, 1},
                          {"two quick taps", {1, 0, 1, 0}, false, 2},
                          {"a press still held", {1}, true, 1},
                          {"held and repeating", {2, 2, 2}, true, 3},
                          {"polled down without an event", {}, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input in;
        in.beginFrame(0.0);
        for (int a : c.actions)
            in.onKey(kBackspace, a, 0);
        in.scripted.keys[kBackspace] = c.heldAtPoll ? 1 : 0;
        in.beginFrame(0.016);
        EXPECT_EQ(in.keyStrokes(kBackspace), c.strokes);
    }
}

// What a frame's events typed after a key's press: the line that press opens
// takes it, without the key's own letter, what came before it, or the repeats
// of a key held down.
TEST(Input, TypedAfterAPressLeavesOutItsOwnLetterWhatCameBeforeAndRepeats)
{
    constexpr int kT = 84, kW = 87, kH = 72, kI = 73, kSlash = 47, kF1 = 290;
    struct Event {
        int key;
        int action; // 1 press, 2 repeat, 0 release; -1 only the character
        unsigned ch;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        int opener;
        const char* typed;
    };
    const Case cases[] = {
        {"letters after the opener", {{kT, 1, 't'}, {kH, 1, 'h'}, {kI, 1, 'i'}}, kT, "hi"},
        {"letters before it stay out", {{kH, 1, 'h'}, {kT, 1, 't'}, {kI, 1, 'i'}}, kT, "i"},
        {"the opener's letter typed again", {{kT, 1, 't'}, {kT, 0, 0}, {kT, 1, 't'}}, kT, ""},
        {"a second press of the opener counts from the last", {{kT, 1, 't'}, {kH, 1, 'h'}, {kT, 1, 't'}, {kI, 1, 'i'}},
         kT, "i"},
        {"a held key's repeats", {{kW, 1, 'w'}, {kT, 1, 't'}, {kW, 2, 'w'}, {kW, 2, 'w'}, {kH, 1, 'h'}}, kT, "h"},
        {"the slash of a command line", {{kSlash, 1, '/'}, {kH, 1, 'h'}}, kSlash, "h"},
        {"an opener without a letter", {{kF1, 1, 0}, {kH, 1, 'h'}, {kI, 1, 'i'}}, kF1, "hi"},
        {"no press of the opener", {{kH, 1, 'h'}}, kT, ""},
        {"a letter with no key press of its own", {{kF1, 1, 0}, {kF1, 0, 0}, {0, -1, 'x'}}, kF1, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input in;
        for (const Event& e : c.events) {
            if (e.action >= 0)
                in.onKey(e.key, e.action, 0);
            if (e.ch != 0)
                in.onChar(e.ch);
        }
        EXPECT_EQ(in.typedAfterPress(c.opener), c.typed);
    }
    // Read or dropped, the text takes its marks with it.
    Input in;
    in.onKey(kT, 1, 0);
    in.onChar('t');
    in.onKey(kH, 1, 0);
    in.onChar('h');
    in.consumeText();
    in.onKey(kI, 1, 0);
    in.onChar('i');
    EXPECT_EQ(in.typedAfterPress(kT), "");
    in.onKey(kT, 1, 0);
    in.onChar('t');
    in.onKey(kH, 1, 0);
    in.onChar('h');
    in.dropUnread();
    EXPECT_EQ(in.typedAfterPress(kT), "");
}
