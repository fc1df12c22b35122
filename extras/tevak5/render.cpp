// Whole frames of tevak5: the world view with its HUD, the pack and pause
// overlays, the title and the create screen.
#include "render.h"

#include "text.h"
#include "world_file.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {

// Turns the day fraction, 0 to 1, into an angle for the sine and cosine below.
constexpr float TWO_PI = 6.28318530718f;
constexpr uint32_t CREAM = colour_rgba(239, 238, 220);
constexpr uint32_t GOLD = colour_rgba(255, 211, 91);
constexpr uint32_t MINT = colour_rgba(111, 244, 204);
constexpr uint32_t CAPTION = colour_rgba(124, 139, 153);
constexpr uint32_t HUD_TEXT = colour_rgba(238, 241, 235);

// Paired by index with RECIPE_COSTS and with craft_cursor, so both tables must keep the same
// order. A string left out would be a null pointer when the pack is drawn.
const char* const RECIPE_LABELS[RECIPE_COUNT] = {"4 PLANK", "4 TORCH", "4 BRICK", "WORKBENCH", "IRON PICK",
                                                 "IRON SWORD"};
const char* const RECIPE_COSTS[RECIPE_COUNT] = {"1 WOOD",  "WOOD + COAL", "4 STONE", "10 WOOD",
                                                "BENCH + 8 IRON + 4 WOOD", "BENCH + 6 IRON + 2 WOOD"};

// Draws the one-pixel border inside the given rectangle, so a box filled with the same numbers is
// framed without growing.
void outline(SDL_Renderer* r, int x, int y, int w, int h, uint32_t c)
{
    fill(r, x, y, w, 1, c);
    fill(r, x, y + h - 1, w, 1, c);
    fill(r, x, y, 1, h, c);
    fill(r, x + w - 1, y, 1, h, c);
}

void text_centred(SDL_Renderer* r, int y, const char* s, uint32_t c, int scale)
{
    text(r, centred_x(s, scale), y, s, c, scale);
}

// Maps the day fraction to 0 for darkest and 1 for brightest. The sine is shifted by 0.22, so the
// peak is at 0.47 and the low at 0.97. draw_sky and draw_night_and_torches share it, which keeps
// sky and dimming in step.
float daylight(float t)
{
    return (sinf(TWO_PI * (t - 0.22f)) + 1.0f) / 2.0f;
}

// Paints the whole view, back to front: sky colour, sun or moon, far hills, near hills. It must
// come first, as it covers whatever was there.
void draw_sky(SDL_Renderer* r, const Game* g)
{
    float l = daylight(g->day_time);
    // The floor of 0.08 keeps some colour in the night sky. At full light the sum is 109, 168,
    // 217.
    l = l < 0.08f ? 0.08f : l > 1.0f ? 1.0f : l;
    fill(r, 0, 0, VIEW_W, VIEW_H,
         colour_rgba((uint32_t)(16 + 93 * l), (uint32_t)(17 + 151 * l), (uint32_t)(41 + 176 * l)));
    int cx = 0;
    int cy = 0;
    sky_body_centre(g->day_time, &cx, &cy);
    const uint32_t c = g->day_time > 0.55f && g->day_time < 0.93f ? colour_rgba(202, 224, 240) : colour_rgba(255, 229, 124);
    // Three overlapping bars make a rounded shape 22 px across.
    fill(r, cx - 8, cy - 8, 16, 16, c);
    fill(r, cx - 11, cy - 4, 22, 8, c);
    fill(r, cx - 4, cy - 11, 8, 22, c);
    // Far hills move at 8% of the camera's speed and the near ones at 16%, which gives depth. The
    // hills repeat every 120 px, so only the remainder is needed.
    const int far = (int)(0.08f * g->camera_x) % 120;
    for (int k = 0; k < 8; ++k) {
        for (int i = 0; i < 7; ++i) {
            // Each hill is a stack of bars, every one 20 narrower and 9 higher than the last. The
            // row starts one hill to the left, so no gap opens at the left edge as it scrolls.
            fill(r, 120 * k + 10 * i - far - 120, 190 - 9 * i, 120 - 20 * i, 360, colour_rgba(44, 82, 104));
        }
    }
    const int near = (int)(0.16f * g->camera_x) % 92;
    for (int k = 0; k < 10; ++k) {
        for (int i = 0; i < 6; ++i) {
            fill(r, 92 * k + 8 * i - near - 92, 230 - 8 * i, 92 - 16 * i, 360, colour_rgba(47, 91, 80));
        }
    }
}

