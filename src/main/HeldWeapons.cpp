#include "main/HeldWeapons.h"

#include "audio/SoundId.h"
#include "block/ItemIds.h"
#include "main/PlayInput.h"
#include "main/Startup.h"
#include "main/Streaming.h"
#include "util/KeyCodes.h"
#include "world/Dimension.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

ItemId heldItem(const Session& s)
{
    return s.inventory.slot(s.inventory.selectedHotbar()).id;
}

// R reloads outside Ultra, where it belongs to the arsenal.
bool reloadPressed(const Session& s)
{
    return s.player.mode != GameMode::Ultra && s.input.keyPressed(kKeyR);
}

// Step 1: the cervical dislocator is equipped on its first pass in hand and
// ticks every pass it is held.
void dislocator(Session& s, bool blank)
{
    PlayState& ps = s.play;
    const Player& p = s.player;
    const float yaw = p.camera.yaw;
    const float turn = yawTurnSince(ps.lastYaw, yaw);
    ps.lastYaw = yaw;
    const bool inHand = heldItem(s) == items::CervicalDislocator && p.mode != GameMode::Spectator;
    if (!inHand) {
        ps.dislocatorInHand = false;
        return;
    }
    if (!ps.dislocatorInHand) {
        dislocatorEquip(ps.dislocator);
        s.audio.play(SoundId::ShotgunPump, 0.35f);
        ps.dislocatorInHand = true;
    }
    DislocatorInput in;
    in.dt = s.frame.stepLength;
    if (!blank) {
        in.leftHeld = s.input.mouseDown(0);
        in.reloadPressed = reloadPressed(s);
        in.rightHeld = s.input.mouseDown(1);
        in.sprinting = p.sprinting;
        in.onGround = p.onGround;
        in.horizontalSpeed = glm::length(glm::vec2(p.vel.x, p.vel.z));
        in.yawDelta = turn;
    }
    const uint64_t bits = tickDislocator(ps.dislocator, in);
    // Bit 0 runs the dislocation, which arrives with the side modes.
    if (bits & (1ull << 8))
        s.audio.play(SoundId::ShotgunPump, 0.55f);
    if (bits & (1ull << 24))
        s.audio.play(SoundId::BreakGlass, 0.25f);
    if (bits & (1ull << 32))
        s.audio.play(SoundId::ShotgunPump, 0.3f);
}

// Step 2: the tools that take the left button; in the overworld during a heist
// whose safe is still shut, so does a block of the dealership under the ray.
void leftButtonTools(Session& s, const Dimension& d, bool blank)
{
    Player& p = s.player;
    const ItemId held = heldItem(s);
    bool tool = leftButtonTool(held, p.mode);
    const PlayState& ps = s.play;
    const bool heist = d.id == DimId::Overworld && ps.dealership.found && !ps.dealership.safeOpen && ps.hit.hit &&
                       insideDealership(ps.dealership, ps.hit.cell.x, ps.hit.cell.z, 0);
    if (heist) {
        tool = true;
        if (held != items::Shotgun && !blank && s.input.mouseDown(0))
            heistStep(HeistTarget::Building, 0, glm::vec3(ps.hit.cell));
    }
    p.leftButtonTool = tool;
}

// Step 3: the pump shotgun loads, reloads and fires; without it in hand a
// running reload stops.
void shotgun(Session& s, bool blank)
{
    if (heldItem(s) != items::Shotgun) {
        shotgunCancelReload(s.worldState.shotgun);
        return;
    }
    const int32_t shells = s.inventory.count(items::ShotgunShell);
    const int32_t slugs = s.inventory.count(items::DrillShell);
    const uint32_t bits = tickShotgun(s.worldState.shotgun, s.frame.stepLength, shells, slugs);
    if (bits & 1u)
        s.audio.play(SoundId::ShotgunPump, 0.55f);
    if (bits & (1u << 8)) {
        takeShotgunRound(s.inventory, (bits & (1u << 16)) != 0, s.player.mode);
        s.audio.play(SoundId::ShotgunPump, 0.28f);
    }
    if (blank)
        return;
    if (reloadPressed(s))
        shotgunBeginReload(s.worldState.shotgun, shells, slugs);
    if (!s.input.mousePressed(0))
        return;
    if (shotgunCanFire(s.worldState.shotgun)) {
        // The shot itself (pellets, holes, hits) arrives with the side modes.
    } else if (s.worldState.shotgun.loaded <= 0 && !s.worldState.shotgun.reloading) {
        s.audio.play(SoundId::ShotgunPump, 0.22f);
        shotgunBeginReload(s.worldState.shotgun, shells, slugs);
    }
}

} // namespace

float yawTurnSince(float lastYaw, float yaw)
{
    const float turn = yaw - lastYaw;
    if (!std::isfinite(turn) || std::fabs(turn) > 180.0f)
        return 0.0f;
    return turn;
}

bool leftButtonTool(uint16_t item, GameMode mode)
{
    if (mode == GameMode::Spectator)
        return false;
    return item == items::PortalGun || item == items::JorvsPortalGun || item == items::Shotgun ||
           item == items::Chisel || item == items::CervicalDislocator;
}

bool takeShotgunRound(Inventory& inventory, bool slug, GameMode mode)
{
    if (mode == GameMode::Creative)
        return true;
    return inventory.remove(slug ? items::DrillShell : items::ShotgunShell, 1) > 0;
}

void heldWeaponsStep(Session& s, bool blank)
{
    const Dimension* d = activeDimension(s);
    if (d == nullptr)
        return;
    dislocator(s, blank);
    leftButtonTools(s, *d, blank);
    shotgun(s, blank);
    // Step 4: the vehicle flag. The two held-item upkeep steps of the player
    // and portal systems come with those systems.
    s.player.inVehicle = s.vehicleSeat.drivenCar >= 0 || s.bus.driving;
}

} // namespace tevak2
