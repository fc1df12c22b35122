// The playback engine: walks an episode's beats, shows lines, sets the stage,
// plays effects and music, asks choices and settles the ending.
#include "audio.h"
#include "game.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {

// Letters per second, indexed by Progress::text_speed, so the order must match SPEED_SLOW to
// SPEED_INSTANT.
const float SPEEDS[4] = {26.0f, 46.0f, 78.0f, 100000.0f};

struct EffectRow {
    int sound;   // -1 none
    float hold;  // seconds the script waits
};

// Indexed by effect number. Rows 5 and 6 hold for 0.75 seconds, the time playback_frame takes for
// a full fade. Effect 11 returns from apply_effect before its row is read.
const EffectRow EFFECT_ROWS[12] = {
    {-1, 0.0f}, {3, 0.55f}, {3, 0.55f}, {8, 0.25f}, {9, 0.35f}, {-1, 0.75f},
    {-1, 0.75f}, {4, 0.45f}, {5, 0.7f}, {6, 0.55f}, {7, 0.4f}, {-1, 0.0f},
};

// Speakers take the first free slot in this order.
const uint8_t SLOT_ORDER[STAGE_SLOTS] = {2, 1, 3, 0, 4};

bool is_away(int character)
{
    return character == 6 || character == 7;
}

