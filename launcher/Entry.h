#pragma once
// The launcher's command line.
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "runtime/Error.h"

namespace tevak2::launcher {

struct Command {
    enum class Kind { Run, Help, Version, Check } kind = Kind::Run;
    std::optional<std::filesystem::path> game;
    std::optional<std::string> invite;
};

inline constexpr const char* kUsage = "tevak2-launcher [--game <executable>] [tevak2://join/\u2026]";

Result<Command> parseCommandLine(std::span<const std::string> args);
// Whether a launcher already running should start this command instead: only
// an invite link with no local game goes over.
bool handsLinkOver(const Command& cmd);
// "Error: " and the message, then the causes after "Caused by:".
std::string errorReport(const Error& e);
int launcherMain(int argc, char** argv);

}  // namespace tevak2::launcher
