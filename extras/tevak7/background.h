// The ten stage pictures of tevak7 (ids of the background table), full canvas.
#pragma once

#include <SDL.h>

// Ids outside 1-9 paint the blank room.
void draw_background(SDL_Renderer* r, int id, float t);
// The blank room alone; also the title backdrop.
void bg_blank_room(SDL_Renderer* r, float t);
