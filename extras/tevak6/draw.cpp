/*
 * Draws the shapes, text and backgrounds that the game's screens are built from, using SDL
 * renderer calls. Nearly everything goes through pen, which leaves its colour and blend mode set
 * on the renderer, so a function that draws several lines or points calls pen after any helper
 * that may have changed them. Discs are built from one-pixel rows collected in a RowBatch, and
 * larger pieces such as the menu background and the record are layered from back to front.
 */
#include "draw.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace {

// The shared block font without ; ' " * and _ (they draw blank here).
const char GAME_GLYPHS[] = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.,:!?/%+=<>[]#()";
// sizeof counts the terminating zero, hence the - 1.
static_assert(sizeof GAME_GLYPHS - 1 == GAME_FONT_GLYPHS, "54 glyphs");

// Rows of a disc go to the renderer in one call per batch.
struct RowBatch {
    // The renderer is borrowed, and its colour must be set before the first flush. Between calls
    // count stays below 512, because add flushes as soon as the array is full; the caller must
    // flush once more at the end for the remaining rows.
    SDL_Renderer* renderer;
    SDL_Rect rects[512];
    int count;
    void add(int x, int y, int w)
    {
        rects[count++] = SDL_Rect{x, y, w, 1};
        if (count == (int)(sizeof rects / sizeof rects[0])) {
            flush();
        }
    }
    void flush()
    {
        if (count > 0) {
            SDL_RenderFillRects(renderer, rects, count);
        }
        count = 0;
    }
};

}  // namespace

const FontGlyph* game_font()
{
    static FontGlyph glyphs[GAME_FONT_GLYPHS];
    // The initialiser of this static fills glyphs, so the subset is built once, on the first call.
    static const int stored = font_subset(GAME_GLYPHS, glyphs, GAME_FONT_GLYPHS);
    (void)stored;
    return glyphs;
}

