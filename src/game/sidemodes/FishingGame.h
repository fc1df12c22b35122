#pragma once

// The fishing game: cast, wait for the bite, hook in its window. Declared with
// no effect until the fishing game lands: nothing is ever cast, so no fish bites.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class World;

struct FishingGame {
    // 0 idle, 1 charging, 2 waiting for the bite, 3 bite window, 4 showing a result.
    int32_t phase = 0; // the line shows in phases 2, 3 and 4
    glm::vec3 bobber{0.0f};
    float charge = 0.0f;  // cast power 0..1
    float target = 0.5f;  // the green zone's centre on the bite track
    float window = 0.16f; // the green zone's half width
    // The marker on the bite track, 0..1.
    float marker() const;

    // Events of one step: a fish starts to bite, or a bite was left unanswered.
    static constexpr int kBite = 1;
    static constexpr int kSlipped = 2;
    // The timing of charge, flight, bite and grades comes with the fishing game.
    int update(float dt);
    void beginCharge();
    bool cast(const World& world, const glm::vec3& eye, const glm::vec3& direction, uint32_t seed);
    // The grade of the catch, 1 to 3; 0 for a miss.
    int hook();
};

} // namespace tevak2
