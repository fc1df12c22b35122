/*
 * Routes fixed ranges of tile indexes to the shared placeholder picture. Three painters look the
 * index up in a range table and return false without painting when it is not theirs;
 * paintLatteTile has no return value, so it paints the missing texture instead.
 */
#include "render/ThemedPainters.h"

#include "render/Painter.h"
#include "render/TilePlaceholder.h"

namespace tevak2 {

namespace {

// Both ends of a range count: 937 and 951 belong to {937, 951}, 952 does not. count must match the
// table's rows.
bool themedStandInClaims(int tile, const int (*ranges)[2], int count)
{
    for (int i = 0; i < count; ++i)
        if (tile >= ranges[i][0] && tile <= ranges[i][1])
            return true;
    return false;
}

constexpr int kZodazedStandInSet[][2] = {{937, 951}, {971, 971}, {984, 988}, {990, 1009}};
constexpr int kWorkshopStandInSet[][2] = {{31, 33}, {306, 308}, {336, 338}, {470, 472}, {541, 543}, {603, 611}};
constexpr int kT2M9StandInSet[][2] = {{646, 866}, {873, 874}};

} // namespace

void paintLatteTile(Painter& p, int tile)
{
    if (tile >= 875 && tile <= 923)
        paintPlaceholderTile(p);
    else
        missingTexture(p);
}

bool paintZodazedTile(Painter& p, int tile)
{
    if (!themedStandInClaims(tile, kZodazedStandInSet, 4))
        return false;
    paintPlaceholderTile(p);
    return true;
}

bool paintWorkshopTile(Painter& p, int tile)
{
    if (!themedStandInClaims(tile, kWorkshopStandInSet, 6))
        return false;
    paintPlaceholderTile(p);
    return true;
}

bool paintT2M9Tile(Painter& p, int tile)
{
    if (!themedStandInClaims(tile, kT2M9StandInSet, 2))
        return false;
    paintPlaceholderTile(p);
    return true;
}

} // namespace tevak2
