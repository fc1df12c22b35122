#pragma once

// The start-up shells: choosing one per launch, the timed boot drawing and jingle
// cues of each theme, and the own main and pause menus of four of them. Boot
// drawings are pure functions of the time since the boot began; the menus keep
// their small state in the theme. Everything here runs on the main thread.

#include "ui/bootshells/BootShellNames.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class HudRenderer;
class Texture;
class UIContext;

// Choice

// 1..8, uniform.
BootShell rollBootShell(uint64_t seed);
// 1..8 or Whitespace, uniform over the nine.
BootShell shuffleBootShell(uint64_t seed);
// The next theme not yet seen; Tonal 3 once all eight were.
BootShell automaticBootShell(uint8_t seen, uint64_t seed);
// 1 << (shell - 1) for shells 1..8, 0 for every other value.
uint8_t bootShellBit(BootShell shell);

// The boot of any shell

// One jingle sound: a tone when fromHz == toHz, else a sweep.
struct BootCue {
    bool sweep = false;
    float fromHz = 0.0f, toHz = 0.0f, seconds = 0.0f, volume = 0.0f;
};
using BootCues = std::vector<BootCue>;

// Whether the shell has a boot theme (every shell but FirstRun).
bool bootHasTheme(BootShell shell);
// The boot length; a shell without a theme gives the default opening's.
float bootLength(BootShell shell);
// The cue step due at t; a shell without a theme follows the default opening.
int bootToneStep(BootShell shell, float t);
// The sounds to play when the cue step changes to step; empty for silent steps.
BootCues bootCues(BootShell shell, int step);
// Whether the boot is over at t (the herocard asks its card, the default opening its frame).
bool bootComplete(BootShell shell, float t);
// One complete boot frame at t; a shell without a theme draws the default opening.
void drawBoot(HudRenderer& hud, BootShell shell, float t, bool reducedMotion);
// Whether the shell draws its own main and pause menus.
bool shellHasMenus(BootShell shell);

// Themes

namespace ribbonmenu {
float bootDuration();
int toneStep(float t);
void boot(HudRenderer& hud, float t);
const char* warningText();
} // namespace ribbonmenu

namespace material {
float bootDuration();
int toneStep(float t);
void boot(HudRenderer& hud, float t);
} // namespace material

namespace herocard {
// The card's timeline at one instant; ramps 0..1.
struct CardFrame {
    float fieldIn = 0.0f;
    float slam = 1.0f;
    float splat = 0.0f;
    float credit = 0.0f;
    float fadeOut = 0.0f;
    bool complete = false;
};
float duration();
float musicStartTime();
const char* creditLine();
CardFrame frameAt(float t);
int toneStep(float t);
// The letters' height when the text is drawn to the target width.
float wordmarkCapHeight(const std::string& text, float targetWidth);
void wordmark(HudRenderer& hud, const std::string& text, float cx, float cy, float targetWidth,
              const glm::vec4& colour);
void card(HudRenderer& hud, float t, const std::string& title);
// The pixel width of the text set in the wordmark font (at least 1).
int wordmarkLayoutWidth(const std::string& text);
} // namespace herocard

namespace portalverse {
float bootDuration();
int toneStep(float t);
void boot(HudRenderer& hud, float t);
} // namespace portalverse

namespace orbital {
float bootDuration();
int toneStep(float t);
void boot(HudRenderer& hud, float t);
void swirl(HudRenderer& hud, float cx, float cy, float size, float progress, const glm::vec4& colour, float alpha);
void setTracks(const std::vector<std::string>& numberedTitles);
// The track chosen in the music panel, an index into its track list; -1 stop.
int pickedTrack();
// Whether a panel of the main menu is open (Escape then belongs to it).
bool panelOpen();
// The open panel: 0 the icons, 1 PLAY, 2 MUSIC, 3 SETTINGS, 4 EXTRAS.
int openPanel();
int mainMenu(UIContext& ui, HudRenderer& hud, bool hasSave, float now, int stepA, int stepB, bool confirm,
             float entered, bool back);
int pauseMenu(UIContext& ui, HudRenderer& hud, int role, float now, int step, bool confirm, float opened);
// A pause menu that opens starts on its first row.
void resetPauseMenu();
// Every menu of the theme as the process started with it (for tests).
void resetMenus();
} // namespace orbital

namespace cubeboot {
// The cube projected once: corners rotated and on screen, per face its facing and depth.
struct CubeFrame {
    std::array<glm::vec3, 8> rotated{};
    std::array<glm::vec2, 8> screen{};
    std::array<float, 6> facing{};
    std::array<float, 6> depth{};
};
float bootDuration();
int toneStep(float t);
void boot(HudRenderer& hud, float t, bool reducedMotion);
CubeFrame projectCube(glm::vec2 centre, float size, float yaw, float pitch);
// How many edges edge progress p starts (the last may be partly grown).
int cubeEdgesStarted(float progress);
// -1 the cube home, 0..4 the open list screen.
int openScreen();
int mainMenu(UIContext& ui, HudRenderer& hud, bool hasSave, float time, int stepH, int stepV, bool accept,
             float entered, bool back);
int pauseMenu(UIContext& ui, HudRenderer& hud, int role, float time, int step, bool accept, float opened);
// A pause menu that opens starts on its first row.
void resetPauseMenu();
// Every menu of the theme as the process started with it (for tests).
void resetMenus();
} // namespace cubeboot

namespace corvanel {
float bootDuration();
int toneStep(float t);
const char* splashText();
void boot(HudRenderer& hud, float t);
int mainMenu(UIContext& ui, HudRenderer& hud, bool hasSave, float time, int stepH, int stepV, bool accept,
             float entered);
int pauseMenu(UIContext& ui, HudRenderer& hud, int role, float time, int step, bool accept, float opened);
// A pause menu that opens starts on its first row.
void resetPauseMenu();
// Every menu of the theme as the process started with it (for tests).
void resetMenus();
} // namespace corvanel

namespace whitespace {
// Borrowed pictures (either may be missing); the owner keeps them alive.
struct Art {
    const Texture* title = nullptr;
    const Texture* logo = nullptr;
};
void setArt(const Art& art);
bool windowOpen();
// The open window: 0 none, 1 NEW GAME, 2 OPTIONS, 3 extras.
int openWindow();
float bootDuration();
int bootLineCount();
const char* bootLine(int i);
int toneStep(float t);
void boot(HudRenderer& hud, float t);
int mainMenu(UIContext& ui, HudRenderer& hud, bool hasSave, float time, int stepH, int stepV, bool accept,
             bool back, float entered);
int pauseMenu(UIContext& ui, HudRenderer& hud, int role, float time, int step, bool accept, float opened);
// A pause menu that opens starts on its first row.
void resetPauseMenu();
// Every menu of the theme as the process started with it (for tests).
void resetMenus();
} // namespace whitespace

} // namespace tevak2
