/*
 * Runs two groups of checks without a test framework: the game rules on two worlds of one seed,
 * then the gamepad bridge through SDL's event queue. The groups keep their results in file-level
 * counters, reached through a Checks pair, and a failed check is printed and counted while the run
 * goes on. Several checks build on what earlier ones left in the inventory, the tiles or the
 * cursors, so their order matters. The world file check writes to the current directory and
 * deletes its file afterwards.
 */
#include "selftest.h"

#include "game.h"
#include "screens.h"
#include "t2pad.h"
#include "world_file.h"

#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

enum : uint32_t { TEST_SEED = 173019141 };
const char* const SELFTEST_FILE = "tevak5_selftest.t5w";

// The counters of the two parts, each reset when its part starts.
int checks;
int failures;
int pad_checks;
int pad_failures;

// Which pair of counters a check adds to.
struct Checks {
    int* count;
    int* failed;
};

void check(Checks* c, bool ok, const char* what)
{
    ++*c->count;
    if (!ok) {
        ++*c->failed;
        fprintf(stderr, "FAIL: %s\n", what);
    }
}

// Tiles are stored row by row, so starting at from_row * WORLD_W skips the rows above it.
int count_tiles(const Game* g, int tile, int from_row)
{
    int n = 0;
    for (int i = from_row * WORLD_W; i < TILE_COUNT; ++i) {
        n += g->tiles[i] == tile;
    }
    return n;
}

void check_generation(Checks* c, const Game* a, const Game* b)
{
    check(c, memcmp(a->tiles, b->tiles, TILE_COUNT) == 0, "same seed is deterministic");
    check(c, tile_at(a, 20, 159) == TILE_BEDROCK, "bedrock floor");
    check(c, tile_at(a, a->spawn_x, a->spawn_y) == TILE_EMPTY, "spawn is clear");
    // Counting from row 76 down keeps the open air above that row from passing for caves.
    check(c, count_tiles(a, TILE_EMPTY, 76) > 900, "cave network generated");
    check(c, count_tiles(a, TILE_COAL, 0) > 20, "coal generated");
    check(c, count_tiles(a, TILE_COPPER_ORE, 0) > 10, "copper generated");
    check(c, count_tiles(a, TILE_IRON_ORE, 0) > 5, "iron generated");
    check(c, count_tiles(a, TILE_GLOW_CRYSTAL, 0) >= 1, "deep crystal generated");
    check(c, count_tiles(a, TILE_WOOD, 0) > 20, "trees generated");
}

// Works as one sequence on the world's own miner: 2 wood and 1 coal go in, recipe 0 turns one wood
// into 4 planks, and recipe 1 makes 4 torches from what is left. Clearing the slots first keeps
// the starting items out of the counts.
void check_crafting(Checks* c, Game* g)
{
    Miner* m = &g->miner;
    memset(m->slots, 0, sizeof m->slots);
    inventory_add(m, TILE_WOOD, 2);
    inventory_add(m, TILE_COAL, 1);
    check(c, craft_recipe(g, 0), "plank recipe crafts");
    check(c, inventory_count(m, TILE_PLANK) == 4 && inventory_count(m, TILE_WOOD) == 1, "recipe consumes and creates");
    check(c, craft_recipe(g, 1), "torch recipe crafts");
    check(c, inventory_count(m, TILE_TORCH) == 4, "torch output count");
    check(c, !craft_recipe(g, 5), "recipe rejects missing material");
    // The materials come first, so the refusal that follows is down to the workbench: the same
    // call succeeds once the tile is placed, with nothing else changed.
    inventory_add(m, TILE_IRON_ORE, 8);
    inventory_add(m, TILE_WOOD, 4);
    check(c, !craft_recipe(g, 4), "advanced recipe requires workbench");
    // Centre of the miner's 12 x 26 box in tiles: x = 322 gives 328 / 16 = 20. The workbench goes
    // two columns to the right.
    const int cx = (int)((m->x + 6.0f) / 16.0f);
    const int cy = (int)((m->y + 13.0f) / 16.0f);
    g->tiles[cy * WORLD_W + cx + 2] = TILE_WORKBENCH;
    check(c, craft_recipe(g, 4), "workbench unlocks iron tools");
    check(c, inventory_count(m, ITEM_IRON_PICK) == 1, "iron pick crafted at workbench");
}

