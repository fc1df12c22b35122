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

    // The 80 gate cells between the towers, z outer, then y, then x.
    template <class Fn>
    static void forEachGateCell(Fn&& fn)
    {
        for (int z = 34; z <= 37; ++z)
            for (int y = 65; y <= 68; ++y)
                for (int x = -2; x <= 2; ++x)
                    fn(glm::ivec3{x, y, z});
    }

    // The stage after one step of the course (0 to 5), never more than one ahead;
    // bridgePlanks counts the blocks placed on the bridge build cells.
    static int nextStage(int stage, bool leftShelter, bool gotWood, bool craftedPickaxe, bool smeltedIron,
                         int bridgePlanks);
    static std::string stageInstruction(int stage);
    static std::string stageTitle(int stage);
    // The disc of radius 12 around the star altar; height is ignored.
    static bool inFinaleLessonArea(const glm::vec3& position);
    static std::string finaleLessonLine(int line);
    static glm::ivec3 finaleLessonAltarPosition();
    // Fills the nine campus containers with their starting items.
    static void stockContainers(ContainerStore& store);
};

} // namespace tevak2
