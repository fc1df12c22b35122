/*
 * Turns the command line into an Options struct and answers bad input with one line on stderr.
 * options_parse walks argv once: flags that stand alone are handled in its loop, and everything
 * else goes with the argument after it to take_value, which picks the parser and the range. The
 * number parsers share read_digits and write their outputs only on success, so a rejected value
 * leaves the earlier setting in place.
 */
#include "options.h"

#include "game.h"

#include <stdio.h>
#include <string.h>

namespace {

const char* const USAGE[] = {
    "usage: tevak8 [flags]",
    "  --selftest          headless logic tests",
    "  --screenshot f.png  render one frame headlessly and save PNG",
    "  --frames N          simulate N ticks before the screenshot (default 1)",
    "  --scene NAME        title|start|race|spinner|table|slider|conveyor|finish|r2|win|result",
    "  --seed N            show RNG seed",
    "  --players N         beans in round 1 (2..24, default 16)",
    "  --res WxH           960x540 to 2560x1440 (default 960x540)",
    "  --autoplay          let bots run a show, including the final",
    "  --window-frames N   close after N displayed frames (QA)",
    "  --mute              start with music and effects muted",
    "  P pause/resume, M mute, F11 fullscreen, Esc pause (race) or quit",
};

// Digits of one unsigned number from *p; false on overflow or no digits.
bool read_digits(const char*& p, uint64_t& out)
{
    const char* start = p;
    uint64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        unsigned d = (unsigned)(*p - '0');
        // Tested before the multiplication, since unsigned arithmetic would wrap silently. With v
        // at 1844674407370955161, a next digit of 5 gives exactly UINT64_MAX and passes, while 6
        // lowers the quotient to 1844674407370955160 and is refused.
        if (v > (UINT64_MAX - d) / 10) {
            return false;
        }
        v = v * 10 + d;
        ++p;
    }
    out = v;
    return p != start;
}

bool parse_ranged(const char* text, int lo, int hi, int& out)
{
    uint64_t v;
    // The bounds are compared as unsigned, so lo and hi must not be negative: -1 would become a
    // huge limit.
    if (!parse_u64(text, v) || v < (uint64_t)lo || v > (uint64_t)hi) {
        return false;
    }
    out = (int)v;
    return true;
}

// Applies one option that takes a value; false when the option or the value is not accepted.
bool take_value(const char* arg, const char* value, Options& o)
{
    if (strcmp(arg, "--screenshot") == 0) {
        // Keeps the pointer, not a copy, so the argument text must outlive the Options.
        o.screenshot = value;
        return true;
    }
    if (strcmp(arg, "--scene") == 0) {
        if (!scene_known(value)) return false;
        o.scene = value;
        return true;
    }
    if (strcmp(arg, "--res") == 0) {
        int w, h;
        if (!parse_res(value, w, h) || w < RES_MIN_W || w > RES_MAX_W || h < RES_MIN_H || h > RES_MAX_H) {
            return false;
        }
        o.width = w;
        o.height = h;
        return true;
    }
    if (strcmp(arg, "--seed") == 0) {
        return parse_u64(value, o.seed);
    }
    if (strcmp(arg, "--players") == 0) {
        return parse_ranged(value, 2, MAX_BEANS, o.players);
    }
    if (strcmp(arg, "--frames") == 0) {
        return parse_ranged(value, 1, FRAMES_MAX, o.frames);
    }
    if (strcmp(arg, "--window-frames") == 0) {
        return parse_ranged(value, 1, FRAMES_MAX, o.windowFrames);
    }
    return false;
}

}  // namespace

bool parse_u64(const char* text, uint64_t& out)
{
    if (!text) {
        return false;
    }
    const char* p = text;
    uint64_t v;
    if (!read_digits(p, v) || *p != '\0') {
        return false;
    }
    out = v;
    return true;
}

bool parse_res(const char* text, int& w, int& h)
{
    if (!text) {
        return false;
    }
    const char* p = text;
    uint64_t a, b;
    // The order matters: read_digits leaves p on the first non-digit, and the increment then steps
    // over the x. "1280x720" gives a = 1280, then b = 720 with p on the terminator.
    if (!read_digits(p, a) || *p++ != 'x' || !read_digits(p, b) || *p != '\0') {
        return false;
    }
    // Keeps both numbers well inside int before the casts below; the allowed resolutions are
    // checked by take_value.
    if (a > 1000000 || b > 1000000) {
        return false;
    }
    w = (int)a;
    h = (int)b;
    return true;
}

void options_usage()
{
    for (const char* line : USAGE) {
        printf("%s\n", line);
    }
}

int options_parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (strcmp(arg, "--selftest") == 0) {
            // Ends the parse at once: later arguments are not even looked at, and the final choice
            // of mode is skipped.
            o.mode = RunMode::Selftest;
            return -1;
        }
        if (strcmp(arg, "--help") == 0) {
            options_usage();
            return 0;
        }
        if (strcmp(arg, "--autoplay") == 0) {
            o.autoplay = true;
            continue;
        }
        if (strcmp(arg, "--mute") == 0) {
            o.muted = true;
            continue;
        }
        // An unknown argument also arrives here, so as the last word it is reported as a missing
        // value.
        if (i + 1 >= argc) {
            fprintf(stderr, "Missing value: %s\n", arg);
            return 2;
        }
        const char* value = argv[++i];
        if (!take_value(arg, value, o)) {
            fprintf(stderr, "Invalid option: %s %s\n", arg, value);
            return 2;
        }
    }
    if (o.players < 2) o.players = 2;
    if (o.players > MAX_BEANS) o.players = MAX_BEANS;
    if (o.frames < 1) o.frames = 1;
    // Decided after the loop, so --screenshot may stand anywhere among the options.
    o.mode = o.screenshot ? RunMode::Screenshot : RunMode::Window;
    return -1;
}
