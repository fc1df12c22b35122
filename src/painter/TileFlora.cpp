/*
 * Paints plants, some item pictures, and ground and building textures. paintFloraTile first
 * searches kFloraTemplates, where a row joins a letter picture to a colour list, and stamps the
 * match; otherwise a switch runs a function that computes the picture pixel by pixel. Those
 * functions take their variation from hashes and noise keyed by position and fixed seeds, so they
 * carry no state between calls. Block textures write all 256 pixels and skip the clear, while the
 * grass and the lily pad leave gaps and clear first. The result is false, with nothing painted,
 * for a number that neither step knows.
 */
#include "painter/TileRecipes.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// The letters run inward from a dark edge, a, to a near-white core, d, so the shard seems lit from
// within.
constexpr const char* kFloraVantoshShard[16] = {
    "................",
    ".......a........",
    "......aba.......",
    "......abba......",
    ".....abbca......",
    ".....abccba.....",
    "....abcccba.....",
    "....abccddba....",
    "...abccdddba....",
    "...abccdddcba...",
    "....abcddcba....",
    ".....abccba.....",
    "......abba......",
    ".......aa.......",
    "................",
    "................",
};

// Shared by tiles 1025, 1026 and 1028. They differ only in their inks, so each of those lists has
// to define the same six letters k, w, g, b, h and d.
constexpr const char* kFloraBottledRepulsionGel[16] = {
    "................",
    "......kkkk......",
    "......kwwk......",
    ".......gg.......",
    ".......gg.......",
    "......gwwg......",
    ".....gwbbbg.....",
    "....gwbbbbbg....",
    "....gbbhbbbg....",
    "....gbhhbbbg....",
    "....gbbbbbdg....",
    "....gbbbbddg....",
    ".....gbddddg....",
    "......gggggg....",
    "................",
    "................",
};

constexpr const char* kFloraPropulsionPowder[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    ".......o........",
    "......oyo.......",
    ".....oyyyo......",
    "....oyyoyyo.....",
    "...oyyyyyyoo....",
    "..ooyyyoyyyyo...",
    ".bbbbbbbbbbbbbb.",
    "..bwwwwwwwwwwb..",
    "...bbbbbbbbbb...",
    "................",
    "................",
};

// Used by tiles 1029 and 1030. The b, h and d pixels appear only from row 9 down, so those three
// inks alone decide what the bottle seems to hold.
constexpr const char* kFloraGlassBottle[16] = {
    "................",
    "......kkkk......",
    "......kkkk......",
    ".......gg.......",
    ".......gg.......",
    "......g..g......",
    ".....g.w..g.....",
    "....g.w....g....",
    "....g.w....g....",
    "....gbbbbbbg....",
    "....gbhbbbbg....",
    "....gbbbbbbg....",
    "....gbbbbbdg....",
    ".....gggggg.....",
    "................",
    "................",
};

constexpr const char* kFloraPortalFluid[16] = {
    "................",
    "......mmmm......",
    ".....m....m.....",
    ".....mmmmmm.....",
    "......gwwg......",
    "......gbbg......",
    ".....gbbbbg.....",
    "....gbbhbbbg....",
    "...gbbhhbbbbg...",
    "...gbbbbbbbbg...",
    "...gbbbbbbbdg...",
    "...gbbbbbbddg...",
    "....gbbbbddg....",
    ".....gggggg.....",
    "................",
    "................",
};

// Uses eleven different letters, the most of the pictures here, so a letter added or dropped also
// means a change to kFloraInks1032 and its count.
constexpr const char* kFloraCervicalDislocator[16] = {
    "................",
    "............mmm.",
    "...........mkkm.",
    "..........eamm..",
    ".........eafa...",
    "........ffffs...",
    ".......fsffff...",
    "......sfffs.....",
    ".....fffff......",
    "....wwwfl.......",
    "...wwbwt........",
    "..wwwwg.........",
    ".wtwww..........",
    "wwtww...........",
    ".www............",
    "................",
};

constexpr const char* kFloraChisel[16] = {
    "................",
    "............hw..",
    "...........hsh..",
    "..........hss...",
    ".........sss....",
    "........sss.....",
    ".......kss......",
    "......kkk.......",
    ".....wbw........",
    "....bwb.........",
    "...wbw..........",
    "..bwb...........",
    ".wbw............",
    "cbw.............",
    "cc..............",
    "................",
};

