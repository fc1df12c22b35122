/*
 * Turns trigger input into a list of fire events for five weapon slots, each with three variants
 * and some with an alternate form. update() first recharges the timers and supplies of all slots
 * and then runs the handler of the selected slot alone, so a weapon recovers while another is in
 * hand. Handlers add their shots through emit(), which also stamps the form and freeze state and
 * raises recoil. charge and tickTimer are shared by the weapons, so changes of slot, variant or
 * form clear them, while coins, heat, pumps, rail charge and fuel carry over.
 */
#include "player/UltraArsenal.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

struct SlotRow {
    const char* name;
    const char* variants[3];
    const char* alternate; // null: no alternate form
};

// Rows are indexed by the slot's enum value and must stay in that order. A null alternate is what
// makes toggleForm() refuse and the form name read "STANDARD".
const SlotRow kSlots[kUltraWeaponSlots] = {
    {"REVOLVER", {"PIERCER", "MARKSMAN", "SHARPSHOOTER"}, "SLAB"},
    {"SHOTGUN", {"GRENADE", "OVERPUMP", "SAW LAUNCHER"}, "JACKHAMMER"},
    {"NAILGUN", {"ATTRACTOR", "OVERHEAT", "JUMPSTART"}, "SAWBLADE"},
    {"RAIL RIFLE", {"ELECTRIC", "SCREWDRIVER", "MALICIOUS"}, nullptr},
    {"ROCKET LAUNCHER", {"TIME STOP", "HEAVY CANNON", "FIRESTARTER"}, nullptr},
};

struct FireRow {
    const char* name;
    uint8_t projectile;
};

// Row i belongs to the fire kind with value i. A new kind needs its row at the same position,
// since a row left out at the end would have a null name.
const FireRow kFire[kUltraFireKinds] = {
    {"REVOLVER", 35},     {"PIERCER", 35},      {"SHARPSHOOTER", 35},   {"SHOTGUN", 35}, {"JACKHAMMER", 35},
    {"COIN", 32},         {"GRENADE", 33},      {"CHAINSAW", 34},       {"NAIL", 35},    {"SAWBLADE", 36},
    {"MAGNET", 37},       {"OVERHEAT", 42},     {"JUMPSTART", 35},      {"ELECTRIC RAIL", 35},
    {"SCREWDRIVER", 38},  {"MALICIOUS RAIL", 35}, {"ROCKET", 39},       {"CANNONBALL", 40},
    {"OIL", 41},          {"TIME STOP", 35},
};

constexpr float kMaxDt = 0.05f;
// One shot's recoil of 0.62 fades in about 0.11 s at 5.5 per second; a burst stops at 1, which
// takes about 0.18 s.
constexpr float kRecoilPerShot = 0.62f;
constexpr float kRecoilDecay = 5.5f;
constexpr float kPumpRecoil = 0.18f;
constexpr int32_t kMaxPumps = 3;
constexpr float kSawTick = 0.22f;
constexpr float kOilTick = 0.05f;
constexpr float kOilMinFuel = 0.25f;

bool ready(float cooldown) { return cooldown <= 0.0f; }

// Adds up to one unit of charge.
void chargeUp(float& charge, float amount) { charge = std::min(charge + amount, 1.0f); }

int slotIndex(UltraWeaponSlot s) { return static_cast<int>(s); }

} // namespace

const char* ultraWeaponSlotName(UltraWeaponSlot slot)
{
    const int i = slotIndex(slot);
    return i < kUltraWeaponSlots ? kSlots[i].name : "?";
}

const char* ultraWeaponVariantName(UltraWeaponSlot slot, int32_t variant)
{
    const int i = slotIndex(slot);
    return i < kUltraWeaponSlots ? kSlots[i].variants[std::clamp(variant, 0, 2)] : "?";
}

const char* ultraWeaponFormName(UltraWeaponSlot slot, UltraWeaponForm form)
{
    const int i = slotIndex(slot);
    if (form == UltraWeaponForm::Alternate && i < kUltraWeaponSlots && kSlots[i].alternate)
        return kSlots[i].alternate;
    return "STANDARD";
}

bool ultraWeaponHasAlternate(UltraWeaponSlot slot)
{
    const int i = slotIndex(slot);
    return i < kUltraWeaponSlots && kSlots[i].alternate != nullptr;
}

int32_t ultraWeaponLoadoutCount()
{
    int32_t n = 0;
    // Three slots with an alternate give 6 each and two without give 3 each, 24 in total.
    for (const SlotRow& row : kSlots)
        n += row.alternate ? 6 : 3;
    return n;
}

