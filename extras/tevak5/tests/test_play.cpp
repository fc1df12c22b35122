// Play: movement through the tiles, digging and fighting, placing, mobs, drops
// and the autosave switch.
#include "game.h"
#include "render.h"
#include "screens.h"
#include "test_support.h"
#include "world_file.h"

#include <gtest/gtest.h>

#include <string.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// A closed stone box with an empty room of columns 10..40 and rows 10..30 and
// the player standing on its floor near column 20.
std::unique_ptr<Game> room()
{
    auto g = std::make_unique<Game>();
    memset(g.get(), 0, sizeof(Game));
    game_new(g.get(), 173019141, "ROOM");
    // game_new has supplied the starting items, the spawn point and the first notice, which
    // several tests rely on; only its terrain is replaced here.
    memset(g->tiles, TILE_STONE, TILE_COUNT);
    for (int y = 10; y <= 30; ++y) {
        for (int x = 10; x <= 40; ++x) {
            g->tiles[y * WORLD_W + x] = TILE_EMPTY;
        }
    }
    g->autosave_off = 1;
    g->mob_timer = 1e9f;  // no spawns unless a test wants them
    g->miner.x = 20 * 16 + 2;
    // The miner is 26 px tall, so y = 496 - 26 = 470 puts the feet on the top edge of row 31, the
    // first stone row below the room.
    g->miner.y = 31 * 16 - 26;
    g->miner.on_ground = 1;
    g->camera_x = 0;
    g->camera_y = 0;
    return g;
}

void set_tile(Game* g, int x, int y, int t)
{
    g->tiles[y * WORLD_W + x] = (uint8_t)t;
}

// Input aimed at the centre of a tile, as seen through the current camera.
FrameInput aim_at(const Game* g, int column, int row)
{
    FrameInput in{};
    // The + 8 picks the middle of a 16 px tile. The result holds only for the camera of this
    // moment: with camera_x = 37, column 21 gives 336 + 8 - 37 = 307.
    in.aim_x = column * 16 + 8 - (int)g->camera_x;
    in.aim_y = row * 16 + 8 - (int)g->camera_y;
    return in;
}

void hold(Game* g, int slot)
{
    g->miner.active_slot = slot;
}

TEST(Movement, FallIsCappedAndNeverTunnels)
{
    // Long frames of 0.05 s make this hard: at the cap of 390 px/s a fall covers 19.5 px in one
    // frame, more than a 16 px tile, so an undivided step could jump over a thin floor.
    auto g = room();
    g->miner.y = 11 * 16;
    g->miner.on_ground = 0;
    FrameInput in{};
    float fastest = 0;
    for (int i = 0; i < 200; ++i) {
        game_update(g.get(), &in, 0.05f);
        fastest = fastest > g->miner.vy ? fastest : g->miner.vy;
    }
    EXPECT_FLOAT_EQ(fastest, 390.0f);
    EXPECT_TRUE(g->miner.on_ground);
    EXPECT_LE(g->miner.y + 26, 31 * 16) << "lands on the floor, not in it";
    EXPECT_GE(g->miner.y + 26, 31 * 16 - 3) << "within one sub-step of it";

    // An 8 x 8 box at x = 100 lies wholly in column 6 and starts at full speed; its lower edge
    // must stop at the plank's top, 20 * 16 = 320.
    float x = 100, y = 16 * 11, vx = 0, vy = 390;
    uint8_t ground = 0;
    set_tile(g.get(), 6, 20, TILE_PLANK);  // a one-tile floor in a shaft
    for (int i = 0; i < 40; ++i) move_box(g.get(), &x, &y, &vx, &vy, &ground, 8, 8, 0.05f);
    EXPECT_LE(y + 8, 20 * 16 + 0.01f);
}

