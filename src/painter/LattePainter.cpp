/*
 * Paints the tiles numbered 875 to 917 and passes higher numbers on to the spawn egg painter.
 * paintLatteTile at the end is the entry: it sorts the number into ranges and calls a painter for
 * that range, which picks the exact tile. Textured tiles draw their noise from a seed made from
 * the tile number, so two tiles built by the same recipe still differ. Block tiles mostly lay a
 * shaded ground and then add lines and dots over it, while several item pictures are stamped from
 * rows of letters. Painting order decides what shows, as later pixels go on top.
 */
#include "painter/ThemedPainters.h"

#include "block/SpawnEggTable.h"

#include "painter/IconPainters.h"
#include "painter/Painter.h"
#include "painter/TileRecipes.h"

#include <cmath>

namespace tevak2 {

namespace {

struct LatteColour {
    int r, g, b;
};

// One distinct seed per tile, shared by all the steps that paint it. Changing the offset redraws
// every noisy tile here.
int latteSeed(int tile)
{
    return tile + 1500;
}

// Places 22 dots on a widening spiral of almost two turns: the angle grows by 0.55 a step and the
// radius from 1.2 to about 5.8. The seed only turns the spiral, through a phase of 0 to 6 radians.
void foamSwirl(Painter& p, int seed, LatteColour c)
{
    const float phase = static_cast<float>(seed % 7);
    for (int k = 0; k < 22; ++k) {
        const float kf = static_cast<float>(k);
        const float angle = std::fma(kf, 0.55f, phase);
        const float radius = std::fma(kf, 0.22f, 1.2f);
        // Adding 24 centres the spiral on 8 and keeps the sum positive before the remainder is
        // taken. With phase 3 the first dot has offsets -1 and 0 and lands on 7, 8. The 0.8 below
        // flattens the spiral vertically.
        const int x = static_cast<int>((std::lround(radius * std::cos(angle)) + 24) % 16);
        const int y = static_cast<int>((std::lround((radius * std::sin(angle)) * 0.8f) + 24) % 16);
        p.px(x, y, c.r, c.g, c.b, 255);
    }
}

// Scatters up to count dots, fewer where two hashes hit the same pixel. Another j gives another
// scatter for the same seed; without it a second call would begin on the very pixels of the first.
void latteSprinkles(Painter& p, int seed, LatteColour c, int count, int j = 0)
{
    for (int k = 0; k < count; ++k) {
        const uint32_t h = mix32(static_cast<uint32_t>(seed + j) * 977u + 131u * static_cast<uint32_t>(k));
        p.px(static_cast<int>(h & 15u), static_cast<int>((h >> 8) & 15u), c.r, c.g, c.b, 255);
    }
}

void paintLatteGateway(Painter& p)
{
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const float xf = static_cast<float>(x) - 7.5f, yf = static_cast<float>(y) - 7.5f;
            // Doubling the angle gives the spiral two arms. The factor must stay a whole number:
            // atan2 jumps by a full turn on the left side, and only whole multiples of that jump
            // vanish in the sine.
            const float a = std::fma(std::atan2(yf, xf), 2.0f, 0.9f * std::hypot(xf, yf));
            // Brings the sine from -1..1 to 0..1, so that red runs from 150 to 250, green from 104
            // to 224 and blue from 70 to 200.
            const float s = std::fma(std::sin(a), 0.5f, 0.5f);
            p.px(x, y, static_cast<int>(std::fma(s, 100.0f, 150.0f)), static_cast<int>(std::fma(s, 120.0f, 104.0f)),
                 static_cast<int>(std::fma(s, 130.0f, 70.0f)), 190);
        }
    }
}

struct LatteFoamRecipe {
    LatteColour base, sprinkle;
    int count;
};

// Indexed by tile - 876, so the order is that of tiles 876 to 886; inserting an entry in the
// middle would recolour the tiles after it.
constexpr LatteFoamRecipe kLatteFoams[11] = {
    {{246, 239, 228}, {226, 206, 186}, 5},  {{244, 180, 204}, {214, 70, 96}, 10}, {{196, 170, 222}, {160, 128, 196}, 6},
    {{140, 86, 144}, {70, 30, 86}, 9},      {{240, 152, 92}, {136, 76, 38}, 12},  {{246, 222, 122}, {214, 154, 40}, 7},
    {{128, 190, 108}, {96, 152, 76}, 6},    {{178, 230, 196}, {86, 54, 34}, 9},   {{156, 192, 128}, {214, 196, 150}, 8},
    {{152, 188, 240}, {66, 76, 168}, 10},   {{226, 92, 112}, {252, 232, 236}, 6},
};

