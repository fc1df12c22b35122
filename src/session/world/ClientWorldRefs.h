#pragma once

// The records the client's half of the world works on, with the session's
// names: the world and the frame, the chunk meshes and far terrain, the
// particles and sounds of the surroundings, the screens and window a
// dimension's reactions reach. Main thread only.

#include <functional>
#include <memory>
#include <optional>

namespace tevak2 {

namespace net {
class InterpBuffer;
} // namespace net

class AudioManager;
class Chat;
class ChunkArena;
class FarTerrain;
class InventoryScreen;
class ParticleSystem;
class Window;
struct BulletHoles;
struct FrameState;
struct HostStepState;
struct Input;
struct PlayState;
struct PouchState;
struct Settings;
struct VehicleSeat;
struct WorldRefs;
struct WorldSession;

struct ClientWorldRefs {
    WorldSession& world;
    FrameState& frame;
    PlayState& play;
    std::unique_ptr<ChunkArena>& arena;
    FarTerrain& farTerrain;
    ParticleSystem& particles;
    BulletHoles& bulletHoles;
    AudioManager& audio;
    VehicleSeat& vehicleSeat;
    net::InterpBuffer& remotePlayers;
    HostStepState& hostState;
    std::unique_ptr<InventoryScreen>& inventoryScreen;
    PouchState& pouch;
    std::optional<Window>& window;
    Input& input;
    Chat& chat;
    Settings& settings;

    // What the world asks of the session: the world steps' references a save
    // writes from.
    std::function<WorldRefs()> worldRefs;
};

} // namespace tevak2