// An axis blocked on one sub-step is tried again on the next: once the other
// axis has carried the box clear, the rest of the frame's move goes through.
TEST(Movement, BlockedAxisIsRetriedEachSubStep)
{
    struct Case {
        const char* what;
        int block_x, block_y;
        float x, y, vx, vy;
        bool x_moves_on;  // else y moves on
    };
    // In the first case the box touches the left side of a block: the frame carries it 3 px right
    // and 15 px up, and after 8 px of rise its lower edge clears the block's top, so the last part
    // of the x move goes through. In the second it rests on a block and moves 6 px right and 3 px
    // down; 4 px to the right free it to fall.
    const Case cases[] = {
        {"rising past the top of a block", 21, 20, 20 * 16 + 8, 20 * 16, 60, -300, true},
        {"sliding off the edge of a floor", 20, 21, 20 * 16 + 12, 20 * 16 + 8, 120, 60, false},
    };
    for (const Case& c : cases) {
        auto g = room();
        set_tile(g.get(), c.block_x, c.block_y, TILE_STONE);
        float x = c.x, y = c.y, vx = c.vx, vy = c.vy;
        uint8_t ground = 0;
        move_box(g.get(), &x, &y, &vx, &vy, &ground, 8, 8, 0.05f);
        if (c.x_moves_on) {
            // The block zeroes vx, yet x still has to advance, so the later sub-steps must not
            // take their length from the zeroed speed.
            EXPECT_FLOAT_EQ(vx, 0.0f) << c.what;
            EXPECT_GT(x, c.x + 1.0f) << c.what;
            EXPECT_LT(y, c.y) << c.what;
        } else {
            EXPECT_FLOAT_EQ(vy, 0.0f) << c.what;
            EXPECT_TRUE(ground) << c.what;
            EXPECT_GT(y, c.y + 1.0f) << c.what;
            EXPECT_GT(x, c.x + 5.0f) << c.what;
        }
    }
}

TEST(Movement, WallsLedgesAndJumps)
{
    auto g = room();
    FrameInput in{};
    in.right = 1;
    // 400 frames are 6.7 s, enough to cross from x = 322 to the wall at 41 * 16 = 656; the 12 px
    // wide miner has to stop with its right edge at or before it.
    for (int i = 0; i < 400; ++i) game_update(g.get(), &in, 1.0f / 60);
    EXPECT_FLOAT_EQ(g->miner.vx, 0.0f) << "a wall stops the walk";
    EXPECT_LE(g->miner.x + 12, 41 * 16);
    EXPECT_EQ(g->miner.facing, 1);

    // Each call uses a fresh room, presses jump for one frame and then either holds or releases it
    // for a second. y grows downwards, so the smallest y is the top of the jump.
    auto jump_height = [](bool keep_holding) {
        auto j = room();
        FrameInput press{};
        press.jump_pressed = 1;
        press.jump_held = 1;
        const float start = j->miner.y;
        game_update(j.get(), &press, 1.0f / 60);
        float top = j->miner.y;
        FrameInput rest{};
        rest.jump_held = keep_holding;
        for (int i = 0; i < 60; ++i) {
            game_update(j.get(), &rest, 1.0f / 60);
            top = top < j->miner.y ? top : j->miner.y;
        }
        return start - top;
    };
    const float held = jump_height(true);
    const float released = jump_height(false);
    EXPECT_GT(held, released + 5.0f);
    EXPECT_GT(released, 0.0f);

    auto ledge = room();
    set_tile(ledge.get(), 21, 25, TILE_STONE);
    ledge->miner.x = 21 * 16 + 2;
    ledge->miner.y = 25 * 16 - 26;
    FrameInput stand{};
    // room() already set on_ground, so this idle frame shows that the update keeps it set on a
    // block one tile wide.
    game_update(ledge.get(), &stand, 1.0f / 60);
    EXPECT_TRUE(ledge->miner.on_ground);
    FrameInput walk{};
    walk.left = 1;
    bool left_ground = false;
    for (int i = 0; i < 60 && !left_ground; ++i) {
        game_update(ledge.get(), &walk, 1.0f / 60);
        left_ground = !ledge->miner.on_ground;
    }
    EXPECT_TRUE(left_ground) << "walking off a ledge clears on_ground";
}