const char* ultraFireKindName(UltraFireKind kind)
{
    const int i = static_cast<int>(kind);
    return i < kUltraFireKinds ? kFire[i].name : "?";
}

uint8_t ultraProjectileForFire(UltraFireKind kind)
{
    const int i = static_cast<int>(kind);
    return i < kUltraFireKinds ? kFire[i].projectile : 35;
}


void UltraArsenal::clearCharge()
{
    charge = 0.0f;
    tickTimer = 0.0f;
}

void UltraArsenal::selectSlot(int32_t s, bool cycle)
{
    if (s < 0 || s >= kUltraWeaponSlots)
        return;
    // Choosing the slot already in hand with cycle set steps its variant, wrapping from 2 to 0;
    // otherwise the slot changes and its own remembered variant returns. An index out of range
    // leaves everything alone, the charge included.
    if (cycle && s == slotIndex(slot))
        variants[s] = static_cast<uint8_t>((variants[s] + 1) % 3);
    else
        slot = static_cast<UltraWeaponSlot>(s);
    clearCharge();
}

void UltraArsenal::cycleVariant()
{
    uint8_t& v = variants[slotIndex(slot)];
    v = static_cast<uint8_t>((v + 1) % 3);
    clearCharge();
}

bool UltraArsenal::toggleForm()
{
    if (!ultraWeaponHasAlternate(slot))
        return false;
    uint8_t& f = forms[slotIndex(slot)];
    f = f == 0 ? 1 : 0;
    clearCharge();
    return true;
}

void UltraArsenal::debugSetSlot(int32_t s, int32_t variant, UltraWeaponForm form)
{
    if (s >= 0 && s < kUltraWeaponSlots) {
        // The slot is set first because the check for an alternate form two lines down asks about
        // the new slot.
        slot = static_cast<UltraWeaponSlot>(s);
        variants[s] = static_cast<uint8_t>(std::clamp(variant, 0, 2));
        forms[s] = static_cast<uint8_t>(ultraWeaponHasAlternate(slot) ? form : UltraWeaponForm::Standard);
    }
    clearCharge();
}

std::string UltraArsenal::displayName() const
{
    const int i = slotIndex(slot);
    if (i >= kUltraWeaponSlots)
        return "?";
    // The alternate's name follows the variant's: the revolver's variant 1 in its alternate form
    // reads "MARKSMAN SLAB".
    std::string name = ultraWeaponVariantName(slot, variants[i]);
    if (alternateForm() && ultraWeaponHasAlternate(slot))
        name += std::string(" ") + kSlots[i].alternate;
    return name;
}

// One call makes one event whatever the count, so a spread of pellets adds recoil once. The form
// and freeze state are read at the moment of the call, so a handler that changes them has to do so
// first.
void UltraArsenal::emit(std::vector<UltraFireEvent>& events, UltraFireKind kind, float damage, float speed,
                        int32_t count, float spread, float radius, float chargeValue, int32_t bounces)
{
    UltraFireEvent e;
    e.kind = kind;
    e.damage = damage;
    e.speed = speed;
    e.spread = spread;
    e.radius = radius;
    e.charge = chargeValue;
    e.count = count;
    e.bounces = bounces;
    e.alternate = alternateForm();
    e.frozen = frozenRockets;
    events.push_back(e);
    recoil = std::min(recoil + kRecoilPerShot, 1.0f);
}

std::vector<UltraFireEvent> UltraArsenal::update(const UltraArsenalInput& in)
{
    // A NaN would pass through the clamp and stay in the timers for good, so a dt that is not
    // finite counts as no time. Long frames are cut to 0.05 s.
    const float dt = std::isfinite(in.dt) ? std::clamp(in.dt, 0.0f, kMaxDt) : 0.0f;
    // Recharging comes first, so a cooldown that runs out in this frame already allows a shot in
    // it.
    recharge(in, dt);
    std::vector<UltraFireEvent> events;
    switch (slot) {
    case UltraWeaponSlot::Revolver: revolver(in, dt, events); break;
    case UltraWeaponSlot::Shotgun: shotgun(in, dt, events); break;
    case UltraWeaponSlot::Nailgun: nailgun(in, events); break;
    case UltraWeaponSlot::Railcannon: railcannon(in, events); break;
    case UltraWeaponSlot::RocketLauncher: rocketLauncher(in, dt, events); break;
    }
    return events;
}