constexpr const char* kFloraBoneMeal[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    ".......w........",
    ".....w.ww.g.....",
    "....wwwwww......",
    "...gwwgwwwwg....",
    "...wwwwwgwww....",
    "..wwgwwwwwwwg...",
    "..wwwwwgwwwww...",
    ".gwwwgwwwwgwww..",
    ".wwwwwwwwwwwwg..",
    "..gggggggggg....",
    "................",
};

// From this picture on, the plants reach row 15, the bottom edge of the tile, so no gap shows
// beneath them. Keep that when redrawing one.
constexpr const char* kFloraFern[16] = {
    "................",
    "................",
    "................",
    ".......l........",
    "..l....ll...l...",
    "..ll...sl..ll...",
    "...ll..sl.ll....",
    ".l..ll.s.ll..l..",
    ".ll..llsll..ll..",
    "..ll..lsl..ll...",
    "...lll.s.lll....",
    ".ll..llsll..ll..",
    "..lll.lsl.lll...",
    "....lllslll.....",
    "......lsl.......",
    ".......s........",
};

constexpr const char* kFloraDeadBush[16] = {
    "................",
    "................",
    "................",
    "................",
    "..b......b......",
    "...b....b...b...",
    "...bb..b...b....",
    "....b..b..bb....",
    ".b..bb.b.bb.....",
    "..b..bbbbb...b..",
    "...bb.bbb..bb...",
    "....bbbbbbb.....",
    "......bbb.......",
    ".......tb.......",
    ".......tb.......",
    ".......tt.......",
};

// The two outer stalks touch row 0 and all three touch row 15, so the picture has no empty row at
// either end.
constexpr const char* kFloraReeds[16] = {
    "....c......c....",
    "....c......c....",
    "....c...c..c....",
    "....c...c..s....",
    "....s...c..s....",
    ".l..s...s..s..l.",
    ".l..s...s..s.l..",
    "..l.s...s..sl...",
    "..l.s.l.s..s....",
    "...ls.l.s.ls....",
    "...ls..ls.ls....",
    "....s..ls.s.....",
    "....s...s.s.....",
    "....s...s.s.....",
    "....s...s.s.....",
    "....s...s.s.....",
};

constexpr const char* kFloraDandelion[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "......yyyy......",
    ".....yyoyyy.....",
    ".....yoooyy.....",
    "......yyyy......",
    ".......ss.......",
    ".......s........",
    "....l..s........",
    ".....l.s..l.....",
    "......lsll......",
    ".......s........",
    ".......s........",
};

constexpr const char* kFloraCornflower[16] = {
    "................",
    "................",
    "................",
    ".....b.bb.b.....",
    "......bbbb......",
    ".....bbvvbb.....",
    "......bvvb......",
    ".....b.bb.b.....",
    ".......s........",
    ".......s........",
    ".......sl.......",
    "......ls........",
    ".......s........",
    ".......sl.......",
    ".......s........",
    ".......s........",
};

constexpr const char* kFloraOxeyeDaisy[16] = {
    "................",
    "................",
    "................",
    "......w.w.......",
    ".....wwwwww.....",
    "......wyyw......",
    ".....wwyyww.....",
    "......wwww......",
    "......w.sw......",
    ".......s........",
    ".......s........",
    ".....l.s........",
    "......ls.l......",
    ".......sl.......",
    ".......s........",
    ".......s........",
};

constexpr const char* kFloraTulip[16] = {
    "................",
    "................",
    "................",
    "......r.r.r.....",
    "......rrrrr.....",
    "......rprpr.....",
    "......rrprr.....",
    ".......rrr......",
    "........s.......",
    "........s.......",
    ".....l..s.......",
    ".....ll.s..l....",
    "......llsll.....",
    ".......lsl......",
    "........s.......",
    "........s.......",
};

constexpr const char* kFloraAllium[16] = {
    "................",
    "................",
    "......pppp......",
    ".....pmpmpp.....",
    "....pmpppmpp....",
    "....ppmpmppp....",
    ".....pppmpp.....",
    "......pppp......",
    ".......ss.......",
    ".......s........",
    ".......s........",
    ".......s........",
    ".......s........",
    "......ls........",
    ".....l.s........",
    ".......s........",
};

