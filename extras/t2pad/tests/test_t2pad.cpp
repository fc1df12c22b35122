// The bridge driven by synthetic controller events; virtual SDL controllers stand
// in for hardware where the bridge asks SDL about a device.
#include "t2pad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A key outside this list shows as its decimal keycode, so an unexpected event is still legible in
// a failed comparison.
std::string key_name(int32_t key)
{
    switch (key) {
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_RETURN: return "Return";
    case SDLK_ESCAPE: return "Esc";
    case SDLK_LSHIFT: return "Shift";
    case SDLK_BACKSPACE: return "Back";
    case SDLK_TAB: return "Tab";
    case SDLK_SPACE: return "Space";
    default: return std::to_string(key);
    }
}

// Key events waiting in SDL's queue as "+Key", "-Key" and "*Key" (a repeat), space separated.
std::string drain_keys()
{
    std::string out;
    SDL_Event ev;
    // SDL_KEYDOWN and SDL_KEYUP are neighbouring types, so this range takes just those two and
    // leaves controller, window and device events queued. SDL_PeepEvents does not pump, so
    // draining gathers no new input.
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYUP) == 1) {
        if (!out.empty()) {
            out += ' ';
        }
        out += ev.type == SDL_KEYUP ? '-' : ev.key.repeat ? '*' : '+';
        out += key_name(ev.key.keysym.sym);
        // Checked here so that each test that drains a key also proves that its event carries the
        // scancode t2pad_scancode gives for the keycode.
        EXPECT_EQ(ev.key.keysym.scancode, t2pad_scancode(ev.key.keysym.sym));
    }
    return out;
}

// Pumping first lets SDL apply pending virtual input and queue its events; the flush then discards
// the joystick and controller range. Key events lie outside that range and survive, so callers
// that want an empty queue also call drain_keys.
void drop_device_events()
{
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
}

// Return has two buttons and each arrow has both a D-pad button and a stick direction, which the
// shared-key cases rely on. Entries not set stay 0, meaning no key, and so does T2PAD_REPRESS.
T2PadMap menu_map()
{
    T2PadMap m{};
    m.key[SDL_CONTROLLER_BUTTON_A] = SDLK_RETURN;
    m.key[SDL_CONTROLLER_BUTTON_B] = SDLK_ESCAPE;
    m.key[SDL_CONTROLLER_BUTTON_X] = SDLK_BACKSPACE;
    m.key[SDL_CONTROLLER_BUTTON_START] = SDLK_RETURN;
    m.key[SDL_CONTROLLER_BUTTON_DPAD_UP] = SDLK_UP;
    m.key[SDL_CONTROLLER_BUTTON_DPAD_DOWN] = SDLK_DOWN;
    m.key[SDL_CONTROLLER_BUTTON_DPAD_LEFT] = SDLK_LEFT;
    m.key[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] = SDLK_RIGHT;
    m.key[T2PAD_STICK_LEFT] = SDLK_LEFT;
    m.key[T2PAD_STICK_RIGHT] = SDLK_RIGHT;
    m.key[T2PAD_STICK_UP] = SDLK_UP;
    m.key[T2PAD_STICK_DOWN] = SDLK_DOWN;
    m.key[T2PAD_TRIGGER_LEFT] = SDLK_TAB;
    m.key[T2PAD_TRIGGER_RIGHT] = SDLK_LSHIFT;
    return m;
}

// Differs from menu_map in A, Start, D-pad right and stick up, so the key that comes out tells
// which map was in force when the control was pressed.
T2PadMap play_map(bool repress)
{
    T2PadMap m = menu_map();
    m.key[SDL_CONTROLLER_BUTTON_A] = SDLK_SPACE;
    m.key[SDL_CONTROLLER_BUTTON_START] = SDLK_ESCAPE;
    m.key[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] = SDLK_TAB;
    m.key[T2PAD_STICK_UP] = SDLK_RETURN;
    m.key[T2PAD_REPRESS] = repress ? 1 : 0;
    return m;
}

