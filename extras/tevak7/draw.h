// Drawing primitives of tevak7 on top of the shared block font: named colours,
// shadowed text, the panel, the menu backdrop, discs, ellipses and triangles.
// All coordinates are in the 1280 x 720 logical canvas.
#pragma once

#include "text.h"

#include <SDL.h>
#include <stdint.h>

constexpr uint32_t COL_WHITE = colour_rgba(248, 248, 250);
constexpr uint32_t COL_CYAN = colour_rgba(170, 226, 236);
constexpr uint32_t COL_HINT = colour_rgba(150, 152, 168);
constexpr uint32_t COL_YELLOW = colour_rgba(236, 226, 128);
constexpr uint32_t COL_CREAM = colour_rgba(252, 250, 236);
constexpr uint32_t COL_GREY = colour_rgba(168, 172, 186);
constexpr uint32_t COL_GREEN_PANEL = colour_rgba(104, 236, 150, 220);
constexpr uint32_t COL_SLATE_PANEL = colour_rgba(70, 92, 108, 220);
constexpr uint32_t COL_SILVER = colour_rgba(178, 180, 194);
constexpr uint32_t COL_LIGHT = colour_rgba(196, 198, 212);
constexpr uint32_t COL_PALE = colour_rgba(206, 208, 220);
constexpr uint32_t COL_FAINT = colour_rgba(112, 116, 132);
constexpr uint32_t COL_LEMON = colour_rgba(252, 244, 150);
constexpr uint32_t COL_GREEN = colour_rgba(104, 236, 150);
constexpr uint32_t COL_SHADOW = colour_rgba(0, 0, 0, 191);
constexpr uint32_t COL_ROW_HIGHLIGHT = colour_rgba(40, 74, 56, 200);
constexpr uint32_t COL_BLACK = colour_rgba(0, 0, 0);

enum { CANVAS_W = 1280, CANVAS_H = 720 };

// A character's table colour, opaque.
uint32_t character_colour(int id);

void fill_rect(SDL_Renderer* r, int x, int y, int w, int h, uint32_t colour);
void outline_rect(SDL_Renderer* r, int x, int y, int w, int h, uint32_t colour);
void draw_line(SDL_Renderer* r, int x1, int y1, int x2, int y2, uint32_t colour);
void hline(SDL_Renderer* r, int x1, int x2, int y, uint32_t colour);

// A disc of diameter n: rows k = 0..n from top row `top`, half-width floor(sqrt(k (n - k))).
void disc_rows(SDL_Renderer* r, int cx, int top, int n, uint32_t colour);
// A disc of radius rad centred (cx, cy).
void disc(SDL_Renderer* r, int cx, int cy, int rad, uint32_t colour);
// Rows i = -b..b with half-width floor(a sqrt(1 - i^2 / b^2)).
void ellipse(SDL_Renderer* r, int cx, int cy, int a, int b, uint32_t colour);
void triangle(SDL_Renderer* r, float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour);
void quad(SDL_Renderer* r, const float xy[8], uint32_t colour);

// Text drawn twice: the shadow at (+scale, +scale), then the text.
void text_shadowed(SDL_Renderer* r, int x, int y, const char* text, uint32_t colour, int scale,
                   uint32_t shadow = COL_SHADOW);
void text_centered(SDL_Renderer* r, int cx, int y, const char* text, uint32_t colour, int scale,
                   uint32_t shadow = COL_SHADOW);
void text_right(SDL_Renderer* r, int right, int y, const char* text, uint32_t colour, int scale,
                uint32_t shadow = COL_SHADOW);
int centered_x(int cx, const char* text, int scale);

// Word-wrapped shadowed paragraph; returns the lines counted times the line height
// (one more line than drawn when the text did not fit).
int text_block(SDL_Renderer* r, int x, int y, int max_chars, int max_lines, const char* text, uint32_t colour,
               int scale, int line_height);

void panel(SDL_Renderer* r, int x, int y, int w, int h, uint32_t accent, int fill_alpha);
void menu_backdrop(SDL_Renderer* r, float t);

// 32-bit scatter hash of the pictures: sets p to the value after the second multiply.
uint32_t scatter_hash(uint32_t s, uint32_t* p);
