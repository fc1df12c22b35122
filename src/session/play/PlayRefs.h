#pragma once

// What play works on: the world, the frame, the play record, the player's
// screens and input, the sound and the effects; and what it asks of the other
// parts of the client, called at once where play reaches them. Members carry
// the names of the session's records. Main thread only.

#include "util/AABB.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tevak2 {

class AudioManager;
class Chat;
class FishingGame;
class FractalJourney;
class HudRenderer;
class InventoryScreen;
class MenuCues;
class MushroomTrip;
class MusicPlayer;
class ParticleSystem;
class PlayerController;
class PortalSoundscape;
class Texture;
class Window;
struct BulletHoles;
struct CagedAnimalData;
struct DebugSuite;
struct FrameState;
struct HostStepState;
struct Input;
struct ModeGuideState;
struct PlayState;
struct Settings;
struct TripVisuals;
struct VehicleSeat;
struct WorldPassCameraState;
struct WorldRefs;
struct WorldSession;
enum class BlockId : uint16_t;
enum class HeistTarget : uint8_t;
namespace net {
class InterpBuffer;
}
namespace rhi {
class Device;
}

struct PlayRefs {
    WorldSession& world;
    FrameState& frame;
    PlayState& play;
    Input& input;
    std::optional<Window>& window;
    std::unique_ptr<rhi::Device>& device;
    Settings& settings;
    Chat& chat;
    AudioManager& audio;
    MusicPlayer& music;
    ParticleSystem& particles;
    HudRenderer& hud;
    MenuCues& cues;
    std::unique_ptr<PlayerController>& controller;
    std::unique_ptr<InventoryScreen>& inventoryScreen;
    ModeGuideState& modeGuide;
    VehicleSeat& vehicleSeat;
    MushroomTrip& trip;
    TripVisuals& tripLook;
    FractalJourney& journey;
    FishingGame& fishing;
    BulletHoles& bulletHoles;
    DebugSuite& debugSuite;
    PortalSoundscape& portalSounds;
    HostStepState& hostState;
    net::InterpBuffer& remotePlayers;
    Texture& creditsLine;
    WorldPassCameraState& passCamera; // the world pass's camera, which a shot shakes

    // What play asks of the other rooms.
    // Dimension travel of the local player; false when refused.
    std::function<bool(DimId target, const glm::vec3& pos, bool followHost, int32_t cause, bool silent)> travelTo =
        nullptr;
    // Streams and lights the current dimension around a place.
    std::function<bool(const glm::vec3& pos)> warmUpAt = nullptr;
    std::function<std::vector<std::string>(const std::string& arg)> techReadout = nullptr;
    // The world steps' references over the session.
    std::function<WorldRefs()> worldRefs = nullptr;
    // The dealership heist: its warning's pass and Escape, the notice of a
    // target, and the use of its triggers.
    std::function<bool()> heistWarningStep = nullptr;
    std::function<bool()> backAwayFromHeistWarning = nullptr;
    std::function<bool(HeistTarget target, int slot, const glm::ivec3& cell)> heistTargetSound = nullptr;
    std::function<bool()> dealershipUse = nullptr;
    // Joined: why the host would refuse chisel material added in the box (in
    // the player's own body or another's); null when none or alone.
    std::function<const char*(const AABB& box)> chiselFillInTheWay = nullptr;
    // The portal crossings after the player's move.
    std::function<void()> applyPortalCrossing = nullptr;
    std::function<void()> jorvShotStep = nullptr;
    // Loads the pocket worlds the openings lead into and drops the unused ones.
    std::function<void()> pocketUpkeep = nullptr;
    // A joined game's scripted checks of the pass, when a check run stages them.
    std::function<void()> networkChecks = nullptr;
    std::function<bool(int line, bool once)> playAnnouncerLine = nullptr;
    std::function<void()> openPauseOnFirstRow = nullptr;
    // The six-shard gate's offering at a socket and the start of its fight.
    std::function<void(int socket)> gateOffering = nullptr;
    std::function<bool(bool forceUnlock)> gateEncounterStart = nullptr;
    // A joined game's request to release a caged animal; false while an earlier one waits.
    std::function<bool(const glm::vec3& pos, const CagedAnimalData& animal)> askCageRelease = nullptr;
    // The recorder of the cells the host's own changes edit (a HostEditRecorder).
    std::function<std::function<void(DimId, const glm::ivec3&, BlockId, uint8_t)>()> hostEditRecorder = nullptr;
    // The local player's seat in the bus and the cars.
    std::function<void()> boardBus = nullptr;
    std::function<void()> leaveCar = nullptr;
    std::function<void()> leaveVehicle = nullptr;
};

// What the command line acts on, the local player's lines and the guests'
// lines the host runs: play's references and hooks that the commands use.
struct CommandRefs {
    WorldSession& world;
    FrameState& frame;
    PlayState& play;
    Input& input;
    std::optional<Window>& window;
    Settings& settings;
    Chat& chat;
    PlayerController* controller = nullptr; // absent in tools and tests

    // As play's.
    std::function<bool(DimId target, const glm::vec3& pos, bool followHost, int32_t cause, bool silent)> travelTo =
        nullptr;
    std::function<bool(const glm::vec3& pos)> warmUpAt = nullptr;
    std::function<std::vector<std::string>(const std::string& arg)> techReadout = nullptr;
    std::function<WorldRefs()> worldRefs = nullptr;
};

// The commands' part of play's references, with the same hooks.
CommandRefs commandRefs(const PlayRefs& s);

} // namespace tevak2
