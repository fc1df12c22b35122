#pragma once

// The per-pass upkeep of what the player holds before the body moves: the
// cervical dislocator, the tools that take the left button (and the heist's
// grip on the dealership), the pump shotgun, the vehicle flag and the portal
// gun's portals following their gun and their props.

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {

class Inventory;
struct Entity;
struct PortalPair;
enum class GameMode : int32_t;
struct PlayRefs;

// The held weapons' share of the player's motion; blank while a screen takes the input.
void heldWeaponsStep(PlayRefs& s, bool blank);

// The yaw turned since the last pass, in degrees; a jump of more than 180
// (a teleport or a wrapped angle) counts as no turn.
float yawTurnSince(float lastYaw, float yaw);

// Whether the item in hand takes the left button away from mining: the portal
// guns, the pump shotgun, the chisel and the dislocator, outside Spectator.
bool leftButtonTool(uint16_t item, GameMode mode);

// A round loaded into the shotgun comes out of the carried slugs or shells;
// Creative loads for free. False when none was carried.
bool takeShotgunRound(Inventory& inventory, bool slug, GameMode mode);

// The portals shot by a portal gun belong to the hotbar slot it is in: the
// k-th slot that lost its gun this pass hands its pair to the k-th slot that
// gained one; a lost slot with no taker is emptied; gunNow is whether each
// slot holds a portal gun now, held what it held at the last check (updated).
void followPortalGunSlots(std::array<PortalPair, 9>& pairs, std::array<bool, 9>& held,
                          const std::array<bool, 9>& gunNow);

// A prop an opening may ride on.
struct PortalProp {
    uint32_t netId = 0;
    glm::vec3 pos{0.0f};
    bool live = false;
};
// Whether any opening rides on a prop (or waits to find its prop).
bool anyAttachedPortal(const std::array<PortalPair, 9>& pairs);
// The props an opening may ride on: every entity with a network id.
std::vector<PortalProp> portalPropsOf(const std::vector<Entity>& entities);
// Openings attached to a prop move with it: a pending one first finds its prop
// by position (within 0.15 of where its offset says); only the openings of the
// player's dimension and instance group are touched.
void followAttachedPortals(std::array<PortalPair, 9>& pairs, const std::vector<PortalProp>& props, int32_t dim,
                           uint32_t group);

} // namespace tevak2
