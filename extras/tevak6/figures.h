// Figures and props of tevak6, drawn at once from rectangles, lines, discs and
// triangles; nothing is kept between calls. A pulse of 1 is the beat.
#pragma once

#include <SDL.h>
#include <stdint.h>

void draw_arrow_shape(SDL_Renderer* r, int lane, uint32_t colour, float cx, float cy, float size);
void draw_health_icon(SDL_Renderer* r, int x, int kind, float health);
void draw_microphone(SDL_Renderer* r, int x, int y, int direction);
void draw_red_hand(SDL_Renderer* r, int x, int y, int size, float sway);
void draw_speaker(SDL_Renderer* r, int x, int y, int w, int h, float pulse);
void draw_companion(SDL_Renderer* r, int y, float pulse);
void draw_echo(SDL_Renderer* r, int x, int y, int lane, float pulse, float pose);
void draw_hero(SDL_Renderer* r, int x, int y, int lane, float pulse, float pose);

// The arrow's outline after rotation, seven points relative to the centre.
void arrow_points(int lane, float size, float out_x[7], float out_y[7]);
