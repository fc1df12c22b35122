#pragma once

// What the loopback session suites share: one host and its clients bound to
// loopback ports and stepped in lock-step on a simulated clock that the suite owns.

#include "net/PlayerState.h"

#include <glm/vec3.hpp>

#include <functional>
#include <utility>
#include <vector>

namespace tevak2::net {
class Client;
class Host;
} // namespace tevak2::net

namespace tevak2::selftest {

inline constexpr char kLoopbackAddress[] = "127.0.0.1";
inline constexpr char kSkipTestPort[] = "could not bind test port";

// A default player state with only its position set, built afresh every frame.
net::PlayerState fixturePlayerState(const glm::vec3& pos);

// One suite's frame pump. Each frame: the clock advances by step, the host
// updates with its state, then each client in order with its own; the sleep
// rule decides whether a 1 ms wall-clock sleep follows.
struct LoopbackPump {
    enum class Sleep { Never, AfterEveryFrame, WhileFirstClientJoining };

    LoopbackPump(double& clock, net::Host& sessionHost, std::vector<net::Client*> sessionClients = {})
        : t(clock), host(sessionHost), clients(std::move(sessionClients))
    {
    }

    double& t;
    net::Host& host;
    std::vector<net::Client*> clients;
    net::PlayerState hostState = fixturePlayerState({0.0f, 80.0f, 0.0f});
    std::vector<net::PlayerState> clientStates; // one per client; missing ones stand at (0, 80, 0)
    double step = 0.05;
    Sleep sleep = Sleep::Never;

    void frame();
    void frames(int count);
    // Early-exit wait: while the condition does not hold and fewer than limit
    // frames have run, pump one frame (with a 1 ms sleep when asked). Returns
    // the condition, for the one check that follows.
    bool waitFor(const std::function<bool()>& done, int limit, bool sleepAfterFrame);
};

void sleepOneMillisecond();

} // namespace tevak2::selftest