// Each test gets a new pad and its own maps, while SDL itself is started once for the suite.
// Whatever a test leaves in SDL's shared queue or device list must therefore be cleared in
// TearDown.
class PadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // SDL reads this hint during initialisation, so it has to come before SDL_Init. With it,
        // an interrupt ends the test run instead of becoming a quit event.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override
    {
        menu = menu_map();
        play = play_map(false);
        play_repress = play_map(true);
        t2pad_init(&pad, &menu);
        drop_device_events();
        drain_keys();
    }

    void TearDown() override
    {
        // Close the open controller before its virtual device is detached below.
        if (pad.controller) {
            SDL_GameControllerClose(pad.controller);
        }
        // Detaching a device shifts the indexes after it, so the loop runs from the end. Hardware
        // controllers are skipped.
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
            if (SDL_JoystickIsVirtual(i)) {
                SDL_JoystickDetachVirtual(i);
            }
        }
        drop_device_events();
        drain_keys();
    }

    // Returns a device index, which is valid until the device list changes; it is not the instance
    // ID that identifies an open joystick.
    int attach_virtual_controller()
    {
        SDL_VirtualJoystickDesc d;
        SDL_zero(d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // Every axis and button is declared present. With no gaps in the masks, joystick button or
        // axis n is controller button or axis n, so tests can pass SDL_CONTROLLER_* values to the
        // SDL_JoystickSetVirtual calls.
        d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        d.name = "virtual pad";
        int index = SDL_JoystickAttachVirtualEx(&d);
        EXPECT_GE(index, 0) << SDL_GetError();
        return index;
    }

    // The result is 1 when the bridge consumes the event and 0 when the game should still see it.
    int handle(const SDL_Event& ev) { return t2pad_handle(&pad, &ev); }

    // Feeds the bridge directly, bypassing SDL's queue, so the only queued events a step leaves
    // are the keys the bridge pushed. No device is needed either.
    int button(int b, bool down)
    {
        SDL_Event ev{};
        ev.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        ev.cbutton.button = (Uint8)b;
        ev.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        return handle(ev);
    }

    // The value must fit Sint16, -32768 to 32767. Negative means left or up on a stick.
    int axis(int a, int value)
    {
        SDL_Event ev{};
        ev.type = SDL_CONTROLLERAXISMOTION;
        ev.caxis.axis = (Uint8)a;
        ev.caxis.value = (Sint16)value;
        return handle(ev);
    }

    int focus_lost()
    {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        return handle(ev);
    }

    T2Pad pad;
    T2PadMap menu, play, play_repress;
};

enum StepKind { BUTTON_DOWN, BUTTON_UP, AXIS, FOCUS_LOST, SET_MAP, TICK };
enum MapId { MENU, PLAY };

// The meaning of a and b depends on kind: a button number, an axis and its value, a MapId, or
// milliseconds for TICK. FOCUS_LOST uses neither. An empty keys string is a real expectation that
// the step queues nothing.
struct Step {
    StepKind kind;
    int a;
    int b;
    const char* keys;  // key events queued by this step
};

struct PadCase {
    const char* name;
    std::vector<Step> steps;
};

const int LX = SDL_CONTROLLER_AXIS_LEFTX;
const int LY = SDL_CONTROLLER_AXIS_LEFTY;
const int LT = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
const int RT = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
const int UP = SDL_CONTROLLER_BUTTON_DPAD_UP;
const int RIGHT = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
const int LEFT = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
const int A = SDL_CONTROLLER_BUTTON_A;
const int B = SDL_CONTROLLER_BUTTON_B;

