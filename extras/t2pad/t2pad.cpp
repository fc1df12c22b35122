/*
 * Turns game-controller events into counted key presses and pushes the matching SDL keyboard
 * events. t2pad_handle passes a polled event to the axis, button or device handler, which looks up
 * a keycode in the active map, records it in the T2Pad as held by that control, and goes through
 * t2pad_press and t2pad_release with their shared counter per scancode. Releases use the recorded
 * key and not the map, so t2pad_set_map can switch screens without leaving a key down. t2pad_tick
 * belongs after the event loop, so that the repeat sees the latest releases.
 */
#include "t2pad.h"

#include <stdio.h>
#include <string.h>

namespace {

bool is_arrow(int32_t key)
{
    return key == SDLK_RIGHT || key == SDLK_LEFT || key == SDLK_DOWN || key == SDLK_UP;
}

// Scancode 0 is SDL's "unknown" and 511 is the last index of key_state; t2pad_press and
// t2pad_release ignore a key outside this range.
bool counted_scancode(int sc)
{
    return sc >= 1 && sc <= 511;
}

void open_first_controller(T2Pad* pad)
{
    for (int i = 0; i < SDL_NumJoysticks() && !pad->controller; ++i) {
        if (SDL_IsGameController(i)) {
            pad->controller = SDL_GameControllerOpen(i);
        }
    }
}

// Stick axis: beyond the press level picks a direction, inside the dead band
// none, and in between the axis keeps what it holds so a wobble never chatters.
int32_t stick_select(int32_t current, int value, int32_t negative_key, int32_t positive_key)
{
    if (value <= -T2PAD_AXIS_PRESS) {
        return negative_key;
    }
    if (value >= T2PAD_AXIS_PRESS) {
        return positive_key;
    }
    // With the right key held, a fall from 20000 to 12000 keeps it, since 12000 lies between 9830
    // and 16384; at 9000 it is let go.
    if (value > -T2PAD_AXIS_HOLD && value < T2PAD_AXIS_HOLD) {
        return 0;
    }
    return current;
}

int32_t trigger_select(int32_t current, int value, int32_t key)
{
    if (value >= T2PAD_AXIS_PRESS) {
        return key;
    }
    // A trigger rests at 0 and moves one way, so one side is enough: 9830 still holds the key,
    // 9829 drops it.
    if (value >= T2PAD_AXIS_HOLD) {
        return current;
    }
    return 0;
}

// The early return keeps a moving axis from counting its key again and again. When a stick flips
// from left to right, the old key goes up before the new one goes down.
void change_held(T2Pad* pad, int32_t* held, int32_t selected)
{
    if (selected == *held) {
        return;
    }
    t2pad_release(pad, *held);
    *held = selected;
    t2pad_press(pad, selected);
}

void handle_axis(T2Pad* pad, const SDL_ControllerAxisEvent& e)
{
    const int32_t* k = pad->map->key;
    switch (e.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        change_held(pad, &pad->stick_x_key,
                    stick_select(pad->stick_x_key, e.value, k[T2PAD_STICK_LEFT], k[T2PAD_STICK_RIGHT]));
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        change_held(pad, &pad->stick_y_key,
                    stick_select(pad->stick_y_key, e.value, k[T2PAD_STICK_UP], k[T2PAD_STICK_DOWN]));
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        change_held(pad, &pad->trigger_left_key,
                    trigger_select(pad->trigger_left_key, e.value, k[T2PAD_TRIGGER_LEFT]));
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        change_held(pad, &pad->trigger_right_key,
                    trigger_select(pad->trigger_right_key, e.value, k[T2PAD_TRIGGER_RIGHT]));
        break;
    default:
        break;  // the right stick has no keys
    }
}

void handle_button(T2Pad* pad, const SDL_ControllerButtonEvent& e, bool down)
{
    if (e.button >= T2PAD_BUTTONS) {
        return;
    }
    int32_t* held = &pad->button_key[e.button];
    if (down) {
        // A second down without an up in between is ignored; otherwise the count would rise twice
        // and fall once, and the key would stick.
        if (*held == 0) {
            *held = pad->map->key[e.button];
            t2pad_press(pad, *held);
        }
        return;
    }
    // The key recorded at press time, whatever the map is now.
    t2pad_release(pad, *held);
    *held = 0;
}

void handle_removed(T2Pad* pad, SDL_JoystickID which)
{
    if (!pad->controller) {
        return;
    }
    // A removal event carries an instance ID, not a device index, so the open controller's own ID
    // is what it must match.
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad->controller)) != which) {
        return;
    }
    // An unplugged controller can no longer send the button-up events, so its keys go up here
    // before another controller takes over.
    t2pad_release_all(pad);
    SDL_GameControllerClose(pad->controller);
    pad->controller = nullptr;
    open_first_controller(pad);
}

