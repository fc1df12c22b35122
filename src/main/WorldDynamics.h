#pragma once

// The dimension the local player is in, advanced at the start of the world
// step: its entities with every player in it as an anchor, the Weed world's
// car, and the ambient particles. A joined game leaves the world to its host.

#include <glm/vec3.hpp>

namespace tevak2 {

struct Session;

void activeDimensionDynamics(Session& s);

// The Weed world's car: how long the player has stood still and when the last
// car came. step() is true when a car should come now.
struct WeedCarClock {
    float still = 0.0f;
    double lastCar = -1e9;
    glm::vec3 lastPos{0.0f};
    bool hasLast = false;

    bool step(const glm::vec3& pos, float dt, double now, bool allowed);
};

// Where the car starts and how it moves: 18 blocks from the player against the
// camera's horizontal right, at 16 blocks per second along it (along x when the
// right has no horizontal length).
void weedCarStart(const glm::vec3& player, const glm::vec3& cameraRight, glm::vec3& start, glm::vec3& velocity);

} // namespace tevak2
