// The built-in self-tests of tevak7: the script, parser, wrapper, playback,
// progress file, menus, music and cast, then the gamepad bridge with synthetic events.
#include "selftest.h"

#include "audio.h"
#include "game.h"
#include "progress.h"
#include "script.h"
#include "t2pad.h"

#include <SDL.h>
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace {

// Tests the game in two separate runs, one for script, playback, saves, menus and audio, and one
// for the gamepad. Each run owns a Checks that is handed down to its helpers; a failure is printed
// and counted but stops nothing, and the run returns 1 if there was any. The script walk gathers a
// ScriptTally beat by beat and judges the totals at the end. The playback and menu tests drive
// Game objects through the ordinary entry points after resetting them. The gamepad run passes
// made-up controller events to the bridge and picks up the resulting keys from the SDL event
// queue.
struct Checks {
    int count;
    int failed;
};

// The message is formatted only on failure, but callers evaluate its arguments either way, so
// these must be valid even when the check passes. Text beyond 255 characters is cut off by
// vsnprintf.
void check(Checks* c, bool ok, const char* fmt, ...)
{
    c->count++;
    if (ok) {
        return;
    }
    c->failed++;
    char message[256];
    va_list args;
    va_start(args, fmt);
    vsnprintf(message, sizeof message, fmt, args);
    va_end(args);
    fprintf(stderr, "FAIL: %s\n", message);
}

// With a null output text_wrap only measures, giving the row count, or -1 if the text does not
// fit. Empty text needs 0 rows and passes, which is why callers check for emptiness separately.
bool fits_box(const char* text, int rows)
{
    return text && text_wrap(text, nullptr, rows) >= 0;
}

// What the walk over the whole script collects for the closing checks.
struct ScriptTally {
    int spoken;
    int beats;
    int choices;
    bool speaks[CHARACTER_COUNT];
    bool background_used[BACKGROUND_COUNT];
    bool emotion_used[EMOTION_COUNT];
    // Indexed directly by music id, so ids 1 to 9 need ten cells. The effect array below has
    // twelve for ids 1 to 11.
    bool music_used[10];
    bool effect_used[12];
    // Indexed from 0, one lower than the ending number stored in a beat.
    int ending_lines[ENDING_COUNT];
};

// Everything after the slot checks of a choice beat.
void check_choice(Checks* c, const ChoiceDef* ch, ScriptTally* t)
{
    check(c, ch->prompt && strlen(ch->prompt) > 12, "choice has a prompt");
    check(c, fits_box(ch->prompt, BOX_ROWS), "prompt fits the box");
    check(c, ch->option_count >= 2 && ch->option_count <= 3, "choice offers two or three options");
    // The extra limit of 3 is needed because a failed count check does not return; a bad
    // option_count would otherwise carry the loop past the options.
    for (int i = 0; i < ch->option_count && i < 3; ++i) {
        const ChoiceOption& o = ch->options[i];
        check(c, o.label && o.label[0], "option has a label");
        check(c, o.label && strlen(o.label) <= LABEL_COLUMNS, "option label fits its row");
        check(c, o.reply && o.reply[0], "option has a reply line");
        check(c, fits_box(o.reply, BOX_ROWS), "reply fits the box");
        // The upper limit is 7 because character 8, SOMETHING, has no bond to move, although it
        // may speak.
        check(c, o.bond_character >= 1 && o.bond_character <= 7, "option moves a real bond");
        check(c, o.bond_delta >= 1 && o.bond_delta <= 3, "option bond delta is sane");
        check(c, o.reply_speaker <= 9, "reply speaker is in range");
        if (o.reply_speaker <= 9) {
            t->speaks[o.reply_speaker] = true;
        }
    }
}

void check_stage(Checks* c, const Beat& b, ScriptTally* t)
{
    Stage s;
    bool parsed = stage_parse(b.text, &s) == 1;
    check(c, parsed, "stage direction parses");
    // After a failed parse the local Stage may hold nothing usable, since it was never
    // initialised, so the remaining checks are skipped.
    if (!parsed) {
        return;
    }
    check(c, s.count >= 1 && s.count <= 5, "stage direction has a bounded cast");
    check(c, s.background <= 9, "stage background is in range");
    if (s.background <= 9) {
        t->background_used[s.background] = true;
    }
    for (int i = 0; i < s.count; ++i) {
        // Five slots, 0 to 4, match the largest cast of five, because the parser refuses two
        // actors in one slot.
        check(c, s.actors[i].slot <= 4, "actor slot is in range");
        check(c, s.actors[i].character >= 1 && s.actors[i].character <= 8, "actor is a real character");
        check(c, s.actors[i].emotion <= 7, "actor emotion is in range");
        if (s.actors[i].emotion < EMOTION_COUNT) {
            t->emotion_used[s.actors[i].emotion] = true;
        }
    }
}

void check_spoken(Checks* c, const Beat& b, int episode, int scene, ScriptTally* t)
{
    check(c, b.text && b.text[0], "spoken beat has text");
    // The numbers are printed from 1, and %.48s quotes only the start of a long line. The fallback
    // to an empty string is needed because the arguments are evaluated even when the check passes,
    // and a null must not reach %s.
    check(c, fits_box(b.text, BOX_ROWS), "line fits the box: ep%d sc%d \"%.48s\"", episode + 1, scene + 1,
          b.text ? b.text : "");
    // Narration skips this block: it has no speaking character to check, and its emotion does not
    // count towards the emotions used.
    if (b.kind == BEAT_LINE) {
        check(c, b.speaker >= 1 && b.speaker <= 8, "line has a speaking character");
        check(c, b.emotion <= 7, "line emotion is in range");
        if (b.speaker < CHARACTER_COUNT) {
            t->speaks[b.speaker] = true;
        }
        if (b.emotion < EMOTION_COUNT) {
            t->emotion_used[b.emotion] = true;
        }
    }
    t->spoken++;
}

// One beat; `slots_seen` collects the choice slots asked so far in the episode.
void check_beat(Checks* c, const Beat& b, int episode, int scene, int slots_seen[3], ScriptTally* t)
{
    check(c, b.kind <= 6, "beat kind is in range");
    check(c, b.cond_slot <= 3, "conditional slot is in range");
    check(c, b.cond_ending <= 3, "conditional ending is in range");
    // The stored slot is one higher than the real one, with 0 for no condition: a value of 2 looks
    // at slots_seen[1]. Because that array fills up in script order, a count above 0 proves the
    // choice came earlier in the episode.
    if (b.cond_slot >= 1 && b.cond_slot <= 3) {
        check(c, slots_seen[b.cond_slot - 1] > 0, "conditional beat follows the choice it depends on");
    }
    if (b.cond_ending != 0) {
        check(c, episode == EPISODE_COUNT - 1, "ending branches only appear in the finale");
        // Staging beats of an ending are left out, so the tally measures written text and not
        // music or effects.
        if (b.cond_ending <= 3 && (b.kind == BEAT_LINE || b.kind == BEAT_NARRATION)) {
            t->ending_lines[b.cond_ending - 1]++;
        }
    }
    switch (b.kind) {
    case BEAT_LINE:
    case BEAT_NARRATION: check_spoken(c, b, episode, scene, t); break;
    case BEAT_STAGE: check_stage(c, b, t); break;
    case BEAT_MUSIC:
        check(c, b.arg >= 1 && b.arg <= 9, "music id is in range");
        // Repeats the upper limit as a guard for the array write, since the failed check above
        // does not stop the function.
        if (b.arg <= 9) {
            t->music_used[b.arg] = true;
        }
        break;
    case BEAT_EFFECT:
        check(c, b.arg >= 1 && b.arg <= 11, "effect id is in range");
        if (b.arg <= 11) {
            t->effect_used[b.arg] = true;
        }
        break;
    case BEAT_CARD: check(c, b.text && strchr(b.text, '|'), "title card carries a number and a name"); break;
    case BEAT_CHOICE:
        check(c, b.choice != nullptr, "choice beat points at a choice");
        if (b.choice) {
            // Worked out once because it guards two uses of the slot as an index: the test for an
            // earlier use and the count below.
            const bool slot_ok = b.choice->slot <= 2;
            check(c, slot_ok, "choice slot is in range");
            // A slot out of range is no slot of the episode, so it is not used once either.
            check(c, slot_ok && slots_seen[b.choice->slot] == 0, "each choice slot is used once per episode");
            if (slot_ok) {
                slots_seen[b.choice->slot]++;
            }
            t->choices++;
            check_choice(c, b.choice, t);
        }
        break;
    // A kind outside the known range was already counted as a failure at the top of the function.
    default: break;
    }
}

void validate_script(Checks* c)
{
    ScriptTally t;
    memset(&t, 0, sizeof t);
    for (int e = 0; e < EPISODE_COUNT; ++e) {
        const EpisodeDef* ep = episode_def(e);
        check(c, ep->title && ep->title[0], "episode has a title");
        check(c, ep->synopsis && strlen(ep->synopsis) > 60, "episode has a real synopsis");
        check(c, ep->scene_count >= 4 && ep->scene_count <= 16, "episode has a bounded scene count");
        // Starts afresh for each episode, so a conditional beat cannot lean on a choice asked in
        // an earlier one.
        int slots_seen[3] = {0, 0, 0};
        int spoken_before = t.spoken;
        for (int s = 0; s < ep->scene_count; ++s) {
            const SceneDef& scene = ep->scenes[s];
            check(c, scene.title && scene.title[0], "scene has a title");
            check(c, scene.beat_count > 0, "scene has beats");
            for (int b = 0; b < scene.beat_count; ++b) {
                check_beat(c, scene.beats[b], e, s, slots_seen, &t);
                t.beats++;
            }
        }
        for (int slot = 0; slot < 3; ++slot) {
            check(c, slots_seen[slot] == 1, "episode asks every one of its choice slots");
        }
        // The tally runs on through the whole series, so the difference gives this episode's
        // share. Episode four, for instance, adds 13 + 17 + 12 + 19 + 11 = 72 spoken beats, where
        // 40 is the least allowed.
        check(c, t.spoken - spoken_before > 39, "episode is a full length script rather than a stub");
    }
    // Five episodes with three slots each give 15.
    check(c, t.choices == 15, "miniseries has fifteen choices");
    check(c, t.spoken > 299, "miniseries carries a full script");
    // Each beat raises one total by 1 and the spoken total by at most 1, so the two are equal only
    // if no beat is staging.
    check(c, t.spoken < t.beats, "script has staging beats as well as lines");
    for (int ch = 1; ch <= 8; ++ch) {
        check(c, t.speaks[ch], "%s speaks at least once", character_def(ch)->name);
    }
    for (int bg = 0; bg < BACKGROUND_COUNT; ++bg) {
        check(c, t.background_used[bg], "background %s is used", background_name(bg));
    }
    for (int em = 0; em < EMOTION_COUNT; ++em) {
        check(c, t.emotion_used[em], "emotion %s is used", emotion_name(em));
    }
    // Tracks 1 and 2 are not demanded of the script; the audio test still covers them.
    for (int track = 3; track <= 9; ++track) {
        check(c, t.music_used[track], "story music track %d is used", track);
    }
    for (int fx = 1; fx <= 11; ++fx) {
        check(c, t.effect_used[fx], "effect %d is used", fx);
    }
    for (int e = 0; e < ENDING_COUNT; ++e) {
        check(c, t.ending_lines[e] > 5, "ending %d has scripted lines", e);
    }
    for (int e = 0; e < ENDING_COUNT; ++e) {
        const EndingDef* end = ending_def(e);
        check(c, end->title && end->title[0] && end->summary && strlen(end->summary) > 80,
              "ending has a title and a written summary");
    }
}

void test_stage_parser(Checks* c)
{
    Stage s;
    memset(&s, 0, sizeof s);
    int ok = stage_parse("kitchen: maren@L(smug), hero@R", &s);
    check(c, ok == 1, "well formed stage direction parses");
    check(c, s.background == 3, "background name resolves");
    check(c, s.count == 2, "cast count is right");
    check(c, s.actors[0].character == 6 && s.actors[0].slot == 1, "first actor resolves");
    check(c, s.actors[0].emotion == 5, "actor emotion resolves");
    // Facing is 1 for right and -1 for left, so the actor at L and the actor at R look towards
    // each other.
    check(c, s.actors[0].facing == 1 && s.actors[1].facing == -1, "actors face inward by default");
    ok = stage_parse("black: something@C<", &s);
    check(c, ok == 1 && s.actors[0].facing == -1, "explicit facing overrides the default");
    ok = stage_parse("whitespace: tevak@L2, tamsin@L, hero@C, idony@R, fenwick@R2", &s);
    check(c, ok == 1 && s.count == 5, "a full five slot stage parses");
    // Each text breaks one rule of the stage grammar and is otherwise well formed, so a failure
    // points to the rule that was not enforced.
    const struct {
        const char* text;
        const char* message;
    } rejects[] = {
        {"kitchen maren@L", "missing colon is rejected"},
        {"nowhere: maren@L", "unknown background is rejected"},
        {"kitchen: nobody@L", "unknown character is rejected"},
        {"kitchen: maren@Q", "unknown slot is rejected"},
        {"kitchen: maren@L(giddy)", "unknown emotion is rejected"},
        {"kitchen: maren@L, hero@L", "duplicate slots are rejected"},
        {"kitchen: maren", "missing slot marker is rejected"},
        {"kitchen:", "an empty cast is rejected"},
    };
    for (const auto& r : rejects) {
        // The message goes through "%s" because the third parameter of check is a format string.
        check(c, stage_parse(r.text, &s) == 0, "%s", r.message);
    }
}

void test_wrapping(Checks* c)
{
    const char* sentence = "the quick brown fox jumps over the lazy dog and then keeps going for a while longer";
    char rows[BOX_ROWS][WRAP_ROW_SIZE];
    check(c, text_wrap("", rows, 3) == 0, "empty text wraps to no rows");
    check(c, text_wrap("...", rows, 3) == 1 && strcmp(rows[0], "...") == 0, "a single token wraps to one row");
    check(c, text_wrap("one two three", rows, 3) == 1 && strcmp(rows[0], "one two three") == 0,
          "short text stays on one row");
    // The count is kept for the last check, which demands the same result when measuring without
    // output.
    int n = text_wrap(sentence, rows, 3);
    check(c, n == 2, "long text wraps onto the rows it needs");
    for (int i = 0; i < n && i < BOX_ROWS; ++i) {
        check(c, strlen(rows[i]) <= WRAP_COLUMNS, "wrapped rows respect the column limit");
    }
    // Sixty letters and a terminator. A word this long has to exceed the column limit, which also
    // means the 83-character sentence above cannot fit on one row.
    char word[61];
    memset(word, 'a', 60);
    word[60] = 0;
    check(c, text_wrap(word, rows, 3) == -1, "an unbreakable word is reported");
    check(c, text_wrap(sentence, rows, 1) == -1, "text that will not fit the row budget is reported");
    check(c, text_wrap(sentence, nullptr, 3) == n, "measuring without output matches wrapping with it");
}

// The policy decides which options autoplay picks: 0 takes the first one, 1 leans towards Maren
// and Zuruve, 2 towards the Faraway cast.
void fresh_game(Game* g, int autoplay, int policy)
{
    game_init(g, 1);
    g->autoplay = autoplay;
    g->autoplay_policy = policy;
}

// Plays one episode from its first scene until the recap or the frame limit.
bool play_episode(Game* g, int episode)
{
    playback_start(g, episode, 0);
    // The limit of 200000 frames at 60 per second is about 55 minutes of play, far beyond the
    // longest listed episode, so a stalled playback ends as a failure and not as a hang.
    for (int frame = 0; frame < 200000 && g->screen == SCREEN_PLAY; ++frame) {
        game_update(g, 1.0f / 60.0f);
    }
    return g->screen == SCREEN_RECAP;
}

void test_autoplay_runs(Checks* c, Game* g)
{
    fresh_game(g, 1, 2);
    // The game is reset before this loop and not inside it, because bonds must build up over all
    // five episodes before the finale settles the ending.
    for (int e = 0; e < EPISODE_COUNT; ++e) {
        check(c, play_episode(g, e), "autoplay reaches the end of the episode");
        check(c, g->progress.watched[e] == 1, "finishing an episode marks it watched");
        check(c, g->play.lines > 39, "episode plays a full script");
        check(c, g->play.scene == episode_def(e)->scene_count - 1, "playback runs through every scene of the episode");
        for (int slot = 0; slot < CHOICE_SLOTS; ++slot) {
            // A stored 0 means unanswered, so an answer has to be recorded as a nonzero value.
            check(c, g->progress.choice[e][slot] != 0, "every choice in the episode was answered");
        }
    }
    check(c, bond_total_home(&g->progress) > 0, "the Faraway cast gains bond on a home run");
    check(c, g->play.ending == 1, "leaning entirely toward the Faraway cast lands on THE PICNIC");
    check(c, g->progress.ending_found[1] == 1, "the reached ending is recorded");

    fresh_game(g, 1, 1);
    for (int e = 0; e < EPISODE_COUNT; ++e) {
        play_episode(g, e);
    }
    check(c, g->play.ending == 0, "leaning entirely toward Maren and Zuruve lands on THE FLASK");
    check(c, bond_total_home(&g->progress) < bond_total_away(&g->progress), "away bonds dominate that run");

    fresh_game(g, 1, 0);
    for (int e = 0; e < EPISODE_COUNT; ++e) {
        play_episode(g, e);
    }
    check(c, g->play.ending >= 0 && g->play.ending <= 2, "a run that always takes the first option still resolves an ending");
}

void test_determinism(Checks* c)
{
    static Game a;
    static Game b;
    fresh_game(&a, 1, 1);
    fresh_game(&b, 1, 1);
    for (int e = 0; e < EPISODE_COUNT; ++e) {
        // The two games take turns, so state that leaked from one into the other could show up as
        // a difference.
        play_episode(&a, e);
        play_episode(&b, e);
    }
    check(c, a.play.presentations == b.play.presentations, "playback is deterministic");
    check(c, memcmp(a.progress.bond, b.progress.bond, sizeof a.progress.bond) == 0, "bond totals are deterministic");
}

void test_seek_rewind_skip(Checks* c, Game* g)
{
    fresh_game(g, 0, 0);
    for (int e = 0; e < EPISODE_COUNT; ++e) {
        for (int s = 0; s < episode_def(e)->scene_count; ++s) {
            // Aims at the middle of the scene so that earlier beats have to be taken into account;
            // a 19-beat scene gives beat 9.
            int half = scene_def(e, s)->beat_count / 2;
            playback_seek(g, e, s, half);
            const Playback& p = g->play;
            check(c, p.episode == e && p.scene >= s, "seek lands in the requested scene");
            // If the seek ended in a later scene, its beat number counts from that scene's start
            // and cannot be compared with half.
            check(c, p.scene > s || p.beat >= half, "seek stops at or after the requested beat");
            check(c, p.stage.count >= 1, "seek leaves a populated stage");
            check(c, p.background <= 9, "seek leaves a valid background");
        }
    }

    fresh_game(g, 0, 0);
    playback_start(g, 2, 2);
    for (int i = 0; i < 12; ++i) {
        playback_advance(g);
    }
    int scene = g->play.scene;
    int beat = g->play.beat;
    playback_rewind(g);
    check(c, g->play.scene == scene && g->play.beat < beat, "rewind moves the cursor back");
    check(c, g->play.episode == 2, "rewind stays inside the episode");
    // Forty rewinds are far more than the twelve advances made above, so the cursor is pushed
    // against the start.
    for (int i = 0; i < 40; ++i) {
        playback_rewind(g);
    }
    check(c, g->play.scene >= 0 && g->play.beat >= 0, "rewind clamps at the start");

    fresh_game(g, 0, 0);
    playback_start(g, 4, 0);
    // Twenty skips exceed the sixteen scenes an episode may have, so the skipping runs off the
    // end; that is why the recap screen is accepted too.
    for (int i = 0; i < 20; ++i) {
        game_key_down(g, SDLK_TAB, 0);
    }
    check(c, g->screen == SCREEN_PLAY || g->screen == SCREEN_RECAP, "scene skip stays on a valid screen");
    check(c, g->play.episode == 4, "scene skip stays inside the episode");
}

void test_progress_file(Checks* c)
{
    // A relative path, so the file is created in the current directory and removed at the end of
    // the test.
    const char* path = "tevak7_selftest_save.tmp.t7s";
    Progress p;
    save_defaults(&p);
    p.watched[0] = 1;
    p.watched[3] = 1;
    p.seen[1][2] = 1;
    p.choice[2][1] = 3;
    p.bond[2] = 5;
    // A negative bond makes sure the sign survives the round trip.
    p.bond[6] = -2;
    p.ending_found[1] = 1;
    p.last_ending = 2;
    p.text_speed = 2;
    p.auto_advance = 1;
    p.letterbox = 1;
    p.volume = 4;
    check(c, save_write_path(&p, path) == 1, "save writes");
    Progress back;
    save_defaults(&back);
    check(c, save_read_path(&back, path) == 1, "save reads back");
    // Compares the raw memory of both structs, padding included, so a field that was not saved, or
    // not filled by save_defaults, can show up here.
    check(c, memcmp(&p, &back, sizeof p) == 0, "save round trips byte for byte");
    // "rb+" allows overwriting without emptying the file, so exactly one byte changes and the
    // length stays the same.
    FILE* f = fopen(path, "rb+");
    if (f) {
        fseek(f, 8, SEEK_SET);
        fputc(255, f);
        fclose(f);
    }
    save_defaults(&back);
    // Testing f first makes a file that could not be reopened count as a failure, since nothing
    // was corrupted then.
    check(c, f && save_read_path(&back, path) == 0, "a corrupted save is rejected");
    check(c, save_read_path(&back, "tevak7_no_such_file.t7s") == 0, "a missing save is rejected");
    remove(path);
}

void press(Game* g, int32_t key, int times)
{
    for (int i = 0; i < times; ++i) {
        game_key_down(g, key, 0);
    }
}

void test_menus(Checks* c, Game* g)
{
    fresh_game(g, 0, 0);
    // Forty presses go well past the five entries, so the check holds whether the cursor wraps or
    // stops at the end.
    press(g, SDLK_DOWN, 40);
    check(c, g->screen == SCREEN_MENU && g->menu_cursor >= 0 && g->menu_cursor <= 4, "title menu index stays in range");
    game_go(g, SCREEN_OPTIONS, -1);
    press(g, SDLK_UP, 40);
    check(c, g->options_cursor >= 0 && g->options_cursor <= 5, "options index stays in range");
    // The cursor is set directly to the row under test: 3 is volume, 0 text speed and 4 reset.
    g->options_cursor = 3;
    press(g, SDLK_LEFT, 30);
    check(c, g->progress.volume == 0, "volume clamps at zero");
    press(g, SDLK_RIGHT, 30);
    check(c, g->progress.volume == 10, "volume clamps at ten");
    g->options_cursor = 0;
    bool speeds[4] = {};
    for (int i = 0; i < 3; ++i) {
        // Recorded before and after each press, so three presses show four settings wherever the
        // cycle starts: from 1 it would see 1, 2, 3 and 0. The mask keeps the index inside the
        // array.
        speeds[g->progress.text_speed & 3] = true;
        press(g, SDLK_RIGHT, 1);
        speeds[g->progress.text_speed & 3] = true;
    }
    check(c, speeds[0] && speeds[1] && speeds[2] && speeds[3], "text speed cycles through all four settings");
    g->progress.watched[2] = 1;
    g->progress.bond[3] = 7;
    g->progress.volume = 6;
    g->options_cursor = 4;
    press(g, SDLK_RETURN, 1);
    check(c, g->progress.watched[2] == 0 && g->progress.bond[3] == 0, "reset clears progress");
    check(c, g->progress.volume == 6, "reset keeps the player's settings");
}

void test_audio(Checks* c)
{
    for (int track = 1; track <= 9; ++track) {
        double energy = 0.0;
        double peak = 0.0;
        // Covers 4000 / 48000, about 0.083 seconds. The energy is a plain sum of squares, so its
        // limit of 0.01 is tiny and catches only a track that is practically silent there.
        for (int i = 0; i < 4000; ++i) {
            double v = audio_sample_for_test(track, 0.37 + i / 48000.0);
            energy += v * v;
            peak = fmax(peak, fabs(v));
        }
        check(c, energy > 0.01, "music track %d makes sound", track);
        check(c, peak < 1.6, "music track %d stays inside headroom", track);
    }
    check(c, audio_sample_for_test(0, 1.0) == 0.0f, "silence is silent");
    check(c, audio_sample_for_test(10, 1.0) == 0.0f, "an out of range track is silent");
    check(c, audio_sample_for_test(7, -1.0) == 0.0f, "negative time is silent");
}

void test_characters(Checks* c)
{
    for (int ch = 1; ch <= 8; ++ch) {
        const CharacterDef* d = character_def(ch);
        check(c, d->blip_pitch > 40.0f && d->blip_pitch < 800.0f && d->blip_wave <= 3, "%s has a blip voice", d->name);
        bool coloured = d->colour[0] || d->colour[1] || d->colour[2];
        check(c, d->bio && strlen(d->bio) >= 81 && coloured, "%s has a bio and a colour", d->name);
    }
}

// The key of the last key-down waiting in the queue (0 none); the queue is emptied.
int32_t last_key_down()
{
    int32_t key = 0;
    SDL_Event ev;
    // SDL_GETEVENT removes one event per call, and the type range leaves events other than key
    // events in the queue.
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYUP) == 1) {
        if (ev.type == SDL_KEYDOWN) {
            key = ev.key.keysym.sym;
        }
    }
    return key;
}