// Worked out once per frame and shared by the world's drawing steps. With one whole-pixel camera,
// tiles, mobs and miner cannot shift against each other by a rounding step.
struct View {
    int E;  // camera, whole pixels
    int D;
    int c0, c1, r0, r1;  // visible columns and rows
};

View view_of(const Game* g)
{
    View v;
    v.E = (int)floorf(g->camera_x);
    v.D = (int)floorf(g->camera_y);
    // Both ends are inclusive and held inside the world, because the tile loops index the array
    // directly. With the camera at 100 the first column is 6, drawn at -4 and so partly cut off.
    v.c0 = v.E / 16 > 0 ? v.E / 16 : 0;
    v.c1 = (v.E + VIEW_W) / 16 < WORLD_W - 1 ? (v.E + VIEW_W) / 16 : WORLD_W - 1;
    v.r0 = v.D / 16 > 0 ? v.D / 16 : 0;
    v.r1 = (v.D + VIEW_H) / 16 < WORLD_H - 1 ? (v.D + VIEW_H) / 16 : WORLD_H - 1;
    return v;
}

void draw_tiles(SDL_Renderer* r, const Game* g, const View& v)
{
    for (int y = v.r0; y <= v.r1; ++y) {
        for (int x = v.c0; x <= v.c1; ++x) {
            const int t = g->tiles[y * WORLD_W + x];
            if (t != TILE_EMPTY) {
                // The hash depends on seed and position alone, so a tile is passed the same value
                // in each frame.
                draw_item(r, t, 16 * x - v.E, 16 * y - v.D, 16, world_hash(g->seed, (uint32_t)x, (uint32_t)y));
            }
        }
    }
}

void draw_mobs_and_drops(SDL_Renderer* r, const Game* g, const View& v)
{
    for (int i = 0; i < DROP_COUNT; ++i) {
        const Drop& d = g->drops[i];
        if (d.alive) {
            // Here the hash takes in the frame counter, so it changes while the game runs.
            draw_item(r, d.item, (int)d.x - v.E, (int)d.y - v.D, 8,
                      world_hash(g->seed, (uint32_t)i, (uint32_t)g->frame));
        }
    }
    for (const Mob& m : g->mobs) {
        if (!m.alive) {
            continue;
        }
        const int mx = (int)m.x - v.E;
        const int my = (int)m.y - v.D;
        // The body shifts by a pixel every 14 frames on the ground. g->frame advances only in
        // game_update, so this stands still behind the pack and pause screens.
        const int b = m.on_ground && (g->frame / 14) % 2 == 1 ? 1 : 0;
        // The darker block goes first and the lighter one, set one pixel off, leaves part of it
        // showing as a rim.
        fill(r, mx + 1, my + b + 3, 12, 10 - b, m.kind == 0 ? colour_rgba(42, 91, 70) : colour_rgba(94, 37, 60));
        fill(r, mx + 2, my + b + 2, 10, 10 - b, m.kind == 0 ? colour_rgba(96, 180, 118) : colour_rgba(175, 74, 92));
        fill(r, mx + 3, my + 6, 2, 2, colour_rgba(244, 237, 211));
        fill(r, mx + 9, my + 6, 2, 2, colour_rgba(244, 237, 211));
        // The dark pixel in one eye shows which way the mob faces.
        fill(r, m.dir < 1 ? mx + 4 : mx + 9, my + 7, 1, 1, colour_rgba(28, 25, 33));
    }
}

