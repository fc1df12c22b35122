/*
 * Runs the player's frame: update refreshes body and input state, then hands the frame to exactly
 * one kind of motion, namely a wait for ground, the ragdoll, a grab that holds the body still, a
 * moveset or the ordinary walk. The order of those checks is their priority, because the earlier
 * cases return before the later ones are reached. The small readers at the top turn missing
 * settings, inventory or world into defaults, so the frame code need not test for them. The last
 * functions are entry points for the rest of the game, and change the fall, portal and tool state
 * that later frames read.
 */
#include "player/PlayerController.h"

#include "block/ItemRegistry.h"
#include "block/SpawnEggs.h"
#include "entity/Player.h"
#include "player/Survival.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "collision/Physics.h"
#include "settings/Settings.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/machines/ElementalGear.h"
#include "util/Numeric.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

bool isDungeonSpawnEgg(ItemId item)
{
    const EntityType t = entityForSpawnEgg(item);
    return t == EntityType::DungeonBrute || t == EntityType::DungeonCaster || t == EntityType::DungeonSkitter;
}

} // namespace

PlayerController::PlayerController(Player& p) : player(p) {}

bool PlayerController::bindDown(const Input& input, Bind bind) const
{
    return input.keyDown(settings ? settings->key(bind) : Settings::defaultKey(bind));
}

bool PlayerController::bindPressed(const Input& input, Bind bind) const
{
    return input.keyPressed(settings ? settings->key(bind) : Settings::defaultKey(bind));
}

// The selected index is clamped into the hotbar before the lookup, and an empty stack reads as
// ITEM_NONE whatever id it still carries.
ItemId PlayerController::heldItem() const
{
    if (!inventory)
        return ITEM_NONE;
    const ItemStack& s = inventory->slot(std::clamp(inventory->selectedHotbar(), 0, Inventory::kHotbarSize - 1));
    return s.empty() ? ITEM_NONE : s.id;
}

ItemId PlayerController::offhandItem() const
{
    if (!inventory)
        return ITEM_NONE;
    const ItemStack& s = inventory->usableOffhand();
    return s.empty() ? ITEM_NONE : s.id;
}

ItemId PlayerController::armorItem(int i) const
{
    if (!inventory)
        return ITEM_NONE;
    const ItemStack& s = inventory->armor(i);
    return s.empty() ? ITEM_NONE : s.id;
}

// Loaded means generated (and, joined, come from the host): placeholders
// still being generated do not count.
bool PlayerController::columnReady(int blockX, int blockZ) const
{
    if (!world)
        return false;
    // The shift rounds down where a division would round toward zero: block -1 lies in chunk -1,
    // but -1 / 16 gives 0.
    const std::shared_ptr<Chunk> c = world->getChunk({blockX >> 4, blockZ >> 4});
    return c && static_cast<uint8_t>(c->state()) >= static_cast<uint8_t>(Chunk::State::Generated) &&
           (!groundArrived || groundArrived(blockX, blockZ));
}

glm::vec2 PlayerController::movementInput(const Input& input) const
{
    glm::vec2 m(input.leftStick.x, input.leftStick.y);
    if (bindDown(input, Bind::MoveForward))
        m.y += 1.0f;
    if (bindDown(input, Bind::MoveBack))
        m.y -= 1.0f;
    if (bindDown(input, Bind::MoveRight))
        m.x += 1.0f;
    if (bindDown(input, Bind::MoveLeft))
        m.x -= 1.0f;
    // Only vectors longer than 1 are shortened: forward plus right gives (1, 1), which becomes
    // about (0.71, 0.71), while a half-pushed stick keeps its 0.5 and walks slowly.
    const float len = glm::length(m);
    return len > 1.0f ? m / len : m;
}

float PlayerController::gravityAcceleration(DimId dim)
{
    switch (dim) {
    case DimId::Second: return 15.0f;
    case DimId::RevavAri: return 42.0f;
    case DimId::Latte: return 18.0f;
    default: return 30.0f;
    }
}

void PlayerController::applyLook(const Input& input, float dt, float sensitivity)
{
    glm::vec2 s = input.rightStick;
    const float mag = glm::length(s);
    // The length becomes mag to the power 1.7, which gives finer aim near the centre: half a push
    // yields about 0.31, a full push stays 1.
    if (mag > 0.0001f)
        s *= std::pow(std::min(mag, 1.0f), 0.7f);
    // The stick is a rate and needs dt; the mouse delta is already a distance per frame and must
    // not be scaled by it. At sensitivity 0.12 a full push turns 165 units a second, and the clamp
    // keeps that between a quarter and four times as much.
    const float k = std::clamp(sensitivity / 0.12f, 0.25f, 4.0f) * dt * 165.0f;
    player.camera.addLook(input.mouseDelta.x * sensitivity + k * s.x, k * s.y - input.mouseDelta.y * sensitivity);
}

