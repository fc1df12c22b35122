#pragma once

// The tech scanner's tick: five times a second the machinery around the player
// is scanned, with outlines of oil under derricks, under a derrick about to be
// placed and around aimed oil; in Jade the same tick drives the five-stage
// factory tutorial and marks the nearest oil field. Main thread only.

#include "game/progression/JadeTutorial.h"
#include "server/DimensionTable.h"
#include "world/machines/TechScan.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace tevak2 {

class Inventory;
struct LevelData;
struct Player;
struct WorldEvents;

struct TechScannerState {
    double lastScan = -1e9;
    bool aimingAtTech = false;
    TechScanState scan;                  // nodes; firstCells the oil, secondCells the shafts
    JadeTutorial::Signals signals;
    double stageStart = 0.0;
    bool oilFieldValid = false;
    glm::ivec3 oilField{0};
    bool outlinesPinned = false; // "/tech on": machine outlines stay on
};

struct TechScannerRefs {
    TechScannerRefs(DimensionTable& t, Player& p, Inventory& i, LevelData& l, WorldEvents& e, TechScannerState& s)
        : dims(t), player(p), inventory(i), level(l), events(e), state(s)
    {
    }

    DimensionTable& dims;
    Player& player;
    Inventory& inventory;
    LevelData& level;
    WorldEvents& events; // the tutorial's stage sounds and lines
    TechScannerState& state;
    bool stageFixed = false; // started with a tutorial stage: the stage never changes here
};

// The scan's no-target value.
inline constexpr int32_t kNoTechTarget = INT32_MIN;

void tickTechScanner(TechScannerRefs& r, double now);

// The "/tech" command's switches and read-out: "on" and "off" pin the outlines,
// "again" (or "restart") starts the tutorial over, anything else scans at once
// (a tutorial step in Jade) and reports the grid's counts. The reply lines.
// The tech read-out's grid line: the generators, the machines, those running,
// those without a cable, those without power, and the cable cells of runs that
// reach no source (a run on a cold generator is not live, but not dead either).
std::string techGridLine(const TechScanState& scan);
std::vector<std::string> techReadout(TechScannerRefs& r, const std::string& arg, double now);

} // namespace tevak2
