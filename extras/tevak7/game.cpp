// Screens, menus and keys of tevak7, and the progress file around them.
#include "game.h"

#include "audio.h"

#include <SDL.h>
#include <stdio.h>
#include <string.h>

// Indexed by Screen, so a new screen needs its name at the same position here as in the enum.
const char* const SCREEN_NAMES[SCREEN_COUNT] = {
    "title", "menu", "episodes", "play", "pause", "recap", "extras", "bios", "scenes", "options", "credits", "sheet",
};

// Indexed by the text_speed setting, which change_option keeps within 0 to 3 by wrapping over 4.
const char* const SPEED_NAMES[4] = {"SLOW", "NORMAL", "FAST", "INSTANT"};

namespace {

// These labels pair by position with the enums below, which the key handlers switch on. Reordering
// a list without its enum would make a row run another row's action; the item counts follow the
// arrays by themselves.
const char* const MENU_ITEMS[] = {"WATCH", "EXTRAS", "OPTIONS", "CREDITS", "QUIT"};
const char* const EXTRAS_ITEMS[] = {"CHARACTERS", "SCENE SELECT", "ENDINGS", "BACK"};
const char* const OPTION_ITEMS[] = {"TEXT SPEED", "AUTO ADVANCE", "LETTERBOX", "VOLUME", "RESET PROGRESS", "BACK"};
const char* const PAUSE_ITEMS[] = {"RESUME", "RESTART SCENE", "AUTO ADVANCE", "EPISODE LIST", "MAIN MENU"};
const char* const RECAP_ITEMS[] = {"NEXT EPISODE", "REPLAY EPISODE", "EPISODE LIST"};

enum { MAIN_WATCH, MAIN_EXTRAS, MAIN_OPTIONS, MAIN_CREDITS, MAIN_QUIT };
enum { EXTRAS_CHARACTERS, EXTRAS_SCENES, EXTRAS_ENDINGS, EXTRAS_BACK };
enum { OPTION_SPEED, OPTION_AUTO, OPTION_LETTERBOX, OPTION_VOLUME, OPTION_RESET, OPTION_BACK };
enum { PAUSE_RESUME, PAUSE_RESTART, PAUSE_AUTO, PAUSE_EPISODES, PAUSE_MENU };
enum { RECAP_NEXT, RECAP_REPLAY, RECAP_EPISODES };

template <size_t N>
const char* label_at(const char* const (&items)[N], int index)
{
    // N comes from the array itself, so the bound follows the list. An index outside it gives an
    // empty string, not null.
    return index >= 0 && index < (int)N ? items[index] : "";
}

bool is_confirm(int32_t k)
{
    return k == SDLK_RETURN || k == SDLK_SPACE || k == SDLK_z;
}
bool is_back(int32_t k)
{
    return k == SDLK_ESCAPE;
}
bool is_up(int32_t k)
{
    return k == SDLK_w || k == SDLK_UP;
}
bool is_down(int32_t k)
{
    return k == SDLK_s || k == SDLK_DOWN;
}
bool is_left(int32_t k)
{
    return k == SDLK_a || k == SDLK_LEFT;
}
bool is_right(int32_t k)
{
    return k == SDLK_d || k == SDLK_RIGHT;
}

int wrap(int v, int n)
{
    // In C++ the remainder keeps the sign of v, so n is added before the second one: v = -1 with n
    // = 5 gives -1, then 4. An empty list gives 0 instead of dividing by zero.
    return n <= 0 ? 0 : ((v % n) + n) % n;
}

// Up and down over a wrapping list; returns true when the key moved the cursor.
bool move_cursor(int32_t key, int32_t* cursor, int count)
{
    if (is_up(key)) {
        *cursor = wrap(*cursor - 1, count);
    } else if (is_down(key)) {
        *cursor = wrap(*cursor + 1, count);
    } else {
        return false;
    }
    audio_effect(SOUND_MOVE);
    return true;
}

void back_to(Game* g, int screen, int music)
{
    audio_effect(SOUND_BACK);
    game_go(g, screen, music);
}

void open_credits(Game* g)
{
    // game_update only ever adds to the scroll, so without this a second visit would start where
    // the last one stopped.
    g->credits_scroll = 0.0f;
    game_go(g, SCREEN_CREDITS, MUSIC_CREDITS);
}

void key_menu(Game* g, int32_t key)
{
    // The menus share this order: cursor keys are used up first, then back, and only a confirm
    // reaches the switch.
    if (move_cursor(key, &g->menu_cursor, menu_item_count())) {
        return;
    }
    if (is_back(key)) {
        back_to(g, SCREEN_TITLE, MUSIC_TITLE);
        return;
    }
    if (!is_confirm(key)) {
        return;
    }
    audio_effect(SOUND_CONFIRM);
    switch (g->menu_cursor) {
    case MAIN_WATCH: game_go(g, SCREEN_EPISODES, MUSIC_MENUS); break;
    case MAIN_EXTRAS: game_go(g, SCREEN_EXTRAS, MUSIC_MENUS); break;
    case MAIN_OPTIONS: game_go(g, SCREEN_OPTIONS, MUSIC_MENUS); break;
    case MAIN_CREDITS: open_credits(g); break;
    // Only clears the flag; the progress file is written by game_shutdown.
    case MAIN_QUIT: g->running = 0; break;
    default: break;
    }
}

void key_episodes(Game* g, int32_t key)
{
    if (move_cursor(key, &g->episode_cursor, EPISODE_COUNT)) {
        return;
    }
    if (is_back(key)) {
        back_to(g, SCREEN_MENU, MUSIC_MENUS);
    } else if (is_confirm(key)) {
        audio_effect(SOUND_CONFIRM);
        playback_start(g, g->episode_cursor, 0);
    }
}

// Keys are tried in layers. Back opens the pause menu even during a choice, a pending choice then
// takes everything else, and only without one do rewind, skip and advance apply.
void key_play(Game* g, int32_t key, int repeat)
{
    Playback* p = &g->play;
    if (is_back(key)) {
        audio_effect(SOUND_BACK);
        g->pause_cursor = 0;
        // Setting the screen directly also freezes the scene, because game_update runs
        // playback_frame on SCREEN_PLAY alone.
        g->screen = SCREEN_PAUSE;  // screen time and music stay
        return;
    }
    if (p->choice_pending) {
        // Without a choice record the list counts as one option, so wrap holds the cursor at 0.
        int count = p->choice ? p->choice->option_count : 1;
        if (is_confirm(key)) {
            audio_effect(SOUND_CONFIRM);
            choice_commit(g, p->choice_cursor);
        } else if (is_left(key) || is_up(key)) {
            p->choice_cursor = wrap(p->choice_cursor - 1, count);
            audio_effect(SOUND_MOVE);
        } else if (is_right(key) || is_down(key)) {
            p->choice_cursor = wrap(p->choice_cursor + 1, count);
            audio_effect(SOUND_MOVE);
        }
        // Returning for other keys too keeps Backspace and Tab from rewinding or skipping past an
        // open choice.
        return;
    }
    // A held Backspace or Tab acts once, while a held confirm key keeps advancing on its repeats.
    if (key == SDLK_BACKSPACE && !repeat) {
        playback_rewind(g);
    } else if (key == SDLK_TAB && !repeat) {
        playback_skip_scene(g);
    } else if (is_confirm(key)) {
        playback_advance(g);
    }
}

void resume_play(Game* g)
{
    // Bypasses game_go as the way into the pause did, so screen_time is not reset, and sets the
    // music from the track kept in the playback record.
    g->screen = SCREEN_PLAY;
    audio_set_music(g->play.music_track);
}

void key_pause(Game* g, int32_t key)
{
    if (move_cursor(key, &g->pause_cursor, pause_item_count())) {
        return;
    }
    if (is_back(key)) {
        audio_effect(SOUND_BACK);
        resume_play(g);
        return;
    }
    if (!is_confirm(key)) {
        return;
    }
    audio_effect(SOUND_CONFIRM);
    switch (g->pause_cursor) {
    case PAUSE_RESUME: resume_play(g); break;
    case PAUSE_RESTART: playback_start(g, g->play.episode, g->play.scene); break;
    case PAUSE_AUTO:
        // Flips the same setting as the options row and stays on the pause menu; the notice
        // reports the new state.
        g->progress.auto_advance = !g->progress.auto_advance;
        game_notice(g, g->progress.auto_advance ? "AUTO ADVANCE ON" : "AUTO ADVANCE OFF");
        break;
    case PAUSE_EPISODES: game_go(g, SCREEN_EPISODES, MUSIC_MENUS); break;
    case PAUSE_MENU: game_go(g, SCREEN_MENU, MUSIC_MENUS); break;
    default: break;
    }
}

void key_recap(Game* g, int32_t key)
{
    if (move_cursor(key, &g->recap_cursor, recap_item_count())) {
        return;
    }
    if (is_back(key)) {
        back_to(g, SCREEN_EPISODES, MUSIC_MENUS);
        return;
    }
    if (!is_confirm(key)) {
        return;
    }
    audio_effect(SOUND_CONFIRM);
    int episode = g->play.episode;
    switch (g->recap_cursor) {
    case RECAP_NEXT:
        // The last episode has no successor, so NEXT EPISODE leads to the credits there.
        if (episode >= EPISODE_COUNT - 1) {
            open_credits(g);
        } else {
            // Keeps the episode list in step, so that it later opens on the episode just started.
            g->episode_cursor = episode + 1;
            playback_start(g, episode + 1, 0);
        }
        break;
    case RECAP_REPLAY: playback_start(g, episode, 0); break;
    case RECAP_EPISODES: game_go(g, SCREEN_EPISODES, MUSIC_MENUS); break;
    default: break;
    }
}

void key_extras(Game* g, int32_t key)
{
    if (move_cursor(key, &g->extras_cursor, extras_item_count())) {
        return;
    }
    if (is_back(key)) {
        back_to(g, SCREEN_MENU, MUSIC_MENUS);
        return;
    }
    if (!is_confirm(key)) {
        return;
    }
    audio_effect(SOUND_CONFIRM);
    switch (g->extras_cursor) {
    case EXTRAS_CHARACTERS:
        g->gallery_cursor = 0;
        game_go(g, SCREEN_BIOS, MUSIC_MENUS);
        break;
    case EXTRAS_SCENES:
        // Progress can be reset between visits, which shortens the list; starting at 0 avoids a
        // cursor left beyond its end.
        g->scene_cursor = 0;
        game_go(g, SCREEN_SCENES, MUSIC_MENUS);
        break;
    case EXTRAS_ENDINGS: open_credits(g); break;
    case EXTRAS_BACK: game_go(g, SCREEN_MENU, MUSIC_MENUS); break;
    default: break;
    }
}

void key_gallery(Game* g, int32_t key)
{
    if (is_left(key) || is_up(key)) {
        // The cursor counts from 0 to 7, and stepping back from 0 lands on 7.
        g->gallery_cursor = wrap(g->gallery_cursor - 1, 8);
        audio_effect(SOUND_MOVE);
    } else if (is_right(key) || is_down(key)) {
        g->gallery_cursor = wrap(g->gallery_cursor + 1, 8);
        audio_effect(SOUND_MOVE);
    } else if (is_confirm(key) || is_back(key)) {
        back_to(g, SCREEN_EXTRAS, MUSIC_MENUS);
    }
}

void key_scenes(Game* g, int32_t key)
{
    // The list holds only scenes already seen, so its length is counted afresh on each key.
    int n = unlocked_scene_count(g);
    if (is_up(key) || is_down(key)) {
        // With nothing unlocked the key is used up without a sound, and the cursor stays put.
        if (n > 0) {
            move_cursor(key, &g->scene_cursor, n);
        }
        return;
    }
    if (is_back(key)) {
        back_to(g, SCREEN_EXTRAS, MUSIC_MENUS);
        return;
    }
    int episode = 0;
    int scene = 0;
    // The cursor is a row among the seen scenes, which scene_at_index turns into an episode and a
    // scene. It returns 0 on an empty list, so a confirm then does nothing.
    if (is_confirm(key) && scene_at_index(g, g->scene_cursor, &episode, &scene)) {
        audio_effect(SOUND_CONFIRM);
        playback_start(g, episode, scene);
    }
}

// change is +1 or -1 and matters only for the speed and the volume. The other rows do the same
// whichever key brought them here.
void change_option(Game* g, int change)
{
    Progress* p = &g->progress;
    audio_effect(SOUND_CONFIRM);
    switch (g->options_cursor) {
    // The sum is an int before the cast, so stepping back from 0 gives -1 and wraps to 3, and 3
    // steps on to 0.
    case OPTION_SPEED: p->text_speed = (uint8_t)wrap(p->text_speed + change, 4); break;
    case OPTION_AUTO: p->auto_advance = !p->auto_advance; break;
    case OPTION_LETTERBOX: p->letterbox = !p->letterbox; break;
    case OPTION_VOLUME: {
        // Volume stops at its ends instead of wrapping. As an int, 0 - 1 is -1 and is clamped to
        // 0; in a uint8_t it would turn into 255 and be clamped to 10.
        int v = p->volume + change;
        p->volume = (uint8_t)(v < 0 ? 0 : v > 10 ? 10 : v);
        audio_set_volume(p->volume);
        break;
    }
    case OPTION_RESET:
        // Wipes only the bytes before PROGRESS_SETTINGS_OFFSET, so what Progress holds from there
        // on survives. Moving a field across that offset changes what a reset clears. The file
        // itself changes only with the next game_save.
        memset(p, 0, PROGRESS_SETTINGS_OFFSET);
        game_notice(g, "PROGRESS RESET");
        break;
    case OPTION_BACK: game_go(g, SCREEN_MENU, MUSIC_MENUS); break;
    default: break;
    }
}

void key_options(Game* g, int32_t key)
{
    if (move_cursor(key, &g->options_cursor, option_item_count())) {
        return;
    }
    if (is_back(key)) {
        back_to(g, SCREEN_MENU, MUSIC_MENUS);
    } else if (is_confirm(key) || is_right(key)) {
        change_option(g, 1);
    } else if (is_left(key)) {
        change_option(g, -1);
    }
}

void key_credits(Game* g, int32_t key)
{
    if (is_confirm(key) || is_back(key)) {
        // Leads to the main menu however the credits were opened: from the menu, from the extras
        // or after the last episode.
        back_to(g, SCREEN_MENU, MUSIC_MENUS);
    }
}

}  // namespace

