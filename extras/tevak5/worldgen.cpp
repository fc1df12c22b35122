// The whole 512 x 160 world from a seed: surface, caves, ores, trees and the spawn.
#include "game.h"

#include <stdio.h>
#include <string.h>

namespace {

// A different salt gives an unrelated sequence from the same seed, so the surface layers do not
// move together.
uint32_t salted(uint32_t seed, uint32_t salt, uint32_t i)
{
    return world_hash(seed ^ salt, i, 0);
}

// No bounds check; callers must keep x and y inside the world.
void set_tile(Game* g, int x, int y, uint8_t t)
{
    g->tiles[y * WORLD_W + x] = t;
}

// With the surface at 50, row 50 is grass, 51 to 54 dirt, 55 to 156 stone and 157 to 159 bedrock.
void fill_columns(Game* g)
{
    for (int x = 0; x < WORLD_W; ++x) {
        const int s = surface_height(g->seed, x);
        // Bands of 84 columns, of which the fourth in every five is sand. Across 512 columns that
        // is one band, 252 to 335, and it contains the spawn column.
        const bool sand = (x / 84) % 5 == 3;
        set_tile(g, x, s, sand ? TILE_SAND : TILE_GRASS);
        for (int y = s + 1; y <= s + 4; ++y) {
            set_tile(g, x, y, sand ? TILE_SAND : TILE_DIRT);
        }
        for (int y = s + 5; y <= 156; ++y) {
            set_tile(g, x, y, TILE_STONE);
        }
        for (int y = 157; y < WORLD_H; ++y) {
            set_tile(g, x, y, TILE_BEDROCK);
        }
    }
}

// The ellipse test is multiplied out to stay in integers. With rx 3 and ry 2 the limit is 36, and
// the tile three to the right gives (3 * 2)^2 = 36, just inside. The clipping keeps the side
// walls, row 156 and the bedrock whole.
void carve_ellipse(Game* g, int cx, int cy, int rx, int ry)
{
    const long long limit = (long long)(rx * ry) * (rx * ry);
    for (int y = cy - ry; y <= cy + ry; ++y) {
        for (int x = cx - rx; x <= cx + rx; ++x) {
            const long long dy = (long long)(y - cy) * rx;
            const long long dx = (long long)(x - cx) * ry;
            if (dy * dy + dx * dx <= limit && y >= 7 && y <= 155 && x >= 2 && x <= 509) {
                set_tile(g, x, y, TILE_EMPTY);
            }
        }
    }
}

// Centres fall in columns 8 to 503 and rows 67 to 148, with radii 3 to 12 and 2 to 7. Every even
// cave gets a second ellipse at its right edge, shifted by up to two rows, which breaks the
// regular outline.
void carve_caves(Game* g)
{
    for (uint32_t j = 0; j < 150; ++j) {
        const uint32_t u = g->seed ^ (j * 0x9E3779B9u);
        const int cx = (int)(hash_mix(u ^ 0x14E5299Eu) % 496) + 8;
        const int cy = (int)(hash_mix(u ^ 0x9AD0F409u) % 82) + 67;
        const int rx = (int)(hash_mix(u ^ 0x20BCBE74u) % 10) + 3;
        const int ry = (int)(hash_mix(u ^ 0xA6A888DFu) % 6) + 2;
        carve_ellipse(g, cx, cy, rx, ry);
        if (j % 2 == 0) {
            carve_ellipse(g, cx + rx - 1, cy + (int)(j % 5) - 2, rx / 2 + 2, ry);
        }
    }
}

// Replaces stone only, so it must run after the caves or ore would be carved away. One hash serves
// all tests and the first match wins; coal takes 4 of 97 remainders. Rows 61 to 78 stay as they
// are, since coal starts at 79.
void place_ores(Game* g)
{
    for (int y = 61; y <= 156; ++y) {
        for (int x = 2; x <= 509; ++x) {
            uint8_t& t = g->tiles[y * WORLD_W + x];
            if (t != TILE_STONE) {
                continue;
            }
            const uint32_t h = world_hash(g->seed, (uint32_t)x, (uint32_t)y);
            if (y >= 79 && h % 97 <= 3) {
                t = TILE_COAL;
            } else if (y >= 89 && h % 163 <= 2) {
                t = TILE_COPPER_ORE;
            } else if (y >= 106 && h % 251 <= 2) {
                t = TILE_IRON_ORE;
            } else if (y >= 127 && h % 631 <= 1) {
                t = TILE_GLOW_CRYSTAL;
            }
        }
    }
}

void grow_trees(Game* g)
{
    for (int x = 7; x <= 502; x += 5) {
        const uint32_t u = g->seed ^ ((uint32_t)x * 0x9E3779B9u);
        const int s = surface_height(g->seed, x);
        // 38 sites in 100 on average pass the draw, and the surface must still be grass, which
        // rules out sand and places a cave has opened.
        if (hash_mix(u ^ 0xC686E228u) % 100 >= 38 || tile_at(g, x, s) != TILE_GRASS) {
            continue;
        }
        // Trunks are 4 to 7 tiles: with s at 50 and height 5, wood fills rows 45 to 49.
        const int top = s - (4 + (int)(hash_mix(u ^ 0x4C72AC93u) & 3));
        for (int y = top; y <= s - 1; ++y) {
            set_tile(g, x, y, TILE_WOOD);
        }
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                const int adx = dx < 0 ? -dx : dx;
                const int ady = dy < 0 ? -dy : dy;
                // Trims the crown's corners. Leaves fill empty tiles only, so they do not replace
                // wood where crowns of neighbouring trees overlap.
                if (adx == 3 && ady > 1) {
                    continue;
                }
                if (tile_at(g, x + dx, top + dy) == TILE_EMPTY) {
                    set_tile(g, x + dx, top + dy, TILE_LEAVES);
                }
            }
        }
    }
}

