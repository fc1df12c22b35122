// The figures of the cast, painted from primitives every frame.
#pragma once

#include <SDL.h>
#include <stdint.h>

// Stage x of the five slots: L2, L, C, R, R2.
extern const int SLOT_X[5];

struct FigureContext {
    SDL_Renderer* renderer;
    int x;  // between the feet
    int y;  // ground line
};

// One figure of character 1-8 with its anchor between the feet on the ground line;
// other ids draw nothing. Facing +1 looks toward +x; a talk pulse above 0.05 opens the mouth.
void draw_character(SDL_Renderer* r, int character, int x, int y, int emotion, int facing, float talk, float t);

void draw_eyes(SDL_Renderer* r, int x, int y, int spacing, int emotion, int facing, uint32_t colour);
void draw_mouth(SDL_Renderer* r, int x, int y, int emotion, uint32_t colour, float talk);
void legs(const FigureContext& c, uint32_t trousers, uint32_t shoes, uint32_t outline);
void arm(const FigureContext& c, int side, uint32_t sleeve, uint32_t hand, uint32_t outline, int drop);
void head(const FigureContext& c, uint32_t skin, uint32_t outline, int radius);
