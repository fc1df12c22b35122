#pragma once

namespace tevak2 {

// The self-checks that drive the real player controller and input frame by
// frame; a friend of both, so that fixtures can reach their private state.
class ControllerInputTestAccess {
public:
    static void offhandAndSwordRush();
    static void miningTiming();
    static void consoleLayout();
};

} // namespace tevak2
