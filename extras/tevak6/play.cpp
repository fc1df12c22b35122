// A song from start to end: count-in, song clock, judging, scoring and the result.
#include "audio.h"
#include "game.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {

// These three tables are indexed by rating. A poor hit still earns points and keeps the combo, but
// costs health.
const int32_t SCORES[RATING_COUNT] = {350, 200, 100, 50, 0};
const float ACCURACY[RATING_COUNT] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
const float HEALTH[RATING_COUNT] = {0.048f, 0.032f, 0.014f, -0.018f, -0.1f};

// Must match the widest limit in judge_rating: a note that game_lane_press accepts is then never
// rated as a miss.
constexpr float HIT_WINDOW = 0.18f;

void register_hit(Game* g, const ChartNote& note, int r)
{
    SongPlay& p = g->play;
    p.counts[r] += 1;
    p.judged += 1;
    p.accuracy_sum += ACCURACY[r];
    const int old_combo = p.combo;
    p.combo += 1;
    if (old_combo >= p.max_combo) {
        p.max_combo = p.combo;
    }
    p.score += SCORES[r];
    // From the eleventh hit in a row a bonus is added, one point per full ten of the combo: 1 at
    // combo 11, 2 at combo 25.
    if (old_combo >= 10) {
        p.score += p.combo / 10;
    }
    // Only the top is limited here; finish_song deals with health at or below 0.
    p.health = fminf(p.health + HEALTH[r], 2.0f);
    p.last_player_lane = note.lane;
    // The pose lasts through a held note and 0.18 seconds beyond it.
    p.player_pose = note.sustain > 0.0f ? note.sustain + 0.18f : 0.18f;
    p.popup_rating = r;
    p.popup_timer = 0.42f;
    p.hit_pulse = r == RATING_SICK ? 0.048f : 0.028f;
}

// Shared by notes that passed by, stray presses and broken holds. It adds to judged but nothing to
// accuracy_sum, which lowers the accuracy: one sick hit and one miss give 50 percent.
void register_miss(Game* g)
{
    SongPlay& p = g->play;
    p.counts[RATING_MISS] += 1;
    p.judged += 1;
    p.health -= 0.115f;
    p.score -= 10;
    p.combo = 0;
    p.popup_rating = RATING_MISS;
    p.popup_timer = 0.48f;
    p.hit_pulse = 0.022f;
}

void record_result(Game* g)
{
    SongPlay& p = g->play;
    // Autoplay results are not recorded.
    if (g->autoplay || (unsigned)p.song >= SONG_COUNT) {
        return;
    }
    const int d = (unsigned)p.difficulty < DIFFICULTY_COUNT ? p.difficulty : DIFFICULTY_NORMAL;
    // Accuracy is stored in hundredths of a percent, so an average of 0.875 becomes 8750. The
    // limits below make it fit 16 bits.
    long accuracy = p.judged > 0 ? lroundf(p.accuracy_sum / (float)p.judged * 10000.0f) : 0;
    accuracy = accuracy < 0 ? 0 : accuracy > 65535 ? 65535 : accuracy;
    Progress& pr = g->progress;
    if (p.score > pr.high_score[p.song][d]) {
        pr.high_score[p.song][d] = p.score;
    }
    if ((uint16_t)accuracy > pr.best_accuracy[p.song][d]) {
        pr.best_accuracy[p.song][d] = (uint16_t)accuracy;
    }
    // A week counts as cleared when its third song is finished in story mode, separately for each
    // difficulty.
    if (p.story && p.week_song == 2 && (unsigned)p.week < WEEK_COUNT) {
        pr.cleared[p.week][d] = 1;
    }
    if (!g->qa) {
        game_save(g);
    }
}

void count_in(Game* g, float dt)
{
    SongPlay& p = g->play;
    const float spb = 60.0f / song_def(p.song)->bpm;
    p.lead_in += dt;
    p.song_time = p.lead_in;
    // Counts beats since the start. At 120 bpm a beat lasts 0.5 seconds and lead_in runs from
    // -1.5: beats 0, 1 and 2 sound ticks 3, 2 and 1, and tick 0 falls on the start of the song.
    // The initial -99 makes the first update tick.
    const int beat = (int)floorf((p.lead_in + 3.0f * spb) / spb);
    if (beat != p.countdown_beat) {
        p.countdown_beat = beat;
        audio_countdown_tick(3 - beat);
    }
    if (p.lead_in >= 0.0f) {
        // Any overshoot of the last frame is dropped, so the clock and the audio both begin at 0.
        p.song_time = 0.0f;
        p.lead_in = 0.0f;
        if (!g->qa) {
            audio_play_song(p.song);
        }
    }
}