const char* menu_item_label(int index) { return label_at(MENU_ITEMS, index); }
const char* extras_item_label(int index) { return label_at(EXTRAS_ITEMS, index); }
const char* option_item_label(int index) { return label_at(OPTION_ITEMS, index); }
const char* pause_item_label(int index) { return label_at(PAUSE_ITEMS, index); }
const char* recap_item_label(int index) { return label_at(RECAP_ITEMS, index); }
int menu_item_count() { return (int)(sizeof MENU_ITEMS / sizeof MENU_ITEMS[0]); }
int extras_item_count() { return (int)(sizeof EXTRAS_ITEMS / sizeof EXTRAS_ITEMS[0]); }
int option_item_count() { return (int)(sizeof OPTION_ITEMS / sizeof OPTION_ITEMS[0]); }
int pause_item_count() { return (int)(sizeof PAUSE_ITEMS / sizeof PAUSE_ITEMS[0]); }
int recap_item_count() { return (int)(sizeof RECAP_ITEMS / sizeof RECAP_ITEMS[0]); }

void game_go(Game* g, int screen, int music)
{
    g->screen = screen;
    g->screen_time = 0.0f;
    // A negative music value keeps the current track.
    if (music >= 0) {
        audio_set_music(music);
    }
}

int game_notice(Game* g, const char* text)
{
    // Longer text is cut to NOTICE_SIZE - 1 characters, and null gives an empty notice. The
    // returned length is that of the stored text.
    snprintf(g->notice, sizeof g->notice, "%s", text ? text : "");
    g->notice_timer = 2.6f;
    return (int)strlen(g->notice);
}

