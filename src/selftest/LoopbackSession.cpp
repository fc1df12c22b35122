/*
 * Advances a host and its clients one frame at a time on the suite's own clock, with optional real
 * sleeps that leave simulated time unchanged.
 */
#include "selftest/LoopbackSession.h"

#include "net/Client.h"
#include "net/Host.h"

#include <chrono>
#include <thread>

namespace tevak2::selftest {

net::PlayerState fixturePlayerState(const glm::vec3& pos)
{
    net::PlayerState s;
    s.pos = pos;
    return s;
}

void sleepOneMillisecond()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackPump::frame()
{
    t += step;
    host.update(t, hostState);
    for (size_t i = 0; i < clients.size(); ++i) {
        const net::PlayerState state = i < clientStates.size() ? clientStates[i] : fixturePlayerState({0.0f, 80.0f, 0.0f});
        clients[i]->update(t, state);
    }
    // Read after the updates, so the frame in which the first client connects no longer sleeps.
    const bool joining = !clients.empty() && !clients[0]->connected();
    if (sleep == Sleep::AfterEveryFrame || (sleep == Sleep::WhileFirstClientJoining && joining))
        sleepOneMillisecond();
}

void LoopbackPump::frames(int count)
{
    for (int i = 0; i < count; ++i)
        frame();
}

bool LoopbackPump::waitFor(const std::function<bool()>& done, int limit, bool sleepAfterFrame)
{
    // The condition is tested before each frame and again on return, so it must bear repeated
    // calls; a limit of 0 pumps nothing.
    for (int i = 0; i < limit && !done(); ++i) {
        frame();
        if (sleepAfterFrame)
            sleepOneMillisecond();
    }
    return done();
}

} // namespace tevak2::selftest
