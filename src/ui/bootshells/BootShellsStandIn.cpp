// No-op bodies of the start-up shells until the boot shells land; their pause
// menus draw the common one.

#include "ui/bootshells/BootShells.h"

#include "ui/Menus.h"

namespace tevak2 {

// The seed is ignored, so each call gives the same theme.
BootShell shuffleBootShell(uint64_t seed)
{
    return BootShell::Ribbonmenu;
}

// Neither the seen mask nor the seed matters here: the result is the theme the rotation ends on
// once all eight were seen.
BootShell automaticBootShell(uint8_t seen, uint64_t seed)
{
    return BootShell::Tonal3;
}

uint8_t bootShellBit(BootShell shell)
{
    const int v = static_cast<int>(shell);
    // Ribbonmenu gives 0x01 and FirstRun 0x80. The range test keeps 0 from causing a negative
    // shift, and 9 and 10 have no bit in the byte.
    return v >= 1 && v <= 8 ? static_cast<uint8_t>(1u << (v - 1)) : 0;
}

namespace whitespace {

void setArt(const std::vector<const Texture*>& art) {}

// The menu position lives in the caller's state object, which is passed straight on, and the
// common menu's result comes back unchanged.
int pauseMenu(UIContext& ui, HudRenderer& hud, Menus::PauseMenuState& state, int session, float time, int rowStep,
              bool confirm, float enter)
{
    return Menus::pauseMenu(ui, hud, state, session, time, rowStep, confirm, enter);
}

bool windowOpen()
{
    return false;
}

} // namespace whitespace

namespace orbital {

// The titles are dropped, so pickedTrack does not depend on them.
void setTracks(const std::vector<std::string>& numberedTitles) {}

int pauseMenu(UIContext& ui, HudRenderer& hud, Menus::PauseMenuState& state, int session, float time, int rowStep,
              bool confirm, float enter)
{
    return Menus::pauseMenu(ui, hud, state, session, time, rowStep, confirm, enter);
}

// Always closed, so this theme never claims Escape for a panel.
bool panelOpen()
{
    return false;
}

int pickedTrack()
{
    // -1 means stop; 0 would be a valid track index.
    return -1;
}

} // namespace orbital

namespace cubeboot {

int pauseMenu(UIContext& ui, HudRenderer& hud, Menus::PauseMenuState& state, int session, float time, int rowStep,
              bool confirm, float enter)
{
    return Menus::pauseMenu(ui, hud, state, session, time, rowStep, confirm, enter);
}

} // namespace cubeboot

namespace corvanel {

int pauseMenu(UIContext& ui, HudRenderer& hud, Menus::PauseMenuState& state, int session, float time, int rowStep,
              bool confirm, float enter)
{
    return Menus::pauseMenu(ui, hud, state, session, time, rowStep, confirm, enter);
}

} // namespace corvanel

} // namespace tevak2
