#pragma once

// Embers and smoke over burning bodies: the local player, burning mobs, at
// most a fixed number of bodies a frame.

#include <glm/vec3.hpp>

namespace tevak2 {

class Dimension;
class ParticleSystem;
struct Player;

constexpr int kBurnSparkBodies = 24; // the frame's budget

// Takes one from the budget; draws only while the budget was above 0.
void emitBurnSparks(int& budget, ParticleSystem& particles, const glm::vec3& position, float height);
// The frame's burning pass over the local player and the dimension's mobs.
void burnSparksPass(ParticleSystem& particles, const Player& player, const Dimension& dim);

} // namespace tevak2
