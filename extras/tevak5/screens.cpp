/*
 * Turns key presses into changes of the Game: key_down picks a handler by g->screen, and that
 * handler moves a cursor, edits a field or switches the screen. Confirming on the title, create
 * and pause screens goes through on_enter, which starts, loads, saves or quits. The title and
 * pause menus share menu_cursor, so a switch between them has to reset it. Gamepad buttons join
 * the same path, because the pad maps name the key that a button stands for.
 */
#include "screens.h"

#include "world_file.h"

#include <stdio.h>
#include <string.h>

namespace {

// The remainder of a negative number is negative in C++, so n is added before the second one: -1
// with n = 3 gives -1, then 2, and the cursor moves from the first entry to the last. n must be
// above zero.
int wrap(int v, int n)
{
    return ((v % n) + n) % n;
}

bool is_up(SDL_Keycode k)
{
    return k == SDLK_w || k == SDLK_UP;
}

bool is_down(SDL_Keycode k)
{
    return k == SDLK_s || k == SDLK_DOWN;
}

// Keys 1 to 9 select slots 0 to 8 and 0 selects slot 9; -1 for any other key.
int hotbar_slot(SDL_Keycode k)
{
    if (k >= SDLK_1 && k <= SDLK_9) {
        return (int)(k - SDLK_1);
    }
    return k == SDLK_0 ? 9 : -1;
}

void open_create(Game* g)
{
    g->screen = SCREEN_CREATE;
    g->create_field = 0;
    g->seed = START_SEED;
    snprintf(g->name, sizeof g->name, "LANTERN WORLD");
}

void key_title(Game* g, SDL_Keycode k, int repeat)
{
    if (repeat) {
        return;
    }
    if (is_up(k)) {
        g->menu_cursor = wrap(g->menu_cursor - 1, 3);
    } else if (is_down(k)) {
        g->menu_cursor = wrap(g->menu_cursor + 1, 3);
    } else if (k == SDLK_RETURN || k == SDLK_SPACE) {
        on_enter(g);
    }
}

void key_create(Game* g, SDL_Keycode k)
{
    // The arrows are tested directly instead of through is_up and is_down, since w and s are
    // letters of the world name here.
    if (k == SDLK_TAB || k == SDLK_DOWN) {
        g->create_field = wrap(g->create_field + 1, 4);
    } else if (k == SDLK_UP) {
        g->create_field = wrap(g->create_field - 1, 4);
    } else if (k == SDLK_ESCAPE) {
        g->screen = SCREEN_TITLE;
    } else if ((k == SDLK_LEFT || k == SDLK_RIGHT) && g->create_field == 1) {
        // Adding 0xFFFFFFFF to the unsigned seed subtracts one modulo 2^32, so Left from 0 gives
        // 4294967295.
        g->seed += k == SDLK_RIGHT ? 1u : 0xFFFFFFFFu;
    } else if ((k == SDLK_LEFT || k == SDLK_RIGHT) && g->create_field >= 2) {
        g->create_field = g->create_field == 2 ? 3 : 2;
    } else if (k == SDLK_BACKSPACE && g->create_field == 0) {
        size_t n = strlen(g->name);
        if (n > 0) {
            g->name[n - 1] = 0;
        }
    } else if (k == SDLK_RETURN) {
        on_enter(g);
    }
}

void key_play(Game* g, SDL_Keycode k, int repeat)
{
    const int slot = hotbar_slot(k);
    if (slot >= 0) {
        g->miner.active_slot = slot;
    } else if (k == SDLK_e && !repeat) {
        // A held e opens the pack once: key_pack drops the repeats that follow, so the two screens
        // do not alternate.
        g->screen = SCREEN_PACK;
    } else if (k == SDLK_ESCAPE && !repeat) {
        g->screen = SCREEN_PAUSE;
        g->menu_cursor = 0;
    }
}

void key_pack(Game* g, SDL_Keycode k, int repeat)
{
    const int slot = hotbar_slot(k);
    if (slot >= 0) {
        g->miner.active_slot = slot;
    } else if (k == SDLK_a || k == SDLK_LEFT) {
        g->pack_cursor = wrap(g->pack_cursor - 1, SLOT_COUNT);
    } else if (k == SDLK_d || k == SDLK_RIGHT) {
        g->pack_cursor = wrap(g->pack_cursor + 1, SLOT_COUNT);
    } else if (is_up(k)) {
        g->craft_cursor = wrap(g->craft_cursor - 1, RECIPE_COUNT);
    } else if (is_down(k)) {
        g->craft_cursor = wrap(g->craft_cursor + 1, RECIPE_COUNT);
    } else if (repeat) {
        // The keys tested above this line repeat while held, those below act once per press, so a
        // held c crafts one time.
        return;
    } else if (k == SDLK_c || k == SDLK_RETURN) {
        craft_recipe(g, g->craft_cursor);
    } else if (k == SDLK_e || k == SDLK_ESCAPE) {
        g->screen = SCREEN_PLAY;
    } else if (k == SDLK_SPACE) {
        inventory_activate(&g->miner, g->pack_cursor);
    }
}

void key_pause(Game* g, SDL_Keycode k, int repeat)
{
    if (k == SDLK_ESCAPE && !repeat) {
        g->screen = SCREEN_PLAY;
    } else if (is_up(k)) {
        g->menu_cursor = wrap(g->menu_cursor - 1, 3);
    } else if (is_down(k)) {
        g->menu_cursor = wrap(g->menu_cursor + 1, 3);
    } else if (k == SDLK_RETURN && !repeat) {
        on_enter(g);
    }
}

}  // namespace