// Hands the queued key events to the game as the frame loop would.
void deliver(Game* g)
{
    SDL_Event ev;
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYUP) == 1) {
        if (ev.type == SDL_KEYDOWN) {
            game_key_down(g, ev.key.keysym.sym, ev.key.repeat);
        } else {
            game_key_up(g, ev.key.keysym.sym);
        }
    }
}

void pad_button(T2Pad* pad, int button, bool down)
{
    SDL_Event ev;
    // Zeroing first gives the fields that are not set here, such as the controller id, a defined
    // value.
    memset(&ev, 0, sizeof ev);
    ev.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    ev.cbutton.button = (Uint8)button;
    ev.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    t2pad_handle(pad, &ev);
}

void pad_tap(T2Pad* pad, int button)
{
    pad_button(pad, button, true);
    pad_button(pad, button, false);
}

}  // namespace

int game_selftest()
{
    Checks c = {0, 0};
    // Static storage keeps the large game state off the stack. The tests share this one object, so
    // those that use it begin by resetting it through fresh_game.
    static Game g;
    validate_script(&c);
    test_stage_parser(&c);
    test_wrapping(&c);
    test_autoplay_runs(&c, &g);
    test_determinism(&c);
    test_seek_rewind_skip(&c, &g);
    test_progress_file(&c);
    test_menus(&c, &g);
    test_audio(&c);
    test_characters(&c);
    printf("TEVAK 7 selftest: %d checks, %d failed\n", c.count, c.failed);
    printf("script: %d episodes, %d beats, %d spoken lines\n", EPISODE_COUNT, script_total_beats(),
           script_total_lines());
    return c.failed > 0 ? 1 : 0;
}

