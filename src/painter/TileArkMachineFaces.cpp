/*
 * Draws block faces in layers: each picture lays a p.fillNoise ground first and then puts
 * rectangles and single pixels over it, so a later call wins wherever two overlap.
 * paintArkMachineFaceTile chooses the picture from the tile index, either in place or through a
 * helper. For an index it does not know it returns false and has drawn nothing. The helpers keep
 * no state between calls.
 */
#include "painter/TileRecipes.h"

#include <cstdlib>

namespace tevak2 {

namespace {

// i must lie in 0..11: the first six are empty sockets, the next six the same dimensions filled.
// Tile 1020 arrives as i = 8, which is dimension 2, filled.
void paintArkSocket(Painter& p, int i)
{
    // One colour per dimension of the six-shard gate, overworld first.
    static constexpr int colors[6][3] = {
        {72, 195, 114}, {242, 99, 56}, {174, 125, 235}, {243, 213, 84}, {117, 219, 183}, {215, 91, 174},
    };
    const int d = i % 6;
    const bool filled = i >= 6;
    const int* c = colors[d];
    // The arguments depend on d alone, so an empty socket and its filled twin share one ground.
    p.fillNoise(28, 36, 52, 3, 9820 + d);
    fillRect(p, 1, 1, 14, 1, 181, 147, 86);
    fillRect(p, 1, 14, 14, 14, 181, 147, 86);
    fillRect(p, 1, 1, 1, 14, 181, 147, 86);
    fillRect(p, 14, 1, 14, 14, 181, 147, 86);
    // Radii run 3, 4, 5, 3, 4, 5, so two dimensions share each size; colour and the pips below
    // tell them apart.
    const int r = 3 + d % 3;
    // Stopping at 12 keeps the radius 5 diamond out of row 13, where the pips go.
    for (int y = 3; y <= 12; ++y)
        for (int x = 3; x <= 12; ++x) {
            // Distance counted in steps along x and y gives a diamond. Filled sockets paint its
            // whole area; empty ones paint the outline at a third of the colour, so 72, 195, 114
            // becomes 24, 65, 38.
            const int m = std::abs(x - 8) + std::abs(y - 8);
            if (filled && m <= r)
                opaquePx(p, x, y, c[0], c[1], c[2]);
            else if (!filled && m == r)
                opaquePx(p, x, y, c[0] / 3, c[1] / 3, c[2] / 3);
        }
    // One pip for d = 0 up to six for d = 5, whose last pip at x = 13 still fits inside the frame
    // column at 14.
    for (int k = 0; k <= d; ++k)
        opaquePx(p, 3 + 2 * k, 13, 245, 222, 154);
}

void paintArkFrame(Painter& p)
{
    p.fillNoise(31, 40, 57, 5, 9811);
    fillRect(p, 0, 0, 15, 0, 192, 154, 79);
    fillRect(p, 0, 15, 15, 15, 13, 23, 37);
    // Drawn last, so the left column takes both corner pixels from the top and bottom rows.
    fillRect(p, 0, 0, 0, 15, 91, 123, 142);
    for (int y = 4; y <= 11; ++y)
        for (int x = 4; x <= 11; ++x)
            if (std::abs(x - 8) + std::abs(y - 8) == 4)
                opaquePx(p, x, y, 213, 180, 102);
}

void paintMoonCrystal(Painter& p)
{
    p.fillNoise(214, 228, 246, 10, 10488407);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if ((x - 8) * (x - 8) + (y - 8) * (y - 8) <= 9) {
                opaquePx(p, x, y, 248, 252, 255);
                continue;
            }
            // Masks instead of % keep both tests valid for a negative v: -15 & 15 is 1, while -15
            // % 16 is -15.
            const int v = tileNoise(x, y, 794967, 18);
            if ((v & 7) == 0)
                opaquePx(p, x, y, 164, 214, 255);
            else if ((v & 15) == 1)
                opaquePx(p, x, y, 255, 244, 176);
        }
}

void paintIceCreamMachineSide(Painter& p, bool working)
{
    if (working)
        p.fillNoise(224, 230, 236, 5, 118353);
    else
        p.fillNoise(126, 130, 132, 14, 729313);
    fillRect(p, 1, 1, 1, 14, 56, 62, 70);
    fillRect(p, 14, 1, 14, 14, 56, 62, 70);
    if (working) {
        fillRect(p, 2, 11, 13, 11, 86, 190, 218);
    } else {
        fillRect(p, 2, 11, 13, 11, 78, 72, 68);
        // Runs from (3, 12) up to (12, 3), between the two rails, and crosses the stripe of row 11
        // at k = 1.
        for (int k = 0; k <= 9; ++k)
            opaquePx(p, 3 + k, 12 - k, 74, 50, 46);
    }
}

void paintIceCreamMachineFront(Painter& p, bool working)
{
    if (working)
        p.fillNoise(214, 224, 234, 5, 118513);
    else
        p.fillNoise(112, 116, 120, 15, 729329);
    fillRect(p, 3, 2, 12, 9, 48, 54, 64);
    if (working) {
        fillRect(p, 4, 3, 11, 8, 140, 212, 240);
        fillRect(p, 6, 4, 9, 7, 250, 244, 222);
        opaquePx(p, 12, 12, 72, 248, 124);
    } else {
        fillRect(p, 4, 3, 11, 8, 42, 38, 36);
        // The two diagonals span 2..13 and pass over both the window and its frame, so they must
        // come after them.
        for (int k = 0; k <= 11; ++k) {
            opaquePx(p, 2 + k, 2 + k, 238, 62, 58);
            opaquePx(p, 13 - k, 2 + k, 238, 62, 58);
        }
    }
}

} // namespace