void check_inventory(Checks* c)
{
    static Miner m;
    memset(&m, 0, sizeof m);
    // 998 planks leave too little room for two more, and full dirt stacks block the other slots.
    // The copy taken before the call shows whether part of the add went through.
    m.slots[0] = {TILE_PLANK, 998};
    for (int i = 1; i < SLOT_COUNT; ++i) {
        m.slots[i] = {TILE_DIRT, STACK_LIMIT};
    }
    Slot before[SLOT_COUNT];
    memcpy(before, m.slots, sizeof before);
    check(c, !inventory_add(&m, TILE_PLANK, 2), "full inventory rejects oversized add");
    check(c, memcmp(before, m.slots, sizeof before) == 0, "failed inventory add is atomic");

    memset(&m, 0, sizeof m);
    m.active_slot = 2;
    m.slots[2] = {TILE_CLAY, 7};
    m.slots[17] = {TILE_GLOW_CRYSTAL, 3};
    inventory_activate(&m, 17);
    check(c, m.slots[2].item == TILE_GLOW_CRYSTAL && m.slots[17].item == TILE_CLAY,
          "backpack click swaps into active hotbar slot");
}

bool overwrite_max_health(const char* path)
{
    FILE* f = fopen(path, "r+b");
    if (!f) {
        return false;
    }
    const uint8_t big[4] = {0x40, 0x42, 0x0F, 0x00};  // 1000000, little-endian
    bool ok = fseek(f, 92, SEEK_SET) == 0 && fwrite(big, 1, 4, f) == 4;
    // fclose stands first so the file is closed even after a failed write, and its result counts
    // because buffered bytes may be written out only then.
    ok = fclose(f) == 0 && ok;
    return ok;
}

void check_world_file(Checks* c, Game* a, Game* b)
{
    inventory_add(&a->miner, ITEM_WORN_PICK, 1);
    a->world_open = 1;
    check(c, game_save(a, SELFTEST_FILE), "save writes");
    // b was generated with the same seed and name as a, so it is cleared first; otherwise those
    // would match without a load.
    memset(b, 0, sizeof *b);
    check(c, game_load(b, SELFTEST_FILE), "save loads");
    check(c, a->seed == b->seed && memcmp(a->tiles, b->tiles, TILE_COUNT) == 0, "save world roundtrip");
    check(c, strcmp(a->name, b->name) == 0, "save name roundtrip");
    check(c, overwrite_max_health(SELFTEST_FILE), "corrupt save metadata fixture");
    memset(b, 0, sizeof *b);
    check(c, !game_load(b, SELFTEST_FILE), "corrupt save metadata rejected");
    remove(SELFTEST_FILE);
    remove("tevak5_selftest.t5w.tmp");
}

// Feeds the bridge a button press and release, then drains SDL's queue; every
// key-down goes to the game when one is given. Returns the last key-down (0: none).
SDL_Keycode pad_tap(T2Pad* pad, Game* g, int button)
{
    for (int down = 1; down >= 0; --down) {
        SDL_Event e;
        memset(&e, 0, sizeof e);
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = (Uint8)button;
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        t2pad_handle(pad, &e);
    }
    SDL_Keycode last = 0;
    SDL_Event e;
    // Emptying the queue keeps one tap's keys out of the next. Key-ups are read and dropped.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_KEYDOWN) {
            last = e.key.keysym.sym;
            if (g) {
                key_down(g, e.key.keysym.sym, e.key.repeat);
            }
        }
    }
    return last;
}

// value is read for axis motion only. The key events that result stay in the queue, unlike in
// pad_tap.
void pad_event(T2Pad* pad, Uint32 type, int which, int value)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_CONTROLLERAXISMOTION) {
        e.caxis.axis = (Uint8)which;
        e.caxis.value = (Sint16)value;
    } else {
        e.cbutton.button = (Uint8)which;
        e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    t2pad_handle(pad, &e);
}

