/*
 * Paints 16 by 16 faces made of straight seams or of hashed specks, plus several with a painter of
 * their own. paintStorageFaceTile searches the seam table, then the speck table, then a switch,
 * and returns false with nothing drawn when none of them has the index. A table row carries the
 * base fill, positions or hash constants and colours for its face, so another plain face of either
 * kind needs only a row. Painters put the base down first and the details last.
 */
#include "painter/TileRecipes.h"

#include <cmath>
#include <initializer_list>

namespace tevak2 {

namespace {

// Negative because 0 is a real position. A slot left out of a table row would be 0 and draw a seam
// along the edge, so unused slots are written out.
constexpr int kNoSeam = -1;

struct SeamFaceRow {
    int tile, r, g, b, amplitude, seed;
    int rows[4];
    int cols[4];
    int rowR, rowG, rowB;
    int colR, colG, colB;
};

// Seams at 0, 4, 8 and 12 continue evenly into an adjoining copy of the face, as the next step,
// 16, is that copy's 0.
constexpr SeamFaceRow kSeamFaces[] = {
    {245, 22, 22, 24, 12, 250, {0, 4, 8, 12}, {0, 4, 8, 12}, 8, 8, 10, 8, 8, 10},
    {246, 38, 30, 24, 14, 251, {0, 4, 8, 12}, {0, 4, 8, 12}, 16, 12, 10, 16, 12, 10},
    {247, 204, 208, 214, 10, 252, {0, 5, 10, 15}, {kNoSeam, kNoSeam, kNoSeam, kNoSeam}, 150, 154, 160, 0, 0, 0},
    {250, 80, 210, 218, 14, 255, {2, 7, 12, kNoSeam}, {kNoSeam, kNoSeam, kNoSeam, kNoSeam}, 180, 250, 255, 0, 0, 0},
    {251, 236, 196, 58, 14, 256, {1, 6, 11, kNoSeam}, {kNoSeam, kNoSeam, kNoSeam, kNoSeam}, 255, 235, 108, 0, 0, 0},
    {252, 172, 204, 214, 12, 257, {kNoSeam, kNoSeam, kNoSeam, kNoSeam}, {1, 6, 11, kNoSeam}, 0, 0, 0, 116, 154, 166},
    {253, 118, 132, 142, 10, 258, {0, 5, 10, 15}, {kNoSeam, kNoSeam, kNoSeam, kNoSeam}, 72, 82, 90, 0, 0, 0},
    {255, 150, 156, 172, 12, 260, {2, 6, 10, kNoSeam}, {2, 7, 12, kNoSeam}, 196, 204, 224, 96, 102, 120},
    {257, 82, 68, 52, 14, 262, {kNoSeam, kNoSeam, kNoSeam, kNoSeam}, {2, 7, 12, kNoSeam}, 0, 0, 0, 36, 42, 34},
};

struct StorageSpeckRule {
    uint32_t mask;
    int r, g, b;
};

struct StorageSpeckRow {
    int tile, r, g, b, amplitude, seed;
    uint32_t c0, cy, cx;
    // Spare rules are zero, and a mask of 0 matches any hash, so the loop must stop at this count.
    int ruleCount;
    StorageSpeckRule rules[2];
};

// For tile 265 the stricter mask has to come first: v = 0 passes both and takes the 31 colour,
// while v = 8 passes only 23.
constexpr StorageSpeckRow kStorageSpecks[] = {
    {248, 38, 70, 184, 18, 253, 0, 41, 17, 1, {{15, 90, 130, 235}}},
    {249, 160, 24, 26, 18, 254, 0, 29, 13, 1, {{9, 238, 58, 48}}},
    {254, 36, 150, 112, 18, 259, 0, 19, 67, 1, {{17, 120, 230, 255}}},
    {259, 42, 116, 72, 26, 264, 0, 11, 97, 1, {{21, 18, 78, 48}}},
    {265, 118, 178, 52, 26, 270, 270, 167, 71, 2, {{31, 168, 214, 84}, {23, 86, 140, 40}}},
};

void paintSeamFace(Painter& p, const SeamFaceRow& row)
{
    p.fillNoise(row.r, row.g, row.b, row.amplitude, row.seed);
    for (const int y : row.rows)
        if (y != kNoSeam)
            fillRect(p, 0, y, 15, y, row.rowR, row.rowG, row.rowB);
    // Columns go over rows and win where they cross: for tile 255, (2, 2) ends in the darker
    // column colour.
    for (const int x : row.cols)
        if (x != kNoSeam)
            fillRect(p, x, 0, x, 15, row.colR, row.colG, row.colB);
    if (row.tile == 257)
        for (const int y : {3, 9, 15})
            opaquePx(p, 8, y, 235, 238, 220);
}

void paintStorageSpeck(Painter& p, const StorageSpeckRow& row)
{
    p.fillNoise(row.r, row.g, row.b, row.amplitude, row.seed);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t v = mix32(row.c0 + row.cy * static_cast<uint32_t>(y) + row.cx * static_cast<uint32_t>(x));
            for (int i = 0; i < row.ruleCount; ++i)
                if ((v & row.rules[i].mask) == 0) {
                    opaquePx(p, x, y, row.rules[i].r, row.rules[i].g, row.rules[i].b);
                    break;
                }
        }
}

void paintPurpleIce(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // v is 0 to 32 and the green term is centred on 16, so green moves only from 64 to 80
            // while red and blue move by 32. No base fill is needed, as the loop writes each
            // pixel.
            const int v = static_cast<int>(pixelHash(x, y, 246) % 33u);
            p.px(x, y, 126 + v, 72 + (v - 16) / 2, 204 + v, 210);
        }
    for (const int x : {2, 6, 10})
        p.px(x, 2, 230, 190, 255, 230);
    for (const int x : {12, 10, 8})
        p.px(x, 12, 80, 30, 150, 220);
}

