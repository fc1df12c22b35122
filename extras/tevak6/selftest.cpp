/*
 * Exercises the game without a player: charts are generated and measured, a song is simulated at
 * fixed time steps, a progress file is written and read back, and made-up controller events become
 * lane presses. game_selftest passes one Checks tally through its check functions, while
 * pad_selftest keeps its own counters. A failed check is printed and counted, and the run goes on.
 * Both entry points return 1 if something failed and 0 otherwise. The games run with qa set, which
 * makes game_save return 0 and leaves the player's own progress file alone.
 */
#include "selftest.h"

#include "audio.h"
#include "game.h"
#include "progress.h"
#include "songs.h"
#include "t2pad.h"

#include <SDL.h>
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

struct Checks {
    int count;
    int failed;
};

// A failure does not stop the caller, so code that relies on the checked condition must test it
// again, as check_one_hit does for its target.
void check(Checks* c, bool ok, const char* what)
{
    c->count++;
    if (!ok) {
        c->failed++;
        fprintf(stderr, "FAIL: %s\n", what);
    }
}

// Every check of one generated chart; `previous` is the last difficulty's count.
void check_chart(Checks* c, int song, int difficulty, int* previous)
{
    // Two separate buffers, so that equal checksums come from two real runs. They are static to
    // stay off the stack, and chart_generate clears its chart before filling it.
    static Chart first;
    static Chart second;
    bool ok1 = chart_generate(&first, song, difficulty);
    bool ok2 = chart_generate(&second, song, difficulty);
    check(c, ok1, "chart generation succeeds");
    check(c, ok2, "repeat chart generation succeeds");
    check(c, first.checksum == second.checksum && first.count == second.count, "chart generation is deterministic");
    check(c, first.count >= 26 && first.count <= CHART_CAPACITY - 1, "chart has a substantial bounded note count");
    check(c, first.length > 30.0f, "chart is a full song rather than a short loop");
    bool chronological = true;
    bool bounded = true;
    int players = 0;
    int opponents = 0;
    int sustains = 0;
    for (int i = 0; i < first.count; ++i) {
        const ChartNote& n = first.notes[i];
        // The tolerance absorbs float rounding: on HARD an answer at t + spb / 4 falls on the same
        // instant as the next step, yet the two times are computed differently.
        if (i > 0 && n.time < first.notes[i - 1].time - 0.0001f) {
            chronological = false;
        }
        if (n.time < 0.0f || n.time > first.length || n.lane >= LANE_COUNT) {
            bounded = false;
        }
        players += n.performer == PERFORMER_PLAYER;
        opponents += n.performer == PERFORMER_OPPONENT;
        sustains += n.sustain > 0.0f;
    }
    check(c, chronological, "chart notes are chronological");
    check(c, bounded, "chart notes stay inside lane and time bounds");
    check(c, players >= 11 && opponents >= 11, "chart includes both performers");
    check(c, sustains >= 1, "chart includes sustain notes");
    // EASY has nothing to compare with, as the caller starts each song with previous at 0.
    // Difficulties must be passed in rising order.
    if (difficulty > DIFFICULTY_EASY) {
        check(c, first.count >= *previous, "higher difficulty does not remove chart density");
    }
    *previous = first.count;
}

void check_songs(Checks* c)
{
    for (int s = 0; s < SONG_COUNT; ++s) {
        const SongDef* d = song_def(s);
        check(c, d->title && d->title[0], "song has a title");
        check(c, d->bpm >= 90.0f && d->bpm <= 190.0f, "song BPM is playable");
        check(c, d->beats >= 64 && d->beats <= 192, "song has full-length beat count");
        int previous = 0;
        for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
            check_chart(c, s, difficulty, &previous);
        }
    }
    // The tutorial lets the opponent sing the second bar and hands over at beat 12.
    static Chart tutorial;
    // At 100 BPM a beat lasts 0.6 s, so the hand-over falls at 7.2 s; the 0.001 s taken off below
    // keeps a note on beat 12 on the player's side despite rounding. Starting from the generation
    // result stops a failed chart from passing.
    bool handover = chart_generate(&tutorial, 0, DIFFICULTY_EASY);
    const float spb = 60.0f / song_def(0)->bpm;
    for (int i = 0; i < tutorial.count; ++i) {
        const ChartNote& n = tutorial.notes[i];
        bool opponent_part = n.time < 12.0f * spb - 0.001f;
        handover = handover && (n.performer == PERFORMER_OPPONENT) == opponent_part;
    }
    check(c, handover, "tutorial chart gives the opponent only beats 4 to 11");
}

