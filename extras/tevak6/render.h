// One frame of tevak6 from the game record.
#pragma once

#include <SDL.h>

struct Game;

void render_game(SDL_Renderer* renderer, const Game* game);
// The gameplay screen, also under the pause menu.
void render_playfield(SDL_Renderer* renderer, const Game* game);
void draw_week_art(SDL_Renderer* renderer, int week, int x, int y, int w, int h, float clock);

// The receptor row (112, or 600 with downscroll) and the note speed in pixels per second.
int playfield_receptor_y(const Game* game);
float playfield_note_speed(const Game* game);
