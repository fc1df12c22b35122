// The five screens of tevak5 driven by key presses, and the gamepad key maps.
#pragma once

#include "game.h"
#include "t2pad.h"

#include <SDL.h>

enum : uint32_t { START_SEED = 5010501 };

struct PadMaps {
    T2PadMap menu;
    T2PadMap play;
    T2PadMap pack;
};

void pad_maps_build(PadMaps* maps);
const T2PadMap* pad_map_for(const PadMaps* maps, int screen);

// Start-up values: title screen, running, seed 5010501, "LANTERN WORLD".
void game_start_values(Game* game);
void key_down(Game* game, SDL_Keycode key, int repeat);
void on_enter(Game* game);
// Text typed on the create screen's name field.
void type_text(Game* game, const char* text);
// The exit save, when one is due; false when it was due and failed.
bool exit_save(Game* game, bool frame_limit);