void check_judgement(Checks* c)
{
    // Offsets are in seconds. 46, 91, 136 and 181 ms each sit 1 ms past a multiple of 45 ms, so a
    // window widened by more than that changes a result here.
    check(c, judge_rating(0.0f) == RATING_SICK, "perfect input is Sick");
    check(c, judge_rating(0.045f) == RATING_SICK, "Sick boundary is inclusive");
    check(c, judge_rating(0.046f) == RATING_GOOD, "Good begins after Sick boundary");
    check(c, judge_rating(0.091f) == RATING_BAD, "Bad begins after Good boundary");
    check(c, judge_rating(0.136f) == RATING_POOR, "Poor begins after Bad boundary");
    check(c, judge_rating(0.181f) == RATING_MISS, "late input misses outside the window");
}

// Gives a test a blank game without game_init, so the audio volume is not touched. The tests keep
// their games in static storage and rely on this wipe.
void clear_game(Game* g)
{
    memset(g, 0, sizeof *g);
    g->running = 1;
    g->qa = 1;
    save_defaults(&g->progress);
}

void check_one_hit(Checks* c)
{
    static Game g;
    clear_game(&g);
    game_start_song(&g, 2, DIFFICULTY_NORMAL, 0, -1, 0, 0);
    g.play.lead_in = 0.0f;
    ChartNote* target = nullptr;
    for (int i = 0; i < g.play.chart.count && !target; ++i) {
        if (g.play.chart.notes[i].performer == PERFORMER_PLAYER) {
            target = &g.play.chart.notes[i];
        }
    }
    check(c, target != nullptr, "player target exists for judgement test");
    if (!target) {
        return;
    }
    // 20 ms late is inside the 45 ms Sick window. The clock is set directly and game_update is not
    // called here, so no other note is judged first.
    g.play.song_time = target->time + 0.02f;
    game_lane_press(&g, target->lane);
    check(c, target->state == NOTE_HIT, "lane press hits the matching note");
    check(c, g.play.counts[RATING_SICK] == 1, "near-perfect hit records Sick");
    check(c, g.play.combo == 1 && g.play.score >= 350, "hit increases combo and score");
}

void check_autoplay_song(Checks* c)
{
    static Game g;
    clear_game(&g);
    g.autoplay = 1;
    g.progress.autoplay = 1;
    game_start_song(&g, 0, DIFFICULTY_EASY, 0, -1, 0, 1);
    g.play.lead_in = 0.0f;
    // 12000 steps of 1/60 s allow 200 s, while this song lasts 64 beats at 100 BPM, or 38.4 s. The
    // cap keeps a song that never ends from hanging the test; the results check then fails.
    for (int step = 0; step < 12000 && g.screen == SCREEN_GAMEPLAY; ++step) {
        game_update(&g, 1.0f / 60.0f);
    }
    const SongPlay& p = g.play;
    check(c, g.screen == SCREEN_RESULTS, "autoplay completes an entire song into results");
    check(c, p.counts[RATING_MISS] == 0, "autoplay completes without misses");
    check(c, p.judged == p.player_notes, "full-song simulation judges every player note");
    check(c, p.max_combo == p.judged, "full-song simulation preserves the complete combo");
    check(c, g.progress.high_score[0][DIFFICULTY_EASY] == 0, "autoplay performance does not overwrite ranked high scores");
}

// Autoplay is held twice: g.autoplay for the running game and progress.autoplay, which game_init
// copies into it at start-up. Each press must change both, or the setting would differ after a
// restart. Cursor values 3 and 1 pick the autoplay row, so reordering a menu means changing them
// here.
void check_autoplay_toggles(Checks* c)
{
    static Game g;
    clear_game(&g);
    g.screen = SCREEN_OPTIONS;
    g.options_cursor = 3;
    game_key_down(&g, KEY_RETURN, 0);
    check(c, g.autoplay == 1 && g.progress.autoplay == 1, "options menu enables runtime and persistent autoplay together");
    game_key_down(&g, KEY_RETURN, 0);
    check(c, g.autoplay == 0 && g.progress.autoplay == 0,
          "options menu disables runtime and persistent autoplay together");
    g.screen = SCREEN_PAUSED;
    g.pause_cursor = 1;
    game_key_down(&g, KEY_RETURN, 0);
    check(c, g.autoplay == 1 && g.progress.autoplay == 1, "pause menu can enable autoplay during a song");
    game_key_down(&g, KEY_RETURN, 0);
    check(c, g.autoplay == 0 && g.progress.autoplay == 0, "pause menu can disable autoplay during a song");
}

