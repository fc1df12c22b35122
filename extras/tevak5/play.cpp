// One play step: walking and jumping, digging and fighting, placing, the clock,
// the mobs, the drops, the camera and the autosave.
#include "game.h"
#include "world_file.h"

#include <math.h>

namespace {

// Moves v by at most step and stops on the target instead of passing it: from 100 towards 105 with
// a step of 12 gives 105, not 112. The step must not be negative.
float toward(float v, float target, float step)
{
    if (v < target) {
        return v + step > target ? target : v + step;
    }
    return v - step < target ? target : v - step;
}

// Tells whether a box, given by its top left corner and size in pixels, overlaps a solid tile.
// move_box asks this before it commits a sub-step.
bool blocked(const Game* g, float x, float y, float w, float h)
{
    // floorf rounds down below zero too: x = -8 gives column -1, where a plain cast would give 0.
    const int c0 = (int)floorf(x / 16.0f);
    // The 0.01 keeps a box that just touches a tile border out of the next tile: x = 4 and w = 12
    // end at 15.99, still column 0. Without it a box flush against a wall would count as inside
    // it.
    const int c1 = (int)floorf((x + w - 0.01f) / 16.0f);
    const int r0 = (int)floorf(y / 16.0f);
    const int r1 = (int)floorf((y + h - 0.01f) / 16.0f);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            if (tile_solid(tile_at(g, c, r))) {
                return true;
            }
        }
    }
    return false;
}

// Gives 0, the empty item, when active_slot is outside the hotbar, so callers need no range check.
int active_item(const Game* g)
{
    const Miner& m = g->miner;
    return m.active_slot >= 0 && m.active_slot < HOTBAR_SLOTS ? m.slots[m.active_slot].item : 0;
}

// Measures in tiles from the middle of the miner's 12 by 26 box to the middle of the tile. The
// limit is squared, about 6.2 tiles: 6 across and 1 down gives 37 and passes, 6 and 2 gives 40 and
// fails.
bool in_reach(const Game* g, int column, int row)
{
    const float dx = (float)column + 0.5f - (g->miner.x + 6.0f) / 16.0f;
    const float dy = (float)row + 0.5f - (g->miner.y + 13.0f) / 16.0f;
    return dx * dx + dy * dy <= 39.0f;
}

bool is_night(float t)
{
    return t > 0.55f && t < 0.92f;
}

void walk_and_jump(Game* g, const FrameInput* in, float dt)
{
    Miner& m = g->miner;
    // Left and right together cancel to 0, which brakes on the ground just like no key.
    const float target = (in->right ? 105.0f : 0.0f) + (in->left ? -105.0f : 0.0f);
    const bool grounded = m.on_ground != 0;
    // With no key in the air neither branch runs, so the miner keeps his sideways speed until he
    // lands. Steering in the air works at about half the ground rate.
    if (target != 0.0f) {
        m.vx = toward(m.vx, target, (grounded ? 760.0f : 390.0f) * dt);
        m.facing = target > 0.0f ? 1 : -1;
    } else if (grounded) {
        // Once one step could use up the remaining speed it is set to exactly 0, so the miner does
        // not creep.
        m.vx = fabsf(m.vx) <= 820.0f * dt ? 0.0f : toward(m.vx, 0.0f, 820.0f * dt);
    }
    // on_ground still holds the result of the last move_box call, so a jump needs a landing in the
    // step before.
    if ((target != 0.0f || grounded) && in->jump_pressed && m.on_ground) {
        m.vy = -258.0f;
        m.on_ground = 0;
    }
    // Letting go of jump while rising faster than 100 adds to gravity, so a tap gives a lower
    // jump. Held at 60 frames a second, the jump rises about 44 px, under three tiles.
    if (m.vy < -100.0f && !in->jump_held) {
        m.vy += 520.0f * dt;
    }
    m.vy = fminf(m.vy + 720.0f * dt, 390.0f);
    move_box(g, &m.x, &m.y, &m.vx, &m.vy, &m.on_ground, 12.0f, 26.0f, dt);
}

