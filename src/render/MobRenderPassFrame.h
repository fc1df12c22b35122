#pragma once

// What one entity pass shares between its drawing steps.

#include "render/MobRenderer.h"

namespace tevak2 {

struct PassFrameView {
    const World* world = nullptr;
    glm::mat4 viewProj{1.0f};
    float time = 0.0f; // the pass clock as a float
    double clock = 0.0;
    float skyFactor = 1.0f;
    bool fullBright = false;
    glm::vec3 camera{0.0f};
    const Texture* blockAtlas = nullptr;
    const DynamicLightSet* lights = nullptr;
};

struct MobRenderer::PassFrame {
    rhi::CommandEncoder* enc = nullptr;
    PassFrameView view;
    GunDrawContext gun;
    float light = 1.0f; // the light of the entity being drawn
    std::vector<const Entity*> props;
};

} // namespace tevak2
