/*
 * Decides from the command line whether the process runs a tool, benchmark or self-check instead
 * of the game, and prints the usage, refusals and warnings that go with it. runModeOption tries
 * one group of modes after another; a group answers with an exit status, which ends the run, or
 * with nullopt, which passes the command line on. The option tables feed the printed texts and,
 * where a row carries an argument count, the dispatch too. applyDeepLink rewrites argc and argv in
 * place, so it has to run before whatever is meant to see the shortened command line.
 */
#include "staging/RunModes.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "server/Args.h"
#include "staging/AudioModes.h"
#include "staging/ToolModes.h"
#include "staging/WaterTest.h"
#include "staging/MultiplayerSoak.h"
#include "staging/RelayHealthCheck.h"
#include "render/AtlasBuilder.h"
#include "util/Log.h"
#include "util/Paths.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

bool startsWithSchemeNoCase(const char* arg)
{
    static const char kScheme[] = "tevak2://";
    // sizeof counts the closing zero, so the bound leaves it out: 9 characters are compared, and
    // what follows them is not looked at.
    for (size_t i = 0; i < sizeof kScheme - 1; ++i) {
        if (arg[i] == '\0')
            return false;
        // tolower is defined only for EOF and the values of unsigned char, so a byte above 127 has
        // to be cast first where char is signed.
        if (std::tolower(static_cast<unsigned char>(arg[i])) != kScheme[i])
            return false;
    }
    return true;
}

// The self-check group, in the order each argument is compared with it. A
// runner the program did not hand in is named as not in this build: the mode
// still wins the scan, so that its suites are never mistaken for the game.
struct SelfCheckOption {
    const char* option;
    int requiredArgs;
    // Names a field of SelfCheckRunners rather than a function, since the functions arrive only
    // with the call to runSelfCheckGroup. A row with nullptr needs a branch of its own there;
    // without one it ends in notInThisBuild.
    int (*SelfCheckRunners::*runner)();
    const char* arguments = ""; // for the usage text
};

const SelfCheckOption kSelfCheckOptions[] = {
    {"--selftest", 0, nullptr, "[FILTER]"}, // runs SelfCheckRunners::all with the optional filter that follows
    {"--selftest-dodivuv", 0, &SelfCheckRunners::dodivuv},
    {"--selftest-net", 0, &SelfCheckRunners::net},
    {"--selftest-session", 0, &SelfCheckRunners::session},
    {"--selftest-progression", 0, &SelfCheckRunners::progression},
    {"--selftest-zuvovoz", 0, &SelfCheckRunners::zuvovoz},
    {"--net-interop-host", 1, nullptr, "PORT"},
    {"--net-interop-client", 2, nullptr, "HOST PORT"},
    {"--selftest-controller", 0, &SelfCheckRunners::controller},
    {"--selftest-menu", 0, &SelfCheckRunners::menu},
    {"--selftest-music", 0, &SelfCheckRunners::music},
    {"--selftest-expansion", 0, &SelfCheckRunners::expansion},
    {"--gelbench", 0, &SelfCheckRunners::gelBench},
    {"--selftest-aveldra", 0, &SelfCheckRunners::aveldra},
    {"--selftest-engine-upgrades", 0, &SelfCheckRunners::engineUpgrades},
    {"--selftest-physics-effects", 0, &SelfCheckRunners::physicsEffects},
    {"--selftest-lighting", 0, &SelfCheckRunners::lighting},
    {"--selftest-tosko", 0, &SelfCheckRunners::tosko},
    {"--selftest-achievements", 0, &SelfCheckRunners::achievements},
    {"--selftest-dimensions", 0, &SelfCheckRunners::dimensions},
    {"--selftest-journal", 0, &SelfCheckRunners::journal},
    {"--selftest-textures", 0, &SelfCheckRunners::textures},
    {"--selftest-crafting", 0, &SelfCheckRunners::crafting},
    {"--selftest-saving", 0, &SelfCheckRunners::saving},
    {"--selftest-strongholds", 0, &SelfCheckRunners::strongholds},
    {"--selftest-fishing", 0, &SelfCheckRunners::fishing},
    {"--selftest-animals", 0, &SelfCheckRunners::animals},
    {"--selftest-rivergraph", 0, &SelfCheckRunners::riverGraph},
    {"--selftest-second", 0, &SelfCheckRunners::second},
    {"--selftest-cirrus", 0, &SelfCheckRunners::cirrus},
    {"--selftest-fourest", 0, &SelfCheckRunners::fourest},
    {"--selftest-pathfinder", 0, &SelfCheckRunners::pathfinder},
    {"--selftest-mobai", 0, &SelfCheckRunners::mobAi},
    {"--selftest-tnt", 0, &SelfCheckRunners::tnt},
    {"--relay-health", 1, nullptr, "HOST[:PORT]"},
    {"--soak", 0, nullptr, "[SECONDS] [--soak-clients N] [--soak-relay HOST[:PORT]]"},
};
static_assert(std::size(kSelfCheckOptions) == 36);

