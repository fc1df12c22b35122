#pragma once

#include <optional>

namespace tevak2 {

// A "tevak2://" argument (scheme in any case) becomes the only argument.
void applyDeepLink(int& argc, char**& argv);

// Runs the first mode option found on the command line (tools, benchmarks,
// self-checks) and returns its exit status; nullopt when the game should start.
std::optional<int> runModeOption(int argc, char** argv);

} // namespace tevak2