// Cooldowns, recoil, coins, sharpshooter charges, heat, rail and fuel.
void UltraArsenal::recharge(const UltraArsenalInput& in, float dt)
{
    for (int i = 0; i < kUltraWeaponSlots; ++i) {
        primaryCooldown[i] = std::max(primaryCooldown[i] - dt, 0.0f);
        altCooldown[i] = std::max(altCooldown[i] - dt, 0.0f);
    }
    recoil = std::max(recoil - kRecoilDecay * dt, 0.0f);

    if (coinsLeft < kCoinCapacity) {
        coinRecharge += dt;
        // Whole intervals become coins and the remainder is kept, so the rate does not depend on
        // the frame length. At capacity the remainder is dropped, and the next coin spent waits a
        // full interval.
        while (coinRecharge >= kCoinSeconds && coinsLeft < kCoinCapacity) {
            coinRecharge -= kCoinSeconds;
            ++coinsLeft;
        }
    }
    if (coinsLeft >= kCoinCapacity)
        coinRecharge = 0.0f;
    if (sharpCharges < kSharpCapacity) {
        sharpRecharge += dt;
        while (sharpRecharge >= kSharpSeconds && sharpCharges < kSharpCapacity) {
            sharpRecharge -= kSharpSeconds;
            ++sharpCharges;
        }
    }
    if (sharpCharges >= kSharpCapacity)
        sharpRecharge = 0.0f;

    // Heat falls at 0.42 per second, or 0.12 while the primary trigger is held. Full heat is gone
    // in about 2.4 s once the trigger is released.
    heat = std::max(heat - (in.primaryHeld ? 0.12f : 0.42f) * dt, 0.0f);
    railCharge = std::min(railCharge + dt / kRailSeconds, 1.0f);
    if (railCharge > 0.99999f) // sums of small steps fall a hair short
        railCharge = 1.0f;
    fuel = std::min(fuel + dt / kFuelSeconds, 1.0f);
}

void UltraArsenal::revolver(const UltraArsenalInput& in, float dt, std::vector<UltraFireEvent>& out)
{
    const int s = slotIndex(UltraWeaponSlot::Revolver);
    const bool alt = alternateForm();
    if (in.primaryPressed && ready(primaryCooldown[s])) {
        emit(out, UltraFireKind::Revolver, alt ? 8.0f : 5.0f, 0.0f, 1);
        primaryCooldown[s] = alt ? 1.0f : 0.5f;
    }
    switch (variants[s]) {
    case 0: // piercer: a full charge fires a beam on release
        // A full charge takes 0.5 s of holding, and none builds during the cooldown. Releasing
        // early drops the charge without a shot.
        if (in.altHeld && ready(altCooldown[s]))
            chargeUp(charge, 2.0f * dt);
        if (in.altReleased) {
            if (charge >= 1.0f && ready(altCooldown[s])) {
                emit(out, UltraFireKind::PiercerBeam, alt ? 18.0f : 13.0f, 0.0f, alt ? 2 : 3, 0.0f, 0.0f, 1.0f);
                altCooldown[s] = 2.5f;
            }
            charge = 0.0f;
        }
        break;
    case 1: // marksman: a coin toss
        // The toss has no cooldown; the coins left are its only limit.
        if (in.altPressed && coinsLeft >= 1) {
            --coinsLeft;
            emit(out, UltraFireKind::Coin, 0.0f, 13.0f, 1);
        }
        break;
    default: // sharpshooter: more charge, more bounces
        if (in.altHeld && sharpCharges > 0)
            chargeUp(charge, dt / 2.5f);
        if (in.altReleased) {
            // Full charge takes 2.5 s, so the 0.12 minimum is a hold of 0.3 s. A shorter one is
            // dropped without spending a sharpshooter charge.
            if (charge >= 0.12f && sharpCharges > 0) {
                --sharpCharges;
                // A charge of 0.5 gives floor(1.5) + 1 = 2 bounces and 0.7 gives 3; a full charge
                // would give 4 and is clamped to 3.
                const int32_t bounces = std::clamp(static_cast<int32_t>(std::floor(3.0f * charge)) + 1, 1, 3);
                emit(out, UltraFireKind::Sharpshooter, alt ? 9.0f : 6.0f, 0.0f, 1, 0.0f, 0.0f, charge, bounces);
            }
            charge = 0.0f;
        }
        break;
    }
}

