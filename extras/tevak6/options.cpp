/*
 * Collects the start-up settings in three layers: built-in defaults, then environment variables,
 * then command-line arguments, each overriding the one before. Numbers are converted but not
 * range-checked, so the caller has to limit them. Text settings are kept as pointers into the
 * environment or argv, not as copies. The result tells the caller whether to run or to exit.
 */
#include "options.h"

#include "songs.h"

#include <SDL.h>
#include <stdlib.h>
#include <string.h>

namespace {

// An empty variable counts as unset, so it cannot replace a default.
const char* env_text(const char* name)
{
    const char* v = getenv(name);
    return v && v[0] ? v : nullptr;
}

bool same(const char* a, const char* b)
{
    return strcmp(a, b) == 0;
}

// Case does not matter, and an unknown word gives normal instead of an error.
int difficulty_of(const char* word)
{
    if (SDL_strcasecmp(word, "easy") == 0) return DIFFICULTY_EASY;
    if (SDL_strcasecmp(word, "hard") == 0) return DIFFICULTY_HARD;
    return DIFFICULTY_NORMAL;
}

}  // namespace

void options_print_usage(FILE* out)
{
    static const char* const LINES[] = {
        "TEVAK 6 - original four-lane rhythm game",
        "  --selftest",
        "  --max-frames N",
        "  --screenshot FILE.bmp",
        "  --screen title|menu|story|freeplay|tutorial|options|credits|gameplay|results|gameover",
        "  --song 0-9",
        "  --difficulty easy|normal|hard",
        "  --time SECONDS",
        "  --autoplay",
    };
    for (const char* line : LINES) {
        fprintf(out, "%s\n", line);
    }
}

OptionsResult options_read(int argc, char** argv, Options* o)
{
    memset(o, 0, sizeof *o);
    // Difficulty, time and self-test have no environment variable; they come from here or from the
    // command line.
    o->song = 6;
    o->difficulty = DIFFICULTY_NORMAL;
    o->time = 24.0f;
    if (const char* v = env_text("TEVAK6_MAX_FRAMES")) {
        o->max_frames = atoi(v);
    }
    o->screenshot = env_text("TEVAK6_SCREENSHOT");
    o->screen = env_text("TEVAK6_SCREEN");
    if (const char* v = env_text("TEVAK6_SONG")) {
        o->song = atoi(v);
    }
    if (const char* v = env_text("TEVAK6_AUTOPLAY")) {
        // Text that is not a number reads as 0 and leaves autoplay off.
        o->autoplay = atoi(v) != 0;
    }
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // An option whose value is missing fails this test and falls through to the
        // unknown-argument branch: a final "--song" gives OPTIONS_BAD.
        const bool has_next = i + 1 < argc;
        if (same(a, "--selftest")) {
            o->selftest = 1;
        } else if (has_next && same(a, "--max-frames")) {
            o->max_frames = atoi(argv[++i]);
        } else if (has_next && same(a, "--screenshot")) {
            o->screenshot = argv[++i];
        } else if (has_next && same(a, "--screen")) {
            o->screen = argv[++i];
        } else if (has_next && same(a, "--song")) {
            o->song = atoi(argv[++i]);
        } else if (has_next && same(a, "--difficulty")) {
            o->difficulty = difficulty_of(argv[++i]);
        } else if (has_next && same(a, "--time")) {
            o->time = (float)atof(argv[++i]);
        } else if (same(a, "--autoplay")) {
            o->autoplay = 1;
        } else if (same(a, "--help") || same(a, "-h")) {
            // Reading stops here, so arguments after the help option are not checked.
            options_print_usage(stdout);
            return OPTIONS_DONE;
        } else {
            fprintf(stderr, "unknown argument: %s\n", a);
            options_print_usage(stdout);
            return OPTIONS_BAD;
        }
    }
    return OPTIONS_RUN;
}
