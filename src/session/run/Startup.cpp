#include "session/run/Startup.h"

#include "session/run/WorldWiring.h"
#include "session/world/JoinedCarry.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "game/progression/Achievements.h"
#include "game/progression/CraftingAchievements.h"
#include "entity/EntityManager.h"
#include "game/sidemodes/CarRadio.h"
#include "net/Client.h"
#include "session/run/DeviceBringUp.h"
#include "session/run/FrameHead.h"
#include "session/hud/HudPanels.h"
#include "session/play/MovesetReactions.h"
#include "session/play/PlayerTargets.h"
#include "session/play/UltraFire.h"
#include "session/world/Music.h"
#include "session/view/ChunkUniforms.h"
#include "session/world/DimensionRenders.h"
#include "render/TextureLoading.h"
#include "render/Screenshots.h"
#include "session/run/TravelWiring.h"
#include "server/Superflat.h"
#include "net/Client.h"
#include "platform/InputWindow.h"
#include "server/DimensionTable.h"
#include "server/DimensionWiring.h"
#include "server/WorldFiles.h"
#include "player/PlayerController.h"
#include "player/SolMoveset.h"
#include "render/AtlasBuilder.h"
#include "render/PropModels.h"
#include "ui/bootshells/BootShells.h"
#include "crafting/Crafting.h"
#include "ui/MenuKit.h"
#include "util/DiscordPresence.h"
#include "util/Log.h"
#include "util/Paths.h"
#include "world/ByteIO.h"
#include "world/Lighting.h"
#include "world/machines/MachineRecipeBook.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <random>
#include <system_error>
#include <thread>