void UltraArsenal::shotgun(const UltraArsenalInput& in, float dt, std::vector<UltraFireEvent>& out)
{
    const int s = slotIndex(UltraWeaponSlot::Shotgun);
    const int v = variants[s];
    const bool alt = alternateForm();
    if (alt) { // jackhammer: charge, or run, into a heavier blow
        if (in.primaryHeld && ready(primaryCooldown[s]))
            chargeUp(charge, dt / 0.48f);
        if (in.primaryReleased && charge > 0.1f && ready(primaryCooldown[s])) {
            // The greater of charge and running speed counts. Speed 10 with a charge of 0.2 gives
            // a power of 0.5 and so 12.5 damage, while the event still carries the charge of 0.2.
            const float power = std::max(charge, std::clamp(in.speed / 20.0f, 0.0f, 1.0f));
            emit(out, UltraFireKind::Jackhammer, 7.0f + 11.0f * power, 0.0f, 1, 0.0f, 2.2f, charge);
            primaryCooldown[s] = 1.0f;
            charge = 0.0f;
        }
    } else if (in.primaryPressed && ready(primaryCooldown[s])) {
        // Three pumps turn the shot into a blast with no pellets and a radius of 4.6; zero to two
        // pumps fire 10, 16 or 24 pellets.
        if (v == 1 && pumps >= kMaxPumps) {
            emit(out, UltraFireKind::Shotgun, 10.0f, 0.0f, 0, 0.0f, 4.6f);
        } else {
            static const int32_t kPumpedPellets[kMaxPumps] = {10, 16, 24};
            const int32_t pellets = v == 1 ? kPumpedPellets[std::clamp(pumps, 0, kMaxPumps - 1)] : 12;
            emit(out, UltraFireKind::Shotgun, 0.8f, 0.0f, pellets, 0.035f + 0.014f * static_cast<float>(pumps));
        }
        pumps = 0;
        primaryCooldown[s] = v == 1 ? 0.9f : 1.25f;
    }

    switch (v) {
    case 0: // core eject: a charged grenade throw
        if (in.altHeld && ready(altCooldown[s]))
            chargeUp(charge, dt / 0.8f);
        // The release throws even with no charge: speed runs from 14 on a tap to 28 after a hold
        // of 0.8 s.
        if (in.altReleased && ready(altCooldown[s])) {
            emit(out, UltraFireKind::CoreEject, 11.0f, 14.0f + 14.0f * charge, 1, 0.0f, 4.8f, charge);
            altCooldown[s] = alt ? 2.3f : 1.4f;
            charge = 0.0f;
        }
        break;
    case 1: // pump charge
        if (in.altPressed) {
            // Presses beyond the third add recoil but no further pump.
            pumps = std::min(pumps + 1, kMaxPumps);
            recoil = std::min(recoil + kPumpRecoil, 1.0f);
        }
        break;
    default: // sawed-on: a running chainsaw, thrown on release
        if (in.altHeld && ready(altCooldown[s])) {
            chargeUp(charge, dt / 3.0f);
            // The saw bites as soon as it is held, then every tick.
            while (tickTimer <= 0.0f) {
                // Adding the interval instead of setting it carries the overshoot into the next
                // bite, so bites average 0.22 s apart at any frame length.
                tickTimer += kSawTick;
                emit(out, UltraFireKind::Chainsaw, 1.5f, 0.0f, 1, 0.0f, 1.5f, charge);
            }
            tickTimer -= dt;
        }
        // Only a ready saw is thrown: a release during the cooldown would
        // otherwise throw one every click.
        if (in.altReleased && ready(altCooldown[s])) {
            // Bites and the throw share one kind: a bite has speed 0 and radius 1.5, the throw has
            // a speed of 18 to 34 and radius 0.
            emit(out, UltraFireKind::Chainsaw, 4.5f, 18.0f + 16.0f * charge, 1, 0.0f, 0.0f, charge);
            altCooldown[s] = 3.0f;
            charge = 0.0f;
            tickTimer = 0.0f;
        }
        break;
    }
}

