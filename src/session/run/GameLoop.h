#pragma once

// The game's run from the options record to the exit status: start-up, the
// session start (wiring, start pose, world entry), one pass of the frame loop per
// displayed frame until the window is asked to close, and the shut-down.

#include "session/SessionStaging.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace tevak2 {

struct Args;
struct Session;

// What a caller may put around the loop. Input reaches the loop through Input's
// on* entry points, as the window's callbacks deliver it.
struct LoopDriver {
    std::function<double()> clock;              // the window's timer when empty
    std::function<void(Session&)> afterEvents;   // each pass, after the window's events
    std::function<void(Session&)> beforePresent; // each pass, with the frame drawn and not yet shown
    std::function<void(Session&)> afterFrame;    // each pass, after the present
};

// Start-up, session start, loop and shut-down; the exit status. Without a
// staging the run starts as a plain game whatever its capture options.
int runGame(const Args& args, const LoopDriver& driver = {}, const SessionStaging& staging = {});

// The steps between start-up and the first pass: the session wiring after the
// first dimension, the start pose, the boot shell, world entry and the network
// session, with the session's staging. Nothing when the loop may start, else
// the exit status.
std::optional<int> startSession(Session& s);

// Passes until the window should close; the exit status.
int runFrameLoop(Session& s, const LoopDriver& driver = {});

// Whether a pass takes the player's world input: in play, with no trip asked
// of the host unanswered and no scene holding the player.
bool worldInputRuns(const Session& s);

// A dedicated host's passes, without a window: the clock, the background
// services, the host and world steps, about 30 a second until a stop signal.
// Only the driver's clock and afterFrame apply: there are no events or present.
int runDedicatedLoop(Session& s, const LoopDriver& driver = {});

} // namespace tevak2