// Uses the first dead slot and gives up quietly when none is free or no standing place is found.
// Side, distance and kind come from world_hash of the seed with the frame, slot or column, so
// there is no random state to keep.
void try_spawn_mob(Game* g)
{
    int i = 0;
    while (i < MOB_COUNT && g->mobs[i].alive) {
        ++i;
    }
    if (i == MOB_COUNT) {
        return;
    }
    const Miner& m = g->miner;
    const uint32_t frame = (uint32_t)g->frame;
    const bool left = world_hash(g->seed, frame, (uint32_t)i) % 2 == 0;
    // The distance is 14 to 22 columns from the miner.
    const int distance = (int)(world_hash(g->seed, (uint32_t)i, frame) % 9) + 14;
    const int column = (int)(m.x / 16.0f) + (left ? -distance : distance);
    if (column < 3 || column > 508) {
        return;
    }
    const int pr = (int)((m.y + 13.0f) / 16.0f);
    // Scans from 13 rows above the miner's middle to 11 below, held within rows 1 to 156. For row
    // 50 that is 37 to 61; for row 5 it starts at 1.
    const int from = (pr > 14 ? pr : 14) - 13;
    const int to = (pr < 145 ? pr : 145) + 11;
    int best = -1;
    int best_gap = 0;
    for (int r = from; r <= to; ++r) {
        // A place needs two empty tiles with a solid one beneath them.
        if (tile_at(g, column, r) != TILE_EMPTY || tile_at(g, column, r + 1) != TILE_EMPTY ||
            !tile_solid(tile_at(g, column, r + 2))) {
            continue;
        }
        // Rows between the lower empty tile and the miner's middle. The strict comparison below
        // keeps the upper place when two are equally near.
        const int gap = r + 1 - pr < 0 ? pr - r - 1 : r + 1 - pr;
        if (best < 0 || gap < best_gap) {
            best = r;
            best_gap = gap;
        }
    }
    if (best < 0) {
        return;
    }
    Mob& mob = g->mobs[i];
    // Clears what the slot's last mob left behind, such as its contact cooldown.
    mob = Mob{};
    mob.x = (float)(column * 16 + 1);
    // The box is 14 high and starts at the top of the lower empty tile, so it begins 2 px above
    // the floor and drops onto it.
    mob.y = (float)((best + 2) * 16 - 16);
    mob.vx = left ? 20.0f : -20.0f;
    mob.dir = left ? 1 : -1;
    mob.kind = (int)(world_hash(g->seed, (uint32_t)column, frame) & 1);
    mob.hp = mob.kind == 1 ? 7 : 5;
    mob.alive = 1;
}

// The caller must check hurt_timer first; the second set here is the time in which update_mob does
// no further damage. At zero health the miner returns to the spawn point with full health, and his
// slots are not touched.
void hurt_player(Game* g, const Mob& mob)
{
    Miner& m = g->miner;
    m.hurt_timer = 1.0f;
    m.vx = m.x < mob.x ? -125.0f : 125.0f;
    m.vy = -120.0f;
    m.health -= mob.kind == 0 ? 1 : 2;
    if (m.health <= 0) {
        m.health = m.max_health;
        m.x = (float)(g->spawn_x * 16 + 2);
        m.y = (float)(g->spawn_y * 16);
        m.vx = 0.0f;
        m.vy = 0.0f;
        game_notice(g, "THE LANTERN BRINGS YOU BACK");
    }
}

// Steers, jumps, moves and then tests contact, in that order, so contact is judged on the new
// position. Kind 1 is the quicker one.
void update_mob(Game* g, Mob& mob, float dt)
{
    const Miner& m = g->miner;
    if (fabsf(m.x - mob.x) < 220.0f) {
        const float push = (mob.kind == 1 ? 92.0f : 65.0f) * dt;
        mob.vx += m.x < mob.x ? -push : push;
    } else if (mob.on_ground && fabsf(mob.vx) < 12.0f) {
        // Far from the miner, a mob that has nearly stopped is set walking again the way it last
        // faced.
        mob.vx = (float)mob.dir * 22.0f;
    }
    const float cap = mob.kind == 1 ? 52.0f : 38.0f;
    mob.vx = mob.vx < -cap ? -cap : mob.vx > cap ? cap : mob.vx;
    mob.dir = mob.vx < 0.0f ? -1 : 1;
    if (mob.on_ground) {
        // Looks one pixel past the leading edge at mid-body height: going right from x = 33, the
        // probe is at 48, column 3. A solid tile there makes the mob hop.
        const int column = (int)floorf((mob.vx >= 0.0f ? mob.x + 15.0f : mob.x - 1.0f) / 16.0f);
        const int row = (int)floorf((mob.y + 7.0f) / 16.0f);
        if (tile_solid(tile_at(g, column, row))) {
            mob.vy = -150.0f;
        }
    }
    mob.vy = fminf(mob.vy + 680.0f * dt, 350.0f);
    move_box(g, &mob.x, &mob.y, &mob.vx, &mob.vy, &mob.on_ground, 14.0f, 14.0f, dt);
    mob.contact_cooldown -= dt;
    const bool touching = mob.x + 14.0f > m.x && mob.x < m.x + 12.0f && mob.y + 14.0f > m.y && mob.y < m.y + 26.0f;
    if (touching && mob.contact_cooldown <= 0.0f) {
        if (m.hurt_timer <= 0.0f) {
            hurt_player(g, mob);
        }
        // Set even when the miner was still immune, so such a touch also costs the mob its next
        // second.
        mob.contact_cooldown = 1.0f;
    }
    // The distance is read after hurt_player, so if the miner was just sent to a far spawn point,
    // the mob is removed in this same step. Nothing is dropped.
    if (fabsf(mob.x - g->miner.x) > 1152.0f || mob.y > 2560.0f) {
        mob.alive = 0;
    }
}

