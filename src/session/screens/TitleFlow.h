#pragma once

// The menu dispatch of every pass on the screen state: the start-up notice and
// the title, the main menu and its actions, the settings reached from the title,
// the joining and loading screen, the photosensitivity warning, the skin creator
// and the joke screens. A menu state draws its screen (over the world where it
// shows it) and ends the pass's work; the world states go on.

#include <string>

namespace tevak2 {

class Chat;
class HudRenderer;
struct FrameState;
struct ScreenRefs;

// A "--menu" start screen of the title flow: a boot name starts that shell's
// boot the table's seconds in, a navigation check or "main" opens the main menu.
void stageBootStartScreen(ScreenRefs& s);

// True when the pass goes on to the world stages (playing, paused, dead).
bool menuDispatch(ScreenRefs& s);

// The main menu's speedrun: a throw-away world from a random seed, entered
// through the loading screen.
void startSpeedrun(ScreenRefs& s);

// The error list's restart: starts the program again, or says in the chat and
// on the list that it could not. True when the new copy started.
bool restartFromErrors(const std::string& program, Chat& chat, FrameState& frame);
extern const char* const kRestartFailedLine;

// The first line of the start-up notice.
extern const char* const kNoticeLine;
// The joke error list, 37 lines.
extern const char* const kJokeErrors[];
extern const int kJokeErrorCount;

} // namespace tevak2
