/*
 * Draws text into memory through a software renderer and checks the pixels, so no display is
 * needed. Canvas owns the surface and renderer; tests draw through the renderer, then read the
 * surface back as single pixels, a full copy or the box of lit pixels. Comparing two drawings
 * shows that two texts look alike without listing their pixels. The font table is checked for
 * shape and order too, and the screenshot is tested by writing a BMP and loading it again.
 */
#include "text.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A software renderer on a plain surface: no window, no display.
struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;

    Canvas(int w, int h)
    {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        clear();
    }
    ~Canvas()
    {
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void clear()
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    // The pitch is in bytes and may include padding; dividing by 4 turns it into 32-bit pixels.
    uint32_t at(int x, int y) const { return ((const uint32_t*)surface->pixels)[y * surface->pitch / 4 + x]; }
    std::vector<uint32_t> pixels() const
    {
        std::vector<uint32_t> out;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                out.push_back(at(x, y));
            }
        }
        return out;
    }
    // Bounding box of pixels that are not black: x0, y0, x1, y1 (exclusive), or all -1.
    std::vector<int> lit_box() const
    {
        int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                if ((at(x, y) & 0xFFFFFF) != 0) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1);
                    y1 = std::max(y1, y + 1);
                }
            }
        }
        // x1 stays -1 when no pixel was lit, which tells an empty canvas from any real box.
        return x1 < 0 ? std::vector<int>{-1, -1, -1, -1} : std::vector<int>{x0, y0, x1, y1};
    }
};

// Copies the pixels out before the canvas is destroyed, so two results can be compared directly.
std::vector<uint32_t> drawn(const char* text, int scale, int w = 200, int h = 40)
{
    Canvas c(w, h);
    text_raw(c.renderer, 2, 3, text, colour_rgba(250, 240, 10), scale);
    return c.pixels();
}

TEST(BlockFont, TableHoldsFiftyNineDistinctWellFormedGlyphsSpaceFirst)
{
    const std::string expected_order =
        " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.,:;!?'\"()/%+=*<>[]_#";
    // Must hold before the loop, which indexes the string by glyph number.
    ASSERT_EQ(expected_order.size(), (size_t)FONT_GLYPHS);
    std::set<std::string> patterns;
    for (int i = 0; i < FONT_GLYPHS; ++i) {
        const FontGlyph& g = FONT[i];
        SCOPED_TRACE(std::string(1, g.ch));
        EXPECT_EQ(g.ch, expected_order[i]);
        std::string pattern;
        for (const char* row : g.rows) {
            // Drawing reads five cells from each row without checking its length, so a short row
            // would be read past its end.
            ASSERT_EQ(strlen(row), 5u);
            EXPECT_EQ(strspn(row, "#."), 5u);
            pattern += row;
        }
        EXPECT_EQ(pattern.find('#') == std::string::npos, g.ch == ' ') << "only the space is blank";
        EXPECT_TRUE(patterns.insert(pattern).second) << "two glyphs look the same";
    }
}

TEST(BlockFont, GeometryFollowsTheScale)
{
    for (int scale : {1, 2, 5}) {
        Canvas c(200, 80);
        text_raw(c.renderer, 10, 20, "H", colour_rgba(255, 255, 255), scale);
        // H lights its full 5 x 7 cell box.
        EXPECT_EQ(c.lit_box(), (std::vector<int>{10, 20, 10 + 5 * scale, 20 + 7 * scale})) << scale;
        c.clear();
        text_raw(c.renderer, 10, 20, "HH", colour_rgba(255, 255, 255), scale);
        // At scale 1 two letters span 6 + 5 = 11 pixels: the gap after the last one is not lit.
        EXPECT_EQ(c.lit_box()[2] - 10, text_width(2, scale)) << "advance is 6 x scale";
    }
    EXPECT_EQ(text_width(0, 3), 0);
    // 6 * 3 * 4 - 3 = 69.
    EXPECT_EQ(text_width(4, 3), 69);
}

TEST(BlockFont, LowerCaseAndMissingBytesDrawAsSpecified)
{
    EXPECT_EQ(drawn("maren: 7 doors?", 2), drawn("MAREN: 7 DOORS?", 2));
    EXPECT_EQ(drawn("A\tB", 2), drawn("A B", 2)) << "a byte without a glyph is a blank cell of full advance";
    // 0xE9 is negative where char is signed, so this also covers the conversion to an unsigned
    // index.
    EXPECT_EQ(drawn("A\xE9", 3), drawn("A ", 3));
    Canvas c(20, 20);
    text_raw(c.renderer, 0, 0, nullptr, colour_rgba(255, 255, 255), 2);
    EXPECT_EQ(c.lit_box()[0], -1) << "a null text draws nothing";
}