// Runs right after t2pad_release_all, so the held fields are 0 and can be overwritten without
// losing a count. Only the d-pad and left stick are read; another button still held stays silent
// until it is pressed again.
void repress_held_directions(T2Pad* pad)
{
    const int32_t* k = pad->map->key;
    for (int b = SDL_CONTROLLER_BUTTON_DPAD_UP; b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; ++b) {
        if (SDL_GameControllerGetButton(pad->controller, (SDL_GameControllerButton)b)) {
            pad->button_key[b] = k[b];
            t2pad_press(pad, k[b]);
        }
    }
    // No hold band here: a stick resting short of the press level waits for its next motion.
    int x = SDL_GameControllerGetAxis(pad->controller, SDL_CONTROLLER_AXIS_LEFTX);
    int y = SDL_GameControllerGetAxis(pad->controller, SDL_CONTROLLER_AXIS_LEFTY);
    int32_t xk = x <= -T2PAD_AXIS_PRESS ? k[T2PAD_STICK_LEFT] : x >= T2PAD_AXIS_PRESS ? k[T2PAD_STICK_RIGHT] : 0;
    int32_t yk = y <= -T2PAD_AXIS_PRESS ? k[T2PAD_STICK_UP] : y >= T2PAD_AXIS_PRESS ? k[T2PAD_STICK_DOWN] : 0;
    pad->stick_x_key = xk;
    t2pad_press(pad, xk);
    pad->stick_y_key = yk;
    t2pad_press(pad, yk);
}

}  // namespace

int t2pad_scancode(int32_t key)
{
    // Keys without a character carry their scancode under this bit: SDLK_RIGHT is 0x4000004F and
    // gives 79.
    if (key & SDLK_SCANCODE_MASK) {
        return key & ~SDLK_SCANCODE_MASK;
    }
    switch (key) {
    case SDLK_BACKSPACE: return SDL_SCANCODE_BACKSPACE;
    case SDLK_TAB: return SDL_SCANCODE_TAB;
    case SDLK_RETURN: return SDL_SCANCODE_RETURN;
    case SDLK_ESCAPE: return SDL_SCANCODE_ESCAPE;
    case SDLK_SPACE: return SDL_SCANCODE_SPACE;
    case SDLK_0: return SDL_SCANCODE_0;
    default: break;
    }
    // '1' is 49 and gives scancode 30, '9' gives 38. Zero follows nine in the scancodes, hence its
    // own case above.
    if (key >= SDLK_1 && key <= SDLK_9) {
        return key - 19;
    }
    // 'a' is 97 and gives 4, 'z' is 122 and gives 29.
    if (key >= SDLK_a && key <= SDLK_z) {
        return key - 93;
    }
    // This lookup depends on the current keyboard layout; the fixed cases above do not.
    return SDL_GetScancodeFromKey(key);
}

int t2pad_init(T2Pad* pad, const T2PadMap* map)
{
    memset(pad, 0, sizeof *pad);
    pad->map = map;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    open_first_controller(pad);
    return SDL_NumJoysticks();
}

void t2pad_push_key(int32_t key, int down, int repeat)
{
    SDL_Event ev;
    memset(&ev, 0, sizeof ev);
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.repeat = (Uint8)repeat;
    ev.key.keysym.sym = key;
    ev.key.keysym.scancode = (SDL_Scancode)t2pad_scancode(key);
    SDL_PushEvent(&ev);
}

void t2pad_press(T2Pad* pad, int32_t key)
{
    if (key == 0) {
        return;
    }
    int sc = t2pad_scancode(key);
    if (!counted_scancode(sc)) {
        return;
    }
    // With d-pad and stick both on the right arrow the count goes to 2, but only the step from 0
    // to 1 pushes a key-down.
    if (pad->presses[sc]++ == 0) {
        t2pad_push_key(key, 1, 0);
    }
    // The newest arrow takes over the repeat and restarts the delay, even when another control
    // already held it.
    if (is_arrow(key)) {
        pad->repeat_key = key;
        pad->repeat_due = SDL_GetTicks() + T2PAD_REPEAT_DELAY_MS;
    }
}

void t2pad_release(T2Pad* pad, int32_t key)
{
    if (key == 0) {
        return;
    }
    int sc = t2pad_scancode(key);
    // A release without a press must stop here, or the 8-bit count would wrap from 0 to 255.
    if (!counted_scancode(sc) || pad->presses[sc] == 0) {
        return;
    }
    if (--pad->presses[sc] == 0) {
        t2pad_push_key(key, 0, 0);
        if (key == pad->repeat_key) {
            pad->repeat_key = 0;
        }
    }
}

