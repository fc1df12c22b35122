#pragma once

// What the player's view works on: the world and the frame, the renderers and
// their targets, the hands' and the camera's records, the music, and what the
// view asks of the other rooms. Main thread only.

#include <functional>
#include <memory>
#include <optional>

namespace tevak2 {

class AudioManager;
class Chat;
class FractalJourney;
class HardwareRayShadows;
class InventoryScreen;
class MobRenderer;
class MusicPlayer;
class PlayerController;
class PlayerSkinRenderer;
class PortalRenderer;
class PostFX;
class Texture;
class ViewBob;
class Window;
class WorldPass;
struct FrameState;
struct HostStepState;
struct Input;
struct PlayState;
struct PortalViewOverride;
struct Settings;
struct StoryState;
struct SwingTimer;
struct TripVisuals;
struct VehicleSeat;
struct WorldPassContext;
struct WorldSession;
namespace rhi {
class Device;
}

struct ViewRefs {
    std::optional<Window>& window;
    std::unique_ptr<rhi::Device>& device;
    WorldSession& world;
    Texture& blockAtlas;
    Texture& itemAtlas;
    PostFX& postFx;
    MobRenderer& mobs;
    PlayerSkinRenderer& skins;
    PortalRenderer& portals;
    Input& input;
    Chat& chat;
    Settings& settings;
    std::unique_ptr<PlayerController>& controller;
    ViewBob& viewBob;
    SwingTimer& swing;
    StoryState& story;
    HardwareRayShadows& rayShadows;
    std::unique_ptr<InventoryScreen>& inventoryScreen;
    TripVisuals& tripLook;
    AudioManager& audio;
    MusicPlayer& music;
    HostStepState& hostState;
    FractalJourney& journey;
    VehicleSeat& vehicleSeat;
    PortalViewOverride& portalOverride;
    WorldPassContext& worldPassContext;
    std::unique_ptr<WorldPass>& worldPass;
    FrameState& frame;
    PlayState& play;

    // What the view asks of the other rooms.
    // The tech scan and the Jade factory tutorial, ticked at the given clock.
    std::function<void(double now)> tickTechScanner;
};

} // namespace tevak2
