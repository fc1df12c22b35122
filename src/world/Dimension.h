#pragma once

// One dimension with its world, chunk streaming and systems. Declared with no
// effect until the dimension container lands: it keeps its generator, an empty
// world and an idle fluid.

#include "world/Fluid.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <glm/vec2.hpp>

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

class Dimension {
public:
    Dimension(DimId id, uint32_t seed, const std::string& worldFolder, bool save, GenMode mode,
              const SuperflatConfig& superflat)
        : id(id), gen(seed, mode, superflat)
    {
    }

    WorldGen& generator() { return gen; }
    const WorldGen& generator() const { return gen; }
    World& world() { return m_world; }
    const World& world() const { return m_world; }
    Fluid& fluid() { return m_fluid; }
    const Fluid& fluid() const { return m_fluid; }

    DimId id;
    uint32_t pocketId = 0; // pocket dimensions only

private:
    WorldGen gen;
    World m_world;
    Fluid m_fluid;
};

// The journey of the Fractal dimension; phase 3 is the shore's answers.
class FractalJourney {
public:
    int phase() const { return 0; }
    float dissolution() const { return 0.0f; }

    float elapsed = 0.0f; // seconds of the journey
    glm::vec2 dropPos{0.5f};
    glm::vec2 dropVel{0.0f};
    float impactPulse = 0.0f;
};

} // namespace tevak2
