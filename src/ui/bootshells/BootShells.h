#pragma once

// The start-up shells. Declared with no effect until the boot shells land; their
// names are real (BootShellNames.h).

#include "ui/Menus.h"
#include "ui/bootshells/BootShellNames.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class HudRenderer;
class Texture;
class UIContext;

BootShell shuffleBootShell(uint64_t seed);
// The next theme not yet seen; Tonal 3 once all eight were.
BootShell automaticBootShell(uint8_t seen, uint64_t seed);
uint8_t bootShellBit(BootShell shell);

// The shells' own pause menus take the common menu's arguments and answer its
// codes. Declared with the common pause menu's look until the boot shells land.
namespace whitespace {
void setArt(const std::vector<const Texture*>& art);
int pauseMenu(UIContext& ui, HudRenderer& hud, Menus::PauseMenuState& state, int session, float time, int rowStep,
              bool confirm, float enter);
// Whether a window of the white-space main menu is open.
bool windowOpen();
} // namespace whitespace

namespace orbital {
void setTracks(const std::vector<std::string>& numberedTitles);
int pauseMenu(UIContext& ui, HudRenderer& hud, Menus::PauseMenuState& state, int session, float time, int rowStep,
              bool confirm, float enter);
// Whether a panel of the orbital main menu is open.
bool panelOpen();
// The track chosen in the orbital music panel, an index into its track list; -1 none.
int pickedTrack();
} // namespace orbital

namespace cubeboot {
int pauseMenu(UIContext& ui, HudRenderer& hud, Menus::PauseMenuState& state, int session, float time, int rowStep,
              bool confirm, float enter);
} // namespace cubeboot

namespace corvanel {
int pauseMenu(UIContext& ui, HudRenderer& hud, Menus::PauseMenuState& state, int session, float time, int rowStep,
              bool confirm, float enter);
} // namespace corvanel

} // namespace tevak2
