#pragma once

// Embers and smoke over burning bodies: the local player, burning mobs and
// burning remote players, at most a fixed number of bodies a frame.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

namespace net {
class InterpBuffer;
struct RemotePlayer;
} // namespace net

class Dimension;
class ParticleSystem;
struct Entity;
struct Player;

constexpr int kBurnSparkBodies = 24; // the frame's budget

// Takes one from the budget; draws only while the budget was above 0.
void emitBurnSparks(int& budget, ParticleSystem& particles, const glm::vec3& position, float height);
// The other players of a session as this frame draws them: the roster's
// records, their interpolated positions and the dimension shown.
struct RemoteBurners {
    const std::vector<net::RemotePlayer>* players = nullptr;
    const net::InterpBuffer* interp = nullptr;
    double now = 0.0;
    uint8_t dim = 0;
};
// The frame's burning pass over the local player, the dimension's mobs (or,
// given, the mobs this game is shown of it: a joined game's host's) and the
// remote players in that dimension whose burning flag is set.
void burnSparksPass(ParticleSystem& particles, const Player& player, const Dimension& dim,
                    const RemoteBurners& remotes = {}, const std::vector<Entity>* shown = nullptr);

} // namespace tevak2
