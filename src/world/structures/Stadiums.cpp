// The two landmark stadiums: the Weed world's mental-health stadium and the
// Scatling world's sunken World Cup stadium. Each is placed from the seed alone
// and computed whole for every chunk it overlaps; the writer keeps the chunk's cells.

#include "world/structures/ScatlingLandmarks.h"
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"
#include "world/structures/Structures.h"

#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cstdlib>

namespace tevak2 {

namespace {

// Builds two stadiums as layers of block writes, where a later write replaces an earlier one in
// the same cell. Each emitter first asks for its site and stops if the world has none, then wraps
// the writer in a pen so that helpers work in offsets from the centre and heights above one floor
// level. The order of the helper calls matters, because later ones carve into or write over
// earlier ones. Sizes and positions must come out the same for every chunk, or the pieces would
// not meet at chunk borders. The character tables are drawn one character to one block.
constexpr const char* kStadiumPicture[9] = {
    "......WWWWW..........", "...WWBBBBBWW..BBB....", ".WBBBBBBBBBBBBBBBB....",
    "BBBBRRRRRRRRRWBBBB...", "BBBRRRRRRRRRRBBBBB...", ".BBBBBBBBBBBBBBBBBB...",
    "..BBB..BBBB..BBBB....", "..BB....BB....BB.....", ".....................",
};

constexpr const char* kStadiumFigure[5] = {"J...J", "JJ.JJ", ".JJJ.", "..J..", ".J.J."};

struct StadiumLetter {
    char ch;
    const char* rows[5];
};

constexpr StadiumLetter kStadiumFont[] = {
    {'Y', {"101", "101", "010", "010", "010"}}, {'O', {"111", "101", "101", "101", "111"}},
    {'U', {"101", "101", "101", "101", "111"}}, {'M', {"101", "111", "111", "101", "101"}},
    {'A', {"010", "101", "111", "101", "101"}}, {'T', {"111", "010", "010", "010", "010"}},
    {'E', {"111", "100", "110", "100", "111"}}, {'R', {"110", "101", "110", "101", "101"}},
};

constexpr const char* kStadiumBanner = "YOU MATTER";

// Mixes in wrapping 32-bit arithmetic, so equal inputs give the same result on every call. The
// return value folds the high half into the low half, so that a modulo on it also depends on the
// high bits; premix receives the value before that fold.
uint32_t stadiumHash(uint32_t seed, uint32_t k, uint32_t salt, uint32_t& premix)
{
    uint32_t m = k ^ ((seed ^ salt) + 0x9E3779B9u);
    m ^= m >> 13;
    m *= 1274126177u;
    premix = m;
    return m ^ (m >> 16);
}

BlockId stadiumPictureBlock(char c)
{
    switch (c) {
    case 'B': return BlockId::BluePlaster;
    case 'W': return BlockId::Wool;
    case 'R': return BlockId::RedPlaster;
    default: return BlockId::Air;
    }
}

// Returns the five row strings of a glyph, or null when the font has no such character, so a
// caller must test the result before indexing it.
const char* const* stadiumLetterRows(char c)
{
    for (const StadiumLetter& l : kStadiumFont)
        if (l.ch == c)
            return l.rows;
    return nullptr;
}

// Writes relative to the stadium centre.
struct StadiumPen {
    // Held by reference, so a pen must not outlive the writer it was made from.
    const StampWriter& w;
    int cx;
    int cz;
    void put(int dx, int y, int dz, BlockId b) const { w.put(cx + dx, y, cz + dz, b); }
};

void bisonFloorAndField(const WorldGen& gen, const StadiumPen& p, int y0)
{
    for (int dz = -32; dz <= 32; ++dz)
        for (int dx = -42; dx <= 42; ++dx) {
            // Leaves out a 4 by 4 block at each corner, from 39 to 42 in x and from 29 to 32 in z.
            if (std::abs(dx) >= 39 && std::abs(dz) >= 29)
                continue;
            // Comparing the remainder with zero also works for negative sums, so the metal
            // diagonals stay eight cells apart across the centre.
            p.put(dx, y0, dz, (dx + dz) % 8 == 0 ? BlockId::SheetMetal : BlockId::StoneBricks);
        }
    // A 5 by 5 grid of support pillars. The outermost stand at 38 and 28, just inside the cut
    // corners, so each has floor above it. With ground at 60 and the floor at 70, a pillar fills
    // 61 to 69; where the ground reaches y0 - 1 there is no gap to fill.
    for (int dx : {-38, -19, 0, 19, 38})
        for (int dz : {-28, -14, 0, 14, 28}) {
            const int h = gen.surfaceHeight(p.cx + dx, p.cz + dz);
            if (h <= y0 - 2)
                for (int y = h + 1; y <= y0 - 1; ++y)
                    p.put(dx, y, dz, BlockId::StoneBricks);
        }
    for (int dz = -15; dz <= 15; ++dz)
        for (int dx = -30; dx <= 30; ++dx) {
            BlockId b = dx <= -26 ? BlockId::RedPlaster : dx >= 26 ? BlockId::BluePlaster : BlockId::WeedGrass;
            const int adz = std::abs(dz);
            // A full line across the field every six cells, with short marks every three cells in
            // the rows 5 and 6 away from the middle.
            if (std::abs(dx) <= 25 && (dx % 6 == 0 || ((adz == 5 || adz == 6) && dx % 3 == 0)))
                b = BlockId::Wool;
            // Tested last so that the outline also wins over the coloured end zones.
            if (adz == 15 || std::abs(dx) == 30)
                b = BlockId::Wool;
            p.put(dx, y0 + 1, dz, b);
        }
    // Laid flat over the field cells just written, so it has to follow them; table rows run along
    // z.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (kStadiumFigure[r][c] == 'J')
                p.put(c - 2, y0 + 1, r - 2, BlockId::JadeCrystal);
}

// Aisles come first, then the coloured bands. Side stands have aisles two cells wide every twelve
// cells of x, end stands every ten cells of z, and corner cells that belong to both get both
// kinds.
BlockId bisonSeatBlock(int dx, int dz, bool side)
{
    const int adx = std::abs(dx);
    const int adz = std::abs(dz);
    if (side && adx % 12 < 2)
        return BlockId::SheetMetal;
    if ((!side || (adx >= 33 && adz <= 24)) && adz % 10 < 2)
        return BlockId::SheetMetal;
    // Division truncates toward zero, so sums from -2 to 2 form one blue band five wide while the
    // others are three wide. A sum of -5 gives -1 and a remainder of -1, which is why the test is
    // for nonzero and not for 1.
    return ((dx + dz) / 3) % 2 != 0 ? BlockId::RedPlaster : BlockId::BluePlaster;
}

void bisonStands(const StadiumPen& p, int y0)
{
    for (int dz = -31; dz <= 31; ++dz)
        for (int dx = -41; dx <= 41; ++dx) {
            const int adx = std::abs(dx);
            const int adz = std::abs(dz);
            const bool side = adz > 17 && adx < 37;
            const bool end = adx >= 33 && adz <= 24;
            // Leaves passages through the stands: seven cells wide on the negative z side and five
            // cells wide at both ends.
            if (!(side || end) || (adx <= 3 && dz < 0) || (adx >= 33 && adz <= 2))
                continue;
            // Each step is two cells deep and one high. At dz = 25, v is 7 and n is 4, so bricks
            // fill y0 + 1 to y0 + 4 and the seat lies at y0 + 5. The deepest side row has v = 13
            // and n = 7, so the cap starts to bind only if the stands grow deeper. Where side and
            // end overlap, the side's slope is used.
            const int v = side ? adz - 18 : adx - 33;
            const int n = std::min(v / 2 + 1, 7);
            for (int y = y0 + 1; y <= y0 + n; ++y)
                p.put(dx, y, dz, BlockId::StoneBricks);
            p.put(dx, y0 + n + 1, dz, bisonSeatBlock(dx, dz, side));
        }
}

void bisonWallsTowersGoals(const StadiumPen& p, int y0)
{
    for (int l = 1; l <= 8; ++l) {
        const BlockId b = l == 1 || l == 8 ? BlockId::SheetMetal : BlockId::StoneBricks;
        for (int dz : {-32, 32})
            for (int dx = -42; dx <= 42; ++dx)
                if (!(dz == -32 && std::abs(dx) <= 4 && l <= 5))
                    p.put(dx, y0 + l, dz, b);
        // Runs only from -31 to 31 because the long walls already own the corner columns.
        for (int dx : {-42, 42})
            for (int dz = -31; dz <= 31; ++dz)
                if (!(std::abs(dz) <= 3 && l <= 4))
                    p.put(dx, y0 + l, dz, b);
    }
    for (int tx : {-39, 39})
        for (int tz : {-29, 29}) {
            for (int y = y0 + 1; y <= y0 + 19; ++y)
                p.put(tx, y, tz, BlockId::SheetMetal);
            // The 3 by 3 light cap replaces the top block of the pole.
            for (int oz = -1; oz <= 1; ++oz)
                for (int ox = -1; ox <= 1; ++ox)
                    p.put(tx + ox, y0 + 19, tz + oz, BlockId::Lumenite);
        }
    for (int gx : {-32, 32}) {
        for (int y = y0 + 2; y <= y0 + 6; ++y)
            p.put(gx, y, 0, BlockId::YellowPlaster);
        for (int dz = -6; dz <= 6; ++dz)
            p.put(gx, y0 + 7, dz, BlockId::YellowPlaster);
        for (int dz : {-6, 6})
            for (int y = y0 + 8; y <= y0 + 12; ++y)
                p.put(gx, y, dz, BlockId::YellowPlaster);
    }
}

void bisonBannerAndBillboard(const StadiumPen& p, int y0)
{
    for (int dx = -22; dx <= 22; ++dx)
        for (int y = y0 + 10; y <= y0 + 18; ++y) {
            const bool edge = y == y0 + 10 || y == y0 + 18 || std::abs(dx) == 22;
            p.put(dx, y, 31, edge ? BlockId::RedPlaster : BlockId::BluePlaster);
        }
    // A letter takes three columns plus a gap and a space takes two. The text therefore starts at
    // -18 and its last letter ends at 18, centred on the panel; a new text needs a new start
    // value.
    int w = -18;
    for (const char* s = kStadiumBanner; *s; ++s) {
        if (*s == ' ') {
            w += 2;
            continue;
        }
        const char* const* rows = stadiumLetterRows(*s);
        for (int r = 0; r < 5 && rows; ++r)
            for (int c = 0; c < 3; ++c)
                if (rows[r][c] == '1') {
                    p.put(w + c, y0 + 16 - r, 32, BlockId::Wool);
                    // Mirrored in x, because a viewer on the field side sees x run the other way.
                    p.put(-(w + c), y0 + 16 - r, 30, BlockId::Wool);
                }
        w += 4;
    }
    for (int dx = -22; dx <= 22; ++dx)
        for (int y = y0 + 10; y <= y0 + 22; ++y) {
            const bool edge = y == y0 + 10 || y == y0 + 22 || std::abs(dx) == 22;
            p.put(dx, y, -31, edge ? BlockId::RedPlaster : BlockId::SheetMetal);
        }
    for (int a = 0; a < 9; ++a)
        for (int c = 0; c < 21 && kStadiumPicture[a][c] != '\0'; ++c) {
            const char g = kStadiumPicture[a][c];
            if (g == '.')
                continue;
            p.put(c - 10, y0 + 20 - a, -30, stadiumPictureBlock(g));
            p.put(10 - c, y0 + 20 - a, -32, stadiumPictureBlock(g));
        }
    // Shares its two planes with the picture and covers the picture's lower rows, so it must be
    // written after it.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (kStadiumFigure[r][c] == 'J') {
                p.put(c - 2, y0 + 14 - r, -30, BlockId::JadeCrystal);
                p.put(2 - c, y0 + 14 - r, -32, BlockId::JadeCrystal);
            }
}

// Must follow the stands: each room is cut out of an end stand, and filling the inside with air
// removes the bricks there. The stadium floor serves as the room's floor.
void bisonQuietRooms(const StadiumPen& p, int y0)
{
    for (int s : {-1, 1}) {
        const int rx = 36 * s;
        for (int y = y0 + 1; y <= y0 + 4; ++y)
            for (int dz = -12; dz <= 12; ++dz)
                for (int dx = rx - 4; dx <= rx + 4; ++dx) {
                    const bool border = dx == rx - 4 || dx == rx + 4 || dz == -12 || dz == 12;
                    p.put(dx, y, dz, border ? BlockId::SheetMetal : BlockId::Air);
                }
        // Multiplying by s puts the doorway in the wall that faces the field in both rooms.
        for (int y = y0 + 1; y <= y0 + 3; ++y)
            for (int dz = -1; dz <= 1; ++dz)
                p.put(rx - 4 * s, y, dz, BlockId::Air);
        for (int dz = -12; dz <= 12; ++dz)
            for (int dx = rx - 4; dx <= rx + 4; ++dx)
                p.put(dx, y0 + 5, dz, BlockId::SheetMetal);
        p.put(rx, y0 + 1, -8, BlockId::Bed);
        p.put(rx, y0 + 1, -5, BlockId::Chair);
        p.put(rx, y0 + 1, 5, BlockId::Bookshelf);
        p.put(rx, y0 + 1, 8, BlockId::Sink);
        p.put(rx, y0 + 2, 8, BlockId::Faucet);
        // The chest goes straight to the writer, so the centre has to be added here by hand.
        p.w.putChest(p.cx + rx, y0 + 1, p.cz + 9 * s);
    }
}

void worldCupBowl(const StadiumPen& p, int ry)
{
    for (int dz = -18; dz <= 18; ++dz)
        for (int dx = -28; dx <= 28; ++dx) {
            const int c = std::abs(dx);
            const int f = std::abs(dz);
            if (c <= 23 && f <= 14) {
                const int d2 = dx * dx + dz * dz;
                // The squared distance band draws the centre circle without roots: (5, 0) gives 25
                // and (5, 3) gives 34, both on the line, while (6, 0) gives 36 and is off it.
                const bool line = c == 23 || f == 14 || dx == 0 || (d2 >= 23 && d2 <= 34);
                p.put(dx, ry, dz, line ? BlockId::Wool : BlockId::ClogTissue);
                continue;
            }
            p.put(dx, ry, dz, BlockId::SepticBrick);
            if (c < 25 && f < 16)
                continue;
            // The larger overshoot decides the height, which makes the steps turn the corners. At
            // c = 27 and f = 10 the ring is 2, so two bricks carry a seat at ry + 3. The cells
            // skipped above are a flat walkway around the pitch.
            const int ring = std::max(c - 25, f - 16);
            for (int k = 1; k <= ring + 1; ++k)
                p.put(dx, ry + k, dz, k == ring + 1 ? BlockId::CornFurniture : BlockId::SepticBrick);
        }
}

} // namespace