int clamp_int(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

float approach(float value, float target, float step)
{
    // Stops exactly on the target instead of stepping past it, so a fade cannot oscillate around
    // its end value.
    if (value < target) {
        return value + step > target ? target : value + step;
    }
    return value - step < target ? target : value - step;
}

float decay(float value, float step)
{
    return value - step < 0.0f ? 0.0f : value - step;
}

void mark_seen(Game* g, int episode, int scene)
{
    // Scenes past SCENES_TRACKED still play but leave no mark. The episode is not checked here, so
    // callers pass one that is already in range.
    if (scene >= 0 && scene < SCENES_TRACKED) {
        g->progress.seen[episode][scene] = 1;
    }
}

bool instant_text(const Game* g)
{
    return g->autoplay || g->progress.text_speed >= SPEED_INSTANT;
}

void clear_line(Playback* p)
{
    p->text = nullptr;
    p->length = 0;
    p->shown = 0;
}

// Start and seek share everything up to the screen switch.
void begin_scene(Game* g, int episode, int scene)
{
    // The clamps come first because the episode indexes the tables below. An episode without
    // scenes yields scene 0.
    episode = clamp_int(episode, 0, EPISODE_COUNT - 1);
    int count = episode_def(episode)->scene_count;
    scene = clamp_int(scene, 0, count > 0 ? count - 1 : 0);
    Playback* p = &g->play;
    // Wipes the stage, timers, pending choice and line in one go. Anything that must outlive a
    // scene change started this way belongs in Progress, not Playback.
    memset(p, 0, sizeof *p);
    p->episode = episode;
    p->scene = scene;
    // Zero is a valid ending and a valid actor index, so "none" needs -1 after the wipe.
    p->ending = -1;
    p->speaking_actor = -1;
    // Restores the ending settled earlier, so beats with an ending condition work when a scene is
    // entered directly. A stored 3 becomes ending 2.
    if (g->progress.last_ending != 0) {
        p->ending = g->progress.last_ending - 1;
    }
    g->progress.started[episode] = 1;
    mark_seen(g, episode, scene);
    g->screen = SCREEN_PLAY;
    g->screen_time = 0.0f;
}

void set_stage(Playback* p, const Stage& stage, bool settled)
{
    // The old cast is copied before the stage is overwritten, because the loop below compares the
    // two to find who was already there.
    Stage old = p->stage;
    p->background = stage.background;
    p->stage = stage;
    for (int i = 0; i < STAGE_SLOTS; ++i) {
        p->talk[i] = 0.0f;
        p->presence[i] = 0.0f;
        // Zero stamps make actors who have not spoken since this stage was set the first to be
        // replaced by seat_speaker.
        p->stamp[i] = 0;
    }
    for (int i = 0; i < stage.count; ++i) {
        if (settled) {
            p->presence[i] = 1.0f;
            continue;
        }
        // Only newcomers slide in.
        for (int j = 0; j < old.count; ++j) {
            if (old.actors[j].character == stage.actors[i].character) {
                p->presence[i] = 1.0f;
            }
        }
    }
    p->speaking_actor = -1;
}

void show_card(Playback* p, const char* text)
{
    // Text before the bar becomes the kicker and the rest the title: "ONE|TWO" gives "ONE" and
    // "TWO". Without a bar it is all kicker and the title is empty.
    const char* bar = text ? strchr(text, '|') : nullptr;
    if (!text) {
        text = "";
    }
    if (bar) {
        snprintf(p->card_kicker, sizeof p->card_kicker, "%.*s", (int)(bar - text), text);
        snprintf(p->card_title, sizeof p->card_title, "%s", bar + 1);
    } else {
        snprintf(p->card_kicker, sizeof p->card_kicker, "%s", text);
        p->card_title[0] = 0;
    }
    // The beat index still points at the card. card_up tells playback_frame and playback_advance
    // to step past it when the hold ends, unlike an effect, whose beat is passed before its hold
    // starts.
    p->card_up = 1;
    p->card_time = 0.0f;
    p->hold = 2.8f;
    clear_line(p);
    p->presentations++;
}

// Puts a speaker on stage: the actor already there, a free slot, or the one who spoke least recently.
void seat_speaker(Playback* p, int speaker, int emotion)
{
    Stage& s = p->stage;
    for (int i = 0; i < s.count; ++i) {
        if (s.actors[i].character == speaker) {
            s.actors[i].emotion = (uint8_t)emotion;
            p->stamp[i] = p->presentations;
            p->speaking_actor = i;
            return;
        }
    }
    if (s.count < STAGE_SLOTS) {
        bool used[STAGE_SLOTS] = {};
        for (int i = 0; i < s.count; ++i) {
            // A slot number outside the stage is counted as the last slot, which keeps the index
            // inside the array.
            used[s.actors[i].slot < STAGE_SLOTS ? s.actors[i].slot : STAGE_SLOTS - 1] = true;
        }
        uint8_t slot = SLOT_ORDER[0];
        for (uint8_t candidate : SLOT_ORDER) {
            if (!used[candidate]) {
                slot = candidate;
                break;
            }
        }
        int i = s.count++;
        // Slots 0 to 2 get facing 1 and the others -1. With slots 2 and 1 taken, a new speaker
        // lands in slot 3 facing -1.
        s.actors[i] = StageActor{(uint8_t)speaker, slot, (uint8_t)emotion, (int8_t)(slot <= 2 ? 1 : -1)};
        p->talk[i] = 0.0f;
        p->presence[i] = 0.0f;
        p->stamp[i] = p->presentations;
        p->speaking_actor = i;
        return;
    }
    // With the stage full, the lowest stamp loses its place, and on a tie the lowest index does.
    // The newcomer inherits that slot and facing, and presence restarts at 0 so it slides in.
    int oldest = 0;
    for (int i = 1; i < s.count; ++i) {
        if (p->stamp[i] < p->stamp[oldest]) {
            oldest = i;
        }
    }
    s.actors[oldest].character = (uint8_t)speaker;
    s.actors[oldest].emotion = (uint8_t)emotion;
    p->talk[oldest] = 0.0f;
    p->presence[oldest] = 0.0f;
    p->stamp[oldest] = p->presentations;
    p->speaking_actor = oldest;
}

void go_to_recap(Game* g)
{
    Playback* p = &g->play;
    g->progress.watched[p->episode] = 1;
    game_go(g, SCREEN_RECAP, MUSIC_RECAP);
    g->recap_cursor = p->episode == EPISODE_COUNT - 1 ? 1 : 0;
    // Clearing the flag keeps playback_frame from sending the game to the recap a second time for
    // the same ending of the script.
    p->finished = 0;
}

// The step past a fully shown line (case 4 of advance).
void finish_line(Game* g)
{
    Playback* p = &g->play;
    clear_line(p);
    // A reply to a choice is not a beat of its own, and choice_commit has already stepped past the
    // choice. Advancing again here would skip the beat after it.
    if (!p->reply_shown) {
        p->beat++;
    }
    p->reply_shown = 0;
    playback_run(g);
}

void type_letters(Game* g, float dt)
{
    Playback* p = &g->play;
    // Fractions of a letter carry over between frames. At 46 letters per second and 60 frames,
    // each frame adds about 0.77, so some frames show no new letter.
    p->type_accumulator += dt * text_speed_cps(&g->progress);
    const CharacterDef* voice = character_def(p->speaker);
    while (p->type_accumulator >= 1.0f && p->shown < p->length) {
        p->type_accumulator -= 1.0f;
        p->shown++;
        if (p->speaking_actor >= 0 && p->speaking_actor < STAGE_SLOTS) {
            p->talk[p->speaking_actor] = 1.0f;
        }
        // Every third letter blips unless it is a space. The pitch cycles with the count: letter 3
        // plays at 1.04 times the voice's pitch, letter 6 at 1.08 and letter 9 at 1.00.
        if (p->shown % 3 == 0 && p->text[p->shown - 1] != ' ') {
            float pitch = voice->blip_pitch * (1.0f + 0.04f * (float)((p->shown / 3) % 3));
            audio_blip((int)voice->blip_wave, pitch);
        }
    }
}

}  // namespace

