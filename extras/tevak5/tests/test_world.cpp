// Tiles and items, the inventory's all-or-nothing operations, crafting and the
// generated world.
#include "game.h"

#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>

namespace {

// Returns a freshly generated world owned by the caller. The record is zeroed before game_new
// runs, so a field that game_new leaves alone reads as zero instead of garbage.
std::unique_ptr<Game> new_game(uint32_t seed = 173019141, const char* name = "TEST WORLD")
{
    auto g = std::make_unique<Game>();
    memset(g.get(), 0, sizeof(Game));
    game_new(g.get(), seed, name);
    return g;
}

// Overwrites every slot, whatever it held. The count is narrowed to int16_t, so it must fit that
// type. With 999, the full stack size, no slot can take more of any item.
void fill_slots(Miner* m, int item, int count)
{
    for (Slot& s : m->slots) {
        s = {(ItemId)item, (int16_t)count};
    }
}

TEST(Items, HashAndTileTables)
{
    EXPECT_EQ(world_hash(0, 0, 0), 0u);
    EXPECT_EQ(world_hash(1, 2, 3), world_hash(1, 2, 3));
    EXPECT_NE(world_hash(1, 2, 3), world_hash(1, 3, 2));
    // Tiles and items share one id range, and the last two columns are separate mappings. Grass
    // (1) drops item 2 but as an item still places tile 1, while bedrock drops itself yet maps to
    // tile 0.
    const struct {
        int id;
        const char* name;
        bool solid;
        float hardness;
        int drop;
        int to_tile;
    } rows[] = {
        {0, "EMPTY", false, 0.1f, 0, 0},           {1, "GRASS", true, 0.32f, 2, 1},
        {5, "LEAVES", false, 0.18f, 5, 5},         {9, "GLOW CRYSTAL", true, 1.6f, 9, 9},
        {10, "BEDROCK", true, 9999.0f, 10, 0},     {14, "TORCH", false, 0.1f, 14, 14},
        {16, "CLAY", true, 0.32f, 16, 16},         {17, "UNKNOWN", true, 0.1f, 17, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_STREQ(item_name(r.id), r.name);
        EXPECT_EQ(tile_solid(r.id), r.solid);
        EXPECT_FLOAT_EQ(tile_hardness(r.id), r.hardness);
        EXPECT_EQ(tile_drop(r.id), r.drop);
        EXPECT_EQ(item_to_tile(r.id), r.to_tile);
    }
    // Ids 99 and 104 sit just outside the named range 100 to 103, so they catch an off-by-one at
    // either end of the lookup.
    EXPECT_STREQ(item_name(99), "UNKNOWN");
    EXPECT_STREQ(item_name(100), "WORN PICK");
    EXPECT_STREQ(item_name(103), "IRON SWORD");
    EXPECT_STREQ(item_name(104), "UNKNOWN");
    EXPECT_EQ(item_to_tile(100), 0);
    EXPECT_STREQ(title_label(1), "LOAD WORLD");
    // The rate depends on the pair of tile and tool: the iron pick gives 4.2 on stone but only 1.2
    // on wood.
    EXPECT_FLOAT_EQ(tile_pick_rate(TILE_STONE, ITEM_WORN_PICK), 2.0f);
    EXPECT_FLOAT_EQ(tile_pick_rate(TILE_STONE, ITEM_IRON_PICK), 4.2f);
    EXPECT_FLOAT_EQ(tile_pick_rate(TILE_WOOD, ITEM_IRON_PICK), 1.2f);
    EXPECT_FLOAT_EQ(tile_pick_rate(TILE_SAND, ITEM_WORN_PICK), 0.8f);
}

TEST(Inventory, AddIsAllOrNothingAndTopsUpFirst)
{
    Miner m{};
    fill_slots(&m, TILE_DIRT, 999);
    // Slot 0 has room for exactly one more plank and every other slot is a full stack of dirt.
    // Adding 2 must therefore fail without placing the one that would fit, which the byte
    // comparison with the earlier copy checks.
    m.slots[0] = {TILE_PLANK, 998};
    Miner before = m;
    EXPECT_FALSE(inventory_add(&m, TILE_PLANK, 2));
    EXPECT_EQ(memcmp(&m, &before, sizeof m), 0);
    EXPECT_TRUE(inventory_add(&m, TILE_PLANK, 1));
    EXPECT_EQ(m.slots[0].count, 999);

    // One call may span several stacks: 1200 becomes 999 in slot 0 and 201 in slot 1.
    Miner e{};
    EXPECT_TRUE(inventory_add(&e, TILE_STONE, 1200));
    EXPECT_EQ(e.slots[0].count, 999);
    EXPECT_EQ(e.slots[1].count, 201);
    EXPECT_EQ(e.slots[1].item, TILE_STONE);

    Miner t{};
    t.slots[0] = {TILE_DIRT, 3};
    t.slots[1] = {TILE_DIRT, 3};
    t.slots[3] = {TILE_DIRT, 3};
    // Slot 2 is empty and comes first, yet the partial stack in slot 7 is filled before it: 9 of
    // the 20 bring 990 up to 999, and the other 11 land in slot 2.
    t.slots[7] = {TILE_SAND, 990};
    EXPECT_TRUE(inventory_add(&t, TILE_SAND, 20));
    EXPECT_EQ(t.slots[7].count, 999);
    EXPECT_EQ(t.slots[2].item, TILE_SAND);
    EXPECT_EQ(t.slots[2].count, 11);

    EXPECT_FALSE(inventory_add(&t, 0, 1));
    EXPECT_FALSE(inventory_add(&t, TILE_SAND, 0));
    EXPECT_FALSE(inventory_add(&t, TILE_SAND, -4));
}

TEST(Inventory, RemoveTakesFromTheBackAndActivateSwaps)
{
    Miner m{};
    m.slots[1] = {TILE_WOOD, 2};
    m.slots[30] = {TILE_WOOD, 2};
    EXPECT_FALSE(inventory_remove(&m, TILE_WOOD, 5));
    EXPECT_EQ(inventory_count(&m, TILE_WOOD), 4);
    // Slot 30 gives up its 2 first, then slot 1 gives the third. A slot that runs out has its item
    // reset to 0 along with its count, so it is truly empty again.
    EXPECT_TRUE(inventory_remove(&m, TILE_WOOD, 3));
    EXPECT_EQ(m.slots[1].count, 1);
    EXPECT_EQ(m.slots[30].item, 0);
    EXPECT_EQ(m.slots[30].count, 0);
    // Taking nothing, or none of an item that is never held, succeeds and changes nothing.
    const struct {
        int item, count;
        bool ok;
    } takes[] = {{TILE_WOOD, 0, true}, {TILE_WOOD, -3, true}, {0, 0, true}, {0, 1, false}, {-2, 1, false}};
    for (const auto& t : takes) {
        EXPECT_EQ(inventory_remove(&m, t.item, t.count), t.ok) << t.item << " x " << t.count;
    }
    EXPECT_EQ(m.slots[1].item, TILE_WOOD);
    EXPECT_EQ(m.slots[1].count, 1);

    Miner a{};
    a.active_slot = 2;
    a.slots[2] = {TILE_CLAY, 7};
    a.slots[17] = {TILE_GLOW_CRYSTAL, 3};
    // Slot 17 lies outside the hotbar, so its contents trade places with the active slot and the
    // selection stays at 2. Activating slot 5 below merely moves the selection.
    inventory_activate(&a, 17);
    EXPECT_EQ(a.slots[2].item, TILE_GLOW_CRYSTAL);
    EXPECT_EQ(a.slots[2].count, 3);
    EXPECT_EQ(a.slots[17].item, TILE_CLAY);
    EXPECT_EQ(a.active_slot, 2);
    inventory_activate(&a, 5);
    EXPECT_EQ(a.active_slot, 5);
    inventory_activate(&a, 40);
    inventory_activate(&a, -1);
    EXPECT_EQ(a.active_slot, 5);
    a.active_slot = 25;  // out of the hotbar: reset before swapping
    inventory_activate(&a, 17);
    EXPECT_EQ(a.active_slot, 0);
}

TEST(Crafting, RecipesWorkbenchAndGiveBack)
{
    auto g = new_game();
    Miner* m = &g->miner;
    // The starting kit already holds 12 wood, which would upset the exact counts below.
    memset(m->slots, 0, sizeof m->slots);
    inventory_add(m, TILE_WOOD, 2);
    inventory_add(m, TILE_COAL, 1);
    EXPECT_TRUE(craft_recipe(g.get(), 0));
    EXPECT_EQ(inventory_count(m, TILE_WOOD), 1);
    EXPECT_TRUE(craft_recipe(g.get(), 1));
    EXPECT_EQ(inventory_count(m, TILE_WOOD) + inventory_count(m, TILE_COAL), 0);
    EXPECT_STREQ(g->notice, "CRAFTED");

    EXPECT_FALSE(craft_recipe(g.get(), 5));
    EXPECT_STREQ(g->notice, "PLACE A WORKBENCH NEARBY") << "the bench is checked before the materials";
    // A marker text shows that index 6 is refused without writing any notice, unlike the other
    // refusals here.
    strcpy(g->notice, "UNTOUCHED");
    EXPECT_FALSE(craft_recipe(g.get(), 6));
    EXPECT_STREQ(g->notice, "UNTOUCHED");

    // The tile under the miner's middle, at 16 pixels per tile. At spawn x is 4098, so (4098 + 6)
    // / 16 = 256.5, cut to column 256.
    const int cx = (int)((m->x + 6.0f) / 16.0f);
    const int cy = (int)((m->y + 13.0f) / 16.0f);
    const struct {
        int dx, dy;
        bool counts;
    } benches[] = {{4, 4, true}, {-4, -4, true}, {5, 0, false}, {0, -5, false}};
    for (const auto& b : benches) {
        SCOPED_TRACE(b.dx * 10 + b.dy);
        memset(m->slots, 0, sizeof m->slots);
        inventory_add(m, TILE_IRON_ORE, 8);
        inventory_add(m, TILE_WOOD, 4);
        uint8_t& cell = g->tiles[(cy + b.dy) * WORLD_W + cx + b.dx];
        const uint8_t kept = cell;
        cell = TILE_WORKBENCH;
        EXPECT_EQ(craft_recipe(g.get(), 4), b.counts);
        EXPECT_EQ(inventory_count(m, ITEM_IRON_PICK), b.counts ? 1 : 0);
        EXPECT_EQ(inventory_count(m, TILE_IRON_ORE), b.counts ? 0 : 8);
        // Puts the old tile back, or a bench left from an earlier case would let the out-of-reach
        // cases craft.
        cell = kept;
    }

    fill_slots(m, TILE_DIRT, 999);
    // Recipe 0 turns 1 wood into 4 planks. With 5 wood the slot stays occupied, so the planks have
    // nowhere to go and the wood must be given back. With exactly 1 wood, taking it frees the slot
    // that the planks then fill, so this relies on materials leaving before the product arrives.
    m->slots[0] = {TILE_WOOD, 5};
    EXPECT_FALSE(craft_recipe(g.get(), 0));
    EXPECT_STREQ(g->notice, "INVENTORY FULL");
    EXPECT_EQ(m->slots[0].item, TILE_WOOD);
    EXPECT_EQ(m->slots[0].count, 5);
    m->slots[0] = {TILE_WOOD, 1};
    EXPECT_TRUE(craft_recipe(g.get(), 0));
    EXPECT_EQ(m->slots[0].item, TILE_PLANK);
    EXPECT_EQ(m->slots[0].count, 4);

    memset(m->slots, 0, sizeof m->slots);
    inventory_add(m, TILE_WOOD, 1);
    EXPECT_FALSE(craft_recipe(g.get(), 1));
    EXPECT_STREQ(g->notice, "MISSING MATERIALS");
    EXPECT_EQ(inventory_count(m, TILE_WOOD), 1);
}

TEST(WorldGeneration, LayoutHoldsForEverySeed)
{
    for (uint32_t seed : {1u, 5u, 173019141u, 5010501u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        auto g = new_game(seed);
        auto again = new_game(seed);
        EXPECT_EQ(memcmp(g->tiles, again->tiles, TILE_COUNT), 0);
        // Each rule is gathered into one flag per seed, so a broken rule reports once instead of
        // once per tile.
        bool bedrock = true, ore_ok = true, caves_ok = true, band_ok = true;
        for (int x = 0; x < WORLD_W; ++x) {
            const int s = surface_height(g->seed, x);
            EXPECT_GE(s, 44);
            EXPECT_LE(s, 64);
            for (int y = 157; y < WORLD_H; ++y) bedrock &= tile_at(g.get(), x, y) == TILE_BEDROCK;
            for (int y = 0; y < WORLD_H; ++y) {
                const int t = tile_at(g.get(), x, y);
                // y grows downward, so these are the shallowest rows allowed for ores and
                // crystals. The range test relies on the ore ids lying between TILE_COAL and
                // TILE_IRON_ORE.
                if ((t >= TILE_COAL && t <= TILE_IRON_ORE && y < 79) || (t == TILE_GLOW_CRYSTAL && y < 127)) {
                    ore_ok = false;
                }
                // Below the surface, nothing but a cave is empty.
                if (t == TILE_EMPTY && y > s + 1 && (x < 2 || x > 509 || y < 7 || y > 155)) {
                    caves_ok = false;
                }
                // Columns 252 to 335 carry no wood, and grass only in the spawn column 256.
                if (x >= 252 && x <= 335 && (t == TILE_WOOD || (t == TILE_GRASS && x != 256))) {
                    band_ok = false;
                }
            }
        }
        EXPECT_TRUE(bedrock);
        EXPECT_TRUE(ore_ok);
        EXPECT_TRUE(caves_ok);
        EXPECT_TRUE(band_ok);
        const int s = surface_height(g->seed, 256);
        EXPECT_EQ(g->spawn_x, 256);
        // The spawn row is three tiles above the grass, in open air.
        EXPECT_EQ(g->spawn_y, s - 3);
        EXPECT_EQ(tile_at(g.get(), 256, g->spawn_y), TILE_EMPTY);
        EXPECT_EQ(tile_at(g.get(), 256, s), TILE_GRASS);
        EXPECT_EQ(tile_at(g.get(), 256, s + 1), TILE_DIRT);
    }
    // Seed 0 is replaced by 5, so both worlds match tile for tile.
    auto zero = new_game(0);
    auto five = new_game(5);
    EXPECT_EQ(zero->seed, 5u);
    EXPECT_EQ(memcmp(zero->tiles, five->tiles, TILE_COUNT), 0);
}

TEST(WorldGeneration, NewGameSetsUpPlay)
{
    auto g = new_game(173019141, "");
    EXPECT_STREQ(g->name, "LANTERN WORLD");
    EXPECT_EQ(g->screen, SCREEN_PLAY);
    EXPECT_TRUE(g->world_open);
    EXPECT_FALSE(g->autosave_off);
    EXPECT_EQ(g->miner.health, 10);
    EXPECT_FLOAT_EQ(g->miner.x, 256.0f * 16 + 2);
    EXPECT_FLOAT_EQ(g->day_time, 0.2f);
    EXPECT_EQ(g->day, 1u);
    EXPECT_STREQ(g->notice, "A NEW WORLD AWAKENS");
    const Slot kit[5] = {{ITEM_WORN_PICK, 1}, {ITEM_SHORT_SWORD, 1}, {TILE_DIRT, 60}, {TILE_WOOD, 12}, {TILE_TORCH, 8}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g->miner.slots[i].item, kit[i].item);
        EXPECT_EQ(g->miner.slots[i].count, kit[i].count);
    }
    EXPECT_EQ(inventory_count(&g->miner, TILE_STONE), 0);

    auto long_name = new_game(9, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD");
    // The 40 characters are cut to the first 31.
    EXPECT_EQ(std::string(long_name->name), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    // The create screen passes the record's own name, which game_new clears.
    strcpy(long_name->name, "TYPED NAME");
    // The name argument points into the very record being reset, so it must be copied out before
    // the clearing or the typed name would be lost.
    game_new(long_name.get(), 77, long_name->name);
    EXPECT_STREQ(long_name->name, "TYPED NAME");
    EXPECT_EQ(long_name->seed, 77u);
}

}  // namespace