constexpr const char* kFloraBluebell[16] = {
    "................",
    "................",
    "................",
    "........sss.....",
    ".......s...b....",
    "......s...bbb...",
    "......s.b.b.b...",
    ".....s.bbb......",
    ".....s.b.b......",
    ".....s..........",
    "..b..s..........",
    ".bbb.s..l.......",
    ".b.b.sll........",
    ".....sl.........",
    ".....s..........",
    ".....s..........",
};

constexpr const char* kFloraLilyOfTheValley[16] = {
    "................",
    "................",
    "................",
    "........ss......",
    ".......s..w.....",
    "......s..www....",
    "......s.........",
    ".....s..w.......",
    ".....s.www......",
    ".....s..........",
    "..l..s.w........",
    "..ll.swww.......",
    "...lls..........",
    "...lls..........",
    "....ls..........",
    ".....s..........",
};

constexpr const char* kFloraLavender[16] = {
    "................",
    "....v.....v.....",
    "....p..v..p.....",
    "...vp..p..pv....",
    "....p..pv.p.....",
    "...vp.vp..pv....",
    "....p..p..p.....",
    "....pv.pv.p.....",
    "....s..p..s.....",
    "....s..s..s.....",
    "....s..s..s.....",
    ".....s.s.s......",
    ".....s.s.s......",
    "......sss.......",
    ".......s........",
    ".......s........",
};

constexpr const char* kFloraSunflower[16] = {
    "......y.yy.y....",
    ".....yyyyyyy....",
    "....yyybbbyyy...",
    ".....ybbobby....",
    "....yybobobyy...",
    ".....ybbobby....",
    "....yyybbbyyy...",
    ".....yyyyyyy....",
    "......y.ss.y....",
    "........s.......",
    "....ll..s.......",
    ".....lllsll.....",
    "........slll....",
    "........s.......",
    "........s.......",
    "........s.......",
};

constexpr const char* kFloraFoxglove[16] = {
    ".......k........",
    "......kk........",
    "......kpk.......",
    ".....kkpk.......",
    "......kpkk......",
    ".....kkpk.......",
    "......kpkk......",
    ".....kkpk.......",
    "......kskk......",
    ".......s........",
    ".......s........",
    ".....l.s.l......",
    "......lsl.......",
    ".......s........",
    ".......s........",
    ".......s........",
};

constexpr const char* kFloraEdelweiss[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "....w..w..w.....",
    ".....wwwww......",
    "....wwwyyww.....",
    ".....wwyww......",
    "....w..s..w.....",
    ".......s........",
    "....g..s..g.....",
    ".....ggsgg......",
    "......gsg.......",
    ".......s........",
};

constexpr const char* kFloraBrownMushroom[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    ".....bbbbbb.....",
    "....bcbbbbcb....",
    "...bbbbcbbbbb...",
    "......twwt......",
    ".......ww.......",
    ".......ww.......",
    "......www.......",
};

constexpr const char* kFloraRedMushroom[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "......rrrr......",
    ".....rrwrrr.....",
    "....rwrrrrwr....",
    "....rrrrwrrr....",
    "...rrwrrrrrwr...",
    "......twwt......",
    ".......ww.......",
    ".......ww.......",
    "......www.......",
};

