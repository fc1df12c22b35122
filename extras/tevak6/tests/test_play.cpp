// Judging, scoring, holds, song end and the screen keys, on hand-made charts.
#include "game.h"
#include "progress.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <vector>

namespace {

// Checks judging, scoring, holds and key handling by driving the game on charts whose note times
// are known exactly. playing() resets one static Game, starts a song for its setup and then swaps
// the generated chart for the notes of the test. press_at() moves the song clock and presses a
// lane, while game_update() is called where time has to pass. The tests then read note states,
// counters, score, health and the current screen from that same Game. Tests about screens and the
// count-in keep their own static Game and call game_init() first.
struct NoteSpec {
    float time;
    float sustain;
    int lane;
    int performer;
};

// A QA game on the gameplay screen, past its count-in, playing the given notes.
Game& playing(const std::vector<NoteSpec>& notes, float length = 20.0f)
{
    // Static, as the chart inside holds 4096 notes of 12 bytes, about 48 KB. Each call resets and
    // returns the same object, so a reference from an earlier call sees the new game.
    static Game g;
    game_init(&g, 1);
    // This has to come before the chart is edited, because starting a song fills the play record
    // that the lines below overwrite.
    game_start_song(&g, 2, DIFFICULTY_NORMAL, 0, -1, 0, 0);
    Chart& c = g.play.chart;
    // Zero also means NOTE_PENDING and an unbroken hold, so each note starts unjudged.
    memset(c.notes, 0, sizeof c.notes);
    // Notes keep the order of the list, so notes[i] in a test is its i-th entry. The list must fit
    // CHART_CAPACITY.
    c.count = (int)notes.size();
    c.length = length;
    // Counted again from the given notes, since the song's start set up the play record for
    // another chart.
    g.play.player_notes = 0;
    for (size_t i = 0; i < notes.size(); ++i) {
        c.notes[i].time = notes[i].time;
        c.notes[i].sustain = notes[i].sustain;
        c.notes[i].lane = (uint8_t)notes[i].lane;
        c.notes[i].performer = (uint8_t)notes[i].performer;
        g.play.player_notes += notes[i].performer == PERFORMER_PLAYER;
    }
    // A negative lead_in means the count-in is still running and presses are ignored, so it is set
    // to 0 here.
    g.play.lead_in = 0.0f;
    g.play.song_time = 0.0f;
    return g;
}

// Jumps the clock without running game_update(), so the press is judged at exactly t and no frame
// passes in between. The lane stays held afterwards until its key is released.
void press_at(Game& g, float t, int lane)
{
    g.play.song_time = t;
    game_lane_press(&g, lane);
}

TEST(Judging, PressesAgainstOneNoteGiveTheirRatings)
{
    // The offsets close in on the limits from both sides of the note: 0.044 s is still sick and
    // 0.07 s is good, 0.1 s is bad and 0.15 s is poor. The last note within reach is 0.179 s away;
    // at 0.19 s the press finds nothing.
    const struct {
        float offset;  // press time minus note time
        int rating;    // -1: no note taken
    } cases[] = {
        {0.0f, RATING_SICK}, {0.02f, RATING_SICK}, {-0.044f, RATING_SICK}, {0.07f, RATING_GOOD},
        {-0.1f, RATING_BAD}, {0.15f, RATING_POOR}, {-0.179f, RATING_POOR}, {0.19f, -1}, {-0.25f, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // A new game for each case, so the counters below start at zero and a 1 can only come from
        // this press.
        Game& g = playing({{5.0f, 0.0f, LANE_UP, PERFORMER_PLAYER}});
        press_at(g, 5.0f + c.offset, LANE_UP);
        if (c.rating < 0) {
            EXPECT_EQ(g.play.chart.notes[0].state, NOTE_PENDING);
            EXPECT_EQ(g.play.judged, 0) << "ghost tapping is on by default";
            continue;
        }
        EXPECT_EQ(g.play.chart.notes[0].state, NOTE_HIT);
        EXPECT_EQ(g.play.counts[c.rating], 1);
        // Even a poor hit extends the combo.
        EXPECT_EQ(g.play.combo, 1);
        EXPECT_EQ(g.play.popup_rating, c.rating);
    }
}

TEST(Judging, ThePressTakesTheClosestNoteOfItsLaneOnly)
{
    // Pressed at 1.07 s, the notes are 0.07, 0.03, 0.01 and 0.01 s away. The last two are closest
    // in time, so they would win if lane or performer were not compared first.
    Game& g = playing({{1.0f, 0.0f, LANE_LEFT, PERFORMER_PLAYER},
                       {1.1f, 0.0f, LANE_LEFT, PERFORMER_PLAYER},
                       {1.08f, 0.0f, LANE_DOWN, PERFORMER_PLAYER},
                       {1.08f, 0.0f, LANE_LEFT, PERFORMER_OPPONENT}});
    press_at(g, 1.07f, LANE_LEFT);
    EXPECT_EQ(g.play.chart.notes[0].state, NOTE_PENDING);
    EXPECT_EQ(g.play.chart.notes[1].state, NOTE_HIT) << "0.03 s beats 0.07 s";
    EXPECT_EQ(g.play.chart.notes[2].state, NOTE_PENDING) << "another lane";
    EXPECT_EQ(g.play.chart.notes[3].state, NOTE_PENDING) << "the opponent's note";
    EXPECT_EQ(g.held[LANE_LEFT], 1);
}

TEST(Judging, StrayPressIsPunishedOnlyWithoutGhostTapping)
{
    Game& g = playing({{5.0f, 0.0f, LANE_UP, PERFORMER_PLAYER}});
    g.play.combo = 7;
    g.play.score = 1000;
    // Four seconds before the only note, far outside its reach, so this press has nothing to hit.
    press_at(g, 1.0f, LANE_UP);
    EXPECT_EQ(g.play.judged, 0);
    EXPECT_EQ(g.play.combo, 7);
    // The same press is repeated on the same game, so the setting alone makes the difference.
    g.progress.ghost_tapping = 0;
    press_at(g, 1.0f, LANE_UP);
    EXPECT_EQ(g.play.counts[RATING_MISS], 1);
    EXPECT_EQ(g.play.judged, 1);
    // A miss costs 10 points, 1000 - 10, and is counted as judged although no note was involved.
    EXPECT_EQ(g.play.score, 990);
    EXPECT_NEAR(g.play.health, 1.0f - 0.115f, 1e-6f);
    EXPECT_EQ(g.play.combo, 0);
}

TEST(Scoring, ComboBonusHealthCapAndMissesToGameOver)
{
    std::vector<NoteSpec> notes;
    for (int i = 0; i < 60; ++i) {
        // Notes run from 1.0 s to 30.5 s. Half a second between them is wider than the hit range,
        // so each press has one candidate.
        notes.push_back({1.0f + 0.5f * (float)i, 0.0f, i % 4, PERFORMER_PLAYER});
    }
    Game& g = playing(notes, 40.0f);
    int previous = 0;
    for (int i = 0; i < 20; ++i) {
        press_at(g, notes[i].time, notes[i].lane);
        const int gained = g.play.score - previous;
        previous = g.play.score;
        // The bonus is a whole-number division that starts after ten hits: hit 10 earns 350, hit
        // 11 earns 351 and hit 20 earns 352.
        EXPECT_EQ(gained, 350 + (i + 1 > 10 ? (i + 1) / 10 : 0)) << "hit " << i + 1;
        EXPECT_LE(g.play.health, 2.0f);
    }
    EXPECT_EQ(g.play.max_combo, 20);
    // That is 1.96, just under the cap. Hit 21 would bring 2.008, so the next ten hits test the
    // limit.
    EXPECT_FLOAT_EQ(g.play.health, 1.0f + 20 * 0.048f);
    for (int i = 20; i < 30; ++i) {
        press_at(g, notes[i].time, notes[i].lane);
    }
    EXPECT_FLOAT_EQ(g.play.health, 2.0f) << "health is held at 2";

    // Let every later note pass: each miss takes 0.115 until the song is lost.
    int frames = 0;
    // From a health of 2, 17 misses leave 0.045 and the 18th ends the song. The frame limit stops
    // the loop if game over never comes.
    while (g.screen == SCREEN_GAMEPLAY && frames++ < 4000) {
        game_update(&g, 1.0f / 60.0f);
    }
    EXPECT_EQ(g.screen, SCREEN_GAMEOVER);
    EXPECT_EQ(g.play.health, 0.0f);
    EXPECT_EQ(g.play.combo, 0);
    // The best combo outlives the misses that reset the running one.
    EXPECT_EQ(g.play.max_combo, 30);
}

TEST(Holds, LettingGoEarlyCountsOneMissOnceAndDropsTheTail)
{
    const struct {
        float release;  // seconds into the 1 s tail
        bool broken;
    } cases[] = {{0.03f, true}, {0.2f, true}, {0.9f, true}, {0.96f, false}, {1.2f, false}};
    // The limit lies between the third and fourth case: with 0.1 s of tail left the hold breaks,
    // with 0.04 s left it counts as complete.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        Game& g = playing({{2.0f, 1.0f, LANE_RIGHT, PERFORMER_PLAYER}});
        press_at(g, 2.0f, LANE_RIGHT);
        g.play.song_time = 2.0f;
        // Hold until the release moment, let go, then play on past the tail.
        while (g.play.song_time < 2.0f + c.release) {
            game_update(&g, 0.005f);
        }
        game_key_up(&g, KEY_RIGHT);
        // Another 1.5 s carries even the earliest release past the end of the tail at 3 s. A miss
        // counted again on each frame would show up as more than one.
        for (int i = 0; i < 150; ++i) {
            game_update(&g, 0.01f);
        }
        EXPECT_EQ(g.play.chart.notes[0].hold_broken, c.broken ? 1 : 0);
        EXPECT_EQ(g.play.counts[RATING_MISS], c.broken ? 1 : 0);
        EXPECT_EQ(g.play.chart.notes[0].state, NOTE_HIT) << "the head stays hit";
    }
}

TEST(SongEnd, ResultsComeOnlyOnePointOneSecondsAfterTheChart)
{
    Game& g = playing({{1.0f, 0.0f, LANE_UP, PERFORMER_PLAYER}}, 3.0f);
    press_at(g, 1.0f, LANE_UP);
    // The chart is 3 s long, so results are due at 4.1 s. Small steps up to 4.09 s show that they
    // do not come early, and the five steps below are enough to cross the limit.
    while (g.play.song_time < 4.09f) {
        game_update(&g, 0.004f);
        ASSERT_EQ(g.screen, SCREEN_GAMEPLAY) << g.play.song_time;
    }
    for (int i = 0; i < 5 && g.screen == SCREEN_GAMEPLAY; ++i) {
        game_update(&g, 0.004f);
    }
    EXPECT_EQ(g.screen, SCREEN_RESULTS);
    EXPECT_EQ(g.play.finished, 1);
}

TEST(SongEnd, ResultsKeepTheBestAndStoryFinalsClearTheWeek)
{
    static Game g;
    game_init(&g, 1);
    // A record better than the coming result in both score and accuracy, so any overwrite would
    // show.
    g.progress.high_score[9][DIFFICULTY_HARD] = 5000;
    g.progress.best_accuracy[9][DIFFICULTY_HARD] = 9900;
    // Played as a story run on the last song of week 2, which is what lets the results clear that
    // week.
    game_start_song(&g, 9, DIFFICULTY_HARD, 1, 2, 2, 0);
    g.play.lead_in = 0.0f;
    g.play.score = 4000;
    g.play.judged = 3;
    g.play.accuracy_sum = 2.75f;  // 91.67 %
    g.play.song_time = g.play.chart.length + 2.0f;
    // The clock already stands past the end, so the generated notes would all be overdue in the
    // next update. An empty chart keeps the score and accuracy set above.
    memset(g.play.chart.notes, 0, sizeof g.play.chart.notes);
    g.play.chart.count = 0;
    game_update(&g, 0.001f);
    ASSERT_EQ(g.screen, SCREEN_RESULTS);
    EXPECT_EQ(g.progress.high_score[9][DIFFICULTY_HARD], 5000) << "a lower score keeps the record";
    EXPECT_EQ(g.progress.best_accuracy[9][DIFFICULTY_HARD], 9900);
    EXPECT_EQ(g.progress.cleared[2][DIFFICULTY_HARD], 1);
    EXPECT_EQ(g.progress.cleared[2][DIFFICULTY_NORMAL], 0);
}

TEST(CountIn, PressesAndEscapeDoNothingUntilTheSongStarts)
{
    static Game g;
    game_init(&g, 1);
    game_start_song(&g, 1, DIFFICULTY_EASY, 0, -1, 0, 0);
    ASSERT_LT(g.play.lead_in, 0.0f);
    // With ghost tapping off, a press that got through would count as a miss. Left on, judged
    // would stay 0 either way and prove nothing.
    g.progress.ghost_tapping = 0;
    game_key_down(&g, KEY_LEFT, 0);
    game_key_down(&g, KEY_ESCAPE, 0);
    EXPECT_EQ(g.held[LANE_LEFT], 0);
    EXPECT_EQ(g.play.judged, 0);
    EXPECT_EQ(g.screen, SCREEN_GAMEPLAY);
    int beats_seen = 0;
    // The value before the first frame is not counted, only the changes after it.
    int last = g.play.countdown_beat;
    while (g.play.lead_in < 0.0f) {
        game_update(&g, 1.0f / 60.0f);
        if (g.play.countdown_beat != last) {
            ++beats_seen;
            last = g.play.countdown_beat;
        }
    }
    EXPECT_EQ(beats_seen, 4) << "three count-in beats and the start";
    // The song starts from exactly 0, whatever part of the last frame was left over.
    EXPECT_EQ(g.play.song_time, 0.0f);
    game_key_down(&g, KEY_BACKSPACE, 0);
    EXPECT_EQ(g.screen, SCREEN_GAMEPLAY) << "Backspace never pauses";
    game_key_down(&g, KEY_ESCAPE, 0);
    EXPECT_EQ(g.screen, SCREEN_PAUSED);
}

// Key sequences from a screen and where they end up.
TEST(Keys, ScreensFollowTheirKeys)
{
    const struct {
        const char* name;
        int screen;
        std::vector<int32_t> keys;
        int expect_screen;
        // A pointer to member lets one table check different fields; with nullptr only the screen
        // is compared.
        int32_t Game::*field;
        int expect_value;
    } cases[] = {
        {"title confirm", SCREEN_TITLE, {KEY_SPACE}, SCREEN_MENU, nullptr, 0},
        {"menu up wraps to quit", SCREEN_MENU, {KEY_UP}, SCREEN_MENU, &Game::menu_cursor, 5},
        {"story always opens on week 1", SCREEN_MENU, {KEY_RETURN}, SCREEN_STORY, &Game::week_cursor, 0},
        {"freeplay down wraps 9 to 1", SCREEN_FREEPLAY, {KEY_UP, KEY_DOWN}, SCREEN_FREEPLAY, &Game::freeplay_song, 1},
        {"freeplay up wraps 1 to 9", SCREEN_FREEPLAY, {KEY_W}, SCREEN_FREEPLAY, &Game::freeplay_song, 9},
        {"difficulty wraps left", SCREEN_FREEPLAY, {KEY_LEFT, KEY_LEFT}, SCREEN_FREEPLAY, &Game::difficulty, 2},
        {"story week up wraps", SCREEN_STORY, {KEY_UP}, SCREEN_STORY, &Game::week_cursor, 0},
        {"story week down", SCREEN_STORY, {KEY_S, KEY_DOWN}, SCREEN_STORY, &Game::week_cursor, 0},
        {"credits back", SCREEN_CREDITS, {KEY_BACKSPACE}, SCREEN_MENU, nullptr, 0},
        {"tutorial starts the easy first song", SCREEN_TUTORIAL, {KEY_RETURN}, SCREEN_GAMEPLAY, &Game::return_screen,
         SCREEN_TUTORIAL},
        {"options down wraps", SCREEN_OPTIONS, {KEY_UP, KEY_DOWN}, SCREEN_OPTIONS, &Game::options_cursor, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        static Game g;
        game_init(&g, 1);
        game_go(&g, c.screen);
        // Set after game_go() so that it holds when the keys arrive. From 1, two steps down go to
        // 2 and then 0, and opening the story from the menu must put it back to 0.
        g.week_cursor = 1;
        if (c.screen == SCREEN_FREEPLAY) {
            g.freeplay_song = 1;
        }
        for (int32_t k : c.keys) {
            game_key_down(&g, k, 0);
            // A repeat that was acted on would change the result: a single W from song 1 would end
            // on 8 instead of 9.
            game_key_down(&g, k, 1);  // auto-repeats do nothing
        }
        EXPECT_EQ(g.screen, c.expect_screen);
        if (c.field) {
            EXPECT_EQ(g.*c.field, c.expect_value);
        }
    }
}

TEST(Keys, ResultsWaitHalfASecondThenChainTheWeek)
{
    static Game g;
    game_init(&g, 1);
    game_prepare_qa(&g, "results", 4, DIFFICULTY_HARD, 0.0f);
    // Turns the staged result into the first song of a story week, so that confirming has a next
    // song to go to.
    g.play.story = 1;
    g.play.week = 1;
    g.play.week_song = 0;
    game_key_down(&g, KEY_RETURN, 0);
    EXPECT_EQ(g.screen, SCREEN_RESULTS) << "too early";
    // Together with the loop this makes 0.0625 + 0.56 = 0.6225 s, past the half second in which
    // keys are ignored.
    game_update(&g, 0.5f / 8);
    for (int i = 0; i < 8; ++i) {
        game_update(&g, 0.07f);
    }
    game_key_down(&g, KEY_RETURN, 0);
    ASSERT_EQ(g.screen, SCREEN_GAMEPLAY);
    EXPECT_EQ(g.play.song, 5);
    EXPECT_EQ(g.play.week_song, 1);
    EXPECT_EQ(g.play.difficulty, DIFFICULTY_HARD);
    EXPECT_EQ(g.return_screen, SCREEN_STORY);
}

TEST(Staging, ResultsAndFreeplayShowTheStagedRecord)
{
    static Game g;
    game_init(&g, 1);
    game_prepare_qa(&g, "results", 3, DIFFICULTY_NORMAL, 0.0f);
    EXPECT_EQ(g.screen, SCREEN_RESULTS);
    EXPECT_NEAR(results_accuracy(&g.play), 97.38f, 0.005f);
    EXPECT_STREQ(results_rank(&g.play), "S");
    // The rank is worked out from the record at each call, so editing the record is enough to move
    // it from S to S+.
    g.play.counts[RATING_MISS] = 0;
    g.play.accuracy_sum = 228.0f;
    EXPECT_STREQ(results_rank(&g.play), "S+");
    game_prepare_qa(&g, "gameplay", 6, DIFFICULTY_NORMAL, 5.0f);
    EXPECT_EQ(g.screen, SCREEN_GAMEPLAY);
    // Staging may overshoot the requested time by less than 0.01 s, with autoplay on and no note
    // missed on the way.
    EXPECT_GE(g.play.song_time, 5.0f);
    EXPECT_LT(g.play.song_time, 5.01f);
    EXPECT_EQ(g.autoplay, 1);
    EXPECT_EQ(g.play.counts[RATING_MISS], 0);
    game_prepare_qa(&g, "no such screen", 6, DIFFICULTY_NORMAL, 5.0f);
    EXPECT_EQ(g.screen, SCREEN_GAMEPLAY) << "an unknown name stages nothing";
}

}  // namespace

// The opponent sings each of its notes when the song reaches it, in its lane,
// and never before.
TEST(Judging, TheOpponentSingsEachNoteOnTime)
{
    Game& g = playing({{1.0f, 0.0f, LANE_RIGHT, PERFORMER_OPPONENT}, {2.0f, 0.0f, LANE_DOWN, PERFORMER_OPPONENT}});
    // A lane that neither note uses, so each change below must come from a sung note.
    g.play.last_opponent_lane = LANE_LEFT;
    for (int i = 0; i < 10; ++i)
        game_update(&g, 0.05f);
    EXPECT_EQ(g.play.chart.notes[0].state, NOTE_PENDING);
    // The first loop stops at 0.5 s, this one at about 1.1 s and the last at about 2.1 s, so each
    // check falls between two notes or after both.
    for (int i = 0; i < 12; ++i)
        game_update(&g, 0.05f);
    EXPECT_EQ(g.play.chart.notes[0].state, NOTE_SUNG);
    EXPECT_EQ(g.play.chart.notes[1].state, NOTE_PENDING);
    EXPECT_EQ(g.play.last_opponent_lane, LANE_RIGHT);
    for (int i = 0; i < 20; ++i)
        game_update(&g, 0.05f);
    EXPECT_EQ(g.play.chart.notes[1].state, NOTE_SUNG);
    EXPECT_EQ(g.play.last_opponent_lane, LANE_DOWN);
}
