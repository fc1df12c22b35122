/*
 * Turns the command line into a Command and carries it out. The whole line is parsed before
 * anything starts, so a bad argument costs only a report on stderr and exit code 1. Help, version
 * and the content check end without a Runtime; a run may first offer its link to a launcher
 * already open, and creates a Runtime only if nobody took it. Failures travel as Error values and
 * become text in errorReport.
 */
#include "Entry.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "invites/Invites.h"
#include "runtime/Runtime.h"
#include "runtime/Text.h"
#include "ui/Content.h"
#include "ui/Run.h"

namespace tevak2::launcher {

// Reads left to right, and the first help, version or check flag returns at once with a fresh
// Command: "--help --bogus" is help, while "--bogus --help" is an error. A repeated --game or link
// replaces the earlier one.
Result<Command> parseCommandLine(std::span<const std::string> args) {
    Command cmd;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!validUtf8(a)) return makeError("Unknown launcher argument: " + lossyUtf8(a));
        if (a == "--game") {
            if (i + 1 >= args.size()) return makeError("--game needs an executable path");
            if (!validUtf8(args[i + 1])) return makeError("Unknown launcher argument: " + lossyUtf8(args[i + 1]));
            // The increment consumes the value, so it is never read as a flag itself: "--game
            // --help" sets the path to "--help".
            cmd.game = std::filesystem::path(args[++i]);
        } else if (a == "--help") {
            return Command{Command::Kind::Help, std::nullopt, std::nullopt};
        } else if (a == "--version") {
            return Command{Command::Kind::Version, std::nullopt, std::nullopt};
        } else if (a == "--selftest" || a == "--verify-native") {
            return Command{Command::Kind::Check, std::nullopt, std::nullopt};
        } else if (a.starts_with("tevak2://")) {
            cmd.invite = a;
        } else {
            return makeError("Unknown launcher argument: " + a);
        }
    }
    return cmd;
}

bool handsLinkOver(const Command& cmd) { return cmd.kind == Command::Kind::Run && cmd.invite && !cmd.game; }

std::string errorReport(const Error& e) {
    std::string text = "Error: " + e.message + "\n";
    if (!e.causes.empty()) {
        text += "\nCaused by:\n";
        for (const std::string& c : e.causes) text += "    " + c + "\n";
    }
    return text;
}

namespace {

int fail(const Error& e) {
    std::fputs(errorReport(e).c_str(), stderr);
    return 1;
}

RuntimeSetup setupFor(const Command& cmd) {
    RuntimeSetup setup;
    setup.game = cmd.game;
#ifdef TEVAK2_LAUNCHER_TESTING
    // Test builds only: the loopback server's authority replaces the built-in list.
    if (const char* caPath = std::getenv("TEVAK2_UPDATE_TEST_CA")) {
        std::ifstream in(caPath, std::ios::binary);
        setup.trustAnchors = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                                                 std::istreambuf_iterator<char>());
    }
#endif
    return setup;
}

}  // namespace

int launcherMain(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    Result<Command> parsed = parseCommandLine(args);
    if (!parsed) return fail(parsed.error());
    const Command& cmd = parsed.value();
    switch (cmd.kind) {
    case Command::Kind::Help:
        std::printf("%s\n", kUsage);
        return 0;
    case Command::Kind::Version:
        // Printed by its size, so VERSION needs no terminating zero.
        std::printf("%.*s\n", static_cast<int>(VERSION.size()), VERSION.data());
        return 0;
    case Command::Kind::Check:
        if (Status s = verify_content(); !s) return fail(s.error());
        return 0;
    case Command::Kind::Run:
        break;
    }
    // A launcher already open takes a link; a plain start or a local game opens a window of its own.
    if (handsLinkOver(cmd) && invites::handToRunningLauncher(cmd.invite)) return 0;
    // Also reached when the hand-over failed; the link then goes on to run() in this process, so
    // it is not lost.
    Result<Runtime> runtime = Runtime::create(setupFor(cmd));
    if (!runtime) return fail(runtime.error());
    if (Status s = run(std::move(runtime.value()), cmd.invite); !s) return fail(s.error());
    return 0;
}

}  // namespace tevak2::launcher