// TICK a: the repeat step at a milliseconds after the case's first arrow press.
const std::vector<PadCase> PAD_CASES = {
    {"two controls on one key give one down and one up",
     {{BUTTON_DOWN, UP, 0, "+Up"}, {AXIS, LY, -20000, ""}, {BUTTON_UP, UP, 0, ""}, {AXIS, LY, 0, "-Up"}}},
    {"stick keeps its key in the hold band and lets go inside the dead band",
     {{AXIS, LX, 20000, "+Right"}, {AXIS, LX, 12000, ""}, {AXIS, LX, 9830, ""}, {AXIS, LX, 9829, "-Right"}}},
    {"stick swinging across releases before it presses",
     {{AXIS, LX, -20000, "+Left"}, {AXIS, LX, 20000, "-Left +Right"}, {AXIS, LX, 0, "-Right"}}},
    {"stick in the hold band from rest presses nothing",
     {{AXIS, LY, 12000, ""}, {AXIS, LY, -16383, ""}, {AXIS, LY, -16384, "+Up"}, {AXIS, LY, -9830, ""},
      {AXIS, LY, -9829, "-Up"}}},
    {"trigger presses at 16384, holds at 9830, lets go at 9829",
     {{AXIS, RT, 16383, ""}, {AXIS, RT, 16384, "+Shift"}, {AXIS, RT, 9830, ""}, {AXIS, RT, 9829, "-Shift"}}},
    {"right stick and unknown axes are ignored",
     {{AXIS, SDL_CONTROLLER_AXIS_RIGHTX, 32000, ""}, {AXIS, SDL_CONTROLLER_AXIS_RIGHTY, -32000, ""}, {AXIS, 9, 32000, ""}}},
    {"a held button does not press twice and unknown buttons do nothing",
     {{BUTTON_DOWN, A, 0, "+Return"}, {BUTTON_DOWN, A, 0, ""}, {BUTTON_DOWN, 21, 0, ""}, {BUTTON_UP, 21, 0, ""},
      {BUTTON_UP, A, 0, "-Return"}, {BUTTON_UP, A, 0, ""}}},
    {"held arrow repeats after 380 ms and then every 90 ms",
     {{BUTTON_DOWN, RIGHT, 0, "+Right"}, {TICK, 379, 0, ""}, {TICK, 380, 0, "*Right"}, {TICK, 469, 0, ""},
      {TICK, 470, 0, "*Right"}, {TICK, 560, 0, "*Right"}, {BUTTON_UP, RIGHT, 0, "-Right"}, {TICK, 2000, 0, ""}}},
    {"a second arrow takes over the repeat and its release ends it",
     {{BUTTON_DOWN, RIGHT, 0, "+Right"}, {BUTTON_DOWN, LEFT, 0, "+Left"}, {TICK, 400, 0, "*Left"},
      {BUTTON_UP, LEFT, 0, "-Left"}, {TICK, 1000, 0, ""}, {BUTTON_UP, RIGHT, 0, "-Right"}}},
    {"repeat stays while another holder keeps the arrow down",
     {{BUTTON_DOWN, UP, 0, "+Up"}, {AXIS, LY, -30000, ""}, {BUTTON_UP, UP, 0, ""}, {TICK, 400, 0, "*Up"},
      {AXIS, LY, 0, "-Up"}, {TICK, 1000, 0, ""}}},
    {"focus loss releases two buttons and a trigger",
     {{BUTTON_DOWN, A, 0, "+Return"}, {BUTTON_DOWN, B, 0, "+Esc"}, {AXIS, LT, 32000, "+Tab"},
      {FOCUS_LOST, 0, 0, "-Return -Esc -Tab"}, {BUTTON_UP, A, 0, ""}, {AXIS, LT, 0, ""}}},
    {"map switch sends the key-up and the later button-up sends nothing",
     {{BUTTON_DOWN, A, 0, "+Return"}, {SET_MAP, PLAY, 0, "-Return"}, {BUTTON_UP, A, 0, ""},
      {BUTTON_DOWN, A, 0, "+Space"}, {SET_MAP, PLAY, 0, ""}, {BUTTON_UP, A, 0, "-Space"}}},
    {"a button pressed again after a map switch uses the new map",
     {{SET_MAP, PLAY, 0, ""}, {BUTTON_DOWN, RIGHT, 0, "+Tab"}, {SET_MAP, MENU, 0, "-Tab"},
      {BUTTON_DOWN, RIGHT, 0, "+Right"}, {BUTTON_UP, RIGHT, 0, "-Right"}}},
};