// Needs a tile from 876 to 886, as the table index is not checked here. The swirl is the base
// colour slightly lightened, and the sprinkles come last so that they stay visible over it.
void paintLatteFoam(Painter& p, int tile)
{
    const int seed = latteSeed(tile);
    const LatteFoamRecipe& f = kLatteFoams[tile - 876];
    fillShaded(p, f.base.r, f.base.g, f.base.b, seed, 0.16f, 5, 3);
    foamSwirl(p, seed, {f.base.r + 18, f.base.g + 18, f.base.b + 16});
    latteSprinkles(p, seed, f.sprinkle, f.count);
}

void paintLatteEspressoVeins(Painter& p)
{
    for (int x = 0; x < 16; ++x) {
        // The wave stays within -2..2, which keeps the two veins in rows 3 to 7 and 10 to 14,
        // inside the tile and apart. At x = 2 it is 2, giving rows 7 and 14.
        const int v = static_cast<int>(std::lround(2.0f * std::sin(static_cast<float>(x) * 0.7f)));
        p.px(x, v + 5, 186, 136, 88, 255);
        p.px(x, v + 12, 150, 104, 64, 255);
    }
}

void paintLatteDampStains(Painter& p, int seed)
{
    for (uint32_t k = 0; k < 2; ++k) {
        const uint32_t h = mix32(static_cast<uint32_t>(seed) * 31u + k);
        const int cx = static_cast<int>(h & 15u), cy = static_cast<int>((h >> 8) & 15u);
        // Stains near an edge continue on the opposite one, so the tile repeats without a cut. A
        // centre at x = 0 reaches -2, which becomes 14.
        const auto stain = [&p](int x, int y) { p.px((x + 16) % 16, (y + 16) % 16, 140, 124, 82, 255); };
        stain(cx, cy - 2);
        for (int y = cy - 1; y <= cy + 1; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x)
                stain(x, y);
        stain(cx, cy + 2);
    }
}

// Returns false, with nothing painted, for a tile it has no case for. In the range 887 to 898
// those are 891, 894, 895 and 897, which the caller then gives to paintLatteLiminalTile.
bool paintLatteShadedTile(Painter& p, int tile)
{
    const int seed = latteSeed(tile);
    switch (tile) {
    case 887:
        fillShaded(p, 104, 68, 44, seed, 0.3f, 5, 8);
        latteSprinkles(p, seed, {62, 38, 24}, 14);
        // The last argument moves these six dots; with the same scatter they would cover the first
        // six of the fourteen above.
        latteSprinkles(p, seed, {150, 110, 76}, 6, 1);
        return true;
    case 888:
        fillShaded(p, 72, 47, 35, seed, 0.22f, 5, 4);
        paintLatteEspressoVeins(p);
        return true;
    case 889:
        fillShaded(p, 214, 160, 96, seed, 0.18f, 5, 9);
        latteSprinkles(p, seed, {236, 196, 128}, 8);
        return true;
    case 890:
        fillShaded(p, 222, 186, 130, seed, 0.14f, 5, 6);
        fillRect(p, 0, 0, 0, 15, 170, 120, 70);
        fillRect(p, 15, 0, 15, 15, 170, 120, 70);
        // The sprinkles follow the two side strips and may land on them.
        latteSprinkles(p, seed, {246, 226, 186}, 10);
        latteSprinkles(p, seed, {150, 100, 60}, 5, 3);
        return true;
    case 892:
        fillShaded(p, 212, 198, 114, seed, 0.06f, 4, 3);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (((x + y / 2) & 7) == 0 || ((x - y / 2 + 16) & 7) == 4)
                    p.px(x, y, 194, 178, 96, 255);
        return true;
    case 893:
        fillShaded(p, 176, 158, 108, seed, 0.2f, 5, 9);
        paintLatteDampStains(p, seed);
        return true;
    case 896:
        fillShaded(p, 70, 40, 34, seed, 0.2f, 5, 4);
        fillRect(p, 0, 0, 15, 0, 186, 150, 70);
        fillRect(p, 0, 15, 15, 15, 186, 150, 70);
        fillRect(p, 0, 8, 15, 8, 54, 30, 26);
        return true;
    case 898:
        fillShaded(p, 92, 82, 114, seed, 0.14f, 5, 3);
        fillRect(p, 0, 0, 15, 0, 40, 34, 52);
        fillRect(p, 0, 15, 15, 15, 40, 34, 52);
        fillRect(p, 0, 0, 0, 15, 40, 34, 52);
        fillRect(p, 15, 0, 15, 15, 40, 34, 52);
        fillRect(p, 6, 4, 9, 7, 246, 160, 226);
        fillRect(p, 7, 8, 8, 12, 20, 16, 26);
        // The glint lies inside the pink block and has to be painted after it.
        p.px(7, 5, 255, 236, 250, 255);
        return true;
    default:
        return false;
    }
}

