// Keys per screen, the options, the pause menu and the two gamepad maps.
#include "audio.h"
#include "game.h"

#include <string.h>

namespace {

bool is_confirm(int32_t k)
{
    return k == KEY_RETURN || k == KEY_SPACE;
}
bool is_back(int32_t k)
{
    return k == KEY_ESCAPE || k == KEY_BACKSPACE;
}
bool is_up(int32_t k)
{
    return k == KEY_W || k == KEY_UP;
}
bool is_down(int32_t k)
{
    return k == KEY_S || k == KEY_DOWN;
}
bool is_left(int32_t k)
{
    return k == KEY_A || k == KEY_LEFT;
}
bool is_right(int32_t k)
{
    return k == KEY_D || k == KEY_RIGHT;
}

// The lane of a key, -1 for none.
int lane_of(int32_t k)
{
    // A lane answers to a letter and an arrow key alike. The gamepad's play map relies on this,
    // since its face buttons send letters while the d-pad and triggers send arrows.
    if (is_left(k)) return LANE_LEFT;
    if (is_down(k)) return LANE_DOWN;
    if (is_up(k)) return LANE_UP;
    if (is_right(k)) return LANE_RIGHT;
    return -1;
}

// The second modulo is needed because % keeps the sign of v in C++: for v = -1 and n = 3 the first
// gives -1, adding 3 gives 2, and 2 is the result. n must be positive.
int wrap(int v, int n)
{
    return ((v % n) + n) % n;
}

// Steps around in a circle, so right on hard gives easy and left on easy gives hard. Keys other
// than left and right change nothing, which lets callers pass on whatever they did not use
// themselves.
void step_difficulty(Game* g, int32_t k)
{
    if (is_right(k)) {
        g->difficulty = g->difficulty >= DIFFICULTY_HARD ? DIFFICULTY_EASY : g->difficulty + 1;
    } else if (is_left(k)) {
        g->difficulty = g->difficulty <= DIFFICULTY_EASY ? DIFFICULTY_HARD : g->difficulty - 1;
    }
}

// The stored setting is flipped first and the live flag copied from it, so the two agree
// afterwards. Nothing is written to disk here; the callers save.
void switch_autoplay(Game* g)
{
    g->progress.autoplay = g->progress.autoplay ? 0 : 1;
    g->autoplay = g->progress.autoplay;
    game_notice(g, g->autoplay ? "AUTOPLAY ON - SCORES WILL NOT SAVE" : "AUTOPLAY OFF");
}

// p refers to the very state that game_start_song replaces. That works because the arguments are
// plain integers, copied before the call begins. The difficulty is the one the song was started
// with, not the one now chosen in the menus.
void restart_song(Game* g)
{
    const SongPlay& p = g->play;
    game_start_song(g, p.song, p.difficulty, p.story, p.week, p.week_song, p.tutorial);
}

void key_menu(Game* g, int32_t k)
{
    if (is_back(k)) {
        game_go(g, SCREEN_TITLE);
    } else if (is_down(k)) {
        g->menu_cursor = (g->menu_cursor + 1) % MENU_ITEMS;
    } else if (is_up(k)) {
        // Adding 5 is one step back modulo 6 without passing through a negative number: 0 becomes
        // 5, and 3 becomes 8 % 6 = 2.
        g->menu_cursor = (g->menu_cursor + 5) % MENU_ITEMS;
    } else if (is_confirm(k)) {
        // game_go sets menu_cursor back to 0, so the cursor is read here before a screen change
        // and the menu reopens on its first item.
        switch (g->menu_cursor) {
        case 0:
            g->week_cursor = 0;
            game_go(g, SCREEN_STORY);
            break;
        case 1: game_go(g, SCREEN_FREEPLAY); break;
        case 2: game_go(g, SCREEN_TUTORIAL); break;
        case 3:
            g->options_cursor = 0;
            game_go(g, SCREEN_OPTIONS);
            break;
        case 4: game_go(g, SCREEN_CREDITS); break;
        default: g->running = 0; break;
        }
    }
}

void key_story(Game* g, int32_t k)
{
    if (is_back(k)) {
        game_go(g, SCREEN_MENU);
    } else if (is_down(k)) {
        g->week_cursor = wrap(g->week_cursor + 1, WEEK_COUNT);
    } else if (is_up(k)) {
        g->week_cursor = wrap(g->week_cursor + 2, WEEK_COUNT);
    } else if (is_confirm(k)) {
        int week = wrap(g->week_cursor, WEEK_COUNT);
        // Songs 1 to 9 are grouped in threes by week and song 0 is the tutorial, so week 1 opens
        // with 3 * 1 + 1 = song 4, as song 0 of that week.
        game_start_song(g, 3 * week + 1, g->difficulty, 1, week, 0, 0);
    } else {
        // Up, down, confirm and back are taken above, which leaves left and right to set the
        // difficulty.
        step_difficulty(g, k);
    }
}

void key_freeplay(Game* g, int32_t k)
{
    if (is_back(k)) {
        game_go(g, SCREEN_MENU);
    } else if (is_down(k)) {
        g->freeplay_song = g->freeplay_song >= 9 ? 1 : g->freeplay_song + 1;
    } else if (is_up(k)) {
        g->freeplay_song = g->freeplay_song <= 1 ? 9 : g->freeplay_song - 1;
    } else if (is_confirm(k)) {
        // Week -1 marks a song outside story mode, so its result clears no week.
        game_start_song(g, g->freeplay_song, g->difficulty, 0, -1, 0, 0);
    } else {
        step_difficulty(g, k);
    }
}

// Changes take effect in progress at once and are saved at the end of the same key press. On/off
// rows react to confirm, left and right alike; note speed wraps around, while volume stops at its
// ends.
void key_options(Game* g, int32_t k)
{
    Progress& pr = g->progress;
    const bool change = is_confirm(k) || is_left(k) || is_right(k);
    if (is_down(k)) {
        g->options_cursor = (g->options_cursor + 1) % OPTION_ITEMS;
    } else if (is_up(k)) {
        g->options_cursor = (g->options_cursor + 6) % OPTION_ITEMS;
    } else if (is_back(k)) {
        game_go(g, SCREEN_MENU);
    } else {
        switch (g->options_cursor) {
        case 0:
            if (is_right(k)) pr.note_speed = (uint8_t)((pr.note_speed + 1) % NOTE_SPEED_COUNT);
            // Adding NOTE_SPEED_COUNT before taking 1 away keeps the sum from going negative at
            // speed 0, which becomes the highest speed.
            if (is_left(k)) pr.note_speed = (uint8_t)((pr.note_speed + NOTE_SPEED_COUNT - 1) % NOTE_SPEED_COUNT);
            break;
        case 1:
            if (change) pr.downscroll = pr.downscroll ? 0 : 1;
            break;
        case 2:
            if (change) pr.ghost_tapping = pr.ghost_tapping ? 0 : 1;
            break;
        case 3:
            if (change) switch_autoplay(g);
            break;
        case 4:
            if (is_right(k) && pr.volume < VOLUME_MAX) pr.volume++;
            if (is_left(k) && pr.volume > 0) pr.volume--;
            if (is_right(k) || is_left(k)) audio_set_volume(pr.volume);
            break;
        case 5:
            // Only confirm resets, so moving left or right on this row cannot wipe the scores.
            // Settings such as note speed and volume are kept.
            if (is_confirm(k)) {
                memset(pr.high_score, 0, sizeof pr.high_score);
                memset(pr.best_accuracy, 0, sizeof pr.best_accuracy);
                memset(pr.cleared, 0, sizeof pr.cleared);
                game_notice(g, "SCORES RESET");
            }
            break;
        default:
            if (is_confirm(k)) game_go(g, SCREEN_MENU);
            break;
        }
    }
    // Reached after any key on this screen, including back, so a reset or changed setting does not
    // wait for the screen to be left. Staged runs leave the file alone.
    if (!g->qa) {
        game_save(g);
    }
}

void key_gameplay(Game* g, int32_t k)
{
    int lane = lane_of(k);
    if (lane >= 0) {
        // Presses during the count-in are passed on too; game_lane_press drops them itself.
        game_lane_press(g, lane);
    } else if (k == KEY_ESCAPE && g->play.lead_in >= 0.0f) {
        // Escape pauses only once the count-in is over. Backspace, which means back elsewhere,
        // does nothing during play.
        game_pause_song(g);
    }
}

void key_paused(Game* g, int32_t k)
{
    if (is_back(k)) {
        // The song state was left untouched while paused, so switching the screen back and
        // resuming the audio is enough to continue.
        game_go(g, SCREEN_GAMEPLAY);
        audio_pause(0);
    } else if (is_down(k)) {
        g->pause_cursor = (g->pause_cursor + 1) % PAUSE_ITEMS;
    } else if (is_up(k)) {
        g->pause_cursor = (g->pause_cursor + 3) % PAUSE_ITEMS;
    } else if (is_confirm(k)) {
        switch (g->pause_cursor) {
        case 0:
            game_go(g, SCREEN_GAMEPLAY);
            audio_pause(0);
            break;
        case 1:
            // The menu stays open after this row, because no screen change takes place and the
            // cursor keeps its position.
            switch_autoplay(g);
            if (!g->qa) game_save(g);
            break;
        case 2: restart_song(g); break;
        default:
            // The song is stopped first because return_to_song_menu starts the menu music only
            // outside staged runs.
            audio_stop();
            return_to_song_menu(g);
            break;
        }
    }
}

void key_results(Game* g, int32_t k)
{
    const SongPlay& p = g->play;
    if (is_confirm(k)) {
        if (p.story && (p.week_song == 0 || p.week_song == 1)) {
            // Moves on to the next song of the week: after song 0 of week 1 this is 3 * 1 + 0 + 2
            // = song 5, with week_song 1. The difficulty is carried over from the song just
            // played. After week_song 2 the week is over and confirm returns to the menu.
            game_start_song(g, 3 * p.week + p.week_song + 2, p.difficulty, 1, p.week, p.week_song + 1, 0);
        } else {
            return_to_song_menu(g);
        }
    } else if (is_back(k)) {
        return_to_song_menu(g);
    }
}

}  // namespace