void game_init(Game* g, int qa_mode)
{
    // Has to come first: it zeroes cursors, timers and flags, and the lines below set only what
    // must start otherwise.
    memset(g, 0, sizeof *g);
    g->running = 1;
    g->qa = qa_mode ? 1 : 0;
    save_defaults(&g->progress);
    if (qa_mode) {
        // A QA run starts from the defaults with a fixed volume and reads no file; game_shutdown
        // writes none for it either.
        g->progress.volume = 8;
    } else {
        char reason[SAVE_REASON_MAX];
        const char* path = save_default_path();
        // A refused file does not stop the start. The flag is kept so that game_save has the file
        // moved aside before it writes to the same path.
        if (progress_load(&g->progress, path, reason, sizeof reason) == SAVE_READ_REFUSED) {
            fprintf(stderr, "tevak7: progress file %s refused: %s\n", path, reason);
            g->progress_refused = 1;
        }
    }
    // Applied before game_go starts the title music, so that plays at the loaded volume.
    audio_set_volume(g->progress.volume);
    // The memset left 0 here, which is a valid index into the stage actors; -1 stands for none.
    g->play.ending = -1;
    g->play.speaking_actor = -1;
    game_go(g, SCREEN_TITLE, MUSIC_TITLE);
}

int game_save(Game* g)
{
    const char* path = save_default_path();
    if (!save_clear_refused(path, &g->progress_refused, "tevak7", "progress file", "progress is not saved")) {
        return 0;
    }
    return save_write_path(&g->progress, path);
}

