#pragma once

// The user's preferences: one plain record that main owns for the whole run,
// hands out by reference and stores in "settings.cfg" (SettingsFile.cpp).

#include <array>
#include <cstdint>
#include <string>

namespace tevak2 {

// The key binds; also the index into Settings::keys.
enum class Bind : int32_t {
    MoveForward = 0,
    MoveBack = 1,
    MoveLeft = 2,
    MoveRight = 3,
    Jump = 4,
    Sneak = 5,
    Sprint = 6,
    OpenInventory = 7,
    OpenChat = 8,
    Command = 9,
    DropItem = 10,
    SwapOffhand = 11,
    Stats = 12,
    Achievements = 13,
    Journal = 14,
    Perspective = 15,
    ModeWheel = 16,
    Ragdoll = 17,
    ModeGuide = 18,
    MiningFaster = 19,
    MiningSlower = 20,
    JorvWheel = 21,
};

constexpr int kBindCount = 22;

struct Settings {
    int32_t renderDistance = 8;
    float fov = 70.0f;
    float sensitivity = 0.12f;
    float miningSpeed = 1.0f;
    float volume = 0.8f;
    float musicVolume = 0.8f;
    float sfxVolume = 0.8f;
    bool fullscreen = false;
    bool vsync = true;
    bool collectIntoHotbarFirst = true;
    bool classicHotbar = false;
    bool separateFavoriteTiers = false;
    bool achievementPopups = true;
    bool holdToPlace = true;
    bool viewBobbing = true;
    bool playerRagdolls = true; // after a load: playerPhysicsMode != 0
    uint8_t playerPhysicsMode = 1; // 0 off, 1 ragdoll, 2 soft body
    bool ragdollDefaultThirdPerson = false;
    float softbodyStiffness = 0.55f;
    float softbodyDamping = 0.28f;
    float softbodyVolume = 0.8f;
    float softbodyJiggle = 0.7f;
    bool photosensitivityAccepted = false;
    std::string playerName = "player";
    std::string playerPronouns;
    std::string playerPolitics;
    std::string joinAddress = "127.0.0.1";
    std::string relayAddress; // empty: the bundled relay
    int32_t relayPort = 25667;
    std::string installId; // 32 lower-case hex digits once generated
    std::string joinInvite;
    std::string serverName = "Tevak 2 Server";
    bool publicListing = false;
    int32_t maxPlayers = 32;
    std::string bindAddress = "0.0.0.0";
    int32_t hostPort = 25666;
    std::string graphicsBackend = "gl";
    bool rayTracing = false;
    int32_t lightingStyle = 1; // 0 classic, 1 soft, 2 crisp
    float ambientBoost = 0.08f;
    float bloom = 0.12f;
    float exposure = 1.0f;
    float warmth = 0.0f;
    float vignette = 0.0f;
    float rayShadowStrength = 0.8f;
    float rayReflectionStrength = 0.35f;
    int32_t textureMode = 0; // 0 classic, 1 realistic
    int32_t bootShell = 0; // 0 the automatic rotation
    uint8_t seenBootShells = 0;
    bool seenWhitespace = false;
    bool materialDark = true;
    int32_t materialContrast = 0;
    bool reduceMenuMotion = false;
    bool developerMode = false;
    bool gameModeHints = true;
    int32_t fpsCap = 0; // 0 unlimited
    bool discordStreamMode = true;
    uint64_t launchCount = 0;
    bool occlusionCulling = true;
    std::string graphicsPreset = "fancy";
    bool clouds = true;
    bool waterWaves = true;
    bool blobShadows = true;
    bool fancySky = true;
    int32_t fogMode = 1; // 0 classic, 1 height based
    bool tonemap = true;
    int32_t maxDynLights = 4;
    float particleDensity = 1.0f;
    int32_t entityRenderDist = 128; // blocks
    float renderScale = 1.0f;
    bool lowMemory = false;
    bool fractalSpheres = true;
    float uiTextScale = 1.2f;
    float inventoryUiX = 0.0f;
    float inventoryUiY = 0.0f;
    float inventoryUiScale = 1.0f;
    float equipmentUiX = 0.0f;
    float equipmentUiY = 0.0f;
    float equipmentUiScale = 1.0f;
    float craftingUiX = 0.0f;
    float craftingUiY = 0.0f;
    float craftingUiScale = 1.0f;
    std::string skinFile; // file name in the skin library; empty: built-in skin
    bool skinSlim = false;
    std::array<int32_t, kBindCount> keys = defaultKeys();