float text_speed_cps(const Progress* progress)
{
    if (!progress || progress->text_speed > 3) {
        return SPEEDS[SPEED_NORMAL];
    }
    return SPEEDS[progress->text_speed];
}

int bond_total_home(const Progress* progress)
{
    int total = 0;
    for (int c = 1; progress && c <= 5; ++c) {
        total += progress->bond[c];
    }
    return total;
}

int bond_total_away(const Progress* progress)
{
    return progress ? progress->bond[6] + progress->bond[7] : 0;
}

int resolve_ending(const Progress* progress)
{
    if (!progress) {
        return 2;
    }
    int home = bond_total_home(progress);
    int away = bond_total_away(progress);
    // A side wins only with a lead of 3 or more. Away 5 against home 2 gives ending 0, the reverse
    // gives 1, and 4 against 2 gives 2.
    if (away - home >= 3) {
        return 0;
    }
    if (home - away >= 3) {
        return 1;
    }
    return 2;
}

int beat_is_visible(const Game* g, const Beat* b)
{
    if (!g || !b) {
        return 0;
    }
    // cond_slot counts from 1 with 0 for no condition, while cond_option counts from 0 and the
    // stored choice is option + 1. Slot 2 with option 1 therefore needs a stored 2 in column 1. An
    // unanswered choice is stored as 0 and matches no option from 0 up.
    if (b->cond_slot != 0) {
        int slot = b->cond_slot - 1;
        if (b->cond_slot > 3 || g->progress.choice[g->play.episode][slot] != b->cond_option + 1) {
            return 0;
        }
    }
    // cond_ending is also 1-based, and such a beat stays hidden until an ending has been settled.
    if (b->cond_ending != 0 && (g->play.ending == -1 || g->play.ending != b->cond_ending - 1)) {
        return 0;
    }
    return 1;
}

