#pragma once

// The story's presentation as the frame loop keeps it: the Ark boss fight (its
// intro, banners and defeat countdown, as the sky reads it), the developer keys,
// the story town's scene and the fractal journey's shore. Main thread only.

#include "block/EntityType.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace tevak2 {

// The boss's intro and each phase banner last this long.
inline constexpr double kBossIntroSeconds = 6.5;
inline constexpr double kBannerSeconds = 2.8;

// The Ark boss fight as the sky reads it: health below 0 when no fight runs.
struct ArkSky {
    float health = -1.0f;
    bool enraged = false;
    float defeatTimer = 0.0f;
};

struct StoryState {
    bool fight = false;
    EntityType bossType = EntityType::Zuvovoz;
    bool bossSeen = false;
    double introTimer = 0.0;
    float shake = 0.0f;
    int32_t lastPhase = 1;
    float bossHealth = -1.0f; // fraction; below 0 outside a fight
    bool enraged = false;
    std::string banner;
    double bannerTimer = 0.0;
    double defeatTimer = 0.0;
    glm::vec3 bossPos{0.0f};
    int32_t debugMode = 0; // 0..2, F1
    bool chunkBoundaries = false;
    int32_t appliedTextureStyle = -1;
    // The story town.
    uint32_t lastSceneRevision = 0xFFFFFFFFu; // the scene started last
    bool sceneCamera = false;                  // a scene holds the camera
    // The fractal journey's shore.
    bool shoreMark = false;

    ArkSky arkSky() const { return {bossHealth, enraged, static_cast<float>(defeatTimer)}; }
};

} // namespace tevak2