    static constexpr int kMinRenderDistance = 3;
    static constexpr int kFullRenderDistance = 28;
    static constexpr int kLowMemoryFullRenderDistance = 8;
    static constexpr int kPotatoRenderDistance = 4;
    static constexpr float kPotatoRenderScale = 0.5f;
    static constexpr float kMinRenderScale = 0.25f;
    static constexpr float kMinMiningSpeed = 0.25f;
    static constexpr float kMaxMiningSpeed = 4.0f;
    static constexpr int kDefaultRelayPort = 25667;
    static constexpr int kDefaultHostPort = 25666;
    // The end marker that closes a file of the current step: tag, length, checksum.
    static constexpr size_t kFileEndMarkerBytes = 12;

    // The file (path empty: "settings.cfg" in the save folder). load ends with
    // sanitize when a valid file was read; save writes atomically and returns
    // false, with a warning, when the old file had to stay.
    // A file of an earlier build (no end marker) holds every item, as the
    // current step does. A file that ends before its last item or inside its
    // end marker is cut: the values it held before the cut are taken (valuesKept),
    // the record keeps its own for the rest. A cut file, and one that does not
    // start with the magic, fails its end marker or has other bytes after its
    // last item, is kept as "settings.cfg.damaged[-N]" and logged; a refused
    // one leaves the record's values. why, when given, receives the reason a
    // save failed.
    // load returns false, with the reason in refused when given, for a file
    // that was there and cut or refused; true when it was read whole or there was none.
    bool load(const std::string& path = {}, std::string* refused = nullptr, bool* valuesKept = nullptr);
    bool save(const std::string& path = {}, std::string* why = nullptr) const;
    // The reading of load over the bytes of a file; false, with the record
    // unchanged and the reason in why, when they are not a whole file.
    bool readBytes(const uint8_t* bytes, size_t size);
    bool readBytes(const uint8_t* bytes, size_t size, std::string& why);

    bool operator==(const Settings&) const = default;

    void sanitize();
    void applyGraphicsPreset();
    // "fast", "fancy", "potato" or "custom": the names a preset may have.
    static bool isGraphicsPresetName(const std::string& name);
    static bool potatoHardware(const std::string& rendererName, unsigned hardwareThreads);
    int effectiveFpsCap(bool background) const;
    void effectiveRelay(std::string& host, uint16_t& port) const;
    bool adjustMiningSpeed(int steps);

    static constexpr int maxRenderDistance() { return 64; }
    static int fullRenderCap();
    static void setLowMemoryActive(bool active);
    static int fullRenderDistance(int renderDistance);
    static bool farTerrainActive(int renderDistance);

    static int32_t defaultKey(Bind bind);
    static const char* bindLabel(Bind bind);
    int32_t key(Bind bind) const;
    void resetKeyBinds();
    static std::string keyName(int32_t keyCode);

    static constexpr std::array<int32_t, kBindCount> defaultKeys()
    {
        return {87, 83, 65, 68, 32, 340, 341, 69, 84, 47, 81, 70, 80, 74, 76, 294, 71, 72, 290, 61, 45, 82};
    }
};

// The installation's default relay: TEVAK2_OFFICIAL_RELAY, else the first line
// of the asset "network/relay.txt"; empty host and port 25667 when neither says.
void bundledRelay(std::string& host, uint16_t& port);

// The relay a saved relayAddress equal to this is cleared on load, so that the
// default relay is used again.
inline constexpr const char* kRetiredRelayHost = "retired-relay.tevak2.local";

namespace settingsdetail {
// 32 lower-case hex digits from the system random device.
std::string newInstallId();
// The host and port rule of bundledRelay applied to a text.
void parseRelayText(std::string text, std::string& host, uint16_t& port);
} // namespace settingsdetail

} // namespace tevak2