// Runs each case from a released pad and compares the key events after each step, so a key that
// comes early, late or twice is pinned to the step that caused it.
TEST_F(PadTest, SyntheticControllerEventTable)
{
    for (const PadCase& c : PAD_CASES) {
        SCOPED_TRACE(c.name);
        // SetUp ran once for the whole table, so the pad is reset here to keep one case's held
        // controls and repeat timer out of the next.
        t2pad_init(&pad, &menu);
        drain_keys();
        uint32_t anchor = 0;
        bool anchored = false;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            switch (s.kind) {
            case BUTTON_DOWN: EXPECT_EQ(button(s.a, true), 1); break;
            // Releases of unknown buttons and moves of ignored axes are expected to return 1 too:
            // with a map set, controller input is consumed even when it yields no key.
            case BUTTON_UP: EXPECT_EQ(button(s.a, false), 1); break;
            case AXIS: EXPECT_EQ(axis(s.a, s.b), 1); break;
            case FOCUS_LOST: EXPECT_EQ(focus_lost(), 0) << "the window event still reaches the game"; break;
            case SET_MAP: t2pad_set_map(&pad, s.a == PLAY ? &play : &menu); break;
            case TICK: t2pad_tick_at(&pad, anchor + (uint32_t)s.a); break;
            }
            // Taken once, at the first step that starts a repeat. Later arrow presses do not move
            // the anchor, so TICK 400 after a second arrow leaves 20 ms for the time between the
            // two presses.
            if (!anchored && pad.repeat_key != 0) {
                // Recovers the clock value of the press from the due time. With a press at 5000
                // the due time is 5380 and the anchor 5000, so TICK 379 passes 5379 and stays
                // silent while TICK 380 passes 5380 and repeats. No step has to sleep.
                anchor = pad.repeat_due - T2PAD_REPEAT_DELAY_MS;
                anchored = true;
            }
            EXPECT_EQ(drain_keys(), s.keys);
        }
        // Every case lets go of what it pressed, by a release, a focus loss or a map switch. A
        // count left above zero would mean a press without its matching release, even if the key
        // events looked right.
        for (int sc = 0; sc < T2PAD_COUNTERS; ++sc) {
            EXPECT_EQ(pad.presses[sc], 0) << "scancode " << sc << " still held at the end";
        }
    }
}

// The table derives its times from repeat_due and so cannot notice a wrong starting point. Here
// the press is bracketed by two clock readings: between 1000 and 1001, the due time must lie in
// 1380 to 1381.
TEST_F(PadTest, ArrowRepeatIsDueThreeHundredEightyMillisecondsAfterThePress)
{
    uint32_t before = SDL_GetTicks();
    t2pad_press(&pad, SDLK_DOWN);
    uint32_t after = SDL_GetTicks();
    EXPECT_EQ(pad.repeat_key, SDLK_DOWN);
    EXPECT_GE(pad.repeat_due, before + 380);
    EXPECT_LE(pad.repeat_due, after + 380);
    // A non-arrow key never repeats.
    t2pad_release(&pad, SDLK_DOWN);
    t2pad_press(&pad, SDLK_RETURN);
    // A repeat_key of 0 means no repeat is running.
    EXPECT_EQ(pad.repeat_key, 0);
    t2pad_release(&pad, SDLK_RETURN);
    EXPECT_EQ(drain_keys(), "+Down -Down +Return -Return");
}

