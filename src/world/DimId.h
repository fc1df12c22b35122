#pragma once

// The fifteen dimensions of one world and what each one is: its save folder, the
// tag that makes its seed, the generator it runs, the gravity its fluids fall
// with and the optional systems its Dimension owns.

#include "world/gen/GenMode.h"

#include <cstdint>
#include <string>

namespace tevak2 {

enum class DimId : uint8_t {
    Overworld = 0,
    Inferno = 1,
    Second = 2,
    RevavAri = 3,
    Jade = 4,
    Weed = 5,
    Skyblock = 6,
    NoahsArk = 7,
    Fractal = 8,
    Poop = 9,
    Dungeon = 10,
    Latte = 11,
    Zodazed = 12,
    JorvPocket = 13,
    Crucible = 14,
};

constexpr int kDimCount = 15;

// Optional systems of a dimension, beyond those every dimension owns.
enum DimSystems : uint8_t {
    DimRiverCurrents = 1, // the fluid's current sampler follows the rivers
    DimCataclysm = 2,
    DimAsteroids = 4,
    DimScatling = 8,
};

struct DimInfo {
    DimId id;
    const char* folder;  // below the world folder; empty: the world folder itself
    uint32_t seedTag;    // XORed into the world seed; 0: the world seed itself
    bool callerMode;     // runs the generator the caller names (the world's own)
    GenMode mode;        // otherwise this one
    float fluidGravity;  // a Jorv pocket's genome overrides it
    uint8_t systems;     // DimSystems bits
    bool persistent;     // false: never saved, whatever the session's save flag
};

// The row of an id; any value above 14 reads as a plain dimension: the world's
// folder and seed, the caller's generator, gravity 30, no optional systems.
const DimInfo& dimInfo(DimId id);

// The dimension seed: the world seed XOR the id's tag.
uint32_t dimSeed(uint32_t worldSeed, DimId id);
// The dimension folder: the world folder followed by the id's sub-folder;
// empty for a world with no folder.
std::string dimDir(const std::string& worldFolder, DimId id);

} // namespace tevak2
