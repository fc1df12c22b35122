#pragma once

// One sample of the pocket-dimension gun. Declared until the pocket gun lands:
// the plain record the level file keeps.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

struct JorvSample {
    uint16_t block = 0;       // BlockId, at most 447
    uint8_t dimension = 0;    // DimId
    uint8_t biome = 255;      // 255: none
    uint8_t source = 0;       // JorvSource
    uint8_t terrain = 255;    // JorvTerrain, 255: none
    int8_t climate = 0;       // climate reading x 100, -100..100
    uint8_t weight = 0;       // 0..3
    uint8_t fromInventory = 0;
    std::array<uint16_t, 4> around{}; // block ids noted around the sample
    std::array<uint8_t, 3> mobs{};    // EntityType + 1; 0 none

    bool operator==(const JorvSample&) const = default;
};

// A sample made from a block item, and a sample in words: declared with no
// effect until the pocket gun lands.
JorvSample sampleFromBlock(uint16_t block);
std::string describeJorvSample(const JorvSample& sample);

// The environment at a cell as one sample: declared until the pocket gun lands,
// the cell's block alone.
JorvSample sampleJorvEnvironment(uint16_t block, uint8_t dimension);

// The sample list's bookkeeping: declared with no effect until the pocket gun
// lands (nothing is added, tuning always refused, clearing leaves the list).
int addJorvSample(std::vector<JorvSample>& samples, const JorvSample& sample);
bool cycleJorvTuning(std::vector<JorvSample>& samples, int index);
void clearJorvTuning(std::vector<JorvSample>& samples);

// The pocket gun's tuning in words: declared with no effect until the pocket gun lands.
std::string describeJorvTuning(const std::vector<JorvSample>& samples);

} // namespace tevak2