void paintSludge(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int v = static_cast<int>(pixelHash(x, y, 261) % 41u);
            p.px(x, y, 42 + (v - 20) / 2, 68 + v, 24 + (v - 20) / 3, 236);
        }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t w = mix32(static_cast<uint32_t>(261 + 37 * y + 131 * x));
            // The stricter test comes first: w = 16 is a light spot and w = 8 a dark one. With the
            // order reversed, the light branch could never run.
            if ((w & 15u) == 0)
                p.px(x, y, 120, 168, 48, 236);
            else if ((w & 7u) == 0)
                p.px(x, y, 26, 34, 20, 236);
        }
    // The last two overlap on purpose of order: the first shades (3, 2), then the second lights
    // it, leaving a highlight two pixels wide.
    constexpr int bubbles[3][2] = {{6, 12}, {2, 2}, {3, 2}};
    for (const auto& b : bubbles) {
        p.px(b[0], b[1], 150, 200, 90, 236);
        p.px(b[0] + 1, b[1], 92, 132, 50, 236);
        p.px(b[0], b[1] + 1, 92, 132, 50, 236);
    }
}

void paintRubberLogEnd(Painter& p)
{
    p.fillNoise(152, 122, 82, 10, 263);
    for (const float q : {4.0f, 16.0f, 36.0f})
        for (int y = 1; y <= 14; ++y)
            for (int x = 1; x <= 14; ++x) {
                const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
                if (std::fabs(dx * dx + dy * dy - q) < 1.4f)
                    opaquePx(p, x, y, 92, 70, 42);
            }
    opaquePx(p, 7, 7, 236, 238, 220);
    opaquePx(p, 8, 7, 236, 238, 220);
}

// Four bands, each a pixel lower where x is a multiple of 3. The lowest reaches 4 * 3 + 3 = 15,
// the last row.
void paintSchist(Painter& p)
{
    p.fillNoise(92, 96, 104, 18, 265);
    for (int k = 0; k < 4; ++k)
        for (int x = 0; x < 16; ++x)
            opaquePx(p, x, x % 3 == 0 ? 4 * k + 3 : 4 * k + 2, 54, 58, 66);
}

void paintSolGrassSide(Painter& p)
{
    // Same fill arguments as tile 187 in kSpeckledFaces, so the ground under the grass matches
    // that face; change both together.
    p.fillNoise(176, 72, 46, 24, 131);
    for (int x = 0; x < 16; ++x) {
        // Here the loop stops before d, so the depth is d itself, 2 to 6 pixels.
        const int d = 2 + static_cast<int>(pixelHash(x, 0, 271) % 5u);
        for (int y = 0; y < d; ++y) {
            const int n = static_cast<int>(pixelHash(x, y, 272) % 45u);
            opaquePx(p, x, y, 96 + n, 156 + n, 30 + n);
        }
    }
}

} // namespace

bool paintStorageFaceTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    for (const SeamFaceRow& row : kSeamFaces)
        if (row.tile == tile) {
            paintSeamFace(p, row);
            return true;
        }
    for (const StorageSpeckRow& row : kStorageSpecks)
        if (row.tile == tile) {
            paintStorageSpeck(p, row);
            return true;
        }
    switch (tile) {
    case 242: paintPurpleIce(p); return true;
    case 243:
        fillShaded(p, 126, 126, 131, 7, 0.2f, 6, 5);
        oreBlobs(p, 198, 206, 222, 247);
        return true;
    case 244:
        // Same base arguments as case 243, which keeps the stone identical behind both ores.
        fillShaded(p, 126, 126, 131, 7, 0.2f, 6, 5);
        oreBlobs(p, 70, 235, 150, 248);
        oreBlobs(p, 100, 190, 255, 249);
        return true;
    case 256: paintSludge(p); return true;
    case 258: paintRubberLogEnd(p); return true;
    case 260: paintSchist(p); return true;
    case 266: paintSolGrassSide(p); return true;
    default: return false;
    }
}

} // namespace tevak2
