#include "painter/TilePainter.h"

#include "painter/IconPainters.h"
#include "painter/Painter.h"
#include "painter/ThemedPainters.h"
#include "painter/TileRecipes.h"

#include <cstddef>

namespace tevak2 {

namespace {

// Tile ranges (inclusive) and the spawn-egg row of their first tile.
struct EggRun {
    int first, last, row;
};

constexpr EggRun kEggRuns[] = {
    {358, 435, 0}, {537, 537, 78}, {593, 593, 79}, {601, 601, 80}, {622, 645, 81}, {867, 871, 105},
    {924, 930, 110}, {932, 935, 117}, {970, 970, 121}, {972, 976, 122},
};

int eggRowOf(int tile)
{
    for (const EggRun& run : kEggRuns)
        if (tile >= run.first && tile <= run.last)
            return run.row + (tile - run.first);
    return -1;
}

// Single bodies of the soft-body and gadget icon sets (931 and 977..983 sit between
// egg runs, which never claim them).
bool isSoftbodyOrGadget(int tile)
{
    return tile == 962 || tile == 936 || tile == 931 || (tile >= 977 && tile <= 983);
}

using FamilyPainter = bool (*)(Painter&, int);

// The family bodies, tried in turn; their tile sets are disjoint.
constexpr FamilyPainter kFamilies[] = {
    paintGroundTile, paintCrackFluidTile, paintWoodTile, paintInfernoTile, paintPlantTile,
    paintFirstIconTile, paintToolArmourTile, paintKitIconTile, paintSpeckledFaceTile, paintPatternedFaceTile,
    paintShapedIconTile, paintFigureIconTile, paintStorageFaceTile, paintHashedIconTile, paintLatticeFaceTile,
    paintWoodWaterFaceTile, paintFramedFaceTile, paintComputedIconTile, paintNoiseBlockTile,
    paintTntVariantTile, paintMasonryFaceTile, paintFurnitureFoodTile, paintHandDrawnIconTile,
    paintStarShardIconTile, paintPixelArtFirstTile, paintPixelArtSecondTile, paintFramedPanelTile,
    paintScienceGadgetIconTile, paintSewerFaceTile, paintSewerIconTile, paintFarmStreetIconTile,
    paintSoftbodyGadgetTile, paintArkMachineFaceTile,
};

bool paintOwnBody(Painter& p, int t)
{
    for (FamilyPainter family : kFamilies)
        if (family(p, t))
            return true;
    return false;
}

// The order of the tests is the contract: flora, eggs of the flora range, the latte
// family, the asset icon, the themed chain, single bodies, eggs, then own bodies.
void dispatchTile(Painter& p, int t)
{
    if (t >= 1024 && t <= 1068 && t != 1033 && t != 1034) {
        if (!paintFloraTile(p, t))
            missingTexture(p);
        return;
    }
    if (t == 1033 || t == 1034) {
        spawnEggIcon(p, t - 898);
        return;
    }
    if (t >= 875 && t <= 923) {
        paintLatteTile(p, t);
        return;
    }
    if (t == 872 && paintAssetTile(p, "img/items/peanut_butter.png"))
        return;
    if (paintZodazedTile(p, t) || paintWorkshopTile(p, t) || paintT2M9Tile(p, t))
        return;
    if (isSoftbodyOrGadget(t)) {
        paintSoftbodyGadgetTile(p, t);
        return;
    }
    if (const int row = eggRowOf(t); row >= 0) {
        spawnEggIcon(p, row);
        return;
    }
    if (!paintOwnBody(p, t))
        missingTexture(p);
}

} // namespace

void overlayTemplate(Painter& p, const char* const rows[16], const Ink* inks, int inkCount)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x <= 15 && rows[y][x] != '\0'; ++x)
            for (int i = 0; i < inkCount; ++i)
                if (inks[i].symbol == rows[y][x])
                    p.px(x, y, inks[i].r, inks[i].g, inks[i].b, 255);
}

void drawFigure(Painter& p, const char* const rows[16], const FigureInk* inks, size_t inkCount, bool clearFirst)
{
    if (clearFirst)
        p.clear();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x <= 15 && rows[y][x] != '\0'; ++x)
            for (size_t i = 0; i < inkCount; ++i)
                if (inks[i].symbol == rows[y][x])
                    p.px(x, y, inks[i].r, inks[i].g, inks[i].b, inks[i].a);
}

void fillRect(Painter& p, int x0, int y0, int x1, int y1, int r, int g, int b)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            p.px(x, y, r, g, b, 255);
}

void paintTile(std::vector<uint8_t>& atlas, Tile tile)
{
    const int t = static_cast<int>(tile);
    if (t >= kTileCount || atlas.size() < (static_cast<size_t>(t) + 1) * 1024)
        return;
    Painter p{atlas, t};
    dispatchTile(p, t);
}

} // namespace tevak2
