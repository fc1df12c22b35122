/*
 * Turns shapes, text and whole backdrops into SDL renderer calls. Each shape sets its colour and
 * blend mode through pen and hands the renderer back with blending on through pen_done, so the two
 * must stay paired. Curved shapes are sliced into one-pixel rows that a RowBatch collects,
 * triangles and quads go out as coloured vertices, and text goes to text_raw. The panel and the
 * menu backdrop are composed from these same primitives, painted back to front, and keep no state
 * between frames.
 */
#include "draw.h"

#include "script.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {

// Opaque colours replace pixels instead of blending: the same picture, and the
// software renderer fills without per-pixel blending. Blending is restored after.
void pen(SDL_Renderer* r, uint32_t colour)
{
    colour_set(r, colour);
    SDL_SetRenderDrawBlendMode(r, colour_alpha(colour) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void pen_done(SDL_Renderer* r)
{
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

// Horizontal rows go to the renderer in batches of one-pixel-high rectangles.
struct RowBatch {
    SDL_Renderer* renderer;
    // row flushes as soon as the array is full, so count is below 128 whenever a new row is
    // stored. A disc of radius 100 has 201 rows and goes out as 128 and then 73.
    SDL_Rect rects[128];
    int count = 0;

    explicit RowBatch(SDL_Renderer* r, uint32_t colour) : renderer(r) { pen(r, colour); }
    ~RowBatch()
    {
        // The last partial batch must go out while the blend mode set by pen still holds, so the
        // flush comes before pen_done.
        flush();
        pen_done(renderer);
    }
    void row(int x1, int x2, int y)
    {
        // The ends may come in either order and both are painted, hence the + 1 in the width:
        // row(5, 3, y) becomes x 3, width 3.
        if (x2 < x1) {
            int t = x1;
            x1 = x2;
            x2 = t;
        }
        rects[count++] = SDL_Rect{x1, y, x2 - x1 + 1, 1};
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

SDL_Color sdl_colour(uint32_t c)
{
    return SDL_Color{(Uint8)c, (Uint8)(c >> 8), (Uint8)(c >> 16), (Uint8)(c >> 24)};
}

}  // namespace

uint32_t character_colour(int id)
{
    const uint8_t* c = character_def(id)->colour;
    return colour_rgba(c[0], c[1], c[2]);
}

void fill_rect(SDL_Renderer* r, int x, int y, int w, int h, uint32_t colour)
{
    pen(r, colour);
    SDL_Rect rect{x, y, w, h};
    SDL_RenderFillRect(r, &rect);
    pen_done(r);
}

void outline_rect(SDL_Renderer* r, int x, int y, int w, int h, uint32_t colour)
{
    pen(r, colour);
    SDL_Rect rect{x, y, w, h};
    SDL_RenderDrawRect(r, &rect);
    pen_done(r);
}

void draw_line(SDL_Renderer* r, int x1, int y1, int x2, int y2, uint32_t colour)
{
    pen(r, colour);
    SDL_RenderDrawLine(r, x1, y1, x2, y2);
    pen_done(r);
}

void hline(SDL_Renderer* r, int x1, int x2, int y, uint32_t colour)
{
    RowBatch b(r, colour);
    b.row(x1, x2, y);
}

void disc_rows(SDL_Renderer* r, int cx, int top, int n, uint32_t colour)
{
    if (n < 0) {
        return;
    }
    RowBatch b(r, colour);
    for (int k = 0; k <= n; ++k) {
        // k (n - k) is the squared half-chord at depth k. For n = 10, row 1 gives sqrt(9) = 3 and
        // row 5 gives 5; the first and last rows are a single pixel, as is the whole disc when n
        // is 0.
        int q = (int)floor(sqrt((double)k * (double)(n - k)));
        b.row(cx - q, cx + q, top + k);
    }
}

void disc(SDL_Renderer* r, int cx, int cy, int rad, uint32_t colour)
{
    disc_rows(r, cx, cy - rad, 2 * rad, colour);
}

void ellipse(SDL_Renderer* r, int cx, int cy, int a, int b, uint32_t colour)
{
    // A zero b would divide by zero below.
    if (b <= 0) {
        return;
    }
    RowBatch batch(r, colour);
    for (int i = -b; i <= b; ++i) {
        // v falls from 1 on the centre row to 0 at the tips. With a = 10 and b = 5, row i = 2 has
        // v = 0.84, so q = 9 and the row is 19 pixels wide.
        double v = 1.0 - (double)(i * i) / (double)(b * b);
        if (v < 0.0) {
            continue;
        }
        int q = (int)floor(a * sqrt(v));
        batch.row(cx - q, cx + q, cy + i);
    }
}

void triangle(SDL_Renderer* r, float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour)
{
    SDL_Color c = sdl_colour(colour);
    SDL_Vertex v[3] = {
        {{x1, y1}, c, {0, 0}},
        {{x2, y2}, c, {0, 0}},
        {{x3, y3}, c, {0, 0}},
    };
    // Without a texture the geometry takes its colour from the vertices; pen is needed here for
    // the blend mode.
    pen(r, colour);
    SDL_RenderGeometry(r, nullptr, v, 3, nullptr, 0);
    pen_done(r);
}

void quad(SDL_Renderer* r, const float xy[8], uint32_t colour)
{
    SDL_Color c = sdl_colour(colour);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = SDL_Vertex{{xy[2 * i], xy[2 * i + 1]}, c, {0, 0}};
    }
    // Both triangles share the diagonal from corner 0 to corner 2, so the corners must be given in
    // order around the outline.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    pen(r, colour);
    SDL_RenderGeometry(r, nullptr, v, 4, indices, 6);
    pen_done(r);
}

void text_shadowed(SDL_Renderer* r, int x, int y, const char* text, uint32_t colour, int scale, uint32_t shadow)
{
    text_raw(r, x + scale, y + scale, text, shadow, scale);
    text_raw(r, x, y, text, colour, scale);
}

int centered_x(int cx, const char* text, int scale)
{
    int n = text ? (int)strlen(text) : 0;
    // A character takes 6 * scale, less the gap after the last one. Five characters at scale 2 are
    // 58 wide, so a centre of 640 starts them at 611.
    return cx - (6 * scale * n - scale) / 2;
}

void text_centered(SDL_Renderer* r, int cx, int y, const char* text, uint32_t colour, int scale, uint32_t shadow)
{
    text_shadowed(r, centered_x(cx, text, scale), y, text, colour, scale, shadow);
}

void text_right(SDL_Renderer* r, int right, int y, const char* text, uint32_t colour, int scale, uint32_t shadow)
{
    int n = text ? (int)strlen(text) : 0;
    text_shadowed(r, right - (6 * scale * n - scale), y, text, colour, scale, shadow);
}

int text_block(SDL_Renderer* r, int x, int y, int max_chars, int max_lines, const char* text, uint32_t colour,
               int scale, int line_height)
{
    enum { MAX_LINES = 8, MAX_CHARS = 96 };
    char buffer[512];
    char lines[MAX_LINES][MAX_CHARS + 1];
    snprintf(buffer, sizeof buffer, "%s", text ? text : "");
    // The clamps keep every write inside lines: a line holds at most max_chars characters, and the
    // 97th byte is for the terminator.
    if (max_chars > MAX_CHARS) {
        max_chars = MAX_CHARS;
    }
    if (max_lines > MAX_LINES) {
        max_lines = MAX_LINES;
    }
    if (max_chars < 1 || max_lines < 1) {
        return 0;
    }
    int line = -1;
    int used = 0;
    bool stopped = false;
    for (char* p = buffer; *p && !stopped;) {
        while (*p == ' ') {
            ++p;
        }
        if (!*p) {
            break;
        }
        char* word = p;
        while (*p && *p != ' ') {
            ++p;
        }
        int length = (int)(p - word);
        // A word longer than a line loses its tail; p is already past the whole word, so the rest
        // is not carried over.
        if (length > max_chars) {
            length = max_chars;
        }
        // The 1 is the joining space. With max_chars 10, HELLO and WORLD need 5 + 1 + 5 = 11, so
        // WORLD opens a new line.
        if (line < 0 || used + 1 + length > max_chars) {
            if (line + 1 == max_lines) {
                stopped = true;
                break;
            }
            ++line;
            used = 0;
            lines[line][0] = 0;
        }
        char* out = lines[line] + used;
        if (used > 0) {
            *out++ = ' ';
            ++used;
        }
        memcpy(out, word, (size_t)length);
        out[length] = 0;
        used += length;
    }
    // The extra line tells the caller of cut text: two lines of height 20 that overflow return 60.
    int count = line + 1 + (stopped ? 1 : 0);
    // The shadow has three quarters of the text's alpha, so both fade together; 255 gives 191.
    uint32_t shadow = colour_rgba(0, 0, 0, (uint32_t)(3 * colour_alpha(colour) / 4));
    for (int i = 0; i < count && i < max_lines; ++i) {
        text_shadowed(r, x, y + i * line_height, lines[i], colour, scale, shadow);
    }
    return count * line_height;
}

void panel(SDL_Renderer* r, int x, int y, int w, int h, uint32_t accent, int fill_alpha)
{
    if (w >= 1 && h >= 1) {
        fill_rect(r, x + 6, y + 8, w, h, colour_rgba(0, 0, 0, 110));
        fill_rect(r, x, y, w, h, colour_rgba(13, 14, 22, (uint32_t)fill_alpha));
    }
    outline_rect(r, x, y, w, h, COL_BLACK);
    outline_rect(r, x + 3, y + 3, w - 6, h - 6, accent);
}

uint32_t scatter_hash(uint32_t s, uint32_t* p)
{
    s ^= s >> 16;
    s *= 2146121005u;
    s ^= s >> 15;
    s *= 2221713035u;
    if (p) {
        *p = s;
    }
    return s ^ (s >> 16);
}

void menu_backdrop(SDL_Renderer* r, float t)
{
    for (int y = 0; y <= 717; y += 3) {
        double f = y / 720.0;
        fill_rect(r, 0, y, 1280, 3,
                  colour_rgba((uint32_t)((1 - f) * 12 + f * 28), (uint32_t)((1 - f) * 14 + f * 20),
                              (uint32_t)((1 - f) * 26 + f * 44)));
    }
    for (uint32_t i = 0; i < 26; ++i) {
        uint32_t p = 0;
        uint32_t h = scatter_hash(i * 374761393u, &p);
        int rad = (int)((p >> 19) % 44) + 10;
        // The hash depends on i alone, so a disc keeps its size and height while only this drift
        // moves it, at 14 to 38 pixels per unit of t. t must not be negative, as the cast to
        // unsigned needs a value in range.
        uint32_t u = (uint32_t)(((i % 5) * 6 + 14) * (double)t);
        // x runs from -100 to 1379 and rad is at most 53, so a disc wraps around while wholly off
        // the canvas.
        int x = (int)((h + u) % 1480) - 100;
        int top = (int)((h >> 9) % 620) - rad + 40;
        disc_rows(r, x, top, 2 * rad, i % 2 == 0 ? colour_rgba(236, 128, 190, 16) : colour_rgba(104, 236, 150, 16));
    }
    for (int y = 60; y <= 698; y += 58) {
        int d = (int)(18 * sin(0.5 * t + 0.02 * y));
        draw_line(r, 0, y + d, 1280, y - d, colour_rgba(255, 255, 255, 10));
    }
}
