#pragma once

// A joined game's weather: the host's storms of the player's dimension push the
// local player, and in Revav Ari its tornadoes, tsunami and earthquake hurt in
// pulses.

#include <vector>

namespace tevak2 {

class Dimension;
struct ClientStepState;
struct Player;
struct TornadoState;

namespace net {
class Client;
}

// What the host's storms act on. The frame's tornadoes gain the host's.
struct HostStormTarget {
    net::Client& client;
    ClientStepState& state;
    Player& player;
    float& cameraShake;
    double now = 0.0;
    float dt = 0.0f;
};

void feelHostStorms(HostStormTarget& t, Dimension& d, std::vector<TornadoState>& tornadoes);

} // namespace tevak2
