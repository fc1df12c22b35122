#pragma once

// The client's half of the world over the session: the records its steps take,
// and the session's versions of the steps that the hooks and the staging call.

#include "session/world/ClientWorldRefs.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

struct DimHookGame;
struct Session;

ClientWorldRefs clientWorldRefs(Session& s);

// eachPass, when set, runs once a pass (a joining client's network step).
bool warmUpChunksAt(Session& s, const glm::vec3& pos, std::function<void()> eachPass = {});
void streamAround(Session& s, const glm::vec3& pos, int32_t radius);
bool saveRunningWorld(Session& s);
void saveInteractiveWorld(Session& s, bool flag);
bool saveSettingsShown(Session& s);
// A file refused or not written while the game starts: the short text in the
// banner at the top of every screen for a while, the detail as a chat line for
// when a world opens.
void tellStartProblem(Session& s, const std::string& text, const std::string& detail);
// The same for a world file refused while the world runs.
void tellWorldFileProblem(Session& s, const std::string& text, const std::string& detail);
DimHookGame sessionHookGame(Session& s, DimId id);
// The scan is handed to the world pass for its outlines as well.
void tickTechScanner(Session& s, double now);
std::vector<std::string> techReadout(Session& s, const std::string& arg);

} // namespace tevak2
