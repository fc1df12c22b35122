#pragma once

// What the player's camera keeps between frames beyond the player record: the
// ragdoll's switch to third person, and the weapon pose a capture forces on
// the hands. Main thread only.

#include <cstdint>

namespace tevak2 {

// What the ragdoll camera remembers between frames.
struct RagdollCamera {
    bool wasRagdolled = false;
    bool switched = false;      // the ragdoll's start moved the camera to third person
    bool rememberedThird = false; // the mode before it
};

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

} // namespace tevak2