void update_drop(Game* g, Drop& d, float dt)
{
    d.vy = fminf(d.vy + 540.0f * dt, 260.0f);
    uint8_t landed = 0;
    move_box(g, &d.x, &d.y, &d.vx, &d.vy, &landed, 8.0f, 8.0f, dt);
    if (landed) {
        d.vx *= 0.85f;
    }
    d.life -= dt;
    const float dx = g->miner.x + 6.0f - d.x;
    const float dy = g->miner.y + 13.0f - d.y;
    // 1156 is 34 squared, in pixels from the miner's middle. inventory_add is tried only in range,
    // and when it returns false the drop stays and keeps ageing.
    if (dx * dx + dy * dy < 1156.0f && inventory_add(&g->miner, d.item, d.count)) {
        d.alive = 0;
    }
    if (d.life <= 0.0f) {
        d.alive = 0;
    }
}

// Closes a share of the gap in each step, about 9% sideways at 60 frames a second. The share is
// capped at 1 so a long step cannot overshoot.
void follow_camera(Game* g, float dt)
{
    const Miner& m = g->miner;
    // Aims 30 px ahead of the miner on the side he faces.
    const float tx = m.x + 6.0f - 320.0f + (float)m.facing * 30.0f;
    const float ty = m.y + 13.0f - 190.8f;
    g->camera_x += (tx - g->camera_x) * fminf(5.5f * dt, 1.0f);
    g->camera_y += (ty - g->camera_y) * fminf(4.2f * dt, 1.0f);
    // 7552 + 640 is 8192, or 512 columns, and 2200 + 360 is 2560, or 160 rows, so the view stops
    // at the world's edges.
    g->camera_x = g->camera_x < 0.0f ? 0.0f : g->camera_x > 7552.0f ? 7552.0f : g->camera_x;
    g->camera_y = g->camera_y < 0.0f ? 0.0f : g->camera_y > 2200.0f ? 2200.0f : g->camera_y;
}

}  // namespace

// Moves a box and stops it at solid tiles, for the miner, mobs and drops alike. It zeroes the
// speed on a blocked axis and rewrites on_ground on each call.
void move_box(Game* g, float* x, float* y, float* vx, float* vy, uint8_t* on_ground, float w, float h, float dt)
{
    const float dx = *vx * dt;
    const float dy = *vy * dt;
    const float longest = fmaxf(fabsf(dx), fabsf(dy));
    // Sub-steps are at most 3 px until the cap below applies, so a box cannot skip over a 16 px
    // tile. A fall at 390 for 0.05 s is 19.5 px and takes 7 sub-steps.
    int n = (int)ceilf(longest / 3.0f);
    n = n < 1 ? 1 : n > 4096 ? 4096 : n;  // a runaway speed must not stall the frame
    const float sx = dx / (float)n;
    const float sy = dy / (float)n;
    *on_ground = 0;
    // Both axes are tried on every sub-step: a box stopped by a corner goes on
    // once the other axis has carried it clear.
    for (int i = 0; i < n; ++i) {
        if (sx != 0.0f) {
            // A blocked sub-step is dropped whole, so a box may rest a little short of the wall,
            // by less than one sub-step.
            if (blocked(g, *x + sx, *y, w, h)) {
                *vx = 0.0f;
            } else {
                *x += sx;
            }
        }
        if (sy != 0.0f) {
            if (blocked(g, *x, *y + sy, w, h)) {
                *vy = 0.0f;
                // Tests dy because the speed has just been zeroed. Hitting a ceiling also stops
                // the box but does not count as ground.
                if (dy > 0.0f) {
                    *on_ground = 1;
                }
            } else {
                *y += sy;
            }
        }
    }
}