namespace tevak2 {

std::atomic<bool> gShutdownRequested{false};

void requestShutdown(int signal)
{
    // A second signal ends at once a run that no longer reaches its loop.
    if (gShutdownRequested.exchange(true)) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

void installShutdownSignals()
{
    std::signal(SIGINT, requestShutdown);
    std::signal(SIGTERM, requestShutdown);
}

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kDefaultSeed = 1337;
constexpr uint32_t kTutorialSeed = 3602012;

// The General MIDI SoundFont the set-up script installs, for an installation
// whose music folder carries none.
const std::string kSystemSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// A step that fails ends the start-up with its exit status.
using StepResult = std::optional<int>;

void stepFlags(Session& s)
{
    s.world.interactiveRun = !s.world.args.captureRun();
    s.captureNetwork = s.world.args.captureRun() && (s.world.args.host || !s.world.args.joinAddress.empty());
}

void stepPresence(Session&)
{
    DiscordPresence& presence = DiscordPresence::get();
    presence.init(DiscordPresence::resolveApplicationId(DiscordPresence::builtInApplicationId(), paths::saveDir()));
}

void stepFreshInstallCheck(Session& s)
{
    if (!s.world.interactiveRun)
        return;
    std::error_code ec;
    const fs::file_status status = fs::status(paths::configDir() + "/settings.cfg", ec);
    s.freshInstall = status.type() == fs::file_type::not_found || status.type() == fs::file_type::none;
    if (!s.world.args.dedicated)
        logInfo("startup presentation: %s", s.freshInstall ? "fresh install" : "returning player");
}

void stepSettings(Session& s)
{
    std::string refused;
    bool valuesKept = false;
    if (!s.world.interactiveRun || s.loadedSettings.load({}, &refused, &valuesKept))
        return;
    if (valuesKept)
        tellStartProblem(s, "SETTINGS FILE CUT SHORT AND KEPT ASIDE; DEFAULTS FOR WHAT IT LOST",
                         "settings.cfg refused: " + refused +
                             ". The values it held before the cut are kept; the rest are defaults.");
    else
        tellStartProblem(s, "SETTINGS FILE REFUSED AND KEPT ASIDE; DEFAULTS IN USE",
                         "settings.cfg refused: " + refused + ". The defaults are used.");
}

void saveSettingsTold(Session& s, const Settings& settings)
{
    std::string why;
    if (!settings.save({}, &why))
        tellStartProblem(s, "SETTINGS NOT SAVED: " + why, "Settings not saved: " + why + ". The previous file is kept.");
}

void stepLaunchCounter(Session& s)
{
    if (!s.world.interactiveRun || s.world.args.dedicated)
        return;
    ++s.loadedSettings.launchCount;
    s.jokeScreen = drawJokeScreen(s.loadedSettings.launchCount);
    paths::ensureDir(paths::saveDir());
    saveSettingsTold(s, s.loadedSettings);
}

// A dedicated host runs on a machine without a display: no window, no device.
void stepWindowAndDevice(Session& s)
{
    if (!s.world.args.dedicated)
        s.device = bringUpWindowAndDevice(s.world.args, s.loadedSettings, s.window);
}

// A dedicated host and a windowed game alike end in order at SIGINT and
// SIGTERM: the frame loop closes the window and the shut-down saves the world.
void stepShutdownSignals(Session&)
{
    installShutdownSignals();
}

void stepDeviceSetUp(Session& s)
{
    if (!s.device) {
        logInfo("rhi: dedicated host runs without a window or graphics device");
        return;
    }
    logInfo("rhi backend: %s", s.device->backendName());
    s.device->setVsync(s.world.args.vsync);
    s.window->setVsync(s.world.args.vsync);
    if (s.world.args.benchFrames > 0)
        s.device->setPresentEnabled(false);
}

void stepLevelData(Session& s)
{
    if (!s.world.interactiveRun) {
        s.world.worldFolder = paths::worldDir("world");
        return;
    }
    // This run opens the user's folders: what writes cut off by a kill left half made goes.
    removeStaleTemporaries(paths::saveDir());
    removeStaleTemporaries(paths::saveDir() + "/progression-escrow");
    s.world.worldFolder = paths::worldDir("world");
    s.world.worldLoaded = loadLevel(s.world.worldFolder + "/level.dat", s.world.level);
    if (s.world.worldLoaded) {
        // No writer of this world has started yet.
        removeLeftoverTemporaries(s.world.worldFolder);
        return;
    }
    // The world starts anew here. A level file that could not be read stays
    // where it is (the refusal kept its bytes as well): it may be a later
    // build's, whose world must still be there when that build opens it.
    // Without one the world behind the title is nobody's: its chunks go to this
    // folder, but its level is never saved and a new world may take the folder.
    s.world.level = LevelData{};
}

void stepWorldParameters(Session& s)
{
    s.world.seed = s.world.worldLoaded ? s.world.level.seed : s.world.args.tutorial ? kTutorialSeed : kDefaultSeed;
    const auto skygrid = static_cast<uint8_t>(GenMode::Skygrid);
    const auto superflat = static_cast<uint8_t>(GenMode::Superflat);
    if (s.world.args.skygrid || (s.world.worldLoaded && s.world.level.worldGenMode == skygrid))
        s.world.genMode = GenMode::Skygrid;
    else if (s.world.worldLoaded && s.world.level.worldGenMode == superflat)
        s.world.genMode = GenMode::Superflat;
    else
        s.world.genMode = GenMode::Overworld;
    BlockRegistry::init();
    ItemRegistry::init();
    if (s.world.worldLoaded)
        s.world.superflat = parseSuperflatConfig(s.world.level.superflatLayers, static_cast<int>(s.world.level.superflatBiome));
}

void stepRelighting(Session&)
{
    Lighting::applyEnvironment();
}

StepResult stepAtlases(Session& s)
{
    if (s.world.args.realistic)
        s.loadedSettings.textureMode = 1;
    s.blockAtlas = buildBlockAtlas(*s.device, s.loadedSettings.textureMode);
    s.itemAtlas = AtlasBuilder::buildItems(*s.device, &s.itemAtlasPixels, &s.itemTileSize);
    // Hotbar and screens draw every item from its own icon layer.
    s.hud.itemAtlas = &s.itemAtlas;

    s.chunkOpaque = s.device->createPipeline(chunkPipelineDesc(false));
    s.chunkTranslucent = s.device->createPipeline(chunkPipelineDesc(true));
    s.chunkOpaqueLean = s.device->createPipeline(chunkPipelineDesc(false, true));
    s.chunkTranslucentLean = s.device->createPipeline(chunkPipelineDesc(true, true));
    s.chunkSolidLean = s.device->createPipeline(chunkPipelineDesc(false, true, true));
    if (s.chunkOpaque.id == 0 || s.chunkTranslucent.id == 0)
        return 1;
    return std::nullopt;
}

StepResult stepRenderers(Session& s)
{
    rhi::Device& d = *s.device;
    if (!s.sky.init(d))
        return 1;
    s.postFx.init(d);
    // Without it the world pass draws what the flood leaves, as before.
    s.occlusionDepth.init(d);
    if (!s.farTerrain.init(d)) {
        logError("distant terrain pipeline failed");
        return 1;
    }
    if (!s.fractal.init(d))
        return 1;
    s.selection.init(d);
    if (!s.hud.init(d))
        return 1;
    return std::nullopt;
}

// Optional pictures of the menus: the game goes on without any of them.
struct MenuArt {
    Texture Session::*texture;
    const char* file;
};
constexpr MenuArt kMenuArt[] = {
    {&Session::portraits, "img/dodivuv/portraits.png"},
    {&Session::dreamscape, "img/system/dreamscape-opening.png"},
    {&Session::titleBackground, "img/TEVAK-2-TITLE-BG.png"},
    {&Session::lightbulbs, "img/pictures/lightbulbs.png"},
    {&Session::antiPiracy, "img/system/anti_piracy.png"},
    {&Session::splash1, "img/system/splash-1.png"},
    {&Session::splash2, "img/system/splash-2.png"},
    {&Session::logo, "img/tevak2_logo.png"},
    {&Session::menuCursor, "img/system/cursor_menu.png"},
    {&Session::corvanelDirt, "img/system/corvanel-dirt.png"},
    {&Session::corvanelStone, "img/system/corvanel-stone.png"},
};

bool artShipped(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void stepMenuArt(Session& s)
{
    rhi::Device& d = *s.device;
    // A picture that is not shipped is counted once for all; one that is there but unreadable warns.
    for (const MenuArt& art : kMenuArt) {
        const std::string path = paths::assetPath(art.file);
        if (artShipped(path))
            loadImageTexture(d, s.*art.texture, path, false, 0);
    }
    menukit::setDreamscape(&s.dreamscape);
    menukit::setHand(&s.menuCursor);
    menukit::setCorvanelTiles(&s.corvanelDirt, &s.corvanelStone);
    whitespace::setArt({&s.titleBackground, &s.logo});
}

void stepMissingArtNote(Session&)
{
    const long missing = std::count_if(std::begin(kMenuArt), std::end(kMenuArt),
                                       [](const MenuArt& art) { return !artShipped(paths::assetPath(art.file)); });
    if (missing > 0)
        logInfo("render: %ld optional pictures are not shipped; the game goes on without them", missing);
}

StepResult stepMoreRenderers(Session& s)
{
    rhi::Device& d = *s.device;
    if (!s.mobs.init(d))
        return 1;
    s.mobs.setItemAtlas(&s.itemAtlas, &s.itemAtlasPixels, s.itemTileSize);
    if (!s.blobShadows.init(d))
        return 1;
    if (!s.skins.init(d))
        return 1;
    // A missing or broken model leaves its renderer empty, with the loader's warning.
    for (size_t i = 0; i < s.models.size(); ++i)
        s.models[i].init(d, paths::assetPath(kPropModelFiles[i]));
    s.decals.init(d);
    s.portals.init(d);
    if (!s.particles.init(d))
        return 1;
    s.rain.init(d);
    return std::nullopt;
}

void stepInput(Session& s)
{
    attachInput(s.input, s.window->handle);
}

void stepWorkingSettings(Session& s)
{
    s.settings = s.loadedSettings;
    if (s.freshInstall) {
        const unsigned threads = std::thread::hardware_concurrency();
        if (s.window && Settings::potatoHardware(s.window->gpuName, threads)) {
            s.settings.graphicsPreset = "potato";
            s.settings.applyGraphicsPreset();
            saveSettingsTold(s, s.settings);
            logInfo("first launch on low-end hardware (%s, %u threads): potato preset", s.window->gpuName.c_str(),
                    threads);
        }
    }
    if (!s.world.args.preset.empty()) {
        s.settings.graphicsPreset = s.world.args.preset;
        s.settings.sanitize();
        s.settings.applyGraphicsPreset();
        if (s.settings.graphicsPreset == "potato" && !s.world.args.rdGiven)
            s.world.args.rd = s.settings.renderDistance;
    }
    Settings::setLowMemoryActive(s.settings.lowMemory);
    if (s.world.args.textScale > 0.0f)
        s.settings.uiTextScale = s.world.args.textScale;
    if (s.world.args.materialDark >= 0)
        s.settings.materialDark = s.world.args.materialDark == 1;
    if (s.world.args.materialContrast >= 0)
        s.settings.materialContrast = std::min(s.world.args.materialContrast, 2);
    if (s.world.args.reduceMenuMotion)
        s.settings.reduceMenuMotion = true;
    if (s.world.args.raytrace)
        s.settings.rayTracing = true;
    s.frame.overlayLevel = s.world.args.fps ? 1 : s.world.args.profile ? 2 : 0;
}

// A pound's or a slam's blow: alone or hosting, the current dimension's manager
// takes every hit; a guest asks the host, through the attack hook, for each of
// the host's mobs it sees within reach.
void areaBlow(Session& s, PlayerController& controller, float damage, float reach, float knock, int credited)
{
    const glm::vec3 feet = s.world.player.pos;
    if (s.frame.client) {
        for (const AreaBlowTarget& t : areaBlowTargets(s.frame.client->entities, feet, reach, knock))
            if (controller.attackEntity)
                controller.attackEntity(t.entity, damage, t.knockback, false, false);
        return;
    }
    const auto dim = static_cast<size_t>(controller.dimension);
    Dimension* d = dim < s.world.dimensions.size() ? s.world.dimensions[dim].get() : nullptr;
    if (d == nullptr || !d->entities)
        return;
    for (const AreaBlowTarget& t : areaBlowTargets(d->entities->entities(), feet, reach, knock))
        d->entities->damageEntity(t.entity, damage, t.knockback, false, credited);
}

} // namespace

void wireCraftReports(Session& s)
{
    // A joined guest's craft counts for its achievements once the host took it.
    s.inventoryScreen->onCraft_ = [&s](uint16_t item, int count) {
        if (!s.frame.client)
            onItemCrafted(item, count);
    };
    // A joined guest's pack is the host's count: it hears of every craft.
    s.inventoryScreen->onRecipeMade_ = [&s](int recipe, int times) {
        if (s.frame.client)
            s.hostState.client.craftsToTell.emplace_back(recipe, times);
    };
}

void makePlayerController(Session& s)
{
    s.controller = std::make_unique<PlayerController>(s.world.player);
    installTravelHooks(s);
    s.controller->inventory = &s.world.inventory;
    s.controller->settings = &s.settings;
    s.controller->ragdollMode = ragdollModeFor(s.settings);
    PlayerController& controller = *s.controller;
    MovesetEffects effects = movesetEffects(s.audio, s.particles, [&s, &controller]() -> std::vector<Entity>* {
        // A joined game parries the shots the host shows it, and asks the host.
        if (s.frame.client)
            return &s.frame.client->entities;
        const auto dim = static_cast<size_t>(controller.dimension);
        Dimension* d = dim < s.world.dimensions.size() ? s.world.dimensions[dim].get() : nullptr;
        EntityManager* m = d ? d->entities.get() : nullptr;
        return m ? &m->mutableEntities() : nullptr;
    });
    effects.speedBanner = [&s](float speed) { showSpeedBanner(s.frame.hudPanels, speed, s.world.now); };
    effects.say = [&s](const std::string& line) { s.chat.addLine(line); };
    // The world step starts the frame's shake afresh from the input phase's.
    effects.shake = [&s](float amount) {
        s.play.inputShake = std::max(s.play.inputShake, amount);
        s.play.cameraShake = std::max(s.play.cameraShake, amount);
    };
    effects.fire = [&s, &controller](const UltraFireEvent& e, const glm::vec3& eye, const glm::vec3& dir) {
        const auto dim = static_cast<size_t>(controller.dimension);
        Dimension* d = dim < s.world.dimensions.size() ? s.world.dimensions[dim].get() : nullptr;
        UltraFireWorld w;
        w.world = d ? &d->world : nullptr;
        w.entities = d && d->entities ? d->entities.get() : nullptr;
        w.player = &s.world.player;
        w.client = s.frame.client.get();
        w.players = otherPlayerBodies(s.hostState, s.frame.client || s.world.host);
        w.right = s.world.player.camera.right();
        w.up = s.world.player.camera.up();
        w.colour = ultraFireColour(e.kind);
        w.attack = [&controller](int entity, float damage, const glm::vec3& knockback) {
            if (controller.attackEntity)
                controller.attackEntity(entity, damage, knockback, false, false);
        };
        w.burst = [&s](const glm::vec3& at, const glm::vec3& colour, int count, float spread) {
            s.particles.spawnBurst(at, colour, count, spread);
        };
        w.say = [&s](const std::string& line) { s.chat.addLine(line); };
        fireUltraShot(w, e, eye, dir);
    };
    effects.askDeflect = [&s](uint32_t netId, const glm::vec3& dir) {
        if (!s.frame.client)
            return;
        net::GameplayRequest r;
        r.kind = static_cast<uint8_t>(net::GameplayActionKind::UltraParry);
        r.dimension = static_cast<uint8_t>(s.world.activeDim);
        r.entityNetId = netId;
        r.pos = s.world.player.eyePos();
        r.velocity = dir;
        s.frame.client->requestGameplay(r);
    };
    effects.slam = [&s, &controller](float damage, float reach) {
        areaBlow(s, controller, damage * s.world.player.attackMultiplier(), reach, 1.8f, 0);
    };
    effects.pound = [&s, &controller](float damage, float reach) {
        areaBlow(s, controller, damage, reach, 1.6f, -1);
    };
    installMovesetHooks(controller, std::move(effects));
    s.world.inventory.collectToHotbar = s.settings.collectIntoHotbarFirst;
    s.world.player.refreshBodyShape();
    s.world.player.eyeHeight = s.world.player.modeEyeHeight(false);
}

namespace {

void stepPlayer(Session& s)
{
    makePlayerController(s);
    if (s.world.args.solPose.empty())
        return;
    const SolAction action = solActionFromName(s.world.args.solPose.c_str());
    if (action != SolAction::COUNT) {
        s.worldPassContext.solPoseOverride = true;
        s.worldPassContext.solPose = SolMoveset::poseFor(action, 0.0f, 0.0f, 0.0f, 0.0f);
    } else {
        logWarn("--solpose: unknown action '%s'", s.world.args.solPose.c_str());
    }
}

void stepSkin(Session& s)
{
    // Only a run whose files are the player's tidies the library.
    if (s.world.interactiveRun)
        PlayerSkin::removeLeftTemporaries();
    s.skin = PlayerSkin::makeDefault();
    if (!s.settings.skinFile.empty()) {
        PlayerSkin loaded;
        std::string error;
        if (PlayerSkin::loadPng(PlayerSkin::libraryPath(s.settings.skinFile), loaded, error)) {
            s.skin = loaded;
            s.skin.model = s.settings.skinSlim ? PlayerSkin::Model::Slim : PlayerSkin::Model::Classic;
        } else {
            logWarn("player skin: %s; using built-in default", error.c_str());
        }
    }
    s.skins.setActiveSkin(s.skin);
}

StepResult stepScreens(Session& s)
{
    if (s.device && !s.skinCreator.init(*s.device))
        return 1;
    s.inventoryScreen = std::make_unique<InventoryScreen>(s.world.inventory, s.settings);
    if (s.world.interactiveRun)
        s.inventoryScreen->enableBoardPersistence(paths::saveDir() + "/inventory_board.cfg");
    wireCraftReports(s);
    if (s.world.args.debugSuite) {
        s.debugSuite.overlayVisible = true;
        s.debugSuite.enabled[static_cast<size_t>(DebugView::ProfilerPie)] = true;
    }
    if (s.world.args.debugPalette)
        s.debugSuite.overlayVisible = s.debugSuite.paletteOpen = true;
    return std::nullopt;
}

void stepTripAndPcp(Session& s)
{
    if (s.world.args.mushroom >= 0.0f)
    {
        s.trip.debugSimulate(s.world.args.mushroom, s.world.args.mushroomDown, s.world.args.mushroomSeed);
        s.tripLook = s.trip.visuals();
    }
    if (!s.world.args.pcp)
        return;
    Player& p = s.world.player;
    if (p.rageTime > 0.0f) {
        p.rageTime = std::min(p.rageTime + 60.0f, 300.0f);
        p.rageLevel = static_cast<uint8_t>(std::min(p.rageLevel + 1, 5));
    } else {
        p.rageTime = 60.0f;
        p.rageLevel = 1;
        p.rageHold = false;
    }
}

void stepAudio(Session& s)
{
    if (!s.world.args.dedicated)
        s.audio.init();
    if (s.world.args.achievement) {
        s.world.level.achievements &= ~uint64_t{1};
        unlockAchievement(0);
    }
}

// The widgets read the input and the clipboard and speak through the menu cues.
void stepInterfaceHooks(Session& s)
{
    s.ui.input = &s.input;
    s.ui.window = s.window ? s.window->handle : nullptr;
    s.cues.installHooks(s.ui);
}

void stepMusicLists(Session& s)
{
    s.herocardTheme = paths::assetPath("music/herocard-theme.mp3");
    s.whitespaceTheme = paths::assetPath("music/002 - BLANK ROOM.mp3");
    s.musicFiles = musicLibraryFiles();
    orbital::setTracks(numberedTrackTitles(s.musicFiles));
}

void stepSoundFont(Session& s)
{
    if (s.world.args.dedicated)
        return; // no audio device plays it
    const std::string font = chooseSoundFont(paths::assetPath("music"));
    if (font.empty())
        return;
    // Decoding the font takes a few hundred milliseconds; the player swaps it in
    // under its own lock, so the warm-up need not wait for it.
    MusicPlayer* music = &s.music;
    try {
        s.soundFontLoad = std::async(std::launch::async, [music, font] { music->loadSoundFont(font); });
    } catch (const std::system_error&) {
        music->loadSoundFont(font); // no thread to be had: load it here
    }
}

void stepSessionState(Session& s)
{
    if (!s.world.worldFolder.empty())
        s.world.dungeons.setFolder(s.world.worldFolder + "/fluid-dungeons");
    for (int slot = 0; slot < 32; ++slot)
        s.world.dungeons.setPlayerKills(slot, s.world.level.dungeonKills[static_cast<size_t>(slot)]);
}

void stepOverworld(Session& s)
{
    s.arena = std::make_unique<ChunkArena>(s.device.get());
    // Its hooks and saved state follow once the session's objects exist.
    DimensionTable table = dimensionTable(s.world);
    table.wire = nullptr;
    table.restore = nullptr;
    Dimension* overworld = getOrCreateDimension(table, DimId::Overworld, false);
    const bool story = s.world.worldLoaded ? s.world.level.dodivuv.enabled : s.world.args.story;
    overworld->generator().dodivuvTerrain.store(story, std::memory_order_release);
    ensureChunkRenders(*overworld);
}

// The world render pass, built once over the session's long-lived objects.
void stepWorldPass(Session& s)
{
    WorldPassContext& c = s.worldPassContext;
    c.override = &s.portalOverride;
    c.interp = &s.remotePlayers;
    Session* session = &s;
    c.currentDimension = [session] {
        Dimension* d = currentDimension(session->world);
        return d != nullptr ? d : session->world.dimensions[0].get();
    };
    c.device = s.device.get();
    c.window = s.window ? &*s.window : nullptr;
    c.player = &s.world.player;
    c.controller = s.controller.get();
    c.inventory = &s.world.inventory;
    c.settings = &s.settings;
    c.args = &s.world.args;
    // The QA switches the pass reads for its checks and showcase cameras.
    c.portalCheck = s.world.args.portalTravelCheck || s.world.args.portalCrossDim;
    c.tetrominoTest = s.world.args.tetrominoTest;
    c.gaitTest = s.world.args.gaitTest;
    c.level = &s.world.level;
    c.sky = &s.sky;
    c.weatherParams = [session] { return session->world.weather.params(); };
    c.fractal = &s.fractal;
    c.journey = &s.journey;
    c.farTerrain = &s.farTerrain;
    c.occlusionDepth = &s.occlusionDepth;
    c.arena = s.arena.get();
    c.chunkOpaque = s.chunkOpaque;
    c.chunkTranslucent = s.chunkTranslucent;
    c.chunkOpaqueLean = s.chunkOpaqueLean;
    c.chunkTranslucentLean = s.chunkTranslucentLean;
    c.chunkSolidLean = s.chunkSolidLean;
    c.blockAtlas = &s.blockAtlas;
    c.textureMode = s.loadedSettings.textureMode;
    c.frustum = &s.frustum;
    c.visibility = &s.visibility;
    c.blobShadows = &s.blobShadows;
    c.decals = &s.decals;
    c.bulletHoles = &s.bulletHoles;
    c.mobs = &s.mobs;
    c.skins = &s.skins;
    c.busModel = &s.models[PropBus];
    c.carModels = {&s.models[PropCar], &s.models[PropCar2], &s.models[PropRedCar]};
    c.shotgunModel = &s.models[PropShotgun];
    c.phoneModel = &s.models[PropPhone];
    c.selection = &s.selection;
    c.portals = &s.portals;
    c.rain = &s.rain;
    c.particles = &s.particles;
    c.renderMapOf = [](const Dimension& d) { return chunkRendersOf(d); };
    c.entitiesOf = [](const Dimension& d) { return d.entities.get(); };
    c.debugSuite = &s.debugSuite;
    c.jadePreview = &s.play.jadeGuide;
    c.cars = &s.world.cars;
    c.dealershipCarsTaken = &s.world.level.dealershipCarsTaken;
    c.dealershipShotgunTaken = &s.world.level.dealershipShotgunTaken;
    c.bus = &s.world.bus;
    c.trip = &s.trip;
    c.portalGun = &s.world.portalGun;
    // A dungeon run's or a pocket's openings and lights show only in that instance.
    c.instanceOf = [session](const Dimension& d) { return dimensionInstanceId(session->world.dimensionRuns, d); };
    c.fishing = &s.fishing;
    s.worldPass = std::make_unique<WorldPass>(c);
}

void stepInventoryHandOff(Session& s)
{
    s.inventoryHandOff = InventoryHandOff{};
    InventoryHandOff* handOff = &s.inventoryHandOff;
    s.inventoryScreen->onClose_ = [handOff] { onInventoryClosed(*handOff); };
}

// Times one step into the session's list.
template <typename Step>
auto timed(Session& s, const char* name, Step step)
{
    const auto t0 = std::chrono::steady_clock::now();
    auto finish = [&] {
        s.timings.push_back({name, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count()});
    };
    if constexpr (std::is_void_v<decltype(step(s))>) {
        step(s);
        finish();
    } else {
        auto result = step(s);
        finish();
        return result;
    }
}

// What only a drawn frame needs; a dedicated host has no device for it.
StepResult startUpDrawing(Session& s)
{
    if (!s.device)
        return std::nullopt;
    if (auto status = timed(s, "atlases", stepAtlases))
        return status;
    if (auto status = timed(s, "renderers", stepRenderers))
        return status;
    timed(s, "menu art", stepMenuArt);
    if (auto status = timed(s, "more renderers", stepMoreRenderers))
        return status;
    timed(s, "missing art", stepMissingArtNote);
    timed(s, "input", stepInput);
    return std::nullopt;
}

} // namespace

bool drawJokeScreen(uint64_t launchCount)
{
    if (launchCount == 0 || launchCount % 3 != 0)
        return false;
    std::random_device rd;
    return std::uniform_int_distribution<int>(0, 99999)(rd) == 0;
}

void fillDefaultInventory(Inventory& inventory)
{
    static constexpr uint16_t kHotbar[9] = {2, 3, 1, 4, 5, 14, 25, 6, 29};
    for (int i = 0; i < 9; ++i)
        inventory.slot(i) = ItemStack(kHotbar[i], 64);
    struct Extra {
        uint16_t item;
        int count;
    };
    static constexpr Extra kExtras[] = {{24, 64}, {480, 1}, {45, 16}, {481, 16}, {676, 1}, {677, 1}};
    for (const Extra& e : kExtras)
        inventory.add(e.item, e.count);
}

std::vector<std::string> numberedTrackTitles(const std::vector<std::string>& files)
{
    std::vector<std::string> titles;
    for (size_t i = 0; i < files.size(); ++i) {
        std::string title = fs::path(files[i]).stem().string();
        const size_t space = title.find(' ');
        if (space != std::string::npos && space > 0 &&
            std::all_of(title.begin(), title.begin() + static_cast<std::ptrdiff_t>(space),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; }))
            title.erase(0, space + 1);
        char number[8];
        std::snprintf(number, sizeof number, "%02d  ", static_cast<int>(i + 1));
        titles.push_back(number + title);
    }
    return titles;
}

std::string chooseSoundFont(const std::string& musicFolder)
{
    std::error_code ec;
    if (!fs::is_directory(musicFolder, ec))
        return fs::is_regular_file(kSystemSoundFont, ec) ? kSystemSoundFont : std::string();
    // The game's own font first, then a General MIDI one, then a fuller bank.
    for (const char* name : {"/RetroPlatformer.sf2", "/TimGM6mb.sf2", "/soundfonts/GeneralUser-GS.sf2"}) {
        const std::string font = musicFolder + name;
        if (fs::is_regular_file(font, ec))
            return font;
    }
    std::vector<std::string> found;
    for (fs::directory_iterator it(musicFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        for (char& c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".sf2")
            found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    if (!found.empty())
        return found.front();
    return fs::is_regular_file(kSystemSoundFont, ec) ? kSystemSoundFont : std::string();
}

std::optional<int> startUp(Session& s, int argc, const char* const* argv)
{
    return startUp(s, parseArgs(argc, argv));
}

std::optional<int> startUp(Session& s, const Args& args)
{
    timed(s, "options", [&](Session& x) { x.world.args = args; });
    timed(s, "flags", stepFlags);
    timed(s, "presence", stepPresence);
    timed(s, "fresh install check", stepFreshInstallCheck);
    timed(s, "settings", stepSettings);
    timed(s, "launch counter", stepLaunchCounter);
    timed(s, "window and device", stepWindowAndDevice);
    timed(s, "shutdown signals", stepShutdownSignals);
    timed(s, "device set-up", stepDeviceSetUp);
    timed(s, "level data", stepLevelData);
    timed(s, "world parameters", stepWorldParameters);
    timed(s, "relighting switch", stepRelighting);
    if (auto status = startUpDrawing(s))
        return status;
    timed(s, "crafting", [](Session&) {
        Crafting::init();
        // The ore mining drill follows the survival mining rules of the Jade world.
        MachineRecipeBook drillRule;
        drillRule.drillMayBreak = [](BlockId block, ItemId tool) {
            return PlayerController::canBreakInMode(static_cast<GameMode>(0), block, tool, DimId::Jade, true);
        };
        MachineRecipeBook::install(drillRule);
    });
    timed(s, "default inventory", [](Session& x) { fillDefaultInventory(x.world.inventory); });
    timed(s, "working settings", stepWorkingSettings);
    timed(s, "player", stepPlayer);
    timed(s, "skin", stepSkin);
    if (auto status = timed(s, "screens", stepScreens))
        return status;
    timed(s, "trip and pcp staging", stepTripAndPcp);
    timed(s, "audio", stepAudio);
    timed(s, "interface hooks", stepInterfaceHooks);
    timed(s, "music lists", stepMusicLists);
    timed(s, "sound font", stepSoundFont);
    timed(s, "session state", stepSessionState);
    timed(s, "overworld", stepOverworld);
    timed(s, "inventory hand-off", stepInventoryHandOff);
    timed(s, "world pass", stepWorldPass);
    s.world.travel.loadingScreensEnabled = true;
    return std::nullopt;
}

void shutDown(Session& s, bool save)
{
    leaveJoinedCarry(s.world, s.hostState.client, !s.frame.client || s.frame.client->connected());
    // A joined or temporary world writes nothing, so it is not said to be saved.
    const bool worldSaved =
        save && s.world.interactiveRun && s.world.worldLoaded && s.world.worldState.savingEnabled && saveRunningWorld(s);
    if (save && s.world.interactiveRun) {
        // A dedicated host's working copy is muted and near-sighted for its run
        // only; the settings of whoever plays on this machine stay as they were.
        if (!s.world.args.dedicated)
            s.settings.save();
        if (worldSaved)
            logInfo("world saved to %s", s.world.worldFolder.c_str());
        else if (s.world.worldLoaded && s.world.worldState.savingEnabled)
            logError("world not saved to %s: %s", s.world.worldFolder.c_str(), s.world.worldState.saveProblem.c_str());
    }
    if (s.frame.client)
        s.frame.client->disconnect();
    s.frame.client.reset();
    if (s.world.host)
        s.world.host->stop();
    s.world.host.reset();
    // The supervisor's last word of this host, once the world is saved: offline, no one on.
    if (s.world.args.dedicated && s.world.writeStatusFile)
        s.world.writeStatusFile();
    // In id order: each dimension stops its streaming workers and drains its region writer.
    for (auto& d : s.world.dimensions)
        d.reset();
    // The open dungeon runs hold their own dimensions, whose meshes must go
    // while the device still stands; their folders stay for the next load.
    s.world.dimensionRuns.dungeonRun.reset();
    s.world.dungeons.reset();
    DiscordPresence::get().shutdown();
    s.audio.shutdown();
}

} // namespace tevak2
