// The game record of tevak7: screens, menus, keys, the progress block and the
// playback engine that walks the script. Everything here runs on the main thread.
#pragma once

#include "progress.h"
#include "script.h"
#include "t2pad.h"

#include <stdint.h>

enum Screen : int32_t {
    SCREEN_TITLE = 0,
    SCREEN_MENU = 1,
    SCREEN_EPISODES = 2,
    SCREEN_PLAY = 3,
    SCREEN_PAUSE = 4,
    SCREEN_RECAP = 5,
    SCREEN_EXTRAS = 6,
    SCREEN_BIOS = 7,
    SCREEN_SCENES = 8,
    SCREEN_OPTIONS = 9,
    SCREEN_CREDITS = 10,
    SCREEN_SHEET = 11,
    SCREEN_COUNT = 12,
};

enum {
    MUSIC_TITLE = 1,
    MUSIC_MENUS = 2,
    MUSIC_RECAP = 7,
    MUSIC_CREDITS = 9,
    NOTICE_SIZE = 96,
};

extern const char* const SCREEN_NAMES[SCREEN_COUNT];

struct Playback {
    int32_t episode;
    int32_t scene;
    int32_t beat;
    int32_t finished;
    uint8_t background;
    Stage stage;
    float talk[STAGE_SLOTS];
    float presence[STAGE_SLOTS];
    int32_t stamp[STAGE_SLOTS];
    int32_t speaking_actor;  // index into the stage actors, -1 none
    int32_t speaker;         // character id of the line shown, 9 narration
    const char* text;        // null while no line is shown
    int32_t length;
    int32_t shown;
    float type_accumulator;
    int32_t card_up;
    float card_time;
    char card_kicker[32];
    char card_title[64];
    int32_t choice_pending;
    int32_t choice_cursor;
    const ChoiceDef* choice;
    int32_t reply_shown;
    float hold;
    float fade;
    int32_t fade_target;
    float white_flash;
    float shake;
    float glitch;
    float portal;
    float red_flash;
    int32_t music_track;
    int32_t ending;  // -1 none
    int32_t lines;
    int32_t presentations;
    float line_wait;
};

struct Game {
    int32_t screen;
    int32_t running;
    int32_t qa;
    int32_t autoplay;
    int32_t autoplay_policy;  // 0 first option, 1 lean away, 2 lean home
    float clock;
    float screen_time;
    int32_t menu_cursor;
    int32_t episode_cursor;
    int32_t extras_cursor;
    int32_t gallery_cursor;
    int32_t scene_cursor;
    int32_t options_cursor;
    int32_t pause_cursor;
    int32_t recap_cursor;
    float credits_scroll;
    int32_t fast_forward;
    float notice_timer;
    char notice[NOTICE_SIZE];
    Progress progress;
    Playback play;
    int32_t progress_refused;  // the file at the save path was refused and must be moved aside before saving
};

// Menus.
const char* menu_item_label(int index);
const char* extras_item_label(int index);
const char* option_item_label(int index);
const char* pause_item_label(int index);
const char* recap_item_label(int index);
int menu_item_count();
int extras_item_count();
int option_item_count();
int pause_item_count();
int recap_item_count();
extern const char* const SPEED_NAMES[4];

// Screens and keys.
void game_init(Game* game, int qa_mode);
void game_shutdown(Game* game);
void game_update(Game* game, float dt);
void game_key_down(Game* game, int32_t key, int repeat);
void game_key_up(Game* game, int32_t key);
void key_title(Game* game, int32_t key, int repeat);
int game_notice(Game* game, const char* text);
int unlocked_scene_count(const Game* game);
int scene_at_index(const Game* game, int index, int* episode, int* scene);
void game_go(Game* game, int screen, int music);

// Saves the progress block to the default path; a refused file there is moved
// aside first, and nothing is written when that fails. Returns 1 when written.
int game_save(Game* game);

// Gamepad maps: menus everywhere but the play screen.
void pad_maps_build(T2PadMap* menu, T2PadMap* play);

// Playback.
void playback_start(Game* game, int episode, int scene);
void playback_run(Game* game);
void playback_seek(Game* game, int episode, int scene, int beat);
void playback_advance(Game* game);
void playback_rewind(Game* game);
void playback_skip_scene(Game* game);
void playback_frame(Game* game, float dt);
void choice_commit(Game* game, int option);
void apply_effect(Game* game, int effect, int quiet);
int present_text(Game* game, int speaker, int emotion, const char* text, int narrated);
int beat_is_visible(const Game* game, const Beat* beat);
int bond_total_home(const Progress* progress);
int bond_total_away(const Progress* progress);
int resolve_ending(const Progress* progress);
float text_speed_cps(const Progress* progress);
int autoplay_choose(const Game* game, const ChoiceDef* choice);
