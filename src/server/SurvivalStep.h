#pragma once

// The local player's survival rules of the world step, as functions over the
// player and the few facts of the world around them: breath and drowning,
// burning, radiation, the dungeon's poisoned air, the timed effects and curses
// with their own clocks, and the heavy-hit ragdoll. Main thread only.

#include "game/progression/CurseSoak.h"

#include <glm/vec3.hpp>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tevak2 {

class Inventory;
struct LevelData;
struct Player;
enum class DimId : uint8_t;

// What the player's body keeps between frames in the world.
struct PlayerSurvivalClocks {
    float drowning = 0.0f; // seconds without air since the last drowning hurt
    float burnTick = 0.0f; // the share of a burn tick carried between frames
    double lastDungeonAirWarning = -1e9;
    double lastSecondAirWarning = -1e9;
    double lastStarvingWarning = -1e9; // forgotten once the player has eaten
    CurseSoak curseSoak; // standing in blood towards the rabbit curse
};

// The screen-wide timers the effects drive; they outlive the frame.
struct EffectClocks {
    float hurtFlash = 0.0f;
    float thunderFlash = 0.0f;
    float thunderInterval = 2.0f; // seconds to the next strike of the thunder curse
    float screenFlicker = 0.0f;
};

// What the effects read from the world and where they speak.
struct EffectEnv {
    int skyAtEye = 0; // sky light at the eye, 0..15
    bool healingBlocked = false;
    std::mt19937* random = nullptr; // the thunder curse's intervals; 2 s each when null
    std::function<void(const std::string&)> say; // chat lines
};

// Breath at the eye for one step: refills at 5 a second unless a liquid that
// takes air covers the eye of a survival-like player; with none left, every
// whole second of drowning hurts 2. True when it hurt this step.
bool tickAir(Player& p, bool airTaken, float dt, float& drowning);

// Effects count down and act on their own clocks (cancer, poison, maze poison,
// regeneration, the shiny, ice, fire, thunder and rabbit curses); those that ran
// out are removed, and the moon and sun curses' blends ease towards their state.
void tickEffects(Player& p, float dt, EffectClocks& clocks, const EffectEnv& env);
// As above with a dark eye and no chat; hurtFlash is raised by the cancer's hurt.
void tickEffects(Player& p, float dt, float& hurtFlash);

// The cells around the body that set a player alight, and what puts fire out.
struct BurnEnv {
    bool fireAtBody = false; // fire at the feet or head
    bool lavaAtBody = false;
    bool sunChestplate = false; // the chestplate that keeps fire off
    bool inWater = false;       // feet or head in a liquid other than lava
    bool inRain = false;        // storm above 0.4 under the open sky
};
// Fire raises the burning time to 4 s, lava to 8 s, the chestplate clears it;
// then the burn runs. The number of 2-point burns a survival-like player took.
int burnStep(Player& p, const BurnEnv& env, float dt, float& burnTick);

// Radiation from a carried uranium rod, and the dungeon's poisoned air above the
// maze walls (its warning at most every 10 s, on the clock of now).
void radiationStep(Player& p, const Inventory& inventory);
void dungeonAirStep(Player& p, double now, double& lastWarning, const std::function<void(const std::string&)>& say);

// Hunger at 0 that still takes health is told, then again every 30 s while it
// does; eating ends the spell, so the next one is told at once.
void starvingStep(const Player& p, double now, double& lastWarning, const std::function<void(const std::string&)>& say);

// The Second's air poisons a survival-like player outside a shelter bubble
// without the space helmet (its warning at most every 10 s).
void secondAirStep(Player& p, const Inventory& inventory, bool sheltered, double now, double& lastWarning,
                   const std::function<void(const std::string&)>& say);
// When the blood has soaked in (fires): the rabbit curse for good, a hurt flash
// and its line. True when it took hold.
bool rabbitCurseStep(Player& p, bool fires, float& hurtFlash, const std::function<void(const std::string&)>& say);

// Where the player died, kept in the level data.
void recordDeath(LevelData& level, DimId dim, const glm::vec3& pos);

// A heavy hit: health fell by 6 or more this frame while alive, with player
// physics on. Whether the ragdoll should be tried.
bool heavyImpact(const Player& p, float healthBeforeFrame, int physicsMode);

// What a death costs. In the Sol modes a life (lives below 1 count as 1), and
// the world is forfeit with the last; elsewhere everything carried when the void
// took the player outside the dungeon and the test chambers, unless the world
// keeps items. The chat lines to add, in order.
struct DeathOutcome {
    bool solLifeLost = false;
    bool forfeit = false;
    bool inventoryLost = false;
    std::vector<std::string> lines;
};
DeathOutcome settleDeath(Player& p, Inventory& inventory, DimId dim, bool fellOut, bool keepItemsOnDeath);

// The footstep interval and the swim stroke's interval and volume at a speed.
float stepInterval(bool sprinting);
float swimInterval(float speed);
float swimVolume(float speed);

} // namespace tevak2
