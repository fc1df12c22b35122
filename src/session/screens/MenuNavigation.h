#pragma once

// The scripted menu navigation checks of capture runs ("--menu" cubeboot-test,
// orbital-test, whitespace-test, extras-test): per frame the keys and pointer
// that replace live input, and the action and open view the themed main menu
// must answer with.

#include "ui/bootshells/BootShellNames.h"

#include <string>

namespace tevak2 {

struct MenuNavStep {
    int side = 0;       // -1 left, +1 right
    int row = 0;        // -1 up, +1 down
    bool select = false;
    bool back = false;
    float pointerX = -100.0f, pointerY = -100.0f;
    int expectedAction = 0;
    int expectedView = 0; // the open panel, window or screen after the frame
};

struct MenuNavScript {
    const char* menu;  // the "--menu" value
    const char* title; // the log lines' name
    BootShell shell;
    int failureSlot; // index into the run's three failure counts
    const MenuNavStep* steps;
    int count;
};

// The script of a "--menu" value; null for any other.
const MenuNavScript* menuNavScript(const std::string& menu);
// The shell's open view: the orbital panel, the whitespace window or the cubeboot screen.
int shellOpenView(BootShell shell);
// One frame's log line; fail appends " FAIL" where the script checks a window.
std::string menuNavLine(const MenuNavScript& script, int frame, int action, int view, bool fail);

} // namespace tevak2
