#pragma once

#include "support/GlTestSupport.h"
#include "support/TempHome.h"

#include "session/state/GameState.h"

#include "dimension/Dimension.h"
#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "session/run/Startup.h"
#include "session/run/WorldWiring.h"
#include "session/world/Streaming.h"
#include "staging/StagedRuns.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace testsupport {

// One started game for a whole suite: HOME is a scratch folder, the run is a
// capture run (nothing of the player's is touched) and the chunks around the
// player are streamed and lit before the first test. `session` stays null
// where there is no display with OpenGL 4.1 or the start failed.
struct LiveSession {
    explicit LiveSession(const char* name)
    {
        using namespace tevak2;
        if (!test::glDisplayAvailable())
            return;
        home = std::make_unique<TempHome>(name);
        auto s = std::make_unique<Session>();
        Args args;
        args.screenshot = (home->dir() / "capture.png").string();
        args.rd = 3;
        args.vsync = false;
        s->staging = stagedRuns();
        if (startUp(*s, args).has_value() || startSession(*s).has_value())
            return;
        s->input.device = nullptr;
        s->frame.gameState = GameState::Playing;
        s->world.stepLength = 1.0f / 60.0f;
        Dimension* d = currentDimension(s->world);
        if (d == nullptr)
            return;
        const ChunkPos centre{static_cast<int32_t>(std::floor(s->world.player.pos.x)) >> 4,
                              static_cast<int32_t>(std::floor(s->world.player.pos.z)) >> 4};
        for (int i = 0; i < 600; ++i) {
            streamAround(*s, s->world.player.pos, 2);
            const ChunkCoverage c = chunkCoverage(*d, centre, 2);
            if (c.lit - c.holes >= c.total)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        session = std::move(s);
    }
    ~LiveSession()
    {
        if (session)
            tevak2::shutDown(*session, false);
        session.reset();
    }
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    std::unique_ptr<TempHome> home;
    std::unique_ptr<tevak2::Session> session;
};

} // namespace testsupport