void apply_effect(Game* g, int effect, int quiet)
{
    Playback* p = &g->play;
    // Handled before the quiet test, so a seek across this beat settles the ending as well, from
    // the bonds as they are now.
    if (effect == 11) {
        int ending = resolve_ending(&g->progress);
        p->ending = ending;
        g->progress.last_ending = (uint8_t)(ending + 1);
        g->progress.ending_found[ending] = 1;
        return;
    }
    if (effect == 5 || effect == 6) {
        p->fade_target = effect == 5 ? 1 : 0;
        if (quiet) {
            // A quiet pass does not wait for the fade, so the value jumps straight to its target.
            p->fade = (float)p->fade_target;
        }
    }
    // The range test also guards the table lookup below. Quiet calls leave here without sound,
    // flash or hold.
    if (quiet || effect < 1 || effect > 11) {
        return;
    }
    switch (effect) {
    case 1:
    case 2: p->portal = 1.0f; break;
    case 3: p->white_flash = 1.0f; break;
    case 4: p->shake = 1.0f; break;
    case 9: p->red_flash = 1.0f; break;
    case 10: p->glitch = 1.0f; break;
    default: break;
    }
    if (EFFECT_ROWS[effect].sound >= 0) {
        audio_effect(EFFECT_ROWS[effect].sound);
    }
    // playback_run tests this value to decide whether the script pauses. A row with no hold lets
    // it continue in the same call.
    p->hold = EFFECT_ROWS[effect].hold;
}

int present_text(Game* g, int speaker, int emotion, const char* text, int narrated)
{
    Playback* p = &g->play;
    p->speaker = narrated ? NARRATOR : speaker;
    // A null text becomes an empty string, because a null p->text means that no line is up and
    // playback would stall on this beat.
    p->text = text ? text : "";
    p->length = (int32_t)strlen(p->text);
    p->shown = instant_text(g) ? p->length : 0;
    p->type_accumulator = 0.0f;
    p->line_wait = 0.0f;
    p->lines++;
    // Must be raised before seat_speaker, which uses the count as the speaker's stamp; the newest
    // speaker then has the highest one.
    p->presentations++;
    p->speaking_actor = -1;
    if (!narrated && speaker >= CAST_FIRST && speaker <= CAST_LAST) {
        seat_speaker(p, speaker, emotion);
    }
    return p->shown;
}

void playback_run(Game* g)
{
    Playback* p = &g->play;
    // The hold is cleared before the loop so that the test after apply_effect sees only the hold
    // of the effect just run. Each pass then either moves forward or returns at something the
    // player has to see, wait for or answer.
    p->card_up = 0;
    p->reply_shown = 0;
    p->hold = 0.0f;
    clear_line(p);
    for (;;) {
        const SceneDef* scene = scene_def(p->episode, p->scene);
        if (!scene) {
            p->finished = 1;
            return;
        }
        // Running off a scene continues in the next one without begin_scene, so stage, fade and
        // music carry over. After the last scene only the finished flag is set; playback_frame
        // then opens the recap.
        if (p->beat >= scene->beat_count) {
            if (p->scene + 1 < episode_def(p->episode)->scene_count) {
                p->scene++;
                p->beat = 0;
                mark_seen(g, p->episode, p->scene);
                continue;
            }
            p->finished = 1;
            return;
        }
        const Beat* b = &scene->beats[p->beat];
        if (!beat_is_visible(g, b)) {
            p->beat++;
            continue;
        }
        switch (b->kind) {
        case BEAT_LINE:
            // The beat index stays on this line while it shows; finish_line moves it on.
            present_text(g, b->speaker, b->emotion, b->text, 0);
            return;
        case BEAT_NARRATION:
            // Narration never touches the stage.
            present_text(g, NARRATOR, b->emotion, b->text, 1);
            return;
        case BEAT_STAGE: {
            Stage stage;
            // If the text does not parse, the previous stage stays and the script goes on.
            if (stage_parse(b->text, &stage)) {
                set_stage(p, stage, false);
            }
            p->beat++;
            break;
        }
        case BEAT_CARD:
            show_card(p, b->text);
            return;
        case BEAT_EFFECT:
            apply_effect(g, b->arg, 0);
            p->beat++;
            if (p->hold > 0.0f) {
                return;
            }
            break;
        case BEAT_MUSIC:
            p->music_track = b->arg;
            audio_set_music(p->music_track);
            p->beat++;
            break;
        case BEAT_CHOICE:
            if (!b->choice) {
                p->beat++;
                break;
            }
            p->choice = b->choice;
            p->choice_pending = 1;
            p->choice_cursor = 0;
            clear_line(p);
            p->presentations++;
            return;
        default:
            p->beat++;
            break;
        }
    }
}

