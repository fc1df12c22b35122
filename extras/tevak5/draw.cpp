// The block font, rectangles and the icon painter of tevak5.
#include "render.h"
#include "text.h"

#include <string.h>

namespace {

// The shared block font: space, digits, letters and eleven signs; others draw blank.
const char GLYPHS[] = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.:!/<>?()+";
enum { GLYPH_COUNT = 48 };
// sizeof counts the closing NUL, hence the minus one: 1 space, 10 digits, 26 letters and 11 signs.
static_assert(sizeof GLYPHS - 1 == GLYPH_COUNT, "48 glyphs");

const FontGlyph* game_font()
{
    static FontGlyph glyphs[GLYPH_COUNT];
    // A static initialiser runs once, so the glyph table is filled on the first call and reused
    // after that. The variable exists only to trigger this.
    static const int stored = font_subset(GLYPHS, glyphs, GLYPH_COUNT);
    (void)stored;
    return glyphs;
}

// An opaque colour needs no blending: same pixels, far faster in software.
void pen(SDL_Renderer* r, uint32_t c)
{
    colour_set(r, c);
    SDL_SetRenderDrawBlendMode(r, colour_alpha(c) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// draw_item paints the square in base, its top edge in light and its left edge in dark; tile_marks
// takes light and dark again for the details.
struct Look {
    uint32_t base;
    uint32_t light;
    uint32_t dark;
};

constexpr uint32_t PLAIN_LIGHT = colour_rgba(220, 220, 220);

// Per tile id; TORCH and the tools are drawn apart.
const Look LOOKS[TILE_KINDS] = {
    {colour_rgba(155, 155, 155), PLAIN_LIGHT, colour_rgba(80, 80, 80)},
    {colour_rgba(65, 164, 77), PLAIN_LIGHT, colour_rgba(87, 59, 42)},
    {colour_rgba(116, 78, 53), PLAIN_LIGHT, colour_rgba(74, 47, 39)},
    {colour_rgba(100, 108, 119), PLAIN_LIGHT, colour_rgba(63, 68, 80)},
    {colour_rgba(133, 84, 45), PLAIN_LIGHT, colour_rgba(77, 47, 34)},
    {colour_rgba(53, 133, 68), PLAIN_LIGHT, colour_rgba(31, 82, 54)},
    {colour_rgba(73, 75, 85), colour_rgba(115, 118, 127), colour_rgba(25, 27, 35)},
    {colour_rgba(108, 107, 111), colour_rgba(215, 116, 68), colour_rgba(95, 53, 38)},
    {colour_rgba(105, 110, 124), colour_rgba(230, 186, 140), colour_rgba(137, 104, 78)},
    {colour_rgba(69, 58, 103), colour_rgba(104, 244, 218), colour_rgba(36, 31, 66)},
    {colour_rgba(42, 43, 52), PLAIN_LIGHT, colour_rgba(21, 22, 29)},
    {colour_rgba(178, 120, 62), PLAIN_LIGHT, colour_rgba(99, 62, 42)},
    {colour_rgba(114, 118, 132), PLAIN_LIGHT, colour_rgba(59, 63, 76)},
    {colour_rgba(167, 101, 52), colour_rgba(240, 180, 84), colour_rgba(72, 43, 32)},
    {0, 0, 0},
    {colour_rgba(218, 190, 117), PLAIN_LIGHT, colour_rgba(169, 137, 81)},
    {colour_rgba(142, 111, 122), PLAIN_LIGHT, colour_rgba(91, 67, 82)},
};

// A remainder by zero is undefined, and at small icon sizes the divisors from ore_specks reach
// zero or less; v then comes back unchanged.
uint32_t mod_or_keep(uint32_t v, int d)
{
    return d > 0 ? v % (uint32_t)d : v;
}

// Places two dark specks and a light one from different bits of v, so the same v gives the same
// pattern on every frame. At s = 16 the divisors are 11 and 10, which keeps each 3-pixel speck
// inside the square. For v = 100 the first lands at x + 2 + 1 and y + 3 + 5.
void ore_specks(SDL_Renderer* r, const Look& l, int x, int y, int s, uint32_t v)
{
    const int a = s - 5;
    const int b = s - 6;
    fill(r, x + 2 + (int)mod_or_keep(v, a), y + 3 + (int)mod_or_keep(v >> 2, b), 3, 3, l.dark);
    fill(r, x + 2 + (int)mod_or_keep(v >> 3, a), y + 3 + (int)mod_or_keep(v >> 6, b), 3, 3, l.dark);
    fill(r, x + 2 + (int)mod_or_keep(v >> 6, a), y + 3 + (int)mod_or_keep(v >> 10, b), 3, 3, l.light);
}

// Drawn over the shaded square from draw_item, mostly in proportions of s. Tiles with no case
// here, such as DIRT and STONE, keep the plain square.
void tile_marks(SDL_Renderer* r, int tile, const Look& l, int x, int y, int s, uint32_t v)
{
    switch (tile) {
    case TILE_GRASS:
        fill(r, x, y, s, s / 4, colour_rgba(82, 191, 82));
        fill(r, x + 3, y + s / 4, 2, 3, colour_rgba(51, 136, 67));
        break;
    case TILE_WOOD:
        fill(r, x + s / 3, y, 2, s, l.dark);
        fill(r, x + 2 * s / 3, y, 1, s, colour_rgba(188, 125, 59));
        break;
    case TILE_LEAVES:
        fill(r, x + 3, y + 3, 3, 3, colour_rgba(91, 177, 87));
        fill(r, x + s - 5, y + s - 6, 3, 3, l.dark);
        break;
    case TILE_COAL:
    case TILE_COPPER_ORE:
    case TILE_IRON_ORE:
    case TILE_GLOW_CRYSTAL: ore_specks(r, l, x, y, s, v); break;
    case TILE_PLANK:
        fill(r, x, y + s / 2, s, 1, l.dark);
        fill(r, x + s / 2, y + 1, 1, s / 2 - 1, l.dark);
        break;
    case TILE_STONE_BRICK:
        // Two courses of brick with staggered joints: at s = 16 the seam is at 8 and the joints
        // are at 5 above and 10 below.
        fill(r, x, y + s / 2, s, 1, l.dark);
        fill(r, x + s / 3, y, 1, s / 2, l.dark);
        fill(r, x + 2 * s / 3, y + s / 2, 1, s / 2, l.dark);
        break;
    case TILE_WORKBENCH:
        fill(r, x + 2, y + 3, s - 4, 3, l.light);
        fill(r, x + 3, y + s - 4, 3, 4, l.dark);
        fill(r, x + s - 6, y + s - 4, 3, 4, l.dark);
        break;
    default: break;
    }
}

void draw_torch(SDL_Renderer* r, int x, int y, int s)
{
    const int cx = x + s / 2;
    fill(r, cx - 1, y + s / 3, 3, 2 * s / 3, colour_rgba(105, 62, 36));
    fill(r, cx - 3, y, 7, 7, colour_rgba(255, 171, 47));
    fill(r, cx - 1, y + 1, 3, 4, colour_rgba(255, 244, 126));
}

void draw_pick(SDL_Renderer* r, int x, int y, int s, uint32_t head)
{
    if (s > 3) {
        pen(r, colour_rgba(109, 67, 37));
        // The handle rises one pixel per step from lower left to upper right, at s = 16 from (3,
        // 14) to (15, 2). The points use the colour set by pen above, so no fill may come between
        // them.
        for (int k = 0; k <= s - 4; ++k) {
            SDL_RenderDrawPoint(r, x + 3 + k, y + s - 2 - k);
        }
    }
    fill(r, x + 2, y + 2, s - 3, 3, head);
    fill(r, x + 1, y + 4, 3, 3, head);
}

void draw_sword(SDL_Renderer* r, int x, int y, int s, uint32_t blade)
{
    if (s > 5) {
        // The blade runs down to the left in overlapping 3 x 3 blocks, at s = 16 from (12, 1) to
        // (2, 11). The guard and grip come later so that they cover its lower end.
        for (int k = 0; k <= s - 6; ++k) {
            fill(r, x + s - 4 - k, y + 1 + k, 3, 3, blade);
        }
    }
    fill(r, x + 2, y + s - 5, 8, 2, colour_rgba(232, 185, 62));
    fill(r, x + 2, y + s - 4, 3, 5, colour_rgba(103, 62, 39));
}

}  // namespace

// Draws with the game's own glyph table and passes on the result of the shared routine. The pen
// call sets the blend mode to suit the colour's alpha first.
int text(SDL_Renderer* r, int x, int y, const char* s, uint32_t colour, int scale)
{
    pen(r, colour);
    return text_raw_font(r, game_font(), GLYPH_COUNT, x, y, s, colour, scale);
}

// Gives the left edge that centres s on the 640-pixel view. A character takes 6 pixels at scale 1,
// less the gap after the last one: "QUIT" is 23 wide and starts at 320 - 11 = 309. Any other scale
// is measured as 2, where it starts at 297. Null is measured as empty text.
int centred_x(const char* s, int scale)
{
    const int n = s ? (int)strlen(s) : 0;
    return scale == 1 ? 320 - (6 * n - 1) / 2 : 320 - (12 * n - 2) / 2;
}

void fill(SDL_Renderer* r, int x, int y, int w, int h, uint32_t colour)
{
    // Callers derive sizes from s, such as s - 4, which can fall to zero or below on a tiny icon;
    // those parts are left out.
    if (w <= 0 || h <= 0) {
        return;
    }
    pen(r, colour);
    SDL_Rect rect{x, y, w, h};
    SDL_RenderFillRect(r, &rect);
}

// The torch and the tools have painters of their own and return early. The rest get the shaded
// square, with marks if the id is a tile. An unknown id falls back to the grey look 0 without
// marks, so it never reads past LOOKS.
void draw_item(SDL_Renderer* r, int item, int x, int y, int s, uint32_t v)
{
    switch (item) {
    case TILE_TORCH: draw_torch(r, x, y, s); return;
    case ITEM_WORN_PICK: draw_pick(r, x, y, s, colour_rgba(151, 157, 166)); return;
    case ITEM_IRON_PICK: draw_pick(r, x, y, s, colour_rgba(208, 221, 229)); return;
    case ITEM_SHORT_SWORD: draw_sword(r, x, y, s, colour_rgba(161, 168, 181)); return;
    case ITEM_IRON_SWORD: draw_sword(r, x, y, s, colour_rgba(220, 235, 242)); return;
    default: break;
    }
    const bool tile = item >= 1 && item < TILE_KINDS;
    const Look& l = LOOKS[tile ? item : 0];
    fill(r, x, y, s, s, l.base);
    fill(r, x, y, s, 2, l.light);
    // Painted after the light edge, so the dark one wins the corner they share.
    fill(r, x, y, 2, s, l.dark);
    if (tile) {
        tile_marks(r, item, l, x, y, s, v);
    }
}