TEST(BlockFont, GameFontWithFewerGlyphsDrawsTheRestBlank)
{
    // Space, A and the semicolon only.
    const FontGlyph small[] = {FONT[0], FONT[11], FONT[41]};
    ASSERT_EQ(FONT[41].ch, ';');
    auto with_small = [&](const char* text) {
        Canvas c(120, 30);
        text_raw_font(c.renderer, small, 3, 2, 2, text, colour_rgba(255, 255, 255), 2);
        return c.pixels();
    };
    auto with_full = [&](const char* text) {
        Canvas c(120, 30);
        text_raw(c.renderer, 2, 2, text, colour_rgba(255, 255, 255), 2);
        return c.pixels();
    };
    // The small a finds A, the semicolon finds its own glyph, and B is not in the table, so it
    // falls back to the first glyph, here the space.
    EXPECT_EQ(with_small("a;B"), with_full("A; "));
}

TEST(BlockFont, SubsetTakesTheSharedPatternsInTheGivenOrder)
{
    FontGlyph picked[4];
    // The tab has no glyph and is skipped; the capacity stops the fifth.
    ASSERT_EQ(font_subset(" Z\t;0A", picked, 4), 4);
    const char expected[] = {' ', 'Z', ';', '0'};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(picked[i].ch, expected[i]);
        for (int row = 0; row < FONT_ROWS; ++row) {
            EXPECT_STREQ(picked[i].rows[row], [&] {
                for (const FontGlyph& g : FONT) {
                    if (g.ch == expected[i]) return g.rows[row];
                }
                return "";
            }());
        }
    }
    EXPECT_EQ(font_subset(nullptr, picked, 4), 0);
}

TEST(BlockFont, DrawsInTheGivenColour)
{
    Canvas c(40, 20);
    text_raw(c.renderer, 0, 0, "H", colour_rgba(10, 20, 30), 1);
    // colour_rgba keeps red in the low byte and the surface keeps it high, so a swap of red and
    // blue would show here as 0x1E140A.
    EXPECT_EQ(c.at(0, 0) & 0xFFFFFF, 0x0A141Eu);  // ARGB surface: red high
    EXPECT_EQ(c.at(1, 0) & 0xFFFFFF, 0u);
}

TEST(Screenshot, WritesTheExactFrameOnlyAtTheExpectedSize)
{
    char path[] = "/tmp/t2pad-shot-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // mkstemp is used for a unique name only. Its empty file must go, or the check that a refused
    // size writes no file would fail.
    remove(path);

    Canvas wrong(640, 360);
    EXPECT_EQ(render_screenshot(wrong.renderer, path), 0);
    EXPECT_STREQ(SDL_GetError(), "screenshot output must be exactly 1280x720 (got 640x360)");
    EXPECT_NE(access(path, F_OK), 0) << "no file for a refused size";
    EXPECT_EQ(render_screenshot_sized(wrong.renderer, path, 640, 360), 1);
    remove(path);

    Canvas c(1280, 720);
    SDL_SetRenderDrawColor(c.renderer, 200, 100, 50, 255);
    SDL_Rect r{1000, 600, 10, 10};
    SDL_RenderFillRect(c.renderer, &r);
    // A stale error text must not turn a good save into a failure.
    SDL_SetError("an earlier error");
    ASSERT_EQ(render_screenshot(c.renderer, path), 1) << SDL_GetError();
    SDL_Surface* back = SDL_LoadBMP(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 1280);
    EXPECT_EQ(back->h, 720);
    // The loaded surface has the format SDL chose for the file, so it is converted before pixels
    // are read as ARGB words.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
    const uint32_t* px = (const uint32_t*)argb->pixels;
    // (1005, 605) lies inside the filled square, and 200, 100, 50 is C8, 64, 32 in hex.
    EXPECT_EQ(px[605 * argb->pitch / 4 + 1005] & 0xFFFFFF, 0xC86432u);
    EXPECT_EQ(px[10 * argb->pitch / 4 + 10] & 0xFFFFFF, 0u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(back);
    remove(path);

    EXPECT_EQ(render_screenshot(c.renderer, "/no/such/folder/shot.bmp"), 0);
}

}  // namespace
