/*
 * Draws item icons: shards, round emblems, tools and single figures. paintStarShardIconTile picks
 * a painter from the tile index, first by ranges and then by a switch, and returns false without
 * drawing for an index it doesn't handle. Shards, emblems and gem tools have one painter per
 * family and differ by a table entry or a case. Other figures come from character grids, either
 * tested cell by cell at an offset or stamped with an ink table, or from plain rectangles and
 * circles. Small details go on last, because the shape beneath would cover them.
 */
#include "painter/TileRecipes.h"
#include "painter/ToolSprites.h"

#include <cmath>
#include <iterator>

namespace tevak2 {

namespace {

// Seven columns by eleven rows, placed by paintStarCrystal with its corner at (4, 2). The loop
// there reads the blank last row too, so its bounds must change with the grid.
constexpr const char* kSjFig304[11] = {
    "0001000",
    "0011100",
    "0111110",
    "1111111",
    "0111110",
    "0011100",
    "0011100",
    "0110110",
    "1100011",
    "1000001",
    "0000000",
};
// Counting from 0, the gaps at column 2 of row 3 and column 3 of row 4 land on (7, 6) and (8, 7).
// paintBobFragment puts a pale pixel in the first and leaves the second open.
constexpr const char* kSjFig311[10] = {
    "001100",
    "011110",
    "111111",
    "110111",
    "111011",
    "011110",
    "001100",
    "001100",
    "010010",
    "100001",
};
constexpr const char* kSjFig312[16] = {
    "................",
    "................",
    ".....A..........",
    "....B......B....",
    "...CCCCCCCCCC...",
    "..DDDDDDDDDDDD..",
    "..DEEEEEEEEEED..",
    "..DEFEFEFEFEED..",
    "..DEEGEGEGEGED..",
    "..DEEEEEEEEEED..",
    "..DEEEEEEEEEED..",
    "..DDDDDDDDDDDD..",
    "................",
    "................",
    "................",
    "................",
};
// Each letter used in the grid above has an entry here; the dot has none.
constexpr Ink kSjInk312[] = {
    {'A', 94, 216, 86}, {'B', 78, 184, 74}, {'C', 224, 166, 80}, {'D', 112, 46, 24},
    {'E', 78, 24, 18}, {'F', 248, 190, 52}, {'G', 244, 126, 36},
};
constexpr const char* kSjFig313[16] = {
    "................",
    "................",
    "................",
    "....A......A....",
    ".....AAAAAA.....",
    "...BBBBBBBBBB...",
    "....CDDDDDDC....",
    "....CEFGHIJC....",
    "....CKKKKKKC....",
    "....CDDDDDDC....",
    "....CDDDDDDC....",
    "....CDDDDDDC....",
    "....CDDDDDDC....",
    "....CCCCCCCC....",
    "................",
    "................",
};
// E to J each serve a single cell, which lets the green value change from pixel to pixel along
// that one row.
constexpr Ink kSjInk313[] = {
    {'A', 116, 124, 130}, {'B', 188, 198, 204}, {'C', 86, 92, 98}, {'D', 142, 102, 54},
    {'E', 250, 100, 12}, {'F', 250, 99, 12}, {'G', 250, 77, 12}, {'H', 250, 91, 12},
    {'I', 250, 90, 12}, {'J', 250, 82, 12}, {'K', 236, 54, 8},
};
constexpr const char* kSjFig342[16] = {
    "................",
    "............A...",
    "...........AB...",
    "..........AB....",
    ".........ABC....",
    "........AB......",
    ".......AB.......",
    "......AB........",
    ".....AB.........",
    "....AB..........",
    "...AB...........",
    "...B............",
    "................",
    "................",
    "................",
    "................",
};
constexpr Ink kSjInk342[] = {
    {'A', 82, 84, 98}, {'B', 184, 188, 202}, {'C', 220, 38, 48},
};

// Eight columns by ten rows, drawn at an offset of (4, 3). Column 7 is blank in each row, so the
// ink ends at x = 10.
constexpr const char* kShardShape[10] = {
    "01111110", "11111110", "11111110", "11111100", "01111100",
    "01111000", "00111000", "00110000", "00110000", "00010000",
};

// Positions are tile pixels, not cells of kShardShape: cell (4, 4) of the shape is (8, 7) here.
struct ShardMark {
    int x, y, r, g, b;
};

struct ShardMember {
    // Colour of the outline only; paintShard gives the inside the same cream for each member.
    int r, g, b;
    ShardMark marks[6];
    // Entries of marks past this count are zero and would put a black pixel at (0, 0).
    int markCount;
};

// 285..291, then 344..346.
constexpr ShardMember kShardMembers[] = {
    {38, 220, 112, {{7, 7, 20, 104, 54}, {8, 8, 20, 104, 54}}, 2},
    {112, 72, 214, {{6, 7, 24, 14, 42}, {7, 7, 24, 14, 42}, {9, 7, 24, 14, 42}, {8, 7, 230, 220, 255}}, 4},
    {244, 128, 76, {{6, 7, 68, 32, 60}, {9, 7, 68, 32, 60}, {7, 9, 255, 224, 130}, {8, 9, 255, 224, 130}}, 4},
    {232, 54, 38, {{8, 6, 255, 238, 150}, {8, 8, 255, 222, 90}, {7, 9, 255, 188, 48}}, 3},
    {50, 210, 220,
     {{6, 7, 22, 82, 92}, {7, 7, 22, 82, 92}, {8, 7, 22, 82, 92}, {9, 7, 22, 82, 92}, {7, 6, 240, 194, 56},
      {9, 8, 240, 194, 56}},
     6},
    {222, 206, 48, {{7, 6, 96, 112, 24}, {8, 7, 96, 112, 24}, {7, 9, 250, 242, 108}}, 3},
    {210, 38, 52, {{8, 5, 250, 236, 206}, {6, 8, 250, 236, 206}, {10, 8, 250, 236, 206}, {8, 10, 250, 236, 206}}, 4},
    {54, 230, 160, {{8, 7, 210, 255, 226}}, 1},
    {62, 218, 72, {{8, 7, 248, 92, 190}}, 1},
    {132, 190, 255, {{8, 7, 255, 255, 255}}, 1},
};

// Cells outside the grid count as blank. The range tests must stay ahead of the lookup, since
// paintShard asks for neighbours at -1, 8 and 10.
bool shardInk(int c, int r)
{
    return c >= 0 && c < 8 && r >= 0 && r < 10 && kShardShape[r][c] == '1';
}

void paintShard(Painter& p, const ShardMember& m)
{
    p.clear();
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 8; ++c) {
            if (!shardInk(c, r))
                continue;
            // Only the four direct neighbours count, so the outline is thin at corners: cell (1,
            // 1) is inside although its diagonal neighbour (0, 0) is blank.
            const bool edge = !shardInk(c - 1, r) || !shardInk(c + 1, r) || !shardInk(c, r - 1) || !shardInk(c, r + 1);
            if (edge)
                opaquePx(p, 4 + c, 3 + r, m.r, m.g, m.b);
            else
                opaquePx(p, 4 + c, 3 + r, 238, 232, 210);
        }
    for (int i = 0; i < m.markCount; ++i)
        opaquePx(p, m.marks[i].x, m.marks[i].y, m.marks[i].r, m.marks[i].g, m.marks[i].b);
}

// Paints the ring colour out to a squared radius of 36, then replaces the middle below 22 with the
// fill colour. On row 7, x = 2 gives 30.5 and stays ring, while x = 3 gives 20.5 and becomes fill.
void paintEmblemDisc(Painter& p, int rr, int rg, int rb, int fr, int fg, int fb)
{
    p.clear();
    for (int y = 2; y <= 13; ++y)
        for (int x = 2; x <= 13; ++x) {
            const float dx = static_cast<float>(x) - 7.5f;
            const float dy = static_cast<float>(y) - 7.5f;
            const float q = std::fma(dx, dx, dy * dy);
            if (q < 36.0f)
                opaquePx(p, x, y, rr, rg, rb);
            if (q < 22.0f)
                opaquePx(p, x, y, fr, fg, fb);
        }
}

void emblemColumn(Painter& p, int x, int y0, int y1, int r, int g, int b)
{
    fillRect(p, x, y0, x, y1, r, g, b);
}

void emblemRow(Painter& p, int y, int x0, int x1, int r, int g, int b)
{
    fillRect(p, x0, y, x1, y, r, g, b);
}

// Each case lays the disc before its marks, or the disc would hide them. The default draws 319,
// the one index the caller sends that has no case; another index sent here without a case would
// get the same picture.
void paintEmblem(Painter& p, int tile)
{
    switch (tile) {
    case 292:
        paintEmblemDisc(p, 206, 174, 74, 24, 30, 40);
        opaquePx(p, 7, 5, 238, 54, 58);
        opaquePx(p, 8, 5, 238, 54, 58);
        emblemColumn(p, 8, 6, 10, 224, 214, 170);
        break;
    case 293:
        paintEmblemDisc(p, 66, 204, 190, 24, 30, 40);
        emblemColumn(p, 8, 5, 10, 246, 198, 56);
        // Column 8 is left out so that the vertical bar keeps its own colour.
        for (int x : {5, 6, 7, 9, 10})
            opaquePx(p, x, 8, 62, 220, 210);
        break;
    case 294:
        paintEmblemDisc(p, 214, 198, 48, 24, 30, 40);
        emblemColumn(p, 8, 5, 10, 220, 210, 54);
        opaquePx(p, 7, 10, 126, 172, 38);
        opaquePx(p, 9, 10, 126, 172, 38);
        break;
    case 295:
        paintEmblemDisc(p, 214, 46, 54, 24, 30, 40);
        opaquePx(p, 7, 6, 238, 232, 214);
        emblemRow(p, 8, 5, 10, 224, 48, 56);
        opaquePx(p, 9, 10, 40, 70, 158);
        break;
    case 296:
        paintEmblemDisc(p, 66, 142, 226, 24, 30, 40);
        // Even columns on row 7 and odd columns on row 8 join into one zigzag from x = 4 to 11.
        for (int x : {4, 6, 8, 10})
            opaquePx(p, x, 7, 64, 150, 234);
        for (int x : {5, 7, 9, 11})
            opaquePx(p, x, 8, 64, 150, 234);
        break;
    case 297:
        paintEmblemDisc(p, 56, 220, 116, 24, 30, 40);
        // Three rising diagonals in y = 5 to 7, with the colour drifting along x. At k = 6 the
        // pixel is (11, 5) in 196, 148, 170; a longer run has to keep the channels within 0 to
        // 255.
        for (int k = 0; k <= 6; ++k)
            opaquePx(p, 5 + k, 5 + k % 3, 40 + 26 * k, 220 - 12 * k, 110 + 10 * k);
        break;
    case 298:
        paintEmblemDisc(p, 246, 176, 42, 24, 30, 40);
        emblemRow(p, 7, 4, 11, 242, 178, 42);
        opaquePx(p, 5, 8, 238, 238, 226);
        emblemRow(p, 10, 4, 11, 224, 44, 48);
        break;
    case 299:
        paintEmblemDisc(p, 156, 210, 92, 24, 30, 40);
        emblemColumn(p, 6, 5, 10, 224, 214, 174);
        emblemRow(p, 10, 7, 10, 224, 214, 174);
        opaquePx(p, 9, 7, 120, 210, 86);
        break;
    case 305: {
        paintEmblemDisc(p, 116, 142, 230, 24, 24, 48);
        // The two points on row 12 fall on the ring, not the inner disc: (11, 12) has a squared
        // radius of 12.25 + 20.25 = 32.5.
        constexpr int kStars[][2] = {
            {8, 4}, {9, 7}, {12, 7}, {10, 9}, {11, 12}, {8, 10}, {5, 12}, {6, 9}, {4, 7}, {7, 7},
        };
        for (const auto& s : kStars)
            opaquePx(p, s[0], s[1], 230, 236, 255);
        break;
    }
    default: {
        paintEmblemDisc(p, 72, 220, 236, 31, 25, 70);
        constexpr int kEyes[][2] = {{6, 5}, {8, 5}, {10, 5}, {5, 6}, {7, 6}, {9, 6}};
        for (const auto& e : kEyes)
            opaquePx(p, e[0], e[1], 224, 242, 255);
        opaquePx(p, 7, 8, 250, 224, 74);
        opaquePx(p, 8, 8, 250, 224, 74);
        constexpr int kMouth[][2] = {{5, 9}, {7, 9}, {9, 9}, {11, 9}, {4, 10}, {6, 10}, {8, 10}, {10, 10}};
        for (const auto& m : kMouth)
            opaquePx(p, m[0], m[1], 146, 106, 246);
        break;
    }
    }
}

void paintMinimapIcon(Painter& p)
{
    p.clear();
    // The loop below repaints 3 to 12, so only a frame one pixel wide remains of this colour.
    fillRect(p, 2, 2, 13, 13, 228, 210, 150);
    for (int y = 3; y <= 12; ++y)
        for (int x = 3; x <= 12; ++x) {
            // Three separate bits choose the three channels, which allows eight colours: v = 5 has
            // bits 0 and 2 set and gives 64, 110, 176.
            const uint32_t v = mix32(static_cast<uint32_t>(328 + 31 * x + 71 * y));
            opaquePx(p, x, y, (v & 1u) != 0 ? 64 : 48, (v & 2u) != 0 ? 156 : 110, (v & 4u) != 0 ? 176 : 92);
        }
    opaquePx(p, 7, 7, 238, 42, 48);
    opaquePx(p, 8, 7, 238, 42, 48);
    opaquePx(p, 7, 8, 255, 245, 220);
    opaquePx(p, 8, 8, 255, 245, 220);
}

void paintStarCrystal(Painter& p)
{
    p.clear();
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 7; ++c) {
            if (kSjFig304[r][c] != '1')
                continue;
            // The upper left part takes the lighter blue, as if lit from that side.
            if (r <= 4 && c <= 2)
                opaquePx(p, 4 + c, 2 + r, 174, 216, 246);
            else
                opaquePx(p, 4 + c, 2 + r, 132, 174, 246);
        }
    opaquePx(p, 7, 5, 250, 245, 205);
    opaquePx(p, 8, 6, 220, 232, 255);
}

