#pragma once
// Opens the launcher window over the update engine and runs it until it closes.
#include <functional>
#include <optional>
#include <string>

#include "runtime/Error.h"
#include "runtime/Runtime.h"

namespace tevak2::launcher {

class Launcher;

// Observers for tests and measurements; the program passes none.
struct RunHooks {
    // After each frame has been presented, with the window's state.
    std::function<void(Launcher&, int frame)> afterFrame;
};

Status run(Runtime runtime, std::optional<std::string> invite, const RunHooks& hooks = {});

}  // namespace tevak2::launcher
