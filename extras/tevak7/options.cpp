/*
 * Turns environment variables and the command line into an Options record, and puts the game into
 * a requested state at start-up. options_read comes first: it lays the arguments over the
 * environment over the defaults, and its result tells the caller whether to run or stop.
 * options_fixed_step reads the finished record, while game_prepare_qa takes a screen name with
 * 0-based positions and drives the game through game_go and the playback functions. The usage text
 * and the script outline go to the stream the caller passes.
 */
#include "options.h"

#include "game.h"
#include "script.h"

#include <SDL.h>
#include <stdlib.h>
#include <string.h>

namespace {

const char* env_text(const char* name)
{
    // An empty variable counts as unset, so an empty TEVAK7_SCREEN is the same as none. The result
    // points into the environment and is not a copy.
    const char* v = getenv(name);
    return v && v[0] ? v : nullptr;
}

void env_number(const char* name, int* out)
{
    // When the variable is unset or empty, the default already in out stays. Text that is not a
    // number reads as 0 through atoi.
    if (const char* v = env_text(name)) {
        *out = atoi(v);
    }
}

bool same(const char* a, const char* b)
{
    return strcmp(a, b) == 0;
}

void mark_all_seen(Game* g)
{
    for (int e = 0; e < EPISODE_COUNT; ++e) {
        // The seen table has SCENES_TRACKED columns, so the loop must stop there as well as at the
        // episode's own scene count.
        for (int s = 0; s < episode_def(e)->scene_count && s < SCENES_TRACKED; ++s) {
            g->progress.seen[e][s] = 1;
        }
    }
}

}  // namespace

void options_print_usage(FILE* out)
{
    static const char* const LINES[] = {
        "TEVAK 7: MAREN AND TEVAK - a five episode miniseries",
        "  --selftest",
        "  --max-frames N",
        "  --screenshot FILE.bmp",
        "  --screen title|menu|episodes|play|pause|recap|extras|bios|scenes|options|credits|sheet",
        "  --episode 1-5",
        "  --scene N            (1 based, within the episode)",
        "  --beat N             (0 based, within the scene)",
        "  --autoplay           (advance the script without input)",
        "  --instant            (skip the typewriter)",
        "  --no-letterbox",
        "  --script             (print the miniseries outline and exit)",
    };
    for (const char* line : LINES) {
        fprintf(out, "%s\n", line);
    }
}

void script_print_outline(FILE* out)
{
    fprintf(out, "%s: %s\n", "TEVAK 7", "MAREN AND TEVAK");
    fprintf(out, "%d episodes, %d beats, %d spoken lines\n\n", EPISODE_COUNT, script_total_beats(),
            script_total_lines());
    for (int e = 0; e < EPISODE_COUNT; ++e) {
        const EpisodeDef* ep = episode_def(e);
        fprintf(out, "%s: %s (%s)\n", ep->label, ep->title, ep->running_time);
        fprintf(out, "  %s\n", ep->synopsis);
        for (int s = 0; s < ep->scene_count; ++s) {
            const SceneDef& scene = ep->scenes[s];
            int lines = 0;
            for (int b = 0; b < scene.beat_count; ++b) {
                // Each comparison adds 0 or 1, so cards, stages, effects, music and choices count
                // as beats but not as lines.
                lines += scene.beats[b].kind == BEAT_LINE || scene.beats[b].kind == BEAT_NARRATION;
            }
            fprintf(out, "    %d.%d  %-38s %3d beats, %3d lines\n", e + 1, s + 1, scene.title, scene.beat_count, lines);
        }
        fprintf(out, "\n");
    }
    for (int e = 0; e < ENDING_COUNT; ++e) {
        fprintf(out, "ENDING %d: %s\n", e + 1, ending_def(e)->title);
    }
}

