#pragma once

// What the story works on: the world, the frame, its own record, the player's
// input and screens, the sound, the textures the developer keys reload and the
// pass camera its scenes steer; and what it asks of the other rooms. Built by
// run/StoryWiring.h; main thread only.

#include "block/EntityType.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tevak2 {

class AudioManager;
class Chat;
class FractalJourney;
class HudRenderer;
class InventoryScreen;
class MenuCues;
class MobRenderer;
class MusicPlayer;
class ParticleSystem;
class PlayerController;
class Texture;
class Window;
struct DebugSuite;
struct FrameState;
struct Input;
struct ModeGuideState;
struct PlayState;
struct Settings;
struct StoryState;
struct WorldPassCameraState;
struct WorldRefs;
struct WorldSession;

namespace rhi {
class Device;
}

struct StoryRefs {
    WorldSession& world;
    FrameState& frame;
    StoryState& story;
    PlayState& play;
    Input& input;
    Settings& settings;
    Chat& chat;
    AudioManager& audio;
    MusicPlayer& music;
    MenuCues& cues;
    ParticleSystem& particles;
    DebugSuite& debugSuite;
    ModeGuideState& modeGuide;
    HudRenderer& hud;
    FractalJourney& journey;
    std::unique_ptr<PlayerController>& controller;
    std::unique_ptr<InventoryScreen>& inventoryScreen;
    std::optional<Window>& window;
    WorldPassCameraState& passCamera; // the world pass's camera, which the scenes and keys steer
    bool& chunkBorders;               // the world pass's chunk borders, which the debug key shows

    // The atlases and pictures F12 reloads.
    std::unique_ptr<rhi::Device>& device;
    Texture& blockAtlas;
    Texture& itemAtlas;
    std::vector<uint8_t>& itemAtlasPixels;
    int& itemTileSize;
    MobRenderer& mobs;
    Texture& titleBackground;
    Texture& lightbulbs;
    Texture& antiPiracy;
    Texture& splash1;
    Texture& splash2;
    Texture& dreamscape;

    // What the story asks of the other rooms.
    std::function<bool(DimId target, const glm::vec3& pos, bool followHost, int32_t cause, bool silent)> travelTo;
    std::function<void(const glm::vec3& pos)> warmUpAt;
    std::function<bool()> saveRunningWorld;
    std::function<void(bool flag)> saveInteractiveWorld;
    std::function<bool()> saveSettingsShown;
    // The world steps' references over the session for the world's own step state.
    std::function<WorldRefs()> worldRefs;
    std::function<void()> resetTripState;
    std::function<void(int index)> enterCar;
    // The held item's kill effect, for a kill by the local player.
    std::function<void()> applyItemUseEffects;
    // The Ark's kill handler while the gate's fight runs; it outlives the call
    // that installs it.
    std::function<void(EntityType type, const glm::vec3& at, int killer)> gateFightKill;
};

} // namespace tevak2