// Tool modes of the mode table with the arguments each requires. A row without a
// runner still takes the run and ends it with an error naming the mode.
struct UnboundToolMode {
    const char* option;
    int requiredArgs;
    const char* arguments; // for the usage text
    int (*runner)(int argc, char** argv, int at) = nullptr;
};

// The folder after the option when there is one that is not another option, else the default.
std::string exportFolder(int argc, char** argv, int at, const char* defaultAsset)
{
    // A following word that starts with a dash is left alone as the next option, so
    // "--export-item-textures --seed" writes to the default folder.
    if (at + 1 < argc && argv[at + 1][0] != '-')
        return argv[at + 1];
    return paths::assetPath(defaultAsset);
}

int runExportBlockTextures(int argc, char** argv, int at)
{
    const std::string folder = exportFolder(argc, argv, at, "textures/blocks");
    BlockRegistry::init();
    const bool ok = AtlasBuilder::exportBlockTextures(folder);
    std::printf("%s block textures: %s\n", ok ? "exported" : "failed to export", folder.c_str());
    return ok ? 0 : 1;
}

int runExportItemTextures(int argc, char** argv, int at)
{
    const std::string folder = exportFolder(argc, argv, at, "textures/items");
    BlockRegistry::init();
    ItemRegistry::init();
    const bool ok = AtlasBuilder::exportItemTextures(folder);
    std::printf("%s item textures: %s\n", ok ? "exported" : "failed to export", folder.c_str());
    return ok ? 0 : 1;
}

int runExportRealisticTextures(int, char** argv, int at)
{
    // Reading argv[at + 1] needs no test here, because the table row requires one argument and
    // runUnboundToolMode calls this only when it is there. The word is taken as the folder even
    // when it starts with a dash; there is no default.
    const std::string folder = argv[at + 1];
    BlockRegistry::init();
    const bool ok = AtlasBuilder::exportRealisticTextures(folder);
    std::printf("%s realistic textures: %s\n", ok ? "exported" : "failed to export", folder.c_str());
    return ok ? 0 : 1;
}

const UnboundToolMode kUnboundBeforeSelfChecks[] = {
    {"--export-block-textures", 0, "[DIR]", runExportBlockTextures},
    {"--export-realistic-textures", 1, "DIR", runExportRealisticTextures},
    {"--export-item-textures", 0, "[DIR]", runExportItemTextures},
};
static_assert(std::size(kUnboundBeforeSelfChecks) == 3);
int runWaterTestMode(int, char**, int)
{
    return runWaterTest();
}

const UnboundToolMode kUnboundAfterSelfChecks[] = {
    {"--watertest", 0, "", runWaterTestMode},
};
static_assert(std::size(kUnboundAfterSelfChecks) == 1);

// Status 1 marks a mode that was recognised but could not run; a malformed command line gives 2
// through refuseCommandLine.
int notInThisBuild(const char* option)
{
    logError("main: %s is not available in this build", option);
    return 1;
}

bool isPortArg(const char* text)
{
    // The range makes the later casts to uint16_t lossless: 65535 is accepted, while 0 and 65536
    // are refused.
    return isWholeArg(text) && std::atoi(text) >= 1 && std::atoi(text) <= 65535;
}

