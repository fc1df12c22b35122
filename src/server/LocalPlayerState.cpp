/*
 * Turns the local player, its inventory, skin and Jorv shot into the plain net structs sent to the
 * other side. buildLocalPlayerState gathers most of it from a LocalPlayerView and calls
 * levelOfExperience and jorvPortalState for their parts. The skin's pixels go separately through
 * localSkinData; the state carries just the hash and model, which both functions derive in the
 * same way and must keep in step.
 */
#include "server/LocalPlayerState.h"

#include "game/portalguns/JorvPortalShot.h"
#include "entity/Player.h"
#include "player/PlayerSkin.h"
#include "player/SolMoveset.h"
#include "inventory/Inventory.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

uint16_t levelOfExperience(int32_t xp)
{
    if (xp < -99)
        return 0;
    // Clamped before the narrowing cast, which would otherwise wrap: 250 points give level 2, and
    // 6,553,600 points give 65535 instead of 0.
    return static_cast<uint16_t>(std::clamp(xp / 100, 0, 65535));
}

net::JorvPortalState jorvPortalState(const JorvPortalShot& shot)
{
    net::JorvPortalState j;
    // Flight wins over an opening that is still open, and the position below follows the same
    // choice.
    const uint8_t phase = shot.flying ? 1 : shot.opening.open ? 2 : 0;
    j.state = phase;
    j.position = shot.flying ? shot.position : shot.opening.center;
    // A scale of 0.72 is the full size: it gives extent (0.6, 1.0) and size 1, while 0.36 gives
    // (0.3, 0.5) and 0.5.
    j.extent = glm::vec2(0.6f, 1.0f) * (shot.scale / 0.72f);
    j.size = shot.scale / 0.72f;
    j.up = shot.opening.up;
    j.normal = shot.opening.normal;
    j.open = shot.opening.openT;
    return j;
}

net::PlayerSkinData localSkinData(const PlayerSkin& skin)
{
    net::PlayerSkinData d;
    d.owner = 0;
    d.hash = skin.hash();
    d.model = skin.model == PlayerSkin::Model::Slim ? 1 : 0;
    d.pixels = skin.pixels;
    return d;
}

net::PlayerState buildLocalPlayerState(const LocalPlayerView& v)
{
    const Player& p = v.player;
    net::PlayerState s;
    s.dimension = static_cast<uint8_t>(v.dimension);
    s.pos = p.ragdolled && v.ragdollFeet ? *v.ragdollFeet : p.pos;
    // Without a moveset a Sol mode is sent like any other: camera yaw, and the sol fields left at
    // their defaults.
    const bool sol = gmIsSol(p.mode) && v.sol != nullptr;
    s.yaw = sol ? v.sol->facingYaw : p.camera.yaw;
    // Horizontal speed only: a velocity of (3, -20, 4) gives 5, so falling does not count.
    s.speed = std::sqrt(p.vel.x * p.vel.x + p.vel.z * p.vel.z);
    const float scale = p.modeScale();
    const ItemStack& booty = v.inventory.booty();
    s.flags = static_cast<uint8_t>((p.onGround ? 1 : 0) | (p.burnTime > 0.0f ? 2 : 0) | (scale < 0.75f ? 4 : 0) |
                                   (!booty.empty() ? 8 : 0));
    const ItemStack& held = v.inventory.slot(v.inventory.selectedHotbar());
    const ItemStack& offhand = v.inventory.usableOffhand();
    const ItemStack& boots = v.inventory.armor(3);
    const ItemStack& head = v.inventory.armor(0);
    s.offhand = offhand.empty() ? ITEM_NONE : offhand.id;
    s.boots = boots.empty() ? ITEM_NONE : boots.id;
    s.head = head.empty() ? ITEM_NONE : head.id;
    s.held = held.empty() ? ITEM_NONE : held.id;
    s.health = p.health;
    s.maxHealth = p.maxHealth;
    if (v.skin != nullptr) {
        s.skinHash = v.skin->hash();
        s.skinModel = v.skin->model == PlayerSkin::Model::Slim ? 1 : 0;
    }
    s.gameMode = static_cast<uint8_t>(p.mode);
    s.level = levelOfExperience(p.xp);
    if (sol) {
        s.solAction = static_cast<uint8_t>(v.sol->action);
        s.solActionTime = v.sol->actionTime;
        s.solSpinDeg = v.sol->spinDeg;
        s.solPoseA = v.sol->forwardSpeed;
        s.solPoseB = v.sol->animPhase;
    }
    s.ridingMob = v.ridingMob;
    s.rideMove = p.moveInput;
    s.rideJump = p.jumpInput ? 1 : 0;
    if (v.jorvShot != nullptr)
        s.jorvPortal = jorvPortalState(*v.jorvShot);
    const float w = p.attributes.get(AttributeId::Width), h = p.attributes.get(AttributeId::Height);
    // The width serves for both x and z: 0.6 by 1.8 at mode scale 0.5 gives (0.3, 0.9, 0.3).
    s.bodyShape = glm::vec3(w * scale, h * scale, w * scale);
    return s;
}

} // namespace tevak2
