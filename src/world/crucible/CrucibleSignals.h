#pragma once

// What the running chambers draw beside their static records: the indicator
// lines from buttons to what they drive and the clock signs over timed doors.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2::crucible {

struct SignalLink {
    int32_t button = 0;
    int32_t door = -1;     // -1 for a platform link
    int32_t platform = -1; // -1 for a door link
    bool timed = false;    // the door is a timed one
    std::vector<glm::vec3> dots;    // from the button to the target
    std::vector<glm::vec3> normals; // one per dot: the surface it lies on
};

struct TimerSign {
    int32_t door = 0;
    glm::vec3 center{0.0f};
    glm::vec3 normal{0.0f}; // horizontal
};

// Both clamp the chamber to 0..23.
const std::vector<SignalLink>& signalLinks(int k);
const std::vector<TimerSign>& timerSigns(int k);

} // namespace tevak2::crucible
