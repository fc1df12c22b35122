#pragma once

// What each pass prepares for the world render and the audio right after the
// frame head: the sky graded for the dimension and its events, the music theme
// (boss, storm or biome) and the score's ambience. Main thread only.

#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

struct Entity;
struct Session;
struct SkyParams;

// A tornado as the sky reads it; phase 0 is idle, 1 the watch.
struct TornadoView {
    int phase = 0;
    int category = 0; // 0..5
    int kind = 0;
    float intensity = 0.0f; // 0..1
    bool dark = false;
};

// The Ark boss fight as the sky reads it: health below 0 when no fight runs.
struct ArkSky {
    float health = -1.0f;
    bool enraged = false;
    float defeatTimer = 0.0f;
};

struct SkyGrade {
    DimId dim = DimId::Overworld;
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
};

// Steps 3 to 13 of the grading that have their inputs here; true when the eye
// is in a fluid (the camera is submerged).
bool gradeSky(SkyParams& sky, const SkyGrade& in);
// Jade smog strength for the pollution points of a chunk.
float smogStrength(int points);

// Kept across passes.
struct MusicThemeState {
    int theme = 0; // 0 none, 1..4 boss themes, 5 storm
    bool changeRequest = false;
    uint8_t lastBiome = 255;
    bool inPoop = false;
    bool blankRoom = false;
    float blankFade = 0.0f;
    float blankDwell = 0.0f;
    int fractalTrack = -1;
    bool submerged = false;
};

// The boss theme for the living entities near the player, given the theme playing.
int bossTheme(const std::vector<Entity>& entities, const glm::vec3& player, int playing);
// Theme 5 in Revav Ari past 0.35 of storm, kept until it falls to 0.05.
int stormTheme(float storm, int playing);
// The Blank Room fade one pass on: toward 1 inside, 0 outside; a capture jumps.
float blankRoomFade(float fade, bool inside, float dt, bool capture);

// The frame's sky for the world pass, graded.
void gradeFrameSky(Session& s, SkyParams& sky);
// The music theme and the score ambience of the pass.
void musicThemeStep(Session& s);

} // namespace tevak2