void clear_spawn(Game* g)
{
    const int s = surface_height(g->seed, 256);
    g->spawn_x = 256;
    g->spawn_y = s - 3;
    // Neighbouring columns can stand up to two rows higher than column 256, so this also cuts into
    // their ground.
    for (int y = s - 5; y <= s - 1; ++y) {
        for (int x = 254; x <= 257; ++x) {
            set_tile(g, x, y, TILE_EMPTY);
        }
    }
    // Restores solid footing after the earlier steps, in case a cave reached the surface here.
    set_tile(g, 256, s, TILE_GRASS);
    set_tile(g, 256, s + 1, TILE_DIRT);
}

}  // namespace

// Sums steps 48, 12 and 4 columns wide, worth 0 to 14, -2 to 2 and -1 to 1, so the surface lies in
// rows 44 to 64. It depends on nothing but its arguments, so each pass can recompute the same
// height.
int surface_height(uint32_t seed, int x)
{
    const int a = (int)(salted(seed, 0x246523ADu, (uint32_t)(x / 48)) % 15);
    const int b = ((int)(salted(seed, 0xAA50EE18u, (uint32_t)(x / 12)) % 11) - 5) / 2;
    const int c = ((int)(salted(seed, 0x303CB883u, (uint32_t)(x / 4)) % 5) - 2) / 2;
    return 47 + a + b + c;
}

// The order matters: caves need ground, ores need the stone that is left, trees need the final
// surface, and the spawn is cleared last. Seed 0 is replaced by 5.
void world_generate(Game* g, uint32_t seed, const char* name)
{
    memset(g->tiles, 0, sizeof g->tiles);
    g->seed = seed != 0 ? seed : 5;
    snprintf(g->name, sizeof g->name, "%s", name && name[0] ? name : "LANTERN WORLD");
    fill_columns(g);
    carve_caves(g);
    place_ores(g);
    grow_trees(g);
    clear_spawn(g);
}

void game_new(Game* g, uint32_t seed, const char* name)
{
    char kept[NAME_SIZE];
    // Copied before the record is wiped, because `name` may point into that same record.
    snprintf(kept, sizeof kept, "%s", name ? name : "");
    memset(g, 0, sizeof *g);
    world_generate(g, seed, kept);
    Miner& m = g->miner;
    m.x = (float)(g->spawn_x * TILE_SIZE + 2);
    m.y = (float)(g->spawn_y * TILE_SIZE);
    m.health = 10;
    m.max_health = 10;
    m.facing = 1;
    m.mine_x = -1;
    m.mine_y = -1;
    m.active_slot = 0;
    const Slot kit[5] = {{ITEM_WORN_PICK, 1}, {ITEM_SHORT_SWORD, 1}, {TILE_DIRT, 60}, {TILE_WOOD, 12}, {TILE_TORCH, 8}};
    for (int i = 0; i < 5; ++i) {
        m.slots[i] = kit[i];
    }
    g->camera_x = m.x - 320.0f;
    g->camera_y = m.y - 180.0f;
    g->day_time = 0.2f;
    g->day = 1;
    g->frame = 0;
    g->screen = SCREEN_PLAY;
    g->menu_cursor = 0;
    g->running = 1;
    g->world_open = 1;
    g->autosave_off = 0;
    game_notice(g, "A NEW WORLD AWAKENS");
}
