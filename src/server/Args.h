#pragma once

// The options of an ordinary game run: filled once by parseArgs, read-only
// afterwards (world entry may clear the capture members of a run that joins).

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

struct Args {
    // Graphics, frames and capture.
    std::string backend;
    bool raytrace = false;
    bool realistic = false;
    std::string preset;
    int32_t rd = 8;
    bool rdGiven = false;
    bool vsync = true;
    float textScale = 0.0f; // 0: unset
    bool ui640 = false;
    bool uiPortrait = false;
    std::string screenshot; // non-empty: a capture run
    int32_t frames = 0;     // frames a capture renders before its image is written
    int32_t benchFrames = 0;
    bool benchHud = false; // a benchmark draws the HUD and its panels over the world
    int32_t pacing = 0; // seconds; 0 off
    bool profile = false;
    bool fps = false;
    bool noOcclusion = false;
    bool mute = false;
    bool cleanCapture = false;
    bool faceSun = false;

    // World and time.
    float time = -1.0f;
    float timeSpeed = -1.0f;
    bool timeSpeedPlayer = false;
    bool skygrid = false;
    bool tutorial = false;
    bool story = false;
    bool noStory = false;
    int32_t hp = 0;
    std::vector<std::string> attributes;
    bool rain = false;
    bool tornado = false;
    std::string dim;
    std::string structure; // "--struct"
    std::string jorvAddr;
    std::string jorvBias;
    bool jorvLegacy = false;

    // Network and invites.
    bool host = false;
    int32_t hostPort = 25666;
    std::string joinAddress;
    int32_t joinPort = 25666;
    std::string invite;
    std::string hostRelay;
    // The one host address whose pinned identity is forgotten before joining.
    std::string forgetHostPin;

    // Dedicated host.
    bool dedicated = false;
    std::string serverName = "TEVAK 2 PUBLIC";
    std::string serverPassword;
    std::string serverWorld;
    uint32_t serverSeed = 1337;
    int32_t maxPlayers = 32;
    bool isPublic = false;
    // A damaged host key file is kept aside; only this makes a new identity in its place.
    bool newHostIdentity = false;

    // Start menu and boot shell.
    std::string menu;
    std::string boot;
    int32_t materialDark = -1; // -1: the setting
    int32_t materialContrast = -1;
    bool reduceMenuMotion = false;
    float menuEnter = -1.0f;

    // Capture staging and QA switches. Screens, menus and readouts.
    bool inv = false;
    bool craftMenu = false;
    bool consoleCraft = false;
    bool chest = false;
    bool creativeInv = false;
    bool quickSearch = false;
    bool padActions = false;
    std::string pad;
    std::string invLayout;
    int32_t settingsPart = 0;
    bool classicHudPreview = false;
    bool fuelTooltip = false;
    bool cageTooltip = false;
    bool animalFeedTooltip = false;
    bool stats = false;
    bool craftingViewer = false;
    bool toolViewer = false;
    std::string craftingSearch;
    bool forge = false;
    bool foundry = false;
    bool furnace = false;
    bool distiller = false;
    bool refinery = false;
    bool hubui = false;
    bool jadetech = false;
    bool techReadout = false;
    int32_t jadetut = -1;
    bool achievement = false;
    bool achList = false;
    bool journal = false;
    int32_t journalPage = -1;
    bool journalDimensions = false;
    bool trailIntro = false;
    bool compassBar = false;
    bool debugSuite = false;
    bool debugPalette = false;
    bool debugMob = false;

