#pragma once

// Where the player's view goes this frame: the camera that the ragdoll switches
// to third person and back, and whether the view needs the post-effect target.

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>

namespace tevak2 {

// What the ragdoll camera remembers between frames.
struct RagdollCamera {
    bool wasRagdolled = false;
    bool switched = false;      // the ragdoll's start moved the camera to third person
    bool rememberedThird = false; // the mode before it
};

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

// The weapon state a capture's viewmodel pose forces: which weapon, its action
// and the time into that action. "gun_fire", "gun_cycle", "gun_reload",
// "gun_inspect", "gun_equip" and "gun" (idle); "aim" and "sprint" hold the gun;
// "shotgun_fire", "shotgun_pump", "shotgun_reload"; "orange" (the portal gun's
// orange shot). Any other name forces no weapon.
enum class CaptureWeapon : uint8_t { None, Gun, Shotgun, PortalGun };
enum class CaptureAction : uint8_t { Idle, Fire, Cycle, Reload, Inspect, Equip, Aim, Sprint, Pump, Orange };
struct CaptureWeaponPose {
    CaptureWeapon weapon = CaptureWeapon::None;
    CaptureAction action = CaptureAction::Idle;
    float time = 0.0f; // seconds: fire 0.14, cycle 0.66, reload 2.9, inspect 2.6, pump 0.23
};
CaptureWeaponPose captureWeaponPose(const std::string& name);

} // namespace tevak2