// Walks the recorded keys, so a key that was pressed by a direct t2pad_press call keeps its count.
void t2pad_release_all(T2Pad* pad)
{
    for (int b = 0; b < T2PAD_BUTTONS; ++b) {
        if (pad->button_key[b] != 0) {
            t2pad_release(pad, pad->button_key[b]);
            pad->button_key[b] = 0;
        }
    }
    t2pad_release(pad, pad->stick_x_key);
    t2pad_release(pad, pad->stick_y_key);
    t2pad_release(pad, pad->trigger_left_key);
    t2pad_release(pad, pad->trigger_right_key);
    pad->repeat_key = 0;
    pad->stick_x_key = 0;
    pad->stick_y_key = 0;
    pad->trigger_left_key = 0;
    pad->trigger_right_key = 0;
}

void t2pad_set_map(T2Pad* pad, const T2PadMap* map)
{
    // Compares the pointers, not the entries: changing the active map in place releases nothing.
    if (pad->map == map) {
        return;
    }
    t2pad_release_all(pad);
    pad->map = map;
    if (!map || map->key[T2PAD_REPRESS] == 0 || !pad->controller) {
        return;
    }
    repress_held_directions(pad);
}

int t2pad_handle(T2Pad* pad, const SDL_Event* event)
{
    // The axis and button handlers read the map unchecked, so nothing may pass this point without
    // one.
    if (!pad->map) {
        return 0;
    }
    switch (event->type) {
    case SDL_CONTROLLERAXISMOTION:
        handle_axis(pad, event->caxis);
        return 1;
    case SDL_CONTROLLERBUTTONDOWN:
        handle_button(pad, event->cbutton, true);
        return 1;
    case SDL_CONTROLLERBUTTONUP:
        handle_button(pad, event->cbutton, false);
        return 1;
    case SDL_CONTROLLERDEVICEADDED:
        if (!pad->controller) {
            open_first_controller(pad);
        }
        return 1;
    case SDL_CONTROLLERDEVICEREMOVED:
        handle_removed(pad, event->cdevice.which);
        return 1;
    case SDL_WINDOWEVENT:
        // Keys held across a focus change would stay down in the game forever.
        if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            t2pad_release_all(pad);
        }
        // Returns 0 although the keys were released, so the caller still treats the focus change
        // as its own event.
        return 0;
    default:
        return 0;
    }
}

void t2pad_tick_at(T2Pad* pad, uint32_t now_ms)
{
    // The signed difference survives the wrap of the tick count: due at 5 and now 0xFFFFFFFB gives
    // -10, so it still waits.
    if (pad->repeat_key == 0 || (int32_t)(now_ms - pad->repeat_due) < 0) {
        return;
    }
    t2pad_push_key(pad->repeat_key, 1, 1);
    // Counted from now and not from the old due time, so a long stall yields one repeat instead of
    // a burst.
    pad->repeat_due = now_ms + T2PAD_REPEAT_EVERY_MS;
}

void t2pad_tick(T2Pad* pad)
{
    t2pad_tick_at(pad, SDL_GetTicks());
}

// Pushed events do not alter SDL's own keyboard state, so the pad's counts are merged in here. The
// result points into the T2Pad and is overwritten by the next call.
const uint8_t* t2pad_keys(T2Pad* pad)
{
    int count = 0;
    const Uint8* keyboard = SDL_GetKeyboardState(&count);
    if (count > T2PAD_KEY_STATES) {
        count = T2PAD_KEY_STATES;
    }
    memset(pad->key_state, 0, sizeof pad->key_state);
    for (int sc = 0; sc < count; ++sc) {
        pad->key_state[sc] = (keyboard && keyboard[sc]) || pad->presses[sc] ? 1 : 0;
    }
    return pad->key_state;
}

int t2pad_run_selftests(int (*game_selftest)(), int (*pad_selftest)())
{
    if (SDL_Init(SDL_INIT_TIMER) != 0) {
        fprintf(stderr, "SDL timer init: %s\n", SDL_GetError());
        return 1;
    }
    const int game_failed = game_selftest();
    SDL_Quit();
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "SDL events: %s\n", SDL_GetError());
        return 1;
    }
    // Runs even when the game's test failed, so one run reports on both.
    const int pad_failed = pad_selftest();
    SDL_Quit();
    return game_failed || pad_failed ? 1 : 0;
}
