// Builds each frame's input from the keyboard, the gamepad bridge, the mouse and
// the controller's right stick and triggers.
#pragma once

#include "game.h"
#include "screens.h"

#include <SDL.h>

struct InputState {
    T2Pad pad;
    PadMaps maps;
    FrameInput frame;
    bool stick_aiming;
    float offset_x;  // stick aim offset from the player's centre, pixels
    float offset_y;
    bool left_trigger_pulled;
    float place_wait;  // seconds to the next repeated place while the left trigger is held
};

// Zeroes the state with the menu map and opens the first game controller.
void input_init(InputState* s);
// One polled event: bridge first, then the game's own rules.
void input_event(InputState* s, Game* g, const SDL_Event& e, SDL_Window* window, bool frame_limit);
// After the events: held keys, mouse aim, then stick aiming on the play screen.
void input_sample(InputState* s, Game* g, SDL_Window* window, float dt);
// Reads a stick or trigger axis value as -1 .. 1 with the 0.18 dead zone rescaled.
float stick_value(int raw);
