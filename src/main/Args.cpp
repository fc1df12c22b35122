/*
 * Turns the command line into an Args value by way of a table: each row names an option, says how
 * many of the following arguments it takes and carries the function that stores them. parseArgs
 * walks the arguments, lets applyOption report how many were used and tries the link test on what
 * no row accepted. Options are applied from left to right, so where two write the same field the
 * later one stands. Rules that depend on several options run once at the end, which makes them
 * independent of the order given. Unknown arguments are skipped without a message.
 */
#include "main/Args.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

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

// The apply member is a plain function pointer, so the lambdas in the table cannot capture
// anything. They get null for a value that was not given, which only options with an optional
// value have to test.
struct OptionRow {
    const char* name;
    Take take;
    Apply apply;
};

// Text without a leading number gives 0, and large values stop at the limits of int32_t instead of
// wrapping: 99999999999 becomes 2147483647.
int32_t whole(const char* text)
{
    const long long v = std::strtoll(text, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Unlike the signed version this does not clamp. The cast keeps the low 32 bits, so 4294967297
// becomes 1.
uint32_t unsignedValue(const char* text)
{
    return static_cast<uint32_t>(std::strtoull(text, nullptr, 10));
}

float number(const char* text)
{
    return std::strtof(text, nullptr);
}

// A fluid scene that renders a benchmark capture when no screenshot was asked for.
void portalCurrentMembers(Args& a)
{
    a.portalGun = true;
    a.portalCurrentScene = true;
}

// One row per option, in comparison order.
const OptionRow kOptions[] = {
    // Graphics, frames and capture.
    {"--backend", Take::Next, [](Args& a, const char* v, const char*) { a.backend = v; }},
    {"--raytrace", Take::None, [](Args& a, const char*, const char*) { a.raytrace = true; }},
    {"--realistic", Take::None, [](Args& a, const char*, const char*) { a.realistic = true; }},
    {"--preset", Take::Next, [](Args& a, const char* v, const char*) { a.preset = v; }},
    {"--rd", Take::Next, [](Args& a, const char* v, const char*) { a.rd = whole(v); a.rdGiven = true; }},
    {"--novsync", Take::None, [](Args& a, const char*, const char*) { a.vsync = false; }},
    {"--text-scale", Take::Next, [](Args& a, const char* v, const char*) { a.textScale = std::clamp(number(v), 1.0f, 1.6f); }},
    {"--ui640", Take::None, [](Args& a, const char*, const char*) { a.ui640 = true; }},
    {"--ui-portrait", Take::None, [](Args& a, const char*, const char*) { a.uiPortrait = true; }},
    {"--screenshot", Take::Next, [](Args& a, const char* v, const char*) { a.screenshot = v; }},
    {"--frames", Take::Next, [](Args& a, const char* v, const char*) { a.frames = whole(v); }},
    {"--bench", Take::Next, [](Args& a, const char* v, const char*) {
         // One number fills both counts. A --frames given after it changes frames alone and leaves
         // benchFrames as it was.
         a.benchFrames = a.frames = whole(v);
         a.vsync = false;
         // A name that is not empty makes the rules after parsing treat the run as a capture.
         a.screenshot = "__bench__";
     }},
    {"--pacing", Take::Next, [](Args& a, const char* v, const char*) { a.pacing = std::clamp(whole(v), 1, 120); }},
    {"--profile", Take::None, [](Args& a, const char*, const char*) { a.profile = true; }},
    {"--fps", Take::None, [](Args& a, const char*, const char*) { a.fps = true; }},
    {"--noocclusion", Take::None, [](Args& a, const char*, const char*) { a.noOcclusion = true; }},
    {"--mute", Take::None, [](Args& a, const char*, const char*) { a.mute = true; }},
    {"--clean-capture", Take::None, [](Args& a, const char*, const char*) { a.cleanCapture = true; }},
    {"--face-sun", Take::None, [](Args& a, const char*, const char*) { a.faceSun = true; }},

    // World and time.
    {"--time", Take::Next, [](Args& a, const char* v, const char*) { a.time = number(v); }},
    {"--timespeed", Take::Next, [](Args& a, const char* v, const char*) { a.timeSpeed = number(v); }},
    {"--timespeedplayer", Take::None, [](Args& a, const char*, const char*) { a.timeSpeedPlayer = true; }},
    {"--skygrid", Take::None, [](Args& a, const char*, const char*) { a.skygrid = true; }},
    {"--tutorial", Take::None, [](Args& a, const char*, const char*) { a.tutorial = true; }},
    {"--story", Take::None, [](Args& a, const char*, const char*) { a.story = true; }},
    {"--no-story", Take::None, [](Args& a, const char*, const char*) { a.noStory = true; a.story = false; }},
    {"--hp", Take::Next, [](Args& a, const char* v, const char*) { a.hp = whole(v); }},
    {"--attribute", Take::Next, [](Args& a, const char* v, const char*) { a.attributes.emplace_back(v); }},
    {"--rain", Take::None, [](Args& a, const char*, const char*) { a.rain = true; }},
    {"--tornado", Take::None, [](Args& a, const char*, const char*) { a.tornado = true; }},
    {"--dim", Take::Next, [](Args& a, const char* v, const char*) { a.dim = v; }},
    {"--struct", Take::Next, [](Args& a, const char* v, const char*) { a.structure = v; }},
    {"--jorvaddr", Take::Next, [](Args& a, const char* v, const char*) { a.jorvAddr = v; }},
    {"--jorvbias", Take::Next, [](Args& a, const char* v, const char*) { a.jorvBias = v; }},
    {"--jorvlegacy", Take::None, [](Args& a, const char*, const char*) { a.jorvLegacy = true; }},

    // Network and invites.
    {"--host", Take::NextIfNotDash, [](Args& a, const char* v, const char*) {
         a.host = true;
         // With no value the port keeps whatever Args already holds, so a bare --host still turns
         // hosting on.
         if (v != nullptr)
             a.hostPort = whole(v);
     }},
    {"--join", Take::Join, [](Args& a, const char* v, const char* port) {
         a.joinAddress = v;
         // The port is optional as well; joinPort is left alone when only an address was given.
         if (port != nullptr)
             a.joinPort = whole(port);
     }},
    {"--invite", Take::Next, [](Args& a, const char* v, const char*) { a.invite = v; }},
    {"--host-relay", Take::Next, [](Args& a, const char* v, const char*) { a.hostRelay = v; }},

    // Dedicated host.
    {"--dedicated", Take::None, [](Args& a, const char*, const char*) { a.dedicated = true; }},
    {"--server-name", Take::Next, [](Args& a, const char* v, const char*) { a.serverName = v; }},
    {"--server-password", Take::Next, [](Args& a, const char* v, const char*) { a.serverPassword = v; }},
    {"--server-world", Take::Next, [](Args& a, const char* v, const char*) { a.serverWorld = v; }},
    {"--server-seed", Take::Next, [](Args& a, const char* v, const char*) { a.serverSeed = unsignedValue(v); }},
    {"--max-players", Take::Next, [](Args& a, const char* v, const char*) { a.maxPlayers = whole(v); }},
    {"--public", Take::None, [](Args& a, const char*, const char*) { a.isPublic = true; }},

    // Start menu and boot shell.
    {"--menu", Take::Next, [](Args& a, const char* v, const char*) { a.menu = v; }},
    {"--boot", Take::Next, [](Args& a, const char* v, const char*) { a.boot = v; }},
    {"--material-light", Take::None, [](Args& a, const char*, const char*) { a.materialDark = 0; }},
    {"--material-dark", Take::None, [](Args& a, const char*, const char*) { a.materialDark = 1; }},
    {"--material-contrast", Take::Next, [](Args& a, const char* v, const char*) {
         // Every word other than "high" and "medium", a misspelt one included, selects 0.
         a.materialContrast = std::strcmp(v, "high") == 0 ? 2 : std::strcmp(v, "medium") == 0 ? 1 : 0;
     }},
    {"--reduce-menu-motion", Take::None, [](Args& a, const char*, const char*) { a.reduceMenuMotion = true; }},
    {"--menuenter", Take::Next, [](Args& a, const char* v, const char*) { a.menuEnter = number(v); }},

    // Staging and QA switches that the start-up and the option rules read.
    {"--inv", Take::None, [](Args& a, const char*, const char*) { a.inv = true; }},
    {"--furnace", Take::None, [](Args& a, const char*, const char*) { a.furnace = a.inv = true; }},
    {"--distiller", Take::None, [](Args& a, const char*, const char*) { a.distiller = a.inv = true; }},
    {"--refinery", Take::None, [](Args& a, const char*, const char*) { a.refinery = a.inv = true; }},
    {"--hubui", Take::None, [](Args& a, const char*, const char*) { a.hubui = a.inv = true; }},
    {"--jadetech", Take::None, [](Args& a, const char*, const char*) { a.jadetech = true; }},
    {"--jadetut", Take::Next, [](Args& a, const char* v, const char*) { a.jadetut = whole(v); }},
    {"--achievement", Take::None, [](Args& a, const char*, const char*) { a.achievement = true; }},
    {"--sol", Take::None, [](Args& a, const char*, const char*) { a.sol = true; }},
    {"--solpose", Take::Next, [](Args& a, const char* v, const char*) { a.solPose = v; a.sol = true; }},
    {"--modeguide", Take::None, [](Args& a, const char*, const char*) { a.modeGuide = true; }},
    {"--noguide", Take::None, [](Args& a, const char*, const char*) { a.noGuide = true; }},
    {"--pcp", Take::None, [](Args& a, const char*, const char*) { a.pcp = true; }},
    {"--mushroom", Take::Next, [](Args& a, const char* v, const char*) { a.mushroom = std::clamp(number(v), 0.0f, 2.99f); }},
    {"--mushroom-down", Take::None, [](Args& a, const char*, const char*) { a.mushroomDown = true; }},
    {"--mushroom-seed", Take::Next, [](Args& a, const char* v, const char*) { a.mushroomSeed = unsignedValue(v); }},
    {"--trip-interactive", Take::None, [](Args& a, const char*, const char*) { a.tripInteractive = true; }},
    {"--portal-current", Take::Next, [](Args& a, const char* v, const char*) {
         // The lower bound matters beyond the range: after parsing, a value of 0 or more is what
         // marks this scene as asked for. 9 is stored as 5, and text that is no number as 0.
         a.portalCurrent = std::clamp(whole(v), 0, 5);
         portalCurrentMembers(a);
     }},
    {"--portal-water", Take::None, [](Args& a, const char*, const char*) {
         a.portalWater = true;
         portalCurrentMembers(a);
     }},
    {"--portal-ocean", Take::OceanWord, [](Args& a, const char* v, const char*) {
         a.portalOcean = true;
         // "whirl" is accepted as a value too, but sets nothing beyond portalOcean.
         if (v != nullptr && std::strcmp(v, "geyser") == 0)
             a.portalOceanGeyser = true;
     }},
    {"--fluidstress", Take::None, [](Args& a, const char*, const char*) { a.fluidStress = true; }},
};
// Adding or removing a row stops the build until this number is changed with it, which catches a
// row lost by accident.
static_assert(std::size(kOptions) == 74);

bool beginsWith(const char* s, const char* prefix)
{
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// Accepts the game's own scheme outright. A web address must also contain "/j/", so other web
// addresses on the command line are not taken for invites.
bool isLink(const char* arg)
{
    if (beginsWith(arg, "tevak2://"))
        return true;
    return (beginsWith(arg, "http://") || beginsWith(arg, "https://")) && std::strstr(arg, "/j/") != nullptr;
}

// Applies the option at argv[i] when it matches; returns how many arguments it
// used (0 when it does not match, so the argument falls through to the link rule).
int applyOption(Args& a, int argc, const char* const* argv, int i)
{
    const char* arg = argv[i];
    // Null when the option is the last argument; the cases below test this before they read a
    // value.
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    for (const OptionRow& row : kOptions) {
        // The whole name must match, so "--portal" does not select "--portal-water", and "--rd=8"
        // matches no row.
        if (std::strcmp(arg, row.name) != 0)
            continue;
        switch (row.take) {
        case Take::None:
            row.apply(a, nullptr, nullptr);
            return 1;
        case Take::Next:
            // An option whose value is missing reports 0, as if it were unknown, and its function
            // does not run. With a value present the text is taken even if it looks like an
            // option: in "--rd --mute" the distance becomes 0 and mute stays unset.
            if (next == nullptr)
                return 0;
            row.apply(a, next, nullptr);
            return 2;
        case Take::NextIfNotDash:
            // A following option must not be swallowed as the port, so "--host --mute" uses one
            // argument here and leaves --mute for the next round.
            if (next != nullptr && next[0] != '-') {
                row.apply(a, next, nullptr);
                return 2;
            }
            row.apply(a, nullptr, nullptr);
            return 1;
        case Take::Join: {
            if (next == nullptr)
                return 0;
            // The address is taken as it is; only the second value is optional. "--join host 4000"
            // uses three arguments, while "--join host --mute" uses two.
            const char* port = i + 2 < argc ? argv[i + 2] : nullptr;
            if (port != nullptr && port[0] == '-')
                port = nullptr;
            row.apply(a, next, port);
            return port != nullptr ? 3 : 2;
        }
        case Take::OceanWord:
            // Only these two words belong to the option. Anything else stays in place and is read
            // as an argument of its own.
            if (next != nullptr && (std::strcmp(next, "geyser") == 0 || std::strcmp(next, "whirl") == 0)) {
                row.apply(a, next, nullptr);
                return 2;
            }
            row.apply(a, nullptr, nullptr);
            return 1;
        }
    }
    return 0;
}

// Settles values that depend on one another once every option is known. The order of the blocks
// matters: the benchmark rule can set the screenshot name that the capture rule tests next, and
// the jadetut rule can set the structure and dimension before the scene rules look at them.
void applyRulesAfterParsing(Args& a)
{
    a.maxPlayers = std::clamp(a.maxPlayers, 2, 32);
    // Runs after parsing, so a dedicated host gets these values even if --backend or a larger --rd
    // came later on the command line.
    if (a.dedicated) {
        a.rd = std::clamp(a.rd, 3, 8);
        a.vsync = false;
        a.backend = "gl";
    }
    // A benchmark scene without a screenshot name becomes a benchmark capture. "--fluidstress"
    // alone runs 600 frames; with "--frames 120" both counts are 120. A name given by the user
    // skips this block, so that run falls under the shorter default below.
    if ((a.portalCurrent >= 0 || a.portalWater || a.portalOcean || a.fluidStress) && a.screenshot.empty()) {
        a.frames = a.frames > 0 ? a.frames : 600;
        a.benchFrames = a.frames;
        a.screenshot = "__bench__";
    }
    // Covers named screenshots and the benchmark name alike. The 3 frames apply only when the
    // count is still 0, so it never replaces the 600 set above.
    if (!a.screenshot.empty()) {
        a.vsync = false;
        if (a.frames == 0)
            a.frames = 3;
    }
    if (a.jadetut >= 0) {
        // Fills only what was left empty, so an explicit --dim or --struct wins over the default.
        if (a.dim.empty())
            a.dim = "jade";
        if (a.structure.empty())
            a.structure = "oil_field";
    }
    // These scenes share a default dimension, which again gives way to one that was named.
    const bool jadeScene = a.jadetech || a.refinery || a.hubui || a.structure == "multiblock_guide" ||
                           a.structure == "asteroid_landing" || a.structure == "moon_asteroid";
    if (jadeScene && a.dim.empty())
        a.dim = "jade";
    if (a.structure == "inferno_forge" && a.dim.empty())
        a.dim = "inferno";
}

// Returns -1 for anything that is not a hex digit, which the decoder uses to tell a real escape
// from a lone percent sign.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Turns %XX escapes into single bytes and "+" into a space. Nothing is rejected: an incomplete or
// malformed escape passes through as written, so "50%" stays "50%" while "a%20b" becomes "a b".
// The output cannot be longer than the input, so one reservation is enough.
std::string decodeUriComponent(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Two more characters have to exist before they are read, and both must be hex digits.
        if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            // Skips the two digits; the loop's own step then passes the percent sign.
            i += 2;
        } else if (c == '+') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

Args parseArgs(int argc, const char* const* argv)
{
    Args a;
    // Starts at 1 because argv[0] is by convention the program's name. The step is left out of the
    // loop header since each round uses one to three arguments.
    for (int i = 1; i < argc;) {
        const int used = applyOption(a, argc, argv, i);
        if (used > 0) {
            i += used;
            continue;
        }
        // A bare link counts as an invite and is decoded, while the value after --invite is stored
        // as given. Both write the same field, so the last one on the command line is kept.
        if (isLink(argv[i]))
            a.invite = decodeUriComponent(argv[i]);
        // Moves past an argument nobody accepted; without it the loop would stay on that argument
        // forever.
        ++i;
    }
    applyRulesAfterParsing(a);
    return a;
}

} // namespace tevak2
