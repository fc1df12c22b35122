#pragma once

// The Ultra mode's five weapons, three variants each, the first three with an
// alternate form. The arsenal owns selection, cooldowns, charges and ammo and
// turns one frame of trigger input into fire events; it casts no ray and
// spawns nothing: the controller hands every event to the game. Main thread only.

#include "entity/EntityKinds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

enum class UltraWeaponSlot : uint8_t { Revolver = 0, Shotgun = 1, Nailgun = 2, Railcannon = 3, RocketLauncher = 4 };

enum class UltraWeaponForm : uint8_t { Standard = 0, Alternate = 1 };

enum class UltraFireKind : uint8_t {
    Revolver = 0,
    PiercerBeam = 1,
    Sharpshooter = 2,
    Shotgun = 3,
    Jackhammer = 4,
    Coin = 5,
    CoreEject = 6,
    Chainsaw = 7,
    Nail = 8,
    Sawblade = 9,
    Magnet = 10,
    Overheat = 11,
    Jumpstart = 12,
    ElectricRail = 13,
    Screwdriver = 14,
    MaliciousRail = 15,
    Rocket = 16,
    Cannonball = 17,
    Oil = 18,
    FreezeRockets = 19,
};

inline constexpr int32_t kUltraWeaponSlots = 5;
inline constexpr int32_t kUltraFireKinds = 20;

// "REVOLVER" ...; "?" above the last slot.
const char* ultraWeaponSlotName(UltraWeaponSlot slot);
// The variant's name, variant clamped to 0..2; "?" for a slot above the last.
const char* ultraWeaponVariantName(UltraWeaponSlot slot, int32_t variant);
// The alternate form's name for the first three slots in that form, else "STANDARD".
const char* ultraWeaponFormName(UltraWeaponSlot slot, UltraWeaponForm form);
bool ultraWeaponHasAlternate(UltraWeaponSlot slot);
// Slot and variant pairs plus those with the alternate form.
int32_t ultraWeaponLoadoutCount();
// "REVOLVER" ...; "?" above the last kind.
const char* ultraFireKindName(UltraFireKind kind);
// The projectile variant the game spawns for a shot of this kind.
uint8_t ultraProjectileForFire(UltraFireKind kind);

struct UltraFireEvent {
    UltraFireKind kind = UltraFireKind::Revolver;
    float damage = 0.0f;
    float speed = 0.0f;  // projectile or throw speed
    float spread = 0.0f; // cone radius of pellets
    float radius = 0.0f; // reach or blast radius
    float charge = 0.0f; // 0..1
    int32_t count = 0;   // pellets or rays; 0 marks an overpumped shotgun
    int32_t bounces = 0;
    bool alternate = false; // the weapon was in its alternate form
    bool frozen = false;    // the rocket-freeze state after this shot
};

struct UltraArsenalInput {
    float dt = 0.0f;
    float speed = 0.0f; // the player's horizontal speed
    bool primaryHeld = false;
    bool primaryPressed = false;
    bool primaryReleased = false;
    bool altHeld = false;
    bool altPressed = false;
    bool altReleased = false;
};

struct UltraArsenal {
    static constexpr int32_t kCoinCapacity = 4;
    static constexpr float kCoinSeconds = 4.0f;
    static constexpr int32_t kSharpCapacity = 3;
    static constexpr float kSharpSeconds = 6.66f;
    static constexpr float kRailSeconds = 16.0f;
    static constexpr float kFuelSeconds = 6.0f;

    UltraWeaponSlot slot = UltraWeaponSlot::Revolver;
    uint8_t variants[kUltraWeaponSlots] = {};
    uint8_t forms[kUltraWeaponSlots] = {};
    float primaryCooldown[kUltraWeaponSlots] = {};
    float altCooldown[kUltraWeaponSlots] = {};
    float charge = 0.0f;
    float recoil = 0.0f; // view kick 0..1
    float tickTimer = 0.0f;
    int32_t pumps = 0;
    int32_t coinsLeft = kCoinCapacity; // read through coins()
    float coinRecharge = 0.0f;
    int32_t sharpCharges = kSharpCapacity;
    float sharpRecharge = 0.0f;
    float heat = 0.0f;
    float railCharge = 1.0f;
    float fuel = 1.0f;
    bool frozenRockets = false; // read through rocketsFrozen()

    void reset() { *this = UltraArsenal{}; }
    void clearCharge();
    // A slot above the last is ignored; the current slot with cycle advances its variant.
    void selectSlot(int32_t slot, bool cycle);
    void cycleVariant();
    // Flips the form of the first three slots; whether the slot has one.
    bool toggleForm();
    void debugSetSlot(int32_t slot, int32_t variant, UltraWeaponForm form);
    std::vector<UltraFireEvent> update(const UltraArsenalInput& in);

    int32_t variant() const { return variants[static_cast<int>(slot)]; }
    bool alternateForm() const { return forms[static_cast<int>(slot)] == static_cast<uint8_t>(UltraWeaponForm::Alternate); }
    std::string displayName() const;
    int32_t coins() const { return coinsLeft; }
    float railReady() const { return railCharge; }
    bool rocketsFrozen() const { return frozenRockets; }

    void emit(std::vector<UltraFireEvent>& events, UltraFireKind kind, float damage, float speed, int32_t count,
              float spread = 0.0f, float radius = 0.0f, float charge = 0.0f, int32_t bounces = 0);

private:
    void recharge(const UltraArsenalInput& in, float dt);
    void revolver(const UltraArsenalInput& in, float dt, std::vector<UltraFireEvent>& out);
    void shotgun(const UltraArsenalInput& in, float dt, std::vector<UltraFireEvent>& out);
    void nailgun(const UltraArsenalInput& in, std::vector<UltraFireEvent>& out);
    void railcannon(const UltraArsenalInput& in, std::vector<UltraFireEvent>& out);
    void rocketLauncher(const UltraArsenalInput& in, float dt, std::vector<UltraFireEvent>& out);
};

} // namespace tevak2
