#pragma once

// The screens, maps, bars and rows the frame loop draws over the world after
// the HUD: the inventory screen, the minimap, the instrument keyboard, the boss
// bar and the active effects. Each screen owns its state; this file fixes the
// order and builds what main shows for them. Main thread only.

#include "block/EntityType.h"
#include "game/portalguns/JorvSample.h"
#include "session/state/HudState.h"
#include "session/state/StoryState.h"
#include "ui/JorvTuningWheel.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <string>
#include <vector>

namespace tevak2 {

class CataclysmSystem;
class Dimension;
struct DisasterView;
struct Entity;
struct ScreenRefs;

// Minimap

inline constexpr int kMinimapCells = 31;
using MinimapCells = std::array<glm::vec4, kMinimapCells * kMinimapCells>;
// Every cell's colour, row by row: the top block of each sampled column in its
// biome, or the dark unloaded colour where its chunk is not loaded.
void minimapCellColours(const Dimension& d, int blockX, int blockZ, MinimapCells& out);
// The world column the cell in column j and row i shows (-z is up).
glm::ivec2 minimapColumn(int blockX, int blockZ, int row, int column);
// The marker's border over a cell of that colour: black over bright ground, else white.
glm::vec4 minimapMarkerBorder(const glm::vec4& cell);
// The facing mark's top-left corner for a horizontal camera front (x, z).
glm::vec2 minimapFacingMark(glm::vec2 front);

// Boss bar

struct BossBar {
    std::string title;
    float health = 0.0f; // of the boss, or the whole raid
    float maxHealth = 1.0f;
    bool finalBoss = false; // marks at one and two thirds, colour by health
    // Zorvek's gang anywhere in the dimension: its strength under the boss's bar.
    float gangHealth = 0.0f;
    float gangMaxHealth = 0.0f; // 0: no gang, no second bar
    bool gangShield = false;    // the boss takes no hits while its gang stands
};
// The boss within 80 blocks nearest to the player among the kinds that get a
// bar; the Homeroom raiders near the player share one bar. Nothing: empty title.
// A shielded Vantosh's title names its minions.
BossBar nearestBossBar(const std::vector<Entity>& entities, const glm::vec3& player);

// Phase banner

// The Ark fight's phase banner's alpha with that much of its time left: fades
// in and out over 0.35 s; 0 once the time is up.
float phaseBannerAlpha(double timeLeft);

// Active effects

// "NAME +2 DMG  12s", or for the rabbit curse "RABBIT CURSE -4 HEARTS  ".
std::string effectRowText(uint8_t type, int32_t amplifier, float timeLeft, float heartsLost);

// Storm notices

// What the storm banner and the tornado frame read of the active dimension.
struct StormView {
    float threat = 0.0f;                      // of the cataclysm system
    bool hurricane = false, tsunami = false;  // running disasters
    float countdowns[3] = {-1.0f, -1.0f, -1.0f}; // hurricane, tsunami, funnel cloud; negative: none due
};
// The banner's view of the pass's disasters; the threat and the countdowns are
// those of the cataclysm system this game runs (a joined game runs none, and the
// host sends no countdowns: its threat is whether it shows a storm).
StormView stormViewOf(const DisasterView& view, const CataclysmSystem* running);
// The banner's line, or empty when it shows nothing (no threat, or no disaster running or due).
std::string stormBannerLine(const StormView& v);
// "EF3 CONE TORNADO WATCH" (alert 1) or "... TORNADO WARNING" (alert 2).
std::string tornadoTitle(int category, const char* kindName, int alert);
// "DEVELOPING", "MATURE" or "ROPING OUT".
const char* tornadoPhaseWord(int stage);
// "EXPOSED  |  MATURE  |  120 BLOCKS  |  30 SEC"; the countdown never below 0.
std::string tornadoDetailLine(bool exposed, int stage, float distance, float countdown);

// Toast and credits

// The achievement toast's alpha with that much of its time left (1 throughout in a capture).
float achievementToastAlpha(float timeLeft, bool capture);
// The credits page's font line.
std::string creditsFontLine(const std::string& fontName);

// Pocket-gun tuning wheel

// What the wheel says of its hovered entry: an inventory block is described as
// the sample it would make, plus " (FROM INVENTORY)"; nothing hovered: empty.
std::string jorvWheelHoverText(const std::vector<JorvTuningWheel::Entry>& entries, int hovered,
                               const std::vector<JorvSample>& samples);

// Final-boss cards

struct FinalBossCard {
    std::string title;    // empty: no card
    std::string subtitle;
    float alpha = 0.0f;
    bool skipHint = false; // "CLICK TO SKIP" during an entrance
};
// The entrance card while the intro runs, or Zuvovoz's defeat card while the
// defeat countdown runs, each faded in and out.
FinalBossCard finalBossCard(const StoryState& ark);

// Everything of this file in drawing order, over the world while playing,
// paused or dead (the pointer's screens only while playing).
void drawScreensOverWorld(ScreenRefs& s);

} // namespace tevak2