void paintBobFragment(Painter& p)
{
    p.clear();
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 6; ++c) {
            if (kSjFig311[r][c] != '1')
                continue;
            // A different seed per channel lets red, green and blue vary independently. The hash
            // takes grid cells, so moving the figure on the tile keeps its texture.
            const int red = 70 + static_cast<int>(pixelHash(c, r, 428) % 29u);
            const int green = 214 + static_cast<int>(pixelHash(c, r, 429) % 25u);
            const int blue = 170 + static_cast<int>(pixelHash(c, r, 430) % 37u);
            opaquePx(p, 5 + c, 3 + r, red, green, blue);
        }
    opaquePx(p, 7, 6, 246, 252, 212);
    opaquePx(p, 9, 8, 32, 78, 70);
}

void paintDilbyIngot(Painter& p)
{
    p.clear();
    for (int y = 6; y <= 10; ++y)
        for (int x = 3; x <= 12; ++x) {
            const int red = 30 + static_cast<int>(pixelHash(x, y, 432) % 17u);
            const int green = 164 + static_cast<int>(pixelHash(x, y, 433) % 25u);
            const int blue = 140 + static_cast<int>(pixelHash(x, y, 434) % 21u);
            opaquePx(p, x, y, red, green, blue);
        }
    // One row above the body and a pixel shorter at each end, which gives the bar its bevelled
    // top.
    fillRect(p, 4, 5, 11, 5, 128, 248, 222);
    opaquePx(p, 5, 8, 248, 226, 54);
    opaquePx(p, 10, 8, 174, 54, 238);
    opaquePx(p, 7, 10, 24, 88, 78);
}