// A letter has meaning only within its own picture: b is purple here, blue in kFloraInks1041 and
// brown in kFloraInks1051. Each letter in a picture needs an entry in the list paired with it.
constexpr Ink kFloraInks1024[] = {{'a', 38, 22, 44}, {'b', 142, 82, 170}, {'c', 214, 150, 236}, {'d', 255, 236, 255}};
constexpr Ink kFloraInks1025[] = {
    {'k', 96, 70, 48}, {'w', 225, 242, 255}, {'g', 170, 196, 214}, {'b', 38, 128, 255}, {'h', 150, 210, 255},
    {'d', 20, 70, 170}
};
constexpr Ink kFloraInks1026[] = {
    {'k', 96, 70, 48}, {'w', 255, 244, 225}, {'g', 214, 196, 170}, {'b', 255, 128, 24}, {'h', 255, 212, 140},
    {'d', 176, 70, 10}
};
constexpr Ink kFloraInks1028[] = {
    {'k', 40, 40, 52}, {'w', 245, 255, 250}, {'g', 190, 214, 206}, {'b', 178, 255, 226}, {'h', 255, 255, 255},
    {'d', 70, 170, 150}
};
constexpr Ink kFloraInks1027[] = {{'o', 214, 96, 16}, {'y', 255, 176, 64}, {'b', 120, 98, 80}, {'w', 176, 150, 124}};
constexpr Ink kFloraInks1029[] = {
    {'k', 120, 86, 56}, {'g', 196, 224, 236}, {'w', 250, 255, 255}, {'b', 214, 236, 244}, {'h', 255, 255, 255},
    {'d', 170, 200, 214}
};
// Keeps k, g and w exactly as in kFloraInks1029 and changes only b, h and d, so the glass matches
// while the contents turn brown.
constexpr Ink kFloraInks1030[] = {
    {'k', 120, 86, 56}, {'g', 196, 224, 236}, {'w', 250, 255, 255}, {'b', 196, 150, 104}, {'h', 236, 206, 170},
    {'d', 140, 96, 60}
};
constexpr Ink kFloraInks1031[] = {
    {'m', 90, 96, 104}, {'g', 160, 214, 190}, {'w', 230, 255, 240}, {'b', 92, 255, 48}, {'h', 200, 255, 160},
    {'d', 30, 150, 40}
};
constexpr Ink kFloraInks1032[] = {
    {'m', 112, 116, 124}, {'k', 36, 38, 44}, {'e', 226, 150, 156}, {'a', 190, 128, 70}, {'f', 206, 148, 84},
    {'s', 70, 72, 80}, {'l', 236, 236, 228}, {'w', 132, 74, 36}, {'b', 246, 246, 240}, {'t', 210, 196, 170},
    {'g', 52, 52, 58}
};
constexpr Ink kFloraInks1035[] = {
    {'h', 236, 240, 246}, {'w', 150, 96, 50}, {'s', 150, 158, 170}, {'k', 90, 94, 104}, {'b', 112, 68, 32},
    {'c', 176, 170, 160}
};
constexpr Ink kFloraInks1061[] = {{'w', 240, 238, 228}, {'g', 196, 192, 178}};
constexpr Ink kFloraInks1037[] = {{'l', 74, 144, 58}, {'s', 56, 116, 48}};
constexpr Ink kFloraInks1038[] = {{'b', 132, 98, 58}, {'t', 104, 74, 42}};
constexpr Ink kFloraInks1039[] = {{'c', 110, 72, 40}, {'s', 92, 150, 70}, {'l', 116, 172, 84}};
// The s and l greens are repeated as they stand in the lists from here to 1045 and again in 1048
// and 1049, so retuning the common stem colour means editing each of them.
constexpr Ink kFloraInks1040[] = {{'y', 250, 214, 52}, {'o', 238, 166, 30}, {'s', 60, 130, 50}, {'l', 84, 158, 62}};
constexpr Ink kFloraInks1041[] = {{'b', 72, 108, 230}, {'v', 46, 60, 168}, {'s', 60, 130, 50}, {'l', 84, 158, 62}};
constexpr Ink kFloraInks1042[] = {{'w', 244, 244, 238}, {'y', 246, 204, 60}, {'s', 60, 130, 50}, {'l', 84, 158, 62}};
constexpr Ink kFloraInks1043[] = {{'r', 232, 84, 62}, {'p', 250, 148, 92}, {'s', 60, 130, 50}, {'l', 84, 158, 62}};
constexpr Ink kFloraInks1044[] = {{'p', 172, 104, 222}, {'m', 214, 162, 248}, {'s', 60, 130, 50}, {'l', 84, 158, 62}};
constexpr Ink kFloraInks1045[] = {{'b', 104, 122, 232}, {'s', 60, 130, 50}, {'l', 84, 158, 62}};
constexpr Ink kFloraInks1046[] = {{'w', 246, 248, 240}, {'s', 60, 130, 50}, {'l', 70, 150, 64}};
constexpr Ink kFloraInks1047[] = {{'p', 150, 110, 214}, {'v', 190, 156, 236}, {'s', 96, 140, 96}};
constexpr Ink kFloraInks1048[] = {
    {'y', 250, 204, 36}, {'b', 110, 70, 30}, {'o', 150, 98, 40}, {'s', 60, 130, 50}, {'l', 84, 158, 62}
};
constexpr Ink kFloraInks1049[] = {{'k', 226, 110, 176}, {'p', 250, 190, 222}, {'s', 60, 130, 50}, {'l', 84, 158, 62}};
constexpr Ink kFloraInks1050[] = {
    {'w', 238, 240, 232}, {'y', 226, 206, 110}, {'s', 112, 150, 110}, {'g', 150, 176, 148}
};
constexpr Ink kFloraInks1051[] = {{'b', 150, 106, 72}, {'c', 186, 142, 100}, {'t', 104, 74, 52}, {'w', 226, 214, 192}};
constexpr Ink kFloraInks1052[] = {{'r', 214, 44, 40}, {'w', 244, 240, 232}, {'t', 160, 150, 140}};

