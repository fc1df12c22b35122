#pragma once

// What each pass prepares for the world render and the audio right after the
// frame head: the sky graded for the dimension and its events, the music theme
// (boss, storm or biome) and the score's ambience. Main thread only.

#include "world/dynamics/Cataclysm.h"
#include "world/DimId.h"
#include "world/dynamics/Tornado.h"
#include "session/state/DisasterView.h"
#include "session/state/MusicTheme.h"
#include "session/state/StoryState.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

struct Entity;
struct SkyParams;
struct ViewRefs;

// What the disaster step reads from the dimension's systems or the host.
struct DisasterSource {
    DimId dim = DimId::Overworld;
    bool client = false;
    bool fresh = false;                        // a client's host records are recent
    const TornadoState* tornado = nullptr;     // the single tornado; idle without
    const std::vector<TornadoState>* list = nullptr; // the cataclysm system's or the host's
    const HurricaneState* hurricane = nullptr;
    const TsunamiState* tsunami = nullptr;
    const EarthquakeState* earthquake = nullptr;
    float stormThreat = 0.0f;                  // the cataclysm system's, of the previous pass
};
void buildDisasterView(DisasterView& view, const DisasterSource& src);

// A tornado as the sky reads it; phase 0 is idle, 1 the watch.
struct TornadoView {
    int phase = 0;
    int category = 0; // 0..5
    int kind = 0;
    float intensity = 0.0f; // 0..1
    bool dark = false;
};

// A pocket world's sky: its genome's glow and clouds, and the pass's pulse.
struct PocketSky {
    bool genome = false; // the pocket's generator has a genome
    int glowMode = 1; // 0 none, 2 steady, else pulsing
    int kind = 0;
    float cloud = 0.0f;
    float pulse = 0.0f; // 0..1
};

struct SkyGrade {
    DimId dim = DimId::Overworld;
    PocketSky pocket;     // read in a pocket world
    int dungeonElement = -1; // the dungeon room's element under the player, negative none
    glm::vec3 dungeonSky{0.0f}; // that element's sky colour
    float storm = 0.0f;   // Revav Ari's storm value
    float flicker = 0.0f; // the player's screen flicker
    int pollution = 0;    // Jade pollution points in the player's chunk
    TornadoView tornado;
    ArkSky ark;
    glm::vec3 tripWash{0.0f};
    float tripStrength = 0.0f;
    bool fancySky = false;
    bool clouds = true;
    float blankFade = 0.0f;
    int eyeBlock = 0; // the block at the eye
    bool clientStormShown = false; // a client shows a disaster: the storm value counts as 1
};

// The grading after the base sky; true when the eye is in a fluid (the camera
// is submerged). The frame's storm scalar goes to *storm when given.
bool gradeSky(SkyParams& sky, const SkyGrade& in, float* storm = nullptr);
// The sky view of a tornado: the variant's dark flag read from its kind.
TornadoView tornadoView(const TornadoState& t);
// The pocket's glow pulse at clock time t for the pocket world's seed.
float pocketPulse(double t, uint32_t seed);
// Jade smog strength for the pollution points of a chunk.
float smogStrength(int points);

// The boss theme for the living entities near the player, given the theme playing.
int bossTheme(const std::vector<Entity>& entities, const glm::vec3& player, int playing);
// Theme 5 in Revav Ari past 0.35 of storm, kept until it falls to 0.05.
int stormTheme(float storm, int playing);
// The score's danger ambience: full in the Ark fight, 0.6 while the player is in danger.
float scoreDanger(bool arkFight, float playerDanger);
// The Blank Room fade one pass on: toward 1 inside, 0 outside; a capture jumps.
float blankRoomFade(float fade, bool inside, float dt, bool capture);

// The disasters of the pass from the active dimension or the host.
void disasterStep(ViewRefs& s);
// The frame's sky for the world pass, graded.
void gradeFrameSky(ViewRefs& s, SkyParams& sky);
// The music theme and the score ambience of the pass.
void musicThemeStep(ViewRefs& s);

} // namespace tevak2
