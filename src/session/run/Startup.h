#pragma once

// The game's start-up in its fixed order and the orderly end of a run.

#include "session/Session.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tevak2 {

// Brings the game up; nullopt when it is ready, else the exit status.
std::optional<int> startUp(Session& session, const Args& args);
std::optional<int> startUp(Session& session, int argc, const char* const* argv);

// The orderly end of a run: settings saved in an interactive run (unless the run
// ends early, before its first frame), services stopped.
void shutDown(Session& session, bool save = true);

// Set by SIGINT and SIGTERM (a second one ends the run at once); read by the frame loop.
extern std::atomic<bool> gShutdownRequested;
void requestShutdown(int signal);
void installShutdownSignals();

// The joke screen: the third, sixth, ... launch, once in 100000.
bool drawJokeScreen(uint64_t launchCount);

// The player controller over the session's player and inventory, with its
// travel and moveset hooks (the moveset's sounds, hits and weapon fire).
void makePlayerController(Session& session);

// The inventory screen's crafts go to the host while the session is a guest,
// and count for the achievements (a guest's once the host took them).
void wireCraftReports(Session& session);

// The default inventory of a new session.
void fillDefaultInventory(Inventory& inventory);

// "01  title" for each file, a leading word of digits and dots dropped.
std::vector<std::string> numberedTrackTitles(const std::vector<std::string>& files);

// The SoundFont the game uses, or empty when the music folder has none.
std::string chooseSoundFont(const std::string& musicFolder);

} // namespace tevak2
