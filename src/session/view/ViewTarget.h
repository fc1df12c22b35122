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
    float mono = 0.0f;    // the grey of the blank room, eased in and out
    float tripVisual = 0.0f;
    float pcp = 0.0f;     // the PCP haze, pcpStrength of the player's dose
    float moonBlend = 0.0f;
    float sunBlend = 0.0f;
    float exposure = 1.0f;
    float warmth = 0.0f;
    float vignette = 0.0f;
    float bloom = 0.0f;
    float renderScale = 1.0f;
    bool tonemap = false;
    bool rayTracing = false; // the setting on and the device able
};

// The PCP haze while the effect lasts: seconds x 0.25 x (0.55 + 0.15 x
// max(doses, 1)), within 0..1; 0 once the seconds have run out.
float pcpStrength(float seconds, int32_t doses);
// The grey's blend after one frame: min(2.5 x dt, 1) of the way to 1 in the
// blank room and to 0 elsewhere; a blend below 0.002 is 0.
float stepMonoBlend(float blend, bool blankRoom, float dt);
bool postEffectsNeeded(const PostEffectInputs& in);
// The post-effect target: the window scaled by the render scale (0.25..1), at
// least one pixel each way.
glm::ivec2 postTargetSize(int32_t width, int32_t height, float renderScale);

// The pose a capture's name forces (see CaptureWeaponPose).
CaptureWeaponPose captureWeaponPose(const std::string& name);

} // namespace tevak2
