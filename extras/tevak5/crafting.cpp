// The six recipes of the pack screen; crafting is all or nothing.
#include "game.h"

// output, count, first input, count, second input (0: none), count
const RecipeDef RECIPES[RECIPE_COUNT] = {
    {TILE_PLANK, 4, TILE_WOOD, 1, 0, 0},
    {TILE_TORCH, 4, TILE_WOOD, 1, TILE_COAL, 1},
    {TILE_STONE_BRICK, 4, TILE_STONE, 4, 0, 0},
    {TILE_WORKBENCH, 1, TILE_WOOD, 10, 0, 0},
    {ITEM_IRON_PICK, 1, TILE_IRON_ORE, 8, TILE_WOOD, 4},
    {ITEM_IRON_SWORD, 1, TILE_IRON_ORE, 6, TILE_WOOD, 2},
};

namespace {

// Searches the 9 x 9 tiles around the tile under the player's centre, which is half the 12 x 26
// box from its corner. With x = 100 the centre column is 106 / 16 = 6, so columns 2 to 10 are
// read. The bounds test must come before the tile index.
bool workbench_near(const Game* g)
{
    const int cx = (int)((g->miner.x + 6.0f) / 16.0f);
    const int cy = (int)((g->miner.y + 13.0f) / 16.0f);
    for (int y = cy - 4; y <= cy + 4; ++y) {
        for (int x = cx - 4; x <= cx + 4; ++x) {
            if (x >= 0 && x < WORLD_W && y >= 0 && y < WORLD_H && g->tiles[y * WORLD_W + x] == TILE_WORKBENCH) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool craft_recipe(Game* g, int row)
{
    if (!g || row < 0 || row >= RECIPE_COUNT) {
        return false;
    }
    const RecipeDef& r = RECIPES[row];
    Miner* m = &g->miner;
    // Rows 0 to 3 are made by hand, the workbench itself (row 3) among them; only the iron tools
    // need one nearby.
    if (row > 3 && !workbench_near(g)) {
        game_notice(g, "PLACE A WORKBENCH NEARBY");
        return false;
    }
    if (inventory_count(m, (int)r.input1) < (int)r.input1_count ||
        (r.input2 != 0 && inventory_count(m, (int)r.input2) < (int)r.input2_count)) {
        game_notice(g, "MISSING MATERIALS");
        return false;
    }
    // The inputs go first so that a slot they empty can take the output, even in a full pack.
    inventory_remove(m, (int)r.input1, (int)r.input1_count);
    if (r.input2 != 0) {
        inventory_remove(m, (int)r.input2, (int)r.input2_count);
    }
    if (inventory_add(m, (int)r.output, (int)r.output_count)) {
        game_notice(g, "CRAFTED");
        return true;
    }
    // A failed inventory_add changes nothing, and the removal left room for exactly these items,
    // so the counts are restored, though perhaps in other slots.
    inventory_add(m, (int)r.input1, (int)r.input1_count);
    if (r.input2 != 0) {
        inventory_add(m, (int)r.input2, (int)r.input2_count);
    }
    game_notice(g, "INVENTORY FULL");
    return false;
}