int pad_selftest()
{
    Checks c = {0, 0};
    static Game g;
    game_init(&g, 1);
    T2PadMap menu;
    T2PadMap play;
    pad_maps_build(&menu, &play);
    T2Pad pad;
    memset(&pad, 0, sizeof pad);
    pad.map = &play;
    // Empties the queue, so that leftover events cannot be mistaken for keys sent by the pad.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    const struct {
        int button;
        int32_t key;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, SDLK_RETURN},    {SDL_CONTROLLER_BUTTON_B, SDLK_ESCAPE},
        {SDL_CONTROLLER_BUTTON_X, SDLK_BACKSPACE}, {SDL_CONTROLLER_BUTTON_Y, SDLK_TAB},
        {SDL_CONTROLLER_BUTTON_START, SDLK_ESCAPE},
    };
    for (const auto& b : buttons) {
        pad_tap(&pad, b.button);
        // The tap queues a key-down and a key-up; reading the key also drains both, so the next
        // button starts with an empty queue.
        check(&c, last_key_down() == b.key, "pad button sends its watching key");
    }

    pad_button(&pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    deliver(&g);
    check(&c, g.fast_forward == 1, "RB held fast-forwards");
    pad_button(&pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    deliver(&g);
    check(&c, g.fast_forward == 0, "releasing RB stops fast-forward");

    SDL_Event axis;
    memset(&axis, 0, sizeof axis);
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // Close to the axis maximum of 32767, so the trigger counts as fully pulled.
    axis.caxis.value = 32000;
    t2pad_handle(&pad, &axis);
    deliver(&g);
    check(&c, g.fast_forward == 1, "RT held fast-forwards");
    // No event reports the trigger going back, so the bridge itself must queue the key-up for what
    // is still held.
    t2pad_release_all(&pad);
    deliver(&g);
    check(&c, g.fast_forward == 0, "focus loss (release_all) stops fast-forward");

    t2pad_set_map(&pad, &menu);
    game_go(&g, SCREEN_EPISODES, -1);
    g.episode_cursor = 0;
    pad_tap(&pad, SDL_CONTROLLER_BUTTON_A);
    deliver(&g);
    check(&c, g.screen == SCREEN_PLAY, "pad A starts an episode");
    // The map is switched by hand after each change of screen, because Start has to be read with
    // the play map and A and B with the menu map.
    t2pad_set_map(&pad, &play);
    pad_tap(&pad, SDL_CONTROLLER_BUTTON_START);
    deliver(&g);
    check(&c, g.screen == SCREEN_PAUSE, "pad Start pauses an episode");
    t2pad_set_map(&pad, &menu);
    pad_tap(&pad, SDL_CONTROLLER_BUTTON_B);
    deliver(&g);
    check(&c, g.screen == SCREEN_PLAY, "pad B resumes");

    game_go(&g, SCREEN_TITLE, -1);
    // The menu map is still active from the resume step. This comes last because it ends with the
    // game no longer running.
    pad_tap(&pad, SDL_CONTROLLER_BUTTON_B);
    deliver(&g);
    check(&c, g.running == 0, "Esc or B on the title quits back to TEVAK 2");

    printf("TEVAK 7 pad selftest: %d checks, %d failed\n", c.count, c.failed);
    return c.failed > 0 ? 1 : 0;
}
