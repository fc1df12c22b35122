/*
 * Draws block text as filled squares and saves the renderer's output as a BMP. A byte-to-slot
 * index, built once for the shared font and on each call for a game's own table, lets draw_text
 * find glyphs without searching. The lit cells are gathered in a batch that must be flushed once
 * more after the last character. font_subset uses the same shared index to copy glyphs out.
 */
#include "text.h"

#include <string.h>

namespace {

// Maps each byte value to its glyph's position, or -1 for none. Positions must fit int8_t; the
// shared font uses 0 to 58.
struct GlyphIndex {
    int8_t slot[256];
};

void build_index(const FontGlyph* font, int count, GlyphIndex* index)
{
    memset(index->slot, -1, sizeof index->slot);
    for (int i = count - 1; i >= 0; --i) {  // backwards, so the first match in table order wins
        index->slot[(uint8_t)font[i].ch] = (int8_t)i;
    }
}

const GlyphIndex& font_index()
{
    static const GlyphIndex index = [] {
        GlyphIndex g;
        build_index(FONT, FONT_GLYPHS, &g);
        return g;
    }();
    return index;
}

// Cells go to the renderer in batches: one call per batch instead of one per cell.
struct CellBatch {
    SDL_Renderer* renderer;
    SDL_Rect rects[256];
    int count;

    void add(int x, int y, int size)
    {
        // There is room for this write because a full array is flushed at once.
        rects[count++] = SDL_Rect{x, y, size, size};
        if (count == (int)(sizeof rects / sizeof rects[0])) {
            flush();
        }
    }
    int result;

    void flush()
    {
        // An empty flush keeps the earlier result. With exactly 256 cells, add sends them all and
        // the final flush must not lose that call's result.
        if (count > 0) {
            result = SDL_RenderFillRects(renderer, rects, count);
        }
        count = 0;
    }
};

int draw_text(SDL_Renderer* renderer, const FontGlyph* font, const GlyphIndex& index, int x, int y,
               const char* text, uint32_t colour, int scale)
{
    if (!renderer || !text) {
        return 0;
    }
    colour_set(renderer, colour);
    CellBatch batch{renderer, {}, 0, 0};
    // Each byte moves x by 6 * scale, glyph or not: five cells and one of gap.
    for (const char* p = text; *p; ++p, x += 6 * scale) {
        uint8_t ch = (uint8_t)*p;
        if (ch >= 'a' && ch <= 'z') {
            ch = (uint8_t)(ch - 'a' + 'A');
        }
        // A byte without a glyph uses slot 0, so the table needs at least one entry.
        int slot = index.slot[ch] < 0 ? 0 : index.slot[ch];
        const FontGlyph& g = font[slot];
        for (int row = 0; row < FONT_ROWS; ++row) {
            for (int col = 0; col < FONT_COLUMNS; ++col) {
                if (g.rows[row][col] == '#') {
                    batch.add(x + col * scale, y + row * scale, scale);
                }
            }
        }
    }
    batch.flush();
    return batch.result;
}

}  // namespace

void colour_set(SDL_Renderer* renderer, uint32_t c)
{
    SDL_SetRenderDrawColor(renderer, (Uint8)c, (Uint8)(c >> 8), (Uint8)(c >> 16), (Uint8)(c >> 24));
}

int text_width(int chars, int scale)
{
    // The gap after the last character is not counted: two characters at scale 1 take 12 - 1 = 11.
    return chars > 0 ? 6 * scale * chars - scale : 0;
}

void text_raw(SDL_Renderer* renderer, int x, int y, const char* text, uint32_t colour, int scale)
{
    draw_text(renderer, FONT, font_index(), x, y, text, colour, scale);
}

int text_raw_font(SDL_Renderer* renderer, const FontGlyph* font, int glyph_count, int x, int y, const char* text,
                  uint32_t colour, int scale)
{
    if (!font || glyph_count <= 0) {
        return 0;
    }
    GlyphIndex index;
    build_index(font, glyph_count, &index);
    return draw_text(renderer, font, index, x, y, text, colour, scale);
}

int font_subset(const char* chars, FontGlyph* out, int capacity)
{
    int stored = 0;
    for (const char* p = chars; p && *p && stored < capacity; ++p) {
        // Case is not folded here, unlike in draw_text, so a lower-case letter finds no glyph and
        // is skipped.
        int slot = font_index().slot[(uint8_t)*p];
        if (slot >= 0) {
            // Copies the row pointers, not the patterns, which stay shared with FONT.
            out[stored++] = FONT[slot];
        }
    }
    return stored;
}

int render_screenshot_sized(SDL_Renderer* renderer, const char* path, int width, int height)
{
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
        return 0;
    }
    // Checked before anything is allocated or opened, so a refused size leaves no file behind.
    if (w != width || h != height) {
        SDL_SetError("screenshot output must be exactly %dx%d (got %dx%d)", width, height, w, h);
        return 0;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return 0;
    }
    int ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    // The file is opened only once the pixels have been read, so a failed read does not truncate
    // an existing file.
    SDL_RWops* out = ok && path ? SDL_RWFromFile(path, "wb") : nullptr;
    if (!out) {
        ok = 0;
    } else {
        // Some SDL releases judge the save by whether an error text is set: start clean.
        SDL_ClearError();
        // The final 1 makes SDL close the file whether or not the save succeeds.
        ok = SDL_SaveBMP_RW(surface, out, 1) == 0;
    }
    SDL_FreeSurface(surface);
    return ok;
}

int render_screenshot(SDL_Renderer* renderer, const char* path)
{
    return render_screenshot_sized(renderer, path, 1280, 720);
}