void game_shutdown(Game* g)
{
    if (!g || g->qa) {
        return;
    }
    game_save(g);
}

void game_update(Game* g, float dt)
{
    if (!g) {
        return;
    }
    // Caps a long frame: after a stall of two seconds the clocks and the playback move on by only
    // 0.1.
    if (dt > 0.1f) {
        dt = 0.1f;
    }
    g->clock += dt;
    g->screen_time += dt;
    // The last step may take the timer slightly below zero, so a notice is over at any value not
    // above 0.
    if (g->notice_timer > 0.0f) {
        g->notice_timer -= dt;
    }
    switch (g->screen) {
    case SCREEN_TITLE:
        // With autoplay on, the title gives way without a key; screen_time counts from the last
        // game_go.
        if (g->autoplay && g->screen_time > 0.2f) {
            game_go(g, SCREEN_MENU, MUSIC_MENUS);
        }
        break;
    case SCREEN_CREDITS: g->credits_scroll += dt * (g->fast_forward ? 260.0f : 62.0f); break;
    case SCREEN_PLAY: playback_frame(g, dt); break;
    default: break;
    }
}

void key_title(Game* g, int32_t key, int repeat)
{
    // Holding Escape in the main menu leads back here, and its next repeat would end the program
    // if repeats were let through.
    if (repeat) {
        return;
    }
    if (key == SDLK_ESCAPE) {
        g->running = 0;
        return;
    }
    audio_effect(SOUND_CONFIRM);
    game_go(g, SCREEN_MENU, MUSIC_MENUS);
}

