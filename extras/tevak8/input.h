// Keyboard and gamepad input of the race: the two pad key maps and the movement
// axes read every frame from the merged key state and the left stick.
#pragma once

#include "game.h"
#include "t2pad.h"

// Menu map (title, results, winner) and race map (intro, race).
void input_maps_build(T2PadMap& menu, T2PadMap& race);
const T2PadMap& input_map_for(Phase phase, const T2PadMap& menu, const T2PadMap& race);

// A stick axis value in -32768..32767 with its dead zone taken out, -1..1.
float input_stick(int value);

// moveX and moveZ from WASD, the arrows and the left stick, clamped to -1..1.
void input_movement(const uint8_t* keys, SDL_GameController* controller, InputState& in);

// A key press that only touches the game: jump, dive, advancing a menu, restarting the show.
void input_key(Game& g, SDL_Keycode key);
