/*
 * Paints block faces whose detail is either scattered by a hash or repeated on a grid. The entry
 * point first searches the speck table, whose rows drive one generic painter, and then switches to
 * the leaf, grass-side and grid recipes; it returns false for an index it does not know. The
 * grass-side and grid painters choose colours by tile index again, and their default branches
 * serve tiles 333 and 332, so a tile added to the entry switch also needs its own cases there.
 */
#include "painter/TileRecipes.h"

#include <initializer_list>

namespace tevak2 {

namespace {

enum class LatticeStamp { Pixel, Crystal, Spark, Glint };

struct LatticeSpeckRule {
    // A rule fires when the hash bits chosen by mask equal k, so k may only use bits that mask
    // has. The odds follow from the number of bits set: mask 19 has three, giving about one pixel
    // in 8, and mask 31 has five, giving about one in 32.
    uint32_t mask, k;
    LatticeStamp stamp;
    // Only the Pixel stamp reads this colour; the other stamps bring their own, which is why their
    // table rows hold zeros.
    int r, g, b;
};

struct LatticeSpeckRow {
    int tile, r, g, b, amplitude, seed;
    uint32_t cy, cx;
    // The scan covers lo to hi in both directions. Tiles 302 and 320 use 1 to 14 because their
    // stamps also paint one pixel to the right or below, which then ends at 15 at the latest.
    int lo, hi;
    int ruleCount;
    LatticeSpeckRule rules[2];
};

constexpr LatticeSpeckRow kLatticeSpecks[] = {
    {269, 74, 156, 78, 28, 275, 17, 101, 0, 15, 1, {{19, 0, LatticeStamp::Pixel, 158, 230, 120}}},
    {270, 22, 35, 58, 13, 310, 149, 83, 0, 15, 2,
     {{31, 0, LatticeStamp::Pixel, 35, 92, 118}, {63, 1, LatticeStamp::Pixel, 78, 182, 190}}},
    {273, 226, 190, 170, 14, 311, 43, 109, 0, 15, 2,
     {{19, 0, LatticeStamp::Pixel, 242, 126, 142}, {31, 1, LatticeStamp::Pixel, 114, 192, 190}}},
    {275, 202, 184, 54, 18, 313, 151, 59, 0, 15, 2,
     {{15, 0, LatticeStamp::Pixel, 250, 232, 84}, {31, 3, LatticeStamp::Pixel, 126, 108, 28}}},
    {300, 38, 54, 92, 14, 340, 61, 127, 0, 15, 2,
     {{31, 0, LatticeStamp::Pixel, 178, 204, 255}, {63, 1, LatticeStamp::Pixel, 238, 232, 158}}},
    {325, 74, 154, 92, 18, 527, 73, 37, 0, 15, 1, {{31, 0, LatticeStamp::Pixel, 246, 162, 208}}},
    {302, 62, 52, 76, 14, 346, 173, 89, 1, 14, 1, {{23, 0, LatticeStamp::Crystal, 0, 0, 0}}},
    {309, 35, 28, 86, 8, 427, 181, 97, 0, 15, 1, {{31, 0, LatticeStamp::Spark, 0, 0, 0}}},
    {320, 28, 126, 92, 14, 520, 131, 97, 1, 14, 1, {{15, 0, LatticeStamp::Glint, 0, 0, 0}}},
};

constexpr const char* kLevitationChevron[16] = {
    "................",
    "................",
    "................",
    "................",
    ".....AAAAAA.....",
    "................",
    "................",
    "................",
    "................",
    "...B............",
    "...CCB.....BC...",
    ".....CCB.BCC....",
    ".......CCC......",
    "................",
    "................",
    "................",
};
// The dots of the template match no ink, so the specks underneath stay visible there. The count
// passed to overlayTemplate must equal the number of inks here.
constexpr Ink kLevitationInks[] = {{'A', 78, 224, 244}, {'B', 144, 112, 246}, {'C', 238, 226, 255}};

void latticeStamp(Painter& p, const LatticeSpeckRule& rule, int x, int y)
{
    switch (rule.stamp) {
    case LatticeStamp::Pixel: opaquePx(p, x, y, rule.r, rule.g, rule.b); break;
    case LatticeStamp::Crystal:
        opaquePx(p, x, y, 166, 206, 255);
        opaquePx(p, x + 1, y, 112, 142, 242);
        opaquePx(p, x, y + 1, 230, 236, 255);
        break;
    case LatticeStamp::Spark:
        opaquePx(p, x, y, 112, 238, 255);
        opaquePx(p, x, y - 1, 204, 252, 255);
        break;
    case LatticeStamp::Glint:
        opaquePx(p, x, y, 92, 238, 174);
        opaquePx(p, x + 1, y, 174, 255, 218);
        break;
    }
}

void paintLatticeSpeck(Painter& p, const LatticeSpeckRow& row)
{
    p.fillNoise(row.r, row.g, row.b, row.amplitude, row.seed);
    // The noise seed also starts the speck hash, so changing it moves the specks as well as the
    // grain.
    const uint32_t c0 = static_cast<uint32_t>(row.seed);
    for (int y = row.lo; y <= row.hi; ++y)
        for (int x = row.lo; x <= row.hi; ++x) {
            const uint32_t v = mix32(c0 + row.cy * static_cast<uint32_t>(y) + row.cx * static_cast<uint32_t>(x));
            // The first rule that matches wins, so a position starts at most one stamp. A stamp
            // can still be partly painted over by one from a position scanned later.
            for (int i = 0; i < row.ruleCount; ++i)
                if ((v & row.rules[i].mask) == row.rules[i].k) {
                    latticeStamp(p, row.rules[i], x, y);
                    break;
                }
        }
    if (row.tile == 309) {
        overlayTemplate(p, kLevitationChevron, kLevitationInks, 3);
    } else if (row.tile == 320) {
        // Two slanted lines that drop one row for every two columns, mirrored left to right. For i
        // = 6 they paint (6, 4) and (9, 5).
        for (int i = 2; i <= 13; ++i) {
            opaquePx(p, i, i / 2 + 1, 188, 255, 224);
            opaquePx(p, 15 - i, i / 2 + 2, 32, 92, 78);
        }
    }
}

void paintSakuraLeaves(Painter& p)
{
    p.clear();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t v = mix32(static_cast<uint32_t>(533 + 29 * y + 61 * x));
            // About one pixel in eight is skipped and stays a hole between the leaves.
            if ((v & 7u) == 0)
                continue;
            // The channels read separate bit groups of one hash: bits 0 to 3 for red, 4 to 8 for
            // green and 9 to 13 for blue. The largest values are 253, 157 and 217, so none passes
            // 255.
            p.px(x, y, 238 + static_cast<int>(v & 15u), 126 + static_cast<int>((v >> 4) & 31u),
                 186 + static_cast<int>((v >> 9) & 31u), 220);
        }
}

void paintLatticeGrassSide(Painter& p, int tile)
{
    switch (tile) {
    case 278: p.fillNoise(112, 86, 62, 14, 316); break;
    case 301: p.fillNoise(86, 44, 82, 14, 341); break;
    case 326: p.fillNoise(104, 76, 52, 12, 528); break;
    default: p.fillNoise(92, 70, 44, 12, 536); break;
    }
    for (int x = 0; x < 16; ++x) {
        // d is how many rows the grass hangs down in this column. It is hashed with y fixed at 0,
        // so it depends on the column alone: 2 to 4 rows for tile 278, 2 to 6 for 301 and 326, and
        // 3 to 7 for 333.
        int d = 0;
        switch (tile) {
        case 278: d = static_cast<int>(pixelHash(x, 0, 317) % 3u) + 2; break;
        case 301: d = static_cast<int>(pixelHash(x, 0, 342) % 5u) + 2; break;
        case 326: d = static_cast<int>(pixelHash(x, 0, 529) % 5u) + 2; break;
        default: d = static_cast<int>(pixelHash(x, 0, 537) % 5u) + 3; break;
        }
        for (int y = 0; y < d; ++y) {
            // Takes a seed and a modulus and yields 0 to m - 1. Each varying channel has its own
            // seed, so the channels do not rise and fall together.
            auto ph = [x, y](int s, uint32_t m) { return static_cast<int>(pixelHash(x, y, s) % m); };
            switch (tile) {
            case 278: opaquePx(p, x, y, 36 + ph(318, 21), 138 + ph(319, 29), 88); break;
            case 301: opaquePx(p, x, y, 30 + ph(343, 21), 48 + ph(344, 21), 84 + ph(345, 33)); break;
            case 326: opaquePx(p, x, y, 94, 154 + ph(530, 33), 98); break;
            default: opaquePx(p, x, y, 44, 128 + ph(538, 41), 58); break;
            }
        }
    }
    // The fixed pebbles sit below the deepest possible fringe: it ends at row 3 for tile 278 and
    // at row 5 for tile 301, while the first pebble is on row 6.
    if (tile == 278) {
        opaquePx(p, 2, 6, 154, 128, 84);
        opaquePx(p, 14, 10, 154, 128, 84);
        opaquePx(p, 10, 14, 154, 128, 84);
    } else if (tile == 301) {
        opaquePx(p, 14, 6, 146, 160, 220);
        opaquePx(p, 7, 11, 146, 160, 220);
    }
}

// Paints one motif with its top left corner at (x0, y0). Cells it leaves out, such as (x0, y0 + 1)
// for tile 277, keep the noise, so the base must be filled first.
void latticeOrigin(Painter& p, int tile, int x0, int y0)
{
    switch (tile) {
    case 274:
        opaquePx(p, x0, y0, 58, 74, 84);
        opaquePx(p, x0 + 1, y0, 132, 150, 156);
        opaquePx(p, x0, y0 + 1, 76, 92, 102);
        opaquePx(p, x0 + 1, y0 + 1, 108, 124, 132);
        break;
    case 277:
        opaquePx(p, x0, y0, 106, 212, 146);
        opaquePx(p, x0 + 1, y0, 106, 212, 146);
        opaquePx(p, x0 + 1, y0 + 1, 34, 112, 72);
        break;
    case 279:
        opaquePx(p, x0, y0, 70, 196, 204);
        opaquePx(p, x0 + 1, y0, 70, 196, 204);
        opaquePx(p, x0 + 2, y0, 70, 196, 204);
        opaquePx(p, x0, y0 + 1, 70, 196, 204);
        opaquePx(p, x0, y0 + 2, 70, 196, 204);
        opaquePx(p, x0 + 2, y0 + 2, 245, 196, 58);
        break;
    case 323:
        opaquePx(p, x0, y0, 120, 210, 238);
        opaquePx(p, x0 + 1, y0, 220, 246, 255);
        opaquePx(p, x0, y0 + 1, 74, 160, 204);
        break;
    default:
        opaquePx(p, x0, y0, 46, 220, 82);
        opaquePx(p, x0 + 1, y0 + 1, 32, 128, 54);
        break;
    }
}

void paintLattice(Painter& p, int tile)
{
    switch (tile) {
    case 274:
        p.fillNoise(92, 112, 124, 12, 312);
        // This grid shifts its middle row two pixels to the left, so it cannot use the plain
        // column lists below and returns early.
        for (const int y0 : {1, 6, 11}) {
            const int s = y0 == 6 ? 1 : 3;
            for (int x0 = s; x0 <= s + 12; x0 += 6)
                latticeOrigin(p, tile, x0, y0);
        }
        return;
    case 277: p.fillNoise(48, 154, 92, 20, 315); break;
    case 279: p.fillNoise(42, 58, 70, 5, 320); break;
    case 323: p.fillNoise(90, 88, 110, 10, 525); break;
    default: p.fillNoise(58, 142, 70, 18, 535); break;
    }
    if (tile == 277) {
        for (const int y0 : {2, 7, 12})
            for (const int x0 : {1, 7, 13})
                latticeOrigin(p, tile, x0, y0);
    } else if (tile == 279) {
        for (const int y0 : {1, 6, 11})
            for (const int x0 : {1, 6, 11})
                latticeOrigin(p, tile, x0, y0);
    } else if (tile == 323) {
        for (const int y0 : {2, 6, 10})
            for (const int x0 : {2, 7, 12})
                latticeOrigin(p, tile, x0, y0);
    } else {
        for (const int y0 : {1, 5, 9, 13})
            for (const int x0 : {1, 6, 11})
                latticeOrigin(p, tile, x0, y0);
    }
}

} // namespace

bool paintLatticeFaceTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    for (const LatticeSpeckRow& row : kLatticeSpecks)
        if (row.tile == tile) {
            paintLatticeSpeck(p, row);
            return true;
        }
    switch (tile) {
    case 329: paintSakuraLeaves(p); return true;
    case 278:
    case 301:
    case 326:
    case 333: paintLatticeGrassSide(p, tile); return true;
    case 274:
    case 277:
    case 279:
    case 323:
    case 332: paintLattice(p, tile); return true;
    default: return false;
    }
}

} // namespace tevak2