void game_key_down(Game* g, int32_t key, int repeat)
{
    if (!g) {
        return;
    }
    // Taken before the screens see the key, so fast forward can be held on any of them and Shift
    // does not count as a start key on the title.
    if (key == SDLK_LSHIFT || key == SDLK_RSHIFT) {
        g->fast_forward = 1;
        return;
    }
    switch (g->screen) {
    case SCREEN_TITLE: key_title(g, key, repeat); break;
    case SCREEN_MENU: key_menu(g, key); break;
    case SCREEN_EPISODES: key_episodes(g, key); break;
    case SCREEN_PLAY: key_play(g, key, repeat); break;
    case SCREEN_PAUSE: key_pause(g, key); break;
    case SCREEN_RECAP: key_recap(g, key); break;
    case SCREEN_EXTRAS: key_extras(g, key); break;
    case SCREEN_BIOS: key_gallery(g, key); break;
    case SCREEN_SCENES: key_scenes(g, key); break;
    case SCREEN_OPTIONS: key_options(g, key); break;
    case SCREEN_CREDITS: key_credits(g, key); break;
    default: break;
    }
}

void game_key_up(Game* g, int32_t key)
{
    // Not tied to a screen, so a release still ends fast forward when the screen has changed in
    // between.
    if (g && (key == SDLK_LSHIFT || key == SDLK_RSHIFT)) {
        g->fast_forward = 0;
    }
}

