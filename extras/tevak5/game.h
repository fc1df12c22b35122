// tevak5, the side-view mining game: the one game record, its tiles, items and
// inventory, crafting, world generation and play. Main thread only.
#pragma once

#include <stdint.h>

enum {
    WORLD_W = 512,
    WORLD_H = 160,
    TILE_SIZE = 16,
    TILE_COUNT = WORLD_W * WORLD_H,
    SLOT_COUNT = 40,
    HOTBAR_SLOTS = 10,
    STACK_LIMIT = 999,
    MOB_COUNT = 48,
    DROP_COUNT = 64,
    RECIPE_COUNT = 6,
    NAME_SIZE = 32,
    NOTICE_SIZE = 64,
    VIEW_W = 640,
    VIEW_H = 360,
};

enum TileKind : uint8_t {
    TILE_EMPTY = 0,
    TILE_GRASS = 1,
    TILE_DIRT = 2,
    TILE_STONE = 3,
    TILE_WOOD = 4,
    TILE_LEAVES = 5,
    TILE_COAL = 6,
    TILE_COPPER_ORE = 7,
    TILE_IRON_ORE = 8,
    TILE_GLOW_CRYSTAL = 9,
    TILE_BEDROCK = 10,
    TILE_PLANK = 11,
    TILE_STONE_BRICK = 12,
    TILE_WORKBENCH = 13,
    TILE_TORCH = 14,
    TILE_SAND = 15,
    TILE_CLAY = 16,
    TILE_KINDS = 17,
};

typedef int16_t ItemId;

enum : int16_t {
    ITEM_WORN_PICK = 100,
    ITEM_SHORT_SWORD = 101,
    ITEM_IRON_PICK = 102,
    ITEM_IRON_SWORD = 103,
};

enum Screen {
    SCREEN_TITLE = 0,
    SCREEN_CREATE = 1,
    SCREEN_PLAY = 2,
    SCREEN_PACK = 3,
    SCREEN_PAUSE = 4,
};

struct Slot {
    ItemId item;
    int16_t count;  // 1 to 999 when used; an empty slot is item 0, count 0
};

// The player; box 12 x 26 from its top-left corner.
struct Miner {
    float x;
    float y;
    float vx;
    float vy;
    int32_t health;
    int32_t max_health;
    int32_t facing;  // -1 left, +1 right
    uint8_t on_ground;
    float hurt_timer;
    float attack_cooldown;
    float mine_progress;
    int32_t mine_x;  // -1 when no tile is being mined
    int32_t mine_y;
    int32_t active_slot;  // 0 to 9
    Slot slots[SLOT_COUNT];
};

// A roaming creature; box 14 x 14.
struct Mob {
    float x;
    float y;
    float vx;
    float vy;
    int32_t hp;
    int32_t kind;  // 0 or 1
    int32_t dir;
    float contact_cooldown;
    uint8_t alive;
    uint8_t on_ground;
};

// An item lying in the world; box 8 x 8.
struct Drop {
    float x;
    float y;
    float vx;
    float vy;
    int32_t item;
    int32_t count;
    float life;
    uint8_t alive;
};

// Input of one frame, built by the frame loop.
struct FrameInput {
    uint8_t left;
    uint8_t right;
    uint8_t jump_held;
    uint8_t mine_held;
    uint8_t jump_pressed;
    uint8_t place_pressed;
    int32_t aim_x;  // view pixels
    int32_t aim_y;
    uint8_t stick_aim;
};

// The whole program state, one static record, zero-filled before use.
struct Game {
    uint8_t tiles[TILE_COUNT];  // row-major, index y * 512 + x
    uint32_t seed;
    char name[NAME_SIZE];
    float day_time;  // 0 <= t < 1, a day lasts 240 s
    uint32_t day;
    uint64_t frame;
    Miner miner;
    Mob mobs[MOB_COUNT];
    Drop drops[DROP_COUNT];
    float camera_x;
    float camera_y;
    int32_t screen;
    int32_t menu_cursor;
    int32_t create_field;
    int32_t craft_cursor;
    int32_t pack_cursor;
    int32_t spawn_x;
    int32_t spawn_y;
    float mob_timer;
    float autosave_timer;
    float notice_timer;
    char notice[NOTICE_SIZE];
    uint8_t running;
    uint8_t world_open;
    uint8_t autosave_off;
};

struct RecipeDef {
    uint32_t output;
    uint32_t output_count;
    uint32_t input1;
    uint32_t input1_count;
    uint32_t input2;
    uint32_t input2_count;
};

extern const RecipeDef RECIPES[RECIPE_COUNT];

// Tiles, items and inventory.
uint32_t world_hash(uint32_t a, uint32_t b, uint32_t c);
uint32_t hash_mix(uint32_t v);
bool tile_solid(int tile);
float tile_hardness(int tile);
int tile_drop(int tile);
int tile_to_item(int tile);
int item_to_tile(int item);
const char* item_name(int item);
// The three title labels behind the item names.
const char* title_label(int row);
float tile_pick_rate(int tile, int pick);
bool inventory_add(Miner* miner, int item, int count);
int inventory_count(const Miner* miner, int item);
bool inventory_remove(Miner* miner, int item, int count);
void inventory_activate(Miner* miner, int index);
int game_notice(Game* game, const char* text);
// The tile at (x, y); outside the world reads as BEDROCK (solid).
int tile_at(const Game* game, int x, int y);

// Crafting.
bool craft_recipe(Game* game, int row);

// World generation.
int surface_height(uint32_t seed, int x);
void world_generate(Game* game, uint32_t seed, const char* name);
void game_new(Game* game, uint32_t seed, const char* name);

// Play.
void game_update(Game* game, const FrameInput* input, float dt);
void move_box(Game* game, float* x, float* y, float* vx, float* vy, uint8_t* on_ground, float w, float h, float dt);
void game_attack_or_mine(Game* game, int column, int row, float dt);
void game_place(Game* game, int column, int row);
void spawn_drop(Game* game, int item, float x, float y);
