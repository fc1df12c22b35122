#pragma once

// The session record: every long-lived object of a run, declared in the order
// of creation so that it is destroyed in reverse. Each feature's own state
// record is one member; start-up fills it and the frame loop passes it on.

#include "audio/AudioManager.h"
#include "audio/MusicPlayer.h"
#include "game/sidemodes/MushroomTrip.h"
#include "server/WorldSession.h"
#include "server/Args.h"
#include "server/DimensionTable.h"
#include "session/state/FrameState.h"
#include "session/SessionStaging.h"
#include "session/state/TheftWarning.h"
#include "server/HostWorld.h"
#include "session/state/HostStepState.h"
#include "net/Account.h"
#include "net/InterpBuffer.h"
#include "session/state/MenuCues.h"
#include "server/OreGadget.h"
#include "session/state/PlayState.h"
#include "session/state/PouchState.h"
#include "session/world/PortalSoundscape.h"
#include "server/TravelStatus.h"
#include "session/state/ModeGuide.h"
#include "session/state/InventoryHandOff.h"
#include "server/TechScanner.h"
#include "session/state/VehicleSeat.h"
#include "session/view/WorldPass.h"
#include "session/screens/WorldPages.h"
#include "session/screens/OnlinePage.h"
#include "session/screens/AccountPage.h"
#include "session/state/StoryState.h"
#include "session/state/Hands.h"
#include "server/WorldFiles.h"
#include "entity/EntityManager.h"
#include "game/sidemodes/Cars.h"
#include "game/sidemodes/FishingGame.h"
#include "game/sidemodes/BulletHoles.h"
#include "game/portalguns/PortalGun.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerSkin.h"
#include "player/ViewBob.h"
#include "render/BlobShadowRenderer.h"
#include "render/DecalRenderer.h"
#include "render/FarTerrain.h"
#include "render/FractalRenderer.h"
#include "render/HudRenderer.h"
#include "render/MobRenderer.h"
#include "render/ParticleSystem.h"
#include "render/PlayerSkinRenderer.h"
#include "render/RayScene.h"
#include "ui/DebugSuite.h"
#include "render/PortalRenderer.h"
#include "render/PostFX.h"
#include "render/RainRenderer.h"
#include "render/SelectionRenderer.h"
#include "render/StaticModelRenderer.h"
#include "render/Texture.h"
#include "render/rhi/Rhi.h"
#include "session/view/Sky.h"
#include "ui/Chat.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "ui/SkinCreatorScreen.h"
#include "ui/UIContext.h"
#include "input/Input.h"
#include "settings/Settings.h"
#include "platform/Window.h"
#include "game/sidemodes/FractalJourney.h"
#include "server/BlockChanges.h"
#include "server/ContainerMachines.h"
#include "server/WorldEdits.h"
#include "dimension/Dimension.h"
#include "level/LevelData.h"
#include "world/dynamics/FloraSystem.h"
#include "world/dynamics/Weather.h"
#include "world/machines/VoroRadeveve.h"
#include "world/gen/WorldGen.h"

#include <array>
#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tevak2 {

// Seconds each step of the start-up took, in order.
struct StartupStepTime {
    const char* name;
    double seconds;
};

struct Session {
    SessionStaging staging; // what the program stages around the session start
    bool captureNetwork = false;
    bool freshInstall = false;
    bool jokeScreen = false;
    Settings loadedSettings;
    std::optional<Window> window;
    std::unique_ptr<rhi::Device> device;
    // Before the world: the dimensions' chunk meshes live in its slabs.
    std::unique_ptr<ChunkArena> arena;
    WorldSession world;
    Texture blockAtlas;
    Texture itemAtlas;
    std::vector<uint8_t> itemAtlasPixels; // the item atlas layers, read by the mob renderer's extrusions
    int itemTileSize = 16;
    rhi::PipelineHandle chunkOpaque;
    rhi::PipelineHandle chunkTranslucent;
    rhi::PipelineHandle chunkOpaqueLean;
    rhi::PipelineHandle chunkTranslucentLean;
    rhi::PipelineHandle chunkSolidLean;
    SkyRenderer sky;
    PostFX postFx;
    FarTerrain farTerrain;
    OcclusionCapture occlusionDepth;
    FractalRenderer fractal;
    SelectionRenderer selection;
    HudRenderer hud;
    Texture portraits, dreamscape, titleBackground, lightbulbs, antiPiracy, splash1, splash2, logo, menuCursor,
        corvanelDirt, corvanelStone;
    Texture creditsLine; // the credits page's line in a random installed font
    MobRenderer mobs;
    BlobShadowRenderer blobShadows;
    PlayerSkinRenderer skins;
    std::array<StaticModelRenderer, 6> models;
    DecalRenderer decals;
    PortalRenderer portals;
    ParticleSystem particles;
    RainRenderer rain;
    Input input;
    UIContext ui;
    Chat chat;
    Settings settings; // the working copy the session uses and saves
    std::unique_ptr<PlayerController> controller;
    ViewBob viewBob;
    SwingTimer swing;                // the first-person hand's swing
    StoryState story;                // the boss fight's presentation and the developer keys
    DebugSuite debugSuite;
    HardwareRayShadows rayShadows;   // shadows traced over the player's view
    PlayerSkin skin;
    SkinCreatorScreen skinCreator;
    std::unique_ptr<InventoryScreen> inventoryScreen;
    MushroomTrip trip;
    TripVisuals tripLook; // the trip's look of this frame, neutral without a trip
    AudioManager audio;
    MusicPlayer& music = audio.music(); // the player the audio manager's mixer renders
    // The SoundFont loads on a worker during the world warm-up; joined before the
    // first frame (and by its destructor, before the audio manager goes).
    std::future<void> soundFontLoad;
    MenuCues cues{world.args, audio}; // the widget layer's sound hooks point here
    std::string herocardTheme;
    std::string whitespaceTheme;
    std::vector<std::string> musicFiles;
    WorldPagesState worldPages; // the world list and the new-world form
    Menus::MenuState menus;     // what the title, pause, settings and death menus keep between frames
    OnlinePageState onlinePage;
    AccountPageState accountPage;
    InventoryHandOff inventoryHandOff;
    PouchState pouch; // a tamed creature's pouch open in the inventory screen
    HostStepState hostState; // the host step's tables across frames
    net::InterpBuffer remotePlayers{0.1}; // the other players of this dimension, drawn a little behind
    ModeGuideState modeGuide;
    account::Identity identity; // empty until an interactive run loads it
    account::Friends friends;

    // The world render pass and what it draws from.
    Frustum frustum;
    VisibilityGraph visibility;
    FractalJourney journey;
    VehicleSeat vehicleSeat; // the local player's seat in the world's cars and bus
    BulletHoles bulletHoles;
    FishingGame fishing;
    PortalViewOverride portalOverride;
    WorldPassContext worldPassContext;
    std::unique_ptr<WorldPass> worldPass;

    std::vector<StartupStepTime> timings;

    // The frame loop's own state; the world's clock is the world's.
    FrameState frame;
    // The hums of portals and of the held dimensional gun.
    BlockPortalScanner portalScanner;
    PortalSoundscape portalSounds;
    PlayState play; // the input phase of play
    std::vector<MobRenderer::GlowBox> chamberGlowBoxes; // the chamber's glow boxes, rebuilt by each update
    TheftWarning theftWarning;
    double startTime = 0.0; // clock when the start-up began
};

} // namespace tevak2
