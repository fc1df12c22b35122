/*
 * Builds 16 x 16 machine textures by laying opaque rectangles and pixels over one another, so
 * later steps replace earlier ones. paintWorkshopTile finds the machine that owns a tile and hands
 * its number and display kind to paintMachine, which lays the casing and then adds either a window
 * with a display or louvres. The badge table serves both routes: a front gets the pixel pattern
 * stamped on it, while the other faces take just the accent colour as a tint. Nothing is
 * remembered between calls and the noise seeds are fixed, so a tile comes out the same on every
 * repaint.
 */
#include "painter/MachineFaces.h"

#include "painter/Painter.h"
#include "painter/ThemedPainters.h"
#include "painter/TileRecipes.h"

#include <algorithm>
#include <cstdint>

namespace tevak2 {

namespace {

struct MachineBadge {
    int tile;
    int r, g, b;
    const char* rows;
};

// The search takes the first entry with a matching number, so a second entry for the same tile
// would have no effect. The numbers have to follow tileIndex(): a tile whose index changes loses
// its badge or picks up another one.
constexpr MachineBadge kMachineBadges[] = {
    {308, 200, 205, 215, ".AAAAAA....ABBBBA....AABBAA.....AAAA.C.........C.........C........CCC......AAAAA.....ACCCA.....AAAAA"},
    {338, 196, 168, 230, "..AAAAAA...A......A..A.BBBB.A..A.BCCB.A..A.BCCB.A..A.BBBB.A..A......A..AAAAAAAA..A.A..A.A..........."},
    {472, 120, 214, 170, "...BBBB.......AA........AA.......AAAA.....AAAAAA....AACCCCAA..ACCCCCCA..ACCCCCCA...AAAAAA..........."},
    {543, 240, 90, 50, "....A........AA..A.....AAA.AA...AABAAAA...ABBBAAA..AABBBBAA..AABBBBAA...AABBAA.....AAAA....CCCCCCCC."},
    {605, 222, 170, 80, "....AA........AA.......A..A......ABBA.....A....A....ABBBBA...A......A..ABBBBBBA.A........ACCCCCCCCCC"},
    {608, 232, 120, 60, "....AA.......AAAA......AAAA.....AAAAAA....AABAAA...AABBAAAA..AABAAAAA...AAAAAA.....AAAA...CC.CC.CC.C"},
    {611, 250, 220, 90, ".....AA.......AA.......AAAAA.......AA.......AA.......AA.................CCCCCC...CBCCCCCC.CCCCCCCCCC"},
    {682, 104, 185, 220, "...AA........ABA......ABBBA....ABBBBBA...ABBBBBA....AAAAA..............CCCCCCCC...C.C.C.C..........."},
    {684, 189, 145, 92, "...AAA......AAAAA....AAAAAAA.....CC........CCAAAA....CC..BA....CC..BA........BA.......BBB........B.."},
    {686, 215, 170, 99, ".AAAAAAAA...A....A.....A..A.......AA........CC......CCCCCC....C....C....CCCCCC.............BBBBBBBB."},
    {688, 211, 155, 208, "...BBBB....AAAAAAAA..A.AAAA.A..AA.AA.AA..AAA..AAA..AAA..AAA..AA.AA.AA..A.AAAA.A..AAAAAAAA....BBBB..."},
    {690, 132, 197, 227, ".AAAAAAAA..AB....BA..A.B..B.A..A..BB..A..A..BB..A..A.B..B.A..AB....BA..AAAAAAAA...CC..CC............"},
    {692, 204, 153, 90, "....BB........BB.....AAA.B.AAA..A.BB.A......BB.....CC.BB.CC...CCBBCC......BB.......B..B.....B....B.."},
    {694, 244, 163, 76, ".....A........AA......A.ABA.....AAABAA...AAABBBAA..AAABBBAA...AABBBA.....AAAA....CCCCCCCC..........."},
    {696, 161, 184, 199, "...CCCC.....AAAAAA...AA....AA..A.A..A.A..A..AA..A..A..AA..A..A.A..A.A..AA....AA...AAAAAA.....CCCC..."},
    {698, 130, 201, 108, "....AA......AAAAAA...AABAABAA..AAAAAAAB...AAAAAA......CC........CC.......CCCC....BBBBBBBB..........."},
    {700, 185, 162, 239, "....BB.......BAAB.....BAAAAB....BAACAB....BAACAB....BAACAB.....BAAB.......BB.....CCCCCCCC..........."},
    {702, 237, 193, 143, ".AA....AA..ABA..ABA..AAAAAAAA..ABBAABBA..ABBAABBA..AAA..AAA...AABBAA.....AAAA.....CC..CC...CCC..CCC."},
    {704, 113, 197, 239, "....BB.......BBBB.....BBBBBB......BB........BB................AAAAAA....A.CC.A....A.CC.A....AAAAAA.."},
    {707, 119, 213, 185, ".BB....BB..BB....BB...A....A.....AAAA......ACCA......ACCA......AAAA.....A....A...BB....BB..BB....BB."},
    {709, 237, 184, 73, ".AAAAAAAA..A..BB..A..A.BB...A..A.BBBB.A..A...BB.A..A..BB..A..AAAAAAAA..CCCCCCCC...C....C............"},
    {711, 118, 203, 177, "..B.B.B....AAAAAAAA..A......AB.A.CCCC.A.BA.C..C.AB.A.CCCC.A.BA......AB.AAAAAAAA...B.B.B............."},
    {713, 230, 163, 110, "..BBBBBB...BAAAAAAB..BA.BB.AB..BA.BB.AB..BAAAAAAB...BBBBBB.......A.........AAAA.........A....AAAAAA."},
    {715, 238, 120, 79, "..A....A...AAA..AAA..ABA..ABA..ABA..ABA...A....A...CCCCCCCC..C.B..B.C..CCCCCCCC...C....C............"},
    {717, 113, 201, 220, "...AAA......AABAA....AABBBAA....AABAA......AAA........C......BBBCBBB...B.....B...BBBBBBB............"},
    {719, 210, 171, 121, ".BBB..BBB..B.AAAA.B..BBB..BBB.....AA........AA.....BBBBBBBB..B..CC..B..B..CC..B..BBBBBBBB..........."},
    {721, 217, 143, 169, "...BBBB.....AAAAAA...AA.A.AAA..A.AAA.AA..AA.AAA.A..A.A.AAAA..AAA.A.AA...AAAAAA.....BBBB............."},
    {723, 215, 163, 199, "..AAA......AABAA.....AAAAA......AAA..........CC.......C..C........AAA......AABA......AAAA.......AAA."},
    {725, 165, 198, 209, "...CCCC......CCCC......AAAA.....ABBBBA.....ABBA.....ABBBBA.....ABBA.......AA........BB.....CCC..CCC."},
    {727, 183, 211, 105, ".AA...BB...AA...BB....A...B......A.B........C.......CCCCCC....CAABBC....CBBAAC....CCCCCC............"},
    {729, 162, 222, 240, "....AA......A.ABA.....ABBBBA...AABBBBAA..ABBBBBBA...ABBBBA.....AAAA....CC....CC...CCCCCC............"},
    {731, 174, 142, 224, "..AAAAAA...AABBBBAA..AB....BA..AB....BA..AB.CC.BA..AB.CC.BA..AB....BA..AB....BA..AB....BA..AAAAAAAA."},
    {745, 237, 142, 159, "..AA..AA...ABBAABBA..ABBBBBBA..ABBBBBBA...ABBBBA.....ABBA.......AA.....CC....CC...CCCCCC............"},
    {747, 135, 183, 237, "...AAAAAA...AB...BA..AAAAAA.A..A....ABA..A....A.A..A....A.A..A....AA...AAAAAA.....CC..CC............"},
    {749, 239, 160, 100, ".AA...BB...AA...BB....A...B.....A...B......CCC......CCCCCC...CCCCCCCC...CCCCCC.....CCCC............."},
    {751, 120, 206, 214, ".A.A.A.A...ABABABA...A.A.A.A...ABABABA...A.A.A.A...ABABABA...A.A.A.A...CCCCCCC.....C.C.............."},
    {753, 242, 218, 116, "....BBB......ABB.......AB.......ABBBB.....AAAAAB.......AB.......AB.......AB........B................"},
    {757, 136, 209, 177, "....AA.......ABBA.......AA.....CC....CC.CBBCAACBBC.CC....CC.....AA.......ABBA.......AA.............."},
    {759, 112, 211, 180, "..AAAAAA...AA....AA..A..BB..A..A..BB..A..A.BBBB.A..A..BB..A..A......A..A.CCCC.A..AACCCCAA..........."},
    {761, 195, 161, 227, ".BB.........BAA........ABAA.......ABAAA.CCCCABBAAA....ABAAA....ABAA.....BAA......BB................."},
};
// Counts entries only, so it must change with the table; the length of each pattern is not
// covered.
static_assert(sizeof(kMachineBadges) / sizeof(kMachineBadges[0]) == 40);

// The eight workshop machines; the index is the machine number.
struct WorkshopMachine {
    // Any of these three tiles leads to the same machine, but the badge is looked up by the front
    // alone.
    Tile front, side, top;
    // Selects a case in paintMachineDisplay.
    int32_t display;
};

// The position in this list sets both the casing shade and the noise seed, so moving a row changes
// how a machine looks. A new row also needs the loop bound of 8 in paintWorkshopTile raised.
constexpr WorkshopMachine machines[] = {
    {Tile::FurnaceFront, Tile::FurnaceSide, Tile::FurnaceTop, 0},
    {Tile::MetalFoundryFront, Tile::MetalFoundrySide, Tile::MetalFoundryTop, 0},
    {Tile::MarbleFurnaceFront, Tile::MarbleFurnaceSide, Tile::MarbleFurnaceTop, 0},
    {Tile::DistillerFront, Tile::DistillerSide, Tile::DistillerTop, 1},
    {Tile::CombustionChamberFront, Tile::CombustionChamberSide, Tile::CombustionChamberTop, 0},
    {Tile::OilDerrickFront, Tile::OilDerrickSide, Tile::OilDerrickTop, 5},
    {Tile::RefineryFront, Tile::RefinerySide, Tile::RefineryTop, 1},
    {Tile::ElectricSmelterFront, Tile::ElectricSmelterSide, Tile::ElectricSmelterTop, 0},
};

// Covers the whole layer, so it has to run before anything else is drawn on the face.
void paintMachineCasing(Painter& p, int machine)
{
    // Five base shades repeat, so machines 0 and 5 share 67, 82, 94 while machine 7 gets k = 2 and
    // 73, 86, 100. The seed uses the full number, which keeps the grain of machines 0 and 5
    // different.
    const int k = machine % 5;
    p.fillNoise(67 + 3 * k, 82 + 2 * k, 94 + 3 * k, 2, 3350 + machine);
    // The light top and left edges and the dark bottom and right edges meet at the corners, where
    // the last write wins. At i = 15 the light edges overwrite (15, 0) and (0, 15), which were
    // painted dark at i = 0, so those two corners stay light.
    for (int i = 0; i < 16; ++i) {
        p.px(i, 0, 179, 197, 200, 255);
        p.px(0, i, 149, 172, 181, 255);
        p.px(i, 15, 20, 30, 41, 255);
        p.px(15, i, 27, 40, 52, 255);
    }
    constexpr int kRivets[4][2] = {{1, 1}, {14, 1}, {1, 14}, {14, 14}};
    // Each rivet has a dark pixel below it. For the lower pair that shadow falls on y = 15 and
    // replaces part of the bottom edge, so the rivets must follow the bevel.
    for (const auto& rv : kRivets) {
        p.px(rv[0], rv[1], 211, 216, 194, 255);
        p.px(rv[0], rv[1] + 1, 37, 44, 48, 255);
    }
}

// Draws inside the dark window that paintMachine has just filled; pixels a case leaves alone show
// that window. The machine number matters only to the default case.
void paintMachineDisplay(Painter& p, int display, int machine)
{
    switch (display) {
    case 0: // firebox
        fillRect(p, 4, 4, 11, 10, 76, 46, 39);
        fillRect(p, 5, 5, 10, 9, 216, 112, 47);
        fillRect(p, 6, 5, 9, 7, 248, 191, 93);
        // The bars go on last so that they cross in front of the nested flame rectangles.
        for (int x : {4, 7, 10})
            fillRect(p, x, 4, x, 10, 34, 38, 42);
        break;
    case 1: // tank, gauge and dial
        fillRect(p, 4, 4, 8, 10, 118, 188, 182);
        fillRect(p, 5, 4, 5, 10, 207, 239, 217);
        fillRect(p, 5, 8, 7, 10, 54, 129, 144);
        fillRect(p, 10, 6, 11, 10, 128, 147, 156);
        fillRect(p, 9, 3, 12, 5, 222, 216, 181);
        p.px(11, 3, 38, 48, 58, 255);
        p.px(10, 4, 38, 48, 58, 255);
        break;
    case 2: // three cells
        for (int x0 : {4, 7, 10}) {
            fillRect(p, x0, 4, x0 + 1, 10, 98, 180, 166);
            fillRect(p, x0, 3, x0 + 1, 3, 220, 185, 100);
        }
        // Drawn after the cells so that the dark line links all three across row 7.
        fillRect(p, 5, 7, 10, 7, 26, 62, 75);
        break;
    case 3: // growth chamber
        fillRect(p, 4, 4, 11, 10, 39, 92, 105);
        fillRect(p, 4, 4, 4, 9, 149, 218, 216);
        fillRect(p, 5, 10, 10, 10, 102, 76, 48);
        fillRect(p, 7, 6, 8, 9, 106, 192, 122);
        fillRect(p, 6, 5, 9, 6, 161, 224, 154);
        p.px(10, 4, 221, 241, 215, 255);
        break;
    case 5: // fan
        for (int y = 4; y <= 10; ++y) {
            for (int x = 4; x <= 12; ++x) {
                // Squared distance from (8, 7) avoids a square root. Up to 6 is the dark disc, 7
                // to 12 the pale ring, and anything beyond stays window: (8, 4) gives 9 and lands
                // in the ring, (5, 5) gives 13 and is skipped.
                const int d = (x - 8) * (x - 8) + (y - 7) * (y - 7);
                if (d <= 6)
                    p.px(x, y, 38, 52, 65, 255);
                else if (d <= 12)
                    p.px(x, y, 151, 174, 176, 255);
            }
        }
        // The two crossed blades overwrite the disc and ring, and the hub pixel then overwrites
        // the point where they cross.
        fillRect(p, 7, 4, 8, 10, 196, 186, 140);
        fillRect(p, 5, 6, 11, 7, 196, 186, 140);
        p.px(8, 7, 48, 59, 68, 255);
        break;
    // Any kind without a case of its own ends up here, including 4 and unknown values.
    default: // monitor
        fillRect(p, 4, 4, 11, 9, 37, 89, 93);
        fillRect(p, 4, 4, 11, 4, 125, 199, 186);
        // A sawtooth trace over rows 6 to 8, shifted by the machine number. For machine 0, x = 5,
        // 6, 7 give rows 8, 6, 7; for machine 1 they give 6, 7, 8. A non-negative number keeps the
        // trace within those rows.
        for (int x = 5; x <= 10; ++x)
            p.px(x, 6 + (machine + x) % 3, 117, 220, 171, 255);
        fillRect(p, 5, 10, 10, 10, 177, 185, 164);
        break;
    }
}

// Paints the slats for the faces other than the front. When tint is not null it must point to
// three channels.
void paintMachineLouvres(Painter& p, const int* tint)
{
    fillRect(p, 3, 3, 12, 12, 35, 48, 59);
    int lr = 103, lg = 123, lb = 130;
    if (tint) {
        // Mixes two fifths of the tint with three fifths of the neutral slat colour; 309, 369 and
        // 390 are three times 103, 123 and 130. A red tint of 200 gives (400 + 309) / 5 = 141, so
        // the accent stays muted.
        lr = (2 * tint[0] + 309) / 5;
        lg = (2 * tint[1] + 369) / 5;
        lb = (2 * tint[2] + 390) / 5;
    }
    // Even rows are dark gaps and odd rows are slats, which makes four of each from row 4 to row
    // 11.
    for (int y = 4; y <= 11; ++y) {
        if (y % 2 == 0)
            fillRect(p, 4, y, 11, y, 14, 25, 35);
        else
            fillRect(p, 4, y, 11, y, lr, lg, lb);
    }
    // Without a tint the strip at the bottom is a fixed brass tone, and returning here keeps the
    // code below from reading a null pointer.
    if (!tint) {
        fillRect(p, 3, 13, 8, 13, 188, 151, 75);
        return;
    }
    const int r = tint[0], g = tint[1], b = tint[2];
    // The top strip is dimmed to three fifths of the accent so that the full-strength pixels
    // placed on it next stand out.
    fillRect(p, 3, 3, 12, 3, 3 * r / 5, 3 * g / 5, 3 * b / 5);
    for (int x : {4, 7, 10})
        p.px(x, 3, r, g, b, 255);
    fillRect(p, 3, 13, 8, 13, r, g, b);
    p.px(10, 13, std::min(r + 60, 255), std::min(g + 60, 255), std::min(b + 60, 255), 255);
    p.px(12, 13, r / 2, g / 2, b / 2, 255);
}

// Replaces the square from (3, 3) to (12, 12), so it has to come after the louvres. Only their
// strip on row 13 survives, and on a tinted top that strip and its two pixels still carry the
// accent.
void paintMachinePort(Painter& p)
{
    for (int y = 3; y <= 12; ++y) {
        for (int x = 3; x <= 12; ++x) {
            // Squared distance from (8, 8): below 18 is the disc, 18 to 26 the bright rim, and
            // more than 26 the dark corners. For instance (8, 3) gives 25 and is rim, while (3, 3)
            // gives 50 and is corner.
            const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
            if (d < 18)
                p.px(x, y, 118, 137, 141, 255);
            else
                p.px(x, y, 40, 55, 68, 255);
            if (d >= 18 && d <= 26)
                p.px(x, y, 177, 190, 184, 255);
        }
    }
    fillRect(p, 6, 8, 10, 8, 34, 49, 59);
}

} // namespace

// The result must be checked before the outputs are used: on a miss the colour keeps whatever the
// caller put there.
bool machineGlyph(Tile tile, const char*& badgeRows, int& r, int& g, int& b)
{
    badgeRows = nullptr;
    for (const MachineBadge& badge : kMachineBadges) {
        if (badge.tile == tileIndex(tile)) {
            badgeRows = badge.rows;
            r = badge.r;
            g = badge.g;
            b = badge.b;
            return true;
        }
    }
    return false;
}

// The casing comes first because it fills every pixel. Side and top faces ignore display, and
// fronts ignore tint. The badge is not stamped here, so a front that wants one needs a call to
// paintMachineIdentity afterwards.
void paintMachine(Painter& p, bool front, int display, int machine, const int* tint)
{
    paintMachineCasing(p, machine);
    if (!front) {
        paintMachineLouvres(p, tint);
        return;
    }
    fillRect(p, 3, 3, 12, 11, 17, 29, 39);
    paintMachineDisplay(p, display, machine);
    // Rows 12 and 13 hold the small controls below the window. The badge area ends at row 11, so
    // they stay visible under a badge.
    fillRect(p, 3, 12, 8, 13, 22, 32, 41);
    p.px(4, 12, 192, 177, 106, 255);
    p.px(6, 12, 78, 126, 136, 255);
    fillRect(p, 10, 12, 12, 13, 206, 169, 89);
    p.px(11, 12, 249, 222, 137, 255);
}

void paintMachineIdentity(Painter& p, Tile tile)
{
    const char* rows = nullptr;
    int ar = 0, ag = 0, ab = 0;
    if (!machineGlyph(tile, rows, ar, ag, ab))
        return;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            switch (rows[i * 10 + j]) {
            case 'A':
                p.px(3 + j, 2 + i, ar, ag, ab, 255);
                break;
            case 'B':
                p.px(3 + j, 2 + i, 233, 242, 219, 255);
                break;
            case 'C':
                p.px(3 + j, 2 + i, 190, 151, 89, 255);
                break;
            default:
                p.px(3 + j, 2 + i, 17, 29, 39, 255);
                break;
            }
        }
    }
}

// Returns false with the layer untouched when no machine owns the tile, which lets a caller try
// another painter.
bool paintWorkshopTile(Painter& p, Tile tile)
{
    for (int machine = 0; machine < 8; ++machine) {
        const WorkshopMachine& m = machines[machine];
        if (tile != m.front && tile != m.side && tile != m.top)
            continue;
        const char* rows = nullptr;
        int tint[3] = {0, 0, 0};
        // Looked up by the front tile even when a side or top is being painted, so all faces of a
        // machine share one accent.
        const bool badged = machineGlyph(m.front, rows, tint[0], tint[1], tint[2]);
        if (tile == m.front) {
            paintMachine(p, true, m.display, machine, nullptr);
            paintMachineIdentity(p, m.front);
            return true;
        }
        // Passing null instead of the zeroed array matters: zeros would count as a black tint,
        // while null selects the neutral slats.
        paintMachine(p, false, m.display, machine, badged ? tint : nullptr);
        if (tile == m.top)
            paintMachinePort(p);
        return true;
    }
    return false;
}

} // namespace tevak2
