#pragma once

// Samples of the pocket-dimension gun: what a place or a block looks like,
// the bounded sample list the player tunes, and the texts shown for both.

#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class World;
class WorldGen;
struct Entity;
enum class BlockId : uint16_t;
enum class JorvSource : uint8_t;

struct JorvSample {
    uint16_t block = 0;       // BlockId
    uint8_t dimension = 0;    // DimId; 0 for a block sample
    uint8_t biome = 255;      // 255: no generator at hand
    uint8_t source = 0;       // JorvSource
    uint8_t terrain = 255;    // JorvTerrain; 255 for a block sample
    int8_t temperature = 0;   // climate temperature x 100, -100..100
    uint8_t weight = 0;       // tuning weight 0..3; 0: not tuned
    uint8_t fromInventory = 0;
    std::array<uint16_t, 3> flora{}; // the three most common plant blocks around
    uint16_t built = 0;              // the most common building block around
    std::array<uint8_t, 3> mobs{};   // EntityType + 1; 0 none

    // Temperature and weight take no part: they do not make another place.
    bool operator==(const JorvSample& o) const
    {
        return block == o.block && dimension == o.dimension && biome == o.biome && source == o.source &&
               terrain == o.terrain && fromInventory == o.fromInventory && flora == o.flora && built == o.built &&
               mobs == o.mobs;
    }
};

constexpr int kJorvMaxSamples = 12;
constexpr int kJorvMaxTuned = 4;

JorvSource jorvSourceForDimension(DimId dim);
JorvSource jorvSourceForBlock(BlockId block, JorvSource fallback);

JorvSample sampleFromBlock(BlockId block);
// The place around pos; gen and entities may be null.
JorvSample sampleJorvEnvironment(const World& world, const WorldGen* gen, DimId dim, const glm::ivec3& pos,
                                 const std::vector<Entity>* entities);

// The index of the sample in the list after the call.
int addJorvSample(std::vector<JorvSample>& samples, const JorvSample& sample);
// Steps a sample's weight 0 -> 1 -> 2 -> 3 -> 0; false when refused.
bool cycleJorvTuning(std::vector<JorvSample>& samples, int index);
// Clears every weight and drops the samples made from items.
void clearJorvTuning(std::vector<JorvSample>& samples);
int jorvTunedCount(const std::vector<JorvSample>& samples);

std::string describeJorvSample(const JorvSample& sample);
std::string describeJorvTuning(const std::vector<JorvSample>& samples);

} // namespace tevak2
