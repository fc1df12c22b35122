#pragma once

// The host's own player as the other side of a session sees it, built every frame.

#include "net/PlayerSkinData.h"
#include "net/PlayerState.h"
#include "world/DimId.h"

#include <cstdint>
#include <optional>

namespace tevak2 {

class Inventory;
struct JorvPortalShot;

struct PlayerSkin;
struct Player;
struct SolMoveset;

struct LocalPlayerView {
    const Player& player;
    const Inventory& inventory;
    const PlayerSkin* skin = nullptr;
    const SolMoveset* sol = nullptr; // read in the Sol modes
    DimId dimension = DimId::Overworld;
    uint32_t ridingMob = 0;
    // The local Jorv shot, only while the controller is attached to the active
    // dimension's world.
    const JorvPortalShot* jorvShot = nullptr;
    // While the body lies in a ragdoll, the feet it would stand up on: sent
    // instead of pos, which then lies under the ground.
    std::optional<glm::vec3> ragdollFeet{};
};

// The state byte and position of a Jorv shot: (portal << 2) | phase with phase 1
// in flight, 2 landed, 0 neither; the flying position or the landing.
net::JorvPortalState jorvPortalState(const JorvPortalShot& shot);

// The local skin as the other side receives it (player id 0).
net::PlayerSkinData localSkinData(const PlayerSkin& skin);

// Body scale of the state: the mode scale of the player (halved in the half-size modes).
net::PlayerState buildLocalPlayerState(const LocalPlayerView& view);

// The level the state carries: experience points / 100, 0 below -99, at most 65535.
uint16_t levelOfExperience(int32_t xp);

} // namespace tevak2