// A private folder: a fixed name in a shared /tmp could be a planted link.
bool make_scratch(char* folder, size_t size)
{
    const char* base = getenv("TMPDIR");
    snprintf(folder, size, "%s/tevak6-selftest-%u-XXXXXX", base && base[0] ? base : "/tmp", (unsigned)SDL_GetTicks());
    return mkdtemp(folder) != nullptr;
}

void check_progress_file(Checks* c)
{
    char folder[512];
    char path[600] = "";
    bool have_folder = make_scratch(folder, sizeof folder);
    if (have_folder) {
        snprintf(path, sizeof path, "%s/tevak6.t6s", folder);
    }
    Progress saved;
    save_defaults(&saved);
    saved.downscroll = 1;
    saved.ghost_tapping = 1;
    saved.note_speed = 3;
    saved.volume = 6;
    saved.autoplay = 1;
    saved.high_score[4][DIFFICULTY_HARD] = 987654;
    saved.best_accuracy[4][DIFFICULTY_HARD] = 9932;
    // have_folder comes first so that && skips the call when there is no folder: nothing is
    // written under an empty path, and the check counts as failed.
    check(c, have_folder && save_write_path(&saved, path) == 1, "progress save writes atomically");
    Progress back;
    memset(&back, 0, sizeof back);
    check(c, have_folder && save_read_path(&back, path) == 1, "progress save reads with checksum");
    check(c, memcmp(&saved, &back, sizeof saved) == 0, "progress round trip preserves every field");

    // The version 1 layout is built by hand, low byte first: 4 option bytes, 4-byte scores from
    // offset 4, 2-byte accuracies from 124 and cleared flags from 184. Ten songs at three
    // difficulties make 30 entries, hence 120 and 60 bytes. These offsets describe old files and
    // must not follow changes to Progress.
    uint8_t v1[PROGRESS_V1_SIZE];
    memset(v1, 0, sizeof v1);
    const uint8_t options[4] = {1, 1, 2, 7};
    memcpy(v1, options, 4);
    const int k = 7 * DIFFICULTY_COUNT + DIFFICULTY_NORMAL;  // song 7 on NORMAL
    const uint32_t score = 246810;
    // k is 7 * 3 + 1 = 22, so the score starts at byte 4 + 88 = 92. 246810 is 0x0003C41A, stored
    // as 1A C4 03 00.
    for (int b = 0; b < 4; ++b) {
        v1[4 + 4 * k + b] = (uint8_t)(score >> (8 * b));
    }
    v1[124 + 2 * k] = (uint8_t)(9750 & 0xFF);
    v1[124 + 2 * k + 1] = (uint8_t)(9750 >> 8);
    v1[184 + 1 * DIFFICULTY_COUNT + DIFFICULTY_HARD] = 1;  // week 2 on HARD
    check(c, have_folder && save_file_write(path, "T6SV", 1, v1, sizeof v1) == 1, "version 1 progress fixture writes");
    Progress migrated;
    memset(&migrated, 0, sizeof migrated);
    check(c, have_folder && save_read_path(&migrated, path) == 1, "version 1 progress migrates");
    // Version 1 has four options and none for autoplay, so that field has no source byte and must
    // come out as 0.
    check(c,
          migrated.downscroll == 1 && migrated.ghost_tapping == 1 && migrated.note_speed == 2 && migrated.volume == 7 &&
              migrated.autoplay == 0 && migrated.high_score[7][DIFFICULTY_NORMAL] == 246810 &&
              migrated.best_accuracy[7][DIFFICULTY_NORMAL] == 9750 && migrated.cleared[1][DIFFICULTY_HARD] == 1,
          "version 1 migration preserves progress and defaults autoplay off");
    // rmdir removes only an empty folder, so the file goes first.
    if (have_folder) {
        remove(path);
        rmdir(folder);
    }
}