void game_key_down(Game* g, int32_t k, int repeat)
{
    // Key repeats are dropped for all screens, so a held lane key counts as one press and a held
    // arrow moves the cursor one step.
    if (!g || repeat) {
        return;
    }
    switch (g->screen) {
    case SCREEN_TITLE:
        if (is_confirm(k)) {
            game_go(g, SCREEN_MENU);
        } else if (k == KEY_ESCAPE) {
            g->running = 0;
        }
        break;
    case SCREEN_MENU: key_menu(g, k); break;
    case SCREEN_STORY: key_story(g, k); break;
    case SCREEN_FREEPLAY: key_freeplay(g, k); break;
    case SCREEN_TUTORIAL:
        if (is_back(k)) {
            game_go(g, SCREEN_MENU);
        } else if (is_confirm(k)) {
            game_start_song(g, 0, DIFFICULTY_EASY, 0, -1, 0, 1);
        }
        break;
    case SCREEN_OPTIONS: key_options(g, k); break;
    case SCREEN_CREDITS:
        if (is_confirm(k) || is_back(k)) {
            game_go(g, SCREEN_MENU);
        }
        break;
    case SCREEN_GAMEPLAY: key_gameplay(g, k); break;
    case SCREEN_PAUSED: key_paused(g, k); break;
    case SCREEN_RESULTS:
        // Keys are ignored for the first half second, so a press meant for the song cannot dismiss
        // its result unseen. game_go zeroes screen_time and game_update advances it.
        if (g->screen_time >= 0.5f) key_results(g, k);
        break;
    case SCREEN_GAMEOVER:
        if (g->screen_time < 0.5f) break;
        if (is_confirm(k)) {
            restart_song(g);
        } else if (is_back(k)) {
            return_to_song_menu(g);
        }
        break;
    default: break;
    }
}