void draw_player(SDL_Renderer* r, const Game* g, const View& v)
{
    const Miner& m = g->miner;
    // Skips drawing in every other eighteenth of a second after a hit, so the miner blinks: 0.5 s
    // left gives 9 and hides him, 0.45 s gives 8 and shows him.
    if (m.hurt_timer > 0.0f && (int)(18.0f * m.hurt_timer) % 2 == 1) {
        return;
    }
    // The walking bob needs ground contact and a speed over 10, so he stands still when idle or in
    // the air.
    const int b = m.on_ground && fabsf(m.vx) > 10.0f && (g->frame / 5) % 2 == 1 ? 1 : 0;
    const int px = (int)m.x - v.E;
    const int py = (int)m.y - v.D + b;
    const uint32_t ink = colour_rgba(37, 31, 60);
    fill(r, px + 2, py + 1, 8, 8, ink);
    fill(r, px + 3, py + 2, 7, 7, colour_rgba(232, 184, 142));
    fill(r, px + 1, py + 7, 10, 15, colour_rgba(71, 54, 100));
    fill(r, px, py + 12, 2, 8, ink);
    fill(r, px + 10, py + 12, 2, 8, ink);
    fill(r, px + 2, py + 21, 3, 5, ink);
    fill(r, px + 7, py + 21, 3, 5, ink);
    fill(r, m.facing >= 0 ? px + 8 : px + 2, py + 4, 2, 2, colour_rgba(35, 29, 41));
    fill(r, px + 5, py + 12, 3, 3, MINT);
}

// Lays one dark sheet over everything drawn so far, so it has to follow the world and come before
// the target and HUD, which keep their full brightness.
void draw_night_and_torches(SDL_Renderer* r, const Game* g, const View& v)
{
    const float l = daylight(g->day_time);
    // The sheet's alpha runs from 0 at full daylight to 133 at the darkest, as the light is held
    // at 0.08 or more.
    const int a = (int)((1.0f - (l > 0.08f ? l : 0.08f)) * 145.0f);
    fill(r, 0, 0, VIEW_W, VIEW_H, colour_rgba(11, 12, 31, (uint32_t)a));
    for (int y = v.r0; y <= v.r1; ++y) {
        for (int x = v.c0; x <= v.c1; ++x) {
            if (g->tiles[y * WORLD_W + x] == TILE_TORCH) {
                // The glow reaches 18 px beyond the tile on each side: 16 + 2 * 18 = 52. The torch
                // is then drawn a second time, as the sheet has just darkened the first one.
                fill(r, 16 * x - v.E - 18, 16 * y - v.D - 18, 52, 52, colour_rgba(255, 193, 76, 24));
                draw_item(r, TILE_TORCH, 16 * x - v.E, 16 * y - v.D, 16, 0);
            }
        }
    }
}

// Finds the aimed tile with the same sum as game_update, so the frame shown marks the tile that
// mining and placing will use.
void draw_target(SDL_Renderer* r, const Game* g, const FrameInput* in, const View& v)
{
    const uint32_t c = colour_rgba(255, 244, 171);
    const int col = (int)floorf((g->camera_x + (float)in->aim_x) / 16.0f);
    const int row = (int)floorf((g->camera_y + (float)in->aim_y) / 16.0f);
    const int tx = 16 * col - v.E;
    const int ty = 16 * row - v.D;
    outline(r, tx, ty, 16, 16, c);
    // Stick aiming gets a small cross at the exact point.
    if (in->stick_aim) {
        fill(r, in->aim_x - 4, in->aim_y, 9, 1, c);
        fill(r, in->aim_x, in->aim_y - 4, 1, 9, c);
    }
    // The frame may lie outside the world, but the tile read below may not, so this test has to
    // come first.
    if (col < 0 || col >= WORLD_W || row < 0 || row >= WORLD_H || g->miner.mine_progress <= 0.0f) {
        return;
    }
    const float done = g->miner.mine_progress / tile_hardness(g->tiles[row * WORLD_W + col]);
    // Gives 0 to 5 crack lines: 65% done is 3.25 and draws 3. The cap keeps it at 5 if progress
    // runs past the hardness.
    const int n = (int)((done < 1.0f ? done : 1.0f) * 5.0f);
    colour_set(r, colour_rgba(255, 255, 255, 220));
    // SDL_RenderDrawLine follows the renderer's current blend mode, so this must be set for the
    // 220 alpha to count.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (int k = 0; k < n; ++k) {
        SDL_RenderDrawLine(r, tx + 2 + 3 * k, ty + 2, tx + 5 + 2 * k, ty + 14);
    }
}

