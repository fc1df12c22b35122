#pragma once

// The start-up shells. Declared with no effect until the boot shells land.

#include "ui/Menus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class HudRenderer;
class Texture;
class UIContext;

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

// A theme by name or alias; false, leaving shell alone, for an unknown name.
inline bool parseBootShell(const std::string& name, BootShell& shell)
{
    return false;
}
inline BootShell shuffleBootShell(uint64_t seed)
{
    return BootShell::Ribbonmenu;
}
// The next theme not yet seen; Tonal 3 once all eight were.
inline BootShell automaticBootShell(uint8_t seen, uint64_t seed)
{
    return BootShell::Tonal3;
}
inline uint8_t bootShellBit(BootShell shell)
{
    const int v = static_cast<int>(shell);
    return v >= 1 && v <= 8 ? static_cast<uint8_t>(1u << (v - 1)) : 0;
}
inline const char* bootShellName(BootShell shell)
{
    return "ribbonmenu";
}

// The shells' own pause menus take the common menu's arguments and answer its
// codes. Declared with the common pause menu's look until the boot shells land.
namespace whitespace {
inline void setArt(const std::vector<const Texture*>& art) {}
inline int pauseMenu(UIContext& ui, HudRenderer& hud, Menus::PauseMenuState& state, int session, float time,
                     int rowStep, bool confirm, float enter)
{
    return Menus::pauseMenu(ui, hud, state, session, time, rowStep, confirm, enter);
}
// Whether a window of the white-space main menu is open.
inline bool windowOpen()
{
    return false;
}
} // namespace whitespace

namespace orbital {
inline void setTracks(const std::vector<std::string>& numberedTitles) {}
inline int pauseMenu(UIContext& ui, HudRenderer& hud, Menus::PauseMenuState& state, int session, float time,
                     int rowStep, bool confirm, float enter)
{
    return Menus::pauseMenu(ui, hud, state, session, time, rowStep, confirm, enter);
}
// Whether a panel of the orbital main menu is open.
inline bool panelOpen()
{
    return false;
}
// The track chosen in the orbital music panel, an index into its track list; -1 none.
inline int pickedTrack()
{
    return -1;
}
} // namespace orbital

namespace cubeboot {
inline int pauseMenu(UIContext& ui, HudRenderer& hud, Menus::PauseMenuState& state, int session, float time,
                     int rowStep, bool confirm, float enter)
{
    return Menus::pauseMenu(ui, hud, state, session, time, rowStep, confirm, enter);
}
} // namespace cubeboot

namespace corvanel {
inline int pauseMenu(UIContext& ui, HudRenderer& hud, Menus::PauseMenuState& state, int session, float time,
                     int rowStep, bool confirm, float enter)
{
    return Menus::pauseMenu(ui, hud, state, session, time, rowStep, confirm, enter);
}
} // namespace corvanel

} // namespace tevak2