void paintLatteMatchaLeaves(Painter& p, int seed)
{
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint32_t h = mix32(static_cast<uint32_t>(seed + 233 * y + 71 * x));
            // About one pixel in seven becomes a hole. It is written with alpha 0 because nothing
            // on the way to this painter clears the layer.
            if (h % 7u == 0) {
                p.px(x, y, 0, 0, 0, 0);
                continue;
            }
            const int v = static_cast<int>(h % 30u);
            p.px(x, y, 89 + v, 153 + v, 71 + v, 255);
        }
    }
    // These dots come after the leaves and can fill a hole.
    latteSprinkles(p, seed, {246, 238, 224}, 4);
}

void paintLatteLiminalTile(Painter& p, int tile)
{
    const int seed = latteSeed(tile);
    switch (tile) {
    case 891:
        paintLatteMatchaLeaves(p, seed);
        break;
    case 894:
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The border is tested first, so the bright bands in rows 4, 5, 10 and 11 stop one
                // pixel short of each side.
                if (x == 0 || x == 15 || y == 0 || y == 15)
                    p.px(x, y, 196, 194, 182, 255);
                else if (y == 4 || y == 5 || y == 10 || y == 11)
                    p.px(x, y, 255, 255, 246, 255);
                else
                    p.px(x, y, 238, 240, 228, 255);
            }
        }
        break;
    case 895:
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int v = static_cast<int>(cellHash(x, y, seed) % 9u);
                // Grout lies on every fourth row and column starting at 0, leaving squares of
                // three by three pixels. As 16 is a multiple of 4, the grid runs on evenly into
                // the next tile.
                if (x % 4 == 0 || y % 4 == 0)
                    p.px(x, y, 166 + v, 192 + v, 202 + v, 255);
                else
                    p.px(x, y, 230 + v, 238 + v, 242 + v, 255);
            }
        }
        break;
    default: // 897, the cage
        p.clear();
        for (int y = 0; y < 16; ++y) {
            const bool bar = y == 0 || y == 7 || y == 15;
            for (int x = 0; x < 16; ++x) {
                // The lit bars at x = 1, 6 and 11 are tested before the crossbars and so run
                // unbroken from top to bottom. The darker column to the right of each shades it,
                // and what is left stays transparent from the clear.
                if (x % 5 == 1)
                    p.px(x, y, 80, 72, 104, 255);
                else if (bar || x % 5 == 2)
                    p.px(x, y, 54, 46, 78, 255);
            }
        }
        break;
    }
}

void paintLatteChamberPanel(Painter& p, int seed)
{
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int v = static_cast<int>(cellHash(x, y, seed) % 7u);
            // The seams lie on the first and the middle line of each axis, making four panels of
            // seven by seven. With none on the last line, adjoining tiles share a single seam.
            if (x == 0 || x == 8 || y == 0 || y == 8)
                p.px(x, y, 193 + v, 197 + v, 203 + v, 255);
            else
                p.px(x, y, 233 + v, 235 + v, 238 + v, 255);
        }
    }
}

void paintLatteChamberMetal(Painter& p, int seed)
{
    fillShaded(p, 58, 60, 66, seed, 0.1f, 4, 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x + y) % 4 == 0 && ((x >> 2) & 1) == ((y >> 2) & 1))
                p.px(x, y, 76, 78, 86, 255);
    fillRect(p, 0, 0, 15, 0, 40, 42, 46);
    fillRect(p, 0, 0, 0, 15, 40, 42, 46);
}

