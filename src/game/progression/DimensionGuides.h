#pragma once

// The guide objectives of two themed worlds: where the Latte islands and Revav
// Ari send the player next, with up to two world markers; and the sewer
// campaign's marker in the Scatling sea.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>

namespace tevak2 {

class WorldGen;

struct GuideMarker {
    bool valid = false;
    glm::vec3 pos{0.0f};
    const char* label = "";
    glm::vec4 colour{1.0f};
};

struct GuideObjective {
    bool active = false;
    const char* title = "";
    std::string step;
    std::string detail;
    std::string tip;
    glm::vec4 accent{1.0f};
    GuideMarker primary;
    GuideMarker secondary;
};

// signals: the journal's signal word.
GuideObjective latteGuide(uint32_t seed, uint32_t signals);
// fragments: Bob fragments carried; visitedLair: the last lair stood in.
GuideObjective revavAriGuide(const WorldGen& gen, uint32_t signals, const glm::vec3& pos, int fragments,
                             const glm::ivec2& visitedLair);

// The point the sewer campaign's marker shows in the Scatling sea for a
// campaign stage (0 pumps, 1 cup, 2 purifier, 3 restored); false when none.
bool scatlingCampaignTarget(const WorldGen& gen, int stage, const glm::vec3& pos, glm::vec3& target);

} // namespace tevak2
