// Window mode: SDL window and renderer, the fixed-tick frame loop with input,
// audio top-up, software rendering and presentation through a streaming texture.
#pragma once

#include "options.h"

// Returns the exit status: 0 after a normal quit, 1 when SDL, the window, the
// renderer or the texture cannot be created.
int window_run(const Options& o);
