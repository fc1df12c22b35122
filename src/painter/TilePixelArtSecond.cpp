/*
 * Draws ten more fixed pictures, each from a character grid and the ink table of the same number.
 * paintPixelArtSecondTile selects the pair by tile number and passes it to paintFigure, which
 * starts from a cleared layer, so cells marked with a dot end transparent. True tells the caller
 * that the tile is painted; false means that no case matched and the layer was left as it was. The
 * letters have meaning just inside one pair: A is a different colour in each table.
 */
#include "painter/TileRecipes.h"

namespace tevak2 {

namespace {

// The round area spans rows and columns 3 to 13, so its centre is the cell at row 8, column 8,
// where the two B lines cross. C and D each replace one B cell, C on the upper arm and D on the
// right arm.
constexpr const char* kPbFig448[16] = {
    "................",
    "................",
    "................",
    "......AABAA.....",
    ".....AAACAAA....",
    "....AAAABAAAA...",
    "...AAAAABAAAAA..",
    "...AAAAABAAAAA..",
    "...BBBBBBBBDBB..",
    "...AAAAABAAAAA..",
    "...AAAAABAAAAA..",
    "....AAAABAAAA...",
    ".....AAABAAA....",
    "......AABAA.....",
    "................",
    "................",
};
constexpr FigureInk kPbInk448[] = {
    {'A', 190, 160, 86, 255}, {'B', 44, 36, 68, 255}, {'C', 120, 230, 180, 255}, {'D', 230, 90, 110, 255},
};
constexpr const char* kPbFig449[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "......AAAAA.....",
    ".....AAAAAAA....",
    ".....AAAAAAA....",
    ".....AAAAAAA....",
    ".....AAAABAA....",
    "...B.AAAAAAA.B..",
    "......ABAAA.....",
    "...........B....",
    ".....B..........",
    "................",
    "................",
};
// Both inks are translucent. B has the lower alpha, 180 against 230, so its scattered cells look
// fainter than the body.
constexpr FigureInk kPbInk449[] = {
    {'A', 138, 226, 255, 230}, {'B', 162, 116, 244, 180},
};
constexpr const char* kPbFig450[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "...AABBBBBBBAA..",
    "...AAAAAAAAAAA..",
    "...AAAAAAAAAAA..",
    "...AAAAACAAAAA..",
    "...AAAAAADAAAA..",
    "...AAAAAAAAAAA..",
    "...AAAAAAAAAAA..",
    "................",
    "................",
    "................",
};
constexpr FigureInk kPbInk450[] = {
    {'A', 126, 72, 42, 255}, {'B', 216, 176, 94, 255}, {'C', 94, 54, 190, 255}, {'D', 34, 20, 60, 255},
};
// D climbs two columns per row: it starts at column 12 - 2 * (y - 7), which is 4 in row 11 and 12
// in row 7. In row 7 its second cell lies in column 13, one past the edge of the A area.
constexpr const char* kPbFig451[16] = {
    "................",
    "................",
    "................",
    "...AAAAAAAAAA...",
    "...AAAAAAAAAA...",
    "...AAAAAAABAA...",
    "...AAACAAAAAA...",
    "...AAAAAAAAADD..",
    "...AAAAAAADDA...",
    "...AAAAADDAAA...",
    "...AAADDAAAAA...",
    "...ADDAAAAAAA...",
    "...AAAAAAAAAA...",
    "...AAAAAAAAAA...",
    "................",
    "................",
};
constexpr FigureInk kPbInk451[] = {
    {'A', 214, 198, 152, 255}, {'B', 120, 220, 255, 255}, {'C', 255, 240, 120, 255}, {'D', 66, 52, 96, 255},
};
// B in column 8 and the two C cells in columns 7 and 9 are placed around the middle column of the
// body, which spans columns 5 to 11. Widening the body on one side would put them off centre.
constexpr const char* kPbFig452[16] = {
    "................",
    "................",
    "................",
    "......AAAAA.....",
    ".....AAAAAAA....",
    ".....AAABAAA....",
    ".....AAAAAAA....",
    ".....AAAAAAA....",
    ".....AACACAA....",
    ".....AAAAAAA....",
    ".....AAAAAAA....",
    ".....AAAAAAA....",
    ".....DDDDDDD....",
    "......AAAAA.....",
    "................",
    "................",
};
constexpr FigureInk kPbInk452[] = {
    {'A', 236, 188, 56, 255}, {'B', 126, 72, 210, 255}, {'C', 38, 28, 64, 255}, {'D', 120, 70, 32, 255},
};
// This shape has an even width, columns 5 to 10, so no single column is its middle. The E band in
// row 8 splits the D filling, and the three F cells all lie below it.
constexpr const char* kPbFig464[16] = {
    "................",
    "................",
    "......AAAA......",
    "......BBBB......",
    ".....CCCCCC.....",
    ".....CDDDDC.....",
    ".....CDDDDC.....",
    ".....CDDDDC.....",
    ".....EEEEEE.....",
    ".....CDDDDC.....",
    ".....CDDFDC.....",
    ".....CFDDDC.....",
    ".....CDDDFC.....",
    ".....CCCCCC.....",
    "................",
    "................",
};
// D is the one translucent ink here; the frame, the band and the F cells are opaque and stand out
// against it.
constexpr FigureInk kPbInk464[] = {
    {'A', 198, 205, 218, 255}, {'B', 112, 122, 142, 255}, {'C', 72, 54, 88, 255}, {'D', 238, 177, 58, 230},
    {'E', 255, 45, 168, 255}, {'F', 255, 242, 100, 255},
};
// The C and D pair forms a stem that shifts between columns 8 and 9 from row to row, which makes
// it look bent. G and H start apart, in columns 5 and 12 in row 7, and close in until they touch
// the stem from row 12 on. This is the one grid in these tables that uses row 14.
constexpr const char* kPbFig469[16] = {
    "................",
    "................",
    "........AB......",
    ".........CD.....",
    ".......E.CD.E...",
    "........FCDF....",
    "........CD......",
    ".....GE.CD.EH...",
    ".....G.FCDF.H...",
    "......G..CDH....",
    "......GE.CDHE...",
    "......G.FCDH....",
    ".......GCDH.....",
    ".......GCDH.....",
    ".......GCDH.....",
    "................",
};
constexpr FigureInk kPbInk469[] = {
    {'A', 228, 236, 126, 255}, {'B', 190, 214, 88, 255}, {'C', 92, 144, 48, 255}, {'D', 174, 214, 82, 255},
    {'E', 112, 164, 54, 255}, {'F', 205, 226, 96, 255}, {'G', 82, 132, 42, 255}, {'H', 152, 198, 70, 255},
};
constexpr const char* kPbFig473[16] = {
    "................",
    "................",
    "......AAAA......",
    "......BBBB......",
    "....CCCCCCCC....",
    "....CDDDDDDC....",
    "....CEEDDDDC....",
    "....CDDDDDDC....",
    "....CDDDDDDC....",
    "....CDDDDDDC....",
    "....CDDDDDDC....",
    "....CDDDDDDC....",
    "....CDDDDDDC....",
    "....CCCCCCCC....",
    "................",
    "................",
};
// The C frame is translucent with alpha 230, while the D filling inside it is opaque.
constexpr FigureInk kPbInk473[] = {
    {'A', 198, 208, 210, 255}, {'B', 128, 142, 146, 255}, {'C', 188, 224, 230, 230}, {'D', 224, 188, 46, 255},
    {'E', 255, 242, 126, 255},
};
// The light B cells and the darker D cell sit in opposite inner corners, upper left and lower
// right, which gives a flat panel some depth.
constexpr const char* kPbFig474[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "....AAAAAAAA....",
    "....ABBCCCCA....",
    "....ACCCCCCA....",
    "....ACCCCCCA....",
    "....ACCCCCCA....",
    "....ACCCCCCA....",
    "....ACCCCCDA....",
    "....AAAAAAAA....",
    "................",
    "................",
    "................",
};
constexpr FigureInk kPbInk474[] = {
    {'A', 112, 172, 154, 255}, {'B', 255, 255, 255, 255}, {'C', 240, 250, 232, 255}, {'D', 62, 124, 108, 255},
};
// D forms a plus with arms of two cells around row 8, column 8. The whole shape spans rows 4 to 12
// and columns 4 to 12, so the plus is exactly centred.
constexpr const char* kPbFig475[16] = {
    "................",
    "................",
    "................",
    "................",
    "......AAAAA.....",
    ".....ABBCAAA....",
    "....AACCDCCAA...",
    "....AACCDCCAA...",
    "....ACDDDDDCA...",
    "....AACCDCCAA...",
    "....AACCDCCAA...",
    ".....AAACAAA....",
    "......AAAAA.....",
    "................",
    "................",
    "................",
};
constexpr FigureInk kPbInk475[] = {
    {'A', 198, 120, 180, 255}, {'B', 255, 255, 255, 255}, {'C', 252, 242, 246, 255}, {'D', 126, 22, 78, 255},
};

} // namespace

// The second set of fixed pixel-art pictures (448..475), the ephedra plant's faces among them.
bool paintPixelArtSecondTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    // The numbers have gaps: 453 to 463, 465 to 468 and 470 to 472 fall to the default. A new
    // picture needs its grid, its inks and a case here; without the case it is never drawn.
    switch (tile) {
    case 448: paintFigure(p, kPbFig448, kPbInk448); return true;
    case 449: paintFigure(p, kPbFig449, kPbInk449); return true;
    case 450: paintFigure(p, kPbFig450, kPbInk450); return true;
    case 451: paintFigure(p, kPbFig451, kPbInk451); return true;
    case 452: paintFigure(p, kPbFig452, kPbInk452); return true;
    case 464: paintFigure(p, kPbFig464, kPbInk464); return true;
    case 469: paintFigure(p, kPbFig469, kPbInk469); return true;
    case 473: paintFigure(p, kPbFig473, kPbInk473); return true;
    case 474: paintFigure(p, kPbFig474, kPbInk474); return true;
    case 475: paintFigure(p, kPbFig475, kPbInk475); return true;
    default: return false;
    }
}

} // namespace tevak2
