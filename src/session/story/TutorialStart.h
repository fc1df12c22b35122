#pragma once

// The tutorial world's start: a fresh temporary world on the tutorial seed,
// entered through the loading screen, so playing it never touches the saved
// worlds.

namespace tevak2 {

struct StoryRefs;

void startTutorialWorld(StoryRefs& s, double now);

} // namespace tevak2
