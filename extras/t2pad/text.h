// Block-font text, colours and the BMP screenshot shared by the small games.
#pragma once

#include <SDL.h>
#include <stdint.h>

enum { FONT_GLYPHS = 59, FONT_ROWS = 7, FONT_COLUMNS = 5 };

// One glyph: its character and seven rows of five cells, '#' lit and '.' unlit.
struct FontGlyph {
    char ch;
    const char* rows[FONT_ROWS];
};

// Space first, then 0-9, A-Z and - . , : ; ! ? ' " ( ) / % + = * < > [ ] _ #.
extern const FontGlyph FONT[FONT_GLYPHS];

// Colours are one word: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
constexpr uint32_t colour_rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255)
{
    return (r & 255) | (g & 255) << 8 | (b & 255) << 16 | (a & 255) << 24;
}
constexpr uint8_t colour_alpha(uint32_t c) { return (uint8_t)(c >> 24); }
void colour_set(SDL_Renderer* renderer, uint32_t colour);

// One line of text with its top-left corner at (x, y): each lit cell is a
// scale x scale square, the advance is 6 * scale. Lower case draws as upper case;
// a byte without a glyph draws as the first glyph and still advances.
void text_raw(SDL_Renderer* renderer, int x, int y, const char* text, uint32_t colour, int scale);

// The same with a game's own glyph table (searched in order, first glyph for misses).
// Returns SDL's result of the last cell batch (0 when nothing was drawn).
int text_raw_font(SDL_Renderer* renderer, const FontGlyph* font, int glyph_count, int x, int y, const char* text,
                  uint32_t colour, int scale);

// Fills out with the glyphs of FONT for the characters of chars, in that order, so a
// game with fewer glyphs shares the one set of patterns. Returns the glyphs stored;
// a character FONT lacks, or one past capacity, is skipped.
int font_subset(const char* chars, FontGlyph* out, int capacity);

// Width of n characters at a scale: 6 * scale * n - scale (0 for none).
int text_width(int chars, int scale);

// Writes the current back buffer as a BMP file. The output must be exactly
// 1280 x 720 (else the SDL error says so). Returns 1 on success.
int render_screenshot(SDL_Renderer* renderer, const char* path);
int render_screenshot_sized(SDL_Renderer* renderer, const char* path, int width, int height);
