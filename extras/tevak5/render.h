// Drawing of tevak5 on the 640 x 360 logical canvas: the block font, filled
// rectangles, the tile and item icons and whole frames. The screenshot is the shared
// one of text.h at this canvas size.
#pragma once

#include "game.h"

#include <SDL.h>
#include <stdint.h>

// Packed colour: red in the low byte, then green, blue, alpha.
int text(SDL_Renderer* r, int x, int y, const char* s, uint32_t colour, int scale);
void fill(SDL_Renderer* r, int x, int y, int w, int h, uint32_t colour);
void draw_item(SDL_Renderer* r, int item, int x, int y, int size, uint32_t variation);
void render_game(SDL_Renderer* r, const Game* game, const FrameInput* input);

// The end of a world name that fits the create screen's name box at scale 2:
// a longer name scrolls, so the letter being typed stays in sight.
const char* create_name_shown(const char* name);
// Left edge of a text centred on the canvas at scale 1 or 2.
int centred_x(const char* s, int scale);
// The sun or moon centre for a time of day.
void sky_body_centre(float day_time, int* x, int* y);
