#pragma once

// The tech scanner's tick: five times a second the machinery around the player
// is scanned, with outlines of oil under derricks, under a derrick about to be
// placed and around aimed oil; in Jade the same tick drives the five-stage
// factory tutorial and marks the nearest oil field. Main thread only.

#include "game/JadeTutorial.h"
#include "main/DimensionTable.h"
#include "world/TechScan.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

class Chat;
class Inventory;
struct LevelData;
struct Player;
struct Session;

struct TechScannerState {
    double lastScan = -1e9;
    bool aimingAtTech = false;
    TechScanState scan;                  // nodes; firstCells the oil, secondCells the shafts
    JadeTutorial::Signals signals;
    double stageStart = 0.0;
    bool oilFieldValid = false;
    glm::ivec3 oilField{0};
    bool outlinesPinned = false; // the "/tech on" switch
};

struct TechScannerRefs {
    TechScannerRefs(DimensionTable& t, Player& p, Inventory& i, LevelData& l, Chat& c, TechScannerState& s)
        : dims(t), player(p), inventory(i), level(l), chat(c), state(s)
    {
    }

    DimensionTable& dims;
    Player& player;
    Inventory& inventory;
    LevelData& level;
    Chat& chat;
    TechScannerState& state;
    bool stageFixed = false; // started with a tutorial stage: the stage never changes here
    std::function<void(float volume)> stageSound;
};

// The scan's no-target value.
inline constexpr int32_t kNoTechTarget = INT32_MIN;

void tickTechScanner(TechScannerRefs& r, double now);
void tickTechScanner(Session& s, double now);

} // namespace tevak2
