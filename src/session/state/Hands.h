#pragma once

// The first-person hands as the view draws them: the swing of the hand, and the
// weapon pose a capture forces on them. Main thread only.

#include <cstdint>

namespace tevak2 {

inline constexpr double kSwingSeconds = 0.28;

// The hand's swing: the timer grows each frame and restarts once it has run a
// full swing and the hands are clicked.
struct SwingTimer {
    double timer = kSwingSeconds;
    void advance(double dt, bool click);
    // 0..1 while swinging, else 0.
    float progress() const;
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
