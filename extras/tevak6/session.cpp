// Start-up, saving, shut-down and the staged screens of QA runs.
#include "audio.h"
#include "game.h"

#include <SDL.h>
#include <stdio.h>
#include <string.h>

// QA runs stop at the defaults: the progress file is not read, so results do not depend on what a
// player has saved, and the menu music is not started.
void game_init(Game* g, int qa)
{
    if (!g) {
        return;
    }
    memset(g, 0, sizeof *g);
    g->running = 1;
    g->qa = qa ? 1 : 0;
    g->screen = SCREEN_TITLE;
    g->freeplay_song = 1;
    g->difficulty = DIFFICULTY_NORMAL;
    save_defaults(&g->progress);
    if (g->qa) {
        g->autoplay = g->progress.autoplay;
        audio_set_volume(8);
        return;
    }
    char reason[SAVE_REASON_MAX];
    const char* path = save_default_path();
    // A refusal sets progress_refused, which game_save hands to save_clear_refused; that call must
    // succeed before the same path is written again.
    if (progress_load(&g->progress, path, reason, sizeof reason) == SAVE_READ_REFUSED) {
        fprintf(stderr, "tevak6: progress file %s refused: %s\n", path, reason);
        g->progress_refused = 1;
    }
    g->autoplay = g->progress.autoplay;
    audio_set_volume(g->progress.volume);
    audio_play_menu();
}

// Returns 0 when nothing was saved: for a null game, in QA mode, or when a refused file could not
// be moved out of the way.
int game_save(Game* g)
{
    if (!g || g->qa) {
        return 0;
    }
    const char* path = save_default_path();
    // The refused file is kept under a name of its own before anything replaces it.
    if (!save_clear_refused(path, &g->progress_refused, "tevak6", "progress file", "progress is not saved")) {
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

// qa is set before a screen is chosen, so saving is off from here on, even for a game that started
// normally. An unknown name leaves the current screen as it is, with the sound stopped.
void game_prepare_qa(Game* g, const char* name, int song, int difficulty, float time)
{
    if (!g || !name) {
        return;
    }
    g->qa = 1;
    audio_stop();
    auto is = [&](const char* s) { return strcmp(name, s) == 0; };
    if (is("title")) {
        game_go(g, SCREEN_TITLE);
    } else if (is("menu")) {
        game_go(g, SCREEN_MENU);
    } else if (is("story")) {
        g->week_cursor = 1;
        game_go(g, SCREEN_STORY);
    } else if (is("freeplay")) {
        g->freeplay_song = song;
        game_go(g, SCREEN_FREEPLAY);
    } else if (is("tutorial")) {
        game_go(g, SCREEN_TUTORIAL);
    } else if (is("options")) {
        g->options_cursor = 0;
        game_go(g, SCREEN_OPTIONS);
    } else if (is("credits")) {
        game_go(g, SCREEN_CREDITS);
    } else if (is("gameplay")) {
        game_start_song(g, (unsigned)song < SONG_COUNT ? song : 6, difficulty, 0, -1, 0, 0);
        g->autoplay = 1;
        g->play.song_time = 0.0f;
        g->play.lead_in = 0.0f;
        const float until = time > 0.0f ? time : 24.0f;
        // Simulates up to the wanted moment instead of just setting the clock, so the notes before
        // it are played by autoplay. Reaching 24 s takes about 2880 steps. The loop also ends if
        // the game leaves the gameplay screen first.
        while (g->screen == SCREEN_GAMEPLAY && g->play.song_time < until) {
            game_update(g, 1.0f / 120.0f);
        }
    } else if (is("results")) {
        game_start_song(g, (unsigned)song < SONG_COUNT ? song : 3, difficulty, 0, -1, 0, 0);
        SongPlay& p = g->play;
        p.score = 184250;
        p.combo = 0;
        p.max_combo = 147;
        // The counts must add up to the judged total below: 214 + 12 + 2 + 0 + 1 = 229.
        const int32_t counts[RATING_COUNT] = {214, 12, 2, 0, 1};
        memcpy(p.counts, counts, sizeof counts);
        p.judged = 229;
        p.accuracy_sum = 223.0f;
        p.finished = 1;
        game_go(g, SCREEN_RESULTS);
    } else if (is("gameover")) {
        game_start_song(g, song < SONG_COUNT - 1 ? song : SONG_COUNT - 1, difficulty, 0, -1, 0, 0);
        g->play.health = 0.0f;
        g->play.score = 42130;
        game_go(g, SCREEN_GAMEOVER);
    }
}