void PlayerController::clearIdleMovesets()
{
    if (!gmIsSol(player.mode))
        sol.entered = false;
    if (!gmIsUltra(player.mode))
        ultraEntered = false;
    if (!gmIsTerra(player.mode))
        terraEntered = false;
}

void PlayerController::stepMovesetMode(Input& input, double dt)
{
    const float d = static_cast<float>(dt);
    if (gmIsTerra(player.mode))
        doTerraMovement(input, d);
    else if (gmIsUltra(player.mode))
        doUltraMovement(input, d);
    else if (gmIsSol(player.mode))
        doSolMovement(input, d);
}

bool PlayerController::triggerRagdoll(const glm::vec3& impulse, bool fromImpact)
{
    // Written as a negated comparison so that a NaN health also refuses the launch.
    if (ragdollMode == 0 || ragdoll.active() || player.riding || !(player.health > 0.0f))
        return false;
    ragdoll.launch(player, impulse, fromImpact, ragdollMode == 2);
    return true;
}

void PlayerController::update(Input& input, double dtD, bool lookEnabled, double nowTime, float lookSensitivity)
{
    // The double tap of jump is timed on the clock: on frames slower than the
    // capped step, counting steps alone would let a press half a second after
    // a toggle count as the second tap of another.
    const double lag = nowTime - now - dtD;
    // Stored before the world check, so time spent without a world does not pile up as lag for the
    // first frame that has one.
    now = nowTime;
    if (!world)
        return;
    // A 0.5 s frame stepped as 0.1 s adds the other 0.4 s here. A negative lag is ignored, so the
    // timer never runs backwards.
    if (lag > 0.0)
        jumpTapTimer = static_cast<float>(std::min(static_cast<double>(jumpTapTimer) + lag, 1e6));
    Player& p = player;
    const float dt = static_cast<float>(dtD);

    p.heldSpeedScale = heldItem() == items::CharmOfTheShinyHeart ? 1.5f : 1.0f;
    p.refreshBodyShape();
    if (!p.riding && !p.gelWalking)
        p.camera.easeWorldUp(glm::vec3(0.0f, 1.0f, 0.0f), dt, 3.0f);
    // Once gel walking ends, the flag stays set until the eased up vector is within about 0.8
    // degrees of vertical; mounting clears it at once.
    if (p.gelWalking)
        p.camera.surfaceFrame = true;
    else if (p.riding || glm::dot(glm::normalize(p.camera.worldUp), glm::vec3(0.0f, 1.0f, 0.0f)) >= 0.9999f)
        p.camera.surfaceFrame = false;
    p.tornadoWindTime = std::max(p.tornadoWindTime - dt, 0.0f);
    // What a joined game sends its host every frame, riding or not, in every mode.
    p.moveInput = p.stunTime > 0.0f ? glm::vec2(0.0f) : movementInput(input);
    p.jumpInput = bindDown(input, Bind::Jump);

    // Without ground the body is held where it is, or it could fall through terrain still to come.
    // Portal momentum keeps its velocity for when the column is ready.
    if (!columnReady(floorToInt(p.pos.x), floorToInt(p.pos.z))) {
        if (!portalMomentum)
            p.vel = glm::vec3(0.0f);
        if (lookEnabled)
            p.camera.addLook(input.mouseDelta.x * lookSensitivity, -input.mouseDelta.y * lookSensitivity);
        p.syncCamera();
        return;
    }

    // These timers stand still while the column is not ready; the tornado timer above runs on.
    p.speedBoostTime = std::max(p.speedBoostTime - dt, 0.0f);
    p.bigSpeedBoostTime = std::max(p.bigSpeedBoostTime - dt, 0.0f);
    p.dodgeTime = std::max(p.dodgeTime - dt, 0.0f);
    const ItemId boots = armorItem(3);
    p.noFallDamage = boots == items::FoxBoots || boots == items::FloatingFoxBoots ||
                     offhandItem() == items::CharmOfTheShinyHeart;
    p.windResistance = boots == items::WeightedSlimeBoots ? 8.0f : 1.0f;

    if (lookEnabled)
        applyLook(input, dt, lookSensitivity);

    if (ragdollMode == 0) {
        if (ragdoll.active())
            ragdoll.reset(p);
    } else if (lookEnabled && bindPressed(input, Bind::Ragdoll) && !ragdoll.active() && !p.riding &&
               p.health > 0.0f) {
        ragdoll.launch(p, glm::vec3(0.0f), false, ragdollMode == 2);
    }
    // A launch just above gets its first step in this same frame. Stun silences the wriggle but
    // not getting up, and hunger and health still tick although hands and walking are skipped.
    if (ragdoll.active()) {
        const float g = gravityAcceleration(dimension) * p.gravityMultiplier();
        const glm::vec2 wriggle = p.stunTime > 0.0f ? glm::vec2(0.0f) : movementInput(input);
        const bool getUp = bindDown(input, Bind::Jump) || input.padDown(0);
        ragdoll.update(*world, p, dt, g, wriggle, getUp, p.ragdollFront);
        Survival::tick(p, dt);
        return;
    }
    if (p.zorvekGrabTime > 0.0f) {
        p.vel = glm::vec3(0.0f);
        p.onGround = false;
        Survival::tick(p, dt);
        p.syncCamera();
        return;
    }

    clearIdleMovesets();
    if (gmHasMoveset(p.mode)) {
        // A current carries the body as in walking; a mount is steered by the mode's own step.
        if (!p.riding && glm::length(Physics::zodazedCurrentVelocity(*world, p.pos, p.size)) > 0.0f) {
            doMovement(input, dtD);
            Survival::tick(p, dt);
            doInteract(input, dt);
            p.syncCamera();
            return;
        }
        stepMovesetMode(input, dtD);
        Survival::tick(p, dt);
        // Sol and Ultra have interaction steps of their own, so the shared hands run for Terra
        // alone.
        if (gmIsTerra(p.mode))
            doInteract(input, dt);
        p.syncCamera();
        return;
    }
    doMovement(input, dtD);
    Survival::tick(p, dt);
    doInteract(input, dt);
    p.syncCamera();
}

