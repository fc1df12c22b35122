#pragma once

// The tutorial's opening in a world just made on a tutorial seed: the player
// in the shelter facing the course, on stage 0, with the campus chests stocked
// and the greeting in the chat.

namespace tevak2 {

class Dimension;
struct WorldSession;

// active: the dimension the player stands in, whose chests are stocked (may be null).
void placeInTutorial(WorldSession& w, Dimension* active);

} // namespace tevak2