// Takes the first free slot. With every slot in use, the item goes straight to the miner's
// inventory.
void spawn_drop(Game* g, int item, float x, float y)
{
    for (int i = 0; i < DROP_COUNT; ++i) {
        Drop& d = g->drops[i];
        if (d.alive) {
            continue;
        }
        d = Drop{};
        d.x = x;
        d.y = y;
        // The remainder becomes an int before 15 is taken off, as unsigned arithmetic would wrap.
        // The result lies between -10.5 and 10.5.
        d.vx = (float)((int)(world_hash(g->seed, (uint32_t)g->frame, (uint32_t)i) % 31) - 15) * 0.7f;
        d.vy = -75.0f;
        d.item = item;
        d.count = 1;
        d.life = 40.0f;
        d.alive = 1;
        return;
    }
    inventory_add(&g->miner, item, 1);
}

// Runs in each step while the mine button is held. A sword that is ready hits a mob near the aimed
// tile first; otherwise the same call works on the tile.
void game_attack_or_mine(Game* g, int column, int row, float dt)
{
    Miner& m = g->miner;
    if (!in_reach(g, column, row)) {
        m.mine_progress = 0.0f;
        return;
    }
    const int item = active_item(g);
    const bool sword = item == ITEM_SHORT_SWORD || item == ITEM_IRON_SWORD;
    if (sword && m.attack_cooldown <= 0.0f) {
        for (Mob& mob : g->mobs) {
            if (!mob.alive) {
                continue;
            }
            const int mc = (int)((mob.x + 7.0f) / 16.0f);
            const int mr = (int)((mob.y + 7.0f) / 16.0f);
            // Accepts mobs within one tile of the aimed one, a 3 by 3 area. The first live match
            // in array order takes the blow, and the return keeps that step from also mining.
            if (mc - column > 1 || column - mc > 1 || mr - row > 1 || row - mr > 1) {
                continue;
            }
            mob.vx = mob.x < m.x ? -145.0f : 145.0f;
            mob.vy = -95.0f;
            // An iron sword kills either kind at once, with 5 or 7 health against 7 damage; the
            // short sword needs two hits.
            mob.hp -= item == ITEM_IRON_SWORD ? 7 : 4;
            m.attack_cooldown = 0.28f;
            if (mob.hp <= 0) {
                mob.alive = 0;
                spawn_drop(g, TILE_COAL, mob.x, mob.y);
            }
            return;
        }
    }
    // Must stay ahead of the direct tile read below. Fighting needs no such check because it
    // compares only positions.
    if (column < 0 || column >= WORLD_W || row < 0 || row >= WORLD_H) {
        return;
    }
    const int tile = g->tiles[row * WORLD_W + column];
    if (tile == TILE_EMPTY || tile == TILE_BEDROCK) {
        m.mine_progress = 0.0f;
        return;
    }
    if (tile == TILE_GLOW_CRYSTAL && item != ITEM_IRON_PICK) {
        m.mine_progress = 0.0f;
        game_notice(g, "IRON PICK REQUIRED");
        return;
    }
    // Progress belongs to one tile, so aiming at another starts again from zero.
    if (column != m.mine_x || row != m.mine_y) {
        m.mine_x = column;
        m.mine_y = row;
        m.mine_progress = 0.0f;
    }
    float rate = 1.0f;
    if (sword) {
        rate = 0.35f;
    } else if (item == ITEM_IRON_PICK || item == ITEM_WORN_PICK) {
        rate = tile_pick_rate(tile, item);
    }
    m.mine_progress += dt * rate;
    // Progress is seconds held times rate: a hardness of 0.7 takes 2 s with a sword at 0.35.
    if (m.mine_progress >= tile_hardness(tile)) {
        g->tiles[row * WORLD_W + column] = TILE_EMPTY;
        spawn_drop(g, tile_drop(tile), (float)(column * 16 + 4), (float)(row * 16 + 3));
        m.mine_progress = 0.0f;
    }
}

