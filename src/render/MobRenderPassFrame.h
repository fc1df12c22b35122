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
    uint32_t mobIndex = 0; // its place in the list, for mobs without a network id
    std::vector<const Entity*> props;
};

// The matrices and animation of the box mob being drawn.
struct MobRenderer::MobDrawState {
    glm::mat4 model{1.0f}; // M
    glm::mat4 body{1.0f};
    glm::mat4 head{1.0f};
    bool derived = false;
    float swing = 0.0f;
    bool fire = false;
    bool hurt = false;
    float time = 0.0f;

    // Legs stay on the ground while the body bobs; head parts turn with the head.
    const glm::mat4& offset(const Part& p) const
    {
        static const glm::mat4 kIdentity(1.0f);
        const bool grounded = p.foot != 0 || p.role == PartRole::Leg ||
                              (p.swing != 0 && p.center.y - p.size.y / 2.0f < 0.12f);
        if (!derived || grounded)
            return kIdentity;
        return p.head != 0 ? head : body;
    }
};

} // namespace tevak2