int unlocked_scene_count(const Game* g)
{
    int n = 0;
    for (int e = 0; e < EPISODE_COUNT; ++e) {
        int count = episode_def(e)->scene_count;
        // Scenes from SCENES_TRACKED on have no seen entry and are left out, even if the episode
        // has more.
        for (int s = 0; s < count && s < SCENES_TRACKED; ++s) {
            n += g->progress.seen[e][s] != 0;
        }
    }
    return n;
}

// Walks episodes and scenes in the same order and with the same limits as unlocked_scene_count, so
// 0 to count - 1 are the valid indices. The two loops must change together. If episode 0 has
// scenes 0 and 2 seen and episode 1 has scene 0, index 2 gives episode 1, scene 0.
int scene_at_index(const Game* g, int index, int* episode, int* scene)
{
    if (index < 0) {
        return 0;
    }
    int n = 0;
    for (int e = 0; e < EPISODE_COUNT; ++e) {
        int count = episode_def(e)->scene_count;
        for (int s = 0; s < count && s < SCENES_TRACKED; ++s) {
            if (!g->progress.seen[e][s]) {
                continue;
            }
            // n is compared before it is raised, so the first seen scene answers to index 0.
            if (n++ == index) {
                if (episode) {
                    *episode = e;
                }
                if (scene) {
                    *scene = s;
                }
                return 1;
            }
        }
    }
    // No such row: episode and scene are left as the caller set them.
    return 0;
}

void pad_maps_build(T2PadMap* menu, T2PadMap* play)
{
    // Entries not set below stay 0, which is SDLK_UNKNOWN.
    memset(menu, 0, sizeof *menu);
    menu->key[SDL_CONTROLLER_BUTTON_A] = SDLK_RETURN;
    menu->key[SDL_CONTROLLER_BUTTON_B] = SDLK_ESCAPE;
    menu->key[SDL_CONTROLLER_BUTTON_BACK] = SDLK_ESCAPE;
    menu->key[SDL_CONTROLLER_BUTTON_START] = SDLK_RETURN;
    // The right shoulder and the right trigger act as Shift, which game_key_down turns into fast
    // forward.
    menu->key[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER] = SDLK_LSHIFT;
    menu->key[SDL_CONTROLLER_BUTTON_DPAD_UP] = SDLK_UP;
    menu->key[SDL_CONTROLLER_BUTTON_DPAD_DOWN] = SDLK_DOWN;
    menu->key[SDL_CONTROLLER_BUTTON_DPAD_LEFT] = SDLK_LEFT;
    menu->key[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] = SDLK_RIGHT;
    menu->key[T2PAD_STICK_LEFT] = SDLK_LEFT;
    menu->key[T2PAD_STICK_RIGHT] = SDLK_RIGHT;
    menu->key[T2PAD_STICK_UP] = SDLK_UP;
    menu->key[T2PAD_STICK_DOWN] = SDLK_DOWN;
    menu->key[T2PAD_TRIGGER_RIGHT] = SDLK_LSHIFT;
    *play = *menu;
    // play begins as a copy of the finished menu map, so shared buttons belong above the copy and
    // these differences after it. X rewinds, Y skips the scene, and Start pauses instead of
    // confirming.
    play->key[SDL_CONTROLLER_BUTTON_X] = SDLK_BACKSPACE;
    play->key[SDL_CONTROLLER_BUTTON_Y] = SDLK_TAB;
    play->key[SDL_CONTROLLER_BUTTON_START] = SDLK_ESCAPE;
}