// The outer loop walks the command line and the inner one the table, so the position among the
// arguments decides between two modes of this group: "--soak --selftest" runs the soak. The first
// row that matches always returns a status; nullopt means that no row did.
std::optional<int> runSelfCheckGroup(int argc, char** argv, const SelfCheckRunners& runners)
{
    for (int i = 1; i < argc; ++i) {
        for (const SelfCheckOption& opt : kSelfCheckOptions) {
            // i + requiredArgs is the index of the option's last value and has to stay below argc,
            // which lets the branches below read argv[i + 1] and argv[i + 2].
            // "--net-interop-client HOST" has argc 3 and i 1; 1 + 2 is not below 3, so the row is
            // passed over.
            if (std::strcmp(argv[i], opt.option) != 0 || i + opt.requiredArgs >= argc)
                continue;
            if (std::strcmp(opt.option, "--selftest") == 0) {
                if (runners.all == nullptr)
                    return notInThisBuild(opt.option);
                const char* filter = nullptr;
                if (i + 1 < argc && argv[i + 1][0] != '-')
                    filter = argv[i + 1];
                return runners.all(filter);
            }
            if (std::strcmp(opt.option, "--net-interop-host") == 0) {
                if (!isPortArg(argv[i + 1]))
                    return refuseCommandLine(std::string(opt.option) + " " + argv[i + 1] +
                                             ": expected a port from 1 to 65535");
                if (runners.netInteropHost == nullptr)
                    return notInThisBuild(opt.option);
                return runners.netInteropHost(static_cast<uint16_t>(std::atoi(argv[i + 1])));
            }
            if (std::strcmp(opt.option, "--net-interop-client") == 0) {
                if (!isPortArg(argv[i + 2]))
                    return refuseCommandLine(std::string(opt.option) + " " + argv[i + 1] + " " + argv[i + 2] +
                                             ": expected a port from 1 to 65535");
                if (runners.netInteropClient == nullptr)
                    return notInThisBuild(opt.option);
                return runners.netInteropClient(argv[i + 1], static_cast<uint16_t>(std::atoi(argv[i + 2])));
            }
            if (std::strcmp(opt.option, "--relay-health") == 0) {
                const std::string target = argv[i + 1];
                // The last colon divides host and port. A target without one is the host as a
                // whole and gets port 25667; "relay:70000" is refused, since 70000 is above 65535.
                const size_t colon = target.rfind(':');
                const std::string host = colon == std::string::npos ? target : target.substr(0, colon);
                if (colon != std::string::npos && !isPortArg(target.c_str() + colon + 1))
                    return refuseCommandLine("--relay-health " + target +
                                             ": expected HOST or HOST:PORT with a port from 1 to 65535");
                const uint16_t port = colon == std::string::npos
                                          ? 25667
                                          : static_cast<uint16_t>(std::strtoul(target.c_str() + colon + 1, nullptr, 10));
                return runRelayHealthCheck(host, port, 30.0);
            }
            if (std::strcmp(opt.option, "--soak") == 0) {
                SoakOptions soak;
                // Receives the whole command line rather than the position i, and reports a bad
                // value through problem, which is tested before the soak starts.
                parseSoakOptions(argc, argv, soak);
                if (!soak.problem.empty())
                    return refuseCommandLine(soak.problem);
                return runMultiplayerSoak(soak);
            }
            // Two things can be null: the row's member pointer, which must be tested before it is
            // applied, and the field it selects when the program handed in no such runner. Both
            // end in notInThisBuild.
            int (*runner)() = opt.runner != nullptr ? runners.*opt.runner : nullptr;
            return runner != nullptr ? runner() : notInThisBuild(opt.option);
        }
    }
    return std::nullopt;
}

// Taking the array by reference lets N be deduced, so tables of different length share this
// function. The table is the outer loop here, so row order beats command-line order:
// "--export-item-textures --export-block-textures" runs the block export, with i 2.
template <size_t N>
std::optional<int> runUnboundToolMode(const UnboundToolMode (&modes)[N], int argc, char** argv)
{
    for (const UnboundToolMode& mode : modes) {
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], mode.option) == 0 && i + mode.requiredArgs < argc)
                return mode.runner != nullptr ? mode.runner(argc, argv, i) : notInThisBuild(mode.option);
        }
    }
    return std::nullopt;
}

// The tool modes that read their own arguments, in mode-table order.
struct ToolModeUsage {
    // Used only for the printed texts: runScoreRenderMode, runTerrainToolMode and runSfxExportMode
    // get the raw command line and not these rows, so an edit here does not change what they
    // accept.
    const char* option;
    const char* arguments;
};

const ToolModeUsage kToolModesBeforeExports[] = {
    {"--render-score", "PATH [--seed N] [--seconds N] [--music-dimension N] [--dream-score] [--combat-score]"},
    {"--rivergraph-map", "PATH [--seed N] [--center X Z] [--radius N] [--pixels N]"},
    {"--probe-columns", "X0 Z0 X1 Z1 N [--seed N] [--story]"},
    {"--world-map", "PATH [--seed N] [--center X Z] [--radius N] [--pixels N] [--story]"},
    {"--bench-worldgen", "[--seed N] [--span N]"},
};
const ToolModeUsage kToolModesAfterWaterTest[] = {
    {"--sfxexport", "DIR"},
};

void addModeLine(std::string& text, const char* option, const char* arguments)
{
    text += std::string("  ") + option + (arguments[0] != '\0' ? " " : "") + arguments + "\n";
}

// The arguments a mode of the table requires, for a mode that was given without
// them and so was not run; nullptr for a name that is no mode.
const char* modeArguments(const std::string& option)
{
    // Searches the same five tables as usageText, in the same order; a table added to one has to
    // be added to the other. A mode without arguments gives an empty string, not nullptr, so
    // callers have to test the pointer.
    for (const ToolModeUsage& mode : kToolModesBeforeExports)
        if (option == mode.option)
            return mode.arguments;
    for (const UnboundToolMode& mode : kUnboundBeforeSelfChecks)
        if (option == mode.option)
            return mode.arguments;
    for (const SelfCheckOption& mode : kSelfCheckOptions)
        if (option == mode.option)
            return mode.arguments;
    for (const UnboundToolMode& mode : kUnboundAfterSelfChecks)
        if (option == mode.option)
            return mode.arguments;
    for (const ToolModeUsage& mode : kToolModesAfterWaterTest)
        if (option == mode.option)
            return mode.arguments;
    return nullptr;
}

