// Gamepad bridge shared by the small games: controller input becomes synthetic
// SDL keyboard events, so the games only ever read the keyboard.
#pragma once

#include <SDL.h>
#include <stdint.h>

enum {
    T2PAD_BUTTONS = 21,        // SDL game-controller buttons 0 to 20
    T2PAD_STICK_LEFT = 21,     // map entries after the buttons
    T2PAD_STICK_RIGHT = 22,
    T2PAD_STICK_UP = 23,
    T2PAD_STICK_DOWN = 24,
    T2PAD_TRIGGER_LEFT = 25,
    T2PAD_TRIGGER_RIGHT = 26,
    T2PAD_REPRESS = 27,        // non-zero: held d-pad and stick directions press again when the map becomes active
    T2PAD_MAP_SIZE = 28,
    T2PAD_COUNTERS = 1024,
    T2PAD_KEY_STATES = 512,
};

enum {
    T2PAD_AXIS_PRESS = 16384,   // a stick or trigger at or beyond this presses its key
    T2PAD_AXIS_HOLD = 9830,     // between this and the press level the current key stays held
    T2PAD_REPEAT_DELAY_MS = 380,
    T2PAD_REPEAT_EVERY_MS = 90,
};

// A game's key map for one screen: one SDL keycode per entry, 0 = no key.
struct T2PadMap {
    int32_t key[T2PAD_MAP_SIZE];
};

// The bridge of one program; owned and used by the main thread only.
struct T2Pad {
    SDL_GameController* controller;     // the one open controller, or null
    const T2PadMap* map;                // active map, not owned
    uint8_t presses[T2PAD_COUNTERS];    // controls holding each scancode; only 1 to 511 are counted
    int32_t button_key[T2PAD_BUTTONS];  // key each button pressed when it went down (0: not held)
    int32_t stick_x_key;
    int32_t stick_y_key;
    int32_t trigger_left_key;
    int32_t trigger_right_key;
    int32_t repeat_key;                 // arrow key being auto-repeated (0: none)
    uint32_t repeat_due;                // SDL tick count of the next repeat
    uint8_t key_state[T2PAD_KEY_STATES];  // merged keyboard and pad state, filled by t2pad_keys
};

// Zeroes the record, sets the map, starts SDL's controller subsystem when needed
// and opens the first game controller. Returns the joystick count.
int t2pad_init(T2Pad* pad, const T2PadMap* map);

// Translates one polled event. Returns 1 when a controller event was consumed.
int t2pad_handle(T2Pad* pad, const SDL_Event* event);

// Makes a map active; switching releases every key the pad holds.
void t2pad_set_map(T2Pad* pad, const T2PadMap* map);

// Counted press and release: several controls on one key give one key-down and one key-up.
void t2pad_press(T2Pad* pad, int32_t key);
void t2pad_release(T2Pad* pad, int32_t key);

// Releases every key held by buttons, stick and triggers and ends the auto-repeat.
void t2pad_release_all(T2Pad* pad);

// Pushes one synthetic keyboard event into SDL's queue.
void t2pad_push_key(int32_t key, int down, int repeat);

// Auto-repeat of a held arrow key; call once per frame after draining the events.
void t2pad_tick(T2Pad* pad);
void t2pad_tick_at(T2Pad* pad, uint32_t now_ms);

// Keyboard state merged with what the pad holds, 512 entries of 0 or 1.
const uint8_t* t2pad_keys(T2Pad* pad);

// Scancode the bridge uses for a keycode (0 when it has none).
int t2pad_scancode(int32_t key);

// Runs a game's self-test with SDL's timer, then its pad self-test with SDL's
// events, each in a fresh SDL; 0 when both pass, 1 otherwise.
int t2pad_run_selftests(int (*game_selftest)(), int (*pad_selftest)());