// Works on every screen, not just during play: a lane key let go while the song is paused must
// clear its flag, or a hold would still count as held after resuming.
void game_key_up(Game* g, int32_t k)
{
    if (!g) {
        return;
    }
    int lane = lane_of(k);
    if (lane >= 0) {
        g->held[lane] = 0;
    }
}

// Translates gamepad controls to the keys handled above, so the screens need no gamepad code. Two
// maps are needed because a button such as B means back in the menus but is a lane during play.
void pad_maps_build(T2PadMap* pad_menu, T2PadMap* pad_play)
{
    memset(pad_menu, 0, sizeof *pad_menu);
    pad_menu->key[SDL_CONTROLLER_BUTTON_A] = KEY_RETURN;
    pad_menu->key[SDL_CONTROLLER_BUTTON_B] = KEY_ESCAPE;
    pad_menu->key[SDL_CONTROLLER_BUTTON_BACK] = KEY_ESCAPE;
    pad_menu->key[SDL_CONTROLLER_BUTTON_START] = KEY_RETURN;
    pad_menu->key[SDL_CONTROLLER_BUTTON_DPAD_UP] = KEY_UP;
    pad_menu->key[SDL_CONTROLLER_BUTTON_DPAD_DOWN] = KEY_DOWN;
    pad_menu->key[SDL_CONTROLLER_BUTTON_DPAD_LEFT] = KEY_LEFT;
    pad_menu->key[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] = KEY_RIGHT;
    pad_menu->key[T2PAD_STICK_LEFT] = KEY_LEFT;
    pad_menu->key[T2PAD_STICK_RIGHT] = KEY_RIGHT;
    pad_menu->key[T2PAD_STICK_UP] = KEY_UP;
    pad_menu->key[T2PAD_STICK_DOWN] = KEY_DOWN;

    // Controls not listed keep key 0, which matches none of the key tests in this file. The sticks
    // are left out of this map on purpose of the assignments below: lanes come from buttons, d-pad
    // and triggers.
    memset(pad_play, 0, sizeof *pad_play);
    // The face buttons follow their place on the pad: bottom is down, right is right, left is left
    // and top is up.
    pad_play->key[SDL_CONTROLLER_BUTTON_A] = KEY_S;
    pad_play->key[SDL_CONTROLLER_BUTTON_B] = KEY_D;
    pad_play->key[SDL_CONTROLLER_BUTTON_X] = KEY_A;
    pad_play->key[SDL_CONTROLLER_BUTTON_Y] = KEY_W;
    pad_play->key[SDL_CONTROLLER_BUTTON_BACK] = KEY_ESCAPE;
    pad_play->key[SDL_CONTROLLER_BUTTON_START] = KEY_ESCAPE;
    // Together with the triggers this gives a second set of lanes: left trigger left, left
    // shoulder down, right shoulder up, right trigger right.
    pad_play->key[SDL_CONTROLLER_BUTTON_LEFTSHOULDER] = KEY_DOWN;
    pad_play->key[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER] = KEY_UP;
    pad_play->key[SDL_CONTROLLER_BUTTON_DPAD_UP] = KEY_UP;
    pad_play->key[SDL_CONTROLLER_BUTTON_DPAD_DOWN] = KEY_DOWN;
    pad_play->key[SDL_CONTROLLER_BUTTON_DPAD_LEFT] = KEY_LEFT;
    pad_play->key[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] = KEY_RIGHT;
    pad_play->key[T2PAD_TRIGGER_LEFT] = KEY_LEFT;
    pad_play->key[T2PAD_TRIGGER_RIGHT] = KEY_RIGHT;
}
