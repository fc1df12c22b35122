#pragma once

// What the host and client steps work on: the world and its host, the frame's
// client, the step tables, the local player's seat, skin and profile, the other
// players' interpolation, and the chat, sound and sparks the host's answers
// show. Main thread only.

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tevak2 {

class AudioManager;
class Chat;
class Dimension;
class InventoryScreen;
class ParticleSystem;
class PlayerController;
class PlayerSkinRenderer;
class Window;
struct DimHookGame;
struct FrameState;
struct HostStepState;
struct Input;
struct PlayState;
struct PlayerSkin;
struct Settings;
struct VehicleSeat;
struct WorldSession;
enum class DimId : uint8_t;

namespace net {
class InterpBuffer;
}
namespace account {
class Identity;
}

struct NetplayRefs {
    WorldSession& world;
    FrameState& frame;
    HostStepState& hostState;
    PlayState& play;
    VehicleSeat& vehicleSeat;
    net::InterpBuffer& remotePlayers;
    Settings& settings;
    PlayerSkin& skin;
    PlayerSkinRenderer& skins;
    std::unique_ptr<PlayerController>& controller;
    std::unique_ptr<InventoryScreen>& inventoryScreen;
    Input& input;
    Chat& chat;
    AudioManager& audio;
    ParticleSystem& particles;
    std::optional<Window>& window;
    const account::Identity& identity; // the player's account; without a key the host keeps nothing of it

    // What netplay asks of the other rooms.
    std::function<bool(DimId target, const glm::vec3& pos, bool followHost, int32_t cause, bool silent)> travelTo;
    std::function<void(const glm::vec3& arrival, uint32_t pocketAddress)> openHomePortal;
    std::function<void()> stepPortalPreviews;
    // The game's hooks for a dimension the session makes.
    std::function<DimHookGame(DimId id)> gameHooksFor;
    std::function<bool(bool forceUnlock)> startGateEncounter;
};

} // namespace tevak2