TEST(Mining, RatesToolsAndTargets)
{
    // The times are a tile's base time divided by the tool's rate. Stone takes 1.05 s by hand; the
    // worn pick at 2 gives 0.525, the iron pick at 4.2 gives 0.25 and the sword at 0.35 gives 3.0.
    const struct {
        int tile;
        int slot_item;
        float seconds;  // time to break, 0 for never
        int drop;
    } cases[] = {
        {TILE_STONE, 0, 1.05f, TILE_STONE},
        {TILE_STONE, ITEM_WORN_PICK, 0.525f, TILE_STONE},
        {TILE_STONE, ITEM_IRON_PICK, 0.25f, TILE_STONE},
        {TILE_GRASS, ITEM_WORN_PICK, 0.4f, TILE_DIRT},
        {TILE_STONE, ITEM_SHORT_SWORD, 3.0f, TILE_STONE},
        {TILE_GLOW_CRYSTAL, ITEM_IRON_PICK, 1.6f / 4.2f, TILE_GLOW_CRYSTAL},
        {TILE_GLOW_CRYSTAL, ITEM_WORN_PICK, 0, 0},
        {TILE_BEDROCK, ITEM_IRON_PICK, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(item_name(c.tile)) + " with " + item_name(c.slot_item));
        auto g = room();
        g->miner.slots[9] = {(ItemId)c.slot_item, (int16_t)(c.slot_item ? 1 : 0)};
        hold(g.get(), 9);
        set_tile(g.get(), 22, 30, c.tile);
        // Steps of 5 ms keep the overshoot small: the 0.011 s tolerance covers two of them. The 5
        // s limit ends the cases that never break.
        const float dt = 0.005f;
        float t = 0;
        while (t < 5.0f && tile_at(g.get(), 22, 30) == c.tile) {
            game_attack_or_mine(g.get(), 22, 30, dt);
            t += dt;
        }
        if (c.seconds > 0) {
            EXPECT_NEAR(t, c.seconds, 0.011f);
            EXPECT_EQ(g->drops[0].alive, 1);
            EXPECT_EQ(g->drops[0].item, c.drop);
        } else {
            EXPECT_EQ(tile_at(g.get(), 22, 30), c.tile) << "never breaks";
            EXPECT_FLOAT_EQ(g->miner.mine_progress, 0.0f);
            // Bedrock is refused without a message, so the notice from game_new is still there;
            // the crystal sets its own.
            EXPECT_STREQ(g->notice, c.tile == TILE_GLOW_CRYSTAL ? "IRON PICK REQUIRED" : "A NEW WORLD AWAKENS");
        }
    }
    auto g = room();
    hold(g.get(), 0);
    set_tile(g.get(), 22, 30, TILE_STONE);
    set_tile(g.get(), 23, 30, TILE_STONE);
    game_attack_or_mine(g.get(), 22, 30, 0.2f);
    // Slot 0 works at 2 per second here, so 0.01 s on the new tile gives 0.02; carrying over the
    // first 0.2 s would give 0.42.
    game_attack_or_mine(g.get(), 23, 30, 0.01f);
    EXPECT_NEAR(g->miner.mine_progress, 0.02f, 1e-5) << "a new target restarts the work";
    game_attack_or_mine(g.get(), 30, 12, 0.2f);
    EXPECT_FLOAT_EQ(g->miner.mine_progress, 0.0f) << "out of reach";

    auto h = room();
    hold(h.get(), 0);
    set_tile(h.get(), 21, 30, TILE_DIRT);
    h->camera_x = 37;  // the aim is read through the camera of the frame before
    h->camera_y = 211;
    for (int i = 0; i < 60 && tile_at(h.get(), 21, 30) == TILE_DIRT; ++i) {
        // The aim is rebuilt for each frame, since the update can move the camera and the same
        // tile then sits elsewhere on the screen.
        FrameInput in = aim_at(h.get(), 21, 30);
        in.mine_held = 1;
        game_update(h.get(), &in, 1.0f / 60);
    }
    EXPECT_EQ(tile_at(h.get(), 21, 30), TILE_EMPTY);
    EXPECT_EQ(h->miner.mine_x, 21);
}