void game_place(Game* g, int column, int row)
{
    Miner& m = g->miner;
    // The range test comes first so that the tile read at the end of the condition stays inside
    // the array. The outermost tiles cannot be built on.
    if (column < 1 || column > 510 || row < 1 || row > 158 || !in_reach(g, column, row) ||
        g->tiles[row * WORLD_W + column] != TILE_EMPTY) {
        return;
    }
    if (m.active_slot < 0 || m.active_slot >= HOTBAR_SLOTS) {
        return;
    }
    Slot& s = m.slots[m.active_slot];
    const int tile = item_to_tile(s.item);
    if (tile == 0 || s.count <= 0) {
        return;
    }
    // The new tile needs at least one non-empty neighbour on its four sides; diagonals do not
    // count.
    if (tile_at(g, column - 1, row) == TILE_EMPTY && tile_at(g, column + 1, row) == TILE_EMPTY &&
        tile_at(g, column, row - 1) == TILE_EMPTY && tile_at(g, column, row + 1) == TILE_EMPTY) {
        return;
    }
    const float tx = (float)(column * 16);
    const float ty = (float)(row * 16);
    // Keeps the miner from being walled into a tile. Strict comparisons still allow one that just
    // touches him, such as the tile under his feet.
    if (tx < m.x + 12.0f && tx + 16.0f > m.x && ty < m.y + 26.0f && ty + 16.0f > m.y) {
        return;
    }
    g->tiles[row * WORLD_W + column] = (uint8_t)tile;
    s.count = (int16_t)(s.count - 1);
    // An emptied slot also loses its item, since item 0 is what the drawing and active_item take
    // as empty.
    if (s.count == 0) {
        s.item = 0;
    }
}

void game_update(Game* g, const FrameInput* in, float dt)
{
    if (!g || !in || g->screen != SCREEN_PLAY || !g->world_open) {
        return;
    }
    // The negated test turns NaN into 0 as well as negative values. Steps over 0.05 s are cut, so
    // a stall slows the game instead of making one huge move.
    dt = !(dt > 0.0f) ? 0.0f : dt > 0.05f ? 0.05f : dt;
    Miner& m = g->miner;
    // Kept from before anything moves, so the aim is matched with the camera of the last drawn
    // frame. follow_camera changes it further down.
    const float camera_x = g->camera_x;
    const float camera_y = g->camera_y;
    walk_and_jump(g, in, dt);
    if (m.hurt_timer > 0.0f) m.hurt_timer -= dt;
    if (m.attack_cooldown > 0.0f) m.attack_cooldown -= dt;

    const int column = (int)floorf((camera_x + (float)in->aim_x) / 16.0f);
    const int row = (int)floorf((camera_y + (float)in->aim_y) / 16.0f);
    if (in->mine_held) {
        game_attack_or_mine(g, column, row, dt);
    } else {
        // Letting go loses the progress made on the tile.
        m.mine_progress = 0.0f;
    }
    if (in->place_pressed) {
        game_place(g, column, row);
    }

    g->day_time += dt / 240.0f;
    // One subtraction is enough: a step is at most 0.05 s of a 240 s day. The remainder is kept so
    // the clock does not drift.
    if (g->day_time >= 1.0f) {
        g->day_time -= 1.0f;
        g->day++;
    }
    g->frame++;
    g->mob_timer -= dt;
    // The timer restarts whether or not a mob appeared, so a failed try waits the full interval
    // too.
    if (g->mob_timer <= 0.0f) {
        try_spawn_mob(g);
        g->mob_timer = is_night(g->day_time) ? 2.2f : 5.5f;
    }
    for (Mob& mob : g->mobs) {
        if (mob.alive) update_mob(g, mob, dt);
    }
    for (Drop& d : g->drops) {
        if (d.alive) update_drop(g, d, dt);
    }
    follow_camera(g, dt);
    if (g->notice_timer > 0.0f) {
        g->notice_timer -= dt;
    }
    g->autosave_timer += dt;
    if (!g->autosave_off && g->autosave_timer >= 45.0f) {
        const bool saved = world_save(g, game_default_save_path());
        // Reset after a failed save as well, so the next try comes 45 s later and not in every
        // frame.
        g->autosave_timer = 0.0f;
        game_notice(g, saved ? "WORLD SAVED" : "SAVE FAILED - WORLD STILL OPEN");
    }
}
