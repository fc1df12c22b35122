/*
 * Paints a group of icons, some from letter pictures turned into pixels through a small colour
 * list, others by drawing steps. paintFigureIconTile looks the tile number up in kFigures first
 * and stamps the matching picture; if no row matches, a switch clears the tile and runs one of the
 * drawing functions. Those functions do not clear for themselves, so they rely on that switch. The
 * result is true when something was painted, and false with the painter untouched for other
 * numbers.
 */
#include "painter/TileRecipes.h"

namespace tevak2 {

namespace {

constexpr const char* kFigureBone[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "....A......A....",
    "....A......A....",
    ".....AAAAAA.....",
    ".....AAAAAA.....",
    "....A......A....",
    "....A......A....",
    "................",
    "................",
    "................",
    "................",
    "................",
};
constexpr const char* kFigureFeather[16] = {
    "................",
    "................",
    "............A.B.",
    "...........A.B..",
    "..........A.B.A.",
    ".........A.B.A..",
    "........A.B.A...",
    ".......A.B.A....",
    "......A.B.A.....",
    ".....A.B.A......",
    "....A.B.A.......",
    ".....B.A........",
    "....B.A.........",
    "................",
    "................",
    "................",
};
constexpr const char* kFigureLitTorch[16] = {
    "................",
    "........A.......",
    ".......B........",
    "......CBC.......",
    ".....CCBCC......",
    ".....CCBCC......",
    ".....CCBCC......",
    ".......DE.......",
    ".......DE.......",
    ".......FG.......",
    ".......FG.......",
    ".......FG.......",
    ".......FG.......",
    ".......FG.......",
    ".......FG.......",
    ".......FG.......",
};
// Shared by tiles 178 and 208, which differ in ink and in two pixels recoloured after stamping, so
// a change here alters both icons.
constexpr const char* kFigureAnt[16] = {
    "................",
    "................",
    "................",
    "................",
    "..A..A..A..A....",
    "...A..A..A..A...",
    ".....A..AAA..A..",
    "....AAAAAAAAA...",
    "....AAAAAAAA....",
    "....AAAAAAAA....",
    "...A..A..A..A...",
    "..A..A..A..A....",
    "................",
    "................",
    "................",
    "................",
};
// The two reds, C and D, shift one column to the left with each row and repeat after four rows,
// which makes slanting stripes.
constexpr const char* kFigurePopcorn[16] = {
    "................",
    "................",
    "................",
    "....AB...ABB....",
    "....BABB.BBAB...",
    ".....BABBB.B....",
    "......BBB.......",
    "....CDDCCDDC....",
    "....DDCCDDCC....",
    "....DCCDDCCD....",
    "....CCDDCCDD....",
    "....CDDCCDDC....",
    "....DDCCDDCC....",
    "....DCCDDCCD....",
    "................",
    "................",
};
constexpr const char* kFigureGravestone[16] = {
    "................",
    "................",
    "................",
    "................",
    ".....AAAAAA.....",
    "....BAABABA.....",
    ".....AABAAA.....",
    "...ABBAACAAAA...",
    "...ABCCCCCCAA...",
    "...AAABBCAAAA...",
    "...AAAAACAAAA...",
    "...AAAAACAAAA...",
    "...AAAAABBABA...",
    "...AAAAAAAABA...",
    "...AAAAAAAAAA...",
    "................",
};
constexpr const char* kFigureDimensionalGun[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "....AA......B...",
    "...CCCCCCCCCCD..",
    "...EEEFEEEEEE...",
    "......F.........",
    "......F.........",
    "......F.........",
    "......F.........",
    "................",
    "................",
    "................",
};

constexpr Ink kBoneInks[] = {{'A', 238, 236, 224}};
constexpr Ink kFeatherInks[] = {{'A', 240, 242, 248}, {'B', 220, 222, 228}};
constexpr Ink kLitTorchInks[] = {{'A', 255, 199, 87}, {'B', 255, 244, 175}, {'C', 255, 142, 48}, {'D', 201, 159, 87},
                                 {'E', 123, 94, 54},  {'F', 166, 113, 62},  {'G', 87, 56, 37}};
constexpr Ink kAntInks[] = {{'A', 38, 22, 16}};
constexpr Ink kFireAntInks[] = {{'A', 220, 54, 24}};
constexpr Ink kPopcornInks[] = {{'A', 250, 240, 166}, {'B', 238, 222, 130}, {'C', 210, 40, 36}, {'D', 235, 40, 36}};
constexpr Ink kGravestoneInks[] = {{'A', 118, 122, 126}, {'B', 86, 90, 94}, {'C', 56, 58, 62}};
constexpr Ink kDimensionalGunInks[] = {{'A', 72, 220, 235}, {'B', 245, 70, 40}, {'C', 118, 64, 150},
                                       {'D', 255, 190, 70}, {'E', 80, 44, 120}, {'F', 54, 42, 76}};

// rows must point at a 16-row picture and inks at a list of inkCount entries. The pointers lose
// the array sizes, so inkCount has to be kept in step with the ink list by hand.
struct FigureRow {
    int tile;
    const char* const* rows;
    const Ink* inks;
    int inkCount;
};

// Searched from the top by tile number, so the order is free as long as no number appears twice; a
// second row with the same number would not be reached.
constexpr FigureRow kFigures[] = {
    {140, kFigureBone, kBoneInks, 1},
    {147, kFigureFeather, kFeatherInks, 2},
    {168, kFigureLitTorch, kLitTorchInks, 7},
    {178, kFigureAnt, kAntInks, 1},
    {208, kFigureAnt, kFireAntInks, 1},
    {179, kFigurePopcorn, kPopcornInks, 4},
    {193, kFigureGravestone, kGravestoneInks, 3},
    {214, kFigureDimensionalGun, kDimensionalGunInks, 6},
};

constexpr const char* kFigureFlintMask[] = {"01110", "11111", "11110", "01100", "00000"};
constexpr const char* kFigureEmeraldMask[] = {"0011100", "0111110", "1111111", "1111111",
                                              "0111110", "0011100", "0001000"};

// N comes from the array type, so masks of different heights need no row count, and each row runs
// to its terminating zero. Only '1' paints; '0' leaves the pixel as it was.
template <size_t N>
void figureMask(Painter& p, const char* const (&rows)[N], int x0, int y0, int r, int g, int b)
{
    for (size_t k = 0; k < N; ++k)
        for (int i = 0; rows[k][i] != '\0'; ++i)
            if (rows[k][i] == '1')
                opaquePx(p, x0 + i, y0 + static_cast<int>(k), r, g, b);
}

void paintFlintAndSteel(Painter& p)
{
    figureMask(p, kFigureFlintMask, 3, 7, 64, 64, 70);
    constexpr int striker[5][2] = {{9, 4}, {9, 5}, {10, 6}, {10, 7}, {11, 8}};
    for (const auto& q : striker)
        opaquePx(p, q[0], q[1], 200, 190, 120);
    opaquePx(p, 11, 9, 220, 210, 140);
}

void paintBamboo(Painter& p)
{
    for (int y = 0; y < 16; ++y) {
        opaquePx(p, 7, y, 56, 150, 52);
        opaquePx(p, 8, y, 88, 196, 66);
    }
    // The joints, 5 rows apart, go over the finished stalk and stick out two columns on each side.
    // The highlight at y0 - 1 is on row 1 at the least, so it stays on the tile.
    for (const int y0 : {2, 7, 12}) {
        fillRect(p, 5, y0, 10, y0, 42, 118, 42);
        opaquePx(p, 9, y0 - 1, 152, 226, 92);
    }
}

void paintSweetPotatoCrop(Painter& p, int stage)
{
    for (int y = 11; y <= 14; ++y)
        for (int x = 3; x <= 12; ++x)
            if ((x + y) % 2 == 0)
                opaquePx(p, x, y, 48, 112, 54);
    const int count = stage == 0 ? 3 : (stage == 1 ? 6 : 10);
    // Steps of 3 taken modulo 8 visit all eight columns from 4 to 11 before one repeats, which
    // spreads the leaves out. At stage 1, i = 5 gives q = 16, x = 4 and yl = 10 - (1 + 1) = 8. The
    // right half at x + 1 reaches column 12 at most.
    for (int i = 0; i < count; ++i) {
        const int q = stage + 3 * i;
        const int x = 4 + q % 8;
        const int yl = 10 - (stage + i % 4);
        opaquePx(p, x, yl, 56, 152, 68);
        opaquePx(p, x + 1, yl, 74, 176, 78);
        opaquePx(p, x, yl + 1, 40, 122, 54);
    }
    // Painted last, so that the ripe root covers the leaf pattern in rows 11 to 13.
    if (stage == 2)
        fillRect(p, 5, 11, 10, 13, 174, 76, 54);
}

} // namespace

bool paintFigureIconTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    for (const FigureRow& f : kFigures)
        if (f.tile == tile) {
            stampTemplate(p, f.rows, f.inks, f.inkCount);
            // Both pixels already belong to the ant picture, so this recolours them and has to
            // come after the stamp.
            if (tile == 208) {
                opaquePx(p, 13, 6, 250, 210, 70);
                opaquePx(p, 12, 7, 250, 150, 35);
            }
            return true;
        }
    switch (tile) {
    case 134: p.clear(); paintFlintAndSteel(p); return true;
    case 211: p.clear(); figureMask(p, kFigureEmeraldMask, 5, 4, 52, 220, 116); return true;
    case 201: p.clear(); paintBamboo(p); return true;
    case 196:
    case 197:
    case 198: p.clear(); paintSweetPotatoCrop(p, tile - 196); return true;
    default: return false;
    }
}

} // namespace tevak2