float latteCentreDistance(int x, int y)
{
    return std::hypot(static_cast<float>(x) - 7.5f, static_cast<float>(y) - 7.5f);
}

void paintLatteChamberDoor(Painter& p, int seed)
{
    fillShaded(p, 152, 156, 162, seed, 0.06f, 4, 3);
    fillRect(p, 7, 0, 7, 15, 70, 72, 78);
    fillRect(p, 8, 0, 8, 15, 96, 98, 104);
    for (int x = 0; x < 16; ++x) {
        // The two middle columns are left out so that the stripes do not cross the gap between the
        // door halves.
        if (x == 7 || x == 8)
            continue;
        // Four rows of two-pixel dashes, each moved one pixel left of the row above, read as
        // slanted stripes. The pattern repeats every four columns and so meets itself at the
        // tile's sides.
        const int m = x % 4;
        if (m == 2 || m == 3)
            p.px(x, 6, 236, 150, 30, 255);
        if (m == 1 || m == 2)
            p.px(x, 7, 236, 150, 30, 255);
        if (m == 0 || m == 1)
            p.px(x, 8, 236, 150, 30, 255);
        if (m == 3 || m == 0)
            p.px(x, 9, 236, 150, 30, 255);
    }
}

void paintLatteChamberSign(Painter& p)
{
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const float xf = static_cast<float>(x) - 7.5f, yf = static_cast<float>(y) - 7.5f;
            const float r = std::hypot(xf, yf);
            // Draws a ring cut into eight segments: the remainder measures the angle within an
            // eighth of a turn, and its first 0.18 radians stay light as a gap. The added 21.99115
            // is 28 of those eighths, so it makes the angle positive for fmod without moving the
            // gaps.
            const bool dark = r > 3.0f && r < 6.5f && std::fmod(std::atan2(yf, xf) + 21.99115f, 0.785398f) > 0.18f;
            if (dark)
                p.px(x, y, 30, 30, 34, 255);
            else
                p.px(x, y, 240, 242, 244, 255);
        }
    }
}

void paintLatteChamberTile(Painter& p, int tile)
{
    const int seed = latteSeed(tile);
    switch (tile) {
    case 899:
        paintLatteChamberPanel(p, seed);
        break;
    case 900:
        paintLatteChamberMetal(p, seed);
        break;
    case 901:
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const float d = latteCentreDistance(x, y);
                // At 7.6 the red disc just touches the tile's sides, where the middle pixels are
                // about 7.52 away, and the corners turn grey.
                if (d > 7.6f)
                    p.px(x, y, 120, 124, 130, 255);
                else if (d < 3.0f)
                    p.px(x, y, 238, 72, 66, 255);
                else
                    p.px(x, y, 206, 36, 36, 255);
            }
        }
        break;
    case 902:
        paintLatteChamberDoor(p, seed);
        break;
    case 903:
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (static_cast<int>(latteCentreDistance(x, y)) % 3 == 0)
                    p.px(x, y, 190, 228, 244, 255);
                else
                    p.px(x, y, 150, 208, 244, 255);
        break;
    case 904:
        fillShaded(p, 226, 228, 232, seed, 0.06f, 4, 3);
        fillRect(p, 2, 0, 2, 15, 180, 184, 190);
        fillRect(p, 13, 0, 13, 15, 180, 184, 190);
        fillRect(p, 3, 3, 12, 3, 90, 170, 240);
        break;
    default: // 905
        paintLatteChamberSign(p);
        break;
    }
}

struct LatteGelRecipe {
    LatteColour colour;
    int alpha;
};

// Propulsion, repulsion, conversion, adhesion, lubricant.
constexpr LatteGelRecipe kLatteGels[5] = {
    {{255, 136, 20}, 236}, {{38, 140, 255}, 236}, {{236, 238, 240}, 240}, {{150, 70, 204}, 236}, {{222, 236, 156}, 170},
};

// One colour of a fixed item picture.
struct LatteInk {
    char symbol;
    int r, g, b, a;
};

// Rows y0..y1 all show the same 16 pixels.
struct LatteRow {
    // Both rows are included, so a one-row band has y0 equal to y1.
    int y0, y1;
    const char* pixels;
};

