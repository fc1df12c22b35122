#pragma once

// What capture, demo and check runs pose around the session start and check in
// play. The staging library above the session fills it in; a session without
// it starts and plays as a plain game. Main thread only.

#include <optional>

namespace tevak2 {

struct Session;

struct SessionStaging {
    // A capture run's start pose and scene, in place of the game's start pose;
    // nothing, or the exit status of a staging error.
    std::optional<int> (*capturePose)(Session&) = nullptr;
    // The staged scenes and checks before the first game state; nothing, or
    // the exit status of a failed check.
    std::optional<int> (*startupChecks)(Session&) = nullptr;
    // "--menu": the start screen a capture opens, once the boot shell is chosen.
    void (*startScreen)(Session&) = nullptr;
    // "--tornado", after the start weather.
    void (*tornado)(Session&) = nullptr;
    // The scenes applied once the network session has started.
    void (*afterNetworkStart)(Session&) = nullptr;
    // The scripted checks of a joined game, each step after the portal crossing.
    void (*networkChecks)(Session&) = nullptr;
    // Each pass after the profiler's frame begins: a benchmark's series.
    void (*benchmarkPass)(Session&) = nullptr;
    // Each pass once the frame has begun: a capture's first-pass scenes.
    void (*firstPass)(Session&) = nullptr;
    // The report lines at the end of a run of counted frames, before its image.
    void (*runEndReports)(Session&) = nullptr;
};

} // namespace tevak2