bool Structures::bisonStadiumInfo(const WorldGen& gen, int& x, int& z, int& floor)
{
    if (gen.mode() != GenMode::Weed)
        return false;
    uint32_t m = 0;
    const uint32_t f = stadiumHash(gen.seed(), 0x3AC44994u, 0xB1115A11u, m);
    // Takes x from the low bits and z from bits 10 and up. With f = 300000 the remainders are 120
    // and 12, giving x = 1000 and z = -892. The outputs are set only on success.
    const int sx = 880 + static_cast<int>(f % 280u);
    const int sz = -880 - static_cast<int>((f >> 10) % 280u);
    int e = 0;
    for (int ox = -42; ox <= 38; ox += 8)
        for (int oz = -32; oz <= 32; oz += 8)
            e = std::max(e, gen.surfaceHeight(sx + ox, sz + oz));
    x = sx;
    z = sz;
    floor = bisonStadiumFloor(e);
    return true;
}

int Structures::bisonStadiumFloor(int highestSurface)
{
    if (highestSurface < 50)
        return 52;
    // 225 gives 227, and from 226 up the result stays at 228. The billboard's top edge, 22 above
    // the floor, then lies at 250, within the writer's height limit.
    return highestSurface < 226 ? highestSurface + 2 : 228;
}

