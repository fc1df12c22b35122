#pragma once

// The set-up of the scripted play runs that begin past the menus: a scratch
// HOME, the play window at a small view distance, a scripted clock, and a first
// pass that drops the window's input, skips the notice and the mode guide and
// starts the fresh world loading. The run's own work goes in the driver's
// afterEvents and afterFrame, after beginPass and endPass.

#include "server/Args.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "session/run/GameLoop.h"
#include "staging/StagedRuns.h"
#include "support/PlayWindow.h"
#include "support/TempHome.h"

namespace testsupport {

class PastMenusRun {
    TempHome home_; // first: HOME is set before anything else is made

public:
    PastMenusRun(const char* homeName, int renderDistance) : home_(homeName)
    {
        usePlayWindow(args);
        args.vsync = false;
        args.rd = renderDistance;
        driver.clock = [this] { return now; };
    }
    PastMenusRun(const PastMenusRun&) = delete;
    PastMenusRun& operator=(const PastMenusRun&) = delete;

    // First in afterEvents: the first pass's set-up, then no scripted key or
    // button down, so each pass sets only what it holds.
    void beginPass(tevak2::Session& s) const
    {
        tevak2::Input& in = s.input;
        if (pass == 0) {
            in.device = nullptr;
            s.frame.noticeFlag = false;
            s.frame.gameState = tevak2::GameState::Loading;
            s.settings.gameModeHints = false;
        }
        in.scripted.keys.fill(0);
        in.scripted.mouse.fill(0);
    }

    // First in afterFrame: counts the pass and moves the clock by step seconds.
    void endPass(double step = 1.0 / 60.0)
    {
        ++pass;
        now += step;
    }

    int run() const { return tevak2::runGame(args, driver, tevak2::stagedRuns()); }

    tevak2::Args args;
    tevak2::LoopDriver driver;
    double now = 10.0;
    int pass = 0;
};

} // namespace testsupport
