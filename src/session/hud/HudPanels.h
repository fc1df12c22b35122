#pragma once

// The small panels of the HUD frame over the world, in their fixed order: the
// hotbar's motion, prompts, meters, compass lines, overlays, vehicle and weapon
// read-outs and the guidance group. Each shows only while its condition holds.
// Main thread only.

#include "game/progression/WinterQuest.h"
#include "session/state/HudState.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class Inventory;
struct CompassMarker;
struct HudRefs;
struct LevelData;
struct ScreenInputState;
struct SwordCharge;
enum class GameMode : int32_t;
enum class BlockId : uint16_t;

// Draws a panel's text and records it when a list is set.
void hudSay(HudRefs& s, int32_t panel, float x, float y, float scale, const glm::vec4& colour,
            const std::string& text);
// Records a drawn element that has no text of its own (a bar, a marker).
void hudMark(HudRefs& s, int32_t panel, float x, float y, const std::string& what);

// Texts the panels build

// Where a blow from source lies on the screen for a player at pos looking along
// yawDeg: a unit vector, x to the right and y down (straight ahead is up), or zero
// when the source stands on the player.
glm::vec2 hitMarkerDirection(const glm::vec3& pos, float yawDeg, const glm::vec3& source);

// "PEEKING THROUGH PORTAL  |  Release Sneak to lean back", or the sneak key + "  Hold Sneak to peek through portal".
std::string portalPeekHint(bool peeking, const std::string& sneakKey);
// The sword meter's fill 0..1 and tone (2 bright, 1 pale, 0 grey), or a negative fill when hidden;
// comboTimer is the cooldown a rush left before the next charge.
float swordMeterFill(const SwordCharge& sword, float comboTimer, int& tone);
// "TIME FROZEN", "TIME 0.5x", "TIME 4x  +YOU"; empty at speed 1.
std::string timeBadgeText(float speed, bool playerToo);
glm::vec4 timeBadgeColour(float speed);
// "%-24s  %5d %4d %5d   (%d blocks)".
std::string oreVeinLine(const std::string& name, int x, int y, int z, int distance);
// "BLJ  " + the speed truncated + " B/S".
std::string speedBannerText(float speed);
// "D", "R" or "N" by the speed in blocks per second.
const char* gearLetter(float speed);
// The gear, three blanks and round(|speed| x 3.6) + " KM/H".
std::string speedReadout(float speed);
// "LAUNCH 40%", "DRIFT BOOST", "DRIFT 30" or "NITRO / REGEN".
std::string carBoostLabel(float launchCharge, bool driftBoost, bool drifting, float drift);
// "2 / 14  DRILL 1+3  READY".
std::string shotgunLine(int loaded, int carried, int drillLoaded, int drillCarried, bool pumping, bool reloading);
// The heist choices for a target.
std::string heistChoiceLine(int target);
// "  INFINITE", " 23 SPRAYS" or " 9 SHOTS" after the mode's name.
std::string liquidAmmoText(int mode, bool creative, int loaded, int carried);
// "GAMEMODE  " + the mode's name (modes below 10), else empty.
std::string gameModeLabel(GameMode mode);
// "CURRENT: " + the direction + "   SHIFT TO TURN".
std::string currentLine(const std::string& direction);
// The get-up share 0..1 after holding the jump key that long.
float ragdollGetUpShare(float heldSeconds);
// "POBBLETON SPEEDRUN  %02d:%02d".
std::string speedrunLine(double seconds);
// "TUTORIAL  3 / 5  -  TITLE".
std::string tutorialHeader(int stage, const std::string& title);
// "RMB: USE HOUSE", with "  /  PROJECT ..." for a locked building.
std::string buildingPrompt(const std::string& name, bool locked, const std::string& project);
// "RMB: TALK TO NAME  /  PROFESSION".
std::string villagerPrompt(const std::string& name, const std::string& profession);
// "CHAMBER 03   /   2 OF 24 CLEARED".
std::string chamberHeader(int chamber, int cleared);
// "Gate closes in 2.5 s" or "Gate closed. Step on the switch to try again.".
std::string chamberGateLine(float secondsLeft);
// "ASTEROID IMPACT IN 3.5 SECONDS", or "ASTEROID IMPACT" at impact.
std::string asteroidLine(float secondsLeft);
// The trail card's alpha t seconds after it appeared; 0 outside its 9 s.
float trailCardAlpha(float t);
// Whether the trail card starts: in the overworld of a journal world other than
// the tutorial's, while the world has been played for less than a moment (the
// first time the game runs there; a world played before has its time saved).
bool trailCardDue(bool overworld, bool journal, bool tutorial, float playTime);
// The compass bar's markers in a dimension: "Home" at the campfire spawn, "Last death".
std::vector<CompassMarker> worldMarkers(const LevelData& level, int32_t dim);
// The locator's title "THE SIXFOLD TRAIL  /  QUEST  /  SHARDS n OF 6".
std::string journalTrailTitle(const std::string& quest, int shards);

