#pragma once

// The story step the frame loop runs each pass before the menus: the Ark boss
// fight's presentation (intro camera, phase banners, defeat countdown) and the
// developer and utility keys. Main thread only.

#include "block/EntityType.h"
#include "session/state/StoryState.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace tevak2 {

struct Entity;
struct StoryRefs;

// 1 above two thirds of health, 2 above one third, else 3.
int32_t bossPhase(float healthFraction);
// The banner of a phase: empty for phase 1.
const char* phaseBanner(EntityType boss, int32_t phase);

// The boss as one pass sees it.
struct BossSighting {
    EntityType type = EntityType::Zuvovoz;
    glm::vec3 pos{0.0f};
    float height = 1.0f;
    float health = 1.0f;
    float maxHealth = 1.0f;
    bool enraged = false;
};

// What one pass of the fight asks of the session.
struct FightOutcome {
    bool fightChanged = false; // the music is chosen again
    bool introCamera = false;  // the camera orbits the boss this pass
    glm::vec3 eye{0.0f};
    glm::vec3 target{0.0f};
};

// One pass of the fight's presentation; boss null when no fight is on.
FightOutcome arkFightStep(StoryState& st, const BossSighting* boss, bool capture, double dt, bool skipIntro);
// Leaving the Ark (or its dimension gone): the fight ends.
bool leaveArkFight(StoryState& st);
// The banner and defeat countdowns fall, not below 0.
void storyTimers(StoryState& st, double dt);

// A running story scene ends when the player moves: a movement bind held or the
// left stick past 0.2. The mouse moves no one; the scene has its own camera.
bool storySceneCancelled(bool movementHeld, glm::vec2 leftStick);

// The intro camera for a boss at a time left of the intro.
void introCamera(const glm::vec3& boss, float height, double timer, glm::vec3& eye, glm::vec3& target);

// F1's cycle.
inline int32_t nextDebugMode(int32_t mode)
{
    return (mode + 1) % 3;
}

// The story town (Playing only) and the fractal journey's.
void storyTownStep(StoryRefs& s);
void fractalJourneyStep(StoryRefs& s);
// The journey's note and instrument tones.
float journeyNoteHz(int32_t index);
float journeyInstrumentHz(uint32_t counter);

// The pass's story step and developer keys.
void storyStep(StoryRefs& s);
// The boss intro holds the player: no world input, no simulation offline.
bool bossIntroRunning(const StoryState& story);

} // namespace tevak2