TEST_F(PadTest, KeysWithoutACountedScancodeAreNeverPushed)
{
    // No key at all, the first scancode past the counters, one further past, and a keycode without
    // the scancode mask that has no scancode of its own. Pressing any of them must neither queue
    // an event nor touch a counter.
    const int32_t keys[] = {0, (int32_t)(SDLK_SCANCODE_MASK | 512), (int32_t)(SDLK_SCANCODE_MASK | 600), 0x12345};
    for (int32_t k : keys) {
        t2pad_press(&pad, k);
        t2pad_release(&pad, k);
    }
    EXPECT_EQ(drain_keys(), "");
    for (int sc = 0; sc < T2PAD_COUNTERS; ++sc) {
        EXPECT_EQ(pad.presses[sc], 0);
    }
    // The highest counted scancode still works.
    t2pad_press(&pad, (int32_t)(SDLK_SCANCODE_MASK | 511));
    // 511 is the last index of presses. The key is left held on purpose; TearDown empties the
    // queue and the next test has its own pad.
    EXPECT_EQ(pad.presses[511], 1);
}

TEST_F(PadTest, ScancodeRuleCoversTheFixedKeys)
{
    // Letters run from 4, so z is 4 + 25 = 29. Digits start at 1, with 1 to 9 on 30 to 38 and 0
    // after them on 39. Keycodes such as SDLK_UP carry their scancode in the low bits, while
    // Return, Tab and the like are character codes that need their own mapping.
    const struct { int32_t key; int scancode; } rows[] = {
        {SDLK_BACKSPACE, 42}, {SDLK_TAB, 43}, {SDLK_RETURN, 40}, {SDLK_ESCAPE, 41}, {SDLK_SPACE, 44},
        {SDLK_0, 39}, {SDLK_1, 30}, {SDLK_9, 38}, {SDLK_a, 4}, {SDLK_z, 29},
        {SDLK_UP, 82}, {SDLK_LSHIFT, 225}, {SDLK_F11, 68},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(t2pad_scancode(r.key), r.scancode) << r.key;
    }
}

TEST_F(PadTest, WithoutAMapNothingIsConsumedOrPressed)
{
    t2pad_set_map(&pad, nullptr);
    // A result of 0 leaves the raw controller event to the game.
    EXPECT_EQ(button(A, true), 0);
    EXPECT_EQ(axis(LX, 32000), 0);
    EXPECT_EQ(drain_keys(), "");
    // No key is recorded for the button, so a later button-up has nothing to release.
    EXPECT_EQ(pad.button_key[A], 0);
}

// The state array is indexed by scancode, not keycode. It is fetched again for each check because
// queued key events do not change SDL's own keyboard state.
TEST_F(PadTest, MergedKeyStateShowsWhatThePadHolds)
{
    EXPECT_EQ(t2pad_keys(&pad)[SDL_SCANCODE_RETURN], 0);
    button(A, true);
    EXPECT_EQ(t2pad_keys(&pad)[SDL_SCANCODE_RETURN], 1);
    button(A, false);
    EXPECT_EQ(t2pad_keys(&pad)[SDL_SCANCODE_RETURN], 0);
}