OptionsResult options_read(int argc, char** argv, Options* o)
{
    // Clearing comes before the two defaults: zero suits the other fields, but episode and scene
    // count from 1.
    memset(o, 0, sizeof *o);
    o->episode = 1;
    o->scene = 1;
    env_number("TEVAK7_MAX_FRAMES", &o->max_frames);
    o->screenshot = env_text("TEVAK7_SCREENSHOT");
    o->screen = env_text("TEVAK7_SCREEN");
    env_number("TEVAK7_EPISODE", &o->episode);
    env_number("TEVAK7_SCENE", &o->scene);
    env_number("TEVAK7_BEAT", &o->beat);
    if (const char* v = env_text("TEVAK7_AUTOPLAY")) {
        o->autoplay = atoi(v) != 0;
    }
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // An option with a value matches only when another argument follows it. A trailing --beat
        // therefore falls through to the last branch and is reported as unknown.
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (next && same(a, "--max-frames")) {
            o->max_frames = atoi(argv[++i]);
        } else if (next && same(a, "--screenshot")) {
            o->screenshot = argv[++i];
        } else if (next && same(a, "--screen")) {
            o->screen = argv[++i];
        } else if (next && same(a, "--episode")) {
            o->episode = atoi(argv[++i]);
        } else if (next && same(a, "--scene")) {
            o->scene = atoi(argv[++i]);
        } else if (next && same(a, "--beat")) {
            o->beat = atoi(argv[++i]);
        } else if (same(a, "--selftest")) {
            o->selftest = 1;
        } else if (same(a, "--autoplay")) {
            o->autoplay = 1;
        } else if (same(a, "--instant")) {
            o->instant = 1;
        } else if (same(a, "--no-letterbox")) {
            o->no_letterbox = 1;
        } else if (same(a, "--script")) {
            // Parsing ends here, so arguments after this one are not looked at.
            script_print_outline(stdout);
            return OPTIONS_DONE;
        } else if (same(a, "--help") || same(a, "-h")) {
            options_print_usage(stdout);
            return OPTIONS_DONE;
        } else {
            fprintf(stderr, "unknown argument: %s\n", a);
            options_print_usage(stdout);
            return OPTIONS_BAD;
        }
    }
    // These fallbacks wait until both sources are read, so an explicit screen or positive frame
    // limit is kept. A screenshot name alone gives the play screen and 3 frames.
    if (o->screenshot && !o->screen) {
        o->screen = "play";
    }
    if (o->screenshot && o->max_frames <= 0) {
        o->max_frames = 3;
    }
    return OPTIONS_RUN;
}

int options_fixed_step(const Options* o)
{
    return o->screenshot || o->max_frames > 0 || o->screen;
}

void game_prepare_qa(Game* g, const char* name, int episode, int scene, int beat)
{
    if (!g) {
        return;
    }
    // Clamped here, although begin_scene clamps too, because the cursors below use the episode
    // directly.
    episode = episode < 0 ? 0 : episode >= EPISODE_COUNT ? EPISODE_COUNT - 1 : episode;
    g->episode_cursor = episode;
    if (!name) {
        name = "play";
    }
    auto is = [&](const char* screen) { return SDL_strcasecmp(name, screen) == 0; };
    if (is("title")) {
        game_go(g, SCREEN_TITLE, MUSIC_TITLE);
    } else if (is("menu")) {
        game_go(g, SCREEN_MENU, MUSIC_MENUS);
    } else if (is("episodes")) {
        game_go(g, SCREEN_EPISODES, MUSIC_MENUS);
    } else if (is("extras")) {
        game_go(g, SCREEN_EXTRAS, MUSIC_MENUS);
    } else if (is("options")) {
        game_go(g, SCREEN_OPTIONS, MUSIC_MENUS);
    } else if (is("bios")) {
        g->gallery_cursor = episode;
        game_go(g, SCREEN_BIOS, MUSIC_MENUS);
    } else if (is("credits")) {
        g->credits_scroll = 0.0f;
        game_go(g, SCREEN_CREDITS, MUSIC_CREDITS);
    } else if (is("sheet")) {
        // The cursor moves in steps of four per episode, so episode index 2 starts at 8.
        g->gallery_cursor = 4 * episode;
        game_go(g, SCREEN_SHEET, -1);
    } else if (is("scenes")) {
        // This writes to the live progress record, so the seen flags stay set after the screen is
        // left.
        mark_all_seen(g);
        g->scene_cursor = 0;
        game_go(g, SCREEN_SCENES, MUSIC_MENUS);
    } else if (is("recap")) {
        playback_start(g, episode, 0);
        g->progress.watched[g->play.episode] = 1;
        game_go(g, SCREEN_RECAP, MUSIC_RECAP);
    } else if (is("pause")) {
        // The seek switches to SCREEN_PLAY, so the pause screen has to be set after it or it would
        // be replaced at once.
        playback_seek(g, episode, scene, beat);
        game_go(g, SCREEN_PAUSE, -1);
    } else {
        // Both "play" and a name that matches nothing above end here. Scene and beat are brought
        // into range by the seek.
        playback_seek(g, episode, scene, beat);
    }
    g->screen_time = 0.0f;
}