bool asksForHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            return true;
    }
    return false;
}

} // namespace

std::vector<std::string> applyDeepLink(int& argc, char**& argv)
{
    // Static because argv points at this array after the return. The third entry stays null, so
    // that argv[argc] is still a null pointer as in main. The strings are not copied and must
    // outlive their use.
    static char* deepLinkArgv[3] = {nullptr, nullptr, nullptr};
    std::vector<std::string> dropped;
    if (argc < 3)
        return dropped;
    for (int i = 1; i < argc; ++i) {
        if (!startsWithSchemeNoCase(argv[i]))
            continue;
        std::string rest;
        // Collected for the warning before argv is replaced below. Given an option, link A and
        // link B, link A is kept and rest holds the option and link B.
        for (int k = 1; k < argc; ++k)
            if (k != i)
                rest += (rest.empty() ? "" : " ") + std::string(argv[k]);
        bool secondLink = false;
        for (int k = i + 1; k < argc; ++k)
            secondLink = secondLink || startsWithSchemeNoCase(argv[k]);
        dropped.push_back(std::string(secondLink ? "two links given; " : "") + argv[i] +
                          " is the whole command line: ignoring " + rest);
        deepLinkArgv[0] = argv[0];
        deepLinkArgv[1] = argv[i];
        argv = deepLinkArgv;
        argc = 2;
        return dropped;
    }
    return dropped;
}

std::string usageText()
{
    std::string text = "usage: tevak2 [OPTION]... [tevak2:// or https:// invite link]\n  --help\n";
    text += "Options of a game run:\n" + optionUsageLines();
    text += "Modes (the first one given runs instead of the game):\n";
    for (const ToolModeUsage& mode : kToolModesBeforeExports)
        addModeLine(text, mode.option, mode.arguments);
    for (const UnboundToolMode& mode : kUnboundBeforeSelfChecks)
        addModeLine(text, mode.option, mode.arguments);
    for (const SelfCheckOption& mode : kSelfCheckOptions)
        addModeLine(text, mode.option, mode.arguments);
    for (const UnboundToolMode& mode : kUnboundAfterSelfChecks)
        addModeLine(text, mode.option, mode.arguments);
    for (const ToolModeUsage& mode : kToolModesAfterWaterTest)
        addModeLine(text, mode.option, mode.arguments);
    return text;
}

int refuseCommandLine(const std::string& reason)
{
    std::fprintf(stderr, "tevak2: %s\n%s", reason.c_str(), usageText().c_str());
    return 2;
}

int answerCommandLine(const CommandLine&)
{
    std::fputs(usageText().c_str(), stdout);
    return 0;
}

void warnAboutCommandLine(const CommandLine& line)
{
    for (const std::string& arg : line.unknownOptions) {
        // A mode that lacks its values is passed over by the scans, so its name can turn up here.
        // The lookup then gives, for example, "--export-realistic-textures needs its values:
        // --export-realistic-textures DIR; ignored".
        if (const char* arguments = modeArguments(arg))
            logWarn("%s needs its values: %s %s; ignored", arg.c_str(), arg.c_str(), arguments);
        else
            logWarn("%s %s: ignored", arg[0] == '-' ? "unknown option" : "unknown argument", arg.c_str());
    }
    // Passed through "%s", since a percent sign inside the warning would otherwise be read as a
    // format.
    for (const std::string& warning : line.warnings)
        logWarn("%s", warning.c_str());
}

std::optional<int> runModeOption(int argc, char** argv, const SelfCheckRunners& selfChecks)
{
    // Help is answered first, so "--selftest --help" prints the usage and starts no suite.
    if (asksForHelp(argc, argv)) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    // Tool modes come before the self-check group.
    if (auto status = runScoreRenderMode(argc, argv))
        return status;
    // The condition asks whether a status is present and not whether it is zero, so a mode that
    // succeeds with 0 ends the run too.
    if (auto status = runTerrainToolMode(argc, argv))
        return status;
    if (auto status = runUnboundToolMode(kUnboundBeforeSelfChecks, argc, argv))
        return status;
    // Standing behind the export modes, a self-check loses to them whatever their order on the
    // command line.
    if (auto status = runSelfCheckGroup(argc, argv, selfChecks))
        return status;
    if (auto status = runUnboundToolMode(kUnboundAfterSelfChecks, argc, argv))
        return status;
    if (auto status = runSfxExportMode(argc, argv))
        return status;
    return std::nullopt;
}

} // namespace tevak2