TEST(Fighting, SwordsHitMobsNearTheTarget)
{
    for (int sword : {ITEM_SHORT_SWORD, ITEM_IRON_SWORD}) {
        SCOPED_TRACE(sword);
        auto g = room();
        g->miner.slots[1] = {(ItemId)sword, 1};
        hold(g.get(), 1);
        Mob& mob = g->mobs[3];
        mob = Mob{};
        mob.alive = 1;
        mob.kind = 0;
        mob.hp = 5;
        mob.x = 23 * 16;
        mob.y = 30 * 16 + 1;
        set_tile(g.get(), 22, 29, TILE_DIRT);
        int hits = 0;
        float t = 0;
        while (mob.alive && t < 3) {
            const int before = mob.hp;
            game_attack_or_mine(g.get(), 22, 29, 0.01f);
            if (mob.hp != before || !mob.alive) {
                ++hits;
                EXPECT_FLOAT_EQ(g->miner.attack_cooldown, 0.28f);
            }
            // game_update does not run in this loop, so the test counts the cooldown down itself.
            // At 0.28 s between hits, the two swings of the short sword fit well within the 3 s
            // limit.
            g->miner.attack_cooldown -= 0.01f;
            t += 0.01f;
        }
        EXPECT_EQ(hits, sword == ITEM_IRON_SWORD ? 1 : 2);
        EXPECT_FALSE(mob.alive);
        EXPECT_EQ(tile_at(g.get(), 22, 29), TILE_DIRT) << "a hit does not dig";
        int coal = 0;
        for (const Drop& d : g->drops) coal += d.alive && d.item == TILE_COAL;
        EXPECT_EQ(coal, 1);
    }
}