// The array sizes are deduced from the arguments, so tables can grow without a count to update.
// Each pixels string must hold 16 characters. A symbol without an ink, such as '.', stays
// transparent, as do rows no band covers.
template <int R, int I>
void stampLattePicture(Painter& p, const LatteRow (&rows)[R], const LatteInk (&inks)[I])
{
    p.clear();
    for (const LatteRow& row : rows)
        for (int y = row.y0; y <= row.y1; ++y)
            for (int x = 0; x < 16; ++x)
                for (const LatteInk& ink : inks)
                    if (ink.symbol == row.pixels[x])
                        p.px(x, y, ink.r, ink.g, ink.b, ink.a);
}

// Inks 'a' to 'e' repeat the five colours of kLatteGels in the same order, fully opaque. A gel
// recoloured there needs the same change here to keep matching.
void paintLatteDispersalGun(Painter& p)
{
    constexpr LatteRow kRows[] = {
        {2, 5, "......abcde....."}, {6, 6, "..fffffffffff..."}, {7, 8, "..ffffffffffgggg"},
        {9, 9, "..ffhhfffffff..."}, {10, 10, "..iiiiiiiiiii..."}, {11, 13, "....hh.........."},
    };
    constexpr LatteInk kInks[] = {
        {'a', 255, 136, 20, 255},  {'b', 38, 140, 255, 255},  {'c', 236, 238, 240, 255},
        {'d', 150, 70, 204, 255},  {'e', 222, 236, 156, 255}, {'f', 210, 214, 220, 255},
        {'g', 120, 124, 130, 255}, {'h', 70, 72, 78, 255},    {'i', 140, 144, 150, 255},
    };
    stampLattePicture(p, kRows, kInks);
}

void paintLatteLye(Painter& p)
{
    constexpr LatteRow kRows[] = {
        {2, 3, "......aaaa......"},  {4, 7, "....bbbbbbbb...."},  {8, 8, "....bccccccb...."},
        {9, 9, "....bccdcccb...."},  {10, 10, "....bccddccb...."}, {11, 11, "....bccccccb...."},
        {12, 14, "....bbbbbbbb...."},
    };
    constexpr LatteInk kInks[] = {
        {'a', 90, 90, 96, 255}, {'b', 200, 220, 230, 220}, {'c', 246, 196, 40, 255}, {'d', 20, 20, 20, 255}};
    stampLattePicture(p, kRows, kInks);
}

void paintLatteLubricant(Painter& p)
{
    constexpr LatteRow kRows[] = {
        {2, 4, ".......aa......."}, {5, 5, "....bbbbbbbb...."},  {6, 6, "....bcbbbbbb...."},
        {7, 7, "....bbbbbbbb...."}, {8, 11, "....bddddddb...."}, {12, 14, "....bbbbbbbb...."},
    };
    // The bottle takes the colour of the last entry in kLatteGels with an alpha of its own.
    constexpr LatteInk kInks[] = {
        {'a', 230, 230, 236, 255}, {'b', 222, 236, 156, 200}, {'c', 255, 255, 240, 255}, {'d', 70, 160, 120, 255}};
    stampLattePicture(p, kRows, kInks);
}

void paintLatteCup(Painter& p)
{
    // No band covers row 4, which leaves a clear gap between the faint steam and the cup.
    constexpr LatteRow kRows[] = {
        {2, 2, ".....a...a......"}, {3, 3, ".......a........"},  {5, 5, "...bcccdcccb...."},
        {6, 6, "...beededeeb...."}, {7, 10, "...bbbbbbbbbff.."}, {11, 13, "...bbbbbbbbb...."},
    };
    constexpr LatteInk kInks[] = {
        {'a', 230, 230, 236, 160}, {'b', 246, 244, 236, 255}, {'c', 170, 116, 70, 255},
        {'d', 250, 240, 226, 255}, {'e', 200, 150, 100, 255}, {'f', 236, 234, 226, 255},
    };
    stampLattePicture(p, kRows, kInks);
}

