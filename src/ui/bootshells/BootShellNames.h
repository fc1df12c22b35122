#pragma once

// The start-up themes and their names on the command line and in the log.

#include <cstdint>
#include <string>

namespace tevak2 {

// The start-up themes; the settings store 0 for the automatic rotation.
enum class BootShell : uint8_t {
    Ribbonmenu = 1,
    Herocard = 2,
    Orbital = 3,
    Portalverse = 4,
    Tonal3 = 5,
    CubeBoot = 6,
    Corvanel = 7,
    FirstRun = 8,
    Shuffle = 9,
    Whitespace = 10,
};

// A theme by name or alias, in any letter case (A-Z only; nothing is trimmed);
// false, leaving *shell alone, for an unknown name or a null shell. Neither the rotation nor the
// shuffle has a name.
bool parseBootShell(const std::string& name, BootShell* shell);
// The lower-case name; "ribbonmenu" for 1, 9 and values out of range.
const char* bootShellName(BootShell shell);

} // namespace tevak2