TEST_F(PadTest, MapSwitchRepressesHeldDirectionsOnlyWithTheFlag)
{
    int index = attach_virtual_controller();
    drop_device_events();
    // SetUp initialised the pad before the virtual device existed; this second call finds and
    // opens it.
    t2pad_init(&pad, &menu);
    ASSERT_NE(pad.controller, nullptr);
    // The joystick belongs to the controller and must not be closed separately.
    SDL_Joystick* joy = SDL_GameControllerGetJoystick(pad.controller);
    SDL_JoystickSetVirtualButton(joy, RIGHT, 1);
    SDL_JoystickSetVirtualButton(joy, A, 1);
    SDL_JoystickSetVirtualAxis(joy, LY, -20000);
    SDL_JoystickSetVirtualAxis(joy, LX, 12000);  // short of the press level: not re-pressed
    SDL_JoystickSetVirtualAxis(joy, RT, 32000);  // triggers are never re-pressed
    // Virtual values become readable only after an update, which the pump inside performs.
    // Dropping the resulting events means the bridge learns of the held controls by asking SDL,
    // not from events.
    drop_device_events();

    t2pad_set_map(&pad, &play);
    EXPECT_EQ(drain_keys(), "") << "no re-press without the flag";

    // Return to the menu map first, so that the next call is again a switch from menu to play. The
    // menu map has no flag either and presses nothing.
    t2pad_set_map(&pad, &menu);
    t2pad_set_map(&pad, &play_repress);
    // D-pad right gives Tab and stick up gives Return under the play map. A is held as well, but
    // it is no direction, so no Space appears.
    EXPECT_EQ(drain_keys(), "+Tab +Return");
    EXPECT_EQ(pad.button_key[RIGHT], SDLK_TAB);
    EXPECT_EQ(pad.stick_y_key, SDLK_RETURN);
    EXPECT_EQ(pad.stick_x_key, 0);

    // Re-pressed keys are recorded like ordinary presses, so ordinary releases must end them.
    button(RIGHT, false);
    axis(LY, 0);
    EXPECT_EQ(drain_keys(), "-Tab -Return");
    SDL_JoystickDetachVirtual(index);
}

TEST_F(PadTest, RemovingTheOpenControllerReleasesItsKeysAndOpensTheNextOne)
{
    attach_virtual_controller();
    attach_virtual_controller();
    drop_device_events();
    t2pad_init(&pad, &menu);
    ASSERT_NE(pad.controller, nullptr);
    // Kept as an instance ID because device indexes shift when a controller goes away.
    SDL_JoystickID first = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller));

    button(A, true);
    axis(RT, 30000);
    EXPECT_EQ(drain_keys(), "+Return +Shift");

    SDL_Event other{};
    other.type = SDL_CONTROLLERDEVICEREMOVED;
    // A removal event names an instance ID; this one is far from those of the two attached
    // devices.
    other.cdevice.which = first + 1000;
    EXPECT_EQ(handle(other), 1);
    EXPECT_EQ(drain_keys(), "") << "removing another device changes nothing";

    // Detach the open one and hand the bridge the removal SDL reports.
    int open_index = -1;
    // Detaching takes a device index, so the open controller's instance ID is looked up in the
    // current list.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == first) {
            open_index = i;
        }
    }
    ASSERT_GE(open_index, 0);
    SDL_JoystickDetachVirtual(open_index);
    SDL_PumpEvents();
    SDL_Event ev;
    bool removed = false;
    // Just the removal events are taken. The flag proves that SDL reported one, without which the
    // checks below would test nothing.
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_CONTROLLERDEVICEREMOVED, SDL_CONTROLLERDEVICEREMOVED) == 1) {
        removed = true;
        EXPECT_EQ(handle(ev), 1);
    }
    ASSERT_TRUE(removed);
    EXPECT_EQ(drain_keys(), "-Return -Shift");
    ASSERT_NE(pad.controller, nullptr) << "the remaining controller is opened";
    // A different instance ID shows that the second device was opened, not the old handle kept.
    EXPECT_NE(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller)), first);
}

TEST_F(PadTest, DeviceAddedOpensAControllerWhenNoneIsOpen)
{
    ASSERT_EQ(pad.controller, nullptr);
    attach_virtual_controller();
    // For an added event, which is a device index, so the zero left here names the first device.
    SDL_Event ev{};
    ev.type = SDL_CONTROLLERDEVICEADDED;
    EXPECT_EQ(handle(ev), 1);
    EXPECT_NE(pad.controller, nullptr);
}

}  // namespace
