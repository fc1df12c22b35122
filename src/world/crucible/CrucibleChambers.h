#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class Chunk;
class World;

// The test-chamber wing (GenMode::Crucible).
namespace crucible {

struct Dropper {
    glm::vec3 pos{0.0f}; // where a new cube is released
    bool companion = false;
};

struct Turret {
    glm::vec3 pos{0.0f};
    float yaw = 0.0f; // degrees
};

// One opening of a chamber's pre-opened pair: the panel cell and its outward normal.
struct FixedPortal {
    glm::ivec3 wall{0};
    glm::ivec3 normal{0};
};

// One chamber of the chain.
struct Chamber {
    const char* title = "";  // the chamber's name
    glm::ivec3 lo{0}, hi{0}; // box, inclusive
    glm::vec3 start{0.0f};
    float startYaw = 0.0f;
    std::vector<Dropper> droppers;
    std::vector<Turret> turrets;
    bool hasPedestal = false;
    glm::ivec3 pedestal{0};
    bool hasFixedPortals = false;
    FixedPortal fixedPortals[2];
    glm::ivec3 lift{0};
    glm::vec3 overseer{0.0f};
    bool deviceAvailable = true; // the subject may carry the portal device here
};

// Writes the wing's blocks into a freshly generated chunk.
void generate(Chunk& chunk);

// The chamber whose strip holds x; negative outside the strip. Declared with no
// effect until the chamber layouts land: no chamber holds any x.
int chamberAtX(float x);
// The chamber containing a position, or -1. Declared with no effect until the
// chamber layouts land.
int chamberAt(const glm::vec3& p);
// The chamber of an index clamped to 0..23. Declared with no effect until the
// chamber layouts land: every chamber starts at the origin facing yaw 0.
const Chamber& chamber(int index);
// A scrubbing grill of the wing: its inclusive block bounds.
struct Grill {
    glm::ivec3 lo{0}, hi{0};
};

// The grill of an index clamped to the wing's grill list. Declared with no
// effect until the chamber layouts land: every grill is the one block at the
// origin.
const Grill& grillByIndex(int index);
// The index of the grill field that the segment from -> to enters first in the
// chamber of from (hit set to the entry point), or -1. Declared with no effect
// until the chamber layouts land: no grill stops anything.
int grillStopsShot(const glm::vec3& from, const glm::vec3& to, glm::vec3* hit);
// Whether a body box (feet, full size) lies wholly inside its chamber's volume,
// blocks ignored when ignoreBlocks is set. Declared with no effect until the
// chamber layouts land: no chamber holds any body.
bool bodyContained(const World& world, const glm::vec3& feet, const glm::vec3& size, bool ignoreBlocks);

// One stop of the trip home after the last chamber.
struct ExitStop {
    int32_t dim = 0; // DimId
    glm::vec3 feet{0.0f};
};

// The stops of the trip home: the stored return point (unless it is in the wing),
// then the spawn unless the return point already is the spawn.
inline std::vector<ExitStop> exitRoute(bool returnValid, int returnDim, const glm::vec3& returnFeet, int spawnDim,
                                       const glm::vec3& spawnFeet, int wingDim)
{
    std::vector<ExitStop> stops;
    if (returnValid && returnDim != wingDim) {
        stops.push_back({returnDim, returnFeet});
        const glm::vec3 d = spawnFeet - returnFeet;
        if (returnDim == spawnDim && d.x * d.x + d.y * d.y + d.z * d.z <= 0.25f)
            return stops;
    }
    stops.push_back({spawnDim, spawnFeet});
    return stops;
}

// A departure on a chamber's exit lift, fed every frame with the chamber of the
// lift under the subject (-1 none).
struct LiftDeparture {
    int32_t chamber = -1;
    float elapsed = 0.0f;

    // True when a departure starts (the chamber changed to a real one).
    bool update(int k, float dt)
    {
        if (k != chamber) {
            chamber = k;
            elapsed = 0.0f;
            return k >= 0;
        }
        if (k >= 0 && progress() < 1.0f)
            elapsed += dt;
        return false;
    }
    float progress() const
    {
        const float p = elapsed / (chamber == 23 ? 2.25f : 0.95f);
        return p < 1.0f ? p : 1.0f;
    }
    bool ready() const { return chamber >= 0 && progress() >= 1.0f; }
};

} // namespace crucible
} // namespace tevak2