void pad_maps_build(PadMaps* p)
{
    memset(p, 0, sizeof *p);
    T2PadMap& menu = p->menu;
    menu.key[SDL_CONTROLLER_BUTTON_A] = SDLK_RETURN;
    menu.key[SDL_CONTROLLER_BUTTON_B] = SDLK_ESCAPE;
    menu.key[SDL_CONTROLLER_BUTTON_BACK] = SDLK_ESCAPE;
    menu.key[SDL_CONTROLLER_BUTTON_START] = SDLK_RETURN;
    menu.key[SDL_CONTROLLER_BUTTON_DPAD_UP] = SDLK_UP;
    menu.key[SDL_CONTROLLER_BUTTON_DPAD_DOWN] = SDLK_DOWN;
    menu.key[SDL_CONTROLLER_BUTTON_DPAD_LEFT] = SDLK_LEFT;
    menu.key[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] = SDLK_RIGHT;
    menu.key[T2PAD_STICK_LEFT] = SDLK_LEFT;
    menu.key[T2PAD_STICK_RIGHT] = SDLK_RIGHT;
    menu.key[T2PAD_STICK_UP] = SDLK_UP;
    menu.key[T2PAD_STICK_DOWN] = SDLK_DOWN;

    T2PadMap& play = p->play;
    play.key[SDL_CONTROLLER_BUTTON_A] = SDLK_SPACE;
    play.key[SDL_CONTROLLER_BUTTON_Y] = SDLK_e;
    play.key[SDL_CONTROLLER_BUTTON_BACK] = SDLK_ESCAPE;
    play.key[SDL_CONTROLLER_BUTTON_START] = SDLK_ESCAPE;
    play.key[SDL_CONTROLLER_BUTTON_DPAD_LEFT] = SDLK_LEFT;
    play.key[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] = SDLK_RIGHT;
    play.key[T2PAD_STICK_LEFT] = SDLK_LEFT;
    play.key[T2PAD_STICK_RIGHT] = SDLK_RIGHT;
    play.key[T2PAD_REPRESS] = 1;

    T2PadMap& pack = p->pack;
    // Copied after menu is filled, so the pack inherits B, Back, the D-pad and the stick; the
    // lines below replace what differs.
    pack = menu;
    pack.key[SDL_CONTROLLER_BUTTON_A] = SDLK_SPACE;
    pack.key[SDL_CONTROLLER_BUTTON_X] = SDLK_c;
    pack.key[SDL_CONTROLLER_BUTTON_Y] = SDLK_e;
    pack.key[SDL_CONTROLLER_BUTTON_START] = SDLK_ESCAPE;
}