// inks points at the first entry of a list, and inkCount has to equal the length of that list,
// since the pointer alone cannot tell it.
struct FloraTemplateRow {
    int tile;
    const char* const* rows;
    const Ink* inks;
    int inkCount;
};

// The scan compares numbers one by one, so rows may stand out of order, as 1061 does, and a
// picture may appear more than once with different inks. A tile listed here does not get as far as
// the switch in paintFloraTile.
constexpr FloraTemplateRow kFloraTemplates[] = {
    {1024, kFloraVantoshShard, kFloraInks1024, 4}, // vantosh_shard
    {1025, kFloraBottledRepulsionGel, kFloraInks1025, 6}, // bottled_repulsion_gel
    {1026, kFloraBottledRepulsionGel, kFloraInks1026, 6}, // bottled_propulsion_gel
    {1028, kFloraBottledRepulsionGel, kFloraInks1028, 6}, // slipstream_lubricant
    {1027, kFloraPropulsionPowder, kFloraInks1027, 4}, // propulsion_powder
    {1029, kFloraGlassBottle, kFloraInks1029, 6}, // glass_bottle
    {1030, kFloraGlassBottle, kFloraInks1030, 6}, // latte_water_bottle
    {1031, kFloraPortalFluid, kFloraInks1031, 6}, // portal_fluid
    {1032, kFloraCervicalDislocator, kFloraInks1032, 11}, // cervical_dislocator
    {1035, kFloraChisel, kFloraInks1035, 6}, // chisel
    {1061, kFloraBoneMeal, kFloraInks1061, 2}, // bone_meal
    {1037, kFloraFern, kFloraInks1037, 2}, // fern
    {1038, kFloraDeadBush, kFloraInks1038, 2}, // dead_bush
    {1039, kFloraReeds, kFloraInks1039, 3}, // reeds
    {1040, kFloraDandelion, kFloraInks1040, 4}, // dandelion
    {1041, kFloraCornflower, kFloraInks1041, 4}, // cornflower
    {1042, kFloraOxeyeDaisy, kFloraInks1042, 4}, // oxeye_daisy
    {1043, kFloraTulip, kFloraInks1043, 4}, // tulip
    {1044, kFloraAllium, kFloraInks1044, 4}, // allium
    {1045, kFloraBluebell, kFloraInks1045, 3}, // bluebell
    {1046, kFloraLilyOfTheValley, kFloraInks1046, 3}, // lily_of_the_valley
    {1047, kFloraLavender, kFloraInks1047, 3}, // lavender
    {1048, kFloraSunflower, kFloraInks1048, 5}, // sunflower
    {1049, kFloraFoxglove, kFloraInks1049, 4}, // foxglove
    {1050, kFloraEdelweiss, kFloraInks1050, 4}, // edelweiss
    {1051, kFloraBrownMushroom, kFloraInks1051, 4}, // brown_mushroom
    {1052, kFloraRedMushroom, kFloraInks1052, 3}, // red_mushroom
};