    // Player, modes, items and vehicles.
    bool thirdPerson = false; // "--tp"
    std::string playerAnim;
    bool gaitTest = false;
    bool ragdollTest = false;
    bool ragdollGetUp = false;
    bool softbodyTest = false;
    bool fuzzySoftbody = false;
    bool tetrominoTest = false;
    bool wobbleToy = false;
    bool fist = false;
    std::string weaponPose;
    float weaponT = -1.0f;
    std::string vmPose;
    std::string heldPreview;
    std::string mobCardPreview;
    bool itemRender = false;
    bool heldLight = false;
    bool liquidGun = false;
    int32_t liquidGel = 0;
    bool portalGun = false;
    bool shotgun = false;
    bool attackBar = false;
    bool sol = false;
    std::string solPose;
    bool solCarry = false;
    bool solQuorrin = false;
    std::string solHand;
    bool ultra = false;
    std::string ultraRank;
    bool terra = false;
    bool modeGuide = false;
    bool modeActionBar = false;
    bool noGuide = false;
    bool modeWheel = false;
    bool jorvWheel = false;
    bool stormWarn = false;
    bool toskoRide = false;
    bool bus = false;
    bool busFly = false;
    bool car = false;
    std::string carCam;
    bool pcp = false;
    float mushroom = -1.0f;
    bool mushroomDown = false;
    uint32_t mushroomSeed = 24301;

    // World scenes and story.
    bool travelPreview = false;
    bool biomeBlendPreview = false;
    std::string wildlife;
    bool mobs = false;
    int32_t mobGallery = -1;
    bool family = false;
    bool neighbor = false;
    bool villagerLife = false;
    bool foxfire = false;
    bool tntDemo = false;
    bool chiselDemo = false;
    bool chatDemo = false;
    bool theftWarn = false;
    bool lube = false;
    bool liveSim = false;
    bool boss = false;
    bool wildfire = false;
    bool noahsArk = false;
    bool zorvekCut = false;
    int32_t dodivuv = -1; // story beat 0..31
    int32_t dodivuvVista = -1;
    bool dodivuvHud = false;
    bool tevak4 = false;
    bool tevak4Title = false;
    bool tevak4Socks = false;
    bool trip = false;
    bool fractalLost = false; // the fractal journey, also set by "--trip-page"
    float tripTime = -1.0f;
    int32_t tripPage = 0;
    bool tripInventory = false;
    bool tripInteractive = false;
    bool streamTest = false;

    // Checks and their scenes.
    bool readbackCheck = false;
    bool resourceLifetimeCheck = false;
    bool shotgunAimCheck = false;
    bool portalNetCheck = false;
    bool fluidNetCheck = false;
    bool portalTravelCheck = false;
    bool portalCrossDim = false;
    bool portalCurrentScene = false; // a fluid current through a portal is staged
    int32_t portalCurrent = -1;
    bool portalWater = false;
    bool portalOcean = false;
    bool portalOceanGeyser = false;
    bool fluidStress = false;
    bool jorvPortal = false;
    bool portalPeek = false;
    bool portalStraddle = false;
    bool portalOrientation = false;
    // Set by the scripted play tests, never by the command line: a smaller
    // window draws a quarter of the pixels on a software renderer.
    int windowWidth = 0;
    int windowHeight = 0;

    bool captureRun() const { return !screenshot.empty(); }
    // The world alone, without the HUD and its panels: a clean capture, and a
    // benchmark unless it asks for the HUD.
    bool worldAlone() const { return cleanCapture || (benchFrames >= 1 && !benchHud); }
};

// Never fails and never prints; unknown arguments are ignored.
Args parseArgs(int argc, const char* const* argv);

enum class CommandLineVerdict {
    Run,  // start the game with the record
    Help, // "--help": print the usage
};

struct CommandLine {
    CommandLineVerdict verdict = CommandLineVerdict::Run;
    Args args; // filled when the verdict is Run
    // Arguments that are neither an option nor an invite link, in order: ignored.
    std::vector<std::string> unknownOptions;
    // What the parser ignores or answers its own way, each naming its option:
    // logged before the run starts.
    std::vector<std::string> warnings;
};

// parseArgs for a player's command line, where nothing wrong passes silently:
// an unknown argument, an option without its value, a value that is not what
// the option takes, a link that names no session and a screenshot into a
// missing folder are each warned about, and the run goes on as parseArgs reads
// the line.
CommandLine readCommandLine(int argc, const char* const* argv);

// One line per option of the parser's table, in its order: the name and the value it takes.
std::string optionUsageLines();
std::vector<std::string> optionNames();


} // namespace tevak2
