// The game state of tevak6, the running song, and the operations on them: song
// start, count-in, judging, scoring, screens and keys. Main thread only.
#pragma once

#include "progress.h"
#include "songs.h"
#include "t2pad.h"

#include <stdint.h>

enum Screen {
    SCREEN_TITLE = 0,
    SCREEN_MENU = 1,
    SCREEN_STORY = 2,
    SCREEN_FREEPLAY = 3,
    SCREEN_TUTORIAL = 4,
    SCREEN_OPTIONS = 5,
    SCREEN_CREDITS = 6,
    SCREEN_GAMEPLAY = 7,
    SCREEN_PAUSED = 8,
    SCREEN_RESULTS = 9,
    SCREEN_GAMEOVER = 10,
};

enum {
    MENU_ITEMS = 6,
    OPTION_ITEMS = 7,
    PAUSE_ITEMS = 4,
    NOTICE_SIZE = 96,
};

// Keycodes the game reads (SDL's values).
enum : int32_t {
    KEY_BACKSPACE = 8,
    KEY_RETURN = 13,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_A = 97,
    KEY_D = 100,
    KEY_S = 115,
    KEY_W = 119,
    KEY_RIGHT = 0x4000004F,
    KEY_LEFT = 0x40000050,
    KEY_DOWN = 0x40000051,
    KEY_UP = 0x40000052,
};

struct SongPlay {
    int32_t song;
    int32_t difficulty;
    int32_t story;
    int32_t tutorial;
    int32_t week;       // -1 outside story mode
    int32_t week_song;  // 0 to 2 within the week
    Chart chart;
    float song_time;  // seconds the notes are judged against
    float lead_in;    // -3 beats up to 0; negative while counting in
    float health;     // 0 to 2
    int32_t score;
    int32_t combo;
    int32_t max_combo;
    int32_t counts[RATING_COUNT];
    int32_t judged;  // judged player notes plus punished stray presses
    float accuracy_sum;
    int32_t player_notes;
    int32_t last_player_lane;    // -1 until the first note
    int32_t last_opponent_lane;  // -1 until the first note
    float player_pose;
    float opponent_pose;
    float popup_timer;
    int32_t popup_rating;
    float hit_pulse;
    int32_t countdown_beat;  // -99 at song start
    int32_t finished;
};

struct Game {
    int32_t screen;
    int32_t return_screen;  // 2 story, 3 freeplay or 4 tutorial
    int32_t running;
    int32_t qa;  // staging: no file, no music, song clock on frame time
    int32_t autoplay;
    int32_t menu_cursor;
    int32_t week_cursor;
    int32_t freeplay_song;  // 1 to 9
    int32_t difficulty;
    int32_t options_cursor;
    int32_t pause_cursor;
    float clock;
    float screen_time;
    float notice_timer;
    char notice[NOTICE_SIZE];
    uint8_t held[LANE_COUNT];
    Progress progress;
    SongPlay play;
    // 1 when the progress file was refused at start-up and has not been moved
    // aside yet; 2 when moving it aside failed (saving stays off).
    int32_t progress_refused;
};

// Judging and play.
int judge_rating(float error);
void game_start_song(Game* game, int song, int difficulty, int story, int week, int week_song, int tutorial);
void game_pause_song(Game* game);
void game_lane_press(Game* game, int lane);
void game_update(Game* game, float dt);
void game_notice(Game* game, const char* text);
void return_to_song_menu(Game* game);
void game_go(Game* game, int screen);

// Screens and keys.
void game_key_down(Game* game, int32_t key, int repeat);
void game_key_up(Game* game, int32_t key);
void pad_maps_build(T2PadMap* pad_menu, T2PadMap* pad_play);

// Start-up, saving and shut-down.
void game_init(Game* game, int qa);
// Writes the progress file unless qa; a refused file is moved aside first.
int game_save(Game* game);
void game_shutdown(Game* game);
void game_prepare_qa(Game* game, const char* screen, int song, int difficulty, float time);

// Results: accuracy in percent and the rank letters of the results screen.
float results_accuracy(const SongPlay* play);
const char* results_rank(const SongPlay* play);
