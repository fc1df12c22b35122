#pragma once

// "--menu": a capture opens any screen of the menus directly, in a chosen state.
// Main thread only.

#include <cstdint>
#include <string>

namespace tevak2 {

struct Session;

// The screen state a "--menu" name opens; any other name gives the main menu.
int32_t startScreenState(const std::string& menu);
// Whether a "--menu" name opens a page of its own (a screen, a boot, a
// navigation check or "main"); any other is warned about.
bool knownStartScreen(const std::string& menu);

// The start screen's state and page details; nothing without "--menu". The boot
// animations of the names that play one are staged by the title flow.
void stageStartScreen(Session& s);

// "--tornado": a category 5 tornado at the player; a capture runs it 16 s on and
// frames its funnel from behind its track.
void stageTornado(Session& s);

} // namespace tevak2
