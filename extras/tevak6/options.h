// Start-up settings of tevak6: environment variables first, the command line over them.
#pragma once

#include <stdio.h>

struct Options {
    int max_frames;          // 0: no limit
    const char* screenshot;  // BMP path, or null
    const char* screen;      // staged start screen, or null
    int song;
    int difficulty;
    float time;  // staged song time in seconds
    int autoplay;
    int selftest;
};

enum OptionsResult {
    OPTIONS_RUN,   // go on with the options read
    OPTIONS_DONE,  // the usage text was asked for: exit 0
    OPTIONS_BAD,   // an unknown argument was reported: exit 2
};

OptionsResult options_read(int argc, char** argv, Options* out);
void options_print_usage(FILE* out);
