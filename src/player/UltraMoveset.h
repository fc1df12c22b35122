#pragma once

// The Ultra moveset, its style ranks and its weapons. Declared with no effect
// until the movesets land: the state the controller hands over on a launch is
// kept, and nothing moves or fires.

#include <cstdint>

namespace tevak2 {

enum class UltraAction : uint8_t {
    Idle = 0,
    Walk = 1,
    Run = 2,
    Slide = 3,
    Dash = 4,
    Jump = 5,
    LongJump = 6,
    WallJump = 7,
    Slam = 8,
    SlamLand = 9,
    Punch = 10,
    Parry = 11,
    Whiplash = 12,
    COUNT = 13,
};

enum class UltraRank : uint8_t { None = 0, D = 1, C = 2, B = 3, A = 4, S = 5, SS = 6, SSS = 7, Ultra = 8 };

// One fired weapon event.
struct UltraFireEvent {
    uint8_t kind = 0;
};

struct UltraMoveset {
    bool launched = false;
    UltraAction action = UltraAction::Idle;
    float actionTime = 0.0f;
    float coyoteTimer = 0.0f;
    float dashTimer = 0.0f;
    bool onGround = true;
};

// The Ultra weapon kit as its HUD reads it.
struct UltraArsenal {
    int32_t slot = 0;
    int32_t variant[5] = {};
    int32_t form[5] = {};
    float charge = 0.0f;
    float heat = 0.0f;
    float rail = 0.0f;
    float oil = 0.0f;
    const char* displayName() const { return ""; }
};

// The rank of a style score: none below 20, then D at 20 up to Ultra at 620.
inline UltraRank ultraRankFromStyle(float style)
{
    static const float kFrom[8] = {20, 50, 90, 150, 230, 330, 460, 620};
    uint8_t rank = 0;
    for (float f : kFrom)
        rank = static_cast<uint8_t>(rank + (style >= f ? 1 : 0));
    return static_cast<UltraRank>(rank);
}

// "" for None and values above Ultra.
inline const char* ultraRankName(UltraRank rank)
{
    static const char* const kNames[9] = {"", "D", "C", "B", "A", "S", "SS", "SSS", "UNSTOPPABLE"};
    const auto r = static_cast<uint8_t>(rank);
    return r <= 8 ? kNames[r] : "";
}

inline const char* ultraWeaponSlotName(int32_t slot)
{
    static const char* const kNames[5] = {"REVOLVER", "SHOTGUN", "NAILGUN", "RAIL RIFLE", "ROCKET LAUNCHER"};
    return slot >= 0 && slot <= 4 ? kNames[slot] : "?";
}

// The alternate form's name for slots 0-2 in their alternate form, else "STANDARD".
inline const char* ultraWeaponFormName(int32_t slot, int32_t form)
{
    static const char* const kAlternate[3] = {"SLAB", "JACKHAMMER", "SAWBLADE"};
    return form == 1 && slot >= 0 && slot <= 2 ? kAlternate[slot] : "STANDARD";
}

} // namespace tevak2
