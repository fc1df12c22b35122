#pragma once

// The menus the frame loop draws over the world and what their answers do: the
// death screens, the Jade notice and the pause menu, the travel screen of a
// client waiting for its host, and the transition veil of the menu screens.
// Main thread only.

#include <cstdint>
#include <string>

namespace tevak2 {

class HudRenderer;
struct Input;
struct ScreenRefs;
struct Settings;
struct SkinBanner;

// The frame's menu navigation: -1 up, +1 down, else 0; and the select press.
int menuStep(const Input& in);
bool menuSelect(const Input& in);
// 0 alone, 1 hosting, 2 joined.
int networkRole(const ScreenRefs& s);

// One frame of the death screen (the Sol screens in the Sol modes) and its
// answer, carried out after the drawing pass has ended.
int drawDeathState(ScreenRefs& s, float since);
void deathAnswer(ScreenRefs& s, int answer);

// One frame of the pause state: the Jade notice while flagged, else the pause
// menu; back is the Escape that resumes when nothing else was chosen.
struct PauseAnswer {
    int code = 0;
    bool jadeNotice = false; // the code answers the Jade notice
};
PauseAnswer drawPauseState(ScreenRefs& s, float since, bool back);
void applyPauseAnswer(ScreenRefs& s, const PauseAnswer& answer);
// Carries out an answer of the pause menu.
// HOST ONLINE and HOST DIRECT IP open the world only on a second press while the
// question that says what they open stands.
void pauseAnswer(ScreenRefs& s, int answer);
std::string hostingQuestion(const Settings& settings, int action);
// The common pause menu opens on RESUME; a themed shell's keeps the row it was
// left on for the whole process.
void openPauseOnFirstRow(ScreenRefs& s);
// Settings that open start on the first row of their page, so that keys meant
// for one setting never change the one focused last time.
void openSettingsOnFirstRow(ScreenRefs& s);
// The loading screen of a pending multiplayer travel, or giving it up.
void pendingTravel(ScreenRefs& s);
// The travel screen's wait: a trip the host left unanswered too long, or one of
// a game no longer joined, ends with a line to the player. True while the
// screen stays up.
bool awaitTravelAnswer(ScreenRefs& s);
// The veil in every menu state but the title, play and loading.
bool takesMenuTransition(int32_t state);
// The skin screens' message at the top centre until it expires.
void drawSkinBanner(HudRenderer& hud, const SkinBanner& banner, double now);
// Last over every screen: the transition veil, then the skin banner.
void drawScreenTop(ScreenRefs& s);

// Leaves play for the main menu: the network session ends, the world is saved
// (before or after the disconnect), the world list is refreshed, the menus take the cursor.
void leaveToMainMenu(ScreenRefs& s, bool saveBeforeDisconnect);
// A joined session that failed while played: its copy of the host's world is
// left as a quit would leave it, and the player is back at the online page with
// the reason and the join it came by, to join again.
void leaveLostSession(ScreenRefs& s);

} // namespace tevak2
