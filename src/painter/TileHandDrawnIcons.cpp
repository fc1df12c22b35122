/*
 * Draws item icons, one block face and a filled bucket from pictures written as text. A figure is
 * 16 strings of 16 characters, where the string number is y and the character position is x, and
 * its palette gives a colour to each letter used. paintHandDrawnIconTile picks the pair for a tile
 * index and sends it to a template helper, or returns false when the index has no case. A figure
 * and its palette must be changed together, because letters mean different colours in different
 * palettes.
 */
#include "painter/IconPainters.h"
#include "painter/TileRecipes.h"

#include <iterator>

namespace tevak2 {

namespace {

// Row 2 has an A at positions 5 and 10, which places 178, 190, 202 at (5, 2) and (10, 2). The
// array holds pointers, so a row of the wrong length would still compile; count 16 characters when
// editing.
constexpr const char* kPpFig239[16] = {
    "................",
    "................",
    ".....A....A.....",
    ".....A....A.....",
    "...BAAA..AAAB...",
    "..CDAAADDAAADE..",
    "..CFAAAFFAAAFE..",
    "..CFAGGGGGGAFE..",
    "..CFAGHHHHGAFE..",
    "..CFFGHHHHGFFE..",
    "..CIFGHHHHGFIE..",
    "..CFFGGGGGGFFE..",
    "..JKJKJKJKJKJK..",
    "..CLLLLLLLLLLE..",
    "................",
    "................",
};
// Letters belong to this palette alone: A is 178, 190, 202 here but 42, 48, 56 in kPpInk241. The
// dot has no entry.
constexpr Ink kPpInk239[] = {
    {'A', 178, 190, 202}, {'B', 98, 255, 82}, {'C', 44, 50, 58}, {'D', 42, 48, 58},
    {'E', 34, 38, 46}, {'F', 92, 102, 114}, {'G', 12, 176, 222}, {'H', 120, 248, 255},
    {'I', 255, 78, 52}, {'J', 248, 212, 42}, {'K', 24, 26, 30}, {'L', 30, 34, 40},
};
// This one reaches all four edges and has no dots, as a block face needs. The plus sign has no
// entry in kPpInk241; it marks cells without a colour of their own.
constexpr const char* kPpFig241[16] = {
    "ABBBBBBBBBBBBBBC",
    "ADDDDDDDDDDDDDDC",
    "ADEFF+GGGG+FFE+C",
    "AD+HF+D++++FH++C",
    "AD+HF+IIII+FH++C",
    "ADFHFFIIIIFFHFDC",
    "ADFHFFIJJIFFHF+C",
    "ADFHFFIJJIFFHF+C",
    "ADFHFFIJJIFFHF+C",
    "ADFHFFIJJIFFHFDC",
    "ADFHFFIIIIFFHF+C",
    "ADKHF+IIII+FHK+C",
    "AD+FF+GGGG+FF++C",
    "ADLMLMLMLMLMLMDC",
    "AD++++D++++D+++C",
    "ANNNNNNNNNNNNNNC",
};
constexpr Ink kPpInk241[] = {
    {'A', 42, 48, 56}, {'B', 38, 44, 54}, {'C', 30, 34, 42}, {'D', 68, 76, 86},
    {'E', 98, 255, 82}, {'F', 176, 188, 202}, {'G', 30, 36, 44}, {'H', 218, 230, 238},
    {'I', 10, 156, 212}, {'J', 152, 250, 255}, {'K', 255, 78, 52}, {'L', 252, 212, 44},
    {'M', 28, 30, 34}, {'N', 28, 32, 38},
};
// The block of C stands on rows 10 to 12 under a rim on row 9, with a broken line of A and B above
// it for an uneven top.
constexpr const char* kHdFig221[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    ".....ABAABAA....",
    "...CDDDEDDEDDC..",
    "...CCCCCCCCCCC..",
    "...CCCCCCCCCCC..",
    "...CCCCCCCCCCC..",
    "................",
    "................",
    "................",
};
// E is the one green here and colours two pixels, (7, 9) and (10, 9).
constexpr Ink kHdInk221[] = {
    {'A', 100, 75, 40}, {'B', 45, 35, 25}, {'C', 150, 110, 70}, {'D', 120, 90, 50}, {'E', 120, 160, 70},
};
// A is the darker and B the lighter brown of each slanted piece, and the green C follows along its
// lower left side.
constexpr const char* kHdFig223[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "....AB...AB.....",
    "....CAB..C......",
    ".....CAB........",
    "......C...AB....",
    "..........CAB...",
    ".......AB..C....",
    ".......CAB......",
    "........C.......",
    "................",
    "................",
    "................",
};
constexpr Ink kHdInk223[] = {
    {'A', 88, 58, 34}, {'B', 124, 84, 48}, {'C', 44, 130, 58},
};
// A lands on alternate pixels around the body: columns 3 and 12 on rows 5, 7, 9 and 11, and every
// second column along row 12. That gives a notched outline, so shifting a row by one breaks the
// rhythm.
constexpr const char* kHdFig227[16] = {
    "................",
    "................",
    "................",
    "...A.A.A.A.AA...",
    "....BBBBBBBB....",
    "...ABCCCCCCBA...",
    "....BBBBBBBB....",
    "...ABBBDDBBBA...",
    "....BBBDDBBB....",
    "...ABBBBBBBBA...",
    "....BEEEEEEB....",
    "...ABBBBBBBBA...",
    "...A.A.A.A.A....",
    "................",
    "................",
    "................",
};
constexpr Ink kHdInk227[] = {
    {'A', 194, 202, 198}, {'B', 34, 118, 90}, {'C', 74, 220, 150}, {'D', 238, 238, 220}, {'E', 18, 74, 56},
};
// The frame is lightest on top (A), darker at the sides (B) and darkest below (E), as if lit from
// above. Dots separate it from the inner panel, whose two C pixels sit at (6, 6) and (9, 9).
constexpr const char* kHdFig228[16] = {
    "................",
    "................",
    "................",
    "................",
    "....AAAAAAAA....",
    "....B......B....",
    "....B.CDDD.B....",
    "....B.DDDD.B....",
    "....B.DDDD.B....",
    "....B.DDDC.B....",
    "....B.DDDD.B....",
    "....B......B....",
    "....EEEEEEEE....",
    "................",
    "................",
    "................",
};
constexpr Ink kHdInk228[] = {
    {'A', 210, 218, 224}, {'B', 170, 180, 188}, {'C', 80, 220, 248}, {'D', 62, 74, 88}, {'E', 120, 132, 142},
};
// E forms a small peak from (8, 9) and the pair (7, 10) and (9, 10); the two C pixels on row 6
// mirror each other at x 3 and 12.
constexpr const char* kHdFig229[16] = {
    "................",
    "................",
    "................",
    "....AAAAAAAA....",
    "....AAAAAAAA....",
    "..BBAAAAAAAABB..",
    "..BCAAAAAAAACB..",
    "..BBBBBBBBBBBB..",
    "..BDDDDDDDDDDB..",
    "..BBBBBBEBBBBB..",
    "..BBBBBEBEBBBB..",
    "..BBFFFBBBFFFB..",
    "..BBBBBBBBBBBB..",
    "................",
    "................",
    "................",
};
constexpr Ink kHdInk229[] = {
    {'A', 246, 244, 232}, {'B', 244, 105, 26}, {'C', 255, 224, 92}, {'D', 20, 43, 73},
    {'E', 255, 207, 64}, {'F', 22, 28, 38},
};
// Two strokes cross at rows 7 and 8, where C marks the joint. A is the light left side and B the
// dark right side of both strokes, so the light stays consistent. The D posts are at columns 3 and
// 12.
constexpr const char* kHdFig230[16] = {
    "................",
    "................",
    "................",
    "................",
    "....AB.....AB...",
    ".....AB...AB....",
    "......AB.AB.....",
    ".......AAB......",
    ".......CCB......",
    "......AB.AB.....",
    "...D.AB...ABD...",
    "...DAB.....AD...",
    "...D........D...",
    "...D........D...",
    "................",
    "................",
};
constexpr Ink kHdInk230[] = {
    {'A', 180, 188, 192}, {'B', 108, 118, 124}, {'C', 44, 44, 48}, {'D', 70, 122, 70},
};
// Rows 5 and 11 put A and D on the same columns, 3, 5, 7, 9 and 11, so the upper and lower teeth
// line up. C cuts three slots at columns 4, 7 and 10.
constexpr const char* kHdFig232[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "...A.A.A.A.A....",
    "..BBBBBBBBBBBB..",
    "..BBCBBCBBCBBB..",
    "..BBCBBCBBCBBB..",
    "..BBCBBCBBCBBB..",
    "..BBBBBBBBBBBB..",
    "...D.D.D.D.D....",
    "................",
    "................",
    "................",
    "................",
};
constexpr Ink kHdInk232[] = {
    {'A', 22, 74, 48}, {'B', 46, 118, 74}, {'C', 32, 42, 50}, {'D', 220, 190, 74},
};
// The shape is 9 pixels wide and mirrored around column 8: the B pixels are at x 6 and 10 and the
// D pixels at 7 and 9. Edits need to be made on both sides.
constexpr const char* kHdFig235[16] = {
    "................",
    "................",
    "................",
    "................",
    "......AAAAA.....",
    ".....AAAAAAA....",
    "....AABAAABAA...",
    "....AAAAAAAAA...",
    "....AAAAAAAAA...",
    "....ACCCCCCCA...",
    "....AAAAAAAAA...",
    "....AAADADAAA...",
    ".....AAAAAAA....",
    "......AAAAA.....",
    "................",
    "................",
};
constexpr Ink kHdInk235[] = {
    {'A', 240, 238, 218}, {'B', 34, 34, 38}, {'C', 218, 48, 42}, {'D', 206, 56, 44},
};
// Two copies of one shape, at columns 3..7 and 9..13, with column 8 empty between them. Each A
// sits over the middle column of its body, x 5 and 11.
constexpr const char* kHdFig236[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    ".....A.....A....",
    "...BBBBB.BBBBB..",
    "...BBBBB.BBBBB..",
    "...BBBBB.BBBBB..",
    "...BBBBB.BBBBB..",
    "...CCCCC.CCCCC..",
    "................",
    "................",
    "................",
};
constexpr Ink kHdInk236[] = {
    {'A', 246, 168, 82}, {'B', 218, 108, 44}, {'C', 238, 238, 232},
};
// A column four pixels wide with B as its sides. The bright D pixels alternate between x 7, 8 and
// 7 on rows 5, 8 and 11, which keeps the fill from looking flat.
constexpr const char* kHdFig237[16] = {
    "................",
    "................",
    "......AAAA......",
    "......BCCB......",
    "......BCCB......",
    "......BDCB......",
    "......BCCB......",
    "......BCCB......",
    "......BCDB......",
    "......BCCB......",
    "......BCCB......",
    "......BDCB......",
    "......BCCB......",
    "......EEEE......",
    "................",
    "................",
};
constexpr Ink kHdInk237[] = {
    {'A', 180, 255, 120}, {'B', 60, 150, 40}, {'C', 110, 230, 70}, {'D', 200, 255, 150}, {'E', 70, 130, 50},
};
// The F band on row 9 splits the body into two equal parts of four rows. G is a three pixel mark
// in the lower part.
constexpr const char* kHdFig238[16] = {
    "................",
    "................",
    "......A..A......",
    ".....BBBBBB.....",
    "....CCCCCCCC....",
    "....DEEEEEED....",
    "....DEEEEEED....",
    "....DEEEEEED....",
    "....DEEEEEED....",
    "....FFFFFFFF....",
    "....DEEEEEED....",
    "....DEEGGEED....",
    "....DEEGEEED....",
    "....DEEEEEED....",
    "................",
    "................",
};
constexpr Ink kHdInk238[] = {
    {'A', 120, 240, 90}, {'B', 90, 220, 70}, {'C', 235, 205, 60}, {'D', 150, 120, 30},
    {'E', 210, 180, 30}, {'F', 120, 95, 20}, {'G', 40, 35, 10},
};
// The needle is red B in column 8 on rows 3 to 7 and pale E in column 7 on rows 8 to 12, so one
// half is the other turned by 180 degrees around the middle. The two D pixels join them.
constexpr const char* kHdFig263[16] = {
    "................",
    "................",
    "................",
    "......AABA......",
    "....AACCBCAA....",
    "....ACCCBCCA....",
    "...ACCCCBCCCA...",
    "...ACCCDBCCCA...",
    "...ACCCEDCCCA...",
    "...ACCCECCCCA...",
    "....ACCECCCA....",
    "....AACECCAA....",
    "......AEAA......",
    "................",
    "................",
    "................",
};
// D and E differ in blue alone, 210 against 230, so the joint is slightly warmer than the pale
// half.
constexpr Ink kHdInk263[] = {
    {'A', 180, 168, 128}, {'B', 230, 40, 42}, {'C', 42, 48, 56}, {'D', 230, 230, 210}, {'E', 230, 230, 230},
};
// The handle moves one column to the right for every two rows it climbs, from x 4 at row 13. D is
// its dark left side and E its light right side.
constexpr const char* kHdFig264[16] = {
    "................",
    "................",
    ".........AAAAA..",
    ".........BB.BB..",
    "........CBB.BBC.",
    "........DBB.BB..",
    ".......DEBB.BB..",
    ".......DEAAAAA..",
    "......DE........",
    "......DE........",
    ".....DE.........",
    ".....DE.........",
    "....DE..........",
    "....DE..........",
    "................",
    "................",
};
constexpr Ink kHdInk264[] = {
    {'A', 204, 210, 220}, {'B', 210, 40, 48}, {'C', 120, 132, 150}, {'D', 92, 58, 32}, {'E', 146, 96, 44},
};

// Taking both arrays by reference lets the compiler deduce N, so the palette size cannot drift
// from the table, and a figure without exactly 16 rows is rejected at compile time.
template <size_t N>
void handDrawnStamp(Painter& p, const char* const (&rows)[16], const Ink (&inks)[N])
{
    stampTemplate(p, rows, inks, static_cast<int>(N));
}

} // namespace

// The power plant's icon and face, and the fixed pixel-art item icons of 221..264.
bool paintHandDrawnIconTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    switch (tile) {
    case 239: handDrawnStamp(p, kPpFig239, kPpInk239); return true;
    case 241:
        // The noise is the block's base and must be there before the figure is laid over it. This
        // case calls overlayTemplate directly, while the other figures go through handDrawnStamp.
        p.fillNoise(104, 114, 126, 10, 245);
        overlayTemplate(p, kPpFig241, kPpInk241, static_cast<int>(std::size(kPpInk241)));
        return true;
    case 222:
        bucketIcon(p, false);
        // A 4 by 4 white filling placed on the finished bucket, then a brighter top left and a
        // greyer bottom right corner to give it some depth.
        fillRect(p, 6, 7, 9, 10, 244, 248, 246);
        opaquePx(p, 6, 7, 255, 255, 255);
        opaquePx(p, 9, 10, 220, 224, 222);
        return true;
    case 221: handDrawnStamp(p, kHdFig221, kHdInk221); return true;
    case 223: handDrawnStamp(p, kHdFig223, kHdInk223); return true;
    case 227: handDrawnStamp(p, kHdFig227, kHdInk227); return true;
    case 228: handDrawnStamp(p, kHdFig228, kHdInk228); return true;
    case 229: handDrawnStamp(p, kHdFig229, kHdInk229); return true;
    case 230: handDrawnStamp(p, kHdFig230, kHdInk230); return true;
    case 232: handDrawnStamp(p, kHdFig232, kHdInk232); return true;
    case 235: handDrawnStamp(p, kHdFig235, kHdInk235); return true;
    case 236: handDrawnStamp(p, kHdFig236, kHdInk236); return true;
    case 237: handDrawnStamp(p, kHdFig237, kHdInk237); return true;
    case 238: handDrawnStamp(p, kHdFig238, kHdInk238); return true;
    case 263: handDrawnStamp(p, kHdFig263, kHdInk263); return true;
    case 264: handDrawnStamp(p, kHdFig264, kHdInk264); return true;
    default: return false;
    }
}

} // namespace tevak2
