// Options of tevak7: environment variables first, the command line over them.
#pragma once

#include <stdio.h>

struct Options {
    int max_frames;
    const char* screenshot;
    const char* screen;
    int episode;  // 1-based
    int scene;    // 1-based
    int beat;     // 0-based
    int autoplay;
    int instant;
    int no_letterbox;
    int selftest;
};

enum OptionsResult {
    OPTIONS_RUN,   // go on with the options read
    OPTIONS_DONE,  // help or the script outline was printed: exit 0
    OPTIONS_BAD,   // an unknown argument was reported: exit 2
};

OptionsResult options_read(int argc, char** argv, Options* out);
// A fixed-step QA run: a screenshot, a frame limit or a staged screen.
int options_fixed_step(const Options* o);
void options_print_usage(FILE* out);
void script_print_outline(FILE* out);

// Stages a screen or beat at start-up (indexes are 0-based; the episode is clamped).
struct Game;
void game_prepare_qa(Game* game, const char* screen, int episode, int scene, int beat);
