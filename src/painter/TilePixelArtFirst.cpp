/*
 * Stores thirteen small item icons as data and draws the one that matches a tile number. Each icon
 * is a pair: a 16 by 16 grid of characters, and an ink table that gives each character a colour
 * with its own alpha. paintPixelArtFirstTile turns the tile into its number, and the matching case
 * hands the pair to paintFigure, which clears the layer and then colours the cells. An unlisted
 * number returns false before the painter is touched. The tables are constant, and nothing is kept
 * between calls.
 */
#include "painter/TileRecipes.h"

namespace tevak2 {

namespace {

// A dot has no entry in the ink table, so those cells stay transparent. The size 16 rejects a
// seventeenth row, but a forgotten row still compiles and leaves a null pointer, and the length of
// a string is not checked by its type. The A cells move one column left after two rows, by 8 - (y
// - 3) / 2: column 8 in row 3, column 4 in row 12.
constexpr const char* kPaFig347[16] = {
    "................",
    "................",
    "................",
    "........AB......",
    "........AC......",
    ".......AC.......",
    ".......AC.......",
    "......AC........",
    "......AC........",
    ".....AC.........",
    ".....AC.........",
    "....AC..........",
    "....AC..........",
    "................",
    "................",
    "................",
};
// paintFigure deduces the ink count from this array, so a colour can be added without changing a
// number elsewhere. A letter used in the grid but left out here would act like a dot and leave a
// hole.
constexpr FigureInk kPaInk347[] = {
    {'A', 150, 82, 42, 255}, {'B', 250, 230, 190, 255}, {'C', 220, 126, 72, 255},
};
// A follows 9 - (y - 2) / 2, which gives column 9 in row 3, column 8 in rows 4 and 5, and column 4
// in row 13. C and D occur once each, at the upper end beside B.
constexpr const char* kPaFig348[16] = {
    "................",
    "................",
    "................",
    ".........ABC....",
    "........ABD.....",
    "........AB......",
    ".......AB.......",
    ".......AB.......",
    "......AB........",
    "......AB........",
    ".....AB.........",
    ".....AB.........",
    "....AB..........",
    "....AB..........",
    "................",
    "................",
};
constexpr FigureInk kPaInk348[] = {
    {'A', 116, 70, 32, 255}, {'B', 170, 96, 42, 255}, {'C', 255, 210, 70, 255}, {'D', 255, 124, 32, 255},
};
// Two diagonals lie side by side: A where x + y is 14 and B where it is 15, so row 5 has them in
// columns 9 and 10. C and D sit on the next diagonal, 16, in rows 11 and 12.
constexpr const char* kPaFig350[16] = {
    "................",
    ".............A..",
    "............AB..",
    "...........AB...",
    "..........AB....",
    ".........AB.....",
    "........AB......",
    ".......AB.......",
    "......AB........",
    ".....AB.........",
    "....AB..........",
    "...ABC..........",
    "..ABD...........",
    "..B.............",
    "................",
    "................",
};
constexpr FigureInk kPaInk350[] = {
    {'A', 104, 114, 136, 255}, {'B', 190, 198, 214, 255}, {'C', 68, 68, 78, 255}, {'D', 210, 58, 70, 255},
};
constexpr const char* kPaFig351[16] = {
    "................",
    "................",
    "................",
    "................",
    ".....AAAAAAA....",
    "....BBBBBBBBB...",
    "....BBBBBBBBB...",
    "....BBBBBBBBB...",
    "....BBBBBBBBB...",
    "....BBBBBBBBB...",
    "....BBBBBBBBB...",
    "....BBBBBBBBB...",
    "................",
    "................",
    "................",
    "................",
};
constexpr FigureInk kPaInk351[] = {
    {'A', 90, 90, 96, 255}, {'B', 44, 44, 48, 255},
};
// The blocks cover columns 3 to 6 and 9 to 12, so columns 7 and 8 stay transparent between them.
// Row 7 is blank as well, which keeps the three A cells apart from the blocks.
constexpr const char* kPaFig352[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "....A...A...A...",
    "................",
    "...BBBB..BBBB...",
    "...BBBB..BBBB...",
    "...BBBB..BBBB...",
    "...BBBB..BBBB...",
    "...BBBB..BBBB...",
    "................",
    "................",
    "................",
};
constexpr FigureInk kPaInk352[] = {
    {'A', 132, 230, 255, 255}, {'B', 218, 128, 72, 255},
};
constexpr const char* kPaFig353[16] = {
    "................",
    "................",
    "................",
    "................",
    ".......A........",
    "......BCCC......",
    "......CCCCC.....",
    ".....CCCCCCC....",
    ".....CCCCCCC....",
    ".....CCCCCCC....",
    "......CCCDC.....",
    ".......CCC......",
    "................",
    "................",
    "................",
    "................",
};
constexpr FigureInk kPaInk353[] = {
    {'A', 82, 124, 54, 255}, {'B', 238, 156, 74, 255}, {'C', 126, 42, 28, 255}, {'D', 62, 24, 18, 255},
};
// C and D swap places on successive rows from 4 to 6, which makes a checker: column 5 reads C, D,
// C. Moving one of these rows by a cell would turn that part into vertical stripes.
constexpr const char* kPaFig355[16] = {
    "................",
    "................",
    "........A.......",
    ".......BB.......",
    ".....CDCDCD.....",
    ".....DCDCDC.....",
    "....ECDCDCDE....",
    "...FFFFFFFFFF...",
    "...GGGGGGGGGG...",
    "..HHHHHHHHHHHH..",
    "..HHHHHHHHHHHH..",
    "..HHHHHHHHHHHH..",
    "..HIHHIHHIHHIH..",
    "..HHHHHHHHHHHH..",
    "................",
    "................",
};
constexpr FigureInk kPaInk355[] = {
    {'A', 74, 150, 62, 255}, {'B', 190, 52, 42, 255}, {'C', 240, 150, 72, 255}, {'D', 202, 72, 52, 255},
    {'E', 238, 210, 170, 255}, {'F', 176, 96, 54, 255}, {'G', 246, 220, 126, 255}, {'H', 218, 126, 58, 255},
    {'I', 152, 72, 34, 255},
};
constexpr const char* kPaFig356[16] = {
    "................",
    "................",
    "....AAAAAAAA....",
    "....ABCCCCCA....",
    "....ACCCCCCA....",
    "....ACDDDDDA....",
    "....ACDCCCDA....",
    "....ACDCCCDA....",
    "....ACDDDDDA....",
    "....ACDCCCDA....",
    "....ACDDDDDA....",
    "....ACCCCCCA....",
    "....ACCCCCEA....",
    "....AAAAAAAA....",
    "................",
    "................",
};
constexpr FigureInk kPaInk356[] = {
    {'A', 40, 32, 46, 255}, {'B', 84, 220, 250, 255}, {'C', 236, 112, 178, 255}, {'D', 255, 248, 255, 255},
    {'E', 250, 214, 76, 255},
};
// A runs along x + y = 16 from row 3 to row 13, except at row 6, where B takes its cell in column
// 10 and so passes in front.
constexpr const char* kPaFig438[16] = {
    "................",
    "................",
    "................",
    ".............A..",
    "..........BCA...",
    "..........BA....",
    ".........CB.....",
    "........CA.B....",
    ".......CA..B....",
    "......CA...B....",
    ".....CA.....B...",
    "....CA.....DD...",
    "...CA.......EE..",
    "...A............",
    "................",
    "................",
};
constexpr FigureInk kPaInk438[] = {
    {'A', 96, 58, 30, 255}, {'B', 224, 230, 232, 255}, {'C', 178, 122, 60, 255}, {'D', 62, 82, 92, 255},
    {'E', 236, 76, 72, 255},
};
constexpr const char* kPaFig439[16] = {
    "................",
    "................",
    "................",
    "................",
    ".....AAAAAA.....",
    "....AAAAAAAABB..",
    "...AACDCCCCCAE..",
    "...AAFCCCCCCA...",
    "...AACCCCCCCA...",
    "...AACCCCCCCA...",
    "...AACCCCCCCA...",
    "....GGGGGGGGG...",
    "....HHHHHHHHH...",
    "................",
    "................",
    "................",
};
// D and F share one colour and differ in alpha, 230 against 220, so they need separate letters. A
// and C are translucent too, while the two base rows G and H are opaque.
constexpr FigureInk kPaInk439[] = {
    {'A', 196, 210, 222, 238}, {'B', 238, 72, 86, 255}, {'C', 72, 178, 226, 210}, {'D', 238, 252, 255, 230},
    {'E', 122, 234, 132, 255}, {'F', 238, 252, 255, 220}, {'G', 110, 120, 132, 255}, {'H', 70, 76, 86, 255},
};
// A borders the top, left and bottom; the right side has no border, and C and E run out to column
// 12. B sits in column 5 on the odd rows from 3 to 11.
constexpr const char* kPaFig440[16] = {
    "................",
    "................",
    "....AAAAAAAAA...",
    "....ABCCCCCCC...",
    "....ACCCCCCCC...",
    "....ABCDDDDCC...",
    "....ACCDCCDCC...",
    "....ABCDCCDCC...",
    "....ACCDCCDCC...",
    "....ABCDDDDCC...",
    "....ACCCCCCCC...",
    "....ABCCCCCCC...",
    "....ACCCCCCEE...",
    "....AAAAAAAAA...",
    "................",
    "................",
};
constexpr FigureInk kPaInk440[] = {
    {'A', 38, 44, 58, 255}, {'B', 236, 64, 76, 255}, {'C', 246, 238, 208, 255}, {'D', 68, 78, 96, 255},
    {'E', 78, 210, 92, 255},
};
// The A line follows x + y = 15 from row 2 to row 12 and sticks out of the round B area at both
// ends. A cell holds one character, so the line replaces B there.
constexpr const char* kPaFig445[16] = {
    "................",
    "................",
    ".............A..",
    "............A...",
    "......BBBBBA....",
    ".....BBBBBAB....",
    "....BBCBBABBB...",
    "....BBBBABBBB...",
    "....BBBABBBBB...",
    "....BBABBBBBB...",
    "....BABBBBBBB...",
    "....ABBBBBBB....",
    "...A..BBBBB.....",
    "................",
    "................",
    "................",
};
constexpr FigureInk kPaInk445[] = {
    {'A', 230, 220, 150, 255}, {'B', 42, 86, 220, 225}, {'C', 190, 230, 255, 255},
};
constexpr const char* kPaFig446[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "....AAA.........",
    "...AAAAA........",
    "...AAAAA........",
    "...AAAAABBBBB...",
    "...CAAACCCCCC...",
    "...........D....",
    "............D...",
    "................",
    "................",
    "................",
    "................",
};
// A and D have the same colour, but D is opaque so that its two single cells stay visible.
constexpr FigureInk kPaInk446[] = {
    {'A', 210, 250, 255, 220}, {'B', 170, 236, 255, 210}, {'C', 88, 168, 220, 180}, {'D', 210, 250, 255, 255},
};

} // namespace

// The first set of fixed pixel-art item icons (347..446).
bool paintPixelArtFirstTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    // The number appears three times in a case and must agree. All grids have the same type and
    // any ink table is accepted, so a mixed pair would compile and draw wrong colours.
    switch (tile) {
    case 347: paintFigure(p, kPaFig347, kPaInk347); return true;
    case 348: paintFigure(p, kPaFig348, kPaInk348); return true;
    case 350: paintFigure(p, kPaFig350, kPaInk350); return true;
    case 351: paintFigure(p, kPaFig351, kPaInk351); return true;
    case 352: paintFigure(p, kPaFig352, kPaInk352); return true;
    case 353: paintFigure(p, kPaFig353, kPaInk353); return true;
    case 355: paintFigure(p, kPaFig355, kPaInk355); return true;
    case 356: paintFigure(p, kPaFig356, kPaInk356); return true;
    case 438: paintFigure(p, kPaFig438, kPaInk438); return true;
    case 439: paintFigure(p, kPaFig439, kPaInk439); return true;
    case 440: paintFigure(p, kPaFig440, kPaInk440); return true;
    case 445: paintFigure(p, kPaFig445, kPaInk445); return true;
    case 446: paintFigure(p, kPaFig446, kPaInk446); return true;
    // Gaps inside the range, such as 349 and 354, end here as well.
    default: return false;
    }
}

} // namespace tevak2