// One heart stands for two points, and an odd maximum rounds up: 7 gives 4 hearts. The dark shape
// goes down first and shows through where health is missing.
void draw_hearts(SDL_Renderer* r, const Miner& m)
{
    for (int j = 0; j < (m.max_health + 1) / 2; ++j) {
        const int R = 18 + 14 * j;
        fill(r, R - 6, 11, 10, 9, colour_rgba(72, 48, 62));
        fill(r, R - 8, 9, 4, 5, colour_rgba(72, 48, 62));
        fill(r, R, 9, 4, 5, colour_rgba(72, 48, 62));
        if (m.health > 2 * j) {
            // With 5 health, hearts 0 and 1 are full and heart 2 is half, because 5 == 2 * 2 + 1.
            // A half heart keeps just its left side red.
            const bool half = m.health == 2 * j + 1;
            fill(r, R - 6, 11, half ? 5 : 10, 9, colour_rgba(224, 67, 83));
            fill(r, R - 8, 9, 4, 5, colour_rgba(240, 88, 96));
            if (!half) {
                fill(r, R, 9, 4, 5, colour_rgba(240, 88, 96));
            }
        }
    }
}

void draw_hud(SDL_Renderer* r, const Game* g)
{
    const Miner& m = g->miner;
    draw_hearts(r, m);
    char line[96];
    snprintf(line, sizeof line, "%s  DAY %u", g->name, (unsigned)g->day);
    // Counts 6 px per character back from 631, so the line keeps its right end whatever the name's
    // length: 10 characters start at 571.
    text(r, 631 - 6 * (int)strlen(line), 10, line, HUD_TEXT, 1);
    for (int j = 0; j < HOTBAR_SLOTS; ++j) {
        const Slot& s = m.slots[j];
        fill(r, 150 + 34 * j, 322, 32, 32, colour_rgba(17, 22, 31, 220));
        outline(r, 150 + 34 * j, 322, 32, 32, j == m.active_slot ? colour_rgba(255, 222, 95) : colour_rgba(83, 100, 112));
        if (s.item != 0) {
            draw_item(r, s.item, 158 + 34 * j, 329, 16, world_hash(g->seed, (uint32_t)j, (uint32_t)s.item));
        }
        // A single item shows no number. The count is set from the right, so a second digit grows
        // to the left.
        if (s.count > 1) {
            snprintf(line, sizeof line, "%d", s.count);
            text(r, 181 + 34 * j - 6 * (int)strlen(line), 345, line, HUD_TEXT, 1);
        }
    }
    if (m.active_slot >= 0 && m.active_slot < HOTBAR_SLOTS && m.slots[m.active_slot].item != 0) {
        text_centred(r, 311, item_name(m.slots[m.active_slot].item), HUD_TEXT, 1);
    }
    const char* const help[] = {"E/(Y) INVENTORY  ESC/(START) PAUSE  1-0/(LB)(RB) HOTBAR",
                                "MINE LMB/(RT)  PLACE RMB/(LT)  AIM MOUSE/(RS)"};
    // The grey help would vanish over stone and sand: each line gets a dark strip, as the hotbar's slots do.
    for (int k = 0; k < 2; ++k) {
        // Strips are 11 high but 10 apart, so they overlap by a pixel. Both are drawn before any
        // help text so that the second cannot cut into the first line.
        fill(r, 7, 27 + 10 * k, 6 * (int)strlen(help[k]) + 5, 11, colour_rgba(17, 22, 31, 200));
    }
    for (int k = 0; k < 2; ++k) {
        text(r, 10, 29 + 10 * k, help[k], colour_rgba(141, 155, 162), 1);
    }
    if (g->notice_timer > 0.0f) {
        text_centred(r, 48, g->notice, HUD_TEXT, 1);
    }
}