void paintShortGrass(Painter& p)
{
    p.clear();
    // The columns stop at 14 because a leaning blade also paints at x + 1, which must not pass 15.
    for (int x = 1; x <= 14; ++x) {
        const uint32_t h = seqHash(20896, 2654435761u, static_cast<uint32_t>(x));
        if (h % 3u == 0)
            continue;
        // v makes a blade 3 to 7 rows high, running from row 13 - v down to 15. With v = 4 it
        // starts at row 9.
        const int v = static_cast<int>((h >> 4) % 5u);
        const bool lean = (h >> 6) & 1u;
        for (int y = 13 - v; y <= 15; ++y) {
            const int n = static_cast<int>(pixelHash(x, y, 27221) % 29u);
            // Only the top two rows, 13 - v and 14 - v, move right, which bends the tip. Columns
            // are drawn left to right, so the blade at x + 1 may paint over its neighbour's tip.
            const int col = lean && y < 15 - v ? x + 1 : x;
            opaquePx(p, col, y, 56 + n, 126 + n, 42 + n);
        }
    }
}

void paintLilyPad(Painter& p)
{
    p.clear();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Leaves out everything beyond radius 6.6 and a wedge that opens to the right. The
            // wedge widens with dx: at (12, 8), dx = 4.5 gives a limit of 1.89, more than the 0.5
            // of dy, so that pixel stays clear.
            if (d > 6.6f || (dx > 0.0f && std::fabs(dy) < 0.42f * dx))
                continue;
            int r = 46, g = 128, b = 54;
            // Veins follow both diagonals, column 7 and row 7. The one on row 7 shows only on the
            // left, as the notch removes that row from column 9 on. The test d > 1.2 keeps the
            // very middle plain.
            if ((x == y || x + y == 15 || x == 7 || y == 7) && d > 1.2f)
                r = 74, g = 158, b = 70;
            // Tested after the veins so that the rim colour wins: (12, 12) lies on a diagonal, but
            // its d is about 6.36, so it becomes rim.
            if (d > 5.6f)
                r = 30, g = 96, b = 44;
            const int n = tileNoise(x, y, 4567, 6);
            opaquePx(p, x, y, r + n, g + n, b + n);
        }
}

void paintCoarseDirt(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The same n, 0 to 14, goes to all three channels, so it varies the brightness and
            // hardly moves the hue.
            const int n = static_cast<int>(pixelHash(x, y, 2) % 15u);
            opaquePx(p, x, y, 115 + n, 83 + n, 57 + n);
            const uint32_t h = seqHash(49317, 2246822519u, static_cast<uint32_t>(16 * y + x));
            // A stone takes four separate bits of h for each channel, starting at bits 8, 12 and
            // 16, so each gains its own 0 to 15. The test for 7 comes first, so a multiple of 77
            // becomes a stone rather than a dark speck.
            if (h % 7u == 0)
                opaquePx(p, x, y, 152 + static_cast<int>((h >> 8) & 15u), 142 + static_cast<int>((h >> 12) & 15u),
                         128 + static_cast<int>((h >> 16) & 15u));
            else if (h % 11u == 0)
                opaquePx(p, x, y, 88, 64, 46);
        }
}

void paintPodzolTop(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // 16 * y + x numbers the pixels from 0 to 255, which gives each one its own hash
            // input.
            const uint32_t h = seqHash(37074, 2654435761u, static_cast<uint32_t>(16 * y + x));
            // n is 0 to 10 and comes from the same h as the tests below. In the blue channel (n -
            // 5) / 2 truncates toward zero, so blue moves by -2 to 2 while red and green gain the
            // full n.
            const int n = static_cast<int>(h % 11u);
            if (h % 9u == 0)
                opaquePx(p, x, y, 137 + n, 95 + n, 46);
            else if (h % 13u == 0)
                opaquePx(p, x, y, 70, 48, 30);
            else
                opaquePx(p, x, y, 99 + n, 67 + n, 40 + (n - 5) / 2);
        }
}

// Common ground for the podzol and path side views. It writes every pixel, so it has to run before
// their top layers are painted or it would wipe them out.
void paintFloraDirtBase(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int n = static_cast<int>(pixelHash(x, y, 2) % 11u);
            opaquePx(p, x, y, 129 + n, 91 + n, 62 + n);
        }
}