// The ark's frame, passage and sockets, and the machine faces and panels (617..1023).
bool paintArkMachineFaceTile(Painter& p, Tile t)
{
    // The socket range is tested before the switch because its painter needs an offset from 1012,
    // not the tile index.
    const int tile = tileIndex(t);
    if (tile >= 1012 && tile <= 1023) {
        paintArkSocket(p, tile - 1012);
        return true;
    }
    switch (tile) {
    case 1010: paintArkFrame(p); return true;
    case 1011:
        p.fillNoise(35, 87, 121, 8, 9812);
        // Each row moves the dots two pixels left: x = 0 and 9 in row 0, x = 7 in row 1, x = 5 and
        // 14 in row 2.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((x + 2 * y) % 9 == 0)
                    opaquePx(p, x, y, 174, 225, 238);
        return true;
    case 617:
        p.fillNoise(42, 45, 51, 5, 15028702);
        fillRect(p, 2, 2, 2, 13, 88, 92, 102);
        fillRect(p, 13, 2, 13, 13, 24, 27, 34);
        fillRect(p, 3, 3, 12, 3, 74, 78, 88);
        fillRect(p, 3, 12, 12, 12, 25, 28, 34);
        return true;
    case 618:
        p.fillNoise(192, 194, 188, 5, 15036416);
        fillRect(p, 2, 4, 13, 4, 48, 50, 56);
        fillRect(p, 3, 10, 3, 11, 48, 50, 56);
        fillRect(p, 5, 10, 11, 10, 158, 34, 40);
        return true;
    case 619:
        p.fillNoise(190, 192, 186, 4, 15069706);
        fillRect(p, 2, 3, 13, 7, 56, 59, 66);
        fillRect(p, 3, 4, 12, 6, 28, 31, 38);
        fillRect(p, 3, 10, 6, 12, 42, 44, 51);
        fillRect(p, 9, 10, 12, 12, 42, 44, 51);
        opaquePx(p, 2, 14, 238, 38, 44);
        opaquePx(p, 3, 14, 255, 72, 62);
        return true;
    case 958: paintMoonCrystal(p); return true;
    case 963:
        p.fillNoise(20, 46, 74, 7, 722131);
        fillRect(p, 1, 2, 14, 2, 232, 190, 64);
        fillRect(p, 1, 13, 14, 13, 232, 190, 64);
        fillRect(p, 1, 3, 1, 12, 232, 190, 64);
        fillRect(p, 14, 3, 14, 12, 232, 190, 64);
        fillRect(p, 4, 4, 4, 11, 246, 244, 226);
        for (int y : {4, 7, 11})
            fillRect(p, 4, y, 8, y, 246, 244, 226);
        // Continues the row 4 bar, which ended at x = 8, so the two figures join along the top.
        fillRect(p, 9, 4, 13, 4, 246, 244, 226);
        fillRect(p, 10, 5, 10, 11, 246, 244, 226);
        return true;
    case 964:
    case 966: paintIceCreamMachineSide(p, tile == 966); return true;
    case 965:
    case 967: paintIceCreamMachineFront(p, tile == 967); return true;
    case 989:
        p.fillNoise(47, 64, 77, 1, 3348);
        fillRect(p, 0, 0, 15, 0, 118, 142, 151);
        fillRect(p, 15, 1, 15, 14, 17, 30, 43);
        fillRect(p, 1, 15, 15, 15, 17, 30, 43);
        fillRect(p, 0, 0, 0, 15, 118, 142, 151);
        for (int y : {3, 12})
            for (int x : {3, 12})
                opaquePx(p, x, y, 162, 170, 151);
        return true;
    default: return false;
    }
}

} // namespace tevak2
