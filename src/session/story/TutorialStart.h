#pragma once

// The tutorial world's start: a fresh temporary world on the tutorial seed,
// entered through the loading screen, so playing it never touches the saved
// worlds.

namespace tevak2 {

struct Session;

void startTutorialWorld(Session& s, double now);

// The tutorial's opening in a world just made on a tutorial seed: the player
// in the shelter facing the course, on stage 0, with the campus chests stocked
// and the greeting in the chat.
void placeInTutorial(Session& s);

} // namespace tevak2