void advance_song_clock(Game* g, float dt)
{
    SongPlay& p = g->play;
    if (g->qa) {
        p.song_time += dt;
        return;
    }
    // The audio position is the clock outside staged runs, which keeps the notes with the music
    // even when frames are uneven. A negative position means there is none to follow, and frame
    // time is added instead.
    double t = audio_song_time();
    if (t < 0.0) {
        p.song_time += dt;
    } else {
        p.song_time = (float)t;
    }
}

// Moves a note out of the pending state at most once, so calling this every frame scores it once.
// Opponent notes are sung when due and affect neither score nor health.
void judge_note(Game* g, ChartNote& n, float t)
{
    SongPlay& p = g->play;
    if (n.performer == PERFORMER_OPPONENT) {
        if (n.state == NOTE_PENDING && t >= n.time) {
            n.state = NOTE_SUNG;
            p.last_opponent_lane = n.lane;
            p.opponent_pose = n.sustain > 0.0f ? n.sustain + 0.16f : 0.16f;
            p.hit_pulse = 0.022f;
        }
        return;
    }
    if (n.state == NOTE_PENDING && g->autoplay && t >= n.time) {
        n.state = NOTE_HIT;
        register_hit(g, n, RATING_SICK);
    } else if (n.state == NOTE_PENDING && t > n.time + HIT_WINDOW) {
        n.state = NOTE_MISSED;
        // A missed note is settled only once the window has passed; until then a late press can
        // still hit it.
        register_miss(g);
    } else if (n.state == NOTE_HIT && n.sustain > 0.0f && !n.hold_broken && !g->autoplay &&
               n.time + 0.07f < t && t < n.time + n.sustain - 0.055f && !g->held[n.lane & 3]) {
        // A hold allows some slack at both ends: a note at 10.0 with sustain 0.5 must be held
        // between 10.07 and 10.445. hold_broken limits the penalty to one miss per note.
        n.hold_broken = 1;
        register_miss(g);
    }
}

void finish_song(Game* g)
{
    SongPlay& p = g->play;
    // Health is tested first, so a song lost on its last notes ends in game over and records
    // nothing.
    if (p.health <= 0.0f) {
        p.health = 0.0f;
        audio_stop();
        p.combo = 0;
        game_go(g, SCREEN_GAMEOVER);
    } else if (p.song_time >= p.chart.length + 1.1f && !p.finished) {
        p.finished = 1;
        audio_stop();
        record_result(g);
        game_go(g, SCREEN_RESULTS);
    }
}

}  // namespace

// Early and late count the same and the limits are inclusive: 0.05 seconds off either way is good.
int judge_rating(float error)
{
    const float e = fabsf(error);
    if (e <= 0.045f) return RATING_SICK;
    if (e <= 0.09f) return RATING_GOOD;
    if (e <= 0.135f) return RATING_BAD;
    if (e <= 0.18f) return RATING_POOR;
    return RATING_MISS;  // NaN lands here too
}

// Restarting screen_time matters beyond drawing: the results and game-over screens use it to
// ignore early keys.
void game_go(Game* g, int screen)
{
    g->screen = screen;
    g->screen_time = 0.0f;
    g->menu_cursor = 0;
}

// Replaces the notice being shown. Longer text is cut to fit the buffer, and null gives an empty
// notice.
void game_notice(Game* g, const char* text)
{
    if (!g) {
        return;
    }
    snprintf(g->notice, sizeof g->notice, "%s", text ? text : "");
    g->notice_timer = 2.4f;
}

void game_start_song(Game* g, int song, int difficulty, int story, int week, int week_song, int tutorial)
{
    if (!g || (unsigned)song >= SONG_COUNT) {
        return;
    }
    // The new song is built apart and copied into the game only once its chart exists, so a failed
    // build leaves the current song and screen as they were.
    static SongPlay play;
    memset(&play, 0, sizeof play);
    play.song = song;
    play.difficulty = difficulty;
    play.story = story ? 1 : 0;
    play.tutorial = tutorial ? 1 : 0;
    play.week = week;
    play.week_song = week_song;
    if (!chart_generate(&play.chart, song, difficulty)) {
        game_notice(g, "CHART COULD NOT BE BUILT");
        return;
    }
    play.song_time = -3.0f * (60.0f / song_def(song)->bpm);
    play.lead_in = play.song_time;
    play.health = 1.0f;
    play.last_player_lane = -1;
    play.last_opponent_lane = -1;
    play.countdown_beat = -99;
    for (int i = 0; i < play.chart.count; ++i) {
        play.player_notes += play.chart.notes[i].performer == PERFORMER_PLAYER;
    }
    g->play = play;
    // Without this a lane held at the end of one song would count as held in the next.
    memset(g->held, 0, sizeof g->held);
    g->pause_cursor = 0;
    g->return_screen = tutorial ? SCREEN_TUTORIAL : story ? SCREEN_STORY : SCREEN_FREEPLAY;
    game_go(g, SCREEN_GAMEPLAY);
    // Silences whatever was playing; count_in starts the song's audio when the lead-in ends.
    audio_stop();
}