// The order is the layering: each step paints over the ones before it. The target and HUD come
// after the night sheet to stay readable in the dark.
void render_world(SDL_Renderer* r, const Game* g, const FrameInput* in)
{
    const View v = view_of(g);
    draw_sky(r, g);
    draw_tiles(r, g, v);
    draw_mobs_and_drops(r, g, v);
    draw_player(r, g, v);
    draw_night_and_torches(r, g, v);
    draw_target(r, g, in, v);
    draw_hud(r, g);
}

void overlay_panel(SDL_Renderer* r, int x, int y, int w, int h)
{
    fill(r, x, y, w, h, colour_rgba(15, 18, 31, 228));
    outline(r, x, y, w, h, MINT);
    outline(r, x + 2, y + 2, w - 4, h - 4, colour_rgba(48, 70, 92));
}

void render_pause(SDL_Renderer* r, const Game* g)
{
    static const char* const ROWS[3] = {"RESUME", "SAVE AND TITLE", "QUIT GAME"};
    // A see-through sheet dims the world that render_game has already drawn, so it stays visible
    // behind the panel.
    fill(r, 0, 0, VIEW_W, VIEW_H, colour_rgba(4, 7, 15, 190));
    overlay_panel(r, 190, 80, 260, 202);
    text(r, 268, 103, "PAUSED", CREAM, 3);
    for (int k = 0; k < 3; ++k) {
        const int y = 154 + 34 * k;
        // menu_cursor is an index into ROWS, so reordering the labels also changes which one a
        // given cursor value highlights.
        const bool selected = k == g->menu_cursor;
        fill(r, 220, y, 200, 25, colour_rgba(12, 21, 33));
        outline(r, 220, y, 200, 25, selected ? MINT : colour_rgba(51, 66, 83));
        text_centred(r, y + 7, ROWS[k], selected ? GOLD : CREAM, 1);
    }
    text(r, 222, 264, "ENTER/(A) SELECT   ESC/(B) RESUME", CAPTION, 1);
}

// Draws over a finished world frame: the slots on the left and the recipes on the right. Each side
// has its own cursor, pack_cursor and craft_cursor, and both are shown at once.
void render_pack(SDL_Renderer* r, const Game* g)
{
    const Miner& m = g->miner;
    char line[32];
    fill(r, 0, 0, VIEW_W, VIEW_H, colour_rgba(4, 7, 15, 165));
    overlay_panel(r, 30, 31, 376, 282);
    overlay_panel(r, 418, 31, 192, 282);
    text(r, 48, 48, "PACK", CREAM, 2);
    for (int k = 0; k < SLOT_COUNT; ++k) {
        // Slots run in rows of ten: slot 23 is column 3 of row 2, at x 150 and y 156. The hotbar
        // is the start of this same array, so active_slot can be compared with k directly.
        const int c = k % 10;
        const int row = k / 10;
        const Slot& s = m.slots[k];
        fill(r, 48 + 34 * c, 76 + 40 * row, 30, 30, colour_rgba(10, 16, 27));
        outline(r, 48 + 34 * c, 76 + 40 * row, 30, 30, k == m.active_slot ? GOLD : colour_rgba(55, 70, 85));
        // The cursor's frame lies outside the slot's own border, so a slot that is both active and
        // under the cursor shows gold and mint together.
        if (k == g->pack_cursor) {
            outline(r, 46 + 34 * c, 74 + 40 * row, 34, 34, MINT);
            outline(r, 47 + 34 * c, 75 + 40 * row, 32, 32, MINT);
        }
        if (s.item != 0) {
            draw_item(r, s.item, 55 + 34 * c, 82 + 40 * row, 16, world_hash(g->seed, (uint32_t)k, (uint32_t)s.item));
        }
        if (s.count > 1) {
            snprintf(line, sizeof line, "%d", s.count);
            text(r, 77 + 34 * c - 6 * (int)strlen(line), 97 + 40 * row, line, CREAM, 1);
        }
    }
    const bool valid = m.active_slot >= 0 && m.active_slot < HOTBAR_SLOTS;
    // An active_slot outside the hotbar and an empty slot both end as 0, and the line below then
    // reads EMPTY.
    const int active = valid ? m.slots[m.active_slot].item : 0;
    text(r, 48, 246, active ? item_name(active) : "EMPTY", MINT, 1);
    text(r, 48, 263, "CLICK A SLOT OR LEFT RIGHT + SPACE/(A)", colour_rgba(127, 143, 153), 1);
    text(r, 48, 280, "E/(Y) CLOSE   1-0/(LB)(RB) HOTBAR", colour_rgba(127, 143, 153), 1);
    text(r, 436, 48, "CRAFT", CREAM, 2);
    for (int k = 0; k < RECIPE_COUNT; ++k) {
        const int y = 73 + 35 * k;
        const bool selected = k == g->craft_cursor;
        fill(r, 430, y, 168, 29, selected ? colour_rgba(31, 57, 68) : colour_rgba(10, 16, 27));
        if (selected) {
            outline(r, 430, y, 168, 29, MINT);
        }
        text(r, 438, y + 4, RECIPE_LABELS[k], selected ? GOLD : CREAM, 1);
        text(r, 438, y + 15, RECIPE_COSTS[k], colour_rgba(127, 143, 153), 1);
    }
    text(r, 436, 289, "C/(X) CRAFT", MINT, 1);
}

