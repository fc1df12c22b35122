// One frame of tevak7 for the current screen.
#pragma once

#include <SDL.h>

struct Game;

// The whole frame; nothing for a null renderer or game or an unknown screen.
void render_game(SDL_Renderer* r, const Game* game);
// The play screen, also the base of the pause screen.
void render_play(SDL_Renderer* r, const Game* game);