void game_pause_song(Game* g)
{
    if (!g || g->screen != SCREEN_GAMEPLAY) {
        return;
    }
    g->pause_cursor = 0;
    game_go(g, SCREEN_PAUSED);
    audio_pause(1);
}

void return_to_song_menu(Game* g)
{
    if (!g) {
        return;
    }
    // An unexpected value leads to the main menu.
    int r = g->return_screen;
    game_go(g, r == SCREEN_STORY || r == SCREEN_FREEPLAY || r == SCREEN_TUTORIAL ? r : SCREEN_MENU);
    if (!g->qa) {
        audio_play_menu();
    }
}

void game_lane_press(Game* g, int lane)
{
    if (!g || g->screen != SCREEN_GAMEPLAY || (unsigned)lane >= LANE_COUNT || g->play.lead_in < 0.0f) {
        return;
    }
    SongPlay& p = g->play;
    // Set even if no note is hit, since judge_note reads it to check holds.
    g->held[lane] = 1;
    const float t = p.song_time;
    ChartNote* best = nullptr;
    float best_error = 0.0f;
    for (int i = 0; i < p.chart.count; ++i) {
        ChartNote& n = p.chart.notes[i];
        if (n.performer != PERFORMER_PLAYER || n.lane != lane) {
            continue;
        }
        // Relies on the chart being sorted by time: once a note of this lane is too far ahead, the
        // later ones are too.
        if (n.time - t > HIT_WINDOW) {
            break;
        }
        const float error = fabsf(n.time - t);
        // The nearest pending note wins, and the earlier one on a tie. With notes at 10.00 and
        // 10.15, a press at 10.05 takes the first, rated good.
        if (n.state == NOTE_PENDING && error <= HIT_WINDOW && (!best || error < best_error)) {
            best = &n;
            best_error = error;
        }
    }
    if (best) {
        const int r = judge_rating(best->time - t);
        best->state = NOTE_HIT;
        register_hit(g, *best, r);
    } else if (!g->progress.ghost_tapping) {
        register_miss(g);
    }
}

void game_update(Game* g, float dt)
{
    if (!g || !g->running) {
        return;
    }
    // A long stall counts as 0.08 seconds at most, so timers do not jump.
    dt = !(dt > 0.0f) ? 0.0f : dt > 0.08f ? 0.08f : dt;  // NaN counts as no time
    g->clock += dt;
    g->screen_time += dt;
    if (g->notice_timer > 0.0f) {
        g->notice_timer -= dt;
    }
    if (g->screen != SCREEN_GAMEPLAY) {
        return;
    }
    SongPlay& p = g->play;
    if (p.lead_in < 0.0f) {
        count_in(g, dt);
    } else {
        advance_song_clock(g, dt);
    }
    if (p.player_pose > 0.0f) p.player_pose -= dt;
    if (p.opponent_pose > 0.0f) p.opponent_pose -= dt;
    if (p.popup_timer > 0.0f) p.popup_timer -= dt;
    // The decay does not depend on the frame rate: 2 percent is left after one second, however
    // many frames it took.
    p.hit_pulse *= powf(0.02f, dt);
    if (p.lead_in < 0.0f) {
        return;
    }
    const float t = p.song_time;
    for (int i = 0; i < p.chart.count; ++i) {
        ChartNote& n = p.chart.notes[i];
        judge_note(g, n, t);
        // Notes are in time order, so those further ahead can wait. Earlier notes are visited
        // again every frame because their holds may still be running.
        if (n.time > t + 0.3f) {
            break;
        }
    }
    // Comes after judging, so a miss that uses up the health ends the song in the same frame.
    finish_song(g);
}

// Three sick hits and one good one give 3.75 * 100 / 4 = 93.75. With nothing judged the result is
// 100, which avoids dividing by zero.
float results_accuracy(const SongPlay* p)
{
    return p->judged > 0 ? p->accuracy_sum * 100.0f / (float)p->judged : 100.0f;
}

const char* results_rank(const SongPlay* p)
{
    const float r = results_accuracy(p);
    // Limits are tried from the top down, and S+ also demands no misses: 99.6 percent with one
    // miss is S.
    if (p->counts[RATING_MISS] == 0 && r >= 99.5f) return "S+";
    if (r >= 95.0f) return "S";
    if (r >= 90.0f) return "A";
    if (r >= 80.0f) return "B";
    if (r >= 70.0f) return "C";
    return "D";
}
