#pragma once

// The guide objectives of the themed worlds: where the Latte islands and Revav
// Ari send the player next. Declared with no effect until the themed worlds'
// guides land: neither world has an objective.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace tevak2 {

class WorldGen;

struct GuideObjective {
    bool valid = false;
    std::string title;
    std::string text;
    glm::vec3 target{0.0f};
};

// (world seed, stage)
GuideObjective latteGuide(unsigned int, unsigned int);
// (generator, seed, player position, stage, the lair centre)
GuideObjective revavAriGuide(WorldGen&, unsigned int, const glm::vec3&, int, glm::ivec2&);

} // namespace tevak2