void UltraArsenal::nailgun(const UltraArsenalInput& in, std::vector<UltraFireEvent>& out)
{
    const int s = slotIndex(UltraWeaponSlot::Nailgun);
    const int v = variants[s];
    const bool alt = alternateForm();
    if (in.primaryHeld && ready(primaryCooldown[s])) {
        if (alt) {
            // Spread and delay use the heat from before this shot, which is added last. The delay
            // grows from 0.2 s cold to 0.44 s at full heat.
            emit(out, UltraFireKind::Sawblade, 4.0f, 30.0f, 1, 0.045f * heat);
            primaryCooldown[s] = 0.2f + 0.24f * heat;
            heat = std::min(heat + 0.1f, 1.0f);
        } else {
            emit(out, UltraFireKind::Nail, v == 0 ? 1.65f : 1.45f, 42.0f, 1, 0.045f * heat);
            primaryCooldown[s] = 0.08f;
            heat = std::min(heat + 0.045f, 1.0f);
        }
    }
    if (!in.altPressed || !ready(altCooldown[s]))
        return;
    if (v == 0) {
        emit(out, UltraFireKind::Magnet, 0.0f, 28.0f, 1);
        altCooldown[s] = 0.35f;
    } else if (v == 1) {
        // The event takes the stored heat as its charge, so heat can be emptied only after the
        // emit. The alternate fires one heavy projectile, the standard form twelve light ones.
        if (alt)
            emit(out, UltraFireKind::Overheat, 9.0f, 34.0f, 1, 0.02f, 0.0f, heat);
        else
            emit(out, UltraFireKind::Overheat, 1.8f, 46.0f, 12, 0.1f, 0.0f, heat);
        heat = 0.0f;
        altCooldown[s] = 4.0f;
    } else {
        emit(out, UltraFireKind::Jumpstart, 17.0f, 0.0f, 1, 0.0f, 12.0f);
        altCooldown[s] = 6.0f;
    }
}

void UltraArsenal::railcannon(const UltraArsenalInput& in, std::vector<UltraFireEvent>& out)
{
    // The three variants draw on one rail charge, so changing variant does not give a second shot.
    // The test needs exactly 1, which recharge() ensures by rounding up the last sliver.
    if (!in.primaryPressed || railCharge < 1.0f)
        return;
    switch (variants[slotIndex(UltraWeaponSlot::Railcannon)]) {
    case 0: emit(out, UltraFireKind::ElectricRail, 38.0f, 0.0f, 1); break;
    case 1: emit(out, UltraFireKind::Screwdriver, 30.0f, 30.0f, 1); break;
    default: emit(out, UltraFireKind::MaliciousRail, 24.0f, 0.0f, 1, 0.0f, 5.4f); break;
    }
    railCharge = 0.0f;
}

void UltraArsenal::rocketLauncher(const UltraArsenalInput& in, float dt, std::vector<UltraFireEvent>& out)
{
    const int s = slotIndex(UltraWeaponSlot::RocketLauncher);
    if (in.primaryPressed && ready(primaryCooldown[s])) {
        emit(out, UltraFireKind::Rocket, 18.0f, 32.0f, 1, 0.0f, 4.2f);
        primaryCooldown[s] = 1.0f;
    }
    switch (variants[s]) {
    case 0: // freezeframe
        if (in.altPressed && ready(altCooldown[s])) {
            // Flipped before the emit so that the event carries the new state. Freezing locks the
            // switch for 0.12 s only, while releasing the rockets costs 10 s.
            frozenRockets = !frozenRockets;
            emit(out, UltraFireKind::FreezeRockets, 0.0f, 0.0f, 1);
            altCooldown[s] = frozenRockets ? 0.12f : 10.0f;
        }
        break;
    case 1: // cannonball
        if (in.altHeld && ready(altCooldown[s]))
            chargeUp(charge, dt);
        if (in.altReleased && ready(altCooldown[s])) {
            // A full charge takes 1 s. A charge of 0.5 gives 14 damage and speed 22; a tap still
            // fires, with 8 and 8.
            emit(out, UltraFireKind::Cannonball, 8.0f + 12.0f * charge, 8.0f + 28.0f * charge, 1, 0.0f, 3.2f, charge);
            altCooldown[s] = 8.0f;
            charge = 0.0f;
        }
        break;
    default: // firestarter
        if (in.altHeld && fuel >= kOilMinFuel) {
            tickTimer += dt;
            // Each drop costs 1/60 of the fuel and needs at least 0.25 in the tank, so a full one
            // lasts about 45 drops, or a little over 2 s, before counting the refill. Unlike the
            // saw, the first drop comes after one interval of holding.
            while (tickTimer >= kOilTick && fuel >= kOilMinFuel) {
                tickTimer -= kOilTick;
                emit(out, UltraFireKind::Oil, 0.35f, 20.0f, 1, 0.08f, 1.2f);
                fuel -= 1.0f / 60.0f;
            }
        }
        if (in.altReleased)
            tickTimer = 0.0f;
        break;
    }
}

} // namespace tevak2
