#pragma once

// Where the player's view goes this frame: the camera that the ragdoll switches
// to third person and back, and whether the view needs the post-effect target.

#include "session/state/Camera.h"
#include "session/state/Hands.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>

namespace tevak2 {

// On the ragdoll's start, first person goes to third when defaultThird is on;
// on its end the remembered mode returns, unless a capture forces third person.
void stepRagdollCamera(RagdollCamera& state, bool ragdolled, bool defaultThird, bool forcedThird, bool& thirdPerson);

struct PostEffectInputs {
    bool fractal = false; // the fractal dimension draws without them
    float damageTint = 0.0f;
    float tripVisual = 0.0f;
    int32_t tripLevel = 0;
    int32_t tripStage = 0;
    float moonBlend = 0.0f;
    float sunBlend = 0.0f;
    float exposure = 1.0f;
    float warmth = 0.0f;
    float vignette = 0.0f;
    bool tonemap = false;
    bool rayTracing = false; // the setting on and the device able
};

// The trip's strength: level x 0.25 x (0.55 + 0.15 x max(stage, 1)), within 0..1.
float tripStrength(int32_t level, int32_t stage);
bool postEffectsNeeded(const PostEffectInputs& in);
// The post-effect target: the window scaled by the render scale (0.25..1), at
// least one pixel each way.
glm::ivec2 postTargetSize(int32_t width, int32_t height, float renderScale);

// The pose a capture's name forces (see CaptureWeaponPose).
CaptureWeaponPose captureWeaponPose(const std::string& name);

} // namespace tevak2