void check_synth(Checks* c)
{
    for (int s = 0; s < SONG_COUNT; ++s) {
        for (int k = 0; k < 8; ++k) {
            float v = audio_sample_for_test(s, 0.1 + 1.731 * k);
            check(c, isfinite(v), "synthesized song samples are finite");
            check(c, fabsf(v) < 4.0f, "synthesized song samples stay bounded before limiting");
        }
    }
    check(c, audio_sample_for_test(SONG_COUNT, 1.0) == 0.0f && audio_sample_for_test(3, -0.5) == 0.0f,
          "synthesizer is silent outside the song table and before time 0");
}

// Passes every queued key event to the game; key-ups only when asked.
void drain(Game* g, bool downs, bool ups)
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_KEYDOWN && downs) {
            game_key_down(g, e.key.keysym.sym, e.key.repeat);
        } else if (e.type == SDL_KEYUP && ups) {
            game_key_up(g, e.key.keysym.sym);
        }
    }
}

// Hands the event straight to the bridge, so no controller has to be attached. The resulting key
// events are picked up from SDL's queue by drain.
void pad_button(T2Pad* pad, int button, bool down)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = (Uint8)button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    t2pad_handle(pad, &e);
}

}  // namespace

int game_selftest()
{
    Checks c = {0, 0};
    check_songs(&c);
    check_judgement(&c);
    check_one_hit(&c);
    check_autoplay_song(&c);
    check_autoplay_toggles(&c);
    check_progress_file(&c);
    check_synth(&c);
    printf("TEVAK 6 selftest: %d checks, %d failed\n", c.count, c.failed);
    return c.failed > 0 ? 1 : 0;
}

int pad_selftest()
{
    int checks = 0;
    int failed = 0;
    T2PadMap menu;
    T2PadMap play;
    pad_maps_build(&menu, &play);
    static Game g;
    game_init(&g, 1);
    game_start_song(&g, 2, DIFFICULTY_NORMAL, 0, -1, 0, 0);
    g.play.lead_in = 0.0f;
    T2Pad pad;
    memset(&pad, 0, sizeof pad);
    pad.map = &play;
    // Key events left in the queue would reach the game at the first drain and could disturb the
    // held lanes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    const struct {
        int button;
        int lane;
    } pairs[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 2},      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 3},
        {SDL_CONTROLLER_BUTTON_X, 0},            {SDL_CONTROLLER_BUTTON_A, 1},
        {SDL_CONTROLLER_BUTTON_Y, 2},            {SDL_CONTROLLER_BUTTON_B, 3},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 2}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 2},
    };
    // Buttons share lanes, such as D-pad left and X on lane 0, so each is released and checked
    // before the next press. A lane still held from the last button would hide one that does
    // nothing.
    for (const auto& p : pairs) {
        pad_button(&pad, p.button, true);
        drain(&g, true, false);
        checks++;
        if (!g.held[p.lane]) {
            failed++;
            fprintf(stderr, "FAIL: pad button %d holds lane %d\n", p.button, p.lane);
        }
        pad_button(&pad, p.button, false);
        drain(&g, false, true);
        checks++;
        if (g.held[p.lane]) {
            failed++;
            fprintf(stderr, "FAIL: pad button %d releases lane %d\n", p.button, p.lane);
        }
    }

    SDL_Event axis;
    memset(&axis, 0, sizeof axis);
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    axis.caxis.value = 30000;
    t2pad_handle(&pad, &axis);
    drain(&g, true, false);
    checks++;
    if (!g.held[LANE_RIGHT]) {
        failed++;
        fprintf(stderr, "FAIL: RT holds the right lane\n");
    }
    // No event returns the trigger to 0; this call ends the hold instead, and its key-up is
    // drained before Start is pressed.
    t2pad_release_all(&pad);
    drain(&g, false, true);

    pad_button(&pad, SDL_CONTROLLER_BUTTON_START, true);
    drain(&g, true, false);
    checks++;
    if (g.screen != SCREEN_PAUSED) {
        failed++;
        fprintf(stderr, "FAIL: Start pauses the song\n");
    }
    // SDL is shut down here, so SDL work after this call needs a new initialisation.
    SDL_Quit();
    printf("TEVAK 6 pad selftest: %d checks, %d failed\n", checks, failed);
    return failed > 0 ? 1 : 0;
}
