#pragma once

// The tutorial world's start: a fresh temporary superflat world on the tutorial
// seed, entered through the loading screen. Declared with no effect until the
// tutorial lands: the caller's state is left as it is.

namespace tevak2 {

struct Session;

void startTutorialWorld(Session& s, double now);

} // namespace tevak2
