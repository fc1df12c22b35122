/*
 * Draws small item icons from distance tests and hashes of the pixel position. paintHashedIconTile
 * clears the Painter and then calls the recipe for the tile index; the recipes rely on that clear,
 * since they write just the pixels of their shape. They lay down a body first and put highlights,
 * marks or rims over it. An index without a case returns false and leaves the Painter as it was.
 */
#include "painter/TileRecipes.h"

#include <utility>

namespace tevak2 {

namespace {

// Squared distance along one axis; callers add two of these and compare with a squared radius. A
// centre of 7.5 lies between pixels 7 and 8, which gives shapes an even width.
float hashedIconSq(int v, float c)
{
    const float d = static_cast<float>(v) - c;
    return d * d;
}

void paintWoolBall(Painter& p)
{
    for (int y = 3; y <= 12; ++y)
        for (int x = 3; x <= 12; ++x)
            if (hashedIconSq(x, 7.5f) + hashedIconSq(y, 7.5f) < 21.0f)
                opaquePx(p, x, y, 245, 242, 235);
    // The first element names std::pair, and the plain braces after it take that type.
    for (const auto& q : {std::pair{5, 5}, {9, 5}, {7, 7}, {10, 8}})
        opaquePx(p, q.first, q.second, 255, 255, 255);
    for (const auto& q : {std::pair{4, 9}, {8, 11}, {11, 6}, {6, 11}})
        opaquePx(p, q.first, q.second, 215, 212, 205);
}

void paintSweetPotato(Painter& p)
{
    for (int y = 4; y <= 12; ++y)
        for (int x = 4; x <= 11; ++x)
            if (0.55f * hashedIconSq(x, 7.5f) + hashedIconSq(y, 8.5f) < 18.0f) {
                const int v = static_cast<int>(pixelHash(x, y, 160) % 29u);
                // v is 0 to 28; green and blue follow with half its swing, from -7 to 7, so the
                // skin varies without losing its hue.
                opaquePx(p, x, y, 162 + v, 76 + (v - 14) / 2, 54 + (v - 14) / 2);
            }
    opaquePx(p, 5, 5, 218, 122, 86);
    opaquePx(p, 6, 5, 218, 122, 86);
}

void paintChickenStar(Painter& p)
{
    for (int y = 2; y <= 13; ++y)
        for (int x = 2; x <= 13; ++x)
            if (hashedIconSq(x, 7.5f) + hashedIconSq(y, 7.8f) < 28.0f && (x + y) % 8 != 0)
                opaquePx(p, x, y, 208 + static_cast<int>(pixelHash(x, y, 162) % 37u),
                         154 + static_cast<int>(pixelHash(x, y, 163) % 25u), 58);
    // Drawn after the disc, and partly outside it, as at (0, 5) and (7, 14), to break up the round
    // outline.
    constexpr int rays[10][2] = {{0, 5}, {2, 5}, {5, 4}, {6, 1}, {8, 4}, {10, 4}, {11, 5}, {14, 5}, {10, 8}, {7, 14}};
    for (const auto& q : rays)
        opaquePx(p, q[0], q[1], 174, 104, 34);
    opaquePx(p, 5, 6, 255, 218, 106);
    opaquePx(p, 9, 7, 255, 218, 106);
}

void paintPhysicsBall(Painter& p)
{
    for (int y = 2; y <= 13; ++y)
        for (int x = 2; x <= 13; ++x)
            if (hashedIconSq(x, 7.5f) + hashedIconSq(y, 7.5f) < 32.0f) {
                const int v = static_cast<int>(pixelHash(x, y, 164) % 41u);
                opaquePx(p, x, y, 66 + v, 112 + v, 218 + v);
            }
    for (const auto& q : {std::pair{5, 4}, {6, 4}, {7, 4}, {8, 4}, {4, 5}})
        p.px(q.first, q.second, 214, 232, 255, 230);
}

void paintCoconut(Painter& p)
{
    for (int y = 3; y <= 13; ++y)
        for (int x = 3; x <= 13; ++x)
            if (0.8f * hashedIconSq(x, 8.0f) + hashedIconSq(y, 8.2f) < 26.0f) {
                const int v = static_cast<int>(pixelHash(x, y, 174) % 29u);
                opaquePx(p, x, y, 94 + v, 68 + (v - 14) / 2, 34 + (v - 14) / 2);
            }
    for (const auto& q : {std::pair{6, 6}, {8, 5}, {9, 7}})
        opaquePx(p, q.first, q.second, 58, 36, 22);
}

void paintPancakes(Painter& p)
{
    for (int k = 0; k < 3; ++k)
        for (int r = 9; r <= 12; ++r)
            for (int x = 3; x <= 12; ++x)
                if (0.22f * hashedIconSq(x, 7.5f) + hashedIconSq(r, 11.0f) < 4.4f)
                    opaquePx(p, x, r - 3 * k, 206 - 10 * k, 146 - 7 * k, 74 - 3 * k);
    fillRect(p, 6, 5, 9, 5, 180, 82, 52);
    opaquePx(p, 8, 4, 244, 224, 140);
}

void paintInfernoPortalIcon(Painter& p)
{
    for (int y = 2; y <= 13; ++y)
        for (int x = 4; x <= 11; ++x) {
            // The frame is settled first, so the hashed colours below fill the inside alone.
            if (y == 2 || y == 13 || x == 4 || x == 11) {
                opaquePx(p, x, y, 24, 18, 34);
                continue;
            }
            const int v = static_cast<int>(pixelHash(x, y, 146) % 65u);
            // v is 0 to 64. Green moves by at most 10 around 44, which keeps the surface purple at
            // both ends.
            p.px(x, y, 94 + v, 44 + (v - 32) / 3, 158 + v, 230);
        }
    for (const int y : {4, 7, 10})
        for (int x = 6; x <= 9; ++x)
            p.px(x, y, 210, 110, 250, 210);
}

void paintSecondPortalIcon(Painter& p)
{
    for (int y = 3; y <= 12; ++y)
        for (int x = 3; x <= 12; ++x) {
            if (y == 3 || y == 12 || x == 3 || x == 12) {
                opaquePx(p, x, y, 74, 96, 74);
                continue;
            }
            const uint32_t h = mix32(static_cast<uint32_t>(49157 * x + 19349 * y + 147));
            const int v = static_cast<int>(h % 18u);
            // 23 is binary 10111, so this asks for four clear bits, about one pixel in sixteen. A
            // hash of 8 passes and 24 does not.
            if ((h & 23u) == 0)
                opaquePx(p, x, y, 210, 228, 255);
            else
                opaquePx(p, x, y, 8 + v, 8 + v, 30 + v);
        }
    opaquePx(p, 7, 7, 70, 230, 160);
    opaquePx(p, 8, 7, 70, 230, 160);
    opaquePx(p, 7, 8, 50, 170, 120);
    opaquePx(p, 8, 8, 50, 170, 120);
}

void paintCornIcon(Painter& p)
{
    for (int y = 3; y <= 10; ++y)
        for (int x = 6; x <= 9; ++x) {
            const uint32_t h = mix32(static_cast<uint32_t>(17 * x + 97 * y + 43));
            // Kernels darken when the two lowest hash bits are zero. Blue uses the lowest four
            // bits of the same hash, so the dark kernels add 0, 4, 8 or 12 to it.
            const int c = (h & 3u) == 0 ? 220 : 255;
            opaquePx(p, x, y, c, c - 25, 30 + static_cast<int>(h & 15u));
        }
    for (const auto& q : {std::pair{5, 9}, {10, 9}, {5, 10}, {10, 10}, {5, 11}, {10, 11}})
        opaquePx(p, q.first, q.second, 70, 150, 58);
    // The inner leaves cover the outer kernels of row 10, so they must be drawn after the cob.
    for (const auto& q : {std::pair{6, 10}, {9, 10}, {6, 11}, {9, 11}, {6, 12}, {9, 12}})
        opaquePx(p, q.first, q.second, 60, 135, 50);
    opaquePx(p, 7, 12, 54, 125, 45);
    opaquePx(p, 8, 12, 54, 125, 45);
}

void paintHashedIngot(Painter& p, int tile)
{
    // This index has its own, larger bar, 10 by 6 pixels, and returns early. The others share a 9
    // by 5 bar and differ in colour.
    if (tile == 233) {
        for (int y = 6; y <= 11; ++y)
            for (int x = 3; x <= 12; ++x) {
                const int v = static_cast<int>(pixelHash(x, y, 173) % 21u);
                opaquePx(p, x, y, 168 + v, 202 + v, 212 + v);
            }
        fillRect(p, 5, 5, 10, 5, 234, 250, 255);
        return;
    }
    for (int y = 6; y <= 10; ++y)
        for (int x = 4; x <= 12; ++x) {
            if (tile == 261)
                opaquePx(p, x, y, 144 + static_cast<int>(pixelHash(x, y, 266) % 17u),
                         150 + static_cast<int>(pixelHash(x, y, 267) % 17u),
                         170 + static_cast<int>(pixelHash(x, y, 268) % 17u));
            else
                opaquePx(p, x, y, 52, 182 + static_cast<int>(pixelHash(x, y, 269) % 25u), 128);
        }
    if (tile == 261)
        fillRect(p, 5, 5, 11, 5, 214, 220, 238);
    else
        fillRect(p, 5, 5, 11, 5, 116, 238, 255);
}

} // namespace

bool paintHashedIconTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    switch (tile) {
    case 219: p.clear(); paintWoolBall(p); return true;
    case 224: p.clear(); paintSweetPotato(p); return true;
    case 226: p.clear(); paintChickenStar(p); return true;
    case 231: p.clear(); paintPhysicsBall(p); return true;
    case 234: p.clear(); paintCoconut(p); return true;
    case 225: p.clear(); paintPancakes(p); return true;
    case 217: p.clear(); paintInfernoPortalIcon(p); return true;
    case 218: p.clear(); paintSecondPortalIcon(p); return true;
    case 220: p.clear(); paintCornIcon(p); return true;
    case 233:
    case 261:
    case 262: p.clear(); paintHashedIngot(p, tile); return true;
    default: return false;
    }
}

} // namespace tevak2
