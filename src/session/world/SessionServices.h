#pragma once

// Services of the game session and the level file that the frame loop calls.

#include "world/DimId.h"

#include <cstdint>

namespace tevak2 {

class Dimension;
struct ClientWorldRefs;

// The world save of main: the save step of the world folder (chunks, then the
// level file). True when written or when saving is disabled; false before a world
// is loaded or on a write failure, which the chat shows and the log records.
bool saveRunningWorld(ClientWorldRefs& s);
// The same in an interactive run only (captures and joined games save nothing).
void saveInteractiveWorld(ClientWorldRefs& s, bool flag);
// Saves the working settings; a failed save is shown in the banner over every
// screen (the settings stay for this run). False when the file was not written.
bool saveSettingsShown(ClientWorldRefs& s);

} // namespace tevak2