void paintLatteTestCube(Painter& p)
{
    // The picture is the same upside down: rows 2 to 4 and 11 to 13 hold the light three-by-three
    // corners, with the blue centre between them.
    constexpr LatteRow kRows[] = {
        {2, 4, "..aaabbbbbbaaa.."}, {5, 5, "..bbbbbccbbbbb.."},   {6, 6, "..bbbbccccbbbb.."},
        {7, 8, "..bbbccccccbbb.."}, {9, 9, "..bbbbccccbbbb.."},   {10, 10, "..bbbbbccbbbbb.."},
        {11, 13, "..aaabbbbbbaaa.."},
    };
    constexpr LatteInk kInks[] = {{'a', 196, 200, 206, 255}, {'b', 130, 134, 142, 255}, {'c', 120, 196, 250, 255}};
    stampLattePicture(p, kRows, kInks);
}

void paintLattePigFat(Painter& p, int seed)
{
    p.clear();
    for (int y = 4; y <= 12; ++y) {
        for (int x = 3; x <= 12; ++x) {
            const float ox = (static_cast<float>(x) - 7.5f) / 5.0f;
            const float oy = (static_cast<float>(y) - 8.5f) / 4.2f;
            if (std::fma(ox, ox, oy * oy) > 1.0f)
                continue;
            // The noise is 0..16, so the brightest red is 238 + 16 = 254 and no channel passes
            // 255.
            const int v = static_cast<int>(cellHash(x, y, seed) % 17u);
            p.px(x, y, 238 + v, 214 + v, 206 + v, 255);
        }
    }
    p.px(6, 6, 255, 255, 255, 255);
    p.px(7, 6, 255, 250, 248, 255);
}

void paintLatteSoap(Painter& p, int seed)
{
    p.clear();
    for (int y = 7; y <= 12; ++y) {
        for (int x = 2; x <= 13; ++x) {
            const int v = static_cast<int>(cellHash(x, y, seed) % 13u);
            p.px(x, y, 240 + v, 164 + v, 200 + v, 255);
        }
    }
    // The light edge stops one pixel short of both ends, which makes the bar's corners look
    // rounded.
    fillRect(p, 3, 7, 12, 7, 255, 214, 236);
    // Each bubble is three pixels: the given one, its right neighbour and the one below. The
    // lowest reaches y = 5, clear of the bar that starts at y = 7.
    constexpr int kBubbles[4][2] = {{4, 3}, {10, 3}, {7, 4}, {13, 4}};
    for (const auto& b : kBubbles) {
        p.px(b[0], b[1], 230, 246, 255, 220);
        p.px(b[0] + 1, b[1], 255, 255, 255, 200);
        p.px(b[0], b[1] + 1, 180, 220, 250, 200);
    }
}

// Only the fat and the soap use the seed; the other pictures are fixed.
void paintLatteItemTile(Painter& p, int tile)
{
    const int seed = latteSeed(tile);
    switch (tile) {
    case 911:
        paintLatteDispersalGun(p);
        break;
    case 912:
        paintLattePigFat(p, seed);
        break;
    case 913:
        paintLatteLye(p);
        break;
    case 914:
        paintLatteSoap(p, seed);
        break;
    case 915:
        paintLatteLubricant(p);
        break;
    case 916:
        paintLatteCup(p);
        break;
    default: // 917
        paintLatteTestCube(p);
        break;
    }
}

} // namespace

// The order of the tests matters, since each branch relies on the earlier ones to have taken the
// numbers outside its range. Tiles from 918 up leave early, so the last branch sees just 911 to
// 917, and the two table lookups stay within their arrays.
void paintLatteTile(Painter& p, int tile)
{
    if (tile < 875) {
        missingTexture(p);
    } else if (tile >= 918) {
        // A negative row means the number belongs to no egg, and the tile gets the missing
        // texture.
        const int row = spawnEggRowOfIcon(tile);
        if (row >= 0)
            spawnEggIcon(p, row);
        else
            missingTexture(p);
    } else if (tile == 875) {
        paintLatteGateway(p);
    } else if (tile <= 886) {
        paintLatteFoam(p, tile);
    } else if (tile <= 898) {
        if (!paintLatteShadedTile(p, tile))
            paintLatteLiminalTile(p, tile);
    } else if (tile <= 905) {
        paintLatteChamberTile(p, tile);
    } else if (tile <= 910) {
        const LatteGelRecipe& gel = kLatteGels[tile - 906];
        gelCoat(p, gel.colour.r, gel.colour.g, gel.colour.b, gel.alpha, latteSeed(tile));
    } else {
        paintLatteItemTile(p, tile);
    }
}

} // namespace tevak2