const T2PadMap* pad_map_for(const PadMaps* p, int screen)
{
    // The result points into p, which must outlive its use. Title, create and pause share the menu
    // map.
    return screen == SCREEN_PLAY ? &p->play : screen == SCREEN_PACK ? &p->pack : &p->menu;
}

void game_start_values(Game* g)
{
    memset(g, 0, sizeof *g);
    g->screen = SCREEN_TITLE;
    g->running = 1;
    g->seed = START_SEED;
    snprintf(g->name, sizeof g->name, "LANTERN WORLD");
}

void key_down(Game* g, SDL_Keycode k, int repeat)
{
    if (!g || k == SDLK_F11) {
        return;
    }
    switch (g->screen) {
    case SCREEN_TITLE: key_title(g, k, repeat); break;
    case SCREEN_CREATE: key_create(g, k); break;
    case SCREEN_PLAY: key_play(g, k, repeat); break;
    case SCREEN_PACK: key_pack(g, k, repeat); break;
    case SCREEN_PAUSE: key_pause(g, k, repeat); break;
    default: break;
    }
}

void on_enter(Game* g)
{
    if (!g) {
        return;
    }
    switch (g->screen) {
    case SCREEN_TITLE:
        if (g->menu_cursor == 0) {
            open_create(g);
        } else if (g->menu_cursor == 1) {
            if (!world_load(g, game_default_save_path())) {
                game_notice(g, "NO WORLD FOUND");
                g->notice_timer = 2.0f;
            }
        } else {
            g->running = 0;
        }
        break;
    case SCREEN_CREATE:
        // Return walks from the name to the seed to the start entry, so the third Return on a
        // fresh create screen starts the world.
        if (g->create_field <= 1) {
            g->create_field++;
        } else if (g->create_field == 2) {
            // The name passed lies inside the Game being filled, so game_new has to cope with that
            // overlap.
            game_new(g, g->seed, g->name);
        } else {
            g->screen = SCREEN_TITLE;
        }
        break;
    case SCREEN_PAUSE:
        if (g->menu_cursor == 0) {
            g->screen = SCREEN_PLAY;
        } else if (g->menu_cursor == 1) {
            // Leaving for the title depends on the save: a failure keeps the pause screen and the
            // open world, while success clears world_open, so exit_save has nothing left to write.
            if (world_save(g, game_default_save_path())) {
                g->screen = SCREEN_TITLE;
                g->menu_cursor = 0;
                g->world_open = 0;
            } else {
                game_notice(g, "SAVE FAILED - WORLD STILL OPEN");
            }
        } else {
            g->running = 0;
        }
        break;
    default: break;
    }
}

void type_text(Game* g, const char* text)
{
    if (!g || !text || g->screen != SCREEN_CREATE || g->create_field != 0) {
        return;
    }
    // The text goes in whole or not at all, and one byte stays free for the terminator: 13 + 18 =
    // 31 bytes fit a 32-byte name, and one more is dropped.
    if (strlen(g->name) + strlen(text) <= NAME_SIZE - 1) {
        strcat(g->name, text);
    }
}

bool exit_save(Game* g, bool frame_limit)
{
    // Having nothing to save counts as success, so false means that a due save was lost.
    if (!g->world_open || g->autosave_off || frame_limit) {
        return true;
    }
    if (world_save(g, game_default_save_path())) {
        return true;
    }
    fprintf(stderr, "TEVAK 5: could not save the active world\n");
    return false;
}