TEST(Placing, OnlyWhereABlockCanGo)
{
    const struct {
        const char* what;
        int column, row;
        bool placed;
    } cases[] = {
        {"next to the floor", 23, 30, true},
        {"into the player", 20, 30, false},
        {"in mid-air", 24, 20, false},
        {"on stone", 23, 31, false},
        {"column 0", 0, 30, false},
        {"row 159", 20, 159, false},
        {"out of reach", 40, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = room();
        hold(g.get(), 2);
        // Some refused targets are stone and some are empty, so the old tile is kept for
        // comparison. Slot 2 starts with 60 dirt, and only a successful placement takes one.
        const uint8_t before = (uint8_t)tile_at(g.get(), c.column, c.row);
        game_place(g.get(), c.column, c.row);
        EXPECT_EQ(tile_at(g.get(), c.column, c.row), c.placed ? (int)TILE_DIRT : (int)before);
        EXPECT_EQ(g->miner.slots[2].count, c.placed ? 59 : 60);
    }
    auto g = room();
    g->miner.slots[2] = {TILE_TORCH, 1};
    hold(g.get(), 2);
    game_place(g.get(), 23, 30);
    EXPECT_EQ(tile_at(g.get(), 23, 30), TILE_TORCH);
    EXPECT_EQ(g->miner.slots[2].item, 0) << "the last block empties the slot";
    g->miner.slots[2] = {TILE_BEDROCK, 3};
    // Column 24 rests on the floor just as column 23 does, so the refusal comes from the item and
    // not from the spot.
    game_place(g.get(), 24, 30);
    EXPECT_EQ(tile_at(g.get(), 24, 30), TILE_EMPTY) << "bedrock is not placeable";
}

TEST(Mobs, HitsRespawnAndInvulnerability)
{
    auto g = room();
    // With 2 health left, one contact with a mob of kind 1 is fatal, and the same update already
    // restores 10 health at the spawn point.
    g->miner.health = 2;
    Mob& mob = g->mobs[0];
    mob = Mob{};
    mob.alive = 1;
    mob.kind = 1;
    mob.hp = 7;
    mob.x = g->miner.x + 2;
    mob.y = g->miner.y + 12;
    FrameInput in{};
    game_update(g.get(), &in, 1.0f / 60);
    EXPECT_EQ(g->miner.health, 10);
    EXPECT_FLOAT_EQ(g->miner.x, g->spawn_x * 16.0f + 2);
    EXPECT_STREQ(g->notice, "THE LANTERN BRINGS YOU BACK");
    EXPECT_GT(g->miner.hurt_timer, 0.9f);

    auto h = room();
    Mob& m2 = h->mobs[0];
    m2 = Mob{};
    m2.alive = 1;
    m2.kind = 0;
    m2.hp = 5;
    int lowest = 10;
    for (int i = 0; i < 50; ++i) {  // 0.83 s pressed against the player
        m2.x = h->miner.x + 2;
        m2.y = h->miner.y + 12;
        // The mob's own cooldown is cleared and its position pinned in every frame, so it is the
        // miner's hurt_timer that has to hold back a second hit; 10 - 1 = 9 is then the lowest
        // value.
        m2.contact_cooldown = 0;
        game_update(h.get(), &in, 1.0f / 60);
        lowest = lowest < h->miner.health ? lowest : h->miner.health;
    }
    EXPECT_EQ(lowest, 9) << "one hit within a second";
}

TEST(Mobs, SpawnNearThePlayerAtNightAndDespawnFarAway)
{
    auto g = std::make_unique<Game>();
    memset(g.get(), 0, sizeof(Game));
    game_new(g.get(), 173019141, "MOBS");
    g->autosave_off = 1;
    g->day_time = 0.6f;
    FrameInput in{};
    int seen = 0;
    for (int i = 0; i < 60 * 30; ++i) {
        game_update(g.get(), &in, 1.0f / 60);
        int alive = 0;
        for (const Mob& m : g->mobs) {
            if (m.alive) {
                ++alive;
                EXPECT_LE(fabsf(m.x - g->miner.x), 1152.0f + 60.0f);
            }
        }
        // The distance check passes with no mobs at all, so the highest count is kept to prove
        // that some did spawn.
        seen = seen > alive ? seen : alive;
    }
    EXPECT_GT(seen, 0);
    for (Mob& m : g->mobs) {
        if (m.alive) m.x = g->miner.x + 2000;
    }
    game_update(g.get(), &in, 1.0f / 60);
    // A freed slot may take a new mob near the player in the same frame, so the test looks for far
    // mobs, not for living ones.
    for (const Mob& m : g->mobs) EXPECT_FALSE(m.alive && m.x > g->miner.x + 1500);
}

TEST(Drops, PickUpAndOverflow)
{
    auto g = room();
    // No update runs here, so nothing is picked up: the drops fill the array and the next one
    // finds no free slot.
    for (int i = 0; i < DROP_COUNT; ++i) spawn_drop(g.get(), TILE_SAND, 15 * 16, 20 * 16);
    for (const Drop& d : g->drops) EXPECT_TRUE(d.alive);
    EXPECT_EQ(inventory_count(&g->miner, TILE_SAND), 0);
    spawn_drop(g.get(), TILE_SAND, 15 * 16, 20 * 16);
    EXPECT_EQ(inventory_count(&g->miner, TILE_SAND), 1) << "the 65th drop goes straight to the pack";

    auto h = room();
    spawn_drop(h.get(), TILE_CLAY, h->miner.x + 10, h->miner.y + 10);
    FrameInput in{};
    game_update(h.get(), &in, 1.0f / 60);
    EXPECT_FALSE(h->drops[0].alive);
    EXPECT_EQ(inventory_count(&h->miner, TILE_CLAY), 1);
}

TEST(Autosave, OffMeansNeverAndOnSavesEvery45Seconds)
{
    const std::string path = game_default_save_path();
    // Comes before the first remove, and as an ASSERT it ends the test there: rfind with position
    // 0 gives 0 only when the path begins with the scratch folder.
    ASSERT_EQ(path.rfind(test_scratch(), 0), 0u) << "tests never touch a player's folder";
    fs::remove(path);
    auto g = room();
    FrameInput in{};
    for (int i = 0; i < 60 * 100; ++i) game_update(g.get(), &in, 1.0f / 60);
    EXPECT_FALSE(fs::exists(path));
    g->autosave_off = 0;
    // 46 s leave a second beyond the 45 s period, so the save falls inside the loop even if the
    // timer starts from zero.
    for (int i = 0; i < 60 * 46; ++i) game_update(g.get(), &in, 1.0f / 60);
    EXPECT_TRUE(fs::exists(path));
    fs::remove(path);
}

// The name box holds 28 letters at scale 2: a longer name shows its end, where
// the caret is, and never runs past the box.
TEST(Screens, LongWorldNameScrollsInsideItsBox)
{
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {{"", ""},
                          {"LANTERN WORLD", "LANTERN WORLD"},
                          {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01"},
                          {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012", "BCDEFGHIJKLMNOPQRSTUVWXYZ012"},
                          {"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXY", "XXXXXXXXXXXXXXXXXXXXXXXXXXXY"}};
    for (const Case& c : cases) {
        const char* shown = create_name_shown(c.name);
        EXPECT_STREQ(shown, c.shown) << c.name;
        // With 28 letters this is 148 + 336 - 2 = 482, within the limit of 492; a 29th letter
        // would reach 494.
        EXPECT_LE(148 + 12 * static_cast<int>(strlen(shown)) - 2, 137 + 366 - 11) << c.name;
    }
}

TEST(Screens, KeysDriveTheScreens)
{
    auto g = std::make_unique<Game>();
    game_start_values(g.get());
    key_down(g.get(), SDLK_UP, 0);
    EXPECT_EQ(g->menu_cursor, 2);
    key_down(g.get(), SDLK_DOWN, 1);
    EXPECT_EQ(g->menu_cursor, 2) << "the title ignores repeats";
    g->menu_cursor = 0;
    key_down(g.get(), SDLK_RETURN, 0);
    ASSERT_EQ(g->screen, SCREEN_CREATE);
    EXPECT_STREQ(g->name, "LANTERN WORLD");
    key_down(g.get(), SDLK_UP, 0);
    EXPECT_EQ(g->create_field, 3) << "Up from the name wraps to BACK";
    key_down(g.get(), SDLK_DOWN, 0);
    EXPECT_EQ(g->create_field, 0);
    // 13 letters are there already, and 18 more make 31, the longest name that leaves room for the
    // terminator.
    type_text(g.get(), "XXXXXXXXXXXXXXXXXX");
    EXPECT_EQ(strlen(g->name), 31u);
    type_text(g.get(), "Y");
    EXPECT_EQ(strlen(g->name), 31u);
    // 40 presses meet 31 letters, so the last nine find an empty name and must change nothing.
    // They arrive as repeats, which the create screen accepts.
    for (int i = 0; i < 40; ++i) key_down(g.get(), SDLK_BACKSPACE, 1);
    EXPECT_STREQ(g->name, "");
    key_down(g.get(), SDLK_TAB, 0);
    g->seed = 0;
    key_down(g.get(), SDLK_LEFT, 1);
    EXPECT_EQ(g->seed, 4294967295u);
    type_text(g.get(), "Z");
    EXPECT_STREQ(g->name, "") << "typing on the seed field changes nothing";
    strcpy(g->name, "MINE");
    g->seed = 42;
    key_down(g.get(), SDLK_RETURN, 0);
    key_down(g.get(), SDLK_RETURN, 0);
    ASSERT_EQ(g->screen, SCREEN_PLAY);
    EXPECT_STREQ(g->name, "MINE");
    EXPECT_EQ(g->seed, 42u);

    key_down(g.get(), SDLK_e, 1);
    EXPECT_EQ(g->screen, SCREEN_PLAY) << "a held e opens nothing";
    key_down(g.get(), SDLK_e, 0);
    ASSERT_EQ(g->screen, SCREEN_PACK);
    g->pack_cursor = 39;
    key_down(g.get(), SDLK_d, 1);
    EXPECT_EQ(g->pack_cursor, 0);
    key_down(g.get(), SDLK_ESCAPE, 0);
    EXPECT_EQ(g->screen, SCREEN_PLAY);
    key_down(g.get(), SDLK_0, 0);
    EXPECT_EQ(g->miner.active_slot, 9);
    key_down(g.get(), SDLK_ESCAPE, 0);
    EXPECT_EQ(g->screen, SCREEN_PAUSE);
    EXPECT_EQ(g->menu_cursor, 0);
    key_down(g.get(), SDLK_ESCAPE, 0);
    EXPECT_EQ(g->screen, SCREEN_PLAY);
}


// The play screen's two help lines read over stone: around their letters the band
// is far darker than the letters themselves.
TEST(Hud, HelpLinesStandOutFromTheTerrain)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, VIEW_W, VIEW_H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    auto g = room();
    g->screen = SCREEN_PLAY;
    g->day_time = 0.47f;  // midday: no night over the stone
    render_game(r, g.get(), nullptr);
    // SDL may hold drawing commands back in a batch; the flush runs them before the pixels are
    // read.
    SDL_RenderFlush(r);
    const auto luma = [](uint32_t c) { return (299 * ((c >> 16) & 255) + 587 * ((c >> 8) & 255) + 114 * (c & 255)) / 1000; };
    const uint32_t ink = 0x8D9BA2u;
    long around = 0, count = 0, letters = 0;
    for (int y = 29; y < 46; ++y) {
        for (int x = 10; x < 330; ++x) {
            // pitch counts bytes, so a quarter of it is the row length in 32-bit pixels; the mask
            // drops alpha.
            const uint32_t c = ((const uint32_t*)surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFFu;
            if (c == ink) {
                ++letters;
            } else {
                around += luma(c);
                ++count;
            }
        }
    }
    ASSERT_GT(letters, 300) << "the help is drawn";
    ASSERT_GT(count, 0);
    // The ink's luma is 151, so the pixels around the letters have to average below 71.
    EXPECT_LT(around / count, (long)luma(ink) - 80) << "the help's band is as light as its letters";
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

// The title's lantern hangs below its subtitle: in the subtitle's rows (108 to 121)
// only the subtitle's mint and the night sky are drawn, never the lantern's colours.
TEST(Title, LanternHangsClearOfTheSubtitle)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, VIEW_W, VIEW_H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    auto g = std::make_unique<Game>();
    memset(g.get(), 0, sizeof(Game));
    g->screen = SCREEN_TITLE;
    render_game(r, g.get(), nullptr);
    SDL_RenderFlush(r);
    const uint32_t lantern[] = {0xFFEF87u, 0xFFAD33u, 0x72492Au};
    int lit = 0;
    int touching = 0;
    for (int y = 100; y < 177; ++y) {
        for (int x = 200; x < 440; ++x) {
            const uint32_t c = ((const uint32_t*)surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFFu;
            for (uint32_t l : lantern) {
                lit += c == l;
                // The limit of 123 takes in the subtitle's rows and the two below them.
                touching += c == l && y <= 123;
            }
        }
    }
    // Without this, a title that draws no lantern would pass the next check.
    EXPECT_GT(lit, 100) << "the lantern is drawn";
    EXPECT_EQ(touching, 0) << "lantern pixels in the subtitle's rows or the gap under them";
    // The renderer draws into the surface, so it is destroyed first.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

}  // namespace