void pen(SDL_Renderer* r, uint32_t colour)
{
    colour_set(r, colour);
    SDL_SetRenderDrawBlendMode(r, colour_alpha(colour) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

uint32_t colour_of(const uint8_t rgb[3], uint32_t alpha)
{
    return colour_rgba(rgb[0], rgb[1], rgb[2], alpha);
}

void fill(SDL_Renderer* r, int x, int y, int w, int h, uint32_t colour)
{
    if (w <= 0 || h <= 0) {
        return;
    }
    pen(r, colour);
    SDL_Rect rect{x, y, w, h};
    SDL_RenderFillRect(r, &rect);
}

void outline(SDL_Renderer* r, int x, int y, int w, int h, uint32_t colour)
{
    pen(r, colour);
    SDL_Rect rect{x, y, w, h};
    SDL_RenderDrawRect(r, &rect);
}

void line(SDL_Renderer* r, int x1, int y1, int x2, int y2, uint32_t colour)
{
    pen(r, colour);
    SDL_RenderDrawLine(r, x1, y1, x2, y2);
}

void thick_line(SDL_Renderer* r, int x1, int y1, int x2, int y2, int n, uint32_t colour)
{
    pen(r, colour);
    const bool flat = abs(x2 - x1) >= abs(y2 - y1);
    for (int i = 0; i < n; ++i) {
        // Centres the stroke on the given line: n = 5 gives offsets -2 to 2, while an even n = 4
        // gives -2 to 1, one line more on the negative side.
        int o = i - n / 2;
        if (flat) {
            SDL_RenderDrawLine(r, x1, y1 + o, x2, y2 + o);
        } else {
            SDL_RenderDrawLine(r, x1 + o, y1, x2 + o, y2);
        }
    }
}

void disc(SDL_Renderer* r, int cx, int top, int d, uint32_t colour)
{
    if (d < 0) {
        return;
    }
    pen(r, colour);
    RowBatch batch{r, {}, 0};
    for (int k = 0; k <= d; ++k) {
        // Half the chord of a circle of diameter d at depth k. With d = 20, row 2 gives sqrt(2 *
        // 18) = 6 and is 13 pixels wide, the middle row 10 is 21 wide, and rows 0 and 20 are a
        // single pixel. So d = 0 still draws one pixel.
        int q = (int)floor(sqrt((double)k * (double)(d - k)));
        batch.add(cx - q, top + k, 2 * q + 1);
    }
    batch.flush();
}

void disc_at(SDL_Renderer* r, int cx, int cy, int rad, uint32_t colour)
{
    disc(r, cx, cy - rad, 2 * rad, colour);
}

void triangle(SDL_Renderer* r, float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour)
{
    // The vertices carry the colour; pen is needed here for the blend mode, which untextured
    // geometry takes from the renderer.
    pen(r, colour);
    SDL_Color c{(Uint8)colour, (Uint8)(colour >> 8), (Uint8)(colour >> 16), (Uint8)(colour >> 24)};
    SDL_Vertex v[3] = {{{x1, y1}, c, {0, 0}}, {{x2, y2}, c, {0, 0}}, {{x3, y3}, c, {0, 0}}};
    SDL_RenderGeometry(r, nullptr, v, 3, nullptr, 0);
}

void text_plain(SDL_Renderer* r, int x, int y, const char* s, uint32_t colour, int scale)
{
    pen(r, colour);
    text_raw_font(r, game_font(), GAME_FONT_GLYPHS, x, y, s, colour, scale);
}

void text(SDL_Renderer* r, int x, int y, const char* s, uint32_t colour, int scale)
{
    text_plain(r, x + scale, y + scale, s, colour_rgba(0, 0, 0, colour_alpha(colour)), scale);
    text_plain(r, x, y, s, colour, scale);
}

int centered_x(int cx, const char* s, int scale)
{
    // A null string counts as length 0, which keeps strlen from being called on it.
    return cx - text_width(s ? (int)strlen(s) : 0, scale) / 2;
}

void text_centered(SDL_Renderer* r, int cx, int y, const char* s, uint32_t colour, int scale)
{
    text(r, centered_x(cx, s, scale), y, s, colour, scale);
}

void text_right(SDL_Renderer* r, int right, int y, const char* s, uint32_t colour, int scale)
{
    text(r, right - text_width(s ? (int)strlen(s) : 0, scale), y, s, colour, scale);
}

void panel(SDL_Renderer* r, int x, int y, int w, int h, uint32_t accent, int fill_alpha)
{
    if (w >= 1 && h >= 1) {
        fill(r, x + 7, y + 9, w, h, colour_rgba(0, 0, 0, 110));
        fill(r, x, y, w, h, colour_rgba(14, 16, 28, (uint32_t)fill_alpha));
    }
    outline(r, x, y, w, h, colour_rgba(0, 0, 0));
    // Inset by 3 pixels on every side, so both sizes shrink by 6.
    outline(r, x + 3, y + 3, w - 6, h - 6, accent);
}

void gradient(SDL_Renderer* r, uint32_t top, uint32_t bottom)
{
    // 180 bands of 4 rows cover the 720 rows. The last band starts at y = 716, where f is about
    // 0.994, so the bottom colour is approached but not quite reached.
    for (int i = 0; i < 180; ++i) {
        const int y = 4 * i;
        const float f = (float)y / 720.0f;
        auto mixc = [&](int shift) {
            return (uint32_t)((1.0f - f) * (float)((top >> shift) & 255) + f * (float)((bottom >> shift) & 255));
        };
        fill(r, 0, y, 1280, 4, colour_rgba(mixc(0), mixc(8), mixc(16)));
    }
}

void menu_background(SDL_Renderer* r, int style, float t)
{
    static const uint32_t TOPS[3] = {colour_rgba(16, 17, 43), colour_rgba(16, 4, 42), colour_rgba(32, 4, 16)};
    static const uint32_t BOTTOMS[3] = {colour_rgba(49, 16, 67), colour_rgba(4, 25, 39), colour_rgba(5, 1, 5)};
    if (style < 0 || style > 2) {
        style = 0;
    }
    gradient(r, TOPS[style], BOTTOMS[style]);
    for (int i = 0; i < 24; ++i) {
        const int rad = (11 * i) % 42 + 12;
        // Discs drift right at 12 to 16 pixels per unit of t and wrap after 1440. For t >= 0
        // centres run from -80 to 1359; the largest radius is 53, so the jump back happens outside
        // the 1280-pixel canvas.
        const int cx = ((83 * i + (int)(((i % 5) + 12) * t)) % 1440) - 80;
        const int top = (97 * i) % 560 + 80 - rad;
        disc(r, cx, top, 2 * rad, i % 2 == 0 ? colour_rgba(255, 73, 165, 18) : colour_rgba(82, 224, 255, 18));
    }
    pen(r, colour_rgba(255, 255, 255, 12));
    for (int k = 0; k < 13; ++k) {
        const int y0 = 40 + 54 * k;
        // The left end moves down by d while the right end moves up by d, so the stripe tilts like
        // a seesaw by at most 24 pixels; y0 in the phase keeps neighbouring stripes slightly out
        // of step.
        const int d = (int)(24.0f * sinf(0.55f * t + 0.02f * (float)y0));
        for (int j = -1; j <= 1; ++j) {
            SDL_RenderDrawLine(r, 0, y0 + d + j, 1280, y0 - d + j);
        }
    }
}

void draw_menu_record(SDL_Renderer* r, int x, int y, int c, uint32_t label, float a)
{
    // Rounds an odd size down to even, so the disc has a middle row, and that row falls on y: c =
    // 101 gives n = 100 and a top of y - 50.
    const int n = c - c % 2;
    disc(r, x + 8, y - c / 2 + 1, n + 16, colour_rgba(0, 0, 0, 120));
    disc(r, x, y - c / 2, n, colour_rgba(10, 11, 18));
    pen(r, colour_rgba(47, 49, 61, 220));
    SDL_Point points[90];
    for (int i = 1; i <= 7; ++i) {
        // With c = 180 the rings have radii 10 to 70 inside a disc of radius 90. The label, radius
        // 22, is drawn later over the two innermost.
        const int radius = c * i / 18;
        for (int m = 0; m < 90; ++m) {
            // 90 points 4 degrees apart make a full ring; a turns it, in degrees.
            const double rad = (4.0 * m + a) * 3.14159265358979323846 / 180.0;
            points[m] = SDL_Point{x + (int)(cos(rad) * radius), y + (int)(sin(rad) * radius)};
        }
        SDL_RenderDrawPoints(r, points, 90);
    }
    disc_at(r, x, y, c / 8, label);
    disc_at(r, x, y, c / 28, colour_rgba(225, 228, 235));
}
