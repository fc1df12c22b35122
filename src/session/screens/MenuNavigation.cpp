#include "session/screens/MenuNavigation.h"

#include "ui/bootshells/BootShells.h"
#include <cstdio>
#include <iterator>

namespace tevak2 {

namespace {

// The menus are driven without a save, so each script knows the rows it meets.
const MenuNavStep kCubeBootNav[] = {
    {0, 0, false, false, -100, -100, 0, -1},   // the cube home
    {1, 0, false, false, -100, -100, 0, 2},    // Right opens Calendar
    {0, 0, false, true, -100, -100, 0, -1},    // back to the home
    {0, -1, false, false, -100, -100, 0, 0},   // Up opens Game Play
    {0, 0, true, false, -100, -100, 1, 0},     // Start a new game
    {0, 0, false, true, -100, -100, 0, -1},
    {-1, 0, false, false, -100, -100, 0, 1},   // Left opens Options
    {0, -1, false, false, -100, -100, 0, 1},   // wraps to Power off
    {0, 0, true, false, -100, -100, 9, 1},
    {0, 0, false, true, -100, -100, 0, -1},
    {0, 1, false, false, -100, -100, 0, 3},    // Down opens Save Slot on the disabled Slot A
    {0, 0, true, false, -100, -100, 0, 3},     // which accept ignores
    {0, 1, false, false, -100, -100, 0, 3},    // Slot B
    {0, 0, true, false, -100, -100, 1, 3},
};

const MenuNavStep kOrbitalNav[] = {
    {},                                        // the icons
    {0, 0, true, false, -100, -100, 0, 1},     // Play opens its panel
    {0, 1, false, false, -100, -100, 0, 1},    // NEW GAME
    {0, 0, true, false, -100, -100, 1, 1},
    {0, 0, false, true, -100, -100, 0, 0},     // back closes the panel
    {1, 0, false, false, -100, -100, 0, 0},    // File
    {0, 0, true, false, -100, -100, 2, 0},     // continue at once
    {0, 1, false, false, -100, -100, 0, 0},    // Settings
    {0, 0, true, false, -100, -100, 0, 3},
    {0, -1, false, false, -100, -100, 0, 3},   // wraps to POWER OFF
    {0, 0, true, false, -100, -100, 9, 3},
    {0, 0, false, true, -100, -100, 0, 0},
    {-1, 0, false, false, -100, -100, 0, 0},   // Music
    {0, 0, true, false, -100, -100, 0, 2},
};

const MenuNavStep kBlankRoomNav[] = {
    {},                                        // NEW GAME selected, no window
    {0, 0, true, false, -100, -100, 0, 1},     // the new-game window
    {0, 1, false, false, -100, -100, 0, 1},    // TUTORIAL
    {0, 0, true, false, -100, -100, 5, 1},
    {0, 0, false, true, -100, -100, 0, 0},
    {-1, 0, false, false, -100, -100, 0, 0},   // wraps to OPTIONS
    {0, 0, true, false, -100, -100, 0, 2},
    {0, -1, false, false, -100, -100, 0, 2},   // QUIT
    {0, -1, false, false, -100, -100, 0, 2},   // ERRORS
    {0, -1, false, false, -100, -100, 0, 2},   // EXTRAS
    {0, 0, true, false, -100, -100, 0, 3},     // the extras window
    {0, -1, false, false, -100, -100, 0, 3},   // the locked row
    {0, 0, true, false, -100, -100, 0, 3},     // which accept ignores
    {0, 0, false, true, -100, -100, 0, 2},     // back to the options window
};

const MenuNavStep kExtrasNav[] = {
    {},
    {0, 1, false, false, -100, -100, 0, 0},    // Music
    {1, 0, false, false, -100, -100, 0, 0},    // Settings
    {0, 0, true, false, -100, -100, 0, 3},
    {0, 1, false, false, -100, -100, 0, 3},
    {0, 1, false, false, -100, -100, 0, 3},
    {0, 1, false, false, -100, -100, 0, 3},    // EXTRAS
    {0, 0, true, false, -100, -100, 0, 4},
    {0, -1, false, false, -100, -100, 0, 4},   // wraps to TEVAK 8
    {0, 0, true, false, -100, -100, 19, 4},
};

const MenuNavScript kMenuNavScripts[] = {
    {"cubeboot-test", "CubeBoot", BootShell::CubeBoot, 0, kCubeBootNav, static_cast<int>(std::size(kCubeBootNav))},
    {"orbital-test", "Orbital", BootShell::Orbital, 1, kOrbitalNav, static_cast<int>(std::size(kOrbitalNav))},
    {"whitespace-test", "Blank Room", BootShell::Whitespace, 1, kBlankRoomNav,
     static_cast<int>(std::size(kBlankRoomNav))},
    {"extras-test", "Extras", BootShell::Orbital, 2, kExtrasNav, static_cast<int>(std::size(kExtrasNav))},
};

} // namespace

const MenuNavScript* menuNavScript(const std::string& menu)
{
    for (const MenuNavScript& script : kMenuNavScripts) {
        if (menu == script.menu)
            return &script;
    }
    return nullptr;
}

int shellOpenView(BootShell shell)
{
    switch (shell) {
    case BootShell::Orbital: return orbital::openPanel();
    case BootShell::Whitespace: return whitespace::openWindow();
    case BootShell::CubeBoot: return cubeboot::openScreen();
    default: return 0;
    }
}

std::string menuNavLine(const MenuNavScript& script, int frame, int action, int view, bool fail)
{
    const MenuNavStep& step = script.steps[frame];
    char line[160];
    // A script that checks no window shows its mismatch in the two actions alone.
    if (script.failureSlot == 0)
        std::snprintf(line, sizeof line, "%s navigation frame %d: action=%d expected=%d", script.title, frame, action,
                      step.expectedAction);
    else
        std::snprintf(line, sizeof line, "%s navigation frame %d: action=%d expected=%d window=%d%s", script.title,
                      frame, action, step.expectedAction, view, fail ? " FAIL" : "");
    return line;
}

} // namespace tevak2
