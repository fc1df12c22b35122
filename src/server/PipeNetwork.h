#pragma once

// Where the sewer pipe network takes a traveller: the pump station to repair,
// the Grand Purifier once the cup is won, the arrival dock once the sea is saved.

#include <glm/vec3.hpp>

#include <string>

namespace tevak2 {

class Dimension;
struct LevelData;

struct PipeDestination {
    bool found = false;
    bool sealed = false; // a pump is mended but the cup not won: the purifier's pipe is shut
    glm::vec3 destination{0.0f};
    std::string message;
};

PipeDestination pipeNetworkDestination(Dimension* dimension, const LevelData& level, const glm::vec3& from);

} // namespace tevak2