void playback_start(Game* g, int episode, int scene)
{
    begin_scene(g, episode, scene);
    playback_run(g);
    // Covers a scene that reaches its first stop without a music beat; the track is then the 0
    // left by begin_scene.
    audio_set_music(g->play.music_track);
}

void playback_seek(Game* g, int episode, int scene, int beat)
{
    begin_scene(g, episode, scene);
    Playback* p = &g->play;
    const SceneDef* s = scene_def(p->episode, p->scene);
    int count = s ? s->beat_count : 0;
    // A beat past the end is cut to the count, so 99 in a scene of 12 becomes 12 and playback_run
    // moves on to the next scene. With no scene the target is 0 and s is not touched.
    int target = beat < count ? beat : count;
    if (target < 0) {
        target = 0;
    }
    // Replays the visible beats before the target without stopping, to rebuild stage, fade, music
    // and ending. Choices are not asked again: visibility follows the answers already in Progress.
    for (p->beat = 0; p->beat < target; p->beat++) {
        const Beat* b = &s->beats[p->beat];
        if (!beat_is_visible(g, b)) {
            continue;
        }
        if (b->kind == BEAT_MUSIC) {
            p->music_track = b->arg;
        } else if (b->kind == BEAT_EFFECT) {
            apply_effect(g, b->arg, 1);
        } else if (b->kind == BEAT_STAGE) {
            Stage stage;
            if (stage_parse(b->text, &stage)) {
                set_stage(p, stage, true);
            }
        }
    }
    p->fade = (float)p->fade_target;
    playback_run(g);
    audio_set_music(p->music_track);
}

void choice_commit(Game* g, int option)
{
    Playback* p = &g->play;
    if (!p->choice_pending || !p->choice) {
        return;
    }
    const ChoiceDef* c = p->choice;
    int count = c->option_count < 1 ? 1 : c->option_count > 3 ? 3 : c->option_count;
    // At most three options are considered, so an out-of-range cursor picks the nearest one.
    option = clamp_int(option, 0, count - 1);
    const ChoiceOption& o = c->options[option];
    if (c->slot < CHOICE_SLOTS) {
        // The answer and the bond must be stored before playback resumes, because the beats that
        // follow may depend on them.
        g->progress.choice[p->episode][c->slot] = (uint8_t)(option + 1);
    }
    if (o.bond_character >= 1 && o.bond_character <= 9) {
        // Bonds come from the file unchecked: saturate rather than wrap.
        int bond = g->progress.bond[o.bond_character] + o.bond_delta;
        // The sum is made in int, so 32760 plus 20 is 32780 before it is cut to 32767.
        g->progress.bond[o.bond_character] = (int16_t)clamp_int(bond, -32768, 32767);
    }
    p->choice_pending = 0;
    p->choice = nullptr;
    // The choice is passed before its reply shows. reply_shown, set below after present_text,
    // stops finish_line from stepping once more.
    p->beat++;
    if (!o.reply || !o.reply[0]) {
        playback_run(g);
        return;
    }
    present_text(g, o.reply_speaker, o.reply_emotion, o.reply, o.reply_speaker == 0);
    p->reply_shown = 1;
}

void playback_advance(Game* g)
{
    Playback* p = &g->play;
    // The order of these tests decides what one press does: end a hold, take the option under the
    // cursor, complete a line still being typed, or leave a full line.
    if (p->hold > 0.0f) {
        p->hold = 0.0f;
        if (p->card_up) {
            p->card_up = 0;
            p->beat++;
        }
        p->fade = (float)p->fade_target;
        playback_run(g);
        return;
    }
    if (p->choice_pending) {
        choice_commit(g, p->choice_cursor);
        return;
    }
    if (p->text && p->shown < p->length) {
        p->shown = p->length;
        return;
    }
    if (p->text) {
        finish_line(g);
        return;
    }
    playback_run(g);
}