void check_play_keys(Checks* c, T2Pad* pad)
{
    const struct {
        int button;
        SDL_Keycode key;
        const char* what;
    } taps[] = {
        {SDL_CONTROLLER_BUTTON_A, SDLK_SPACE, "pad A jumps in play"},
        {SDL_CONTROLLER_BUTTON_Y, SDLK_e, "pad Y opens the pack in play"},
        {SDL_CONTROLLER_BUTTON_START, SDLK_ESCAPE, "pad Start pauses play"},
    };
    for (const auto& t : taps) {
        check(c, pad_tap(pad, nullptr, t.button) == t.key, t.what);
    }
    pad_event(pad, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
    check(c, t2pad_keys(pad)[SDL_SCANCODE_RIGHT] != 0, "held D-pad merges into the key state");
    pad_event(pad, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    check(c, t2pad_keys(pad)[SDL_SCANCODE_LEFT] != 0, "left stick walks left");
    // Neither the D-pad nor the stick has sent a release by now, so this call alone has to clear
    // both keys.
    t2pad_release_all(pad);
    const uint8_t* keys = t2pad_keys(pad);
    check(c, !keys[SDL_SCANCODE_RIGHT] && !keys[SDL_SCANCODE_LEFT], "release_all lets go");
    // The events of the held keys were never read; left in the queue, they would mix with those of
    // the next tap.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void check_pad_screens(Checks* c, T2Pad* pad, const PadMaps* maps, Game* g)
{
    game_new(g, TEST_SEED, "PAD WORLD");
    g->autosave_off = 1;
    g->miner.slots[23] = {TILE_IRON_ORE, 5};
    g->miner.active_slot = 4;
    t2pad_set_map(pad, &maps->pack);
    g->screen = SCREEN_PACK;
    // Takes 23 single steps to reach slot 23, so game_new must leave pack_cursor at 0.
    for (int i = 0; i < 23; ++i) {
        pad_tap(pad, g, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    }
    check(c, g->pack_cursor == 23, "pack cursor steps with the D-pad");
    pad_tap(pad, g, SDL_CONTROLLER_BUTTON_A);
    // The torch that ends up in slot 23 is the starting item game_new put in slot 4.
    check(c, g->miner.slots[4].item == TILE_IRON_ORE && g->miner.slots[23].item == TILE_TORCH,
          "pad A swaps the pack slot into the selected hotbar slot");
    pad_tap(pad, g, SDL_CONTROLLER_BUTTON_B);
    check(c, g->screen == SCREEN_PLAY, "pad B closes the pack");

    t2pad_set_map(pad, &maps->menu);
    g->screen = SCREEN_PAUSE;
    g->menu_cursor = 0;
    pad_tap(pad, g, SDL_CONTROLLER_BUTTON_B);
    check(c, g->screen == SCREEN_PLAY, "pad B resumes from pause");

    g->screen = SCREEN_PAUSE;
    g->menu_cursor = 0;
    pad_tap(pad, g, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad_tap(pad, g, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad_tap(pad, g, SDL_CONTROLLER_BUTTON_A);
    check(c, g->running == 0, "pad reaches QUIT GAME in the pause menu");

    g->screen = SCREEN_TITLE;
    g->menu_cursor = 0;
    g->running = 1;
    // The first A opens the create screen, the second moves to the seed and the third to the start
    // entry; a fourth would create the world.
    for (int i = 0; i < 3; ++i) {
        pad_tap(pad, g, SDL_CONTROLLER_BUTTON_A);
    }
    check(c, g->screen == SCREEN_CREATE && g->create_field == 2, "pad A steps through world creation");
}

}  // namespace

int game_selftest()
{
    checks = 0;
    failures = 0;
    Checks c = {&checks, &failures};
    Game* a = (Game*)calloc(1, sizeof(Game));
    Game* b = (Game*)calloc(1, sizeof(Game));
    if (!a || !b) {
        check(&c, false, "allocate test worlds");
        free(a);
        free(b);
        printf("TEVAK 5 selftest: %d checks, %d failed\n", checks, failures);
        return 1;
    }
    game_new(a, TEST_SEED, "TEST WORLD");
    game_new(b, TEST_SEED, "TEST WORLD");
    // Generation is compared first, while both worlds are untouched; check_crafting then changes
    // a's tiles and inventory, and the file check saves that changed world.
    check_generation(&c, a, b);
    check_crafting(&c, a);
    check_inventory(&c);
    check_world_file(&c, a, b);
    free(a);
    free(b);
    printf("TEVAK 5 selftest: %d checks, %d failed\n", checks, failures);
    return failures > 0 ? 1 : 0;
}

int pad_selftest()
{
    pad_checks = 0;
    pad_failures = 0;
    Checks c = {&pad_checks, &pad_failures};
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "SDL events: %s\n", SDL_GetError());
        // run_selftests counts a nonzero result as a failure, this one included.
        return -1;
    }
    static PadMaps maps;
    pad_maps_build(&maps);
    static T2Pad pad;
    memset(&pad, 0, sizeof pad);
    // The pad keeps a pointer into maps, and a map has to be in place before the first event.
    pad.map = &maps.play;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    check_play_keys(&c, &pad);
    Game* g = (Game*)calloc(1, sizeof(Game));
    if (g) {
        check_pad_screens(&c, &pad, &maps, g);
        free(g);
    } else {
        check(&c, false, "allocate pad test world");
    }
    SDL_Quit();
    printf("TEVAK 5 pad selftest: %d checks, %d failed\n", pad_checks, pad_failures);
    return pad_failures > 0 ? 1 : 0;
}

int run_selftests()
{
    // Both results are stored before they are combined, so the gamepad part runs even after a game
    // failure.
    const int game_failed = game_selftest();
    const int pad_failed = pad_selftest();
    return game_failed != 0 || pad_failed != 0 ? 1 : 0;
}
