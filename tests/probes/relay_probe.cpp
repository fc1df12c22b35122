// A rendezvous relay on 127.0.0.1 for the scripts: it binds a free UDP port,
// prints "RELAY_PORT <port>" and serves until it is told to stop (SIGTERM or
// SIGINT) or its time runs out (the first argument, in seconds; 60 by default).
#include "net/RelayServer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

std::atomic<bool> g_stop{false};

void onSignal(int)
{
    g_stop = true;
}

} // namespace

int main(int argc, char** argv)
{
    const double limit = argc > 1 ? std::atof(argv[1]) : 60.0;
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    tevak2::net::RelayConfig config;
    config.port = 0;
    config.bindHost = "127.0.0.1";
    tevak2::net::RelayServer relay;
    if (!relay.start(config)) {
        std::printf("RELAY_PROBE_FAIL could not bind\n");
        return 1;
    }
    std::printf("RELAY_PORT %u\n", relay.localPort());
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (g_stop || now > limit)
            break;
        relay.update(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    relay.stop();
    return 0;
}