void playback_rewind(Game* g)
{
    Playback* p = &g->play;
    if (p->beat >= 1) {
        // Seeking rebuilds the scene from its first beat, so the stage and fade match the earlier
        // position. Answers and bonds already stored are not undone.
        playback_seek(g, p->episode, p->scene, p->beat - 1);
        return;
    }
    if (p->scene >= 1) {
        const SceneDef* prev = scene_def(p->episode, p->scene - 1);
        int last = prev && prev->beat_count > 0 ? prev->beat_count - 1 : 0;
        playback_seek(g, p->episode, p->scene - 1, last);
    }
}

void playback_skip_scene(Game* g)
{
    Playback* p = &g->play;
    if (p->scene + 1 < episode_def(p->episode)->scene_count) {
        playback_start(g, p->episode, p->scene + 1);
    } else {
        go_to_recap(g);
    }
    game_notice(g, "SCENE SKIPPED");
}

int autoplay_choose(const Game* g, const ChoiceDef* c)
{
    if (g->autoplay_policy == 0 || !c || c->option_count == 0) {
        return 0;
    }
    int best = 0;
    int best_score = -1000;
    for (int i = 0; i < c->option_count && i < 3; ++i) {
        const ChoiceOption& o = c->options[i];
        // Policy 1 favours characters 6 and 7, other nonzero policies everyone else. Under policy
        // 1, +2 for character 6 scores 2 and +2 for character 3 scores -2. Ties keep the earlier
        // option.
        bool leans = g->autoplay_policy == 1 ? is_away(o.bond_character) : !is_away(o.bond_character);
        int score = leans ? o.bond_delta : -o.bond_delta;
        if (score > best_score) {
            best_score = score;
            best = i;
        }
    }
    return best;
}

void playback_frame(Game* g, float dt)
{
    Playback* p = &g->play;
    float d = g->fast_forward ? dt * 4.0f : dt;
    // Fades and flashes run before the early returns below, so they keep moving during holds and
    // choices. A full fade takes 0.75 seconds, or a quarter of that when fast-forwarding.
    p->fade = approach(p->fade, (float)p->fade_target, d / 0.75f);
    p->white_flash = decay(p->white_flash, 3.4f * d);
    p->shake = decay(p->shake, 3.0f * d);
    p->glitch = decay(p->glitch, 2.6f * d);
    p->portal = decay(p->portal, 1.5f * d);
    p->red_flash = decay(p->red_flash, 1.8f * d);
    p->card_time += d;
    for (int i = 0; i < p->stage.count && i < STAGE_SLOTS; ++i) {
        p->presence[i] = fminf(1.0f, p->presence[i] + 3.4f * d);
        p->talk[i] = decay(p->talk[i], 6.0f * d);
    }
    if (p->hold > 0.0f) {
        p->hold -= d;
        if (p->hold <= 0.0f) {
            p->hold = 0.0f;
            // Only a card still has its beat to pass; an effect's beat was passed when its hold
            // began.
            if (p->card_up) {
                p->card_up = 0;
                p->beat++;
            }
            playback_run(g);
        }
        return;
    }
    if (p->choice_pending) {
        if (g->autoplay) {
            choice_commit(g, autoplay_choose(g, p->choice));
        }
        return;
    }
    if (!p->text) {
        if (p->finished) {
            go_to_recap(g);
        }
        return;
    }
    if (p->shown < p->length) {
        type_letters(g, d);
        return;
    }
    p->line_wait += d;
    float delay;
    if (g->autoplay) {
        delay = 0.05f;
    } else if (g->progress.auto_advance) {
        // Longer lines stay up longer: 50 bytes of text wait 0.9 + 1.0 = 1.9 seconds after the
        // last letter.
        delay = 0.9f + 0.02f * (float)p->length;
    } else {
        return;
    }
    if (p->line_wait >= delay) {
        finish_line(g);
    }
}
