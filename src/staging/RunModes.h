#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tevak2 {

struct CommandLine;

// A "tevak2://" argument (scheme in any case) becomes the only argument;
// returns a warning naming what that dropped, or nothing when it dropped nothing.
std::vector<std::string> applyDeepLink(int& argc, char**& argv);

// The program's self-check entry points. The suites are a library that only
// the program links, so it hands them in; a self-check mode whose runner is
// missing says that it is not available in this build.
struct SelfCheckRunners {
    int (*all)(const char* filter) = nullptr; // "--selftest" with an optional filter
    int (*lighting)() = nullptr;              // "--selftest-lighting"
    int (*crafting)() = nullptr;              // "--selftest-crafting"
    int (*pathfinder)() = nullptr;            // "--selftest-pathfinder"
    int (*mobAi)() = nullptr;                 // "--selftest-mobai"
    int (*second)() = nullptr;                // "--selftest-second"
    int (*achievements)() = nullptr;          // "--selftest-achievements"
    int (*tosko)() = nullptr;                 // "--selftest-tosko"
    int (*dodivuv)() = nullptr;               // "--selftest-dodivuv"
    int (*dimensions)() = nullptr;            // "--selftest-dimensions"
    int (*fourest)() = nullptr;               // "--selftest-fourest"
    int (*net)() = nullptr;                   // "--selftest-net"
    int (*session)() = nullptr;               // "--selftest-session"
    int (*zuvovoz)() = nullptr;               // "--selftest-zuvovoz"
    int (*controller)() = nullptr;            // "--selftest-controller"
    int (*aveldra)() = nullptr;               // "--selftest-aveldra"
    int (*expansion)() = nullptr;             // "--selftest-expansion"
    int (*music)() = nullptr;                 // "--selftest-music"
    int (*menu)() = nullptr;                  // "--selftest-menu"
    int (*engineUpgrades)() = nullptr;        // "--selftest-engine-upgrades"
    int (*physicsEffects)() = nullptr;        // "--selftest-physics-effects"
    int (*progression)() = nullptr;           // "--selftest-progression"
    int (*journal)() = nullptr;               // "--selftest-journal"
    int (*textures)() = nullptr;              // "--selftest-textures"
    int (*saving)() = nullptr;                // "--selftest-saving"
    int (*strongholds)() = nullptr;           // "--selftest-strongholds"
    int (*fishing)() = nullptr;               // "--selftest-fishing"
    int (*animals)() = nullptr;               // "--selftest-animals"
    int (*riverGraph)() = nullptr;            // "--selftest-rivergraph"
    int (*cirrus)() = nullptr;                // "--selftest-cirrus"
    int (*tnt)() = nullptr;                   // "--selftest-tnt"
    int (*gelBench)() = nullptr;              // "--gelbench"
    int (*netInteropHost)(uint16_t port) = nullptr;                      // "--net-interop-host PORT"
    int (*netInteropClient)(const char* host, uint16_t port) = nullptr;  // "--net-interop-client HOST PORT"
};

// Runs the first mode option found on the command line (tools, benchmarks,
// self-checks) and returns its exit status; nullopt when the game should start.
// "--help" anywhere prints the usage instead and gives 0.
std::optional<int> runModeOption(int argc, char** argv, const SelfCheckRunners& selfChecks = {});

// The usage: "--help", the options of a game run, then the mode options, one line each.
std::string usageText();
// Prints the reason and the usage on standard error; returns exit status 2.
int refuseCommandLine(const std::string& reason);
// For "--help", the only command line that does not start the game: the usage
// on standard output and 0.
int answerCommandLine(const CommandLine& line);
// For a command line that starts the game: one warning line for each argument
// it ignores and each value that its option reads its own way.
void warnAboutCommandLine(const CommandLine& line);

} // namespace tevak2
