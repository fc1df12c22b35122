#pragma once

// What the story glue keeps across passes for the stages that read it: the
// presentation of the Ark boss fight (the intro camera, the phase banner and
// the defeat countdown) and the Dodivuv camera scene. The story glue writes
// it; the sky, the music, the simulation gates and the screens read it. Main
// thread only.

#include "entity/EntityType.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace tevak2 {

struct ArkFightState {
    bool fight = false;                         // a boss of the Ark was alive on the last pass
    EntityType bossType = EntityType::Zuvovoz;  // Zuvovoz or Zorvek
    bool seen = false;                          // the intro already started for this fight
    double introTimer = 0.0;                    // seconds left of the intro camera
    float shake = 0.0f;
    int32_t lastPhase = 1;
    float healthFraction = -1.0f;               // -1 outside a fight
    bool enraged = false;
    std::string banner;
    double bannerTimer = 0.0;
    double defeatTimer = 0.0;                   // the seconds after a defeat
    glm::vec3 bossPos{0.0f};
};

struct DodivuvSceneState {
    bool on = false;            // a camera scene runs
    uint32_t sceneId = 0;       // the revision counter it started at
    int32_t index = 0;
    float clock = 0.0f;         // seconds since the scene started
    uint32_t revisionSeen = 0;
};

struct StoryGlueState {
    ArkFightState ark;
    DodivuvSceneState dodivuv;
};

// The pending dealership heist warning that waits for the player's answer.
struct HeistWarning {
    bool pending = false;
    uint8_t target = 0; // HeistTarget, 0 none
    int32_t slot = 0;   // the dealership car slot, for a car
    glm::ivec3 block{0};
    double raisedAt = 0.0;

    void clear() { *this = HeistWarning{}; }
};

} // namespace tevak2
