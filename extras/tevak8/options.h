// The command line of the race program.
#pragma once

#include <stdint.h>

enum {
    RES_MIN_W = 960,
    RES_MAX_W = 2560,
    RES_MIN_H = 540,
    RES_MAX_H = 1440,
    FRAMES_MAX = 1000000,
};

enum class RunMode { Window, Screenshot, Selftest };

struct Options {
    RunMode mode = RunMode::Window;
    const char* screenshot = nullptr;  // path, screenshot mode
    const char* scene = nullptr;       // QA start scene
    int width = 960;
    int height = 540;
    int frames = 1;         // ticks before a screenshot
    int windowFrames = 0;   // presented frames before the window closes, 0 = unlimited
    int players = 16;
    uint64_t seed = 20260825;
    bool autoplay = false;
    bool muted = false;
};

// Reads the arguments left to right. Returns -1 to go on with o.mode, or the exit
// status (2 for a bad command line, with its one line on standard error).
int options_parse(int argc, char** argv, Options& o);
void options_usage();

// Strict parsers: decimal digits only, no sign, no overflow; "WxH" with nothing after.
bool parse_u64(const char* text, uint64_t& out);
bool parse_res(const char* text, int& w, int& h);
