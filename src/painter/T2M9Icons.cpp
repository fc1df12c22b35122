/*
 * Paints the 16 x 16 icons for tiles 762 to 866. paintT2M9Icon checks the number, clears the
 * Painter and picks a helper by range; the helpers draw straight into that Painter, so later calls
 * cover earlier ones. Within a family, the tile's distance from the family's first number chooses
 * the colour, sprite or symbol, so tile numbers and table order have to change together. The
 * element colours and elementSymbol are shared with T2M9Painter.cpp, whose paintT2M9Tile hands
 * this range over.
 */
#include "painter/T2M9Tiles.h"

#include "painter/Painter.h"
#include "painter/TileRecipes.h"
#include "painter/ToolSprites.h"

namespace tevak2 {

namespace {

// Sakura, lavender, goldwood, rubber, silicon.
constexpr ElementColour toolMaterialColors[5] = {
    {222, 150, 168}, {174, 126, 194}, {230, 174, 54}, {106, 92, 114}, {116, 230, 220},
};

// Indexed by (tile - 822) % 4 for the material tools and by tile - 843 for the set after them, so
// reordering the entries would swap icons.
const char* const* const kT2M9ToolSprites[4] = {kPickaxeSprite, kAxeSprite, kShovelSprite, kSwordSprite};

// Both ends of each range are inclusive. Rows come before columns here, while fillRect takes x
// before y, so paintT2M9Runs reorders the fields.
struct T2M9IconRun {
    int y0, y1, x0, x1;
};

constexpr T2M9IconRun kT2M9GemRuns[] = {{3, 3, 7, 9},   {4, 4, 6, 10}, {5, 5, 5, 11},   {6, 6, 4, 12},
                                {7, 9, 3, 12},  {10, 10, 4, 12}, {11, 11, 5, 11}, {12, 12, 6, 10}, {13, 13, 7, 9}};
// Rows 4 to 6 are listed twice, as columns 3..4 and 8..9, which leaves columns 5..7 open as the
// hole.
constexpr T2M9IconRun kT2M9KeyRuns[] = {{2, 2, 4, 8}, {3, 3, 3, 9}, {4, 6, 3, 4},   {4, 6, 8, 9},   {7, 7, 3, 9},
                                {8, 8, 4, 8}, {9, 10, 8, 8}, {11, 12, 9, 9}, {13, 14, 10, 10}};
constexpr T2M9IconRun kT2M9HeartRuns[] = {{3, 3, 4, 11}, {4, 7, 3, 12}, {8, 9, 6, 10}, {10, 11, 7, 9}, {12, 12, 8, 8}};
constexpr T2M9IconRun kMultiblockHeartRuns[] = {{3, 3, 6, 10}, {4, 4, 5, 11}, {5, 5, 4, 12}, {6, 8, 3, 12},
                                            {9, 9, 4, 12}, {10, 10, 5, 11}, {11, 11, 6, 10}};
constexpr T2M9IconRun kSaturatorRuns[] = {{2, 5, 7, 9}, {6, 10, 6, 10}, {11, 13, 7, 9}};

template <int N>
void paintT2M9Runs(Painter& p, const T2M9IconRun (&runs)[N], ElementColour c)
{
    for (const T2M9IconRun& run : runs)
        fillRect(p, run.x0, run.y0, run.x1, run.y1, c.r, c.g, c.b);
}

// The remainders keep red in 90..239, green in 88..243 and blue in 96..245, so no clamp is needed.
// Tile 764 has i = 2 and gets (184, 230, 154).
ElementColour t2m9IconBase(int tile)
{
    const int i = tile - 762;
    return {90 + (47 * i) % 150, 88 + (71 * i) % 156, 96 + (29 * i) % 150};
}

void paintT2M9Ingot(Painter& p, ElementColour outline, ElementColour body)
{
    fillRect(p, 3, 5, 12, 5, outline.r, outline.g, outline.b);
    fillRect(p, 3, 6, 3, 10, outline.r, outline.g, outline.b);
    fillRect(p, 12, 6, 12, 10, outline.r, outline.g, outline.b);
    fillRect(p, 3, 11, 12, 11, outline.r, outline.g, outline.b);
    fillRect(p, 4, 6, 11, 10, body.r, body.g, body.b);
}

void paintT2M9Frame(Painter& p, ElementColour c)
{
    for (int i = 2; i <= 13; ++i) {
        p.px(i, 2, c.r, c.g, c.b, 255);
        p.px(i, 13, c.r, c.g, c.b, 255);
        p.px(2, i, c.r, c.g, c.b, 255);
        p.px(13, i, c.r, c.g, c.b, 255);
    }
    // The diagonals cover 4..11, leaving one clear pixel inside the border. Their length is even,
    // so they never share a pixel: row 7 has columns 7 and 8, and row 8 has them swapped.
    for (int i = 0; i <= 7; ++i) {
        p.px(4 + i, 4 + i, 238, 246, 248, 255);
        p.px(11 - i, 4 + i, 238, 246, 248, 255);
    }
}

void paintT2M9Seeds(Painter& p, ElementColour c)
{
    constexpr int kSeeds[9][2] = {{4, 5}, {9, 12}, {5, 11}, {10, 10}, {6, 9}, {11, 8}, {7, 7}, {12, 6}, {8, 5}};
    for (const auto& s : kSeeds)
        p.px(s[0], s[1], c.r, c.g, c.b, 255);
}

void paintT2M9Gadget(Painter& p, int tile)
{
    const ElementColour base = t2m9IconBase(tile);
    fillRect(p, 2, 3, 13, 13, 32, 42, 54);
    fillRect(p, 4, 5, 11, 10, base.r, base.g, base.b);
    for (int x = 4; x <= 11; ++x) {
        // The tile number shifts the pattern of lights: 788 puts the first colour at x = 4, 7 and
        // 10, 789 at 6 and 9, and 790 at 5, 8 and 11.
        if ((tile - 762 + x) % 3 == 0)
            p.px(x, 12, 246, 202, 72, 255);
        else
            p.px(x, 12, 72, 218, 202, 255);
    }
    // Tiles 788 to 791 give symbols 8, 9, 0 and 1.
    elementSymbol(p, (tile - 780) % 10, 246, 250, 232);
}

void paintT2M9Shears(Painter& p, bool strippers)
{
    for (int i = 0; i <= 10; ++i) {
        p.px(2 + i, 12 - i, 208, 124, 182, 255);
        p.px(3 + i, 12 - i, 244, 210, 232, 255);
    }
    if (strippers) {
        p.px(3, 10, 82, 82, 92, 255);
        p.px(12, 3, 82, 82, 92, 255);
    }
}

void paintT2M9SmallIcons(Painter& p, int tile)
{
    switch (tile) {
    case 763:
        for (int i = 0; i <= 11; ++i) {
            p.px(2 + i, 2 + i, 224, 142, 196, 255);
            p.px(13 - i, 2 + i, 132, 214, 246, 255);
        }
        break;
    case 765:
        fillRect(p, 7, 2, 7, 13, 72, 226, 172);
        fillRect(p, 8, 2, 8, 13, 162, 255, 218);
        break;
    case 766:
        // The bars cross at columns and rows 7..8, where the later k wins: the pass for k = 8
        // darkens (8, 7) and (7, 8) again, so (8, 8) is the one light pixel of the four.
        for (int k = 1; k <= 14; ++k) {
            p.px(k, 7, 196, 108, 38, 255);
            p.px(k, 8, 246, 164, 62, 255);
            p.px(7, k, 196, 108, 38, 255);
            p.px(8, k, 246, 164, 62, 255);
        }
        break;
    case 770: {
        // A disc round (8, 8) reaching 4 pixels each way: an offset of (4, 2) gives exactly 20 and
        // is painted, (4, 3) gives 25 and is not.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((x - 8) * (x - 8) + (y - 8) * (y - 8) <= 20)
                    p.px(x, y, 222, 232, 244, 255);
        // Entry k sits at (7k mod 16, 11k mod 16), so no two sparks share a column or a row. They
        // are drawn after the disc so that those inside it show.
        constexpr int kSparks[14][2] = {{0, 0}, {7, 11}, {14, 6}, {5, 1},  {12, 12}, {3, 7},  {10, 2},
                                        {1, 13}, {8, 8}, {15, 3}, {6, 14}, {13, 9},  {4, 4}, {11, 15}};
        for (const auto& s : kSparks)
            p.px(s[0], s[1], 94, 208, 246, 255);
        break;
    }
    case 774:
        fillRect(p, 3, 4, 12, 12, 38, 58, 68);
        for (int y : {5, 7, 9, 11})
            for (int x : {4, 6, 8, 10})
                p.px(x, y, 94, 238, 224, 255);
        break;
    case 778:
        paintT2M9Runs(p, kMultiblockHeartRuns, {222, 72, 102});
        fillRect(p, 7, 10, 9, 14, 174, 46, 78);
        break;
    case 780:
        paintT2M9Runs(p, kSaturatorRuns, {84, 232, 188});
        break;
    case 781:
    case 783:
        paintT2M9Shears(p, tile == 781);
        break;
    case 782:
        fillRect(p, 8, 4, 8, 13, 142, 86, 106);
        fillRect(p, 3, 8, 12, 8, 208, 126, 154);
        break;
    case 784:
        toolSprite(p, 112, 226, 246, kSwordSprite);
        fillRect(p, 3, 7, 12, 7, 126, 232, 255);
        break;
    case 785:
        fillRect(p, 3, 2, 12, 13, 72, 48, 112);
        for (int y : {4, 7, 10})
            fillRect(p, 5, y, 10, y, 226, 230, 246);
        elementSymbol(p, 4, 242, 246, 255);
        break;
    case 786:
        paintT2M9Seeds(p, {198, 72, 118});
        break;
    case 787:
        paintT2M9Seeds(p, {246, 202, 72});
        break;
    default: // 771, 772, 773, 779: machine frames
        paintT2M9Frame(p, t2m9IconBase(tile));
        break;
    }
}

void paintT2M9ToolIcons(Painter& p, int tile)
{
    if (tile <= 841) {
        // Four tools per material: tile 831 is 9 past the start, so m = 2 is the third colour and
        // k = 1 the axe.
        const int m = (tile - 822) / 4, k = (tile - 822) % 4;
        const ElementColour c = toolMaterialColors[m];
        toolSprite(p, c.r, c.g, c.b, kT2M9ToolSprites[k]);
    } else if (tile == 842) {
        toolSprite(p, 94, 208, 246, kPickaxeSprite);
    } else if (tile <= 846) {
        // 842 was taken by the branch above, so this covers 843 to 846 and the index stays in
        // 0..3. The later branches rely on the same ordering.
        toolSprite(p, 238, 92, 218, kT2M9ToolSprites[tile - 843]);
    } else if (tile <= 856) {
        const int e = tile - 847;
        const ElementColour c = elementColors[e];
        toolSprite(p, c.r, c.g, c.b, kPickaxeSprite);
        p.px(3, 13, c.r, c.g, c.b, 255);
        // The second extra pixel moves with the element, at x = 4, 5 or 6; e = 5 puts it at 6.
        p.px(4 + e % 3, 12, c.r, c.g, c.b, 255);
    } else if (tile == 858) {
        toolSprite(p, 76, 202, 92, kAxeSprite);
    } else if (tile == 863 || tile == 864) {
        const ElementColour c = elementColors[tile - 856];
        toolSprite(p, c.r, c.g, c.b, kSwordSprite);
    } else if (tile == 865) {
        toolSprite(p, 112, 226, 246, kShovelSprite);
    } else if (tile == 866) {
        paintT2M9Ingot(p, {112, 44, 126}, {238, 92, 218});
        p.px(5, 6, 255, 210, 252, 255);
        p.px(6, 6, 255, 210, 252, 255);
    } else { // 857, 859..862: heart equipment
        const int e = tile - 856;
        const ElementColour c = elementColors[e];
        fillRect(p, 4, 4, 11, 12, c.r, c.g, c.b);
        elementSymbol(p, e, 255, 255, 235);
    }
}

bool isT2M9PlainIngot(int tile)
{
    switch (tile) {
    case 762:
    case 764:
    case 767:
    case 768:
    case 769:
    case 775:
    case 776:
    case 777:
        return true;
    default:
        return false;
    }
}

} // namespace

// Returns false before touching the Painter when the tile is outside 762..866; otherwise the old
// contents are cleared and the result is true.
bool paintT2M9Icon(Painter& p, int tile)
{
    if (tile < 762 || tile > 866)
        return false;
    p.clear();
    // The plain ingots are scattered between other small icons, so they are picked out first. The
    // last branch then receives just the remaining tiles below 788.
    if (isT2M9PlainIngot(tile)) {
        const ElementColour base = t2m9IconBase(tile);
        // The outline is the body colour halved: tile 762 has body (90, 88, 96) and outline (45,
        // 44, 48). The highlight follows because the body fill covers its pixel.
        paintT2M9Ingot(p, {base.r / 2, base.g / 2, base.b / 2}, base);
        p.px(5, 6, 255, 255, 230, 255);
    } else if (tile >= 788 && tile <= 791) {
        paintT2M9Gadget(p, tile);
    } else if (tile >= 792 && tile <= 801) {
        // Gems, keys and hearts each run through the ten elements in table order, so e is the
        // offset from the family's first tile; 795 gives e = 3.
        const int e = tile - 792;
        paintT2M9Runs(p, kT2M9GemRuns, elementColors[e]);
        elementSymbol(p, e, 255, 255, 230);
    } else if (tile >= 802 && tile <= 811) {
        paintT2M9Runs(p, kT2M9KeyRuns, elementColors[tile - 802]);
        p.px(11, 12, 255, 242, 174, 255);
    } else if (tile >= 812 && tile <= 821) {
        const int e = tile - 812;
        paintT2M9Runs(p, kT2M9HeartRuns, elementColors[e]);
        elementSymbol(p, e, 255, 250, 220);
    } else if (tile >= 822) {
        paintT2M9ToolIcons(p, tile);
    } else {
        paintT2M9SmallIcons(p, tile);
    }
    return true;
}

} // namespace tevak2
