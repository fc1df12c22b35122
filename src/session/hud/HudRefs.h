#pragma once

// What the HUD reads and draws with: the HUD renderer, the world, the frame,
// play's records, the settings and input, the screens that hide panels, the
// atlases and the debug suite; and what it asks of the other rooms. Main
// thread only.

#include <glm/vec3.hpp>

#include <functional>
#include <memory>

namespace tevak2 {

namespace net {
struct PlayerState;
}
namespace rhi {
class Device;
}
class Chat;
class FishingGame;
class HudRenderer;
class InventoryScreen;
class MushroomTrip;
class PlayerController;
class Texture;
struct DebugSuite;
struct FrameState;
struct Input;
struct ModeGuideState;
struct PlayState;
struct Settings;
struct VehicleSeat;
struct WorldSession;

struct HudRefs {
    std::unique_ptr<rhi::Device>& device;
    WorldSession& world;
    Texture& blockAtlas;
    HudRenderer& hud;
    Texture& portraits;
    Input& input;
    Chat& chat;
    Settings& settings;
    std::unique_ptr<PlayerController>& controller;
    DebugSuite& debugSuite;
    std::unique_ptr<InventoryScreen>& inventoryScreen;
    MushroomTrip& trip;
    ModeGuideState& modeGuide;
    VehicleSeat& vehicleSeat;
    FishingGame& fishing;
    FrameState& frame;
    PlayState& play;

    // What the HUD asks of the other rooms: the local player as the roster
    // shows it, and where a new world of this seed would place the player.
    std::function<net::PlayerState()> buildLocalPlayerState;
    std::function<glm::vec3()> newWorldSpawn;
};

} // namespace tevak2