void paintPodzolSide(Painter& p)
{
    paintFloraDirtBase(p);
    for (int x = 0; x < 16; ++x) {
        // depth is 2 to 4, so the lower edge of the top layer varies from column to column. With
        // depth 4, red falls from 108 to 96 over rows 0 to 3, and row 4 gets the dark edge.
        const int depth = static_cast<int>(seqHash(5, 97, static_cast<uint32_t>(x)) % 3u) + 2;
        for (int y = 0; y < depth; ++y)
            opaquePx(p, x, y, 108 - 4 * y, 74 - 3 * y, 42);
        opaquePx(p, x, depth, 76, 52, 34);
    }
}

void paintDirtPathTop(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t h = seqHash(55930, 3266489917u, static_cast<uint32_t>(16 * y + x));
            const int n = static_cast<int>(h % 9u);
            // A multiple of both 10 and 17 takes this darker colour, because it is tested first.
            if (h % 10u == 0)
                opaquePx(p, x, y, 138, 110, 72);
            else if (h % 17u == 0)
                opaquePx(p, x, y, 190, 164, 118);
            else
                opaquePx(p, x, y, 164 + n, 134 + n, 88 + n);
        }
}

void paintDirtPathSide(Painter& p)
{
    paintFloraDirtBase(p);
    fillRect(p, 0, 0, 15, 0, 170, 140, 94);
    fillRect(p, 0, 1, 15, 1, 152, 122, 82);
    // Extends the two solid rows into row 2 only where the column's hash divides by 3, which
    // leaves a ragged lower edge.
    for (int x = 0; x < 16; ++x)
        if (seqHash(9, 53, static_cast<uint32_t>(x)) % 3u == 0)
            opaquePx(p, x, 2, 140, 112, 76);
}

void paintMossBlock(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Subtracting 0.5 lets the broad patches go lighter or darker. A noise value of 0.75
            // gives 7.5, cut to 7, and 0.25 gives -7.
            const int k = static_cast<int>((vnoise16(x, y, 12373, 4) - 0.5f) * 30.0f);
            // A seed of its own keeps this fine grain from following the patches in k.
            const int n = tileNoise(x, y, 12374, 7);
            opaquePx(p, x, y, 52 + n + k, 98 + n + k, 34 + n / 2 + k / 2);
            if (seqHash(119, 668265263u, static_cast<uint32_t>(16 * y + x)) % 14u == 0)
                opaquePx(p, x, y, 92, 134, 48);
        }
}

void paintMossyCobblestone(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int n = static_cast<int>(pixelHash(x, y, 4) % 45u);
            opaquePx(p, x, y, 98 + n, 98 + n, 102 + n);
            // Rows 0, 5, 10 and 15 are dark joints, and the upright joints step two columns
            // sideways every four rows: columns 0, 5, 10 and 15 in rows 0 to 3, then 3, 8 and 13
            // in rows 4 to 7.
            if (y % 5 == 0 || (x + 2 * (y / 4)) % 5 == 0)
                opaquePx(p, x, y, 70, 70, 74);
            // Moss comes last and covers stone and joints alike wherever the smooth noise reaches
            // 0.54; raising that threshold leaves less moss.
            if (vnoise16(x, y, 12375, 4) >= 0.54f) {
                const int m = static_cast<int>(pixelHash(x, y, 12376) % 17u);
                opaquePx(p, x, y, 48 + m, 94 + m, 38 + (m - 8) / 2);
            }
        }
}

void paintFloraBricks(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int n = static_cast<int>(pixelHash(x, y, 45597) % 11u);
            // A course is three brick rows and one mortar row. y & 4 is 4 in every second course,
            // which moves the upright joints from columns 7 and 15 to columns 3 and 11.
            if (y % 4 == 3 || ((y & 4) + x) % 8 == 7) {
                opaquePx(p, x, y, 181 + n, 173 + n, 159 + n);
                continue;
            }
            // b numbers the bricks so that a whole brick shares one tint. Within a course the
            // second term is 2 at most, below the stride of 5, so numbers from different courses
            // cannot meet: pixel (5, 5) gives 5 * 1 + 9 / 8 = 6.
            const int b = 5 * (y / 4) + ((y & 4) + x) / 8;
            // t is -12 to 12 and is divided by 2 for green and by 3 for blue, so red shifts the
            // most.
            const int t = static_cast<int>(seqHash(45596, 2654435761u, static_cast<uint32_t>(b)) % 25u) - 12;
            opaquePx(p, x, y, 153 + n + t, 69 + n + t / 2, 53 + n + t / 3);
        }
}

