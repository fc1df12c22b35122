/*
 * Turns the command line into an Args record and explains what in it will not work as typed. One
 * table holds a row per option: how it takes its values, the function that stores them, and the
 * kind and range used for warnings and usage text. parseArgs walks the arguments, applies matching
 * rows from left to right, takes links as invites and then settles rules that span several
 * options. readCommandLine walks the same arguments through the same value-taking function to
 * collect warnings, then calls parseArgs for the record itself. A bad value is reported but does
 * not stop the run.
 */
#include "server/Args.h"

#include "game/commands/CommandHandlers.h"
#include "game/commands/Commands.h"
#include "game/progression/AdventureJournal.h"
#include "net/SessionCode.h"
#include "settings/Settings.h"
#include "util/Text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <system_error>

#include <unistd.h>

namespace tevak2 {

namespace {

// How an option takes its value from the arguments that follow it.
enum class Take {
    None,          // a flag
    Next,          // the next argument, whatever it is
    NextIfNotDash, // the next argument unless it begins with "-"; the option counts without it
    Join,          // ADDRESS, then a PORT unless it begins with "-"
    OceanWord,     // "geyser" or "whirl" when that is the next argument
};

using Apply = void (*)(Args&, const char* value, const char* second);

// What a value must read as on the command line. A range the option clamps to
// needs no check beyond being a number; the usage line names the kind.
enum class OptionValue {
    // The kind of a row that names none; no check is made on it.
    Text,
    Path,      // a file or folder
    Whole,     // a 32-bit whole number
    Count,     // a whole number of 0 or more
    Positive,  // a whole number of 1 or more
    Port,      // 1..65535
    Unsigned,  // decimal digits only; the low 32 bits are kept
    Number,    // a finite decimal number
    NonNegative, // a finite decimal number of 0 or more
    Dimension, // a name of kStagedDimensionNames
    BootShell, // any text: an unknown name is warned about at start-up and the default shell kept
    Preset,    // a graphics preset name
    Backend,   // any text: a name the graphics layer does not know is warned about and "gl" is used
    Contrast,  // any text: other than "high" or "medium" is warned about and gives the normal contrast
    Word,      // text that is not empty: an empty one would be taken as not given
    TextScale, // a finite decimal number: outside 1.0..1.6 is warned about and clamped
    PlayerLimit, // a 32-bit whole number: outside 2..32 is warned about and clamped
    Attribute, // an attribute name, then an optional value
    Invite,    // a link, "host:port#CODE" or a bare code, as an invite link is read
    PadPrompts, // any text: other than "ps", "switch" or "standard" is warned about and gives the standard prompts
    CarCamera, // any text: other than first, third, second or cinematic is warned about and gives the third
};

// The values an option keeps as given; one outside is warned about with the
// value the run uses instead, as the option clamps it.
struct ValueRange {
    // The infinite defaults mean no bound on that side, and comparisons with them are false for
    // finite numbers, so a row without a range gives no range warning.
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
};

struct OptionRow {
    const char* name;
    Take take;
    // The function gets null for a value the option did not take, so rows with an optional value
    // test for it. Being a plain function pointer, it can hold only lambdas that capture nothing.
    Apply apply;
    OptionValue value = OptionValue::Text;
    // Read by the warning and the usage line alone; it clamps nothing. --pacing clamps in its own
    // function, while --hp stores the number as read, so a change of limits has to be made both
    // here and where the value is clamped.
    ValueRange range = {};
};

// The names capture staging enters a dimension by.
const char* const kStagedDimensionNames[] = {
    "inferno", "end", "second", "the_second", "happy_bob", "revavari", "bob", "jade", "weed", "noahsark", "ark",
    "fractal", "fractal_world", "poop", "poop_dimension", "dungeon", "dungeon_gate", "latte", "liminal_latte",
    "chicken_stars", "cirrus", "crucible", "crucible_labs", "zodazed", "the_zodazed", "jorv", "jorv_pocket",
};

int32_t whole(const char* text)
{
    // Reads the leading digits and ignores what follows: "12x" gives 12 and "abc" gives 0. Parsing
    // in 64 bits first lets a number such as 99999999999 be clamped to 2147483647 instead of
    // wrapping.
    const long long v = std::strtoll(text, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

uint32_t unsignedValue(const char* text)
{
    // The cast keeps the low 32 bits, so 4294967297 becomes 1; optionValueWarning tells the user
    // when that happens.
    return static_cast<uint32_t>(std::strtoull(text, nullptr, 10));
}

float number(const char* text)
{
    // Text without a number gives 0, and "nan" and "inf" are accepted here; argIsNumber is what
    // complains about them.
    return std::strtof(text, nullptr);
}

int32_t atLeastZero(const char* text)
{
    return std::max(whole(text), 0);
}

int32_t clampedWhole(const char* text, int32_t lo, int32_t hi)
{
    // With the range 0 to 31, "40" gives 31 and "-2" gives 0; text that is not a number reads as 0
    // before the clamp.
    return std::min(std::max(whole(text), lo), hi);
}

// A value that is not a number gives the lower end, as one below the range does.
float clampedNumber(const char* text, float lo, float hi)
{
    const float v = number(text);
    // The test for NaN is needed because comparisons with it are false, so the min and max would
    // hand it through unchanged.
    return std::isnan(v) ? lo : std::min(std::max(v, lo), hi);
}

// A fluid scene that renders a benchmark capture when no screenshot was asked for.
void portalCurrentMembers(Args& a)
{
    // Shared by --portal-current and --portal-water. The capture that such a scene gets by default
    // is not set here but in applyRulesAfterParsing, once it is known whether a screenshot was
    // named.
    a.portalGun = true;
    a.portalCurrentScene = true;
}

// One row per option, in comparison order.
const OptionRow kOptions[] = {
    // Graphics, frames and capture.
    {"--backend", Take::Next, [](Args& a, const char* v, const char*) { a.backend = v; }, OptionValue::Backend},
    {"--raytrace", Take::None, [](Args& a, const char*, const char*) { a.raytrace = true; }},
    {"--realistic", Take::None, [](Args& a, const char*, const char*) { a.realistic = true; }},
    {"--preset", Take::Next, [](Args& a, const char* v, const char*) { a.preset = v; }, OptionValue::Preset},
    {"--rd", Take::Next, [](Args& a, const char* v, const char*) { a.rd = whole(v); a.rdGiven = true; }, OptionValue::Positive,
     {3, Settings::maxRenderDistance()}},
    {"--novsync", Take::None, [](Args& a, const char*, const char*) { a.vsync = false; }},
    {"--text-scale", Take::Next, [](Args& a, const char* v, const char*) { a.textScale = std::clamp(number(v), 1.0f, 1.6f); }, OptionValue::TextScale},
    {"--ui640", Take::None, [](Args& a, const char*, const char*) { a.ui640 = true; }},
    {"--ui-portrait", Take::None, [](Args& a, const char*, const char*) { a.uiPortrait = true; }},
    {"--screenshot", Take::Next, [](Args& a, const char* v, const char*) { a.screenshot = v; }, OptionValue::Path},
    {"--frames", Take::Next, [](Args& a, const char* v, const char*) { a.frames = whole(v); }, OptionValue::Count},
    {"--bench", Take::Next, [](Args& a, const char* v, const char*) {
         // Both counters get the same number. A later --frames changes only the frame count, since
         // options apply from left to right.
         a.benchFrames = a.frames = whole(v);
         a.vsync = false;
         // A marker and not a file name: it makes the run count as a capture in the later rules,
         // and screenshotFolderProblem skips it.
         a.screenshot = "__bench__";
     }, OptionValue::Positive},
    {"--bench-hud", Take::None, [](Args& a, const char*, const char*) { a.benchHud = true; }},
    {"--pacing", Take::Next, [](Args& a, const char* v, const char*) { a.pacing = std::clamp(whole(v), 1, 120); }, OptionValue::Whole, {1, 120}},
    {"--profile", Take::None, [](Args& a, const char*, const char*) { a.profile = true; }},
    {"--fps", Take::None, [](Args& a, const char*, const char*) { a.fps = true; }},
    {"--noocclusion", Take::None, [](Args& a, const char*, const char*) { a.noOcclusion = true; }},
    {"--mute", Take::None, [](Args& a, const char*, const char*) { a.mute = true; }},
    {"--clean-capture", Take::None, [](Args& a, const char*, const char*) { a.cleanCapture = true; }},
    {"--face-sun", Take::None, [](Args& a, const char*, const char*) { a.faceSun = true; }},

    // World and time.
    {"--time", Take::Next, [](Args& a, const char* v, const char*) { a.time = number(v); }, OptionValue::Number},
    {"--timespeed", Take::Next, [](Args& a, const char* v, const char*) { a.timeSpeed = number(v); }, OptionValue::NonNegative, {0, 1000}},
    {"--timespeedplayer", Take::None, [](Args& a, const char*, const char*) { a.timeSpeedPlayer = true; }},
    {"--skygrid", Take::None, [](Args& a, const char*, const char*) { a.skygrid = true; }},
    {"--tutorial", Take::None, [](Args& a, const char*, const char*) { a.tutorial = true; }},
    {"--story", Take::None, [](Args& a, const char*, const char*) { a.story = true; }},
    {"--no-story", Take::None, [](Args& a, const char*, const char*) { a.noStory = true; a.story = false; }},
    {"--hp", Take::Next, [](Args& a, const char* v, const char*) { a.hp = whole(v); }, OptionValue::Count, {0, 200}},
    {"--attribute", Take::Next, [](Args& a, const char* v, const char*) { a.attributes.emplace_back(v); }, OptionValue::Attribute},
    {"--rain", Take::None, [](Args& a, const char*, const char*) { a.rain = true; }},
    {"--tornado", Take::None, [](Args& a, const char*, const char*) { a.tornado = true; }},
    {"--dim", Take::Next, [](Args& a, const char* v, const char*) { a.dim = v; }, OptionValue::Dimension},
    {"--struct", Take::Next, [](Args& a, const char* v, const char*) { a.structure = v; }},
    {"--jorvaddr", Take::Next, [](Args& a, const char* v, const char*) { a.jorvAddr = v; }},
    {"--jorvbias", Take::Next, [](Args& a, const char* v, const char*) { a.jorvBias = v; }},
    {"--jorvlegacy", Take::None, [](Args& a, const char*, const char*) { a.jorvLegacy = true; }},

    // Network and invites.
    {"--host", Take::NextIfNotDash, [](Args& a, const char* v, const char*) {
         a.host = true;
         // Without a value the port keeps the default from Args.
         if (v != nullptr)
             a.hostPort = whole(v);
     }, OptionValue::Port},
    {"--join", Take::Join, [](Args& a, const char* v, const char* port) {
         a.joinAddress = v;
         if (port != nullptr)
             a.joinPort = whole(port);
     }, OptionValue::Port},
    {"--invite", Take::Next, [](Args& a, const char* v, const char*) { a.invite = v; }, OptionValue::Invite},
    {"--host-relay", Take::Next, [](Args& a, const char* v, const char*) { a.hostRelay = v; }, OptionValue::Word},
    {"--forget-host-pin", Take::Next, [](Args& a, const char* v, const char*) { a.forgetHostPin = v; }, OptionValue::Word},

    // Dedicated host.
    {"--dedicated", Take::None, [](Args& a, const char*, const char*) { a.dedicated = true; }},
    {"--server-name", Take::Next, [](Args& a, const char* v, const char*) { a.serverName = v; }},
    {"--server-password", Take::Next, [](Args& a, const char* v, const char*) { a.serverPassword = v; }},
    {"--server-world", Take::Next, [](Args& a, const char* v, const char*) { a.serverWorld = v; }, OptionValue::Path},
    {"--server-seed", Take::Next, [](Args& a, const char* v, const char*) { a.serverSeed = unsignedValue(v); }, OptionValue::Unsigned},
    {"--max-players", Take::Next, [](Args& a, const char* v, const char*) { a.maxPlayers = whole(v); }, OptionValue::PlayerLimit},
    {"--public", Take::None, [](Args& a, const char*, const char*) { a.isPublic = true; }},
    {"--new-host-identity", Take::None, [](Args& a, const char*, const char*) { a.newHostIdentity = true; }},

    // Start menu and boot shell.
    {"--menu", Take::Next, [](Args& a, const char* v, const char*) { a.menu = v; }},
    {"--boot", Take::Next, [](Args& a, const char* v, const char*) { a.boot = v; }, OptionValue::BootShell},
    {"--material-light", Take::None, [](Args& a, const char*, const char*) { a.materialDark = 0; }},
    {"--material-dark", Take::None, [](Args& a, const char*, const char*) { a.materialDark = 1; }},
    {"--material-contrast", Take::Next, [](Args& a, const char* v, const char*) {
         // Stored as a level: 2 for high, 1 for medium and 0 for other text, about which
         // optionValueWarning speaks up.
         a.materialContrast = std::strcmp(v, "high") == 0 ? 2 : std::strcmp(v, "medium") == 0 ? 1 : 0;
     }, OptionValue::Contrast},
    {"--reduce-menu-motion", Take::None, [](Args& a, const char*, const char*) { a.reduceMenuMotion = true; }},
    {"--menuenter", Take::Next, [](Args& a, const char* v, const char*) { a.menuEnter = number(v); }, OptionValue::Number},

    // Capture staging and QA switches. Screens, menus and readouts.
    {"--inv", Take::None, [](Args& a, const char*, const char*) { a.inv = true; }},
    {"--craftmenu", Take::None, [](Args& a, const char*, const char*) { a.craftMenu = a.inv = true; }},
    {"--consolecraft", Take::None, [](Args& a, const char*, const char*) { a.consoleCraft = a.inv = true; }},
    {"--chest", Take::None, [](Args& a, const char*, const char*) { a.chest = a.inv = true; }},
    {"--creativeinv", Take::None, [](Args& a, const char*, const char*) { a.creativeInv = true; }},
    {"--quicksearch", Take::None, [](Args& a, const char*, const char*) { a.quickSearch = true; }},
    {"--padactions", Take::None, [](Args& a, const char*, const char*) { a.padActions = true; }},
    {"--pad", Take::Next, [](Args& a, const char* v, const char*) { a.pad = v; }, OptionValue::PadPrompts},
    {"--invlayout", Take::Next, [](Args& a, const char* v, const char*) { a.invLayout = v; }},
    {"--settings-part", Take::Next, [](Args& a, const char* v, const char*) { a.settingsPart = atLeastZero(v); }, OptionValue::Whole, {0}},
    {"--classic-hud-preview", Take::None, [](Args& a, const char*, const char*) { a.classicHudPreview = true; }},
    {"--fuel-tooltip", Take::None, [](Args& a, const char*, const char*) { a.fuelTooltip = true; }},
    {"--cage-tooltip", Take::None, [](Args& a, const char*, const char*) { a.cageTooltip = a.inv = true; }},
    {"--animal-feed-tooltip", Take::None, [](Args& a, const char*, const char*) { a.animalFeedTooltip = a.inv = true; }},
    {"--stats", Take::None, [](Args& a, const char*, const char*) { a.stats = true; }},
    {"--craftingviewer", Take::None, [](Args& a, const char*, const char*) { a.craftingViewer = true; }},
    {"--toolviewer", Take::None, [](Args& a, const char*, const char*) { a.toolViewer = true; }},
    {"--craftingsearch", Take::Next, [](Args& a, const char* v, const char*) { a.craftingSearch = v; }},
    {"--forge", Take::None, [](Args& a, const char*, const char*) { a.forge = true; }},
    {"--foundry", Take::None, [](Args& a, const char*, const char*) { a.foundry = true; }},
    {"--furnace", Take::None, [](Args& a, const char*, const char*) { a.furnace = a.inv = true; }},
    {"--distiller", Take::None, [](Args& a, const char*, const char*) { a.distiller = a.inv = true; }},
    {"--refinery", Take::None, [](Args& a, const char*, const char*) { a.refinery = a.inv = true; }},
    {"--hubui", Take::None, [](Args& a, const char*, const char*) { a.hubui = a.inv = true; }},
    {"--jadetech", Take::None, [](Args& a, const char*, const char*) { a.jadetech = true; }},
    {"--techreadout", Take::None, [](Args& a, const char*, const char*) { a.techReadout = a.jadetech = true; }},
    {"--jadetut", Take::Next, [](Args& a, const char* v, const char*) { a.jadetut = whole(v); }, OptionValue::Count, {0, 5}},
    {"--achievement", Take::None, [](Args& a, const char*, const char*) { a.achievement = true; }},
    {"--achlist", Take::None, [](Args& a, const char*, const char*) { a.achList = true; }},
    {"--journal", Take::None, [](Args& a, const char*, const char*) { a.journal = true; }},
    {"--journal-page", Take::Next, [](Args& a, const char* v, const char*) { a.journalPage = whole(v); a.journal = true; }, OptionValue::Whole,
     {0, kAdventureChapterCount - 1}},
    {"--journal-dimensions", Take::None, [](Args& a, const char*, const char*) { a.journalDimensions = a.journal = true; }},
    {"--trail-intro", Take::None, [](Args& a, const char*, const char*) { a.trailIntro = true; }},
    {"--compassbar", Take::None, [](Args& a, const char*, const char*) { a.compassBar = true; }},
    {"--debugsuite", Take::None, [](Args& a, const char*, const char*) { a.debugSuite = true; }},
    {"--debugpalette", Take::None, [](Args& a, const char*, const char*) { a.debugPalette = true; }},
    {"--debugmob", Take::None, [](Args& a, const char*, const char*) { a.debugMob = a.family = true; }},

    // Player, modes, items and vehicles.
    {"--tp", Take::None, [](Args& a, const char*, const char*) { a.thirdPerson = true; }},
    {"--playeranim", Take::Next, [](Args& a, const char* v, const char*) { a.playerAnim = v; a.thirdPerson = true; }},
    {"--gaittest", Take::None, [](Args& a, const char*, const char*) { a.gaitTest = a.thirdPerson = true; }},
    {"--ragdolltest", Take::None, [](Args& a, const char*, const char*) { a.ragdollTest = a.thirdPerson = true; }},
    {"--ragdollgetup", Take::None, [](Args& a, const char*, const char*) {
         // Each of the three flags is set because a staging option switches on what its scene
         // builds on; --ragdollgetup alone is enough on the command line.
         a.ragdollGetUp = a.ragdollTest = a.thirdPerson = true;
     }},
    {"--softbodytest", Take::None, [](Args& a, const char*, const char*) { a.softbodyTest = a.thirdPerson = true; }},
    {"--fuzzy-softbody", Take::None, [](Args& a, const char*, const char*) { a.fuzzySoftbody = true; }},
    {"--tetrominotest", Take::None, [](Args& a, const char*, const char*) {
         a.tetrominoTest = a.softbodyTest = a.thirdPerson = true;
     }},
    // Held in the hand in the inventory views, in third person everywhere else.
    {"--wobbletoy", Take::None, [](Args& a, const char*, const char*) {
         a.wobbleToy = true;
         if (!a.inv)
             a.thirdPerson = true;
     }},
    {"--fist", Take::None, [](Args& a, const char*, const char*) { a.fist = true; }},
    {"--weapon-pose", Take::Next, [](Args& a, const char* v, const char*) { a.weaponPose = v; }},
    {"--weapon-t", Take::Next, [](Args& a, const char* v, const char*) { a.weaponT = number(v); }, OptionValue::Number},
    {"--vmpose", Take::Next, [](Args& a, const char* v, const char*) { a.vmPose = v; }},
    {"--held-preview", Take::Next, [](Args& a, const char* v, const char*) { a.heldPreview = v; a.itemRender = true; }},
    {"--mob-card-preview", Take::Next, [](Args& a, const char* v, const char*) { a.mobCardPreview = v; a.itemRender = true; }},
    {"--itemrender", Take::None, [](Args& a, const char*, const char*) { a.itemRender = true; }},
    {"--heldlight", Take::None, [](Args& a, const char*, const char*) { a.heldLight = true; }},
    {"--liquidgun", Take::NextIfNotDash, [](Args& a, const char* v, const char*) {
         // The live simulation is switched on along with the gun. The gel number is optional, and
         // as a value may not begin with "-" here, a negative one is not taken.
         a.liquidGun = a.liveSim = true;
         if (v != nullptr)
             a.liquidGel = whole(v);
     }, OptionValue::Whole},
    {"--portalgun", Take::None, [](Args& a, const char*, const char*) { a.portalGun = true; }},
    {"--shotgun", Take::None, [](Args& a, const char*, const char*) { a.shotgun = true; }},
    {"--atkbar", Take::None, [](Args& a, const char*, const char*) { a.attackBar = true; }},
    {"--sol", Take::None, [](Args& a, const char*, const char*) { a.sol = true; }},
    {"--solpose", Take::Next, [](Args& a, const char* v, const char*) { a.solPose = v; a.sol = true; }},
    {"--solcarry", Take::None, [](Args& a, const char*, const char*) { a.solCarry = a.sol = true; }},
    {"--solquorrin", Take::None, [](Args& a, const char*, const char*) { a.solQuorrin = a.sol = true; }},
    {"--solhand", Take::Next, [](Args& a, const char* v, const char*) { a.solHand = v; a.sol = true; }},
    {"--ultra", Take::None, [](Args& a, const char*, const char*) { a.ultra = true; }},
    {"--ultrarank", Take::Next, [](Args& a, const char* v, const char*) { a.ultraRank = v; a.ultra = true; }},
    {"--terra", Take::None, [](Args& a, const char*, const char*) { a.terra = true; }},
    {"--modeguide", Take::None, [](Args& a, const char*, const char*) { a.modeGuide = true; }},
    {"--modeactionbar", Take::None, [](Args& a, const char*, const char*) { a.modeActionBar = true; }},
    {"--noguide", Take::None, [](Args& a, const char*, const char*) { a.noGuide = true; }},
    {"--modewheel", Take::None, [](Args& a, const char*, const char*) { a.modeWheel = true; }},
    {"--jorvwheel", Take::None, [](Args& a, const char*, const char*) { a.jorvWheel = true; }},
    {"--stormwarn", Take::None, [](Args& a, const char*, const char*) { a.stormWarn = true; }},
    {"--toskoride", Take::None, [](Args& a, const char*, const char*) { a.toskoRide = true; }},
    {"--bus", Take::None, [](Args& a, const char*, const char*) { a.bus = true; }},
    {"--busfly", Take::None, [](Args& a, const char*, const char*) { a.busFly = a.bus = true; }},
    {"--car", Take::None, [](Args& a, const char*, const char*) { a.car = true; }},
    {"--carcam", Take::Next, [](Args& a, const char* v, const char*) { a.carCam = v; a.car = true; }, OptionValue::CarCamera},
    {"--pcp", Take::None, [](Args& a, const char*, const char*) { a.pcp = true; }},
    {"--mushroom", Take::Next, [](Args& a, const char* v, const char*) { a.mushroom = clampedNumber(v, 0.0f, 2.99f); }, OptionValue::Number,
     {0, 2.99}},
    {"--mushroom-down", Take::None, [](Args& a, const char*, const char*) { a.mushroomDown = true; }},
    {"--mushroom-seed", Take::Next, [](Args& a, const char* v, const char*) { a.mushroomSeed = unsignedValue(v); }, OptionValue::Unsigned},

    // World scenes and story.
    {"--travel-preview", Take::None, [](Args& a, const char*, const char*) { a.travelPreview = true; }},
    {"--biome-blend-preview", Take::None, [](Args& a, const char*, const char*) { a.biomeBlendPreview = true; }},
    {"--wildlife", Take::Next, [](Args& a, const char* v, const char*) { a.wildlife = v; }},
    {"--mobs", Take::None, [](Args& a, const char*, const char*) { a.mobs = true; }},
    {"--mob-gallery", Take::Next, [](Args& a, const char* v, const char*) { a.mobGallery = atLeastZero(v); a.mobs = true; }, OptionValue::Whole, {0}},
    {"--family", Take::None, [](Args& a, const char*, const char*) { a.family = true; }},
    {"--neighbor", Take::None, [](Args& a, const char*, const char*) { a.neighbor = true; }},
    {"--villagerlife", Take::None, [](Args& a, const char*, const char*) { a.villagerLife = true; }},
    {"--foxfire", Take::None, [](Args& a, const char*, const char*) { a.foxfire = true; }},
    {"--tntdemo", Take::None, [](Args& a, const char*, const char*) { a.tntDemo = true; }},
    {"--chiseldemo", Take::None, [](Args& a, const char*, const char*) { a.chiselDemo = true; }},
    {"--chatdemo", Take::None, [](Args& a, const char*, const char*) { a.chatDemo = true; }},
    {"--theftwarn", Take::None, [](Args& a, const char*, const char*) { a.theftWarn = true; }},
    {"--lube", Take::None, [](Args& a, const char*, const char*) { a.lube = true; }},
    {"--livesim", Take::None, [](Args& a, const char*, const char*) { a.liveSim = true; }},
    {"--boss", Take::None, [](Args& a, const char*, const char*) { a.boss = true; }},
    {"--wildfire", Take::None, [](Args& a, const char*, const char*) { a.wildfire = true; }},
    {"--noahsark", Take::None, [](Args& a, const char*, const char*) { a.noahsArk = true; a.dim = "noahsark"; }},
    {"--zorvekcut", Take::None, [](Args& a, const char*, const char*) { a.zorvekCut = true; a.dim = "noahsark"; }},
    {"--dodivuv", Take::Next, [](Args& a, const char* v, const char*) { a.dodivuv = clampedWhole(v, 0, 31); }, OptionValue::Whole, {0, 31}},
    {"--dodivuv-vista", Take::Next, [](Args& a, const char* v, const char*) {
         a.dodivuvVista = clampedWhole(v, 0, 3);
         // Setting 0 moves the field into the range that applyRulesAfterParsing tests, so the
         // vista also brings the story unless --no-story is given. A --dodivuv further right
         // replaces the 0.
         a.dodivuv = 0;
         a.dodivuvHud = true;
     }, OptionValue::Whole, {0, 3}},
    {"--dodivuv-hud", Take::None, [](Args& a, const char*, const char*) { a.dodivuvHud = true; }},
    {"--tevak4", Take::None, [](Args& a, const char*, const char*) { a.tevak4 = true; }},
    {"--tevak4title", Take::None, [](Args& a, const char*, const char*) { a.tevak4Title = a.tevak4 = true; }},
    {"--tevak4socks", Take::None, [](Args& a, const char*, const char*) { a.tevak4Socks = a.tevak4 = true; }},
    {"--trip", Take::None, [](Args& a, const char*, const char*) { a.trip = true; a.dim = "fractal"; }},
    {"--fractallost", Take::None, [](Args& a, const char*, const char*) { a.fractalLost = true; a.dim = "fractal"; }},
    {"--trip-time", Take::Next, [](Args& a, const char* v, const char*) {
         a.tripTime = clampedNumber(v, 0.0f, 600.0f);
         // The dimension is set at once, so a --dim further to the right replaces it while one to
         // the left is overwritten.
         a.dim = "fractal";
     }, OptionValue::Number, {0, 600}},
    {"--trip-page", Take::Next, [](Args& a, const char* v, const char*) {
         // A page of 40 becomes 15. The page option also turns on the lost scene that
         // --fractallost stages, so the two need not be given together.
         a.tripPage = clampedWhole(v, 0, 15);
         a.fractalLost = true;
         a.dim = "fractal";
     }, OptionValue::Whole, {0, 15}},
    {"--trip-inventory", Take::None, [](Args& a, const char*, const char*) { a.tripInventory = true; }},
    {"--trip-interactive", Take::None, [](Args& a, const char*, const char*) { a.tripInteractive = true; }},
    {"--streamtest", Take::None, [](Args& a, const char*, const char*) { a.streamTest = true; }},

    // Checks and their scenes.
    {"--readback-check", Take::None, [](Args& a, const char*, const char*) { a.readbackCheck = true; }},
    {"--resource-lifetime-check", Take::None, [](Args& a, const char*, const char*) { a.resourceLifetimeCheck = true; }},
    {"--shotgun-aim-check", Take::None, [](Args& a, const char*, const char*) { a.shotgunAimCheck = a.shotgun = true; }},
    {"--portal-net-check", Take::None, [](Args& a, const char*, const char*) { a.portalNetCheck = true; }},
    {"--fluid-net-check", Take::None, [](Args& a, const char*, const char*) { a.fluidNetCheck = true; }},
    {"--portal-travel-check", Take::None, [](Args& a, const char*, const char*) {
         // The travel check needs the scene of two dimensions and the gun, so it sets both.
         a.portalTravelCheck = a.portalCrossDim = a.portalGun = true;
     }},
    {"--portal-crossdim", Take::None, [](Args& a, const char*, const char*) { a.portalCrossDim = a.portalGun = true; }},
    {"--portal-current", Take::Next, [](Args& a, const char* v, const char*) {
         // A result of 0 or more marks the scene as chosen; applyRulesAfterParsing tests for that,
         // so scene 0 counts as chosen too.
         a.portalCurrent = clampedWhole(v, 0, 5);
         portalCurrentMembers(a);
     }, OptionValue::Whole, {0, 5}},
    {"--portal-water", Take::None, [](Args& a, const char*, const char*) {
         a.portalWater = true;
         portalCurrentMembers(a);
     }},
    {"--portal-ocean", Take::OceanWord, [](Args& a, const char* v, const char*) {
         a.portalOcean = true;
         // Only "geyser" leaves a mark. "whirl" is taken off the command line as well but gives
         // the same record as no word at all.
         if (v != nullptr && std::strcmp(v, "geyser") == 0)
             a.portalOceanGeyser = true;
     }},
    {"--fluidstress", Take::None, [](Args& a, const char*, const char*) { a.fluidStress = true; }},
    {"--jorvportal", Take::None, [](Args& a, const char*, const char*) { a.jorvPortal = a.portalGun = true; }},
    {"--portalpeek", Take::None, [](Args& a, const char*, const char*) { a.portalPeek = a.portalGun = true; }},
    {"--portalstraddle", Take::None, [](Args& a, const char*, const char*) {
         a.portalStraddle = a.portalPeek = a.portalGun = true;
     }},
    {"--portal-orientation", Take::None, [](Args& a, const char*, const char*) {
         a.portalOrientation = a.portalPeek = a.portalGun = true;
     }},
};
// Pins the number of rows, so adding or removing an option does not compile until this number is
// changed too.
static_assert(std::size(kOptions) == 184);

bool beginsWith(const char* s, const char* prefix)
{
    // Compares as many characters as the prefix has; a shorter text differs at its end mark and
    // gives false.
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

bool isLink(const char* arg)
{
    // The game's own scheme is enough by itself, while a web address must also contain "/j/", so
    // that other web addresses stay unknown arguments.
    if (beginsWith(arg, "tevak2://"))
        return true;
    return (beginsWith(arg, "http://") || beginsWith(arg, "https://")) && std::strstr(arg, "/j/") != nullptr;
}

const OptionRow* findGameOption(const char* arg)
{
    // The match is exact and minds upper and lower case, so a form such as "--rd=8" is not found.
    // The pointer leads into the static table and stays valid for the whole run.
    for (const OptionRow& row : kOptions) {
        if (std::strcmp(arg, row.name) == 0)
            return &row;
    }
    return nullptr;
}

// How many arguments the option at argv[i] uses with its values (0 when a value
// it needs is missing, so the argument falls through to the link rule).
int takeOptionValues(const OptionRow& row, int argc, const char* const* argv, int i, const char*& value,
                     const char*& second)
{
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    // Both outputs are cleared first, so a row sees null for what was not taken, whichever way the
    // switch leaves.
    value = nullptr;
    second = nullptr;
    switch (row.take) {
    case Take::None:
        return 1;
    case Take::Next:
        value = next;
        // The next argument is taken even when it begins with "-": "--time -5" works, and "--dim
        // --rain" takes "--rain" as the name of the dimension. At the end of the line the result
        // is 0.
        return next != nullptr ? 2 : 0;
    case Take::NextIfNotDash:
        // "--host 7777" uses two arguments; "--host --public" uses one and leaves "--public" to be
        // read as an option of its own.
        if (next != nullptr && next[0] != '-') {
            value = next;
            return 2;
        }
        return 1;
    case Take::Join: {
        if (next == nullptr)
            return 0;
        value = next;
        const char* port = i + 2 < argc ? argv[i + 2] : nullptr;
        // After "--join ADDRESS 7777" three arguments are used. In "--join ADDRESS --mute" the
        // port is left out, two are used and the loop goes on at "--mute".
        if (port != nullptr && port[0] == '-')
            port = nullptr;
        second = port;
        return port != nullptr ? 3 : 2;
    }
    case Take::OceanWord:
        // Another word is left in place and the caller's loop reads it next as an argument of its
        // own.
        if (next != nullptr && (std::strcmp(next, "geyser") == 0 || std::strcmp(next, "whirl") == 0)) {
            value = next;
            return 2;
        }
        return 1;
    }
    return 0;
}

// Applies the option at argv[i] when it matches; returns how many arguments it
// used (0 when it does not match, so the argument falls through to the link rule).
int applyOption(Args& a, int argc, const char* const* argv, int i)
{
    const OptionRow* row = findGameOption(argv[i]);
    if (row == nullptr)
        return 0;
    const char* value = nullptr;
    const char* second = nullptr;
    const int used = takeOptionValues(*row, argc, argv, i, value, second);
    // An option whose value is missing changes nothing in the record, since its function is not
    // called.
    if (used > 0)
        row->apply(a, value, second);
    return used;
}

// Settles what depends on several options at once, after they have all been read, so the order on
// the command line does not matter here. The order of the blocks does: the scene rule names a
// capture, and the capture rule after it relies on that name.
void applyRulesAfterParsing(Args& a)
{
    // The same bounds of 2 and 32 stand in the warning for --max-players and in its usage text, so
    // the three change together.
    a.maxPlayers = std::clamp(a.maxPlayers, 2, 32);
    if (a.dedicated) {
        // These override what the command line asked for: "--dedicated --rd 20 --backend vulkan"
        // ends with 8 and "gl". readCommandLine warns about a render distance above 8.
        a.rd = std::clamp(a.rd, 3, 8);
        a.vsync = false;
        a.backend = "gl";
    }
    if ((a.portalCurrent >= 0 || a.portalWater || a.portalOcean || a.fluidStress) && a.screenshot.empty()) {
        // "--portal-ocean" alone gives a benchmark of 600 frames; with "--frames 120" it is 120. A
        // named screenshot keeps this block out, and the scene is then captured as a picture.
        a.frames = a.frames > 0 ? a.frames : 600;
        a.benchFrames = a.frames;
        a.screenshot = "__bench__";
    }
    if (!a.screenshot.empty()) {
        a.vsync = false;
        // A picture with no frame count is taken with 3 frames; the benchmark above has set its
        // count already, so this leaves it alone.
        if (a.frames == 0)
            a.frames = 3;
    }
    if (a.dodivuv >= 0 && !a.noStory)
        a.story = true; // the beat needs the story town in the new world
    if (a.jadetut >= 0) {
        // Defaults are filled in only where nothing was given, so an explicit --dim or --struct
        // wins over the tutorial's own scene.
        if (a.dim.empty())
            a.dim = "jade";
        if (a.structure.empty())
            a.structure = "oil_field";
    }
    const bool jadeScene = a.jadetech || a.refinery || a.hubui || a.structure == "multiblock_guide" ||
                           a.structure == "asteroid_landing" || a.structure == "moon_asteroid";
    // "--struct moon_asteroid" alone enters the jade dimension, while the same with "--dim end"
    // stays in the end.
    if (jadeScene && a.dim.empty())
        a.dim = "jade";
    if (a.structure == "inferno_forge" && a.dim.empty())
        a.dim = "inferno";
}

bool argIsWhole(const char* text, long long lo, long long hi)
{
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    // The four parts rule out text without digits, trailing characters, overflow and values
    // outside the bounds: "12" passes, while "", "12x" and "99999999999999999999" do not. errno
    // has to be cleared beforehand because strtoll sets it on overflow but leaves it alone on
    // success.
    return end != text && *end == '\0' && errno == 0 && v >= lo && v <= hi;
}

bool argIsUnsigned(const char* text)
{
    // The first character must be a digit because strtoull accepts a sign and would turn "-1" into
    // a huge number. It also means something is always parsed, so no test for an empty number
    // follows.
    if (text[0] < '0' || text[0] > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    std::strtoull(text, &end, 10);
    return *end == '\0' && errno == 0;
}

bool argIsNumber(const char* text)
{
    char* end = nullptr;
    const float v = std::strtof(text, &end);
    // No look at errno is needed: a number too large for a float comes back infinite, and the
    // finite test refuses it together with "inf" and "nan".
    return end != text && *end == '\0' && std::isfinite(v);
}

bool isStagedDimensionName(const char* name)
{
    for (const char* known : kStagedDimensionNames) {
        // Exact comparison, so "End" is refused although "end" is known.
        if (std::strcmp(name, known) == 0)
            return true;
    }
    return false;
}

std::string stagedDimensionNameList()
{
    std::string list;
    for (const char* known : kStagedDimensionNames)
        list += (list.empty() ? "" : ", ") + std::string(known);
    return list;
}

const char* optionValueShape(OptionValue value)
{
    // A range must follow the first space, because rangedValueShape cuts the text there to put the
    // row's own range in its place. Without a default case, a compiler that checks switches over
    // enums can point out a kind that was added but not handled here.
    switch (value) {
    case OptionValue::Text:
        return "TEXT";
    case OptionValue::Path:
        return "PATH";
    case OptionValue::Whole:
        return "WHOLE";
    case OptionValue::Count:
        return "WHOLE (0 or more)";
    case OptionValue::Positive:
        return "WHOLE (1 or more)";
    case OptionValue::Port:
        return "PORT (1-65535)";
    case OptionValue::Unsigned:
        return "UNSIGNED";
    case OptionValue::Number:
        return "NUMBER";
    case OptionValue::NonNegative:
        return "NUMBER (0 or more)";
    case OptionValue::Dimension:
        return "DIMENSION";
    case OptionValue::BootShell:
        return "ribbonmenu|herocard|orbital|portalverse|tonal3|cubeboot|corvanel|first-run|whitespace";
    case OptionValue::Preset:
        return "fast|fancy|potato|custom";
    case OptionValue::Backend:
        return "gl|vulkan|metal";
    case OptionValue::Contrast:
        return "high|medium";
    case OptionValue::Word:
        return "TEXT";
    case OptionValue::TextScale:
        return "NUMBER (1.0-1.6)";
    case OptionValue::PlayerLimit:
        return "WHOLE (2-32)";
    case OptionValue::Attribute:
        return "ATTRIBUTE";
    case OptionValue::Invite:
        return "INVITE";
    case OptionValue::PadPrompts:
        return "ps|switch|standard";
    case OptionValue::CarCamera:
        return "first|third|second|cinematic";
    }
    return "TEXT";
}

// Empty when the text is a fitting value of that kind, else what it should be.
std::string optionValueProblem(OptionValue value, const char* text)
{
    switch (value) {
    case OptionValue::Text:
    case OptionValue::BootShell:
    case OptionValue::Backend:
    case OptionValue::Contrast:
    case OptionValue::PadPrompts:
    case OptionValue::CarCamera:
        // These kinds take whatever text comes. Unknown back ends, contrasts, prompts and cameras
        // are dealt with in optionValueWarning, which names the fallback that is used.
        return {};
    case OptionValue::Preset:
        return Settings::isGraphicsPresetName(text) ? "" : "expected a graphics preset (fast, fancy, potato or custom)";
    case OptionValue::Path:
        return text[0] != '\0' ? "" : "expected a path, not an empty one";
    case OptionValue::Word:
        return text[0] != '\0' ? "" : "expected a value, not an empty one";
    case OptionValue::Whole:
    case OptionValue::PlayerLimit:
        // The limits are those whole() clamps to, so a number that passes is stored exactly as
        // typed.
        return argIsWhole(text, INT32_MIN, INT32_MAX) ? "" : "expected a whole number";
    case OptionValue::TextScale:
        return argIsNumber(text) ? "" : "expected a finite number";
    case OptionValue::Attribute: {
        // The text is split as a command would be, and only the first word is checked: "yaw 90"
        // passes on "yaw", whatever follows it.
        const std::vector<std::string> words = Commands::tokenize(text);
        if (words.empty())
            return "expected an attribute name";
        // The words /attribute takes besides the names.
        for (const char* word : {"list", "reset", "yaw", "pitch", "rotation"})
            if (words[0] == word)
                return {};
        // COUNT is the result that stands for no such attribute.
        return parseAttribute(words[0]) != AttributeId::COUNT ? "" : "unknown attribute " + words[0];
    }
    case OptionValue::Count:
        return argIsWhole(text, 0, INT32_MAX) ? "" : "expected a whole number of 0 or more";
    case OptionValue::Positive:
        return argIsWhole(text, 1, INT32_MAX) ? "" : "expected a whole number of 1 or more";
    case OptionValue::Port:
        return argIsWhole(text, 1, 65535) ? "" : "expected a port number from 1 to 65535";
    case OptionValue::Unsigned:
        return argIsUnsigned(text) ? "" : "expected an unsigned whole number";
    case OptionValue::Number:
        return argIsNumber(text) ? "" : "expected a finite number";
    case OptionValue::NonNegative:
        // The form is tested before the sign, because strtof gives 0 for "abc" and that would pass
        // as 0 or more.
        if (!argIsNumber(text))
            return "expected a finite number";
        return std::strtof(text, nullptr) >= 0.0f ? "" : "expected a finite number of 0 or more";
    case OptionValue::Dimension:
        return isStagedDimensionName(text) ? "" : "expected a dimension name (" + stagedDimensionNameList() + ")";
    case OptionValue::Invite:
        // The host and port do not matter here: only whether the text names a session.
        return net::parseInvite(text, "relay.invalid", 1) ? ""
                                                          : "not an invite (a link, HOST:PORT#CODE or a 12-symbol code)";
    }
    return {};
}

// A bound of a value range as the warning shows it.
std::string rangeBoundText(double v)
{
    char text[32];
    // Whole bounds are printed without decimals, since "%g" keeps six digits and would show
    // 1000000 as 1e+06. A bound such as 2.99 takes the other format and shows as typed.
    std::snprintf(text, sizeof text, v == std::floor(v) ? "%.0f" : "%g", v);
    return text;
}

// The warning about a number outside the option's range, with the value used instead.
std::string outsideRangeWarning(const OptionRow& row, const char* value)
{
    const ValueRange& r = row.range;
    const double v = std::strtod(value, nullptr);
    // Written as two negated comparisons, so that a value that is not a number counts as inside
    // the range and gives no text.
    if (!(v < r.lo) && !(v > r.hi))
        return {};
    const std::string used = rangeBoundText(v < r.lo ? r.lo : r.hi);
    // A range with no upper end can only be missed from below. "--pacing 500" gives "--pacing 500:
    // outside 1 to 120; 120 is used", and "--settings-part -2" gives "below 0; 0 is used".
    const std::string span = std::isinf(r.hi) ? "below " + rangeBoundText(r.lo)
                                               : "outside " + rangeBoundText(r.lo) + " to " + rangeBoundText(r.hi);
    return std::string(row.name) + " " + value + ": " + span + "; " + used + " is used";
}

// The complaint about the option's values, empty when they fit.
std::string optionArgsProblem(const OptionRow& row, const char* value, const char* second)
{
    // Call this only when takeOptionValues returned more than 0: a join then has an address, which
    // is read here without a test for null. The address is checked only for being empty, the port
    // as a number from 1 to 65535.
    if (row.take == Take::Join) {
        if (value[0] == '\0')
            return std::string(row.name) + " : expected a host address, not an empty one";
        if (second == nullptr)
            return {};
        const std::string problem = optionValueProblem(OptionValue::Port, second);
        return problem.empty() ? problem : std::string(row.name) + " " + value + " " + second + ": " + problem;
    }
    // Null means a flag or an optional value left out. The ocean word needs no check because
    // takeOptionValues accepts just the two known words.
    if (value == nullptr || row.take == Take::OceanWord)
        return {};
    const std::string problem = optionValueProblem(row.value, value);
    return problem.empty() ? problem : std::string(row.name) + " " + value + ": " + problem;
}

// The warning about a value the option takes but that means something else
// than was likely meant; empty when it fits.
std::string optionValueWarning(const OptionRow& row, const char* value)
{
    // The order of the tests counts: an empty back end or contrast is still warned about, while an
    // empty pad or camera name ends at the test for empty text below. optionArgsProblem should
    // have found nothing before this is called.
    if (value == nullptr)
        return {};
    // The names rhi::backendFromString knows; any other gives the GL back end.
    if (row.value == OptionValue::Backend && std::strcmp(value, "gl") != 0 && std::strcmp(value, "vulkan") != 0 &&
        std::strcmp(value, "vk") != 0 && std::strcmp(value, "metal") != 0)
        return std::string(row.name) + " " + value + ": expected gl, vulkan or metal; the GL back end is used";
    if (row.value == OptionValue::Contrast && std::strcmp(value, "high") != 0 && std::strcmp(value, "medium") != 0)
        return std::string(row.name) + " " + value + ": expected high or medium; the normal contrast is used";
    // An empty name is the option not given: nothing is forced. (An empty number is refused before.)
    if (value[0] == '\0')
        return {};
    if (row.value == OptionValue::PadPrompts && std::strcmp(value, "ps") != 0 && std::strcmp(value, "switch") != 0 &&
        std::strcmp(value, "standard") != 0)
        return std::string(row.name) + " " + value + ": expected ps, switch or standard; the standard prompts are used";
    if (row.value == OptionValue::CarCamera && std::strcmp(value, "first") != 0 && std::strcmp(value, "third") != 0 &&
        std::strcmp(value, "second") != 0 && std::strcmp(value, "cinematic") != 0)
        return std::string(row.name) + " " + value +
               ": expected first, third, second or cinematic; the third-person camera is used";
    if (row.value == OptionValue::TextScale) {
        const float v = number(value);
        // "--text-scale 2" gives "outside 1.0 to 1.6; 1.6 is used". The limits repeat those in the
        // option's own function, as this row has no range in the table.
        if (v < 1.0f || v > 1.6f)
            return std::string(row.name) + " " + value + ": outside 1.0 to 1.6; " + (v < 1.0f ? "1.0" : "1.6") +
                   " is used";
    }
    if (row.value == OptionValue::PlayerLimit) {
        const int32_t v = whole(value);
        // The record is clamped later by applyRulesAfterParsing; this only tells the user, so
        // "--max-players 50" is reported with 32 as the value used.
        if (v < 2 || v > 32)
            return std::string(row.name) + " " + value + ": outside 2 to 32; " + (v < 2 ? "2" : "32") + " is used";
    }
    // The number is read again in 64 bits, since after the cast in unsignedValue the excess is
    // gone. For 4294967297 the message names 1.
    if (row.value == OptionValue::Unsigned && std::strtoull(value, nullptr, 10) > UINT32_MAX)
        return std::string(row.name) + " " + value + ": more than 32 bits; its low 32 bits, " +
               std::to_string(unsignedValue(value)) + ", are used";
    return outsideRangeWarning(row, value);
}

// The value's shape with the range the option keeps, when it has one.
std::string rangedValueShape(const OptionRow& row)
{
    std::string shape = optionValueShape(row.value);
    const ValueRange& r = row.range;
    if (std::isinf(r.lo) && std::isinf(r.hi))
        return shape;
    // Cuts the general hint off before adding the row's range: --hp turns "WHOLE (0 or more)" into
    // "WHOLE (0-200)". A shape without a space is kept whole, because substr then gets npos as its
    // length.
    shape = shape.substr(0, shape.find(' '));
    // An open upper end reads "(0 or more)". A range open only at the lower end is not provided
    // for, so a row that gives an upper bound needs a lower one too.
    return shape + (std::isinf(r.hi) ? " (" + rangeBoundText(r.lo) + " or more)"
                                     : " (" + rangeBoundText(r.lo) + "-" + rangeBoundText(r.hi) + ")");
}

// "  --name SHAPE", the option's line of the usage text.
std::string optionUsageLine(const OptionRow& row)
{
    // The two leading spaces are part of the result: readCommandLine cuts them off with substr(2)
    // when it quotes the line in a warning. Square brackets mark a value that may be left out, as
    // in "  --host [PORT (1-65535)]".
    std::string line = std::string("  ") + row.name;
    switch (row.take) {
    case Take::None:
        break;
    case Take::Next:
        line += " " + rangedValueShape(row);
        break;
    case Take::NextIfNotDash:
        line += " [" + rangedValueShape(row) + "]";
        break;
    case Take::Join:
        line += " ADDRESS [PORT (1-65535)]";
        break;
    case Take::OceanWord:
        line += " [geyser|whirl]";
        break;
    }
    return line;
}

// The render distance the command line gives, before the dedicated host's clamp.
int32_t parsedRenderDistance(int argc, const char* const* argv)
{
    // Starts from the default in Args and lets the last --rd win, as the parser does. The finished
    // record cannot be asked, because for a dedicated host it already holds the clamped number.
    int32_t rd = Args{}.rd;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rd") == 0)
            rd = whole(argv[++i]);
    return rd;
}

// A capture into a folder that is not there would render every frame and then
// write nothing.
std::string screenshotFolderProblem(const std::string& path)
{
    // Without a capture, or with the benchmark marker, there is no file to write and nothing to
    // check.
    if (path.empty() || path == "__bench__")
        return {};
    namespace fs = std::filesystem;
    std::error_code error;
    // The overloads with an error code are used so that an unreadable path gives false instead of
    // an exception.
    if (fs::is_directory(path, error))
        return "--screenshot " + path + ": is a folder, not a file name";
    // A bare file name such as "shot.png" has an empty parent, which stands for the working
    // folder; access is then asked about ".".
    const fs::path folder = fs::path(path).parent_path();
    const std::string where = folder.empty() ? std::string(".") : folder.string();
    if (!folder.empty() && !fs::is_directory(folder, error))
        return "--screenshot " + path + ": the folder " + folder.string() + " does not exist";
    // Creating a file needs both write and search permission on its folder, so both are asked for.
    if (::access(where.c_str(), W_OK | X_OK) != 0)
        return "--screenshot " + path + ": the folder " + where + " cannot be written: " + std::strerror(errno);
    return {};
}

} // namespace

Args parseArgs(int argc, const char* const* argv)
{
    Args a;
    // The loop has no step of its own, because an option uses one to three arguments.
    for (int i = 1; i < argc;) {
        const int used = applyOption(a, argc, argv, i);
        if (used > 0) {
            i += used;
            continue;
        }
        // Reached only by arguments that no option used. The link is decoded before it is stored,
        // and the last one wins, also over an --invite further to the left.
        if (isLink(argv[i]))
            a.invite = decodeUriComponent(argv[i]);
        // An argument that is neither option nor link is passed over silently here;
        // readCommandLine is the one that lists it.
        ++i;
    }
    applyRulesAfterParsing(a);
    return a;
}

// Walks the line with the same lookup and the same takeOptionValues as parseArgs, so both agree on
// which argument is a value and which an option. A change to one walk has to be made in the other.
CommandLine readCommandLine(int argc, const char* const* argv)
{
    // Nothing here stops the run: what the parser ignores or reads its own way
    // is said on the error stream, and the game goes on with parseArgs' record.
    CommandLine line;
    // Remembers the last bare link for the warning about two of them; a value given with --invite
    // is not counted.
    const char* link = nullptr;
    for (int i = 1; i < argc;) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0) {
            // A new record is returned, so warnings gathered so far are dropped. --help counts
            // wherever it stands, except as the value of the option before it: "--menu --help"
            // names a menu.
            CommandLine help;
            help.verdict = CommandLineVerdict::Help;
            return help;
        }
        const OptionRow* row = findGameOption(arg);
        if (row == nullptr) {
            // Moves on before the branches below, as each of them continues the loop without using
            // further arguments.
            ++i;
            if (!isLink(arg)) {
                line.unknownOptions.emplace_back(arg);
                continue;
            }
            // The host and port do not matter here: only whether the link names a session.
            if (!net::parseInvite(decodeUriComponent(arg), "relay.invalid", 1))
                line.warnings.push_back(std::string(arg) +
                                        (beginsWith(arg, "tevak2://") ? ": not an invite link (tevak2://join/CODE)"
                                                                      : ": not an invite link (https://HOST/j/CODE)") +
                                        "; the online play page says so");
            if (link != nullptr)
                line.warnings.push_back(std::string("two invite links, ") + link + " and " + arg +
                                        ": the last one is used");
            link = arg;
            continue;
        }
        const char* value = nullptr;
        const char* second = nullptr;
        const int used = takeOptionValues(*row, argc, argv, i, value, second);
        // Happens only to an option that must have a value and stands last. With "--time" at the
        // end the warning reads "--time needs a value: --time NUMBER; ignored".
        if (used == 0) {
            line.warnings.push_back(std::string(arg) + " needs a value: " + optionUsageLine(*row).substr(2) +
                                    "; ignored");
            ++i;
            continue;
        }
        const std::string problem = optionArgsProblem(*row, value, second);
        // One message per option at most: a value that does not fit is reported as such, and the
        // softer warning is sought only for one that does.
        const std::string warning = problem.empty() ? optionValueWarning(*row, value) : problem;
        if (!warning.empty())
            line.warnings.push_back(warning);
        i += used;
    }
    // The record comes from parseArgs and not from this walk, so the warnings cannot change what
    // the game runs with.
    line.args = parseArgs(argc, argv);
    // A dedicated run with nothing to host is a process no player can reach.
    if (line.args.dedicated && !line.args.host && line.args.hostRelay.empty())
        line.warnings.push_back("--dedicated hosts nothing by itself: add --host [PORT] or --host-relay ENDPOINT");
    // Below 3 the option's own warning has said it.
    if (const int32_t rd = parsedRenderDistance(argc, argv); line.args.dedicated && rd > 8)
        line.warnings.push_back("--rd " + std::to_string(rd) + ": a dedicated host keeps 3 to 8; 8 is used");
    // Checked on the finished record, because the rules may have put the benchmark marker there,
    // which needs no folder.
    const std::string problem = screenshotFolderProblem(line.args.screenshot);
    if (!problem.empty())
        line.warnings.push_back(problem + "; the picture will not be written");
    return line;
}

std::string optionUsageLines()
{
    // Lines come out in table order, so the grouping of the rows is also the order of the help
    // text.
    std::string text;
    for (const OptionRow& row : kOptions)
        text += optionUsageLine(row) + "\n";
    return text;
}

std::vector<std::string> optionNames()
{
    // The names are copied in table order, with their leading dashes.
    std::vector<std::string> names;
    for (const OptionRow& row : kOptions)
        names.emplace_back(row.name);
    return names;
}

} // namespace tevak2