bool Structures::bisonStadiumLocation(const WorldGen& gen, glm::ivec3& out)
{
    int sx = 0, sz = 0, y0 = 0;
    if (!bisonStadiumInfo(gen, sx, sz, y0))
        return false;
    // The field surface is at y0 + 1, so this is the cell just above its centre.
    out = {sx, y0 + 2, sz};
    return true;
}

void Structures::emitBisonStadium(const WorldGen& gen, const StampWriter& w)
{
    int sx = 0, sz = 0, y0 = 0;
    if (!bisonStadiumInfo(gen, sx, sz, y0))
        return;
    const StadiumPen p{w, sx, sz};
    bisonFloorAndField(gen, p, y0);
    bisonStands(p, y0);
    bisonWallsTowersGoals(p, y0);
    bisonBannerAndBillboard(p, y0);
    bisonQuietRooms(p, y0);
}

void Structures::emitWorldCupStadium(const WorldGen& gen, const StampWriter& w)
{
    glm::ivec3 at;
    if (!worldCupStadiumLocation(gen, at))
        return;
    // The location lies one cell above the pitch.
    const int ry = at.y - 1;
    const StadiumPen p{w, at.x, at.z};
    worldCupBowl(p, ry);
    for (int gx : {-25, 25}) {
        for (int dz : {-5, 5})
            for (int y = ry + 1; y <= ry + 4; ++y)
                p.put(gx, y, dz, BlockId::SewagePipe);
        for (int dz = -4; dz <= 4; ++dz)
            p.put(gx, ry + 4, dz, BlockId::SewagePipe);
    }
    for (int ex : {-29, 29})
        for (int dz = -19; dz <= 19; ++dz)
            for (int y = ry + 1; y <= ry + 6; ++y)
                p.put(ex, y, dz, BlockId::SewagePipe);
    p.put(0, ry + 1, -17, BlockId::SewerPipeTerminal);
    p.put(0, ry + 1, 17, BlockId::PreFlushPedestal);
    // Replaces the seat of the second row at both ends, so it must come after the bowl.
    w.putChest(at.x - 26, ry + 2, at.z);
    w.putChest(at.x + 26, ry + 2, at.z);
    const int s = gen.surfaceHeight(at.x, at.z);
    // The next loop hollows this column again and leaves only its two ends. With ry = 40 and s =
    // 70, pipe is written from 52 to 71 and air from 53 to 70.
    for (int y = ry + 12; y <= s + 1; ++y)
        p.put(0, y, 0, BlockId::SewagePipe);
    for (int y = ry + 13; y <= s; ++y)
        p.put(0, y, 0, BlockId::Air);
    // At 254 the cap lands on 255, the highest cell the writer accepts.
    if (s <= 254)
        p.put(0, s + 1, 0, BlockId::SewerPipeTerminal);
}

} // namespace tevak2