// "CAST POWER - RELEASE RMB" (1), "BOBBER OUT..." (2), "FISH ON!..." (3), "RMB TO CAST AGAIN" (4); else empty.
std::string fishingLine(int phase);
// The car's model, camera and radio station joined by "   |   ".
std::string carInfoLine(const std::string& model, const std::string& camera, const std::string& station);
// "EVCO DEALERSHIP - SECURITY NOTICE: " + the target's noun.
std::string heistNoticeTitle(const std::string& noun);
// The heist choices as a gamepad shows them: pay, steal, back away for a car; take, back away otherwise.
std::vector<std::string> heistPadChoices(int target);
// The gate's prompt lines for the block under the aim; empty off the gate.
std::vector<std::string> arkGatePrompt(BlockId block, bool unlocked, bool overworld, const std::string& target);
// The Ark altar's lines by the encounter: the offering already paid, the fight on, or won.
std::vector<std::string> arkAltarPrompt(uint8_t encounter);
// True on the pass the sewer campaign is first seen started after being seen
// not started; a world loaded with it already started shows no card.
bool campaignJustStarted(int8_t& seen, bool started);
// The field-note card's title for a creature kind.
std::string threatCardName(int type);
// The winter quest's step title and text for stages 1 to 4.
struct WinterStep {
    const char* title;
    const char* text;
};
WinterStep winterQuestStep(WinterQuest::Stage stage);
// The compass bar shows while a compass is equipped or held, unless a trade or
// cat-creator screen is open or a mini-game runs.
bool compassBarShown(const Inventory& inv, const ScreenInputState& screens);
// "Next: " + the tracked quest's title, the journal's marker on the compass bar.
std::string journalMarkerName(const std::string& title);
// "CHAMBER %02d CLEARED".
std::string chamberClearedTitle(int chamber);
// A two-switch chamber's own step line: the second cube to fetch, to seat, or
// both switches powered; empty for other chambers or before the first switch.
std::string chamberStepLine(size_t droppers, uint32_t pressedButtons, bool carrying);
// The cleared card's second line: the next chamber's title when it has one.
std::string chamberClearedLine(const char* nextTitle);

// "S", "N", then "E" or "W" for offsets beyond 2 blocks (z grows south); "HERE" when both are within.
std::string deathDirection(float dx, float dz);
// "LAST DEATH %s  D %d  XYZ %d %d %d" from the player's and the death's positions.
std::string lastDeathLine(const glm::vec3& player, const glm::vec3& death);
// The held item's display name: underscores shown as blanks, upper case.
std::string heldItemLabel(const char* name);
// The overlay colour and the liquid's own picture (a block-atlas tile; the
// item atlas is laid out by item id) while the eye is in that block.
struct LiquidOverlay {
    float r, g, b, a;
    int tile;
};
LiquidOverlay liquidOverlayFor(int block);
// The block-atlas tile of the flames along the bottom while burning.
inline constexpr int kBurningFlameTile = 505;

// Before the core HUD: the hotbar's eased selection.
void prepareHud(HudRefs& s);
// Panel 2, before the core HUD.
void drawPortalPeekHint(HudRefs& s);
// After the core HUD, in their order (panels 4 to 27, then the guidance group).
void drawHudPanels(HudRefs& s);
// The guidance group: panels 28 to 42 in their order.
void drawGuidancePanels(HudRefs& s);
// The bottom edge of the tutorial's card at the top left; 0 while it is not drawn.
float tutorialCardBottom(HudRefs& s);
// Panels of their own files, called in the order above.
void drawOreGadgetPanel(HudRefs& s);
void drawFishingPanel(HudRefs& s);
void drawCarPanel(HudRefs& s);
void drawHeistNotice(HudRefs& s);
void drawArkGatePrompts(HudRefs& s);
void drawStoryOverlay(HudRefs& s);
void drawThreatGuide(HudRefs& s);
void drawChamberLines(HudRefs& s);
void drawQuestLocators(HudRefs& s);
void drawTrailAndWorldGuides(HudRefs& s);
// The sewer campaign's marker in the Scatling sea, looked up again when its
// stage changes and at most every 1.5 s; hidden elsewhere.
void scatlingCampaignStep(HudRefs& s, double now);

// The Sol speed banner's text and expiry, as the speed-banner hook sets them.
void showSpeedBanner(HudPanelState& st, float speed, double now);

} // namespace tevak2