void render_title(SDL_Renderer* r, const Game* g)
{
    fill(r, 0, 0, VIEW_W, VIEW_H, colour_rgba(9, 12, 27));
    for (uint32_t i = 0; i < 80; ++i) {
        // The stars come from fixed inputs, so the sky is the same in every frame without storing
        // it. Different bits of one hash give the column and the row.
        const uint32_t h = world_hash(501, i, 6);
        const int size = h % 4 == 0 ? 2 : 1;
        fill(r, (int)(h % 640), (int)((h >> 10) % 360), size, size, colour_rgba(86, 119, 143, 180));
    }
    text(r, 197, 54, "TEVAK 5", CREAM, 6);
    text(r, 219, 108, "THE MIRKWELL", MINT, 2);
    // The lantern hangs clear of the subtitle, whose glyphs end at row 121.
    fill(r, 318, 138, 4, 29, colour_rgba(114, 73, 42));
    fill(r, 312, 131, 16, 12, colour_rgba(255, 173, 51));
    fill(r, 316, 127, 8, 15, colour_rgba(255, 239, 135));
    // Asked again on each draw, so the second entry's colour follows the save file as it appears
    // or goes.
    const bool can_load = game_save_exists(game_default_save_path());
    for (int i = 0; i < 3; ++i) {
        const int y = 177 + 34 * i;
        const bool selected = i == g->menu_cursor;
        fill(r, 208, y, 224, 26, selected ? colour_rgba(31, 57, 68) : colour_rgba(15, 21, 38));
        outline(r, 208, y, 224, 26, selected ? MINT : colour_rgba(51, 66, 83));
        uint32_t c = selected ? GOLD : CREAM;
        // This overrides the gold as well, so without a save the entry's text stays grey under the
        // cursor, while its box is still highlighted.
        if (i == 1 && !can_load) {
            c = colour_rgba(124, 139, 153);
        }
        text_centred(r, y + 9, title_label(i), c, 2);
    }
    // On this screen run_frames counts the notice down, as game_update does not run.
    if (g->notice_timer > 0.0f) {
        text_centred(r, 286, g->notice, colour_rgba(255, 122, 122), 1);
    }
    text(r, 243, 315, "DIG  BUILD  CRAFT  SURVIVE", CAPTION, 1);
    text(r, 198, 334, "ARROWS OR WASD / D-PAD   ENTER/(A) SELECT", CAPTION, 1);
}

void field_box(SDL_Renderer* r, int x, int y, int w, int h, bool focused, uint32_t fill_colour, uint32_t idle)
{
    fill(r, x, y, w, h, fill_colour);
    outline(r, x, y, w, h, focused ? GOLD : idle);
}