void paintPlaster(Painter& p, int tile)
{
    constexpr int bases[4][3] = {{232, 226, 212}, {196, 52, 46}, {236, 190, 48}, {62, 102, 196}};
    // tile has to be 1063 to 1066, which picks row 0 to 3; another number would index outside
    // bases.
    const int* base = bases[tile - 1063];
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Adding tile to the seed gives each plaster colour its own patches, whereas the fine
            // noise uses one seed for all four.
            const int k = static_cast<int>((vnoise16(x, y, tile + 37285, 4) - 0.5f) * 16.0f);
            const int n = tileNoise(x, y, 37286, 3);
            opaquePx(p, x, y, base[0] + n + k, base[1] + n + k, base[2] + n + k);
        }
}

void paintSheetMetal(Painter& p)
{
    // Indexed by x % 4, so two bright columns and two darker ones repeat across the tile as
    // upright ribs.
    constexpr int shade[4] = {26, 10, -14, -4};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int o = shade[x % 4];
            const int n = static_cast<int>(pixelHash(x, y, 24135) % 9u);
            opaquePx(p, x, y, 146 + o + n, 152 + o + n, 160 + o + n);
        }
    // The rivets sit on the second column of each rib, at 1, 5, 9 and 13, and must follow the loop
    // that would otherwise cover them.
    for (int x = 1; x <= 13; x += 4) {
        opaquePx(p, x, 1, 96, 100, 108);
        opaquePx(p, x, 14, 96, 100, 108);
    }
}

void paintRoofTiles(Painter& p)
{
    for (int y = 0; y < 16; ++y) {
        // Each course of four rows is lighter by 20 at its top row and darker by 34 at its bottom
        // row, which suggests overlapping edges.
        const int s = y % 4 == 0 ? 20 : (y % 4 == 3 ? -34 : 0);
        // Odd courses shift by 2, half the width of a roof tile, so the seams do not line up.
        const int o = (y / 4) % 2 == 1 ? 2 : 0;
        for (int x = 0; x < 16; ++x) {
            // Seams darken by a further 16. At x = 1, y = 7, o is 2 and x + o is 3, so e = -34 -
            // 16 = -50.
            const int e = (x + o) % 4 == 3 ? s - 16 : s;
            // (x + o) / 4 is at most 17 / 4 = 4, so the stride of 7 keeps the numbers of different
            // courses apart, and all pixels of one roof tile get the same t.
            const int r = 7 * (y / 4) + (x + o) / 4;
            const int t = static_cast<int>(seqHash(28951, 40503, static_cast<uint32_t>(r)) % 21u) - 10;
            const int n = tileNoise(x, y, 28952, 4);
            opaquePx(p, x, y, 176 + e + n + t, 84 + n + e / 2 + t / 2, 56 + n + e / 3 + t / 3);
        }
    }
}

} // namespace

bool paintFloraTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    for (const FloraTemplateRow& row : kFloraTemplates)
        if (row.tile == tile) {
            stampTemplate(p, row.rows, row.inks, row.inkCount);
            return true;
        }
    switch (tile) {
    case 1036: paintShortGrass(p); return true;
    case 1053: paintLilyPad(p); return true;
    case 1054: paintCoarseDirt(p); return true;
    case 1055: paintPodzolTop(p); return true;
    case 1056: paintPodzolSide(p); return true;
    case 1057: paintDirtPathTop(p); return true;
    case 1058: paintDirtPathSide(p); return true;
    case 1059: paintMossBlock(p); return true;
    case 1060: paintMossyCobblestone(p); return true;
    case 1062: paintFloraBricks(p); return true;
    case 1063:
    case 1064:
    case 1065:
    case 1066: paintPlaster(p, tile); return true;
    case 1067: paintSheetMetal(p); return true;
    case 1068: paintRoofTiles(p); return true;
    // 1033 and 1034 lie between handled numbers but belong to neither the table nor the switch, so
    // they end here.
    default: return false;
    }
}

} // namespace tevak2