void PlayerController::doInteract(Input& input, float dt)
{
    // A held button keeps the flag, so one press acts once. The second test catches a release and
    // a new press within one frame.
    if (!input.mouseDown(1) || input.mousePressed(1))
        useConsumed = false;
    doInteractHands(input, dt);
    updateSwordCharge(input, dt);
}

bool PlayerController::adjustElementalAoe(int32_t step, double t)
{
    if (step == 0 || !ElementalGear::isElementalTool(heldItem()))
        return false;
    aoeSize = ElementalGear::stepAoeSize(aoeSize, step);
    aoeShownUntil = t + 3.0;
    return true;
}

bool PlayerController::adjustDungeonSpawnElement(int32_t step, double t)
{
    if (step == 0 || !inventory || !isDungeonSpawnEgg(heldItem()))
        return false;
    // Adding 9 steps back by one without going negative: 0 becomes 9, and 9 plus 1 wraps to 0.
    // Only the sign of step counts, not its size.
    spawnElement = (spawnElement + (step < 0 ? 9 : 1)) % 10;
    spawnElementShownUntil = t + 3.0;
    return true;
}

// Every moveset keeps its own peak, so all are reset whatever the mode; otherwise a trip from
// height 200 to 60 could count as a 140-block fall.
void PlayerController::fallStartsHere()
{
    const float y = player.pos.y;
    player.fallStartY = y;
    sol.peakY = y;
    ultra.peakY = y;
    ultra.slamStartY = y;
    terra.peakY = y;
}

void PlayerController::launchPortalMomentum(const glm::vec3& v)
{
    const float horizontal = glm::length(glm::vec2(v.x, v.z));
    // On foot only sideways speed counts, so dropping straight down sets no momentum; in flight
    // the whole speed does.
    portalMomentum = (player.flying ? glm::length(v) : horizontal) >= 0.25f;
    if (gmIsSol(player.mode)) {
        sol.launched = true;
        sol.action = SolAction::Freefall;
        sol.actionTime = 0.0f;
        // Clearing the grace time along with the ground flag keeps the old footing from counting
        // after the exit.
        sol.coyoteTimer = 0.0f;
        sol.onGround = false;
        sol.forwardSpeed = horizontal;
        // In degrees, with 0 along +X and 90 along +Z. A near-vertical exit has no usable heading,
        // so the old facing stays.
        if (horizontal > 0.001f)
            sol.facingYaw = std::atan2(v.z, v.x) * 57.29578f;
    } else if (gmIsUltra(player.mode)) {
        ultra.launched = true;
        ultra.action = UltraAction::Jump;
        ultra.actionTime = 0.0f;
        ultra.coyoteTimer = 0.0f;
        ultra.dashTimer = 0.0f;
        ultra.onGround = false;
    } else if (gmIsTerra(player.mode)) {
        terra.surfing = false;
        terra.onGround = false;
        terra.coyoteTimer = 0.0f;
    }
}

} // namespace tevak2