// create_field numbers the four stops from top to bottom: 0 the name, 1 the seed, 2 and 3 the
// buttons. Fields take a gold frame when focused, buttons a mint one.
void render_create(SDL_Renderer* r, const Game* g)
{
    fill(r, 0, 0, VIEW_W, VIEW_H, colour_rgba(13, 20, 34));
    text(r, 196, 38, "CREATE A WORLD", CREAM, 3);
    text(r, 201, 73, "EVERY SEED HIDES A DIFFERENT UNDERGROUND", CAPTION, 1);
    overlay_panel(r, 112, 103, 416, 154);
    text(r, 137, 124, "WORLD NAME", CAPTION, 1);
    field_box(r, 137, 139, 366, 30, g->create_field == 0, colour_rgba(8, 12, 24), colour_rgba(58, 76, 91));
    text(r, 148, 149, create_name_shown(g->name), CREAM, 2);
    text(r, 137, 185, "SEED", CAPTION, 1);
    field_box(r, 137, 200, 366, 30, g->create_field == 1, colour_rgba(8, 12, 24), colour_rgba(58, 76, 91));
    char seed[16];
    // The largest 32-bit seed has 10 digits, which fits the 16 bytes with its end mark.
    snprintf(seed, sizeof seed, "%u", (unsigned)g->seed);
    text(r, 148, 210, seed, CREAM, 2);
    const struct {
        int x;
        // Placed by hand to centre the label in its 130 px button, so it has to change along with
        // the text or x.
        int label_x;
        const char* label;
    } buttons[2] = {{165, 195, "CREATE WORLD"}, {345, 399, "BACK"}};
    for (int i = 0; i < 2; ++i) {
        const bool focused = g->create_field == 2 + i;
        fill(r, buttons[i].x, 278, 130, 30, colour_rgba(18, 31, 43));
        outline(r, buttons[i].x, 278, 130, 30, focused ? MINT : colour_rgba(58, 76, 91));
        text(r, buttons[i].label_x, 289, buttons[i].label, focused ? GOLD : CREAM, 1);
    }
    text(r, 192, 326, "UP DOWN FIELD   TYPE NAME   LEFT RIGHT SEED", CAPTION, 1);
    text(r, 234, 340, "ENTER/(A) NEXT   ESC/(B) BACK", CAPTION, 1);
}

}  // namespace

// The x sum sweeps from 25 at t = 0 to 614 at t = 0.5 and back again by t = 1. Sun and moon share
// this one path; draw_sky only changes the colour.
void sky_body_centre(float t, int* x, int* y)
{
    *x = (int)((0.5f - 0.46f * cosf(TWO_PI * t)) * 640.0f);
    *y = (int)(50.0f + 105.0f * sinf(TWO_PI * t));
}

// Returns a pointer into name, not a copy, so it lives no longer than the name does. Since the
// start is what gets cut, the letters typed last stay in view.
const char* create_name_shown(const char* name)
{
    // The box is 366 wide with 11 of margin each side; a glyph is 12 at scale 2.
    const size_t fits = (366 - 2 * 11 + 2) / 12;
    const size_t n = strlen(name);
    // 28 characters fit, as (366 - 22 + 2) / 12 rounds down to 28. A name of 30 is shown from its
    // third character on.
    return n > fits ? name + (n - fits) : name;
}

// Draws one whole frame for the current screen and leaves presenting it to the caller. The input
// may be null; a zeroed one then takes its place, which puts the aim at the view's top left
// corner.
void render_game(SDL_Renderer* r, const Game* g, const FrameInput* in)
{
    static const FrameInput none = {};
    if (!in) {
        in = &none;
    }
    switch (g->screen) {
    case SCREEN_TITLE: render_title(r, g); break;
    case SCREEN_CREATE: render_create(r, g); break;
    case SCREEN_PLAY: render_world(r, g, in); break;
    // The pack and pause screens draw the world first, since their sheets are see-through and need
    // a picture beneath them.
    case SCREEN_PACK:
        render_world(r, g, in);
        render_pack(r, g);
        break;
    case SCREEN_PAUSE:
        render_world(r, g, in);
        render_pause(r, g);
        break;
    default: break;
    }
    // Leaves the renderer in one known blend mode, whichever screen was drawn.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}