// Valid only for 315 to 318, since the offset indexes both tables unchecked. The tables share one
// order, so 317 takes the shovel sprite and the gem at (8, 3). The gem is set after the sprite so
// that it stays visible.
void paintDilbyTool(Painter& p, int tile)
{
    static const char* const* const kDilbyTemplates[] = {kPickaxeSprite, kAxeSprite, kShovelSprite, kSwordSprite};
    constexpr int kGems[4][5] = {
        {11, 4, 246, 214, 54}, {11, 6, 174, 54, 238}, {8, 3, 246, 214, 54}, {10, 4, 174, 54, 238},
    };
    const int i = tile - 315;
    toolSprite(p, 44, 218, 178, kDilbyTemplates[i]);
    opaquePx(p, kGems[i][0], kGems[i][1], kGems[i][2], kGems[i][3], kGems[i][4]);
}

// N is deduced from the ink array, so the count passed on follows the table. The grid must have
// exactly 16 rows, which is why the shorter figures have their own loops.
template <size_t N>
void starJadeStamp(Painter& p, const char* const (&rows)[16], const Ink (&inks)[N])
{
    stampTemplate(p, rows, inks, static_cast<int>(N));
}

} // namespace

// Item icons of the star, jade and food sets, the shards and the emblems (267..346).
bool paintStarShardIconTile(Painter& p, Tile t)
{
    // The indices accepted below are 284 to 299, 304, 305, 311 to 319 and 340 to 346.
    const int tile = tileIndex(t);
    if ((tile >= 285 && tile <= 291) || (tile >= 344 && tile <= 346)) {
        // The table holds two runs back to back: 291 maps to 6 and 344 to 7. Adding a member to
        // the first run means moving the 7.
        paintShard(p, kShardMembers[tile <= 291 ? tile - 285 : tile - 344 + 7]);
        return true;
    }
    if ((tile >= 292 && tile <= 299) || tile == 305 || tile == 319) {
        paintEmblem(p, tile);
        return true;
    }
    if (tile >= 315 && tile <= 318) {
        paintDilbyTool(p, tile);
        return true;
    }
    switch (tile) {
    case 284: paintMinimapIcon(p); return true;
    case 304: paintStarCrystal(p); return true;
    case 311: paintBobFragment(p); return true;
    case 314: paintDilbyIngot(p); return true;
    case 340:
        p.clear();
        fillRect(p, 4, 5, 11, 5, 226, 248, 255);
        fillRect(p, 3, 6, 12, 10, 110, 214, 236);
        return true;
    case 341:
        p.clear();
        // Centred on a whole pixel, so the disc is 7 wide. At x = 5 the sum is 9 plus the row
        // part: y = 7 gives 10 and is drawn, y = 6 gives 13 and is not.
        for (int y = 5; y <= 11; ++y)
            for (int x = 5; x <= 11; ++x)
                if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 13)
                    opaquePx(p, x, y, 200, 54, 108);
        opaquePx(p, 7, 4, 70, 170, 74);
        return true;
    case 343:
        p.clear();
        for (int y = 3; y <= 12; ++y)
            for (int x = 3; x <= 12; ++x) {
                const float dx = static_cast<float>(x) - 7.5f;
                const float dy = static_cast<float>(y) - 7.5f;
                const float q = dx * dx + dy * dy;
                // The two tests are not exclusive: a pixel below 15 is painted red and then pale,
                // which leaves red only from 15 up to 25.
                if (q < 25.0f)
                    opaquePx(p, x, y, 188, 52, 46);
                if (q < 15.0f)
                    opaquePx(p, x, y, 244, 212, 158);
            }
        // Both green pixels have q = 12.5, inside the pale centre, so they must follow the loop.
        opaquePx(p, 8, 4, 46, 150, 92);
        opaquePx(p, 7, 11, 46, 150, 92);
        return true;
    case 312: starJadeStamp(p, kSjFig312, kSjInk312); return true;
    case 313: starJadeStamp(p, kSjFig313, kSjInk313); return true;
    case 342: starJadeStamp(p, kSjFig342, kSjInk342); return true;
    default: return false;
    }
}

} // namespace tevak2
