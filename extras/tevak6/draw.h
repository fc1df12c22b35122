// Drawing primitives of tevak6 on the 1280 x 720 logical canvas: colours, the
// block font with shadows, discs, triangles, panels, the gradient, the menu
// background and the vinyl record.
#pragma once

#include "text.h"

#include <SDL.h>
#include <stdint.h>

namespace palette {
constexpr uint32_t WHITE = colour_rgba(246, 246, 239);
constexpr uint32_t HINT = colour_rgba(151, 166, 192);
constexpr uint32_t PALE_HINT = colour_rgba(158, 171, 195);
constexpr uint32_t GOLD = colour_rgba(255, 225, 73);
constexpr uint32_t CYAN = colour_rgba(65, 229, 255);
constexpr uint32_t PINK = colour_rgba(255, 79, 161);
constexpr uint32_t INK = colour_rgba(10, 15, 24);
}  // namespace palette

constexpr uint32_t with_alpha(uint32_t c, uint32_t a)
{
    return (c & 0x00FFFFFFu) | (a & 255) << 24;
}

// Sets the draw colour. An opaque colour draws without blending: the same pixels,
// but SDL's software renderer fills them many times faster.
void pen(SDL_Renderer* r, uint32_t colour);

// Colour of an (r, g, b) row of a table (the song colours).
uint32_t colour_of(const uint8_t rgb[3], uint32_t alpha = 255);

void fill(SDL_Renderer* r, int x, int y, int w, int h, uint32_t colour);
void outline(SDL_Renderer* r, int x, int y, int w, int h, uint32_t colour);
void line(SDL_Renderer* r, int x1, int y1, int x2, int y2, uint32_t colour);
// n parallel lines one pixel apart: offset vertically when the stroke is flatter
// than steep, else horizontally.
void thick_line(SDL_Renderer* r, int x1, int y1, int x2, int y2, int n, uint32_t colour);
// A filled disc of diameter d as rows k = 0 .. d about column cx, from row top.
void disc(SDL_Renderer* r, int cx, int top, int d, uint32_t colour);
// A disc of radius rad about (cx, cy).
void disc_at(SDL_Renderer* r, int cx, int cy, int rad, uint32_t colour);
void triangle(SDL_Renderer* r, float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour);

// Block-font text with this game's glyphs, unshadowed.
void text_plain(SDL_Renderer* r, int x, int y, const char* text, uint32_t colour, int scale);
// Shadowed: a black copy (with the text's alpha) at (+scale, +scale) first.
void text(SDL_Renderer* r, int x, int y, const char* text, uint32_t colour, int scale);
void text_centered(SDL_Renderer* r, int cx, int y, const char* text, uint32_t colour, int scale);
void text_right(SDL_Renderer* r, int right, int y, const char* text, uint32_t colour, int scale);
// Start x of centred text.
int centered_x(int cx, const char* text, int scale);

void panel(SDL_Renderer* r, int x, int y, int w, int h, uint32_t accent, int fill_alpha);
void gradient(SDL_Renderer* r, uint32_t top, uint32_t bottom);
void menu_background(SDL_Renderer* r, int style, float clock);
void draw_menu_record(SDL_Renderer* r, int x, int y, int size, uint32_t label, float angle);

enum { GAME_FONT_GLYPHS = 54 };
const FontGlyph* game_font();
