#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace tevak2 {

class Chunk;
class ContainerStore;
class WorldGen;

// The tutorial campus: an ordinary overworld whose seed is one of two fixed values.
class TutorialWorld {
public:
    static constexpr uint32_t kSeed = 3602012u;
    static constexpr uint32_t kLegacySeed = 0xC3CED812u;
    static constexpr int kGroundY = 64;

    static bool isSeed(uint32_t seed);
    // -96 <= x <= 96 and -48 <= z <= 150.
    static bool inCampus(int x, int z);
    // The 15 cells over the water gap that the bridge lesson counts: y 66,
    // z 15 to 17, x -2 to 2.
    static bool isBridgeBuildCell(const glm::ivec3& cell);
    // Writes the part of the campus layout that falls into the chunk.
    static void stamp(const WorldGen& gen, Chunk& chunk);
    // Inside the starting shelter.
    static glm::vec3 spawnPosition() { return {0.5f, 65.01f, -29.5f}; }

    // The stages' texts and the campus chests: declared with no effect until the
    // tutorial stages land (no instruction, nothing stocked).
    static std::string stageInstruction(int);
    static std::string stageTitle(int);
    static bool inFinaleLessonArea(const glm::vec3&);
    static std::string finaleLessonLine(int);
    static glm::ivec3 finaleLessonAltarPosition();
    static void stockContainers(ContainerStore&);
};

} // namespace tevak2
